// The administration operations without a window: activation, association, block, unblock and
// software update, code change. Their checks in order, what they send and what they make of the
// device's answers.
#include <QTest>

#include "core/assinatura_arquivo.h"
#include "operations/associacao.h"
#include "operations/ativacao.h"
#include "operations/operacao_com_codigo.h"
#include "operations/troca_codigo.h"
#include "support/recording_device.h"
#include "support/sent_request.h"

namespace {

// The fallback text handed to each reader; among these operations only activation shows it, in
// place of a busy answer.
const QString kFalha = QStringLiteral("Falha na comunicação.");
// This is the refusal for a code shorter than 8 characters after trimming, shared by activation,
// association and the operations that take a code.
const QString kCurto = QStringLiteral("Código de Ativação deve ter no mínimo 8 caracteres.");
// The check digits of this CNPJ pass; "11222333000182" differs only in the last digit and is
// refused.
const QString kCnpj = QStringLiteral("11222333000181");
const QString kSoftwareHouse = QStringLiteral("61099834000190");
// Exactly 8 characters, the shortest code accepted.
const QString kCodigo = QStringLiteral("abcdefgh");

// A refusal as the tests write it: the field as an int, so one column serves every operation.
struct Esperada {
    // When the message is empty, comparaRecusa only asserts that there is no refusal, and the
    // other members go unchecked.
    QString mensagem;  // empty: no refusal
    // Each operation has its own Campo enum; storing it as an int lets one Esperada type serve
    // them all.
    int campo = -1;
    // The defaults, false and true, fit most refusals; rows override them in member order.
    bool esvazia = false;
    bool foca = true;
};

template <typename Campo>
void comparaRecusa(const std::optional<Recusa<Campo>>& recusa, const Esperada& esperada) {
    // An empty expected message means no refusal; the unexpected refusal's text, if any, is
    // printed on failure.
    if (esperada.mensagem.isEmpty()) {
        QVERIFY2(!recusa, qPrintable(recusa ? recusa->mensagem : QString()));
        return;
    }
    QVERIFY(recusa);
    QCOMPARE(recusa->mensagem, esperada.mensagem);
    // The enum is cast so that it compares with the int the row stored.
    QCOMPARE(int(recusa->campo), esperada.campo);
    QCOMPARE(recusa->esvazia, esperada.esvazia);
    QCOMPARE(recusa->foca, esperada.foca);
}

}  // namespace

// Registers these types so that they can be data-table columns.
Q_DECLARE_METATYPE(Esperada)
Q_DECLARE_METATYPE(ativacao::Entrada)
Q_DECLARE_METATYPE(associacao::Entrada)
Q_DECLARE_METATYPE(troca_codigo::Entrada)

class TestOperacoesAdministracao : public QObject {
    Q_OBJECT
private slots:
    // Activation

