#include "cli/executa.h"

#include <QJsonValue>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/fonte_codigo.h"
#include "cli/opcoes.h"
#include "cli/relato.h"
#include "core/profile_file.h"
#include "core/program_folders.h"
#include "device/call_journal.h"
#include "operations/access_messages.h"
#include "operations/chamada.h"

namespace {

// The access of this run: --dll or --integrador, otherwise the window's settings, opened at once.
Acesso abreAcessoDaChamada(const QCommandLineParser& parser, const Ambiente& ambiente) {
    const WindowSettings janela = findWindowSettings(ambiente.pastaDoPrograma);
    DeviceChoice devices;
    // The device is given (tests): the mode still decides what a missing answer says.
    devices.device = ambiente.dispositivo;
    devices.versionReader = GetEXEVersionData;  // the report names the library's version
    Acesso acesso(janela.libraryFolders, janela.settingsFile, devices);
    ModoAcesso modo = modoAcessoSalvo(ProfileFile(janela.settingsFile));
    if (parser.isSet(opcoes::dll())) modo = ModoAcesso::Dll;
    if (parser.isSet(opcoes::integrador())) {
        if (parser.isSet(opcoes::pastaIntegrador())) {
            acesso.abreIntegrador(parser.value(opcoes::pastaIntegrador()));
            return acesso;
        }
        modo = ModoAcesso::Integrador;
    }
    acesso.abre(modo);
    return acesso;
}

}  // namespace

namespace {

int executaLinha(const QStringList& argumentos, Ambiente& ambiente) {
    QCommandLineParser parser;
    const LeituraDaLinha leitura = leLinha(parser, argumentos);
    if (!leitura.erro.isEmpty()) {
        *ambiente.erros << leitura.erro << '\n';
        ambiente.erros->flush();
        if (leitura.json) escreveErroDeUsoJson(*ambiente.saida, leitura.comando, leitura.erro);
        // A monitoring engine reads any status above 3 as a failure of its own: verificar's wrong
        // usage is UNKNOWN, as the plugins' conventions want.
        if (parser.positionalArguments().value(0) == QLatin1String("verificar")) return saida::plugin::kUnknown;
        return saida::kUsoErrado;
    }
    if (!leitura.chamada) {
        *ambiente.saida << leitura.texto;
        ambiente.saida->flush();
        return saida::kSucesso;
    }
    const Comando& comando = *leitura.chamada->comando;
    // The journal tells apart who called: this command, and verificar as a monitoring check.
    setJournalOrigin(QStringLiteral("linha de comando"), comando.nome);
    Contexto c{comando, parser, leitura.chamada->argumentos, ambiente, {}, parser.isSet(opcoes::json()),
               {},      {},     {}};
    if (comando.acessaDispositivo) {
        c.acesso.emplace(abreAcessoDaChamada(parser, ambiente));
        c.chamada = chamadaDireta(*c.acesso, [&c](const QString& motivo) {
            *c.ambiente.erros << comoTexto(motivo) << '\n';
            c.ambiente.erros->flush();
            // A script reading the JSON learns why nothing was asked: no library, or no mode chosen.
            if (c.json) {
                const QString falha = nomeDaFalha(c.acesso->falha());
                escreveRelato(c, Relato{std::nullopt, {motivo}, {}, {}, falha.isEmpty() ? std::nullopt : std::optional<QString>(falha)});
            }
        });
    }
    const QString arquivo = parser.value(opcoes::codigoArquivo());
    c.codigo = [&c, arquivo]() -> std::optional<QString> {
        const CodigoLido lido = leCodigo(arquivo, c.ambiente);
        if (!lido.codigo) {
            c.erroDoCodigo = lido.erro;
            *c.ambiente.erros << lido.erro << '\n';
            c.ambiente.erros->flush();
        }
        return lido.codigo;
    };
    return comando.executa(c);
}

}  // namespace

int executaCli(const QStringList& argumentos, Ambiente& ambiente) {
    const int status = executaLinha(argumentos, ambiente);
    // Output lost on its way (standard output closed, a full disk) fails the run, whatever the
    // command's own status: a script must not take a lost answer for a good one.
    if (const auto falha = falhaDaSaida(*ambiente.saida)) {
        *ambiente.erros << QStringLiteral("Erro ao escrever na saída padrão: ") << *falha << '\n';
        ambiente.erros->flush();
        return saida::kErroAoGravar;
    }
    return status;
}
