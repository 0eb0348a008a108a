// The code change page: its lock, its checks, the two kinds of proof and what each answer does.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "page_window.h"
#include "pages/pagina_cod_ativa.h"
#include "shell/labelled_edit.h"
#include "support/controls.h"

namespace {

// Troca is the fixture for each test: a PageWindow whose constructor fetches the code change page
// as p and clicks BtnCodAtivacao, so every test starts with that page shown.
struct Troca : PageWindow {
    PaginaCodAtiva* p;
    // The arguments go straight to PageWindow. An empty list is the normal start, and
    // goesWithoutTheAccessCheck passes one argument.
    explicit Troca(const QStringList& arguments = {})
        : PageWindow(arguments), p(w->pagina<PaginaCodAtiva>()) {
        control<QPushButton>(*w, "BtnCodAtivacao")->click();
    }
    // These are the five controls that CheckMudaCodigo locks and unlocks together. Both destravada
    // and travada walk this list, so any new lockable control has to be added here.
    QList<QWidget*> travaveis() const {
        return {p->EdtCodigo, p->EdtNovoCodigo, p->EdtNovoCodigo2, p->Checkemergencia, p->BtnTrocarCod};
    }
    // Returns true only when every listed control is enabled.
    bool destravada() const {
        for (QWidget* c : travaveis())
            if (!c->isEnabled()) return false;
        return true;
    }
    // Returns true only when every control is disabled and the box is unchecked. A page with some
    // controls enabled and some not fails both this and destravada, so each check is strict on its
    // own.
    bool travada() const {
        for (QWidget* c : travaveis())
            if (c->isEnabled()) return false;
        return !p->CheckMudaCodigo->isChecked();
    }
    // Checks that all three code edits are empty. The answers test uses it to prove that no code
    // stays on screen after a send, whatever the answer was.
    bool vazios() const {
        return p->EdtCodigo->text().isEmpty() && p->EdtNovoCodigo->text().isEmpty() &&
               p->EdtNovoCodigo2->text().isEmpty();
    }
    // This is a real mouse click on the box, so it toggles. A second call relocks the page, as
    // opensLockedAndTheBoxUnlocks does.
    void destrava() { QTest::mouseClick(p->CheckMudaCodigo, Qt::LeftButton, {}, QPoint(4, 4)); }
    // The text is set directly and not trimmed, so the tests can hand in padded codes and check
    // what the page does with them.
    void preenche(const QString& atual, const QString& novo, const QString& conf) {
        p->EdtCodigo->setText(atual);
        p->EdtNovoCodigo->setText(novo);
        p->EdtNovoCodigo2->setText(conf);
    }
};

}  // namespace

class TestPaginaCodAtiva : public QObject {
    Q_OBJECT
private slots:
    void opensLockedAndTheBoxUnlocks() {
        Troca t;
        QVERIFY(t.travada());
        QCOMPARE(t.p->BtnTrocarCod->text(), QStringLiteral("Trocar"));
        t.destrava();
        QVERIFY(t.destravada());
        QCOMPARE(t.focused(), QStringLiteral("EdtCodigo"));
        // The box keeps its state between visits.
        control<QPushButton>(*t.w, "BtnBloquearSAT")->click();
        control<QPushButton>(*t.w, "BtnCodAtivacao")->click();
        QVERIFY(t.destravada());
        // The second toggle unchecks the box again, and every control goes back to disabled.
        t.destrava();
        QVERIFY(t.travada());
    }

