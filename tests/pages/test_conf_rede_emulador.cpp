// The network pages against the emulated device, through the library and through the Integrador
// service: what is sent is what the device then keeps, and a document it refuses gets its code.
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "pages/grupo_interface_rede.h"
#include "pages/pagina_conf_rede.h"
#include "pages/pagina_conf_rede_mfe.h"
#include "shell/labelled_edit.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

// Chooses how ComEmulador reaches the emulated device; modos() turns each value into a data row,
// so every network test runs once through the library and once through the Integrador service.
enum class Modo { Biblioteca, Integrador };

// The program with the emulated device in one access mode; the Integrador service runs while it lives.
struct ComEmulador {
    // Owns the working directory where the emulated library or the Integrador root is placed, and
    // the settings the program reads when fx.start() runs.
    WindowFixture fx;
    // Started only in Integrador mode; in library mode it stays NotRunning, which is what lets the
    // destructor return at once.
    QProcess servico;
    TFAtivacao* w = nullptr;

    // The device files and the settings must exist before fx.start(), because the access mode is
    // taken from the settings at start.
    explicit ComEmulador(Modo modo) {
        if (modo == Modo::Biblioteca) {
            // The emulated library is copied in under the name libmfe.so; a failed copy ends the
            // whole run through qFatal instead of failing one row.
            if (!QFile::copy(QStringLiteral(EMULATOR_LIBRARY), fx.path(QStringLiteral("libmfe.so"))))
                qFatal("emulated library not copied");
            fx.settings("[DEFAULT]\r\nACESSO=DLL\r\n");
        } else {
            // The service's root lies inside the fixture directory; the same path goes to the
            // service as --dir and to the program as DIRETORIO.
            const QString root = fx.path(QStringLiteral("Integrador"));
            servico.setProgram(QStringLiteral(INTEGRADOR_EMULADOR));
            servico.setArguments({QStringLiteral("--dir"), root});
            // The service's error output goes straight to the test log, while its standard output
            // stays with the QProcess.
            servico.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            servico.start();
            if (!servico.waitForStarted()) qFatal("integrador-emulador did not start");
            // Waits up to 10 s for the service to create its Input folder, so the program never
            // starts before the exchange folders exist.
            QTRY_VERIFY_WITH_TIMEOUT(QDir(root).exists(QStringLiteral("Input")), 10000);
            fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[INTEGRADOR]\r\nDIRETORIO=" + root.toUtf8() +
                        "\r\n");
        }
        w = &fx.start();
    }
    // Nothing to stop in library mode or if the service has already ended; otherwise it is killed
    // and waited for, so it has ended before servico is destroyed.
    ~ComEmulador() {
        if (servico.state() == QProcess::NotRunning) return;
        servico.kill();
        servico.waitForFinished();
    }
};

// Selects the second entry of the group's rede list and fills address, mask, gateway and first
// DNS; only the address differs between callers.
void ipFixo(GrupoInterfaceRede* g, const QString& ip) {
    g->rede->setCurrentIndex(1);
    g->ip->setText(ip);
    g->mask->setText(QStringLiteral("255.255.255.0"));
    g->gw->setText(QStringLiteral("10.20.30.1"));
    g->dns1->setText(QStringLiteral("10.20.30.2"));
}

