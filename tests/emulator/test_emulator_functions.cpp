// For each device function: the state it starts from, what it is given, and the result code.

#include <QTest>

#include "crypto.h"
#include "emulator_fixture.h"

using namespace emu_test;
using mfe_emu::Arg;
using F = mfe_emu::Function;

namespace {

// Each value picks one branch of the setup switch in resultCodes. Factory makes no calls.
// Activated calls activate(). Associated calls associate(). Blocked calls associate() and then
// BloquearSAT with kCode. BlockedBySefaz calls associate() and then sets the emulator's block
// state directly. Sold calls sell() and keeps the key that sale returned.
enum class Setup { Factory, Activated, Associated, Blocked, BlockedBySefaz, Sold };

// Stands for the key of the last sale, known only once the setup has run.
const std::string kLastKey = "<ultima-chave>";

// One table case. The name labels failure messages. The setup is run on a fresh Device, and
// function is called with args once the placeholder strings are replaced. The code is compared
// with field 1 of the reply.
struct Row {
    // Passed to QVERIFY2 as the failure message, so it must stay a valid C string.
    const char* name;
    Setup setup;
    F function;
    std::vector<Arg> args;
    // The five-digit result code expected back, kept as text so it compares directly with the
    // reply field.
    const char* code;
};

const std::string kCertificate = "TUlJQ2VUQ0NBZUtnQXdJQkFnSUpBTC9FbXVsYWRvCg==";
// Stand for the device's own certificate and for a real certificate of another key.
const std::string kDeviceCertificate = "<certificado do MFE>";
// resultCodes replaces this with the certificate of an identity newly made for "000000001" at the
// current time, so each run compares against a different certificate.
const std::string kOtherCertificate = "<certificado de outra chave>";
// A complete fixed-IP configuration with address, mask, gateway and two DNS servers.
// ConfigurarInterfaceDeRede accepts it with 12000, and the MFE rows also use it as an entry of
// their '|'-separated list.
const std::string kFixedIp =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan>"
    "<lanIP>192.168.10.20</lanIP><lanMask>255.255.255.0</lanMask><lanGW>192.168.10.1</"
    "lanGW><lanDNS1>8.8.8.8</lanDNS1>"
    "<lanDNS2>8.8.4.4</lanDNS2><proxy>0</proxy></config>";
// Same interface type as kFixedIp but with no address, mask, gateway or DNS, so the rows expect
// 12002.
const std::string kFixedIpWithoutAddress =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan>"
    "<proxy>0</proxy></config>";
// A GPRS configuration with priority, user, password, phone and APN. ConfigurarInterfaceDeRede
// refuses it with 12002, while ConfigurarInterfaceDeRedeMFE accepts it as part of a list.
const std::string kGprs =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan>"
    "<proxy>0</proxy><prioridade>1</prioridade><usuario>u</usuario><senha>s</senha><phone>*99#</phone>"
    "<APN>claro.com.br</APN></config>";
// kGprs without APN, user, password and phone. Inside an MFE list it makes the whole call fail
// with 12002.
const std::string kGprsWithoutApn =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan>"
    "<proxy>0</proxy><prioridade>1</prioridade></config>";

// Builds the table fresh on each call. The placeholder strings in it are only resolved against a
// live Device inside resultCodes.
std::vector<Row> rows() {
    // Any activation code other than kCode. The "wrong code" rows of each function expect it to be
    // refused with that function's x001 code, or 13001 for AssociarAssinatura.
    const std::string wrong = "errado99";
    // Passed as the last argument of saleXml for the end-to-end test. 344 is one character longer
    // than the 343-character signature that AssociarAssinatura refuses with 13003.
    const std::string zeros(344, '0');
    // The end-to-end test sale uses a CNPJ of fourteen zeros in place of kCnpj and a payment of
    // 2000.00 for a single item.
    const std::string activationTest =
        saleXml(item(1, "MiniPc Kodra", "1.0000", "654.320"), "2000.00", "00000000000000", zeros);
    // Result codes share a prefix per function, e.g. 04 for AtivarSAT and 06 for EnviarDadosVenda,
    // with 000 for success. Some rows pin down unusual cases. Status, logs and network calls
    // return success before activation even with the wrong code. ConsultarNumeroSessao on session
    // 101 returns the stored 04000 of the activation. "Sem ativação" means 13001 for
    // AssociarAssinatura and 16001 for BloquearSAT. A sale with two items at 10.00 paid with 19.99
    // is refused with 06010.
    return {
        // AtivarSAT
        {"ativar", Setup::Factory, F::AtivarSAT, {1, kCode, kCnpj, kCuf}, "04000"},
        {"ativar ICP-Brasil gera CSR", Setup::Factory, F::AtivarSAT, {2, kCode, kCnpj, kCuf}, "04006"},
        {"ativar de novo", Setup::Activated, F::AtivarSAT, {1, kCode, kCnpj, kCuf}, "04003"},
        {"ativar com código curto",
         Setup::Factory,
         F::AtivarSAT,
         {1, std::string("1234567"), kCnpj, kCuf},
         "04099"},
        {"ativar com CNPJ inválido",
         Setup::Factory,
         F::AtivarSAT,
         {1, kCode, std::string("11222333000182"), kCuf},
         "04002"},
        {"ativar com UF inválida", Setup::Factory, F::AtivarSAT, {1, kCode, kCnpj, 99}, "04099"},
        {"ativar com subcomando inválido", Setup::Factory, F::AtivarSAT, {7, kCode, kCnpj, kCuf}, "04099"},
        // ComunicarCertificadoICPBRASIL
        {"certificado sem ativação",
         Setup::Factory,
         F::ComunicarCertificadoICPBRASIL,
         {kCode, kCertificate},
         "05099"},
        {"certificado com código errado",
         Setup::Activated,
         F::ComunicarCertificadoICPBRASIL,
         {wrong, kCertificate},
         "05001"},
        {"certificado inválido",
         Setup::Activated,
         F::ComunicarCertificadoICPBRASIL,
         {kCode, std::string("???")},
         "05003"},
        {"certificado de outra chave",
         Setup::Activated,
         F::ComunicarCertificadoICPBRASIL,
         {kCode, kOtherCertificate},
         "05003"},
        {"certificado",
         Setup::Activated,
         F::ComunicarCertificadoICPBRASIL,
         {kCode, kDeviceCertificate},
         "05000"},
        // EnviarDadosVenda
        {"venda sem ativação", Setup::Factory, F::EnviarDadosVenda, {kCode, defaultSale()}, "06002"},
        {"venda com código errado", Setup::Associated, F::EnviarDadosVenda, {wrong, defaultSale()}, "06001"},
        {"venda sem associação", Setup::Activated, F::EnviarDadosVenda, {kCode, defaultSale()}, "06003"},
        {"venda", Setup::Associated, F::EnviarDadosVenda, {kCode, defaultSale()}, "06000"},
        {"venda de outra software house",
         Setup::Associated,
         F::EnviarDadosVenda,
         {kCode, saleXml(item(1, "A", "1", "1.00"), "2000.00", kOtherCnpj)},
         "06004"},
        {"venda bloqueada", Setup::Blocked, F::EnviarDadosVenda, {kCode, defaultSale()}, "06006"},
        {"venda bloqueada pela SEFAZ",
         Setup::BlockedBySefaz,
         F::EnviarDadosVenda,
         {kCode, defaultSale()},
         "06007"},
        {"venda mal formada",
         Setup::Associated,
         F::EnviarDadosVenda,
         {kCode, std::string("<CFe><infCFe>")},
         "06010"},
        {"venda sem itens", Setup::Associated, F::EnviarDadosVenda, {kCode, saleXml("")}, "06010"},
        {"venda sem xProd",
         Setup::Associated,
         F::EnviarDadosVenda,
         {kCode,
          saleXml("<det nItem=\"1\"><prod><cProd>1</cProd><CFOP>5001</CFOP><uCom>UN</uCom><qCom>1</qCom>"
                  "<vUnCom>1</vUnCom><indRegra>A</indRegra></prod><imposto/></det>")},
         "06010"},
        {"venda com itens fora de ordem",
         Setup::Associated,
         F::EnviarDadosVenda,
         {kCode, saleXml(item(2, "A", "1", "1.00"))},
         "06010"},
        {"venda com pagamento insuficiente",
         Setup::Associated,
         F::EnviarDadosVenda,
         {kCode, saleXml(item(1, "A", "2", "10.00"), "19.99")},
         "06010"},
        // CancelarUltimaVenda
        {"cancelar a última venda",
         Setup::Sold,
         F::CancelarUltimaVenda,
         {kCode, kLastKey, std::string()},
         "07000"},
        {"cancelar com código errado",
         Setup::Sold,
         F::CancelarUltimaVenda,
         {wrong, kLastKey, std::string()},
         "07001"},
        {"cancelar outra chave",
         Setup::Sold,
         F::CancelarUltimaVenda,
         {kCode, std::string("CFe23261211222333000181599000040190000011348872"), std::string()},
         "07002"},
        {"cancelar sem venda",
         Setup::Associated,
         F::CancelarUltimaVenda,
         {kCode, kLastKey, std::string()},
         "07002"},
        {"cancelar com dados mal formados",
         Setup::Sold,
         F::CancelarUltimaVenda,
         {kCode, kLastKey, std::string("<CFeCanc>")},
         "07007"},
        // ConsultarSAT
        {"consultar de fábrica", Setup::Factory, F::ConsultarSAT, {}, "08000"},
        {"consultar bloqueado", Setup::Blocked, F::ConsultarSAT, {}, "08000"},
        // TesteFimAFim
        {"teste sem ativação", Setup::Factory, F::TesteFimAFim, {kCode, activationTest}, "09002"},
        {"teste com código errado", Setup::Activated, F::TesteFimAFim, {wrong, activationTest}, "09001"},
        {"teste de ativação", Setup::Activated, F::TesteFimAFim, {kCode, activationTest}, "09000"},
        // ConsultarStatusOperacional(MFE)
        {"status antes da ativação", Setup::Factory, F::ConsultarStatusOperacional, {wrong}, "10000"},
        {"status com código errado", Setup::Activated, F::ConsultarStatusOperacional, {wrong}, "10001"},
        {"status", Setup::Activated, F::ConsultarStatusOperacional, {kCode}, "10000"},
        {"status MFE com código errado",
         Setup::Activated,
         F::ConsultarStatusOperacionalMFE,
         {wrong},
         "10001"},
        {"status MFE", Setup::Activated, F::ConsultarStatusOperacionalMFE, {kCode}, "10000"},
        // ConsultarNumeroSessao (the setup's activation ran as session 101)
        {"sessão sem ativação", Setup::Factory, F::ConsultarNumeroSessao, {kCode, 1}, "11002"},
        {"sessão com código errado", Setup::Activated, F::ConsultarNumeroSessao, {wrong, 101}, "11001"},
        {"sessão inexistente", Setup::Activated, F::ConsultarNumeroSessao, {kCode, 424242}, "11003"},
        {"sessão da ativação", Setup::Activated, F::ConsultarNumeroSessao, {kCode, 101}, "04000"},
        // AssociarAssinatura
        {"associar", Setup::Activated, F::AssociarAssinatura, {kCode, kShCnpj + kCnpj, kSignature}, "13000"},
        {"associar sem ativação",
         Setup::Factory,
         F::AssociarAssinatura,
         {kCode, kShCnpj + kCnpj, kSignature},
         "13001"},
        {"associar com código errado",
         Setup::Activated,
         F::AssociarAssinatura,
         {wrong, kShCnpj + kCnpj, kSignature},
         "13001"},
        {"associar assinatura curta",
         Setup::Activated,
         F::AssociarAssinatura,
         {kCode, kShCnpj + kCnpj, std::string(343, 'S')},
         "13003"},
        {"associar cnpjValue curto",
         Setup::Activated,
         F::AssociarAssinatura,
         {kCode, kShCnpj + kCnpj.substr(1), kSignature},
         "13004"},
        {"associar outro contribuinte",
         Setup::Activated,
         F::AssociarAssinatura,
         {kCode, kShCnpj + kOtherCnpj, kSignature},
         "13007"},
        // AtualizarSoftwareSAT
        {"atualizar", Setup::Activated, F::AtualizarSoftwareSAT, {kCode}, "14000"},
        {"atualizar com código errado", Setup::Activated, F::AtualizarSoftwareSAT, {wrong}, "14001"},
        // ExtrairLogs
        {"logs antes da ativação", Setup::Factory, F::ExtrairLogs, {wrong}, "15000"},
        {"logs", Setup::Activated, F::ExtrairLogs, {kCode}, "15000"},
        {"logs com código errado", Setup::Activated, F::ExtrairLogs, {wrong}, "15001"},
        // BloquearSAT / DesbloquearSAT
        {"bloquear", Setup::Activated, F::BloquearSAT, {kCode}, "16000"},
        {"bloquear de novo", Setup::Blocked, F::BloquearSAT, {kCode}, "16002"},
        {"bloquear com código errado", Setup::Activated, F::BloquearSAT, {wrong}, "16001"},
        {"bloquear sem ativação", Setup::Factory, F::BloquearSAT, {kCode}, "16001"},
        {"desbloquear", Setup::Blocked, F::DesbloquearSAT, {kCode}, "17000"},
        {"desbloquear desbloqueado", Setup::Activated, F::DesbloquearSAT, {kCode}, "17005"},
        {"desbloquear bloqueio SEFAZ", Setup::BlockedBySefaz, F::DesbloquearSAT, {kCode}, "17003"},
        {"desbloquear com código errado", Setup::Blocked, F::DesbloquearSAT, {wrong}, "17001"},
        // TrocarCodigoDeAtivacao
        {"trocar código",
         Setup::Activated,
         F::TrocarCodigoDeAtivacao,
         {kCode, 1, std::string("novo-codigo"), std::string("novo-codigo")},
         "18000"},
        {"trocar com código errado",
         Setup::Activated,
         F::TrocarCodigoDeAtivacao,
         {wrong, 1, std::string("novo-codigo"), std::string("novo-codigo")},
         "18001"},
        {"trocar com emergência",
         Setup::Activated,
         F::TrocarCodigoDeAtivacao,
         {std::string(mfe_emu::kDefaultEmergencyCode), 2, std::string("novo-codigo"),
          std::string("novo-codigo")},
         "18000"},
        {"trocar com emergência errada",
         Setup::Activated,
         F::TrocarCodigoDeAtivacao,
         {kCode, 2, std::string("novo-codigo"), std::string("novo-codigo")},
         "18002"},
        {"trocar com confirmação diferente",
         Setup::Activated,
         F::TrocarCodigoDeAtivacao,
         {kCode, 1, std::string("novo-codigo"), std::string("novo-Codigo")},
         "18099"},
        {"trocar por código curto",
         Setup::Activated,
         F::TrocarCodigoDeAtivacao,
         {kCode, 1, std::string("curto"), std::string("curto")},
         "18099"},
        // ConfigurarInterfaceDeRede(MFE)
        {"rede antes da ativação",
         Setup::Factory,
         F::ConfigurarInterfaceDeRede,
         {wrong, dhcpConfig()},
         "12000"},
        {"rede IP fixo", Setup::Activated, F::ConfigurarInterfaceDeRede, {kCode, kFixedIp}, "12000"},
        {"rede com código errado",
         Setup::Activated,
         F::ConfigurarInterfaceDeRede,
         {wrong, dhcpConfig()},
         "12001"},
        {"rede mal formada",
         Setup::Activated,
         F::ConfigurarInterfaceDeRede,
         {kCode, std::string("<config>")},
         "12002"},
        {"rede IP fixo sem endereço",
         Setup::Activated,
         F::ConfigurarInterfaceDeRede,
         {kCode, kFixedIpWithoutAddress},
         "12002"},
        {"rede GPRS recusada no SAT",
         Setup::Activated,
         F::ConfigurarInterfaceDeRede,
         {kCode, kGprs},
         "12002"},
        {"rede MFE com duas interfaces",
         Setup::Activated,
         F::ConfigurarInterfaceDeRedeMFE,
         {kCode, kFixedIp + "|" + kGprs + "||"},
         "12000"},
        {"rede MFE com cinco interfaces",
         Setup::Activated,
         F::ConfigurarInterfaceDeRedeMFE,
         {kCode, kFixedIp + "|" + kGprs + "|" + kFixedIp + "|" + kGprs + "|" + kFixedIp},
         "12002"},
        {"rede MFE GPRS sem APN",
         Setup::Activated,
         F::ConfigurarInterfaceDeRedeMFE,
         {kCode, kFixedIp + "|" + kGprsWithoutApn + "||"},
         "12002"},
    };
}

}  // namespace