    // Checking the emergency box changes EdtCodigo's label and styles it red. Unchecking it
    // restores the normal label without the red, and the focus stays on EdtCodigo.
    void emergencyLabelInRed() {
        Troca t;
        t.destrava();
        QTest::mouseClick(t.p->Checkemergencia, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(t.p->EdtCodigo->label()->text(),
                 QStringLiteral("Digite o Código de Ativação de Emergência:"));
        QVERIFY(t.p->EdtCodigo->label()->styleSheet().contains(QLatin1String("red")));
        QCOMPARE(t.focused(), QStringLiteral("EdtCodigo"));
        QTest::mouseClick(t.p->Checkemergencia, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(t.p->EdtCodigo->label()->text(), QStringLiteral("Digite o Código de Ativação atual:"));
        QVERIFY(!t.p->EdtCodigo->label()->styleSheet().contains(QLatin1String("red")));
    }

    void newCodeChecks_data() {
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("message");
        // " novo123 " trims to 7 characters, under the 8 minimum, so the length message wins even
        // though the trimmed confirmation matches.
        QTest::newRow("7 characters after trimming")
            << " novo123 "
            << "novo123"
            << "Novo código de ativação deve ter no mínimo 8 caracteres.";
        // Both codes have 8 characters, so this row reaches the confirmation check, which treats
        // case as different.
        QTest::newRow("case differs") << "novo1234"
                                      << "NOVO1234"
                                      << "Erro na confirmação do novo Código de Ativação.";
    }
    void newCodeChecks() {
        QFETCH(QString, novo);
        QFETCH(QString, conf);
        QFETCH(QString, message);
        Troca t;
        t.destrava();
        t.preenche(QStringLiteral("atual-1234"), novo, conf);
        t.p->BtnTrocarCod->click();
        QCOMPARE(t.fx.prompter.messages(), QStringList{message});
        // After a rejection, both new-code edits are emptied, the current code is kept, the focus
        // moves to EdtNovoCodigo and the device is never called.
        QVERIFY(t.p->EdtNovoCodigo->text().isEmpty() && t.p->EdtNovoCodigo2->text().isEmpty());
        QCOMPARE(t.p->EdtCodigo->text(), QStringLiteral("atual-1234"));
        QCOMPARE(t.focused(), QStringLiteral("EdtNovoCodigo"));
        QCOMPARE(t.device->count(), 0);
    }

    void answers_data() {
        QTest::addColumn<bool>("emergencia");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("locked");
        // Only the "changed" rows relock the page. The error rows leave it unlocked, with the
        // emergency box as it was.
        QTest::newRow("changed") << false << QByteArray("18000|Codigo de ativacao alterado com sucesso||")
                                 << QStringList{"18000: Codigo de ativacao alterado com sucesso"} << true;
        QTest::newRow("changed with the emergency code")
            << true << QByteArray("18000|Codigo de ativacao alterado com sucesso||")
            << QStringList{"18000: Codigo de ativacao alterado com sucesso"} << true;
        QTest::newRow("wrong emergency code")
            << true << QByteArray("18002|Codigo de emergencia incorreto||")
            << QStringList{"18002: Codigo de emergencia incorreto"} << false;
        QTest::newRow("busy") << false << QByteArray("18098|SAT em processamento. Tente novamente.||")
                              << QStringList{"18098: SAT em processamento. Tente novamente."} << false;
        // Too short a response is a failed change: no crash, no box, edits emptied, page unlocked.
        QTest::newRow("fewer than three fields") << false << QByteArray("18000") << QStringList{} << false;
    }
    void answers() {
        QFETCH(bool, emergencia);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, locked);
        Troca t;
        t.destrava();
        if (emergencia) QTest::mouseClick(t.p->Checkemergencia, Qt::LeftButton, {}, QPoint(4, 4));
        // The padded inputs show that each code is trimmed before sending. " atual " becomes
        // "atual", and "novo-1234 " and " novo-1234" both become "novo-1234", so the confirmation
        // is compared after trimming.
        t.preenche(QStringLiteral(" atual "), QStringLiteral("novo-1234 "), QStringLiteral(" novo-1234"));
        t.device->answerWithSession(answer);
        t.p->BtnTrocarCod->click();
        const RecordingDevice::Call c = t.device->last();
        QCOMPARE(c.function, MfeFunction::TrocarCodigoDeAtivacao);
        QCOMPARE(c.text(0), QStringLiteral("atual"));  // the current code is sent whatever its length
        // The second argument carries the proof kind: 2 when the emergency box is checked, 1
        // otherwise.
        QCOMPARE(c.integer(1), emergencia ? 2 : 1);
        QCOMPARE(c.text(2), QStringLiteral("novo-1234"));
        QCOMPARE(c.text(3), QStringLiteral("novo-1234"));
        QCOMPARE(t.fx.prompter.messages(), messages);
        // All three edits are emptied on every row, including the answer that is too short.
        QVERIFY(t.vazios());
        if (locked) {
            QVERIFY(t.travada());
            QVERIFY(!t.p->Checkemergencia->isChecked());
            QCOMPARE(t.p->EdtCodigo->label()->text(), QStringLiteral("Digite o Código de Ativação atual:"));
        } else {
            QVERIFY(t.destravada());
            QCOMPARE(t.focused(), QStringLiteral("EdtCodigo"));
            QCOMPARE(t.p->Checkemergencia->isChecked(), emergencia);
        }
        // Neither the new code nor the current one may show up in anything the window kept.
        QVERIFY(!t.everythingKept().contains("novo-1234"));
        QVERIFY(!t.everythingKept().contains("atual"));
    }

    // Without an access mode (a start with an argument) the change is still sent.
    void goesWithoutTheAccessCheck() {
        Troca t({QStringLiteral("/x")});
        t.destrava();
        t.preenche(QStringLiteral("atual-1234"), QStringLiteral("novo-1234"), QStringLiteral("novo-1234"));
        t.device->answerWithSession("18001|Codigo de ativacao invalido||");
        t.p->BtnTrocarCod->click();
        // Exactly one call reaches the device. Its answer is still reported as code, colon and
        // text.
        QCOMPARE(t.device->count(), 1);
        QCOMPARE(t.fx.prompter.messages(), QStringList{QStringLiteral("18001: Codigo de ativacao invalido")});
    }
};

QTEST_MAIN(TestPaginaCodAtiva)
#include "test_pagina_cod_ativa.moc"
