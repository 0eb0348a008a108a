// The toolkit's own texts in the real dialogs of the program, under a locale that is not
// Portuguese (the tests run with LC_ALL=C.UTF-8): buttons of the message boxes, the file and folder
// dialogs and the context menus of the edits.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/prompter.h"
#include "core/toolkit_translation.h"

namespace {

// Runs inspect on the next modal window as soon as it is up; inspect must close it.
void whenModal(std::function<void(QWidget*)> inspect) {
    // The dialog calls below block in their own event loop, so the inspection cannot simply follow
    // them in code. Instead a timer polls every 10 ms and catches the modal widget once it is up
    // and visible. The timer has no parent; it stops and schedules its own deletion before inspect
    // runs, so inspect runs once for each whenModal call.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        inspect(modal);
    });
    timer->start(10);
}

// Keeps the text before a tab, where a menu action carries its shortcut, and drops every
// ampersand: "&Copiar\tCtrl+C" gives "Copiar".
QString withoutMnemonic(QString text) {
    return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// Hidden buttons are left out, and the list is sorted so the order in which a style lays the
// buttons out does not matter; the expected lists in the data are sorted too.
QStringList buttonTexts(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (QAbstractButton* b : buttons)
        if (b->isVisible()) texts << withoutMnemonic(b->text());
    texts.sort();
    return texts;
}

}  // namespace

class TestToolkitTexts : public QObject {
    Q_OBJECT
private slots:
    // The translation is installed once for every test below; if it cannot be installed, the whole
    // case fails here.
    void initTestCase() { QVERIFY(installToolkitTranslation(*qApp)); }

