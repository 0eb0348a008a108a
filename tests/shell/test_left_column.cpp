// The left column is built from the page rows: each page's buttons with their captions, in their
// places and in tab order, and a row with its page file is all a new page needs.
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>

#include "pages/pagina_kodra.h"
#include "pages/pagina_atualiza_sw.h"
#include "shell/operation_page.h"
#include "shell/page_stack.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

// A page of its own, as a new page would be: one file and one row.
class PaginaEnsaio : public OperationPage {
    Q_OBJECT
public:
    PaginaEnsaio(PageHost& host, QWidget* parent)
        : OperationPage(host, QStringLiteral("TabEnsaio"), QStringLiteral("PanelEnsaio"),
                        QStringLiteral("ENSAIO"), parent) {}
    void botaoEsquerdo(const QString& botao) override {
        pressionados << botao;
        mostraPagina();
        emit corDosBotoes(QStringLiteral("green"));
    }
    QStringList pressionados;
};

PageRow linhaDeEnsaio() {
    return {[](PageHost& host, QWidget* parent) -> OperationPage* { return new PaginaEnsaio(host, parent); },
            &PaginaEnsaio::staticMetaObject,
            {{QStringLiteral("BtnEnsaio"), QStringLiteral("Ensaio"), 12, false},
             {QStringLiteral("BtnEnsaioRodape"), QStringLiteral("Ensaio no rodapé"), -1, true}},
            false};
}

// The column's controls as it lays them out, top to bottom: object name and caption.
QStringList coluna(QWidget& w) {
    QStringList nomes;
    QLayout* layout = control<QWidget>(w, "Panel1")->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* item = layout->itemAt(i)->widget();
        if (!item) continue;
        const auto* b = qobject_cast<QPushButton*>(item);
        nomes << (b ? item->objectName() + QLatin1Char('=') + b->text() : item->objectName());
    }
    return nomes;
}

// The column's buttons in the order the Tab key visits them.
QStringList ordemDeTab(QWidget& w) {
    QWidget* panel = control<QWidget>(w, "Panel1");
    QStringList nomes;
    QWidget* atual = &w;
    do {
        if (atual->parentWidget() == panel && qobject_cast<QPushButton*>(atual)) nomes << atual->objectName();
        atual = atual->nextInFocusChain();
    } while (atual != &w);
    return nomes;
}

const QStringList kColuna = {
    QStringLiteral("RadioAcesso"),
    QStringLiteral("BtnPrincipal=MFE - KODRA"),
    QStringLiteral("BtnConfRede=Config. da Rede"),
    QStringLiteral("BtnConfRedeMFE=Config. da Rede MFE"),
    QStringLiteral("BtnAtivacao=Ativação do MFE"),
    QStringLiteral("BtnAssocAssin=Associar Aplic. Comercial"),
    QStringLiteral("BtnTestefimafim=Testes"),
    QStringLiteral("BitBtnStatus=Status Operacional"),
    QStringLiteral("BitBtnStatusMFE=Status Operacional MFE"),
    QStringLiteral("BitLogs=Extrair Logs"),
    QStringLiteral("BtnCodAtivacao=Trocar Cód. Ativação"),
    QStringLiteral("BtnBloquearSAT=Bloquear/Desbloquear"),
    QStringLiteral("BitAtualizaSW=Atualizar SW Básico"),
    QStringLiteral("Image1"),
    QStringLiteral("BitSuperLog=SuperLog"),
    QStringLiteral("BtnSair=Sair"),
};

QStringList semLegendas(const QStringList& coluna) {
    QStringList nomes;
    for (const QString& item : coluna)
        if (item != QLatin1String("RadioAcesso") && item != QLatin1String("Image1"))
            nomes << item.section(QLatin1Char('='), 0, 0);
    return nomes;
}

}  // namespace

class TestLeftColumn : public QObject {
    Q_OBJECT
private slots:
    // The program's rows give the column its buttons, captions and places, and the tab order.
    void programRowsGiveTheColumn() {
        WindowFixture fx;
        TFAtivacao& w = fx.start({QStringLiteral("/x")});
        QCOMPARE(coluna(w), kColuna);
        QCOMPARE(ordemDeTab(w), semLegendas(kColuna));
    }

    // A button opens the page of its row, which the stack shows; the page opened at start is the
    // one its row builds at start.
    void buttonOpensItsPage() {
        WindowFixture fx;
        TFAtivacao& w = fx.start({QStringLiteral("/x")});
        auto* stack = control<PageStack>(w, "PageControl");
        QCOMPARE(stack->currentIndex(), indiceDaPagina<PaginaKodra>());
        control<QPushButton>(w, "BitAtualizaSW")->click();
        QCOMPARE(stack->currentWidget(), w.pagina<PaginaAtualizaSW>());
        QCOMPARE(stack->currentIndex(), indiceDaPagina<PaginaAtualizaSW>());
    }

    // One more row: its buttons take their places (one under the picture), its page is built when
    // first opened and told which button opened it, and it colours its own buttons only.
    void aRowAddsAPage() {
        WindowFixture fx;
        fx.pageRoomPath = fx.path(QStringLiteral("paginas.txt"));
        fx.paginas.append(linhaDeEnsaio());
        const int indice = int(fx.paginas.size()) - 1;
        fx.start({QStringLiteral("/x")});  // measures every page and keeps the measure
        TFAtivacao& w = fx.start({QStringLiteral("/x")});

        QStringList esperada = kColuna;
        esperada.insert(esperada.indexOf(QStringLiteral("Image1")), QStringLiteral("BtnEnsaio=Ensaio"));
        esperada.insert(esperada.indexOf(QStringLiteral("Image1")) + 1,
                        QStringLiteral("BtnEnsaioRodape=Ensaio no rodapé"));
        QCOMPARE(coluna(w), esperada);
        QCOMPARE(ordemDeTab(w), semLegendas(esperada));

        QVERIFY(!w.pagina(indice));
        control<QPushButton>(w, "BtnEnsaioRodape")->click();
        auto* pagina = w.pagina<PaginaEnsaio>();
        QVERIFY(pagina);
        QCOMPARE(w.pagina(indice), pagina);
        QCOMPARE(control<QStackedWidget>(w, "PageControl")->currentWidget(), pagina);
        QCOMPARE(pagina->pressionados, QStringList{QStringLiteral("BtnEnsaioRodape")});
        control<QPushButton>(w, "BtnEnsaio")->click();
        QCOMPARE(pagina->pressionados,
                 (QStringList{QStringLiteral("BtnEnsaioRodape"), QStringLiteral("BtnEnsaio")}));
        QCOMPARE(control<QPushButton>(w, "BtnEnsaio")->styleSheet(), QStringLiteral("color: green;"));
        QCOMPARE(control<QPushButton>(w, "BtnEnsaioRodape")->styleSheet(), QStringLiteral("color: green;"));
        QCOMPARE(control<QPushButton>(w, "BtnPrincipal")->styleSheet(), QString());
    }
};

QTEST_MAIN(TestLeftColumn)
#include "test_left_column.moc"