    void ativacaoChecks_data() {
        QTest::addColumn<ativacao::Entrada>("entrada");
        QTest::addColumn<Esperada>("esperada");
        using C = ativacao::Campo;
        const QString erroConf = QStringLiteral("Erro na confirmação do Código de Ativação.");
        const QString cnpjInvalido = QStringLiteral("CNPJ inválido.");
        const QString ufInvalida = QStringLiteral("UF inválida.");
        // The last member is fixed at 0; ativacaoSubCommand shows it maps 0, 1 and 2 to
        // sub-commands 1, 2 and 3.
        auto e = [](QString codigo, QString conf, QString cnpj, int uf) {
            return ativacao::Entrada{codigo, conf, cnpj, uf, 0};
        };
        // Trimming removes spaces and the tab alike, which leaves "abc1234": 7 characters.
        QTest::newRow("code of 7 inside blanks")
            << e("  abc1234 \t", kCodigo, kCnpj, 5) << Esperada{kCurto, int(C::Codigo), true};
        // The CNPJ "1" and the UF -1 are also invalid, yet the confirmation's length is reported
        // first, so the order is code, then confirmation, then the rest.
        QTest::newRow("short confirmation, after the code")
            << e(kCodigo, "abcdefg", "1", -1) << Esperada{kCurto, int(C::Confirmacao), true};
        // The comparison is case-sensitive, and the refusal points at both codes.
        QTest::newRow("case differs")
            << e(kCodigo, "ABCDEFGH", kCnpj, 5) << Esperada{erroConf, int(C::Codigos), true};
        // A CNPJ of one repeated digit is refused; esvazia stays false, unlike the code refusals.
        QTest::newRow("equal digits")
            << e(kCodigo, kCodigo, "11111111111111", 5) << Esperada{cnpjInvalido, int(C::Cnpj), false};
        // The UF of -1 is invalid too, but the CNPJ is checked before it.
        QTest::newRow("wrong check digit, before the state")
            << e(kCodigo, kCodigo, "11222333000182", -1) << Esperada{cnpjInvalido, int(C::Cnpj), false};
        QTest::newRow("no state") << e(kCodigo, kCodigo, kCnpj, -1)
                                  << Esperada{ufInvalida, int(C::Uf), false};
        // The states are indexed 0 to 26; 27 is past the end, while 26 is accepted below.
        QTest::newRow("past the list")
            << e(kCodigo, kCodigo, kCnpj, 27) << Esperada{ufInvalida, int(C::Uf), false};
        // Both sides are trimmed before comparing, so a trailing blank on one of them still
        // matches.
        QTest::newRow("a blank on one side only is the same code")
            << e(QStringLiteral("Cod-8chr "), QStringLiteral("Cod-8chr"), kCnpj, 0) << Esperada{};
        // 32 characters are accepted, so the code has no upper limit up to that length.
        const QString longo(32, QLatin1Char('x'));
        QTest::newRow("32 characters") << e(longo, longo, kCnpj, 26) << Esperada{};
    }
    void ativacaoChecks() {
        QFETCH(ativacao::Entrada, entrada);
        QFETCH(Esperada, esperada);
        comparaRecusa(ativacao::valida(entrada), esperada);
    }

    // The state's place in the list is stored, its IBGE code is sent; the code goes trimmed.
    void ativacaoRequest_data() {
        // uf is the state's index in the list, and cUF is the code sent for it: index 5 gives 23,
        // 0 gives 12, 26 gives 17.
        QTest::addColumn<int>("uf");
        QTest::addColumn<int>("cUF");
        QTest::newRow("CE") << 5 << 23;
        QTest::newRow("AC") << 0 << 12;
        QTest::newRow("TO") << 26 << 17;
    }
    void ativacaoRequest() {
        QFETCH(int, uf);
        QFETCH(int, cUF);
        // A leading blank and a trailing tab surround the code; the third argument must come out
        // trimmed.
        const ativacao::Entrada e{QStringLiteral(" Cod-8chr\t"), QStringLiteral("Cod-8chr"), kCnpj, uf, 0};
        const RecordingDevice::Call c = sentToDevice(ativacao::pedido(e));
        QCOMPARE(c.function, MfeFunction::AtivarSAT);
        // Argument 0 is the sub-command, 1 for the default type 0.
        QCOMPARE(c.integer(0), 1);
        QCOMPARE(c.text(1), QStringLiteral("Cod-8chr"));
        QCOMPARE(c.text(2), kCnpj);
        QCOMPARE(c.integer(3), cUF);
        // The parameters keep the list index as text, not the code sent.
        const ativacao::Parametros p = ativacao::parametros(e);
        QCOMPARE(p.cnpjContribuinte, kCnpj);
        QCOMPARE(p.uf, QString::number(uf));
    }

