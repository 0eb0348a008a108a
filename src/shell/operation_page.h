#pragma once

#include "shell/page_frame.h"

class PageHost;

// A page of the main window with its operation. Each page is one class in its own source under
// pages/, created from its row of the page table, and talks to the window only through PageHost.
class OperationPage : public PageFrame {
    Q_OBJECT
public:
    OperationPage(PageHost& host, const QString& objectName, const QString& titleObjectName,
                  const QString& title, QWidget* parent = nullptr);

    // Runs once, after the command line has been read: while the window is created for a page built
    // at start, right after it is built for a page built when it is first opened.
    virtual void aoCriarJanela() {}
    // A left-column button of this page was pressed (its object name). By default shows the page.
    virtual void botaoEsquerdo(const QString& botao);
    // The page has just become the current page.
    virtual void aoMostrar() {}

    // Makes this page the window's current page.
    void mostraPagina();

signals:
    // The captions of this page's left-column buttons take this colour ("green", "red").
    void corDosBotoes(const QString& cor);

protected:
    PageHost& host() const { return m_host; }

private:
    PageHost& m_host;
};
