// The Integrador service: request files as the program and others write them, answers as the
// program reads them, and the service program reached through the program's own exchange.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>
#include <chrono>

#include "core/ansi_codec.h"
#include "core/profile_file.h"
#include "core/response_fields.h"
#include "device/integrador_exchange.h"
#include "device/integrador_response.h"
#include "emulator_fixture.h"
#include "integrador_request.h"
#include "integrador_service.h"
#include "service_settings.h"

using namespace emu_test;
using namespace std::chrono_literals;

namespace {

// Tests the emulated Integrador service by writing request files as the program writes them and
// reading answers as the program reads them. requestText builds the XML, and the sessao, texto and
// inteiro helpers fill its parameter list. ServiceFixture owns a temporary folder and a started
// IntegradorService. Its exchange method writes one request, makes the service handle it, then
// keeps, removes and parses the answer with the program's integrador_response code. Tests also run
// the standalone service program, once per request to watch its console and log, and continuously
// against the program's IntegradorExchange.
struct Param {
    QString name;
    QString type;   // "int" or "string"
    QString value;  // written as is: escaping and CDATA are the caller's
};

// A request file as the program writes it: CRLF, two-space indentation, type comments.
QString requestText(const QString& id, const QString& method, const QList<Param>& params) {
    // The multi-argument arg fills %1 with the identifier and %2 with the method in one pass, so a
    // percent sign in the identifier is not taken for a placeholder.
    QString t = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<Integrador>\r\n  <Identificador>\r\n"
                    "    <Valor>%1</Valor>\r\n  </Identificador>\r\n  <Componente Nome=\"MF-e\">\r\n"
                    "    <Metodo Nome=\"%2\">\r\n      <Parametros>\r\n")
                    .arg(id, method);
    // Each parameter becomes a Parametro block whose type is written only as an XML comment
    // between Nome and Valor.
    for (const Param& p : params)
        t += QStringLiteral(
                 "        <Parametro>\r\n          <Nome>%1</Nome>\r\n          <!--%2-->\r\n"
                 "          <Valor>%3</Valor>\r\n        </Parametro>\r\n")
                 .arg(p.name, p.type, p.value);
    t += QStringLiteral("      </Parametros>\r\n    </Metodo>\r\n  </Componente>\r\n</Integrador>\r\n");
    return t;
}

// sessao builds the numeroSessao parameter that every request here passes first. inteiro and texto
// differ only in the type written into the comment.
Param sessao(int n) {
    return {QStringLiteral("numeroSessao"), QStringLiteral("int"), QString::number(n)};
}
Param texto(const char* name, const QString& value) {
    return {QString::fromLatin1(name), QStringLiteral("string"), value};
}
Param inteiro(const char* name, int value) {
    return {QString::fromLatin1(name), QStringLiteral("int"), QString::number(value)};
}
// cdata wraps the whole text in one CDATA section without splitting it, so the text must not
// itself contain "]]>".
QString cdata(const std::string& s) {
    return QStringLiteral("<![CDATA[") + QString::fromStdString(s) + QStringLiteral("]]>");
}

class ServiceFixture {
public:
    QTemporaryDir dir;
    // dir is declared before service, so the folder exists when service is constructed with the
    // Integrador root and device database inside it.
    IntegradorService service;

    ServiceFixture()
        : service(dir.filePath(QStringLiteral("Integrador")), dir.filePath(QStringLiteral("device.sqlite"))) {
        QVERIFY(service.start());
    }

