// The two network pages through the scripted prompter and a recording device.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>

#include "core/ansi_codec.h"
#include "core/parametros_dataset.h"
#include "pages/grupo_interface_rede.h"
#include "pages/pagina_conf_rede.h"
#include "pages/pagina_conf_rede_mfe.h"
#include "shell/labelled_edit.h"
#include "shell/radio_group.h"
#include "support/controls.h"
#include "support/window_fixture.h"

namespace {

// The code is padded with spaces but trims to 8 characters, so it passes the length check. The
// send tests confirm it reaches the device untrimmed.
constexpr char kCodigo[] = "  12345678 ";
// This is the exact text expected for the busy row, with "\n\r" in that order. It is compared in
// full, so any change to the wording fails the test.
const QString kFalhaIntegrador = QStringLiteral(
    "Falha na comunicação. \n\rVerifique se o DriverMFE versão 01.04.xx está instalado e \n\rse o Integrador "
    "está em execução.");

using Campos = QList<std::pair<QString, QString>>;

// A window in Integrador mode whose device calls go to a recording device.
struct Janela {
    // device and w are plain pointers into what fx sets up and starts, so they are valid only
    // while this Janela lives.
    WindowFixture fx;
    RecordingDevice* device = nullptr;
    TFAtivacao* w = nullptr;
    // The recording device and, when comModo is true, the ACESSO=INTEGRADOR settings are put in
    // place before fx.start(). Passing false starts the window with no access mode.
    explicit Janela(bool comModo = true) {
        device = &fx.useRecordingDevice();
        if (comModo) fx.settings("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n");
        w = &fx.start();
    }
    PaginaConfRede* rede() const { return w->pagina<PaginaConfRede>(); }
    PaginaConfRedeMFE* mfe() const { return w->pagina<PaginaConfRedeMFE>(); }
    // Writes each pair into the window's dataset and posts it. A failed post makes QVERIFY return
    // from this helper only, so the calling test records the failure but keeps running.
    void grava(const Campos& campos) const {
        ParametrosDataset& cds = w->cds();
        for (const auto& [nome, valor] : campos) cds.setField(nome, valor);
        QVERIFY(cds.post());
    }
    QString campo(const char* nome) const { return w->cds().fieldAsString(QLatin1String(nome)); }
    QByteArray arquivo(const char* nome) const { return fx.readFile(QLatin1String(nome)); }
    bool existe(const char* nome) const { return QFileInfo::exists(fx.path(QLatin1String(nome))); }
    // Readable and writable by its owner, by nobody else.
    bool soDoDono(const char* nome) const {
        // These are the group and other bits. The file passes when none of them is set and the
        // owner can both read and write; the owner's execute bit is not checked.
        const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions p = QFileInfo(fx.path(QLatin1String(nome))).permissions();
        return (p & outros) == 0 && (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner);
    }
};

// Returns true for an empty list. It is not the opposite of desabilitados, because a mix of
// enabled and disabled edits makes both return false.
bool habilitados(std::initializer_list<QLineEdit*> edits) {
    bool all = true;
    for (QLineEdit* e : edits) all = all && e->isEnabled();
    return all;
}
bool desabilitados(std::initializer_list<QLineEdit*> edits) {
    bool none = true;
    for (QLineEdit* e : edits) none = none && !e->isEnabled();
    return none;
}

// The device receives the written file with its CR and LF bytes removed. This strips the same
// bytes from the file so the two can be compared.
QByteArray semQuebras(QByteArray bytes) {
    bytes.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return bytes;
}

}  // namespace