// What `mfe-emulador estado` reports.
QString estadoDoEmulador() {
    // The tool is given the single argument estado and, like the service, inherits MFE_EMULADOR_DB
    // from init(). After 30 s without finishing the result is empty, so the callers' contains
    // checks fail and print that empty report.
    QProcess tool;
    tool.start(QStringLiteral(MFE_EMULADOR_TOOL), {QStringLiteral("estado")});
    if (!tool.waitForFinished(30000)) return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace

// Lets QTest::addColumn<Modo> and QFETCH carry the enum; the macro has to sit outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Modo)

namespace {

void modos() {
    QTest::addColumn<Modo>("modo");
    QTest::newRow("library") << Modo::Biblioteca;
    QTest::newRow("Integrador") << Modo::Integrador;
}

}  // namespace

class TestConfRedeEmulador : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row; deleting device.sqlite gives each row a fresh emulated device, while
    // the path in the environment stays the same for the library, the service and the tool.
    void init() {
        QVERIFY(m_db.isValid());
        qputenv("MFE_EMULADOR_DB", m_db.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
        QFile::remove(m_db.filePath(QStringLiteral("device.sqlite")));
    }

    void umaInterface_data() { modos(); }
    // One send that the device accepts and keeps, then one it refuses, checked against the
    // device's own state report.
    void umaInterface() {
        QFETCH(Modo, modo);
        ComEmulador e(modo);
        control<QPushButton>(*e.w, "BtnConfRede")->click();
        PaginaConfRede* p = e.w->pagina<PaginaConfRede>();
        ipFixo(p->controles, QStringLiteral("10.20.30.40"));
        p->LblEdtCodRede->setText(QStringLiteral("12345678"));
        p->BitEnviarConfRede->click();
        // Exactly one message: code 12000 with its text.
        QCOMPARE(e.fx.prompter.messages(),
                 QStringList{QStringLiteral("12000: Rede configurada com sucesso")});
        const QString estado = estadoDoEmulador();
        QVERIFY2(estado.contains(QLatin1String("<lanIP>10.20.30.40</lanIP>")), qPrintable(estado));

        // A document the device refuses: its code and reason.
        e.fx.prompter.clear();
        // The address is edited on the page itself; the octet 400 makes the device refuse with
        // 12002, and the lanIP it keeps is still the first one, as the next lines check.
        p->EdtlanIP->setText(QStringLiteral("10.20.30.400"));
        p->LblEdtCodRede->setText(QStringLiteral("12345678"));
        p->BitEnviarConfRede->click();
        QCOMPARE(e.fx.prompter.messages().size(), 1);
        QVERIFY2(e.fx.prompter.messages()[0].startsWith(QLatin1String("12002: ")),
                 qPrintable(e.fx.prompter.messages()[0]));
        QVERIFY(estadoDoEmulador().contains(QLatin1String("<lanIP>10.20.30.40</lanIP>")));
    }

    void duasInterfaces_data() { modos(); }
    // The two-interface page with proxy, mobile operator and priority set, checked in the device's
    // state afterwards.
    void duasInterfaces() {
        QFETCH(Modo, modo);
        ComEmulador e(modo);
        control<QPushButton>(*e.w, "BtnConfRedeMFE")->click();
        PaginaConfRedeMFE* m = e.w->pagina<PaginaConfRedeMFE>();
        ipFixo(m->interface1, QStringLiteral("10.20.30.41"));
        m->interface1->proxy->setCurrentIndex(1);
        m->interface1->proxyIp->setText(QStringLiteral("10.20.30.3"));
        m->interface1->proxyPorta->setText(QStringLiteral("3128"));
        // The user holds | and & so the report can show them escaped as &#124; and &amp;.
        m->interface1->proxyUser->setText(QStringLiteral("caixa|01 & São"));
        m->interface1->proxySenha->setText(QStringLiteral("segredo-do-proxy"));
        // BitTIM is looked up by object name; after the click the device reports timbrasil.br as
        // its APN.
        m->findChild<QPushButton*>(QStringLiteral("BitTIM"))->click();
        m->CboPrio->setItemIndex(1);
        m->LblEdtMFECodRede->setText(QStringLiteral("12345678"));
        m->BitEnviarMFEConfRede->click();
        QCOMPARE(e.fx.prompter.messages(),
                 QStringList{QStringLiteral("12000: Rede configurada com sucesso")});
        const QString estado = estadoDoEmulador();
        QVERIFY2(estado.contains(QLatin1String("<lanIP>10.20.30.41</lanIP>")), qPrintable(estado));
        QVERIFY2(estado.contains(QLatin1String("<APN>timbrasil.br</APN>")), qPrintable(estado));
        QVERIFY2(estado.contains(QStringLiteral("<proxy_user>caixa&#124;01 &amp; São</proxy_user>")),
                 qPrintable(estado));
        // The device keeps the passwords; its state report does not show them.
        QVERIFY(estado.contains(QLatin1String("<proxy_senha>***</proxy_senha>")));
        // Neither the proxy password typed here nor the second string may appear anywhere in the
        // report.
        QVERIFY(!estado.contains(QLatin1String("segredo-do-proxy")) &&
                !estado.contains(QLatin1String("wqz")));
    }

private:
    // Lives as long as the test object, so every row uses the same directory and init() only has
    // to delete the database file.
    QTemporaryDir m_db;
};

QTEST_MAIN(TestConfRedeEmulador)
#include "test_conf_rede_emulador.moc"