    // Writes the request, lets the service handle it and returns what the program would read.
    std::optional<integrador_response::Content> exchange(const QString& fileName, const QByteArray& bytes) {
        QFile request(QDir(service.inputFolder()).filePath(fileName));
        if (!request.open(QIODevice::WriteOnly)) return std::nullopt;
        request.write(bytes);
        request.close();
        // The answer is opened right after this call with no waiting, so the request has to be
        // handled within it.
        service.processPending(true);
        QFile answer(QDir(service.outputFolder()).filePath(fileName));
        if (!answer.open(QIODevice::ReadOnly)) return std::nullopt;
        // The raw bytes are kept before parsing so tests can check the byte order mark, the line
        // ends and answers that parse rejects.
        lastAnswer = answer.readAll();
        answer.close();
        // Removing the answer leaves the output folder empty for later checks and lets a test
        // reuse the same file name.
        QFile::remove(answer.fileName());
        return integrador_response::parse(integrador_response::decode(lastAnswer));
    }
    QString code(const QString& method, const QList<Param>& params, int id = 4242) {
        // The file name is the method plus the id padded to eight digits, e.g. 4242 gives
        // "AtivarSAT00004242.xml", while the identifier inside stays "4242".
        const auto content = exchange(method + QStringLiteral("%1.xml").arg(id, 8, 10, QLatin1Char('0')),
                                      ansi::fromUnicode(requestText(QString::number(id), method, params)));
        // Field 1 is the result code. "<sem resposta>" stands in when no readable answer came
        // back, so a failed comparison shows why.
        return content ? CamposRetorno(content->retorno).value(1) : QStringLiteral("<sem resposta>");
    }
    // Sends AtivarSAT with session 1 and subcommand 1 and fails the test unless it gets "04000";
    // tests that need an active device call this first.
    void activate(const QString& code = QString::fromStdString(kCode)) {
        QCOMPARE(this->code(QStringLiteral("AtivarSAT"),
                            {sessao(1), inteiro("subComando", 1), texto("codigoDeAtivacao", code),
                             texto("CNPJ", QString::fromStdString(kCnpj)), inteiro("cUF", kCuf)}),
                 QStringLiteral("04000"));
    }

    // Bytes of the most recent answer file; empty until the first exchange.
    QByteArray lastAnswer;
};

}  // namespace

class TestEmulatorService : public QObject {
    Q_OBJECT
private slots:
    void answerIsWrittenTheWayTheRealServiceWritesIt() {
        ServiceFixture f;
        const auto content =
            f.exchange(QStringLiteral("ConsultarMFe00000042.xml"),
                       ansi::fromUnicode(requestText(QStringLiteral("00000042"),
                                                     QStringLiteral("ConsultarMFe"), {sessao(123)})));
        QVERIFY(content);
        // The answer starts with a UTF-8 byte order mark followed by the XML declaration.
        QVERIFY(f.lastAnswer.startsWith("\xEF\xBB\xBF<?xml"));
        QVERIFY(f.lastAnswer.contains("</Identificador>\r\n"));
        // replace changes lastAnswer in place. Once every CRLF is gone, no bare LF may remain, so
        // every line ends in CRLF.
        QVERIFY(!f.lastAnswer.replace("\r\n", "").contains('\n'));
        // The padded identifier "00000042" is read back as the number 42.
        QCOMPARE(integrador_response::identifierValue(content->identificador), 42);
        QCOMPARE(content->retorno, QStringLiteral("000123|08000|SAT em operacao||"));
        QVERIFY(content->erro.isEmpty());
        QVERIFY(QDir(f.service.inputFolder()).isEmpty());                          // the request is gone
        QVERIFY(QDir(f.service.outputFolder()).entryList(QDir::Files).isEmpty());  // no temporary left
    }