class TestPaginaConfRede : public QObject {
    Q_OBJECT
private slots:
    // Each row posts some fields, opens the page and gives the expected item index of each combo
    // (-1 for none) and whether the address and proxy-detail edits are enabled.
    void showFillsTheControlsFromTheRecord_data() {
        QTest::addColumn<Campos>("registro");
        QTest::addColumn<int>("inter");
        QTest::addColumn<int>("lan");
        QTest::addColumn<int>("proxy");
        QTest::addColumn<bool>("enderecos");
        QTest::addColumn<bool>("detalhesProxy");
        QTest::newRow("defaults") << Campos{} << 0 << 0 << 0 << false << false;
        // IPFIX selects item 1 of the LAN combo and enables the address edits. Proxy "1" selects
        // item 1 and enables the proxy details.
        QTest::newRow("fixed address, proxy with settings")
            << Campos{{"tipoLan", "IPFIX"}, {"lanIP", "10.1.2.3"}, {"proxy", "1"}, {"proxy_senha", "x"}} << 0
            << 1 << 1 << true << true;
        QTest::newRow("transparent proxy") << Campos{{"proxy", "2"}} << 0 << 0 << 2 << false << false;
        // WIFI leaves the interface combo with no item (-1), unlike the PPPoE row below, where the
        // LAN combo keeps item 0.
        QTest::newRow("Wi-Fi shows no interface")
            << Campos{{"tipoInter", "WIFI"}} << -1 << 0 << 0 << false << false;
        // A code the combo has no item for leaves the combo on the item it had.
        QTest::newRow("PPPoE") << Campos{{"tipoLan", "PPPoE"}} << 0 << 0 << 0 << false << false;
        // The value 7 has no item, so the proxy combo shows -1 and the proxy details stay
        // disabled.
        QTest::newRow("proxy out of range") << Campos{{"proxy", "7"}} << 0 << 0 << -1 << false << false;
    }
    void showFillsTheControlsFromTheRecord() {
        QFETCH(Campos, registro);
        QFETCH(int, inter);
        QFETCH(int, lan);
        QFETCH(int, proxy);
        QFETCH(bool, enderecos);
        QFETCH(bool, detalhesProxy);
        Janela j;
        j.grava(registro);
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        QCOMPARE(control<QStackedWidget>(*j.w, "PageControl")->currentWidget(), p);
        QCOMPARE(itemIndex(p->CbotipoInter), inter);
        QCOMPARE(itemIndex(p->CbotipoLan), lan);
        QCOMPARE(itemIndex(p->cboProxy), proxy);
        // The edits are compared with the stored value rather than a literal, so the defaults row
        // checks the copy as well.
        QCOMPARE(p->EdtlanIP->text(), j.campo("lanIP"));
        QCOMPARE(p->Edtproxy_senha->text(), j.campo("proxy_senha"));
        QCOMPARE(p->Edtproxy_senha->echoMode(), QLineEdit::Password);
        QCOMPARE(p->EdtlanIP->isEnabled(), enderecos);
        QCOMPARE(p->controles->dns2->isEnabled(), enderecos);
        QCOMPARE(p->Edtproxy_senha->isEnabled(), detalhesProxy);
        QCOMPARE(p->controles->proxyIp->isEnabled(), detalhesProxy);
    }

    // Changing a combo only switches which edits are enabled; text already typed survives being
    // disabled.
    void combosEnableWithoutClearing() {
        Janela j;
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        GrupoInterfaceRede* g = p->controles;
        p->CbotipoLan->setCurrentIndex(1);
        QVERIFY(habilitados({g->ip, g->mask, g->gw, g->dns1, g->dns2}));
        g->ip->setText(QStringLiteral("10.1.2.3"));
        p->CbotipoLan->setCurrentIndex(0);
        QVERIFY(desabilitados({g->ip, g->mask, g->gw, g->dns1, g->dns2}));
        QCOMPARE(g->ip->text(), QStringLiteral("10.1.2.3"));
        // Typed text that names no item changes nothing.
        p->CbotipoLan->setEditText(QStringLiteral("ip fixo"));
        // Text that names no item leaves the combo with no current item, and the address edits
        // stay disabled.
        QCOMPARE(itemIndex(p->CbotipoLan), -1);
        QVERIFY(desabilitados({g->ip}));
        p->cboProxy->setCurrentIndex(1);
        QVERIFY(habilitados({g->proxyIp, g->proxyPorta, g->proxyUser, g->proxySenha}));
        p->cboProxy->setCurrentIndex(2);
        QVERIFY(desabilitados({g->proxyIp, g->proxyPorta, g->proxyUser, g->proxySenha}));
        // The proxy combo takes only its three items.
        QVERIFY(!p->cboProxy->isEditable());
    }