    void ativacaoSubCommand() {
        // Each type 0, 1 and 2 sends sub-command 1, 2 and 3, respectively.
        for (const auto& [tipo, subComando] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}}) {
            const ativacao::Entrada e{kCodigo, kCodigo, kCnpj, 5, tipo};
            QCOMPARE(sentToDevice(ativacao::pedido(e)).integer(0), subComando);
        }
    }

    void ativacaoAnswers_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        // On 04000 the device's text is replaced by a fixed message.
        QTest::newRow("activated")
            << "1|04000|Ativado corretamente|||CSR"
            << QStringList{
                   QStringLiteral("MFE Ativado corretamente, faltando associá-lo ao Aplic. Comercial.")};
        // A busy answer, 04098, shows the fallback text instead of the device's.
        QTest::newRow("busy") << "1|04098|SAT em processamento. Tente novamente.||" << QStringList{kFalha};
        // fromLatin1 turns the UTF-8 bytes into two characters each, and le must decode them again
        // as UTF-8 to get "não".
        QTest::newRow("refused, the device's text re-read as UTF-8")
            << QString::fromLatin1("1|04002|SEFAZ n\xC3\xA3o reconhece||")
            << QStringList{QStringLiteral("SEFAZ não reconhece")};
        // With no message field, nothing is shown, not even the code.
        QTest::newRow("code without message") << "1|04003" << QStringList{};
        QTest::newRow("single field") << "Diretórios do Integrador não estão presentes." << QStringList{};
    }
    void ativacaoAnswers() {
        QFETCH(QString, retorno);
        QFETCH(QStringList, mensagens);
        const Desfecho d = ativacao::le(Resposta(retorno), kFalha);
        QCOMPARE(d.mensagens, mensagens);
        // Activation never asks to forget the code and gives no lines, whatever the answer.
        QVERIFY(!d.esqueceCodigo);
        QVERIFY(!d.linhas);
    }

    // Association

    void associacaoChecks_data() {
        QTest::addColumn<associacao::Entrada>("entrada");
        QTest::addColumn<Esperada>("esperada");
        using C = associacao::Campo;
        using F = associacao::Forma;
        // An AssinaturaLida pairs the file's text, if any, with a reading error. The first two
        // have no text; vazio has empty text and no error.
        const AssinaturaLida ausente{std::nullopt, msgArquivoAssinaturaAusente()};
        const AssinaturaLida ilegivel{std::nullopt, msgArquivoAssinaturaIlegivel()};
        const AssinaturaLida vazio{QString(), QString()};
        const QString preencha =
            QStringLiteral("O campo \"Assinatura da Aplic. Comercial\" deve ser preenchido!");
        // The taxpayer's CNPJ is checked first: the code is empty and the file missing as well
        // here.
        QTest::newRow("taxpayer first")
            << associacao::Entrada{"", "11222333000182", "1", F::Arquivo, "", ausente}
            << Esperada{"CNPJ Contribuinte inválido.", int(C::CnpjContribuinte)};
        // The software house's CNPJ comes next, before the signature.
        QTest::newRow("software house")
            << associacao::Entrada{"", kCnpj, "11111111111111", F::Texto, "", {}}
            << Esperada{"CNPJ Software House inválido.", int(C::CnpjSoftwareHouse)};
        // The signature file is checked before the code, which is still empty in this row.
        QTest::newRow("no file, before the code")
            << associacao::Entrada{"", kCnpj, kSoftwareHouse, F::Arquivo, "nao-existe.txt", ausente}
            << Esperada{msgArquivoAssinaturaAusente(), int(C::Assinatura)};
        QTest::newRow("unreadable file")
            << associacao::Entrada{kCodigo, kCnpj, kSoftwareHouse, F::Arquivo, "a.txt", ilegivel}
            << Esperada{msgArquivoAssinaturaIlegivel(), int(C::Assinatura)};
        // The code is checked after the signature; trimmed, it has 7 characters.
        QTest::newRow("short code") << associacao::Entrada{" abc1234 ", kCnpj, kSoftwareHouse,
                                                           F::Texto,    "",    {}}
                                    << Esperada{kCurto, int(C::Codigo), true};
        // A typed signature is trimmed before the empty check, so blanks alone are refused.
        QTest::newRow("blank signature")
            << associacao::Entrada{kCodigo, kCnpj, kSoftwareHouse, F::Texto, "   ", {}}
            << Esperada{preencha, int(C::Assinatura)};
        // The file was read and holds nothing, and that still passes.
        QTest::newRow("an empty file passes: the path is what must be filled")
            << associacao::Entrada{kCodigo, kCnpj, kSoftwareHouse, F::Arquivo, "vazio.txt", vazio}
            << Esperada{};
    }
    void associacaoChecks() {
        QFETCH(associacao::Entrada, entrada);
        QFETCH(Esperada, esperada);
        comparaRecusa(associacao::valida(entrada), esperada);
    }

    void associacaoRequest_data() {
        QTest::addColumn<associacao::Entrada>("entrada");
        QTest::addColumn<QString>("assinatura");
        using F = associacao::Forma;
        // The typed signature and the code are both sent trimmed.
        QTest::newRow("typed, trimmed")
            << associacao::Entrada{" " + kCodigo, kCnpj, kSoftwareHouse, F::Texto, "  QUJD  ", {}} << "QUJD";
        // The file's text, not its path; its lines joined as they are.
        QTest::newRow("from a file")
            << associacao::Entrada{kCodigo,
                                   kCnpj,
                                   kSoftwareHouse,
                                   F::Arquivo,
                                   "assinatura.txt",
                                   AssinaturaLida{QStringLiteral("  AAAABBÇBCCCC "), QString()}}
            << "  AAAABBÇBCCCC ";
    }
    void associacaoRequest() {
        QFETCH(associacao::Entrada, entrada);
        QFETCH(QString, assinatura);
        const RecordingDevice::Call c = sentToDevice(associacao::pedido(entrada));
        QCOMPARE(c.function, MfeFunction::AssociarAssinatura);
        QCOMPARE(c.text(0), kCodigo);
        // The second argument is the two CNPJs joined with no separator, 28 digits.
        QCOMPARE(c.text(1), kSoftwareHouse + kCnpj);  // the software house first
        QCOMPARE(c.text(2), assinatura);
        const associacao::Parametros p = associacao::parametros(entrada);
        // The parameters keep the same signature text that was sent.
        QCOMPARE(p.assinatura, assinatura);
        QCOMPARE(p.cnpjSoftwareHouse, kSoftwareHouse);
    }

    void associacaoAnswers_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        // A warning of 0000 is left out, so only "code: message" is shown.
        QTest::newRow("no warning") << "1|13000|0000|Assinatura do AC registrada||"
                                    << QStringList{"13000: Assinatura do AC registrada"};
        // A warning other than 0000 is shown in brackets before the message.
        QTest::newRow("warning in brackets") << "1|13004|0001|Erro de validacao do conteudo||"
                                             << QStringList{"13004: [0001] Erro de validacao do conteudo"};
        // Here the busy text sits where a warning goes, and the next field is empty. It therefore
        // lands in the brackets, followed by a trailing space.
        QTest::newRow("busy is shown like any other answer")
            << "1|13098|SAT em processamento. Tente novamente.||"
            << QStringList{"13098: [SAT em processamento. Tente novamente.] "};
        // When the answer ends before the message, nothing is shown.
        QTest::newRow("ends before the message") << "1|13000|0000" << QStringList{};
    }
    void associacaoAnswers() {
        QFETCH(QString, retorno);
        QFETCH(QStringList, mensagens);
        QCOMPARE(associacao::le(Resposta(retorno), kFalha).mensagens, mensagens);
    }

    // Block, unblock, software update

    void comCodigoRequests_data() {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<int>("funcao");
        using O = operacao_com_codigo::Operacao;
        // Each operation maps to its own device function; the code is its only input.
        QTest::newRow("block") << int(O::Bloqueio) << int(MfeFunction::BloquearSAT);
        QTest::newRow("unblock") << int(O::Desbloqueio) << int(MfeFunction::DesbloquearSAT);
        QTest::newRow("software update")
            << int(O::AtualizacaoSoftware) << int(MfeFunction::AtualizarSoftwareSAT);
    }
    void comCodigoRequests() {
        QFETCH(int, operacao);
        QFETCH(int, funcao);
        namespace op = operacao_com_codigo;
        const op::Entrada curto{op::Operacao(operacao), QStringLiteral(" abc1234 ")};
        // Unlike the other code refusals, this one asks for no focus.
        comparaRecusa(op::valida(curto), Esperada{kCurto, int(op::Campo::Codigo), true, false});

        // The tab and the trailing blanks are trimmed before sending.
        const op::Entrada entrada{op::Operacao(operacao), QStringLiteral("\tabcdefgh  ")};
        comparaRecusa(op::valida(entrada), Esperada{});
        const RecordingDevice::Call c = sentToDevice(op::pedido(entrada));
        QCOMPARE(int(c.function), funcao);
        // Exactly one argument is sent: the trimmed code.
        QCOMPARE(c.args.size(), 1);
        QCOMPARE(c.text(0), kCodigo);
    }

    void comCodigoAnswers_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        // Success and refusal share the "code: message" form.
        QTest::newRow("success") << "1|16000|Equipamento SAT bloqueado com sucesso||"
                                 << QStringList{"16000: Equipamento SAT bloqueado com sucesso"};
        QTest::newRow("refusal") << "1|14001|Codigo de ativacao invalido||"
                                 << QStringList{"14001: Codigo de ativacao invalido"};
        // The busy code is not replaced by the fallback here, unlike activation.
        QTest::newRow("busy is shown like any other answer")
            << "1|17098|SAT em processamento. Tente novamente.||"
            << QStringList{"17098: SAT em processamento. Tente novamente."};
        // With only two fields, nothing is shown.
        QTest::newRow("two fields show nothing") << "1|17000" << QStringList{};
    }
    void comCodigoAnswers() {
        QFETCH(QString, retorno);
        QFETCH(QStringList, mensagens);
        const Desfecho d = operacao_com_codigo::le(Resposta(retorno), kFalha);
        QCOMPARE(d.mensagens, mensagens);
        QVERIFY(!d.esqueceCodigo);
    }

    // Code change

    void trocaChecks_data() {
        QTest::addColumn<troca_codigo::Entrada>("entrada");
        QTest::addColumn<Esperada>("esperada");
        // Every refusal in this table points at the new code.
        const int novo = int(troca_codigo::Campo::NovoCodigo);
        // The new code is measured after trimming, which leaves 7 characters.
        QTest::newRow("new code of 7 after trimming")
            << troca_codigo::Entrada{"atual-1234", false, " novo123 ", "novo123"}
            << Esperada{"Novo código de ativação deve ter no mínimo 8 caracteres.", novo, true};
        QTest::newRow("case differs")
            << troca_codigo::Entrada{"atual-1234", false, "novo1234", "NOVO1234"}
            << Esperada{"Erro na confirmação do novo Código de Ativação.", novo, true};
        // The current code may be empty, and the blanks on either side of the new one are trimmed
        // before the two are compared.
        QTest::newRow("the current code is not measured")
            << troca_codigo::Entrada{"", false, "novo-1234 ", " novo-1234"} << Esperada{};
    }
    void trocaChecks() {
        QFETCH(troca_codigo::Entrada, entrada);
        QFETCH(Esperada, esperada);
        comparaRecusa(troca_codigo::valida(entrada), esperada);
    }

    void trocaRequest() {
        // The flag decides the second argument: 2 for emergency, 1 otherwise.
        for (const bool emergencia : {false, true}) {
            const troca_codigo::Entrada e{QStringLiteral(" atual "), emergencia, QStringLiteral("novo-1234 "),
                                          QStringLiteral(" novo-1234")};
            const RecordingDevice::Call c = sentToDevice(troca_codigo::pedido(e));
            QCOMPARE(c.function, MfeFunction::TrocarCodigoDeAtivacao);
            // The current code is sent trimmed too.
            QCOMPARE(c.text(0), QStringLiteral("atual"));
            QCOMPARE(c.integer(1), emergencia ? 2 : 1);
            QCOMPARE(c.text(2), QStringLiteral("novo-1234"));
            // The confirmation is sent as the fourth argument, trimmed like the new code.
            QCOMPARE(c.text(3), QStringLiteral("novo-1234"));
        }
    }

    void trocaAnswers_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("trocado");
        // Only 18000 with its message counts as a change.
        QTest::newRow("changed") << "1|18000|Codigo de ativacao alterado com sucesso||"
                                 << QStringList{"18000: Codigo de ativacao alterado com sucesso"} << true;
        QTest::newRow("wrong emergency code")
            << "1|18002|Codigo de emergencia incorreto||"
            << QStringList{"18002: Codigo de emergencia incorreto"} << false;
        QTest::newRow("busy") << "1|18098|SAT em processamento. Tente novamente.||"
                              << QStringList{"18098: SAT em processamento. Tente novamente."} << false;
        // Too short a response is a failed change: no message, the page stays open.
        QTest::newRow("success code without its message") << "1|18000" << QStringList{} << false;
        // A single field with no code is no change.
        QTest::newRow("single field")
            << "Diretórios do Integrador não estão presentes." << QStringList{} << false;
    }
    void trocaAnswers() {
        QFETCH(QString, retorno);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, trocado);
        const troca_codigo::Desfecho r = troca_codigo::le(Resposta(retorno), kFalha);
        QCOMPARE(r.mensagens, mensagens);
        // trocado follows the code only when the message is also present.
        QCOMPARE(r.trocado, trocado);
    }
};

QTEST_GUILESS_MAIN(TestOperacoesAdministracao)
#include "test_operacoes_administracao.moc"
