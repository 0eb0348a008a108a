// A window that keeps the room its pages need between starts: it opens at the size of a window that
// builds every page, builds only the main page, and builds each other page the first time it is
// opened, as it would have been at start.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

#include "core/page_room.h"
#include "pages/pagina_conf_rede_mfe.h"
#include "pages/pagina_kodra.h"
#include "pages/pagina_teste.h"
#include "shell/operation_page.h"
#include "support/controls.h"
#include "support/offscreen_screens.h"
#include "support/window_fixture.h"

namespace {

int builtPages(const TFAtivacao& w) {
    int built = 0;
    for (int index = 0; index < int(tabelaDePaginas().size()); ++index)
        if (w.pagina(index)) ++built;
    return built;
}

// A recording device behind the Integrador mode; with a name, the window keeps the pages' room in
// that file of its folder.
void prepare(WindowFixture& fx, const QString& keptRoom = {}) {
    fx.useRecordingDevice();
    fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
    if (!keptRoom.isEmpty()) fx.pageRoomPath = fx.path(keptRoom);
}

QSize eagerWindowSize(const QStringList& arguments) {
    WindowFixture fx;
    prepare(fx);
    return fx.start(arguments).size();
}

}  // namespace

class TestPageRoom : public QObject {
    Q_OBJECT

private slots:
    void opensAtFullSizeBuildingOnlyTheMainPage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("user") << QStringList{};
        QTest::newRow("administrator") << QStringList{QStringLiteral("/ADMIN")};
    }
    void opensAtFullSizeBuildingOnlyTheMainPage() {
        QFETCH(QStringList, arguments);
        const QSize full = eagerWindowSize(arguments);
        WindowFixture fx;
        prepare(fx, QStringLiteral("cache/mfe-kodra/paginas.txt"));

        // The first start measures every page and keeps the measure.
        TFAtivacao& first = fx.start(arguments);
        QCOMPARE(builtPages(first), int(tabelaDePaginas().size()));
        QCOMPARE(first.size(), full);
        QVERIFY(QFile::exists(fx.pageRoomPath));

        // The next one builds the main page alone, at the same size.
        TFAtivacao& next = fx.start(arguments);
        QCOMPARE(builtPages(next), 1);
        QVERIFY(next.pagina(indiceDaPagina<PaginaKodra>()));
        QCOMPARE(next.size(), full);

        // A page is built when its button opens it, in its own place, and shown.
        control<QPushButton>(next, "BtnConfRedeMFE")->click();
        QVERIFY(next.pagina(indiceDaPagina<PaginaConfRedeMFE>()));
        QCOMPARE(builtPages(next), 2);
        auto* stack = control<QStackedWidget>(next, "PageControl");
        QCOMPARE(stack->count(), int(tabelaDePaginas().size()));
        QCOMPARE(stack->currentWidget(), next.pagina(indiceDaPagina<PaginaConfRedeMFE>()));
        QCOMPARE(stack->indexOf(next.pagina(indiceDaPagina<PaginaConfRedeMFE>())),
                 indiceDaPagina<PaginaConfRedeMFE>());
        QCOMPARE(next.size(), full);
    }

    // The tests page, built long after the start, is as the start would have left it: the session
    // number of the last device call, and in an administrator's start the sales controls.
    void pageBuiltLaterIsAsAtStart() {
        WindowFixture fx;
        prepare(fx, QStringLiteral("paginas.txt"));
        RecordingDevice& device = *fx.device;
        fx.start();
        TFAtivacao& w = fx.start();
        w.show();
        QVERIFY(!w.pagina(indiceDaPagina<PaginaTeste>()));
        device.answerWithSession("08000|SAT em opera\xC3\xA7\xC3\xA3o||");
        control<QPushButton>(w, "BitBtn6")->click();
        QTRY_COMPARE(device.count(), 1);
        QTRY_VERIFY(control<QPushButton>(w, "BtnPrincipal")->isEnabled());
        const QString session = QStringLiteral("%1").arg(device.last().numeroSessao, 6, 10, QLatin1Char('0'));
        control<QPushButton>(w, "BtnTestefimafim")->click();
        QVERIFY(w.pagina(indiceDaPagina<PaginaTeste>()));
        QCOMPARE(control<QLineEdit>(w, "Edit1")->text(), session);
        QVERIFY(!control<QPushButton>(w, "BitBtn10")->isVisibleTo(w.pagina(indiceDaPagina<PaginaTeste>())));

        fx.start({QStringLiteral("/ADMIN")});  // measures the administrator's pages
        TFAtivacao& late = fx.start({QStringLiteral("/ADMIN")});
        QVERIFY(!late.pagina(indiceDaPagina<PaginaTeste>()));
        control<QPushButton>(late, "BtnTestefimafim")->click();
        QCOMPARE(control<QLineEdit>(late, "Edit1")->text(), QStringLiteral("000000"));
        QVERIFY(
            control<QPushButton>(late, "BitBtn10")->isVisibleTo(late.pagina(indiceDaPagina<PaginaTeste>())));
    }

    // A measure taken where the pages needed less room (other fonts, say) is mended when a page that
    // needs more is opened: the window grows to show it whole, and the next start opens that large.
    void smallerMeasureIsMendedWhenAPageNeedsMore() {
        const QSize full = eagerWindowSize({});
        WindowFixture fx;
        prepare(fx, QStringLiteral("paginas.txt"));
        TFAtivacao& first = fx.start();
        const QSize room = control<QStackedWidget>(first, "PageControl")->sizeHint();
        QFile file(fx.pageRoomPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString key = QString::fromUtf8(file.readLine()).trimmed();
        file.close();
        QVERIFY(page_room::write(fx.pageRoomPath, key, QSize(100, 100)));

        TFAtivacao& w = fx.start();
        QVERIFY(w.width() < full.width() || w.height() < full.height());
        for (const char* button : {"BtnConfRedeMFE", "BtnTestefimafim", "BtnConfRede", "BtnAssocAssin"})
            control<QPushButton>(w, button)->click();
        QCOMPARE(page_room::read(fx.pageRoomPath, key).value_or(QSize()).width(), room.width());
        QCOMPARE(w.width(), full.width());
        QCOMPARE(fx.start().size().width(), full.width());
    }

    // A kept measure larger than the screen (taken on a larger one, or written by someone else under
    // a valid key) never opens a window beyond the screen's free area, nor one that holds the memory
    // of such a window; a measure beyond any screen is not taken at all.
    void keptMeasureBeyondTheScreenIsBounded_data() {
        QTest::addColumn<QSize>("kept");
        QTest::newRow("3000x2000, beyond a 1920x1080 screen") << QSize(3000, 2000);
        QTest::newRow("20000x20000, beyond any screen") << QSize(20000, 20000);
    }
    void keptMeasureBeyondTheScreenIsBounded() {
        QFETCH(QSize, kept);
        const QSize full = eagerWindowSize({});
        WindowFixture fx;
        prepare(fx, QStringLiteral("paginas.txt"));
        fx.start();
        QFile file(fx.pageRoomPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString key = QString::fromUtf8(file.readLine()).trimmed();
        file.close();
        QVERIFY(page_room::write(fx.pageRoomPath, key, kept));

        TFAtivacao& w = fx.start();
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(w.width() <= available.width() && w.height() <= available.height(),
                 qPrintable(QDebug::toString(w.size())));
        QVERIFY(w.width() >= full.width() && w.height() >= full.height());
        const QSize room = control<QStackedWidget>(w, "PageControl")->sizeHint();
        QVERIFY2(room.width() <= available.width() && room.height() <= available.height(),
                 qPrintable(QDebug::toString(room)));
    }

    // Where the measure cannot be kept (a folder under its name), every start measures again.
    void unkeptMeasureMeasuresAgain() {
        const QSize full = eagerWindowSize({});
        WindowFixture fx;
        prepare(fx, QStringLiteral("paginas.txt"));
        QVERIFY(QDir().mkpath(fx.pageRoomPath));
        for (int start = 0; start < 2; ++start) {
            TFAtivacao& w = fx.start();
            QCOMPARE(builtPages(w), int(tabelaDePaginas().size()));
            QCOMPARE(w.size(), full);
        }
    }
};

int main(int argc, char** argv) {
    // A desktop's screen, larger than the window of every page.
    QTemporaryDir folder;
    if (!useOffscreenScreens(folder.path(), {{QStringLiteral("desktop"), QRect(0, 0, 1920, 1080)}})) return 1;
    QApplication app(argc, argv);
    TestPageRoom test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_page_room.moc"