    // A full send posts the record, writes ConfRede.xml readable only by its owner, makes one
    // device call with the code as typed and the file minus line breaks, shows the answer, then
    // clears the code.
    void sendStoresWritesAndSends() {
        Janela j;
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        GrupoInterfaceRede* g = p->controles;
        p->CbotipoLan->setCurrentIndex(1);
        // The leading space is kept in the record and in the file, so this page does not trim
        // addresses.
        g->ip->setText(QStringLiteral(" 10.1.2.3"));
        g->mask->setText(QStringLiteral("255.0.0.0"));
        g->gw->setText(QStringLiteral("10.0.0.1"));
        g->dns1->setText(QStringLiteral("10.0.0.2"));
        p->cboProxy->setCurrentIndex(1);
        g->proxyIp->setText(QStringLiteral("10.0.0.9"));
        g->proxyPorta->setText(QStringLiteral("3128"));
        g->proxyUser->setText(QStringLiteral("loja"));
        g->proxySenha->setText(QStringLiteral("segredo"));
        p->LblEdtCodRede->setText(QLatin1String(kCodigo));
        j.device->answerWithSession("12000|Rede configurada com sucesso|||");
        p->BitEnviarConfRede->click();

        // tipoInter is stored as ETHE although the interface combo was never touched.
        QCOMPARE(j.campo("tipoInter"), QStringLiteral("ETHE"));
        QCOMPARE(j.campo("tipoLan"), QStringLiteral("IPFIX"));
        QCOMPARE(j.campo("lanIP"), QStringLiteral(" 10.1.2.3"));
        QCOMPARE(j.campo("proxy"), QStringLiteral("1"));
        QCOMPARE(j.campo("proxy_senha"), QStringLiteral("segredo"));
        const QByteArray arquivo = j.arquivo("ConfRede.xml");
        QVERIFY(arquivo.contains("<lanIP> 10.1.2.3</lanIP>"));
        QVERIFY(arquivo.contains("<proxy_senha>segredo</proxy_senha>"));
        QVERIFY(j.soDoDono("ConfRede.xml"));

        QCOMPARE(j.device->count(), 1);
        const RecordingDevice::Call c = j.device->last();
        QCOMPARE(c.function, MfeFunction::ConfigurarInterfaceDeRede);
        QCOMPARE(c.text(0), QLatin1String(kCodigo));  // as typed
        QCOMPARE(c.bytes(1), semQuebras(arquivo));
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("12000: Rede configurada com sucesso")});
        QVERIFY(p->LblEdtCodRede->text().isEmpty());
        // The proxy password must not appear in the status panel.
        QVERIFY(!control<QLabel>(*j.w, "StatusPanel0")->text().contains(QLatin1String("segredo")));
    }

    // Each row stores a value that no combo item can show. After a send, the file must still carry
    // it. In the Wi-Fi row, SSID and seg must also come right after tipoInter, ahead of tipoLan.
    void storedCodesTheComboCannotShowSurviveASend_data() {
        QTest::addColumn<Campos>("registro");
        QTest::addColumn<QByteArray>("trecho");
        QTest::newRow("Wi-Fi") << Campos{{"tipoInter", "WIFI"}, {"SSID", "Loja"}, {"seg", "NONE"}}
                               << QByteArray(
                                      "<tipoInter>WIFI</tipoInter><SSID>Loja</SSID><seg>NONE</seg><tipoLan>");
        QTest::newRow("proxy out of range") << Campos{{"proxy", "7"}} << QByteArray("<proxy>7</proxy>");
    }
    void storedCodesTheComboCannotShowSurviveASend() {
        QFETCH(Campos, registro);
        QFETCH(QByteArray, trecho);
        Janela j;
        j.grava(registro);
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        j.rede()->LblEdtCodRede->setText(QLatin1String(kCodigo));
        j.device->answerWithSession("12000|Rede configurada com sucesso|||");
        j.rede()->BitEnviarConfRede->click();
        // On failure, the whole file is printed.
        QVERIFY2(j.arquivo("ConfRede.xml").contains(trecho), j.arquivo("ConfRede.xml").constData());
        // Drops the success message, which this test does not check.
        j.fx.prompter.clear();
    }

    // A stored PPPoE, with its usuario and senha, reaches the file while the LAN combo has no
    // current item. Once item 0 is chosen, the next send stores DHCP.
    void pppoeSurvivesOnlyWhileNoItemIsChosen() {
        Janela j;
        j.grava({{"tipoLan", "PPPoE"}, {"usuario", "u"}, {"senha", "s"}});
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        // This text names no item, so the combo's index stays at -1 and the stored PPPoE is not
        // replaced.
        p->CbotipoLan->setEditText(QStringLiteral("PPPoE"));
        p->LblEdtCodRede->setText(QLatin1String(kCodigo));
        j.device->answerWithSession("12000|ok|||");
        p->BitEnviarConfRede->click();
        QVERIFY(j.arquivo("ConfRede.xml")
                    .contains("<tipoLan>PPPoE</tipoLan><usuario>u</usuario><senha>s</senha>"));
        p->CbotipoLan->setCurrentIndex(0);
        p->LblEdtCodRede->setText(QLatin1String(kCodigo));
        j.device->answerWithSession("12000|ok|||");
        p->BitEnviarConfRede->click();
        QCOMPARE(j.campo("tipoLan"), QStringLiteral("DHCP"));
    }

    // Each row gives the raw answer, which starts with an extra leading field because answer() is
    // used rather than answerWithSession, the messages expected, and whether a second window
    // opens.
    void whatTheDeviceSaysIsShown_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("sefaz");  // field 3 is also the tax authority's code: its window shows
        QTest::newRow("success") << QByteArray("1|12000|Rede configurada com sucesso|||")
                                 << QStringList{QStringLiteral("12000: Rede configurada com sucesso")}
                                 << false;
        QTest::newRow("rejected, accented")
            << QByteArray("1|12002|Dados fora do padr\xC3\xA3o|||")
            << QStringList{QStringLiteral("12002: Dados fora do padrão")} << false;
        // Field 2, "0000", has four characters, so the message pairs field 1's code with field 3's
        // text.
        QTest::newRow("four characters in field 2 show field 3")
            << QByteArray(
                   "1|12001|0000|C\xC3\xB3"
                   "digo de ativa\xC3\xA7\xC3\xA3o inv\xC3\xA1lido||")
            << QStringList{QStringLiteral("12001: Código de ativação inválido")} << true;
        // The answer's own text is not shown; the fixed Integrador failure message replaces it.
        QTest::newRow("busy") << QByteArray("1|12098|SAT em processamento. Tente novamente.||")
                              << QStringList{kFalhaIntegrador} << false;
        // A short answer shows no message box, but the status panel still shows something and the
        // raw answer is still kept.
        QTest::newRow("code only") << QByteArray("1|12000") << QStringList{} << false;
        QTest::newRow("four characters and nothing after")
            << QByteArray("1|12000|0000") << QStringList{} << false;
        QTest::newRow("no code") << QByteArray("Diretórios do Integrador não estão presentes.")
                                 << QStringList{} << false;
    }
    // Each row runs on both pages, with a fresh Janela for each pass, because both pages must
    // handle answers the same way: the code is cleared, the messages match, the status panel is
    // filled, and the whole answer is kept as decoded text.
    void whatTheDeviceSaysIsShown() {
        QFETCH(QByteArray, resposta);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, sefaz);
        for (const bool doisCanais : {false, true}) {
            Janela j;
            j.device->answer(resposta);
            // Only the rows that open the second window register a dialog handler; the empty
            // lambda leaves that dialog untouched.
            if (sefaz) j.fx.prompter.answerDialog([](QDialog&) {});
            if (doisCanais) {
                control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
                j.mfe()->LblEdtMFECodRede->setText(QLatin1String(kCodigo));
                j.mfe()->BitEnviarMFEConfRede->click();
                QVERIFY(j.mfe()->LblEdtMFECodRede->text().isEmpty());
            } else {
                control<QPushButton>(*j.w, "BtnConfRede")->click();
                j.rede()->LblEdtCodRede->setText(QLatin1String(kCodigo));
                j.rede()->BitEnviarConfRede->click();
                QVERIFY(j.rede()->LblEdtCodRede->text().isEmpty());
            }
            QCOMPARE(j.fx.prompter.messages(), mensagens);
            QVERIFY(!control<QLabel>(*j.w, "StatusPanel0")->text().isEmpty());
            QCOMPARE(j.w->ultimaResposta().retorno(), ansi::toUnicode(resposta));
        }
    }

    // "  1234567  " trims to 7 characters. The check runs before anything is stored, so the record
    // keeps its tipoLan, no IPFIX file is written, the device is not called and the code edit is
    // emptied.
    void shortCodeStoresNothing() {
        Janela j;
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        const QString antes = j.campo("tipoLan");
        p->CbotipoLan->setCurrentIndex(1);
        p->LblEdtCodRede->setText(QStringLiteral("  1234567  "));
        p->BitEnviarConfRede->click();
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres.")});
        QVERIFY(p->LblEdtCodRede->text().isEmpty());
        QCOMPARE(j.campo("tipoLan"), antes);
        // The file may already exist from the start, so it is accepted if it is absent or still
        // holds DHCP.
        QVERIFY(!j.existe("ConfRede.xml") || j.arquivo("ConfRede.xml").contains("<tipoLan>DHCP</tipoLan>"));
        QCOMPARE(j.device->count(), 0);
    }

    // A control character the document cannot carry: the message names the field, and nothing is
    // stored, written or sent; the code stays as typed.
    void controlCharacterStoresAndSendsNothing() {
        Janela j;
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        const QString antes = j.campo("lanIP");
        p->CbotipoLan->setCurrentIndex(1);
        // \x01 is the control character. The message names lanIP, and unlike the short-code case
        // the code is kept as typed.
        p->EdtlanIP->setText(QStringLiteral("10.0.0.1\x01"));
        p->LblEdtCodRede->setText(QLatin1String(kCodigo));
        p->BitEnviarConfRede->click();
        QCOMPARE(
            j.fx.prompter.messages(),
            QStringList{QStringLiteral("O campo lanIP contém um caractere de controle, que a configuração de "
                                       "rede não aceita. Nada foi gravado nem enviado ao MFE.")});
        QCOMPARE(j.campo("lanIP"), antes);
        QVERIFY(!j.existe("ConfRede.xml") || !j.arquivo("ConfRede.xml").contains("10.0.0.1"));
        QCOMPARE(j.device->count(), 0);
        QCOMPARE(p->LblEdtCodRede->text(), QLatin1String(kCodigo));
    }

    void withoutAnAccessModeTheSettingsAreStillStored() {
        // With no access mode, the record is posted and ConfRede.xml is written before the send
        // stops. The device is never called and the code edit keeps its text.
        Janela j(false);
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        p->cboProxy->setCurrentIndex(2);
        p->LblEdtCodRede->setText(QLatin1String(kCodigo));
        p->BitEnviarConfRede->click();
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral(
                     "Falha na comunicação. \n\rO modo de acesso ainda não foi selecionado.")});
        QCOMPARE(j.campo("proxy"), QStringLiteral("2"));
        QVERIFY(j.arquivo("ConfRede.xml").contains("<proxy>2</proxy>"));
        QCOMPARE(p->LblEdtCodRede->text(), QLatin1String(kCodigo));
        QCOMPARE(j.device->count(), 0);
    }

    // Each row picks a page and the first file that page writes.
    void aFileThatCannotBeWrittenSendsNothing_data() {
        QTest::addColumn<bool>("doisCanais");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("single interface") << false << QStringLiteral("ConfRede.xml");
        QTest::newRow("two interfaces") << true << QStringLiteral("ConfRedeMFE1.xml");
    }
    void aFileThatCannotBeWrittenSendsNothing() {
        QFETCH(bool, doisCanais);
        QFETCH(QString, arquivo);
        Janela j;
        // A folder in the file's place cannot be replaced by a file, whoever runs the test.
        QFile::remove(j.fx.path(arquivo));
        QVERIFY(QDir(j.fx.dir.path()).mkdir(arquivo));
        QLineEdit* codigo = nullptr;
        if (doisCanais) {
            control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
            // Priority 1 and proxy 2 are set so there is a change to post before the write fails.
            j.mfe()->CboPrio->setItemIndex(1);
            j.mfe()->interface1->proxy->setCurrentIndex(2);
            codigo = j.mfe()->LblEdtMFECodRede;
            codigo->setText(QLatin1String(kCodigo));
            j.mfe()->BitEnviarMFEConfRede->click();
        } else {
            control<QPushButton>(*j.w, "BtnConfRede")->click();
            j.rede()->cboProxy->setCurrentIndex(2);
            codigo = j.rede()->LblEdtCodRede;
            codigo->setText(QLatin1String(kCodigo));
            j.rede()->BitEnviarConfRede->click();
        }
        const QStringList mensagens = j.fx.prompter.messages();
        // Exactly one message is expected. Only its start, the file name and a colon, and its last
        // line are checked; the error text between them is free.
        QCOMPARE(mensagens.size(), 1);
        QVERIFY2(
            mensagens[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + ": "),
            qPrintable(mensagens[0]));
        QVERIFY(mensagens[0].endsWith(QStringLiteral("\n\rNada foi enviado ao MFE.")));
        QCOMPARE(j.device->count(), 0);
        // The record is posted before the write fails, so the dataset keeps proxy 2 even though
        // nothing was sent.
        QCOMPARE(j.campo("proxy"), QStringLiteral("2"));  // the record stays posted
        QCOMPARE(codigo->text(), QLatin1String(kCodigo));
    }

    // The two-interface page.

    void mfeShowFillsEthernetFromTheSharedRecord() {
        // Both pages read the same record. The stored WIFI appears as text in EdtMFEInter1, and
        // the second interface's group is disabled from top to bottom.
        Janela j;
        j.grava({{"tipoInter", "WIFI"},
                 {"tipoLan", "IPFIX"},
                 {"lanIP", "10.1.2.3"},
                 {"proxy", "1"},
                 {"proxy_user", "loja"}});
        control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
        PaginaConfRedeMFE* m = j.mfe();
        QCOMPARE(control<QStackedWidget>(*j.w, "PageControl")->currentWidget(), m);
        QCOMPARE(m->EdtMFEInter1->text(), QStringLiteral("WIFI"));
        QCOMPARE(m->EdtMFEInter2->text(), QStringLiteral("3G/GPRS"));
        QCOMPARE(itemIndex(m->interface1->rede), 1);
        QCOMPARE(m->interface1->ip->text(), QStringLiteral("10.1.2.3"));
        QCOMPARE(itemIndex(m->interface1->proxy), 1);
        QCOMPARE(m->interface1->proxyUser->text(), QStringLiteral("loja"));
        QVERIFY(habilitados({m->interface1->ip, m->interface1->proxySenha}));
        QCOMPARE(m->interface1->proxySenha->echoMode(), QLineEdit::Password);
        QCOMPARE(m->interface2->proxySenha->echoMode(), QLineEdit::Password);
        GrupoInterfaceRede* g2 = m->interface2;
        QVERIFY(!g2->rede->isEnabled() && !g2->proxy->isEnabled());
        QVERIFY(desabilitados({g2->ip, g2->mask, g2->gw, g2->dns1, g2->dns2, g2->proxyIp, g2->proxyPorta,
                               g2->proxyUser, g2->proxySenha}));
        QCOMPARE(m->CboPrio->itemIndex(), 0);
    }

    // Text typed on the MFE page but not sent is replaced when that page is shown again after a
    // send from the single-interface page.
    void aSendFromTheSingleInterfacePageShowsOnTheMfePage() {
        Janela j;
        control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
        j.mfe()->interface1->ip->setText(QStringLiteral("typed, not sent"));
        control<QPushButton>(*j.w, "BtnConfRede")->click();
        PaginaConfRede* p = j.rede();
        p->CbotipoLan->setCurrentIndex(1);
        p->EdtlanIP->setText(QStringLiteral("10.9.8.7"));
        p->cboProxy->setCurrentIndex(1);
        p->Edtproxy_senha->setText(QStringLiteral("pw"));
        p->LblEdtCodRede->setText(QLatin1String(kCodigo));
        j.device->answerWithSession("12000|ok|||");
        p->BitEnviarConfRede->click();
        control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
        PaginaConfRedeMFE* m = j.mfe();
        QCOMPARE(m->interface1->ip->text(), QStringLiteral("10.9.8.7"));
        QCOMPARE(itemIndex(m->interface1->rede), 1);
        QCOMPARE(itemIndex(m->interface1->proxy), 1);
        QCOMPARE(m->interface1->proxySenha->text(), QStringLiteral("pw"));
        j.fx.prompter.clear();
    }

    // Each row gives the four modem edits, the priority item, whether ConfRedeMFE2.xml should
    // exist afterwards and the priority written to the Ethernet file.
    void mfeSend_data() {
        QTest::addColumn<QStringList>("modem");  // usuario, senha, phone, APN as typed
        QTest::addColumn<int>("prioridade");
        QTest::addColumn<bool>("comModem");
        QTest::addColumn<QByteArray>("prioridadeEthernet");
        QTest::newRow("no modem") << QStringList{"", "", "", ""} << 0 << false << QByteArray("0");
        // With the APN empty, three filled fields still produce no modem file.
        QTest::newRow("three of four")
            << QStringList{"tim", "wqz", "*99#", ""} << 0 << false << QByteArray("0");
        QTest::newRow("modem, Ethernet first")
            << QStringList{" tim ", "wqz", "*99#", "timbrasil.br "} << 0 << true << QByteArray("0");
        QTest::newRow("modem first") << QStringList{"tim", "wqz", "*99#", "timbrasil.br"} << 1 << true
                                     << QByteArray("1");
    }
    void mfeSend() {
        QFETCH(QStringList, modem);
        QFETCH(int, prioridade);
        QFETCH(bool, comModem);
        QFETCH(QByteArray, prioridadeEthernet);
        Janela j;
        j.grava({{"tipoInter", "WIFI"}, {"SSID", "Loja"}, {"seg", "NONE"}});
        // The stale file shows that a send without a modem removes ConfRedeMFE2.xml instead of
        // leaving it.
        j.fx.writeFile(QStringLiteral("ConfRedeMFE2.xml"), "stale");
        control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
        PaginaConfRedeMFE* m = j.mfe();
        m->interface1->ip->setText(QStringLiteral(" typed "));
        m->EdtMFEUsuario->setText(modem[0]);
        m->EdtMFESenha->setText(modem[1]);
        m->EdtMFEPhone->setText(modem[2]);
        m->EdtMFEAPN->setText(modem[3]);
        m->CboPrio->setItemIndex(prioridade);
        m->LblEdtMFECodRede->setText(QLatin1String(kCodigo));
        j.device->answerWithSession("12000|Rede configurada com sucesso|||");
        m->BitEnviarMFEConfRede->click();

        QCOMPARE(j.campo("tipoInter"), QStringLiteral("ETHE"));
        QCOMPARE(j.campo("lanIP"), QStringLiteral(" typed "));
        QCOMPARE(j.campo("SSID"), QStringLiteral("Loja"));  // not the page's to change
        const QByteArray ethernet = j.arquivo("ConfRedeMFE1.xml");
        QVERIFY(ethernet.contains("<prioridade>" + prioridadeEthernet + "</prioridade></config>"));
        // The Ethernet file always starts with tipoInter ETHE, even though the record held WIFI
        // before the send.
        QVERIFY(ethernet.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><config><tipoInter>ETHE<"));
        QCOMPARE(j.existe("ConfRedeMFE2.xml"), comModem);
        const RecordingDevice::Call c = j.device->last();
        QCOMPARE(c.function, MfeFunction::ConfigurarInterfaceDeRedeMFE);
        QCOMPARE(c.text(0), QLatin1String(kCodigo));
        if (comModem) {
            const QByteArray gprs = j.arquivo("ConfRedeMFE2.xml");
            QVERIFY(
                gprs.contains("<usuario>tim</usuario><senha>wqz</senha><phone>*99#</phone>"
                              "<APN>timbrasil.br</APN></config>"));
            // Three separators come either way. With a modem the call gets "ethernet|gprs||";
            // without one it gets "ethernet|||".
            QCOMPARE(c.bytes(1), semQuebras(ethernet) + '|' + semQuebras(gprs) + "||");
        } else {
            QCOMPARE(c.bytes(1), semQuebras(ethernet) + "|||");
        }
        QVERIFY(j.soDoDono("ConfRedeMFE1.xml"));
        if (comModem) QVERIFY(j.soDoDono("ConfRedeMFE2.xml"));
        QCOMPARE(j.fx.prompter.messages(),
                 QStringList{QStringLiteral("12000: Rede configurada com sucesso")});
    }

    void carrierPresets_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("NENHUMA") << "BitNenhum" << QStringList{"", "", "", ""};
        QTest::newRow("CLARO") << "BitCLARO"
                               << QStringList{"claro", "vrelk", "*99#", "generica.claro.com.br"};
        QTest::newRow("OI") << "BitOI" << QStringList{"oi", "qk", "*99#", "gprs.oi.com.br"};
        QTest::newRow("TIM") << "BitTIM" << QStringList{"tim", "wqz", "*99#", "timbrasil.br"};
        QTest::newRow("VIVO") << "BitVIVO" << QStringList{"vivo", "kwib", "*99#", "smart.m2m.vivo.com.br"};
    }
    // Each preset button overwrites all four modem edits, and NENHUMA empties them. Interface1's
    // address is left as it was.
    void carrierPresets() {
        QFETCH(QString, botao);
        QFETCH(QStringList, valores);
        Janela j;
        control<QPushButton>(*j.w, "BtnConfRedeMFE")->click();
        PaginaConfRedeMFE* m = j.mfe();
        for (QLineEdit* e : {m->EdtMFEUsuario, m->EdtMFESenha, m->EdtMFEPhone, m->EdtMFEAPN})
            e->setText(QStringLiteral("antes"));
        m->interface1->ip->setText(QStringLiteral("10.1.1.1"));
        // The button is found by its object name, and QVERIFY stops the test before clicking if it
        // is missing.
        auto* b = m->findChild<QPushButton*>(botao);
        QVERIFY(b);
        b->click();
        QCOMPARE((QStringList{m->EdtMFEUsuario->text(), m->EdtMFESenha->text(), m->EdtMFEPhone->text(),
                              m->EdtMFEAPN->text()}),
                 valores);
        QCOMPARE(m->interface1->ip->text(), QStringLiteral("10.1.1.1"));
    }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestPaginaConfRede)
#include "test_pagina_conf_rede.moc"
