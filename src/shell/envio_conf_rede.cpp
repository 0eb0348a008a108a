#include "shell/envio_conf_rede.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "core/atomic_file.h"
#include "core/codigo_ativacao.h"
#include "core/conf_rede_xml.h"
#include "core/resposta.h"
#include "core/tabela_resultados.h"
#include "core/user_file.h"
#include "device/device_request.h"
#include "shell/call_sequence.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/shared_state.h"

namespace envio_rede {

namespace {

// The network functions name no outcome of their own: every code shows the device's text, the busy
// code the communication failure.
const TabelaResultados kResultados{};

// The device's code and message; when the message field holds exactly four characters it is a
// notice code, and the field after it is the message. Nothing for a response too short to say.
std::optional<QString> mensagemDoMfe(const Resposta& r) {
    const auto codigo = r.codigo();
    const auto campo2 = r.campo(2);
    if (!codigo || !campo2) return std::nullopt;
    const int campoMensagem = campo2->size() == 4 ? 3 : 2;
    if (!r.has(campoMensagem)) return std::nullopt;
    return r.texto(1) + QStringLiteral(": ") + r.texto(campoMensagem);
}

}  // namespace

bool codigoAceito(PageHost& host, QLineEdit* codigo) {
    if (!codigoCurto(codigo->text())) return true;
    host.prompter().showMessage(msgCodigoCurto());
    codigo->clear();
    codigo->setFocus();
    return false;
}

void envia(PageHost& host, QLineEdit* codigo, Funcao funcao, const QList<Arquivo>& arquivos) {
    const QDir pasta(host.programFolder());
    for (const Arquivo& a : arquivos) {
        const QString path = pasta.filePath(a.nome);
        if (!a.conteudo) {
            QFile::remove(path);  // a file that cannot be removed is not sent either: see below
            continue;
        }
        QString erro;
        if (!atomic_file::write(path, *a.conteudo, atomic_file::Access::OwnerOnly, &erro)) {
            host.prompter().showMessage(
                QStringLiteral("Não foi possível gravar o arquivo %1: %2\n\rNada foi enviado ao MFE.")
                    .arg(a.nome, erro));
            return;
        }
    }

    QList<std::optional<QByteArray>> textos;
    for (int i = 0; i < arquivos.size(); ++i) {
        const Arquivo& a = arquivos[i];
        // Only the files written now are sent: one that should be gone but could not be removed
        // is stale.
        if (!a.conteudo && i > 0) {
            textos.append(std::nullopt);
            continue;
        }
        const UserFile lido = readUserFileWithoutLineBreaks(pasta.filePath(a.nome));
        switch (lido.status) {
            case FileReadStatus::Ok:
                break;
            case FileReadStatus::Missing:
                host.prompter().showMessage(QStringLiteral("Arquivo %1 não foi encontrado!").arg(a.nome));
                return;
            case FileReadStatus::Unreadable:
                host.prompter().showMessage(
                    QStringLiteral("Erro ao tentar acessar o arquivo %1!").arg(a.nome));
                return;
            case FileReadStatus::NotRegular:
            case FileReadStatus::TooLarge:
                host.prompter().showMessage(fileReadMessage(a.nome, lido));
                return;
        }
        textos.append(lido.bytes);
    }

    const QByteArray primeiro = textos.value(0).value_or(QByteArray());
    const DeviceRequest pedido = funcao == Funcao::Interface
                                     ? mfe::configurarInterfaceDeRede(codigo->text(), primeiro)
                                     : mfe::configurarInterfaceDeRedeMFE(
                                           codigo->text(), dadosConfiguracaoMFE(primeiro, textos.value(1)));
    CallOptions opcoes;
    opcoes.statusAfterReading = true;
    const bool chamou = host.calls().run(pedido, opcoes, [&host](const Resposta& r) {
        if (const auto falha = kResultados.mensagem(r, host.state().MsgFalhaComunicacao))
            host.prompter().showMessage(*falha);
        else if (const auto msg = mensagemDoMfe(r))
            host.prompter().showMessage(*msg);
    });
    if (chamou) codigo->clear();
}

}  // namespace envio_rede
