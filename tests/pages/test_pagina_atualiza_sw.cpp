// The software update page.
#include <QPushButton>

#include "page_window.h"
#include "pages/pagina_atualiza_sw.h"
#include "shell/labelled_edit.h"
#include "support/controls.h"

namespace {

// Takes start arguments so a test can open the page with no access mode.
struct Atualizacao : PageWindow {
    PaginaAtualizaSW* p;
    explicit Atualizacao(const QStringList& arguments = {})
        : PageWindow(arguments), p(w->pagina<PaginaAtualizaSW>()) {
        control<QPushButton>(*w, "BitAtualizaSW")->click();
    }
};

}  // namespace

class TestPaginaAtualizaSW : public QObject {
    Q_OBJECT
private slots:
    // Each answer's expected messages; an answer of only "14000" shows nothing.
    void answers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("updated") << QByteArray("14000|Software atualizado com sucesso||")
                                 << QStringList{"14000: Software atualizado com sucesso"};
        QTest::newRow("wrong code") << QByteArray("14001|Codigo de ativacao invalido||")
                                    << QStringList{"14001: Codigo de ativacao invalido"};
        QTest::newRow("two fields show nothing") << QByteArray("14000") << QStringList{};
    }
    // Focus starts in the code field; the code goes trimmed to AtualizarSoftwareSAT, and the field
    // is emptied whatever the answer.
    void answers() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        Atualizacao t;
        QCOMPARE(t.focused(), QStringLiteral("EdtCodAtiv7"));
        t.p->EdtCodAtiv7->setText(QStringLiteral(" abcdefgh "));
        t.device->answerWithSession(answer);
        t.p->BtnAtualizarSW->click();
        QCOMPARE(t.device->last().function, MfeFunction::AtualizarSoftwareSAT);
        QCOMPARE(t.device->last().text(0), QStringLiteral("abcdefgh"));
        QCOMPARE(t.fx.prompter.messages(), messages);
        QVERIFY(t.p->EdtCodAtiv7->text().isEmpty());
    }

    // A 7-character code is refused and emptied, the focus stays on the button, and nothing is
    // sent.
    void shortCodeIsEmptiedFocusStays() {
        Atualizacao t;
        t.p->EdtCodAtiv7->setText(QStringLiteral("abc1234"));
        t.p->BtnAtualizarSW->setFocus();
        t.p->BtnAtualizarSW->click();
        QCOMPARE(t.fx.prompter.messages(),
                 QStringList{QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres.")});
        QVERIFY(t.p->EdtCodAtiv7->text().isEmpty());
        QCOMPARE(t.focused(), QStringLiteral("BtnAtualizarSW"));
        QCOMPARE(t.device->count(), 0);
    }

    // With no access mode nothing is sent and the typed code is left in the field.
    void refusedAccessKeepsTheCode() {
        Atualizacao t({QStringLiteral("/x")});
        t.p->EdtCodAtiv7->setText(QStringLiteral("abcdefgh"));
        t.p->BtnAtualizarSW->click();
        QCOMPARE(t.device->count(), 0);
        QCOMPARE(t.p->EdtCodAtiv7->text(), QStringLiteral("abcdefgh"));
    }
};

QTEST_MAIN(TestPaginaAtualizaSW)
#include "test_pagina_atualiza_sw.moc"
