// The session query without a window: the device's own answer, a stored answer, a stored sale's CF-e.
#include <QTest>

#include "operations/consulta_sessao.h"

namespace {

// The failure text given to the reader; only the stored sale whose saved answer says the device
// was still processing (06098) is expected to report it.
const QString kFalha = QStringLiteral("Falha na comunicação.");
// The access key that ends the stored sale's answer; it is compared only in rows where a document
// is decoded.
const QString kChave = QStringLiteral("CFe35261211111111111111591234567890001234567890");

}  // namespace

class TestConsultaSessao : public QObject {
    Q_OBJECT
private slots:
    void pedido() {
        // The session text "12345678" and the number 42 build the request; the second argument
        // must carry 42 as a 32-bit integer.
        const DeviceRequest p = consulta_sessao::pedido(QStringLiteral("12345678"), 42);
        QCOMPARE(p.function, MfeFunction::ConsultarNumeroSessao);
        QCOMPARE(p.args.size(), 2);
        QCOMPARE(std::get<std::int32_t>(p.args[1]), 42);
    }

    void leitura_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<bool>("propria");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QByteArray>("documento");  // empty: none
        // The sale's XML in base64, placed in the seventh field (index 6) of the stored answer;
        // the reader is expected to return it decoded, as "<CFe>venda</CFe>".
        const QString doc = QString::fromLatin1(QByteArray("<CFe>venda</CFe>").toBase64());
        // The query's own answers carry the query's session (written with or without leading zeros).
        QTest::newRow("sessão inexistente")
            << "000777|11003|Sessao nao existe||" << true << QStringList{"Sessao nao existe"} << QByteArray();
        // Session "777" without leading zeros still matches the queried "000777", so this answer
        // counts as the query's own.
        QTest::newRow("ocupado") << "777|11098|SAT em processamento||" << true
                                 << QStringList{"SAT em processamento"} << QByteArray();
        QTest::newRow("venda guardada")
            << "000123|06000|0000|Emitido com sucesso|||" + doc + "|20261213|" + kChave << false
            << QStringList{} << QByteArray("<CFe>venda</CFe>");
        QTest::newRow("venda recusada guardada")
            << "000123|06010|1999|Erro de validacao||||" << false << QStringList{} << QByteArray();
        QTest::newRow("venda sem resposta guardada")
            << "000123|06098|SAT em processamento||" << false << QStringList{kFalha} << QByteArray();
        // An answer cut off after three fields is still stored as it came, but no document or
        // messages come out of it.
        QTest::newRow("resposta cortada") << "000123|06000|0000" << false << QStringList{} << QByteArray();
        QTest::newRow("nada") << QString() << false << QStringList{} << QByteArray();
    }
    void leitura() {
        QFETCH(QString, retorno);
        QFETCH(bool, propria);
        QFETCH(QStringList, mensagens);
        QFETCH(QByteArray, documento);
        // Every row is read against a queried session of "000777"; a first field of 777 marks the
        // query's own answer, any other marks a stored one.
        const auto r = consulta_sessao::le(Resposta(retorno, QStringLiteral("000777")), kFalha);
        QCOMPARE(r.respostaPropria, propria);
        QCOMPARE(r.mensagens, mensagens);
        // The stored answer exists only when the answer is not the query's own, and then holds the
        // whole answer text unchanged.
        QCOMPARE(r.armazenada.has_value(), !propria);
        if (!propria) QCOMPARE(*r.armazenada, retorno);
        QCOMPARE(r.documento.value_or(QByteArray()), documento);
        if (!documento.isEmpty()) QCOMPARE(r.chave, kChave);
    }
};

QTEST_GUILESS_MAIN(TestConsultaSessao)
#include "test_consulta_sessao.moc"
