// The main window on the screens it meets: a 1024x600 checkout terminal, where it must fit whole
// with its status line and every control reachable, and a desktop, where it opens at its own size
// without scroll bars. Run once at the normal scale and once at 125 % (QT_SCALE_FACTOR=1.25).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionButton>

#include "shell/operation_page.h"
#include "shell/screen_fit.h"
#include "support/controls.h"
#include "support/offscreen_screens.h"
#include "support/window_fixture.h"

namespace {

// Clear room a left-column caption keeps on each side inside its button.
constexpr int kCaptionMargin = 4;

QScreen* screenNamed(const QString& name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name) return s;
    return nullptr;
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The controls a user works with on a page.
QList<QWidget*> controls(QWidget* page) {
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) ||
                             (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QScrollArea*>(w));
        if (control) out << w;
    }
    return out;
}

}  // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void fitsTheScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("checkout terminal, 1024x600") << QStringLiteral("terminal") << true;
        QTest::newRow("desktop, 1920x1080") << QStringLiteral("desktop") << false;
    }
    void fitsTheScreen() {
        QFETCH(QString, screen);
        QFETCH(bool, maximized);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        // At a fractional scale the window's logical geometry is rounded: one pixel of slack.
        const QRect available = target->availableGeometry().adjusted(-1, -1, 1, 1);

        WindowFixture fx;
        // The administrator start shows every control of the tests page.
        TFAtivacao& w = fx.start({QStringLiteral("/ADMIN")});
        w.setScreen(target);
        w.move(target->availableGeometry().topLeft());
        showOnScreen(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.isMaximized(), maximized);
        QVERIFY2(available.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("window %1 outside %2")
                                .arg(QDebug::toString(w.frameGeometry()), QDebug::toString(available))));

        // The status line is on the screen, inside the window.
        QVERIFY(control<QStatusBar>(w, "StatusBar")->isVisible());
        QVERIFY(w.geometry().contains(globalRect(control<QStatusBar>(w, "StatusBar"))));
        QVERIFY(control<QStatusBar>(w, "StatusBar")->height() >=
                control<QStatusBar>(w, "StatusBar")->minimumSizeHint().height());

        // Every left-column button is on the screen, its caption clear of its edges.
        for (QPushButton* b :
             control<QWidget>(w, "Panel1")->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(w.geometry().contains(globalRect(b)), qPrintable(b->objectName()));
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const QRect text = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
            const int needed = b->fontMetrics().horizontalAdvance(b->text()) + 2 * kCaptionMargin;
            QVERIFY2(text.width() >= needed,
                     qPrintable(
                         QStringLiteral("%1: %2 of %3 pixels").arg(b->text()).arg(text.width()).arg(needed)));
        }

        // Every page's controls can be brought into view; on the desktop nothing needs scrolling.
        for (int index = 0; index < int(tabelaDePaginas().size()); ++index) {
            control<QStackedWidget>(w, "PageControl")->setCurrentIndex(index);
            QApplication::processEvents();  // the page lays itself out as it is shown
            OperationPage* page = w.pagina(index);
            QScrollArea* scroll = page->bodyScroll();
            QVERIFY(w.geometry().contains(globalRect(scroll->viewport())));
            if (!maximized) {
                QVERIFY2(!scroll->verticalScrollBar()->isVisible(), qPrintable(page->objectName()));
                QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(page->objectName()));
            }
            // What does not fit the view has a scroll bar to reach it with.
            const QSize content = scroll->widget()->size();
            const QSize view = scroll->viewport()->size();
            if (content.height() > view.height())
                QVERIFY2(scroll->verticalScrollBar()->isVisible(), qPrintable(page->objectName()));
            if (content.width() > view.width())
                QVERIFY2(scroll->horizontalScrollBar()->isVisible(), qPrintable(page->objectName()));
            const QList<QWidget*> list = controls(scroll->widget());
            QVERIFY(!list.isEmpty());
            for (QWidget* control : list) {
                // Scrolled to as a user would, the whole control in view where it fits.
                const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
                scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                      control->height() / 2 + 1);
                const QRect seen = globalRect(scroll->viewport());
                const QRect rect = globalRect(control);
                const bool reachable = rect.width() <= seen.width() && rect.height() <= seen.height()
                                           ? seen.contains(rect)
                                           : seen.intersects(rect);
                QVERIFY2(reachable,
                         qPrintable(page->objectName() + QLatin1Char(' ') + control->objectName()));
            }
        }
    }
};

int main(int argc, char** argv) {
    // A checkout terminal's screen and, beside it, a desktop's.
    QTemporaryDir folder;
    if (!useOffscreenScreens(folder.path(), {{QStringLiteral("terminal"), QRect(0, 0, 1024, 600)},
                                             {QStringLiteral("desktop"), QRect(1024, 0, 1920, 1080)}}))
        return 1;
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
