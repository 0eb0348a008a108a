/*
 * Checks that the integrador request builder writes, for a set of MFe functions, the exact bytes
 * held in golden files, and that every value comes back unchanged when the request is read as XML.
 * Each row is made with the mfe:: typed request helpers. Its function and args go to
 * integrador_request::fileName and build, and readBack then parses the bytes as the service does.
 * The recovered method, identifier and parameter list are compared with what was passed in. Two
 * more tests push awkward values through EnviarDadosVenda: markup, CDATA terminators, code page
 * bytes, empty values and control characters.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include "core/ansi_codec.h"
#include "device/device_request.h"
#include "device/integrador_request.h"

// Registers these types so QTest data columns can hold MfeFunction values and argument lists.
Q_DECLARE_METATYPE(MfeFunction)
Q_DECLARE_METATYPE(QList<MfeArg>)

namespace {

// Turns UTF-8 source literals into the ansi byte form that request values carry, so accented
// letters take one byte each.
QByteArray ansiText(const char* text) {
    return ansi::fromUnicode(QString::fromUtf8(text));
}

// The parameters of a request as a service reads them: name -> value, where a value is all the text
// of its Valor element (plain text and CDATA sections together).
QList<std::pair<QString, QString>> readBack(const QByteArray& request, QString* method, QString* identifier) {
    QList<std::pair<QString, QString>> params;
    // The service takes the bytes as Windows-1252, whatever the declaration says.
    QXmlStreamReader xml(ansi::toUnicode(request));
    // Element names from the root down to the current element; joining them with '/' matches an
    // exact position, where endsWith matches at any depth.
    QStringList path;
    // The last Nome text seen; it becomes the key of the next parameter when that parameter's
    // Valor opens, so each Nome must come before its Valor.
    QString name;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                path << xml.name().toString();
                // A Metodo element at any depth sets the method from its Nome attribute.
                if (path.endsWith(QStringLiteral("Metodo")))
                    *method = xml.attributes().value("Nome").toString();
                // An entry opens when the Valor starts, before any text arrives, so an empty value
                // still gives an entry with an empty string.
                if (path.join('/') ==
                    QStringLiteral("Integrador/Componente/Metodo/Parametros/Parametro/Valor"))
                    params.append({name, QString()});
                break;
            case QXmlStreamReader::EndElement:
                path.removeLast();
                break;
            case QXmlStreamReader::Characters:
                // Any Nome text overwrites name, including Nome elements outside a Parametro.
                if (path.endsWith(QStringLiteral("Nome"))) name = xml.text().toString();
                if (path.join('/') == QStringLiteral("Integrador/Identificador/Valor"))
                    *identifier = xml.text().toString();
                // Depth six with Valor last is the parameter value position. The reader reports
                // plain text and each CDATA section as separate Characters tokens, so appending
                // joins them into one value.
                if (path.size() == 6 && path.last() == QStringLiteral("Valor"))
                    params.last().second += xml.text();
                break;
            default:
                break;
        }
    }
    if (xml.hasError()) qWarning() << "request does not parse:" << xml.errorString();
    // A parse error gives an empty list, so the comparison with the expected parameters fails
    // instead of passing on partial results.
    return xml.hasError() ? QList<std::pair<QString, QString>>{} : params;
}

// Renders an argument the way readBack sees it: an int32 as decimal text, bytes decoded through
// the ansi codec.
QString argText(const MfeArg& arg) {
    if (const auto* n = std::get_if<std::int32_t>(&arg)) return QString::number(*n);
    return ansi::toUnicode(std::get<QByteArray>(arg));
}

}  // namespace

// QTest runs each slot in turn; each _data slot fills the rows for the slot of the same name.
class TestIntegradorRequest : public QObject {
    Q_OBJECT
private slots:
    void everyMethodWritesItsFile_data();
    void everyMethodWritesItsFile();
    void valuesReachTheServiceUnchanged_data();
    void valuesReachTheServiceUnchanged();
    void valuesXmlCannotCarryAreLeftOut();
};

void TestIntegradorRequest::everyMethodWritesItsFile_data() {
    QTest::addColumn<MfeFunction>("function");
    QTest::addColumn<QList<MfeArg>>("args");
    QTest::addColumn<QString>("fileName");

    // Built with the typed requests the pages use, so the golden files prove both. Every text value
    // carries something that XML would otherwise misread.
    const QString codigo = QString::fromUtf8("Cód<1>&2");
    const QByteArray venda =
        ansiText("<CFe><infCFe versaoDadosEnt=\"0.08\"><xNome>João]]>Ltda</xNome></infCFe></CFe>");
    const QByteArray rede = ansiText("<config><tipoInter>ETHE</tipoInter><!-- a ]]> b --></config>");
    const QString novo = QString::fromUtf8("Nôvo&<>");
    // Takes function and args from the typed request and pairs them with the expected golden file
    // name.
    auto row = [](const char* name, const DeviceRequest& request, const char* file) {
        QTest::newRow(name) << request.function << request.args << QString::fromLatin1(file);
    };
    row("AtivarSAT", mfe::ativarSAT(2, codigo, QStringLiteral("12345678000199"), 35),
        "AtivarSAT00012345.xml");
    row("EnviarDadosVenda", mfe::enviarDadosVenda(codigo, venda), "EnviarDadosVenda00012345.xml");
    row("CancelarUltimaVenda",
        mfe::cancelarUltimaVenda(codigo, QStringLiteral("CFe35150811111111111111591234567890001672668828"),
                                 venda),
        "CancelarUltimaVenda00012345.xml");
    row("ConsultarMFe", mfe::consultarSAT(), "ConsultarMFe00012345.xml");
    // The expected file name is spelled TesteFimaFim, unlike the row name, and fileName is
    // compared with it exactly.
    row("TesteFimAFim", mfe::testeFimAFim(codigo, venda), "TesteFimaFim00012345.xml");
    row("ConsultarStatusOperacional", mfe::consultarStatusOperacional(codigo),
        "ConsultarStatusOperacional00012345.xml");
    row("ConsultarNumeroSessao", mfe::consultarNumeroSessao(codigo, 4711),
        "ConsultarNumeroSessao00012345.xml");
    row("ConfigurarInterfaceDeRede", mfe::configurarInterfaceDeRede(codigo, rede),
        "ConfigurarInterfaceDeRede00012345.xml");
    row("AssociarAssinatura",
        mfe::associarAssinatura(codigo, QStringLiteral("1111111111111122222222222222"),
                                QStringLiteral("SGR-SAT \"A&B\" <x>")),
        "AssociarAssinatura00012345.xml");
    row("AtualizarSoftwareSAT", mfe::atualizarSoftwareSAT(codigo), "AtualizarSoftwareSAT00012345.xml");
    row("ExtrairLogs", mfe::extrairLogs(codigo), "ExtrairLogs00012345.xml");
    row("BloquearSAT", mfe::bloquearSAT(codigo), "BloquearSAT00012345.xml");
    row("DesbloquearSAT", mfe::desbloquearSAT(codigo), "DesbloquearSAT00012345.xml");
    // Both new-code arguments are the same text containing '&', '<' and '>', so each must be
    // escaped on its own.
    row("TrocarCodigoDeAtivacao", mfe::trocarCodigoDeAtivacao(codigo, 1, novo, novo),
        "TrocarCodigoAtivacao00012345.xml");
    row("ConfigurarInterfaceDeRedeMFE", mfe::configurarInterfaceDeRedeMFE(codigo, rede),
        "ConfigurarInterfaceDeRedeMFE00012345.xml");
    row("ConsultarStatusOperacionalMFE", mfe::consultarStatusOperacionalMFE(codigo),
        "ConsultarStatusOperacionalMFE00012345.xml");
}

// The golden files hold the exact bytes (CRLF, Windows-1252, no byte-order mark). Run with
// MFE_UPDATE_GOLDEN=1 to rewrite them after an intended change, then review the diff.
void TestIntegradorRequest::everyMethodWritesItsFile() {
    QFETCH(MfeFunction, function);
    QFETCH(QList<MfeArg>, args);
    QFETCH(QString, fileName);
    // Supplies the service method name, the ordered parameter descriptions and the
    // sendsNrDocumento flag used below.
    const MfeFunctionInfo& method = mfeFunctionInfo(function);

    // The same identifier, "00012345", goes into the file name and into the request, where it is
    // read back as Identificador below.
    QCOMPARE(integrador_request::fileName(method, u"00012345"), fileName);
    // 123 is the session number; it comes back as the first parameter, numeroSessao.
    const QByteArray request = integrador_request::build(method, "00012345", 123, args);

    const QString golden = QDir(QStringLiteral(MFE_INTEGRADOR_GOLDEN_DIR)).filePath(fileName);
    // The file is written before it is read, so in update mode the byte comparison always passes
    // and only the diff shows changes.
    if (qEnvironmentVariableIsSet("MFE_UPDATE_GOLDEN")) {
        QFile out(golden);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(request);
    }
    QFile in(golden);
    // Prints the golden path on failure, e.g. when no file exists yet for a new row.
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden));
    QCOMPARE(request, in.readAll());

    // Whatever the values, the service gets a well-formed file and reads back each value as passed.
    QString methodRead, identifier;
    const auto params = readBack(request, &methodRead, &identifier);
    QCOMPARE(methodRead, QLatin1String(method.integradorMethod));
    QCOMPARE(identifier, QStringLiteral("00012345"));
    // The expected order is numeroSessao first, then the method's parameters in declaration order
    // paired with args by position, then nrDocumento "01" when the method sends it.
    QList<std::pair<QString, QString>> expected{{QStringLiteral("numeroSessao"), QStringLiteral("123")}};
    for (std::size_t i = 0; i < method.params.size(); ++i)
        expected.append({QLatin1String(method.params[i].name), argText(args[qsizetype(i)])});
    if (method.sendsNrDocumento) expected.append({QStringLiteral("nrDocumento"), QStringLiteral("01")});
    QCOMPARE(params, expected);
}

void TestIntegradorRequest::valuesReachTheServiceUnchanged_data() {
    QTest::addColumn<QByteArray>("value");
    // "&amp;" checks that text that already looks escaped is escaped again rather than passed
    // through.
    QTest::newRow("markup characters") << QByteArray("a<b>&c\"d'e&amp;");
    QTest::newRow("cdata end") << QByteArray("]]>");
    QTest::newRow("cdata ends in a row") << QByteArray("x]]>]]>y");
    // Extra brackets before "]]>" and a trailing ']' test where a CDATA split would have to fall.
    QTest::newRow("brackets before the end") << QByteArray("x]]]]>y]");
    QTest::newRow("cdata start") << QByteArray("<![CDATA[z");
    QTest::newRow("code page bytes") << ansiText("Ação €");
    QTest::newRow("tab and line feed") << QByteArray("a\tb\nc");
    // An empty value must still produce a Valor element, or the four-entry count below fails.
    QTest::newRow("empty") << QByteArray();
}

// The same value as a plain text (activation code) and as an XML document (sale data).
void TestIntegradorRequest::valuesReachTheServiceUnchanged() {
    QFETCH(QByteArray, value);
    QString method, identifier;
    // EnviarDadosVenda takes the activation code and the sale data, so the same value is sent once
    // as plain text and once as a document.
    const auto params = readBack(integrador_request::build(mfeFunctionInfo(MfeFunction::EnviarDadosVenda),
                                                           "00000001", 1, {value, value}),
                                 &method, &identifier);
    // Four entries: numeroSessao, the two values and nrDocumento.
    QCOMPARE(params.size(), 4);
    // Compared after decoding, because readBack decodes the whole request through the same codec.
    QCOMPARE(params[1].second, ansi::toUnicode(value));
    QCOMPARE(params[2].second, ansi::toUnicode(value));
}

void TestIntegradorRequest::valuesXmlCannotCarryAreLeftOut() {
    // Control characters have no form in XML 1.0; a carriage return in a text keeps its place.
    const QByteArray value(
        "a\x01"
        "b\x1F\r\nc");
    QString method, identifier;
    const auto params = readBack(integrador_request::build(mfeFunctionInfo(MfeFunction::EnviarDadosVenda),
                                                           "00000001", 1, {value, value}),
                                 &method, &identifier);
    QCOMPARE(params.size(), 4);
    // \x01 and \x1F are dropped, while \r\n keeps both characters in the plain text value.
    QCOMPARE(params[1].second, QStringLiteral("ab\r\nc"));
    // Inside the sale document a parser's line-end handling applies, as for any XML file.
    QCOMPARE(params[2].second, QStringLiteral("ab\nc"));
}

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIntegradorRequest)
#include "test_integrador_request.moc"
