// The block page: block, unblock and deactivation.
#include <QPushButton>

#include "operations/operacao_com_codigo.h"
#include "page_window.h"
#include "pages/pagina_bloq.h"
#include "shell/labelled_edit.h"

namespace {

// The same short-code message as on the other pages.
const QString kCurto = QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres.");

// Opens the page through the window's BtnBloquearSAT member and keeps the page pointer.
struct Bloqueio : PageWindow {
    PaginaBloq* p;
    explicit Bloqueio(const QStringList& arguments = {}) : PageWindow(arguments), p(w->pagina<PaginaBloq>()) {
        w->BtnBloquearSAT->click();
    }
    // Looks a button up by object name, so data rows can name it as a string.
    QPushButton* botao(const QString& name) const { return p->findChild<QPushButton*>(name); }
};

}  // namespace

class TestPaginaBloq : public QObject {
    Q_OBJECT
private slots:
    // The function is kept as an int, so the column needs no metatype for MfeFunction.
    void eachButtonSendsItsFunction_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("function");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("block") << "BitBloquSAT" << false << int(MfeFunction::BloquearSAT)
                               << QByteArray("16000|Equipamento SAT bloqueado com sucesso||")
                               << QStringList{"16000: Equipamento SAT bloqueado com sucesso"};
        QTest::newRow("unblock") << "BitBtn5" << false << int(MfeFunction::DesbloquearSAT)
                                 << QByteArray("17005|SAT ja desbloqueado||")
                                 << QStringList{"17005: SAT ja desbloqueado"};
        // Deactivation asks for confirmation with avisoDesativacao() and then sends BloquearSAT.
        QTest::newRow("deactivation is a block") << "BitDesatSAT" << true << int(MfeFunction::BloquearSAT)
                                                 << QByteArray("16002|Equipamento SAT ja esta bloqueado||")
                                                 << QStringList{"16002: Equipamento SAT ja esta bloqueado"};
        // An answer with a code only shows no message.
        QTest::newRow("two fields show nothing")
            << "BitBtn5" << false << int(MfeFunction::DesbloquearSAT) << QByteArray("17000") << QStringList{};
    }
    // Each button makes exactly one call with one argument, the trimmed code; the field is emptied
    // and the code kept nowhere.
    void eachButtonSendsItsFunction() {
        QFETCH(QString, button);
        QFETCH(bool, warning);
        QFETCH(int, function);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        Bloqueio t;
        QCOMPARE(t.focused(), QStringLiteral("EdtCodAtiv6"));
        t.p->EdtCodAtiv6->setText(QStringLiteral("\tabcdefgh  "));
        if (warning) t.fx.prompter.answerConfirm(true);
        t.device->answerWithSession(answer);
        t.botao(button)->click();
        QCOMPARE(t.fx.prompter.texts(QStringLiteral("confirm")),
                 warning ? QStringList{avisoDesativacao()} : QStringList{});
        QCOMPARE(t.device->count(), 1);
        QCOMPARE(int(t.device->last().function), function);
        QCOMPARE(t.device->last().args.size(), 1);
        QCOMPARE(t.device->last().text(0), QStringLiteral("abcdefgh"));
        QCOMPARE(t.fx.prompter.messages(), messages);
        QVERIFY(t.p->EdtCodAtiv6->text().isEmpty());
        QVERIFY(!t.everythingKept().contains("abcdefgh"));
    }

    void shortCodeIsRefused_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("warning");
        QTest::newRow("block") << "BitBloquSAT" << false;
        QTest::newRow("unblock") << "BitBtn5" << false;
        QTest::newRow("deactivation warns first") << "BitDesatSAT" << true;
    }
    // For deactivation the confirmation comes before the length check; every button then refuses "
    // abc1234 ", empties the field and sends nothing.
    void shortCodeIsRefused() {
        QFETCH(QString, button);
        QFETCH(bool, warning);
        Bloqueio t;
        t.p->EdtCodAtiv6->setText(QStringLiteral(" abc1234 "));
        if (warning) t.fx.prompter.answerConfirm(true);
        t.botao(button)->click();
        QCOMPARE(t.fx.prompter.texts(QStringLiteral("confirm")).size(), warning ? 1 : 0);
        QCOMPARE(t.fx.prompter.messages(), QStringList{kCurto});
        QVERIFY(t.p->EdtCodAtiv6->text().isEmpty());
        QCOMPARE(t.device->count(), 0);
    }

    // Refusing the deactivation warning sends nothing and shows no message.
    void cancelledDeactivationSendsNothing() {
        Bloqueio t;
        t.p->EdtCodAtiv6->setText(QStringLiteral("abcdefgh"));
        t.fx.prompter.answerConfirm(false);
        t.p->BitDesatSAT->click();
        QCOMPARE(t.device->count(), 0);
        QVERIFY(t.fx.prompter.messages().isEmpty());
    }

    // With no access mode: nothing sent, one message, and the typed code stays in the field.
    void refusedAccessKeepsTheCode() {
        Bloqueio t({QStringLiteral("/x")});
        t.p->EdtCodAtiv6->setText(QStringLiteral("abcdefgh"));
        t.p->BitBloquSAT->click();
        QCOMPARE(t.device->count(), 0);
        QCOMPARE(t.fx.prompter.messages().size(), 1);
        QCOMPARE(t.p->EdtCodAtiv6->text(), QStringLiteral("abcdefgh"));
    }
};

QTEST_MAIN(TestPaginaBloq)
#include "test_pagina_bloq.moc"
