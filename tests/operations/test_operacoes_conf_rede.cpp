// The two network configurations without a window, as a program without one runs them: the values
// stored in the parameters record, the files written from it (the documents kept beside the page
// tests are the expected bytes), what reaches the device, and how its answer reads.
#include <QTemporaryDir>
#include <QTest>

#include "core/ansi_codec.h"
#include "core/parametros_dataset.h"
#include "operations/configuracao_rede.h"
#include "operations/configuracao_rede_mfe.h"
#include "support/file_bytes.h"
#include "support/recording_device.h"
#include "support/sent_request.h"

// Registers these types as data-table columns.
Q_DECLARE_METATYPE(EthernetDaPagina)
Q_DECLARE_METATYPE(ModemGprs)
Q_DECLARE_METATYPE(Prioridade)
Q_DECLARE_METATYPE(FileReadStatus)

namespace {

// Eight digits between blanks pass the length check, which trims them, yet they are sent exactly
// as typed.
constexpr char kCodigo[] = "  12345678 ";
// A busy network answer, 12098, shows this text.
const QString kFalha = QStringLiteral("Falha na comunicação.");

using Campos = QList<std::pair<QString, QString>>;

// Reads a fixture from the directory the build names. An empty read aborts the run, so a missing
// fixture can never be compared against empty bytes.
QByteArray esperado(const QString& nome) {
    const QByteArray bytes = readAll(QStringLiteral(CONF_REDE_FIXTURES "/") + nome);
    if (bytes.isEmpty()) qFatal("fixture %s missing", qPrintable(nome));
    return bytes;
}

// Removes every CR and LF, wherever they are, to match what a send reads back.
QByteArray semQuebras(QByteArray bytes) {
    bytes.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return bytes;
}

// The texts a send reads back: each file written, without its line breaks.
envio_rede::Textos lidos(const QList<envio_rede::Arquivo>& arquivos) {
    // Gives one entry per file, in the same order; a file with no content stays nullopt, so
    // positions still line up with the files.
    envio_rede::Textos textos;
    for (const envio_rede::Arquivo& a : arquivos)
        textos.append(a.conteudo ? std::optional(semQuebras(*a.conteudo)) : std::nullopt);
    return textos;
}

// A parameters file of its own, holding one record with the given fields.
struct Parametros {
    // dir is declared before cds, so it exists when cds's path is computed; both are removed with
    // the struct.
    QTemporaryDir dir;
    ParametrosDataset cds{dir.filePath(QStringLiteral("Parametros.xml"))};
    // Opens the dataset, edits one record, sets each field and posts it; any failure aborts, so no
    // test runs on a half-built record.
    explicit Parametros(const Campos& campos) {
        if (!cds.open()) qFatal("parameters not opened");
        cds.edit();
        for (const auto& [nome, valor] : campos) cds.setField(nome, valor);
        if (!cds.post()) qFatal("parameters not posted");
    }
    // Stores what a send stores and gives the record as the dataset then holds it.
    ConfRede grava(const EthernetDaPagina& valores) {
        // It stores first and reads back second, so the files are built from what the dataset
        // kept, widths included.
        if (!gravaEthernet(cds, valores)) qFatal("parameters not stored");
        return confRedeDoRegistro(cds);
    }
};

// Only the network type and the proxy mode are set; a tipoLan of nullopt stands for the combo
// having no item.
EthernetDaPagina pagina(std::optional<QString> tipoLan, const char* proxy) {
    EthernetDaPagina v;
    v.tipoLan = std::move(tipoLan);
    v.proxy = QLatin1String(proxy);
    return v;
}

// A fixed address with one DNS; lanDNS2 stays empty unless a row sets it.
EthernetDaPagina ipFixo(const char* proxy) {
    EthernetDaPagina v = pagina(QStringLiteral("IPFIX"), proxy);
    v.lanIP = QStringLiteral("192.168.10.20");
    v.lanMask = QStringLiteral("255.255.255.0");
    v.lanGW = QStringLiteral("192.168.10.1");
    v.lanDNS1 = QStringLiteral("8.8.8.8");
    return v;
}

EthernetDaPagina comProxy(EthernetDaPagina v) {
    v.proxy_ip = QStringLiteral("10.0.0.8");
    v.proxy_porta = QStringLiteral("3128");
    v.proxy_user = QStringLiteral("loja");
    v.proxy_senha = QStringLiteral("s3nh4");
    return v;
}

// Each value is converted from UTF-8 as given, blanks kept.
ModemGprs modem(const char* usuario, const char* senha, const char* phone, const char* apn) {
    ModemGprs m;
    m.usuario = QString::fromUtf8(usuario);
    m.senha = QString::fromUtf8(senha);
    m.phone = QString::fromUtf8(phone);
    m.APN = QString::fromUtf8(apn);
    return m;
}

}  // namespace