    void messageBoxes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("confirmed");
        const QStringList okCancel{QStringLiteral("Cancelar"), QStringLiteral("OK")};
        // Each row gives the sorted button captions expected, the caption to press and what
        // confirm() should then return; only confirm returns a value, so the other rows expect
        // false.
        QTest::newRow("confirmation answered OK") << "confirm" << okCancel << "OK" << true;
        QTest::newRow("confirmation cancelled") << "confirm" << okCancel << "Cancelar" << false;
        QTest::newRow("message") << "message" << QStringList{"OK"} << "OK" << false;
        QTest::newRow("error") << "error" << QStringList{"OK"} << "OK" << false;
        // The program's own button text stays as it is.
        QTest::newRow("information") << "information" << QStringList{"Ok"} << "Ok" << false;
    }
    void messageBoxes() {
        QFETCH(QString, kind);
        QFETCH(QStringList, buttons);
        QFETCH(QString, press);
        QFETCH(bool, confirmed);
        WidgetPrompter prompter(QStringLiteral("Mfe-kodra"));
        QStringList shown;
        bool closed = false;
        // Anything but a message box is closed so that the call returns; shown then stays empty
        // and the comparison fails. If no button carries the caption to press, the box is closed
        // without one and closed stays false.
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            shown = buttonTexts(box->buttons());
            for (QAbstractButton* b : box->buttons())
                if (withoutMnemonic(b->text()) == press) {
                    closed = true;
                    b->click();
                    return;
                }
            box->close();
        });
        // Exactly one of the calls below runs for a row, and it returns only after the inspector
        // has pressed or closed the box.
        bool result = false;
        if (kind == QLatin1String("confirm")) result = prompter.confirm(QStringLiteral("Confirma?"));
        if (kind == QLatin1String("message")) prompter.showMessage(QStringLiteral("Mensagem"));
        if (kind == QLatin1String("error")) prompter.showError(QStringLiteral("Erro"));
        if (kind == QLatin1String("information"))
            prompter.showInformation(QStringLiteral("Atenção!!!"), QStringLiteral("Título"),
                                     QStringLiteral("Ok"));
        QCOMPARE(shown, buttons);
        QVERIFY(closed);
        QCOMPARE(result, confirmed);
    }

    void fileDialogs_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("acceptButton");
        QTest::addColumn<QString>("fileLabel");
        QTest::newRow("open") << "open"
                              << "Abrir"
                              << "Nome do arquivo:";
        QTest::newRow("save") << "save"
                              << "Salvar"
                              << "Nome do arquivo:";
        QTest::newRow("folder") << "folder"
                                << "Escolher"
                                << "Pasta:";
    }
    void fileDialogs() {
        QFETCH(QString, kind);
        QFETCH(QString, acceptButton);
        QFETCH(QString, fileLabel);
        QTemporaryDir dir;
        WidgetPrompter prompter(QStringLiteral("Mfe-kodra"));
        QStringList texts;
        QString title;
        // Stays false if the dialog shown is not a QFileDialog widget, such as a native dialog
        // whose labels cannot be read.
        bool widgetDialog = false;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            widgetDialog = dialog != nullptr;
            title = modal->windowTitle();
            // Visible labels and the button box's captions are gathered into one list, then the
            // dialog is closed, which cancels it.
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->isVisible()) texts << withoutMnemonic(label->text());
            if (auto* box = modal->findChild<QDialogButtonBox*>()) texts << buttonTexts(box->buttons());
            modal->close();
        });
        QString chosen;
        const QString caption = QStringLiteral("Selecione o arquivo");
        if (kind == QLatin1String("open"))
            chosen = prompter.openFileName(caption, dir.path(), QStringLiteral("XML (*.xml)"));
        if (kind == QLatin1String("save"))
            chosen = prompter.saveFileName(caption, dir.path(), QStringLiteral("XML (*.xml)"));
        if (kind == QLatin1String("folder")) chosen = prompter.existingFolder(caption, dir.path());
        QVERIFY2(widgetDialog, "the toolkit's own file dialog");
        QCOMPARE(title, caption);
        // Closing cancels, so no path is chosen.
        QVERIFY(chosen.isEmpty());
        QVERIFY2(texts.contains(QStringLiteral("Procurar em:")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(fileLabel), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(acceptButton), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Cancelar")), qPrintable(texts.join(QLatin1Char('|'))));
        // None of the toolkit's English captions may remain among the gathered texts.
        for (const char* english :
             {"Look in:", "File name:", "Files of type:", "Open", "Save", "Choose", "Cancel"})
            QVERIFY2(!texts.contains(QLatin1String(english)), english);
    }

    void editContextMenus_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("actions");
        const QStringList editing{"Desfazer", "Refazer", "Recortar",       "Copiar",
                                  "Colar",    "Excluir", "Selecionar tudo"};
        QTest::newRow("edit") << "edit" << editing;
        QTest::newRow("memo") << "memo" << editing;
        QTest::newRow("read-only memo") << "read-only memo" << QStringList{"Copiar", "Selecionar tudo"};
    }
    void editContextMenus() {
        QFETCH(QString, kind);
        QFETCH(QStringList, actions);
        // Both editors are built and only the one the row names gives its menu; the memo is made
        // read-only only for the last row, which leaves just copying and selecting all.
        QLineEdit edit(QStringLiteral("texto"));
        QPlainTextEdit memo(QStringLiteral("texto"));
        memo.setReadOnly(kind == QLatin1String("read-only memo"));
        // createStandardContextMenu hands a new menu to the caller, so the unique_ptr deletes it
        // at the end of the test.
        const std::unique_ptr<QMenu> menu(kind == QLatin1String("edit") ? edit.createStandardContextMenu()
                                                                        : memo.createStandardContextMenu());
        QStringList texts;
        // Separators and hidden actions are skipped, and the list is not sorted, so the order of
        // the actions in the menu is checked as well.
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible()) texts << withoutMnemonic(action->text());
        QCOMPARE(texts, actions);
    }
};

QTEST_MAIN(TestToolkitTexts)
#include "test_toolkit_texts.moc"
