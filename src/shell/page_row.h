#pragma once

#include <QList>
#include <QString>
#include <functional>

class OperationPage;
class PageHost;
class QWidget;
struct QMetaObject;

// A left-column button that opens a page: its object name, its caption, and its place in the
// column (top to bottom; the buttons of the foot go under the picture, above "Sair").
struct BotaoEsquerdo {
    QString nome;
    QString legenda;
    int ordem = 0;
    bool rodape = false;
};

// One row per page: how to create it, the left-column buttons that open it, and whether it is built
// at start (and shown first) rather than when it is first opened. A page's place in the window's
// stack is its row's place in the table. The window builds its left column, its pages and their
// wiring from the rows it is given; the program's table is pages/page_table.
struct PageRow {
    std::function<OperationPage*(PageHost&, QWidget*)> criar;
    const QMetaObject* tipo = nullptr;  // the page's class, to find its row by
    QList<BotaoEsquerdo> botoes;
    bool noInicio = false;
};
