#include "cli/executa.h"

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/fonte_codigo.h"
#include "cli/opcoes.h"
#include "cli/relato.h"
#include "core/profile_file.h"
#include "core/program_folders.h"
#include "operations/access_messages.h"

namespace {

// The access mode of this run: --dll or --integrador, otherwise the window's settings.
Acesso abreAcessoDaChamada(const QCommandLineParser& parser, const Ambiente& ambiente) {
    const WindowSettings janela = findWindowSettings(ambiente.pastaDoPrograma);
    const ProfileFile settings(janela.settingsFile);
    ModoAcesso modo = modoAcessoSalvo(settings);
    if (parser.isSet(opcoes::dll())) modo = ModoAcesso::Dll;
    if (parser.isSet(opcoes::integrador())) {
        if (parser.isSet(opcoes::pastaIntegrador()))
            return abreAcessoIntegrador(parser.value(opcoes::pastaIntegrador()));
        modo = ModoAcesso::Integrador;
    }
    if (ambiente.dispositivo) {
        // The device is given (tests): the mode still decides what a missing answer says.
        Acesso a;
        a.device = ambiente.dispositivo;
        a.msgFalhaComunicacao = modo == ModoAcesso::Integrador
                                    ? msgFalhaIntegrador()
                                    : msgFalhaDll(pastasDaDll(janela.libraryFolders));
        return a;
    }
    return abreAcesso(modo, settings, janela.libraryFolders);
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
        return saida::kUsoErrado;
    }
    if (!leitura.chamada) {
        *ambiente.saida << leitura.texto;
        ambiente.saida->flush();
        return saida::kSucesso;
    }
    const Comando& comando = *leitura.chamada->comando;
    Contexto c{comando, parser, leitura.chamada->argumentos, ambiente, {}, parser.isSet(opcoes::json()),
               {},      {}};
    if (comando.acessaDispositivo) c.acesso = abreAcessoDaChamada(parser, ambiente);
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