    // A link planted under the temporary name is replaced, never written through.
    void plantedTemporaryLinkIsNotFollowed() {
#ifndef Q_OS_UNIX
        // QSKIP ends the test here on other systems, so the link code below runs only on Unix.
        QSKIP("links are planted the Unix way");
#endif
        ServiceFixture f;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("vitima.txt"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("intocado");
        file.close();
        QVERIFY(QDir().mkpath(f.service.outputFolder()));
        // The link has the temporary name this request's answer would use and points at a file
        // outside the service folders. The answer must still arrive while the outside file keeps
        // "intocado".
        QVERIFY(QFile::link(
            victim, QDir(f.service.outputFolder()).filePath(QStringLiteral("ConsultarMFe00000042.tmp"))));
        const auto content =
            f.exchange(QStringLiteral("ConsultarMFe00000042.xml"),
                       ansi::fromUnicode(requestText(QStringLiteral("00000042"),
                                                     QStringLiteral("ConsultarMFe"), {sessao(123)})));
        QVERIFY(content);
        QCOMPARE(content->retorno, QStringLiteral("000123|08000|SAT em operacao||"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("intocado"));
        // Listing with AllEntries and System also shows dangling links, so this proves the planted
        // link itself is gone, not only that no regular file is left.
        QVERIFY(QDir(f.service.outputFolder())
                    .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void foldersAreCreatedWhenMissing() {
        QTemporaryDir dir;
        // Two missing parent levels: start must create the whole chain, then Input and Output
        // under the root.
        const QString root = dir.filePath(QStringLiteral("a/b/Integrador"));
        IntegradorService service(root, dir.filePath(QStringLiteral("d.sqlite")));
        QVERIFY(service.start());
        QVERIFY(QDir(root + QStringLiteral("/Input")).exists());
        QVERIFY(QDir(root + QStringLiteral("/Output")).exists());
    }

    // Activation codes as they arrive: Windows-1252 bytes, escaped characters, a UTF-8 file.
    void textValuesReachTheDeviceAsTheLibraryGetsThem_data() {
        QTest::addColumn<QByteArray>("requestBytes");
        QTest::addColumn<QByteArray>("codeBytes");  // what the driver library would have been given
        // ativar puts the given text into codigoDeAtivacao as written, so an entity such as &lt;
        // reaches the XML unchanged.
        const auto ativar = [](const QString& writtenCode) {
            return requestText(QStringLiteral("7"), QStringLiteral("AtivarSAT"),
                               {sessao(1), inteiro("subComando", 1), texto("codigoDeAtivacao", writtenCode),
                                texto("CNPJ", QString::fromStdString(kCnpj)), inteiro("cUF", kCuf)});
        };
        // In each row, codeBytes is what the device must have stored. The ANSI request stores the
        // ANSI bytes, the escaped one stores the unescaped text, and the UTF-8 file with a mark
        // stores the same ANSI bytes as the first row.
        QTest::newRow("windows-1252") << ansi::fromUnicode(ativar(QStringLiteral("código-ç1")))
                                      << ansi::fromUnicode(QStringLiteral("código-ç1"));
        QTest::newRow("escaped") << ansi::fromUnicode(ativar(QStringLiteral("a&lt;b&amp;c&gt;12")))
                                 << QByteArray("a<b&c>12");
        QTest::newRow("utf-8 with bom") << "\xEF\xBB\xBF" + ativar(QStringLiteral("código-ç1")).toUtf8()
                                        << ansi::fromUnicode(QStringLiteral("código-ç1"));
    }
    void textValuesReachTheDeviceAsTheLibraryGetsThem() {
        QFETCH(QByteArray, requestBytes);
        QFETCH(QByteArray, codeBytes);
        ServiceFixture f;
        const auto content = f.exchange(QStringLiteral("AtivarSAT00000007.xml"), requestBytes);
        QVERIFY(content);
        QCOMPARE(CamposRetorno(content->retorno).value(1), QStringLiteral("04000"));
        // A second Emulator opens the service's database file after the answer, to read the
        // activation code the device stored.
        mfe_emu::Emulator device(f.dir.filePath(QStringLiteral("device.sqlite")).toStdString());
        QVERIFY(device.state().activationCodeIs(codeBytes.toStdString()));
    }

    // XML documents in CDATA, also split where the document itself holds "]]>".
    void xmlDocumentsInCdata() {
        ServiceFixture f;
        f.activate();
        // The first section ends after "]]" and the next begins with ">", and a third split cuts
        // "ET" from "HE". Joined, the text is a document whose comment holds "]]>" and whose
        // tipoInter is "ETHE".
        const QString config = QStringLiteral(
            "<![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?><config><!-- ]]]]><![CDATA[> "
            "--><tipoInter>ET]]>"
            "<![CDATA[HE</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy></config>]]>");
        QCOMPARE(f.code(QStringLiteral("ConfigurarInterfaceDeRede"),
                        {sessao(2),
                         texto("codigoDeAtivacao", QString::fromStdString(kCode)),
                         {QStringLiteral("dadosConfiguracao"), QStringLiteral("string"), config},
                         texto("nrDocumento", QStringLiteral("01"))}),
                 QStringLiteral("12000"));
        QCOMPARE(f.code(QStringLiteral("AssociarAssinatura"),
                        {sessao(3), texto("codigoDeAtivacao", QString::fromStdString(kCode)),
                         texto("cnpjValue", QString::fromStdString(kShCnpj + kCnpj)),
                         texto("assinaturaCNPJs", QString::fromStdString(kSignature))}),
                 QStringLiteral("13000"));
        // The sale document goes in one CDATA section, after the network setting and the
        // association above.
        QCOMPARE(f.code(QStringLiteral("EnviarDadosVenda"),
                        {sessao(4),
                         texto("codigoDeAtivacao", QString::fromStdString(kCode)),
                         {QStringLiteral("dadosVenda"), QStringLiteral("string"), cdata(defaultSale())},
                         texto("nrDocumento", QStringLiteral("01"))}),
                 QStringLiteral("06000"));
    }

    void everyMethodOfTheTableIsAccepted() {
        ServiceFixture f;
        f.activate();
        const QString c = QString::fromStdString(kCode);
        // The methods' own parameters; what matters here is that none is refused as unknown.
        struct Call {
            const char* method;
            QList<Param> params;
        };
        // The sessions run from 5 to 17 in list order, one per call.
        const QList<Call> calls = {
            {"ConsultarMFe", {sessao(5)}},
            {"ConsultarStatusOperacional", {sessao(6), texto("codigoDeAtivacao", c)}},
            {"ConsultarStatusOperacionalMFE", {sessao(7), texto("codigoDeAtivacao", c)}},
            {"ExtrairLogs", {sessao(8), texto("codigoDeAtivacao", c)}},
            {"AtualizarSoftwareSAT", {sessao(9), texto("codigoDeAtivacao", c)}},
            {"ConsultarNumeroSessao",
             {sessao(10), texto("codigoDeAtivacao", c), inteiro("cNumeroDeSessao", 5)}},
            {"ConfigurarInterfaceDeRedeMFE",
             {sessao(11),
              texto("codigoDeAtivacao", c),
              {QStringLiteral("dadosConfiguracao"), QStringLiteral("string"), cdata(dhcpConfig() + "|||")}}},
            {"TesteFimAFim",
             {sessao(12),
              texto("codigoDeAtivacao", c),
              {QStringLiteral("dadosVenda"), QStringLiteral("string"), cdata(defaultSale())}}},
            {"BloquearSAT", {sessao(13), texto("codigoDeAtivacao", c)}},
            {"DesbloquearSAT", {sessao(14), texto("codigoDeAtivacao", c)}},
            {"TrocarCodigoDeAtivacao",
             {sessao(15), texto("codigoDeAtivacao", c), inteiro("opcao", 1), texto("novoCodigo", c),
              texto("confNovoCodigo", c)}},
            {"AssociarAssinatura",
             {sessao(16), texto("codigoDeAtivacao", c),
              texto("cnpjValue", QString::fromStdString(kShCnpj + kCnpj)),
              texto("assinaturaCNPJs", QString::fromStdString(kSignature))}},
            {"CancelarUltimaVenda",
             {sessao(17),
              texto("codigoDeAtivacao", c),
              texto("chave", QStringLiteral("CFe0")),
              {QStringLiteral("dadosCancelamento"), QStringLiteral("string"),
               cdata(cancellationXml("CFe0"))}}},
        };
        // One expected code per call, by position. A call added to the list needs its code at the
        // same index, or every later comparison shifts.
        const QStringList expected = {"08000", "10000", "10000", "15000", "14000", "08000", "12000",
                                      "09000", "16000", "17000", "18000", "13000", "07002"};
        // Call i uses id 100 + i, so each request has its own file name, e.g. the first is
        // ConsultarMFe00000100.xml.
        for (int i = 0; i < calls.size(); ++i)
            QCOMPARE(f.code(QString::fromLatin1(calls[i].method), calls[i].params, 100 + i), expected[i]);
    }

    void refusedRequestsGetAnErrorAnswer_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("errorPart");
        // The document is cut off, yet the identifier before the cut is expected back with the
        // error.
        QTest::newRow("truncated")
            << QByteArray("<Integrador><Identificador><Valor>00000031</Valor></Identificador><Comp")
            << QStringLiteral("00000031") << QStringLiteral("XML mal formado");
        // The raw "a<b&c" makes the request ill-formed XML, so it gets the same error as the
        // cut-off document.
        QTest::newRow("unescaped code")
            << ansi::fromUnicode(requestText(QStringLiteral("32"), QStringLiteral("BloquearSAT"),
                                             {sessao(1), texto("codigoDeAtivacao", QStringLiteral("a<b&c"))}))
            << QStringLiteral("32") << QStringLiteral("XML mal formado");
        QTest::newRow("unknown method")
            << ansi::fromUnicode(requestText(QStringLiteral("33"), QStringLiteral("Formatar"), {sessao(1)}))
            << QStringLiteral("33") << QStringLiteral("Metodo desconhecido: Formatar");
        QTest::newRow("missing parameter")
            << ansi::fromUnicode(
                   requestText(QStringLiteral("34"), QStringLiteral("BloquearSAT"), {sessao(1)}))
            << QStringLiteral("34") << QStringLiteral("Parametro ausente: codigoDeAtivacao");
        // "x1" is not a number; the error only has to name numeroSessao.
        QTest::newRow("session not a number")
            << ansi::fromUnicode(requestText(
                   QStringLiteral("35"), QStringLiteral("ConsultarMFe"),
                   {{QStringLiteral("numeroSessao"), QStringLiteral("int"), QStringLiteral("x1")}}))
            << QStringLiteral("35") << QStringLiteral("numeroSessao");
        // A document that is not Integrador has no identifier, so an empty one is expected.
        QTest::newRow("not an Integrador document")
            << QByteArray("<Outro/>") << QString() << QStringLiteral("Integrador");
    }
    void refusedRequestsGetAnErrorAnswer() {
        QFETCH(QByteArray, request);
        QFETCH(QString, identifier);
        QFETCH(QString, errorPart);
        ServiceFixture f;
        // Every row uses "Pedido.xml", a name without the method-plus-number pattern, and still
        // gets an answer.
        const auto content = f.exchange(QStringLiteral("Pedido.xml"), request);
        QVERIFY(content);
        QCOMPARE(content->identificador, identifier);
        QVERIFY2(content->erro.contains(errorPart), qPrintable(content->erro));
        // A refused request gets an error text and an empty retorno, and its request file is still
        // taken out of Input.
        QVERIFY(content->retorno.isEmpty());
        QVERIFY(QDir(f.service.inputFolder()).isEmpty());
    }

    void faultModes() {
        ServiceFixture f;
        // Faults are set through a second Emulator on the service's own database file, and the
        // service shows them on its next request.
        mfe_emu::Emulator device(f.dir.filePath(QStringLiteral("device.sqlite")).toStdString());
        const QByteArray query =
            ansi::fromUnicode(requestText(QStringLiteral("9"), QStringLiteral("ConsultarMFe"), {sessao(9)}));

        device.setFault(mfe_emu::Fault::Busy, 0);
        auto content = f.exchange(QStringLiteral("ConsultarMFe00000009.xml"), query);
        QVERIFY(content);
        QCOMPARE(content->retorno, QStringLiteral("000009|08098|SAT em processamento. Tente novamente.||"));

        // With Silent no answer file appears, and both folders are empty afterwards: the request
        // is consumed and nothing is left in Output.
        device.setFault(mfe_emu::Fault::Silent, 0);
        QVERIFY(!f.exchange(QStringLiteral("ConsultarMFe00000009.xml"), query));
        QVERIFY(QDir(f.service.inputFolder()).isEmpty());
        QVERIFY(QDir(f.service.outputFolder()).isEmpty());

        // With Malformed an answer file is written and starts with the mark and declaration, but
        // the program's parser rejects it.
        device.setFault(mfe_emu::Fault::Malformed, 0);
        content = f.exchange(QStringLiteral("ConsultarMFe00000009.xml"), query);
        QVERIFY(!content);  // the program cannot read it
        QVERIFY(f.lastAnswer.startsWith("\xEF\xBB\xBF<?xml"));

        // With Truncated the answer still parses, but retorno has only 3 fields.
        device.setFault(mfe_emu::Fault::Truncated, 0);
        content = f.exchange(QStringLiteral("ConsultarMFe00000009.xml"), query);
        QVERIFY(content);
        QCOMPARE(CamposRetorno(content->retorno).size(), 3);
    }

    void rootComesFromTheSettingsFile() {
        QTemporaryDir programFolder;
        // An explicit root wins. With neither a root nor a settings file, a non-empty default
        // still comes back.
        QCOMPARE(integradorRoot(QStringLiteral("/choice"), programFolder.path()), QStringLiteral("/choice"));
        QVERIFY(!integradorRoot(QString(), programFolder.path()).isEmpty());
        QFile ini(programFolder.filePath(QStringLiteral("mfe-kodra.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The file names the folder under a lowercase section and key, next to a DEFAULT section.
        ini.write("[DEFAULT]\r\nACESSO=INTEGRADOR\r\n[integrador]\r\ndiretorio=" +
                  QFile::encodeName(programFolder.filePath(QStringLiteral("Pastas"))) + "\r\n");
        ini.close();
        QCOMPARE(integradorRoot(QString(), programFolder.path()),
                 programFolder.filePath(QStringLiteral("Pastas")));
        // Even with the settings file present, an explicit root still wins over it.
        QCOMPARE(integradorRoot(QStringLiteral("/choice"), programFolder.path()), QStringLiteral("/choice"));
    }

    // The service reads the program's settings file with code of its own; both must find the same
    // folders in every file the program may meet.
    void settingsFileReadAsTheProgramReadsIt_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");  // "~" stands for the home folder
        const QString fallback = QStringLiteral("~/Integrador");
        QTest::newRow("plain") << QByteArray("[INTEGRADOR]\r\nDIRETORIO=/srv/pastas\r\n")
                               << QStringLiteral("/srv/pastas");
        // Section and key names match in any case. Blanks and tabs around brackets, names and the
        // value are dropped, while the blank inside "/srv/a b" stays.
        QTest::newRow("names in any case, blanks around")
            << QByteArray(
                   "[DEFAULT]\r\nACESSO=INTEGRADOR\r\n [ integrador ] \r\n\t diretorio \t= /srv/a b \t\r\n")
            << QStringLiteral("/srv/a b");
        // Without a byte order mark, the single high byte must read as the same text as the
        // expected value.
        QTest::newRow("windows-1252") << QByteArray(
                                             "[INTEGRADOR]\nDIRETORIO=/srv/in\xED"
                                             "cio\n")
                                      << QStringLiteral("/srv/in\u00EDcio");
        QTest::newRow("utf-8 with mark") << QByteArray(
                                                "\xEF\xBB\xBF[INTEGRADOR]\r\nDIRETORIO=/srv/in\xC3\xAD"
                                                "cio\r\n")
                                         << QStringLiteral("/srv/in\u00EDcio");
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        // The mark FF FE selects UTF-16LE for the rest of the file.
        QTest::newRow("utf-16le with mark")
            << "\xFF\xFE" + QByteArray(utf16.encode(u"[INTEGRADOR]\r\nDIRETORIO=/x\u00ED\r\n"))
            << QStringLiteral("/x\u00ED");
        // When a key repeats, the first value is kept.
        QTest::newRow("first of two")
            << QByteArray("[INTEGRADOR]\nDIRETORIO=/um\nDIRETORIO=/dois\n") << QStringLiteral("/um");
        // A section that opens again, in another case, is read again, and its value counts.
        QTest::newRow("section again") << QByteArray(
                                              "[INTEGRADOR]\nX=1\n[OUTRA]\nDIRETORIO=/outra\n"
                                              "[Integrador]\nDIRETORIO=/volta\n")
                                       << QStringLiteral("/volta");
        // A line starting with ";" is a comment, so no folder is set and the fallback is used.
        QTest::newRow("commented out") << QByteArray("[INTEGRADOR]\n;DIRETORIO=/nao\n") << fallback;
        QTest::newRow("in another section") << QByteArray("[OUTRA]\nDIRETORIO=/nao\n") << fallback;
        QTest::newRow("empty value") << QByteArray("[INTEGRADOR]\nDIRETORIO=  \n") << fallback;
        QTest::newRow("home folder") << QByteArray("[INTEGRADOR]\nDIRETORIO=~/Pastas/Int\n")
                                     << QStringLiteral("~/Pastas/Int");
        // Quotes and backslashes are kept as written, not unquoted or unescaped.
        QTest::newRow("literal backslashes and quotes")
            << QByteArray("[INTEGRADOR]\nDIRETORIO=\"/srv/a\\b\"\n") << QStringLiteral("\"/srv/a\\b\"");
        // "[OUTRA" has no closing bracket, so it does not open a section, and the key stays in
        // INTEGRADOR.
        QTest::newRow("unclosed section keeps the one before")
            << QByteArray("[INTEGRADOR]\n[OUTRA\nDIRETORIO=/ainda\n") << QStringLiteral("/ainda");
        QTest::newRow("no file") << QByteArray() << fallback;
    }
    void settingsFileReadAsTheProgramReadsIt() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        QTemporaryDir programFolder;
        const QString path = programFolder.filePath(QStringLiteral("mfe-kodra.ini"));
        // An empty row value means no settings file at all, not an empty one.
        if (!ini.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        // Only a leading "~" in the expected value becomes the home folder. The "home folder" row
        // expects integradorRoot to expand it the same way.
        if (expected.startsWith(u'~')) expected.replace(0, 1, QDir::homePath());
        QCOMPARE(integradorRoot(QString(), programFolder.path()), QDir::cleanPath(expected));
        // The program's own reader, ProfileFile with integradorRootFolder, must give the same
        // folder for every row. Both sides go through cleanPath, so separators and trailing
        // slashes do not count.
        QCOMPARE(integradorRoot(QString(), programFolder.path()),
                 QDir::cleanPath(integradorRootFolder(ProfileFile(path))));
    }

    // The service's terminal lines and the device's log carry results, never a code: neither the
    // ones that worked nor the wrong ones.
    void consoleAndLogNeverShowACode() {
        const QString activation = QStringLiteral("Servico-Ativa-41");
        const QString emergency = QStringLiteral("Servico-Emerg-42");
        const QString novo = QStringLiteral("Servico-Novo-43");
        const QString wrong = QStringLiteral("Servico-Errado-44");
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("Integrador"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The emergency code reaches the service only through the environment of each run.
        environment.insert(QString::fromLatin1(mfe_emu::kEmergencyCodeVariable), emergency);

        QString console;
        QByteArray lastAnswer;
        int id = 100;
        // One request per run, so they are answered in this order.
        const auto answer = [&](const QString& method, const QList<Param>& params) {
            // id starts at 100, so the first request is AtivarSAT101.xml.
            ++id;
            const QString name = method + QString::number(id) + QStringLiteral(".xml");
            QVERIFY(QDir().mkpath(root + QStringLiteral("/Input")));
            QFile request(root + QStringLiteral("/Input/") + name);
            QVERIFY(request.open(QIODevice::WriteOnly));
            request.write(ansi::fromUnicode(requestText(QString::number(id), method, params)));
            request.close();
            QProcess service;
            service.setProcessEnvironment(environment);
            // Merged channels put stdout and stderr into one text, so a code printed on either is
            // caught.
            service.setProcessChannelMode(QProcess::MergedChannels);
            service.start(QStringLiteral(MFE_INTEGRADOR_EMULADOR),
                          {QStringLiteral("--dir"), root, QStringLiteral("--db"),
                           dir.filePath(QStringLiteral("d.sqlite")), QStringLiteral("--uma-vez")});
            QVERIFY(service.waitForFinished(30000));
            console += QString::fromUtf8(service.readAll());
            QFile response(root + QStringLiteral("/Output/") + name);
            QVERIFY(response.open(QIODevice::ReadOnly));
            lastAnswer = response.readAll();
        };
        // In order: activate, block with a wrong code, change the code with a wrong code, change
        // it with the emergency code, then extract logs with the new code.
        answer(QStringLiteral("AtivarSAT"),
               {sessao(1), inteiro("subComando", 1), texto("codigoDeAtivacao", activation),
                texto("CNPJ", QString::fromStdString(kCnpj)), inteiro("cUF", kCuf)});
        answer(QStringLiteral("BloquearSAT"), {sessao(2), texto("codigoDeAtivacao", wrong)});
        answer(QStringLiteral("TrocarCodigoDeAtivacao"),
               {sessao(3), texto("codigoDeAtivacao", wrong), inteiro("opcao", 2), texto("novoCodigo", novo),
                texto("confNovoCodigo", novo)});
        answer(QStringLiteral("TrocarCodigoDeAtivacao"),
               {sessao(4), texto("codigoDeAtivacao", emergency), inteiro("opcao", 2),
                texto("novoCodigo", novo), texto("confNovoCodigo", novo)});
        answer(QStringLiteral("ExtrairLogs"), {sessao(5), texto("codigoDeAtivacao", novo)});

        const auto content = integrador_response::parse(integrador_response::decode(lastAnswer));
        QVERIFY(content);
        const CamposRetorno logs(content->retorno);
        QCOMPARE(logs.value(1), QStringLiteral("15000"));
        // The log in field 5 is Base64 of UTF-8 text.
        const QString log = QString::fromUtf8(QByteArray::fromBase64(logs.value(5).toLatin1()));
        QVERIFY(log.contains(QStringLiteral("Código de ativação alterado com o código de emergência")));
        // Each step's result code must appear on the console, so the console does report results.
        for (const QString& result :
             {QStringLiteral("04000"), QStringLiteral("16001"), QStringLiteral("18002"),
              QStringLiteral("18000"), QStringLiteral("15000")})
            QVERIFY2(console.contains(result), qPrintable(console));
        // None of the four code texts may appear on the console or in the log, whether the code
        // was accepted or refused.
        for (const QString& code : {activation, emergency, novo, wrong}) {
            QVERIFY2(!console.contains(code), qPrintable(code));
            QVERIFY2(!log.contains(code), qPrintable(code));
        }
    }

    // The service program against the program's own exchange.
    void serviceProgramAnswersTheProgramsExchange() {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("Integrador"));
        QProcess service;
        service.setProcessChannelMode(QProcess::MergedChannels);
        // No --uma-vez here: the service keeps running and must be killed at the end.
        service.start(QStringLiteral(MFE_INTEGRADOR_EMULADOR),
                      {QStringLiteral("--dir"), root, QStringLiteral("--db"),
                       dir.filePath(QStringLiteral("d.sqlite"))});
        QVERIFY(service.waitForStarted());
        // The Output folder appearing is taken as the sign that the service is ready for requests.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(root + QStringLiteral("/Output")).exists(), 10000);

        IntegradorExchange exchange(root);
        exchange.setRescanInterval(20ms);
        exchange.setWaitOverride(20s);
        // Every call uses session 555 and decodes the answer from the ANSI code page before
        // splitting it into fields.
        auto call = [&](MfeFunction fn, const QList<MfeArg>& args) {
            return CamposRetorno(ansi::toUnicode(exchange.call(fn, 555, args)));
        };
        const QByteArray code = QByteArray::fromStdString(kCode);
        QCOMPARE(call(MfeFunction::ConsultarSAT, {}).value(1), QStringLiteral("08000"));
        QCOMPARE(call(MfeFunction::AtivarSAT, {1, code, QByteArray::fromStdString(kCnpj), kCuf}).value(1),
                 QStringLiteral("04000"));
        QCOMPARE(call(MfeFunction::AssociarAssinatura, {code, QByteArray::fromStdString(kShCnpj + kCnpj),
                                                        QByteArray::fromStdString(kSignature)})
                     .value(1),
                 QStringLiteral("13000"));
        const CamposRetorno status = call(MfeFunction::ConsultarStatusOperacionalMFE, {code});
        QCOMPARE(status.value(1), QStringLiteral("10000"));
        // The full status answer has 59 fields and the sale answer 12, so fields are not lost or
        // added along the file exchange.
        QCOMPARE(status.size(), 59);
        QCOMPARE(status.value(29), QStringLiteral("23"));
        const CamposRetorno sale =
            call(MfeFunction::EnviarDadosVenda, {code, QByteArray::fromStdString(defaultSale())});
        QCOMPARE(sale.value(1), QStringLiteral("06000"));
        QCOMPARE(sale.size(), 12);
        service.kill();
        service.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestEmulatorService)
#include "test_emulator_service.moc"