// Each slot builds its own Device, so no state carries over between slots or table rows.
class TestEmulatorFunctions : public QObject {
    Q_OBJECT
private slots:
    // Runs every table row on its own new Device, so one row's state changes never reach another
    // row.
    void resultCodes() {
        for (const Row& row : rows()) {
            Device device;
            // The ConsultarNumeroSessao rows depend on this starting value, since the table places
            // the setup's activation at session 101.
            device.session = 100;
            QString lastKey;
            switch (row.setup) {
                case Setup::Factory:
                    break;
                case Setup::Activated:
                    device.activate();
                    break;
                case Setup::Associated:
                    device.associate();
                    break;
                case Setup::Blocked:
                    device.associate();
                    device.call(F::BloquearSAT, {kCode});
                    break;
                case Setup::BlockedBySefaz:
                    device.associate();
                    device.emulator->setBlockState(mfe_emu::kBlockedBySefaz);
                    break;
                case Setup::Sold:
                    // Field 8 of the sale reply is the sale key. It is kept so the kLastKey
                    // placeholder can name the sale this row just made.
                    lastKey = device.sell().value(8);
                    break;
            }
            // The copy lets placeholders be replaced without touching the row, which is only held
            // by const reference.
            std::vector<Arg> args = row.args;
            for (Arg& arg : args) {
                // Only string arguments equal to a whole placeholder are replaced, and integer
                // arguments are left alone. The certificates are fetched here because they only
                // exist once the Device and the current time are known.
                if (const auto* s = std::get_if<std::string>(&arg); s && *s == kLastKey)
                    arg = lastKey.toStdString();
                else if (s && *s == kDeviceCertificate)
                    arg = device.emulator->certificate();
                else if (s && *s == kOtherCertificate)
                    arg = mfe_emu::crypto::newIdentity("000000001", std::time(nullptr)).certificate;
            }
            // Cancellation data that the row leaves empty is built for the key being cancelled.
            if (row.function == F::CancelarUltimaVenda && std::get<std::string>(args[2]).empty())
                args[2] = cancellationXml(std::get<std::string>(args[1]));
            // The reply comes back as fields: field 0 holds the session number and field 1 the
            // result code.
            const QStringList fields = device.call(row.function, args);
            // Checked first so that at(1) below cannot run past a short reply.
            QVERIFY2(fields.size() >= 2, row.name);
            // On failure the message shows the row name and the first 200 characters of the
            // '|'-joined reply.
            QVERIFY2(fields.at(1) == QLatin1String(row.code),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(row.name),
                                                             fields.join(u'|').left(200))));
            // A found session comes back as it was stored, with its own session number.
            const bool storedAnswer =
                row.function == F::ConsultarNumeroSessao && !fields.at(1).startsWith(u"11");
            // A found session is echoed with its own stored number, e.g. the args' 101. Otherwise,
            // including 11xxx errors, the reply carries the Device's session after the call.
            const std::int32_t expectedSession =
                storedAnswer ? std::get<std::int32_t>(args[1]) : device.session;
            // The session is zero-padded to six digits, e.g. 101 becomes "000101".
            QVERIFY2(fields.at(0) == QString::number(expectedSession).rightJustified(6, u'0'), row.name);
        }
    }

    // Changes of state that later calls must see.
    void blockAndUnblockChangeTheState() {
        // Associated first so that the final sale can succeed once the device is unblocked.
        Device d;
        d.associate();
        QCOMPARE(d.call(F::BloquearSAT, {kCode}).at(1), QStringLiteral("16000"));
        // Field 27 of the status reply reads "2" while blocked and "0" after unblocking.
        QCOMPARE(d.call(F::ConsultarStatusOperacional, {kCode}).at(27), QStringLiteral("2"));
        // While blocked, cancellation gives 07003 even for the unknown key "CFe0", so the block
        // decides this result rather than the key.
        QCOMPARE(d.call(F::CancelarUltimaVenda, {kCode, std::string("CFe0"), std::string()}).at(1),
                 QStringLiteral("07003"));
        QCOMPARE(d.call(F::DesbloquearSAT, {kCode}).at(1), QStringLiteral("17000"));
        QCOMPARE(d.call(F::ConsultarStatusOperacional, {kCode}).at(27), QStringLiteral("0"));
        // Proves unblocking fully restores sales, not just the status field.
        QCOMPARE(d.call(F::EnviarDadosVenda, {kCode, defaultSale()}).at(1), QStringLiteral("06000"));
    }

    // Changes the code through the emergency path (subcommand 2) and then checks that only the new
    // code is accepted.
    void newCodeReplacesTheOldOne() {
        Device d;
        d.activate();
        const std::string novo = "codigo-novo-1";
        QCOMPARE(
            d.call(F::TrocarCodigoDeAtivacao, {std::string(mfe_emu::kDefaultEmergencyCode), 2, novo, novo})
                .at(1),
            QStringLiteral("18000"));
        // The old kCode is now refused with 16001, which also leaves the device unblocked for the
        // next call.
        QCOMPARE(d.call(F::BloquearSAT, {kCode}).at(1), QStringLiteral("16001"));
        QCOMPARE(d.call(F::BloquearSAT, {novo}).at(1), QStringLiteral("16000"));
    }

    // With subcommand 2, activation stops at 04006. Sales stay refused as not activated (06002)
    // until the device's own certificate is sent, after which activation reports itself as already
    // done (04003).
    void icpBrasilActivationCompletesWithTheCertificate() {
        Device d;
        QCOMPARE(d.call(F::AtivarSAT, {2, kCode, kCnpj, kCuf}).at(1), QStringLiteral("04006"));
        QCOMPARE(d.call(F::EnviarDadosVenda, {kCode, defaultSale()}).at(1), QStringLiteral("06002"));
        QCOMPARE(d.call(F::ComunicarCertificadoICPBRASIL, {kCode, d.emulator->certificate()}).at(1),
                 QStringLiteral("05000"));
        QCOMPARE(d.call(F::AtivarSAT, {1, kCode, kCnpj, kCuf}).at(1), QStringLiteral("04003"));
    }

    // Two sales are made, so the first one is no longer the last and can never be cancelled.
    void onlyTheLastSaleCanBeCancelledOnce() {
        Device d;
        const QString first = d.sell().value(8);
        const QString second = d.call(F::EnviarDadosVenda, {kCode, defaultSale()}).value(8);
        // The keys must differ, otherwise the 07002 below could not tell "not the last sale" apart
        // from a repeat.
        QVERIFY(first != second);
        QCOMPARE(
            d.call(F::CancelarUltimaVenda, {kCode, first.toStdString(), cancellationXml(first.toStdString())})
                .at(1),
            QStringLiteral("07002"));
        const auto cancel = [&] {
            return d.call(F::CancelarUltimaVenda,
                          {kCode, second.toStdString(), cancellationXml(second.toStdString())});
        };
        // The first cancellation succeeds and the repeat gets 07002, so a cancelled sale no longer
        // counts as cancellable.
        QCOMPARE(cancel().at(1), QStringLiteral("07000"));
        QCOMPARE(cancel().at(1), QStringLiteral("07002"));
    }

    // The emulator's clock reads the local now through the captured reference, so moving now
    // forward ages the sale without waiting.
    void cancellationWindowIsThirtyMinutes() {
        Device d;
        std::time_t now = std::time(nullptr);
        d.emulator->setClock([&now] { return now; });
        const std::string key = d.sell().value(8).toStdString();
        // Thirty-one minutes is past the thirty minutes in the test name, so the cancellation is
        // refused with 07002.
        now += 31 * 60;
        QCOMPARE(d.call(F::CancelarUltimaVenda, {kCode, key, cancellationXml(key)}).at(1),
                 QStringLiteral("07002"));
    }
};

// Builds main without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEmulatorFunctions)
#include "test_emulator_functions.moc"
