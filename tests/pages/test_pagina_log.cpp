// The log page, whole log and SuperLog, against a recording device; saving the memo.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "code_prompt.h"
#include "core/codigo_ativacao.h"
#include "core/memo_text.h"
#include "pages/pagina_log.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "support/controls.h"
#include "support/output_targets.h"
#include "support/window_fixture.h"

namespace {

// Settings that pick the Integrador access mode, used by default in Janela so the page's access
// check passes; the test without an access mode passes only the section header.
const QByteArray kIntegrador = "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n";
// Eight characters, the shortest code accepted; the "short code" row uses seven.
const QString kCodigo = QStringLiteral("12345678");
// 54 dashes: the last memo line after a whole log and the last line of a saved log; the page adds
// it itself, it is not part of the device's answer.
const QString kFecho(54, QLatin1Char('-'));

// One log line as the device writes it: three fixed pipe-separated fields, the text, then LF; the
// memo checks compare against this same prefix.
QByteArray linhaDoLog(const QByteArray& texto) {
    return "20240131235959|SAT|info|" + texto + "\n";
}

// A log long enough to scroll, with one SuperLog block near its end.
QByteArray logDoDispositivo() {
    // 200 numbered lines, then the three-line block and "fim": 204 lines in all, so the whole-log
    // memo has 205 lines once the closing dashes are added.
    QByteArray log;
    // The text is UTF-8, and the memo must show "Operação 1", so the page decodes the log as
    // UTF-8.
    for (int i = 1; i <= 200; ++i) log += linhaDoLog("Opera\xC3\xA7\xC3\xA3o " + QByteArray::number(i));
    // The block lies between a titled "=" line and a plain "=" line; the SuperLog view is expected
    // to show only these three lines, without "fim" or the 200 earlier ones.
    log += linhaDoLog("================= SuperLog KODRA ==================");
    log += linhaDoLog("N\xC3\xBAmero de s\xC3\xA9rie: 900004019");
    log += linhaDoLog("===================================================");
    log += linhaDoLog("fim");
    return log;
}

// A successful extraction answer: code 15000, a message, two empty fields, then the log in Base64
// as the fifth field; answerWithSession puts the session number in front.
QByteArray respostaComLog(const QByteArray& log) {
    return "15000|Transferencia completa|||" + log.toBase64();
}

}  // namespace

// Drives the log page through its buttons, checking the memo, the messages, the kept code and the
// calls reaching the device.
class TestPaginaLog : public QObject {
    Q_OBJECT