class TestOperacoesConfRede : public QObject {
    Q_OBJECT
private slots:
    void codigoCurtoRecusado_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("recusado");
        // Length is measured after trimming, so the padded 7 is still refused.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("seven") << "1234567" << true;
        QTest::newRow("seven between blanks") << "  1234567  " << true;
        QTest::newRow("eight between blanks") << QString::fromLatin1(kCodigo) << false;
    }
    void codigoCurtoRecusado() {
        QFETCH(QString, codigo);
        QFETCH(bool, recusado);
        // Both operations share the code rule, and the other members are left empty.
        const auto umaInterface = configuracao_rede::valida({codigo, 0, {}, {}});
        const auto duasInterfaces = configuracao_rede_mfe::valida({codigo, {}, {}, {}, {}});
        for (const auto& recusa : {umaInterface, duasInterfaces}) {
            QCOMPARE(recusa.has_value(), recusado);
            if (!recusa) continue;
            QCOMPARE(recusa->mensagem, QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres."));
            QCOMPARE(recusa->campo, envio_rede::Campo::Codigo);
            // The short-code refusal asks for the field to be emptied.
            QVERIFY(recusa->esvazia);
        }
    }

    // A value the documents cannot carry is refused before anything is stored or sent, naming its
    // field; the code stays as typed. Line breaks and tabs are carried, so they are not refused.
    void valorComCaractereDeControle_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("recusado");
        // SOH, NUL and ESC are refused, while CR, LF and tab are carried.
        QTest::newRow("SOH in the address") << "lanIP" << QStringLiteral("10.0.0.1\x01") << true;
        QTest::newRow("NUL in the proxy password") << "proxy_senha" << QString(QChar(0)) << true;
        QTest::newRow("ESC in the proxy user") << "proxy_user" << QStringLiteral("\x1Bx") << true;
        QTest::newRow("line break in the gateway") << "lanGW" << QStringLiteral("a\r\nb") << false;
        QTest::newRow("tab in the DNS") << "lanDNS1" << QStringLiteral("\t8.8.8.8") << false;
    }
    void valorComCaractereDeControle() {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(bool, recusado);
        EthernetDaPagina e = pagina(QStringLiteral("IPFIX"), "1");
        // Maps each name to its member, so one row can set any of these five fields.
        const QHash<QString, QString*> campos{{"lanIP", &e.lanIP},
                                              {"lanGW", &e.lanGW},
                                              {"lanDNS1", &e.lanDNS1},
                                              {"proxy_user", &e.proxy_user},
                                              {"proxy_senha", &e.proxy_senha}};
        *campos.value(campo) = valor;
        const QString codigo = QString::fromLatin1(kCodigo);
        const auto umaInterface = configuracao_rede::valida({codigo, 0, e, {}});
        const auto duasInterfaces = configuracao_rede_mfe::valida({codigo, e, {}, {}, {}});
        for (const auto& recusa : {umaInterface, duasInterfaces}) {
            QCOMPARE(recusa.has_value(), recusado);
            if (!recusa) continue;
            QCOMPARE(recusa->mensagem, QStringLiteral("O campo %1 contém um caractere de controle, que a "
                                                      "configuração de rede não aceita. Nada foi gravado nem "
                                                      "enviado ao MFE.")
                                           .arg(campo));
            QCOMPARE(recusa->campo, envio_rede::Campo::Valor);
            // The typed value is neither emptied nor focused.
            QVERIFY(!recusa->esvazia);
            QVERIFY(!recusa->foca);
        }
    }

    // The modem's values too; a short code is still the first refusal.
    void valorDoModemComCaractereDeControle() {
        // The modem's APN gets a BEL.
        ModemGprs m = modem("u", "s", "p", "apn");
        m.APN = QStringLiteral("apn\x07");
        const auto recusa = configuracao_rede_mfe::valida({QString::fromLatin1(kCodigo), {}, m, {}, {}});
        QVERIFY(recusa);
        QVERIFY(recusa->mensagem.startsWith(QStringLiteral("O campo APN ")));
        // With a 1-character code the refusal is about the code, even though the APN is also bad.
        QCOMPARE(configuracao_rede_mfe::valida({QStringLiteral("1"), {}, m, {}, {}})->campo,
                 envio_rede::Campo::Codigo);
    }

    void umaInterface_data() {
        // antes is the record before the send, and itemInterface is the interface combo's index,
        // -1 for none.
        QTest::addColumn<Campos>("antes");
        QTest::addColumn<int>("itemInterface");
        QTest::addColumn<EthernetDaPagina>("valores");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<Campos>("depois");  // fields of the record after the send
        // On a first start the record is empty, and the send stores ETHE as the interface.
        QTest::newRow("defaults on a first start") << Campos{} << 0 << pagina(QStringLiteral("DHCP"), "0")
                                                   << "padrao.xml" << Campos{{"tipoInter", "ETHE"}};
        EthernetDaPagina fixo = comProxy(ipFixo("1"));
        fixo.lanDNS2 = QStringLiteral("1.1.1.1");
        QTest::newRow("fixed address, proxy with settings")
            << Campos{} << 0 << fixo << "ip_fixo_com_proxy.xml" << Campos{{"lanDNS2", "1.1.1.1"}};
        // The typed address and proxy details are stored, not written.
        EthernetDaPagina transparente = comProxy(pagina(QStringLiteral("DHCP"), "2"));
        transparente.lanIP = QStringLiteral("192.168.10.20");
        // The record keeps these values: depois checks the address, the mode and the user.
        QTest::newRow("transparent proxy")
            << Campos{} << 0 << transparente << "transparente.xml"
            << Campos{{"lanIP", "192.168.10.20"}, {"proxy", "2"}, {"proxy_user", "loja"}};
        const Campos wifi{{"tipoInter", "WIFI"}, {"SSID", "Loja"}, {"seg", "WPA2"}, {"codigo", "chave-wifi"}};
        // An item of -1 leaves the stored Wi-Fi interface and its settings as they were.
        QTest::newRow("Wi-Fi kept while the interface combo has no item")
            << wifi << -1 << pagina(QStringLiteral("DHCP"), "0") << "wifi.xml"
            << Campos{{"tipoInter", "WIFI"}};
        // With seg NONE, the stored key is still kept in the record.
        QTest::newRow("open Wi-Fi") << Campos{{"tipoInter", "WIFI"},
                                              {"SSID", "Loja"},
                                              {"seg", "NONE"},
                                              {"codigo", "chave-wifi"}}
                                    << -1 << pagina(QStringLiteral("DHCP"), "0") << "wifi_aberta.xml"
                                    << Campos{{"codigo", "chave-wifi"}};
        // The same Wi-Fi fields, but stored as ETHE; item 1 turns them back to WIFI and writes the
        // same wifi.xml.
        Campos ethernetComWifi = wifi;
        ethernetComWifi[0].second = QStringLiteral("ETHE");
        QTest::newRow("interface item 1 stores Wi-Fi")
            << ethernetComWifi << 1 << pagina(QStringLiteral("DHCP"), "0") << "wifi.xml"
            << Campos{{"tipoInter", "WIFI"}};
        // A tipoLan of nullopt keeps the stored PPPoE and its credentials.
        QTest::newRow("PPPoE kept while the network combo has no item")
            << Campos{{"tipoLan", "PPPoE"}, {"usuario", "cliente@provedor"}, {"senha", "ppp"}} << 0
            << pagina(std::nullopt, "0") << "pppoe.xml" << Campos{{"tipoLan", "PPPoE"}};
        // These values contain markup characters and accents, which the file must escape and
        // encode to match the fixture's bytes.
        EthernetDaPagina marcacao = comProxy(pagina(QStringLiteral("DHCP"), "1"));
        marcacao.proxy_porta = QStringLiteral("80");
        marcacao.proxy_user = QStringLiteral("São João");
        marcacao.proxy_senha = QStringLiteral("a<b&c>d\"é");
        QTest::newRow("markup and accents")
            << Campos{} << 0 << marcacao << "escapes.xml" << Campos{{"proxy_user", "São João"}};
    }
    void umaInterface() {
        QFETCH(Campos, antes);
        QFETCH(int, itemInterface);
        QFETCH(EthernetDaPagina, valores);
        QFETCH(QString, arquivo);
        QFETCH(Campos, depois);
        namespace op = configuracao_rede;
        op::Entrada entrada{QString::fromLatin1(kCodigo), itemInterface, valores, {}};
        Parametros p(antes);
        // The values go from the entry, to the stored record, to the file.
        const QList<envio_rede::Arquivo> arquivos = op::arquivos(p.grava(op::gravacao(entrada)));
        // Only the listed fields are checked; the others may hold anything.
        for (const auto& [nome, valor] : depois) QCOMPARE(p.cds.fieldAsString(nome), valor);
        QCOMPARE(arquivos.size(), 1);
        QCOMPARE(arquivos[0].nome, QStringLiteral("ConfRede.xml"));
        // value_or turns a missing content into a failed comparison instead of an exception.
        QCOMPARE(arquivos[0].conteudo.value_or("none"), esperado(arquivo));

        // The request sends the text read back from the files, not the values on the page.
        entrada.textos = lidos(arquivos);
        const RecordingDevice::Call c = sentToDevice(op::pedido(entrada));
        QCOMPARE(c.function, MfeFunction::ConfigurarInterfaceDeRede);
        QCOMPARE(c.text(0), QLatin1String(kCodigo));  // as typed
        // The second argument is the file's bytes without their line breaks.
        QCOMPARE(c.bytes(1), semQuebras(esperado(arquivo)));
    }

    // The document carries the record as the dataset keeps it, each value cut to its field's width.
    void oArquivoSaiDoRegistroGravado() {
        EthernetDaPagina valores = ipFixo("0");
        valores.lanIP = QStringLiteral("192.168.100.200/24");
        Parametros p({});
        const auto arquivos =
            configuracao_rede::arquivos(p.grava(configuracao_rede::gravacao({{}, 0, valores, {}})));
        // value(0) gives an empty file if the list is empty, so this fails with a message instead
        // of crashing.
        QVERIFY2(arquivos.value(0).conteudo.value_or("").contains("<lanIP>192.168.100.200</lanIP>"),
                 arquivos.value(0).conteudo.value_or("").constData());
    }

    void duasInterfaces_data() {
        QTest::addColumn<Campos>("antes");
        QTest::addColumn<EthernetDaPagina>("ethernet");
        QTest::addColumn<ModemGprs>("modemDigitado");
        QTest::addColumn<Prioridade>("prioridade");
        QTest::addColumn<QString>("arquivo1");
        QTest::addColumn<QString>("arquivo2");  // empty: the modem's file is removed
        // Blanks sit around each modem value.
        const ModemGprs tim = modem(" tim ", "wqz ", " *99#", "timbrasil.br ");
        QTest::newRow("Ethernet first, modem values between blanks")
            << Campos{} << ipFixo("0") << tim << Prioridade::EthernetPrimeiro << "mfe1_ethernet_primeiro.xml"
            << "mfe2_ethernet_primeiro.xml";
        EthernetDaPagina barra = comProxy(pagina(QStringLiteral("DHCP"), "1"));
        barra.proxy_porta = QStringLiteral("8080");
        barra.proxy_user = QStringLiteral("a|b");
        barra.proxy_senha = QStringLiteral("x");
        QTest::newRow("3G/GPRS first, bars and markup in values")
            << Campos{} << barra << modem("m&m", "p|w", "*99#", "apn.operadora.com.br")
            << Prioridade::GprsPrimeiro << "mfe1_gprs_primeiro.xml"
            << "mfe2_gprs_primeiro.xml";
        // With no modem values, the second file's content is nullopt.
        QTest::newRow("no modem") << Campos{} << ipFixo("0") << ModemGprs{} << Prioridade::EthernetPrimeiro
                                  << "mfe1_ethernet_primeiro.xml"
                                  << "";
        // Trimmed, the blank APN is empty; with one value missing, no modem file is written.
        QTest::newRow("three of the four modem values")
            << Campos{} << ipFixo("0") << modem("tim", "wqz", "*99#", " ") << Prioridade::EthernetPrimeiro
            << "mfe1_ethernet_primeiro.xml"
            << "";
        // A stored Wi-Fi interface becomes ETHE, and its other fields stay, as the loop below
        // checks.
        QTest::newRow("Wi-Fi stored becomes Ethernet")
            << Campos{{"tipoInter", "WIFI"}, {"SSID", "Loja"}, {"seg", "NONE"}} << ipFixo("0") << tim
            << Prioridade::EthernetPrimeiro << "mfe1_ethernet_primeiro.xml"
            << "mfe2_ethernet_primeiro.xml";
    }
    void duasInterfaces() {
        QFETCH(Campos, antes);
        QFETCH(EthernetDaPagina, ethernet);
        QFETCH(ModemGprs, modemDigitado);
        QFETCH(Prioridade, prioridade);
        QFETCH(QString, arquivo1);
        QFETCH(QString, arquivo2);
        namespace op = configuracao_rede_mfe;
        op::Entrada entrada{QString::fromLatin1(kCodigo), ethernet, modemDigitado, prioridade, {}};
        Parametros p(antes);
        // The modem's file is built from the entry, while the Ethernet file comes from the stored
        // record.
        const QList<envio_rede::Arquivo> arquivos = op::arquivos(entrada, p.grava(op::gravacao(entrada)));
        // The interface is always ETHE after this send, whatever was stored.
        QCOMPARE(p.cds.fieldAsString(QStringLiteral("tipoInter")), QStringLiteral("ETHE"));
        for (const auto& [nome, valor] : antes)  // fields the page has no control for are kept
            if (nome != QLatin1String("tipoInter")) QCOMPARE(p.cds.fieldAsString(nome), valor);
        QCOMPARE(arquivos.size(), 2);
        QCOMPARE(arquivos[0].nome, QStringLiteral("ConfRedeMFE1.xml"));
        QCOMPARE(arquivos[1].nome, QStringLiteral("ConfRedeMFE2.xml"));
        QCOMPARE(arquivos[0].conteudo.value_or("none"), esperado(arquivo1));
        // The second file has content only when the row names a fixture for it.
        QCOMPARE(arquivos[1].conteudo.has_value(), !arquivo2.isEmpty());
        if (!arquivo2.isEmpty()) QCOMPARE(*arquivos[1].conteudo, esperado(arquivo2));

        entrada.textos = lidos(arquivos);
        const RecordingDevice::Call c = sentToDevice(op::pedido(entrada));
        QCOMPARE(c.function, MfeFunction::ConfigurarInterfaceDeRedeMFE);
        QCOMPARE(c.text(0), QLatin1String(kCodigo));
        const QByteArray gprs = arquivo2.isEmpty() ? QByteArray() : semQuebras(esperado(arquivo2));
        // The request argument joins the first file, '|', the modem's text (empty when there is
        // none), then "||"; with no modem it ends in "|||".
        QCOMPARE(c.bytes(1), semQuebras(esperado(arquivo1)) + '|' + gprs + "||");
    }

    void leituraDeVolta_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<FileReadStatus>("status");
        QTest::addColumn<QString>("mensagem");  // empty: the send goes on
        QTest::newRow("read") << "ConfRede.xml" << FileReadStatus::Ok << "";
        QTest::newRow("missing") << "ConfRede.xml" << FileReadStatus::Missing
                                 << "Arquivo ConfRede.xml não foi encontrado!";
        QTest::newRow("unreadable") << "ConfRedeMFE1.xml" << FileReadStatus::Unreadable
                                    << "Erro ao tentar acessar o arquivo ConfRedeMFE1.xml!";
        QTest::newRow("modem's file unreadable") << "ConfRedeMFE2.xml" << FileReadStatus::Unreadable
                                                 << "Erro ao tentar acessar o arquivo ConfRedeMFE2.xml!";
        QTest::newRow("a pipe") << "ConfRede.xml" << FileReadStatus::NotRegular
                                << "Arquivo: ConfRede.xml não é um arquivo comum e não foi lido.";
    }
    void leituraDeVolta() {
        QFETCH(QString, nome);
        QFETCH(FileReadStatus, status);
        QFETCH(QString, mensagem);
        // Only the status is set; msgLeitura gives nullopt for Ok, and value_or makes that an
        // empty string.
        UserFile lido;
        lido.status = status;
        QCOMPARE(envio_rede::msgLeitura(nome, lido).value_or(QString()), mensagem);
    }

    void resposta_data() {
        QTest::addColumn<QByteArray>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("success") << QByteArray("1|12000|Rede configurada com sucesso|||")
                                 << QStringList{QStringLiteral("12000: Rede configurada com sucesso")};
        // The raw UTF-8 bytes pass through ansi::toUnicode and le before the accent reads as "ã".
        QTest::newRow("refused, accented as the device sends it")
            << QByteArray("1|12002|Dados fora do padr\xC3\xA3o|||")
            << QStringList{QStringLiteral("12002: Dados fora do padrão")};
        // A third field of four characters is taken as a warning and skipped, and the message is
        // read from the field after it.
        QTest::newRow("four characters in field 2 show field 3")
            << QByteArray("1|12001|0000|Código inválido||")
            << QStringList{QStringLiteral("12001: Código inválido")};
        // The busy code is replaced by the fallback text.
        QTest::newRow("busy") << QByteArray("1|12098|SAT em processamento.||") << QStringList{kFalha};
        QTest::newRow("code only") << QByteArray("1|12000") << QStringList{};
        // After a four-character field, an answer that ends shows nothing.
        QTest::newRow("four characters and nothing after") << QByteArray("1|12000|0000") << QStringList{};
        QTest::newRow("no code") << QByteArray("Diretórios do Integrador não estão presentes.")
                                 << QStringList{};
        // An empty answer shows nothing.
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void resposta() {
        QFETCH(QByteArray, retorno);
        QFETCH(QStringList, mensagens);
        const Desfecho d = envio_rede::le(Resposta(ansi::toUnicode(retorno)), kFalha);
        QCOMPARE(d.mensagens, mensagens);
        // Whatever the answer, the send never asks to forget the code and gives no lines.
        QVERIFY(!d.esqueceCodigo);
        QVERIFY(!d.linhas);
    }
};

QTEST_GUILESS_MAIN(TestOperacoesConfRede)
#include "test_operacoes_conf_rede.moc"