    struct Janela {
        // Owns the settings, the scripted prompter and the temporary folder; the members below
        // point into it, so it must outlive them.
        WindowFixture fx;
        RecordingDevice* device = nullptr;
        TFAtivacao* w = nullptr;
        PaginaLog* page = nullptr;
        // Settings and device come before start(), which builds the window from them; the window
        // is sized and shown so the memo has a real viewport and can scroll.
        explicit Janela(const QByteArray& settings = kIntegrador) {
            fx.settings(settings);
            device = &fx.useRecordingDevice();
            w = &fx.start();
            w->resize(900, 600);
            w->show();
            page = w->pagina<PaginaLog>();
        }
        // The prompt's answer is queued before the click, because the click is what opens the
        // prompt.
        void abre(const char* button, const QString& code) {
            answerCodePrompt(fx.prompter, code);
            w->findChild<QPushButton*>(QLatin1String(button))->click();
        }
    };

private slots:
    // Each row is made once per button, so every outcome is checked for both the whole log and the
    // SuperLog.
    void outcome_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("codeKept");
        // Stands in for the access mode's failure message, which only the window can give;
        // outcome() swaps it before comparing.
        const QString falha = QStringLiteral("<falha>");
        for (const char* b : {"BitLogs", "BitSuperLog"}) {
            const QString button = QLatin1String(b);
            // The row name joins button and case, so names stay unique across the two passes of
            // the loop.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(button + QLatin1Char(' ') + QLatin1String(name)));
            };
            // Prompt closed: null code, no device call, no message, nothing kept.
            row("prompt closed") << button << QString() << QByteArray() << QStringList{} << false;
            // A seven-character code is refused before any call, yet the page still keeps it.
            row("short code") << button << QStringLiteral("1234567") << QByteArray()
                              << QStringList{msgCodigoCurto()} << true;
            // Code 15001 drops the kept code and says the code is invalid.
            row("invalid code") << button << kCodigo << QByteArray("15001|Codigo invalido|||")
                                << QStringList{QStringLiteral("Código de Ativação inválido")} << false;
            // Code 15098 gives the access mode's communication failure and drops the code.
            row("busy") << button << kCodigo << QByteArray("15098|Ocupado|||") << QStringList{falha} << false;
            row("unknown error") << button << kCodigo << QByteArray("15099|Erro|||")
                                 << QStringList{QStringLiteral("Erro desconhecido")} << false;
            // Any other code shows nothing and keeps the code.
            row("other code") << button << kCodigo << QByteArray("15002|Outro|||") << QStringList{} << true;
            // Only four fields: no log field, so nothing is shown and no message appears.
            row("no log field") << button << kCodigo << QByteArray("15000|ok||") << QStringList{} << true;
            // Not shown as garbage: said plainly.
            for (const char* log : {"bGluaGEK*ruido*", "bGluaGEK=bGluaGEK", "linha sem base64\n"})
                row(qPrintable(QStringLiteral("log not Base64: ") + QLatin1String(log)))
                    << button << kCodigo << QByteArray("15000|ok|||") + log
                    << QStringList{QStringLiteral("O conteúdo da resposta não pôde ser decodificado.")}
                    << true;
        }
    }
    // Every way but a log leaves the memo empty.
    void outcome() {
        QFETCH(QString, button);
        QFETCH(QString, code);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, codeKept);
        // A fresh window per row, so no kept code or memo text carries over.
        Janela j;
        // An answer is queued only when a call is expected; count() then proves that no call was
        // made otherwise.
        if (!answer.isEmpty()) j.device->answerWithSession(answer);
        // Earlier text in the memo proves the memo is emptied on every outcome.
        j.page->MemoLogs->setPlainText(QStringLiteral("anterior"));
        j.abre(qPrintable(button), code);
        // The page is shown even when nothing gets sent.
        QCOMPARE(control<QStackedWidget>(*j.w, "PageControl")->currentIndex(), indiceDaPagina<PaginaLog>());
        const bool superLog = button == QLatin1String("BitSuperLog");
        QCOMPARE(j.page->titleBar()->text(),
                 superLog ? QStringLiteral("SuperLog KODRA") : QStringLiteral("EXTRAÇÃO DOS LOGS"));
        QCOMPARE(j.page->modo(), superLog ? PaginaLog::SuperLog : PaginaLog::LogInteiro);
        // Swaps the placeholder for this window's failure message.
        for (QString& m : messages)
            if (m == QLatin1String("<falha>")) m = j.w->msgFalhaComunicacao();
        QCOMPARE(j.fx.prompter.messages(), messages);
        QCOMPARE(j.page->MemoLogs->toPlainText(), QString());
        QCOMPARE(j.device->count(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            // The first argument sent to ExtrairLogs is the code as given in the prompt.
            QCOMPARE(j.device->last().function, MfeFunction::ExtrairLogs);
            QCOMPARE(j.device->last().text(0), kCodigo);
        }
        // A kept code makes codigo() non-empty.
        QCOMPARE(j.page->codigo().isEmpty(), !codeKept);
    }

    // "BtnLogs" sends again the code the page kept from the prompt, trimmed, and shows it in the hidden
    // field; once the device has refused that code, it sends nothing.
    void hiddenButtonSendsTheKeptCode() {
        Janela j;
        // The first answer, 15002, keeps the code.
        j.device->answerWithSession("15002|Outro|||");
        // Spaces around the code: the page keeps it trimmed, as the next call's argument shows.
        j.abre("BitLogs", QStringLiteral(" ") + kCodigo + QStringLiteral(" "));
        // The second call gets 15001, which drops the kept code.
        j.device->answerWithSession("15001|Codigo invalido|||");
        j.page->BtnLogs->click();
        QCOMPARE(j.device->count(), 2);
        QCOMPARE(j.device->last().text(0), kCodigo);
        QCOMPARE(j.page->EdtCodAtiv5->text(), kCodigo);
        // Clears the earlier messages so the next check sees only the third click's message.
        j.fx.prompter.clear();
        // With no code kept, the button shows the short-code message and makes no third call.
        j.page->BtnLogs->click();
        QCOMPARE(j.fx.prompter.messages(), QStringList{msgCodigoCurto()});
        QCOMPARE(j.device->count(), 2);
    }

    void wholeLogScrolledToItsEnd() {
        Janela j;
        j.device->answerWithSession(respostaComLog(logDoDispositivo()));
        j.abre("BitLogs", kCodigo);
        const QStringList linhas = j.page->MemoLogs->toPlainText().split(QLatin1Char('\n'));
        // 204 log lines plus the closing dashes, joined by LF: splitting gives 205 lines.
        QCOMPARE(linhas.size(), 205);
        QCOMPARE(linhas.first(), QStringLiteral("20240131235959|SAT|info|Operação 1"));
        QCOMPARE(linhas.last(), kFecho);
        QScrollBar* bar = j.page->MemoLogs->verticalScrollBar();
        // A positive maximum proves the log does not fit the 600-pixel window; without it, value
        // == maximum would hold trivially at 0.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void superLogShowsTheBlock() {
        Janela j;
        j.device->answerWithSession(respostaComLog(logDoDispositivo()));
        j.abre("BitSuperLog", kCodigo);
        // Only the block, each line indented by three spaces, after an empty first line; the log
        // prefix of each line is left out.
        QCOMPARE(j.page->MemoLogs->toPlainText(),
                 QStringLiteral("\n   ================= SuperLog KODRA ==================\n"
                                "   Número de série: 900004019\n"
                                "   ==================================================="));
        QVERIFY(j.page->MemoLogs->isVisibleTo(j.page));
    }

    void withoutAnAccessModeNothingIsSent() {
        // Settings with no ACESSO key, so no access mode is chosen.
        Janela j("[DEFAULT]\r\n");
        j.abre("BitLogs", kCodigo);
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral(
                     "Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.")});
        // The access check refuses before any call reaches the device.
        QCOMPARE(j.device->count(), 0);
    }

    // A log line of megabytes would hold the window while laid out: the memo shows it shortened, with
    // its length, and "Salvar" still writes it whole.
    void longLineShownShortenedButSavedWhole() {
        Janela j;
        // The prefix plus 3 × kMemoLineLimit letters, so the line is cut to a third of its length
        // or less.
        const QByteArray longa = "20240131235959|SAT|info|" + QByteArray(3 * kMemoLineLimit, 'B');
        j.device->answerWithSession(
            respostaComLog(linhaDoLog("antes") + longa + "\n" + linhaDoLog("depois")));
        j.abre("BitLogs", kCodigo);
        const QStringList linhas = j.page->MemoLogs->toPlainText().split(QLatin1Char('\n'));
        // "antes", the long line, "depois" and the closing dashes: 4 lines.
        QCOMPARE(linhas.size(), 4);
        // The first kMemoLineLimit characters, then the line's full length in characters, prefix
        // included.
        QCOMPARE(linhas[1], QString::fromLatin1(longa.left(kMemoLineLimit)) +
                                QStringLiteral("… (%1 caracteres)").arg(longa.size()));
        const QString path = j.fx.path(QStringLiteral("log.txt"));
        // The save path is taken from EdtLogs.
        j.page->EdtLogs->setText(path);
        j.page->BtnLog2->click();
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("Arquivo ") + path + QStringLiteral(" salvo com sucesso")});
        // The file holds the long line whole, not the memo's shortened form; every line, the
        // closing dashes included, ends in CRLF.
        QCOMPARE(j.fx.readFile(QStringLiteral("log.txt")),
                 linhaDoLog("antes").replace("\n", "\r\n") + longa + "\r\n" +
                     linhaDoLog("depois").replace("\n", "\r\n") + kFecho.toLatin1() + "\r\n");
    }

    void saving() {
        Janela j;
        // The window must be active for the focus check after the first click.
        j.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.w));
        j.page->MemoLogs->setPlainText(QStringLiteral("Situação\n") + kFecho);
        // No file chosen yet.
        j.page->BtnLog2->click();
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("O nome do arquivo não foi especificado")});
        QVERIFY(j.page->BtnLog1->hasFocus());

        // Cancelling the dialog keeps the path; choosing a file replaces it.
        j.page->EdtLogs->setText(QStringLiteral("anterior"));
        // An empty file answer acts as a cancelled dialog, which leaves the field as it was.
        j.fx.prompter.answerFile(QString());
        j.page->BtnLog1->click();
        QCOMPARE(j.page->EdtLogs->text(), QStringLiteral("anterior"));
        const QString path = j.fx.path(QStringLiteral("log.txt"));
        j.fx.prompter.answerFile(path);
        j.page->BtnLog1->click();
        QCOMPARE(j.page->EdtLogs->text(), path);

        j.fx.prompter.clear();
        // An older, longer file proves the save replaces the whole content instead of writing over
        // its start.
        j.fx.writeFile(QStringLiteral("log.txt"), "um arquivo anterior, mais longo que o novo\r\n");
        j.page->BtnLog2->click();
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("Arquivo ") + path + QStringLiteral(" salvo com sucesso")});
        // Each accented letter is saved as one byte, unlike UTF-8, and LF becomes CRLF.
        QCOMPARE(j.fx.readFile(QStringLiteral("log.txt")), "Situa\xE7\xE3o\r\n" + kFecho.toLatin1() + "\r\n");

        j.fx.prompter.clear();
        // A path inside a folder that does not exist makes the write fail, and the message names
        // the path.
        const QString semPasta = j.fx.path(QStringLiteral("sem-pasta/log.txt"));
        j.page->EdtLogs->setText(semPasta);
        j.page->BtnLog2->click();
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("Erro ao tentar salvar o arquivo: ") + semPasta});
    }

    // "Salvar" writes only a regular file (a link followed to it): a FIFO, a device or a folder
    // under the chosen name is refused with the reason on the message's second line, and left as
    // it was.
    void savingOnlyToARegularFile_data() {
        QTest::addColumn<OutputTarget>("kind");
        QTest::newRow("link to a file") << OutputTarget::LinkToRegular;
        QTest::newRow("FIFO") << OutputTarget::Fifo;
        QTest::newRow("device") << OutputTarget::CharDevice;
        QTest::newRow("folder") << OutputTarget::Folder;
    }
    void savingOnlyToARegularFile() {
        QFETCH(OutputTarget, kind);
        Janela j;
        QTemporaryDir alvos;
        const QString path = alvos.filePath(QStringLiteral("log.txt"));
        // makeOutputTarget returns a reason when this kind cannot be made here, and the row is
        // skipped with that reason.
        if (const QString skip = makeOutputTarget(kind, path); !skip.isEmpty()) QSKIP(qPrintable(skip));
        // A snapshot of the folder, so a refused save can be shown to leave everything in it as it
        // was.
        const auto antes = folderState(alvos.path());
        j.page->MemoLogs->setPlainText(QStringLiteral("linha"));
        j.page->EdtLogs->setText(path);
        j.page->BtnLog2->click();
        const QStringList mensagens = j.fx.prompter.messages();
        QCOMPARE(mensagens.size(), 1);
        // Only the link to a regular file may be written.
        if (isWritableTarget(kind)) {
            QCOMPARE(mensagens.first(),
                     QStringLiteral("Arquivo ") + path + QStringLiteral(" salvo com sucesso"));
            // writtenFile gives the file the link leads to, which is where the bytes must land.
            QFile escrito(writtenFile(kind, path));
            QVERIFY(escrito.open(QIODevice::ReadOnly));
            QCOMPARE(escrito.readAll(), QByteArray("linha\r\n"));
            // The link is written through and stays a link instead of being replaced by a new
            // file.
            QVERIFY(QFileInfo(path).isSymLink());
        } else {
            // The message's first line is the error and the path, then "\n\r" and the reason.
            QVERIFY2(mensagens.first().startsWith(QStringLiteral("Erro ao tentar salvar o arquivo: ") + path +
                                                  QStringLiteral("\n\r")),
                     qPrintable(mensagens.first()));
            QVERIFY(mensagens.first().contains(QStringLiteral("nada foi gravado")));
            // Nothing was created, removed or changed in the folder.
            QCOMPARE(folderState(alvos.path()), antes);
        }
    }
};

QTEST_MAIN(TestPaginaLog)
#include "test_pagina_log.moc"
