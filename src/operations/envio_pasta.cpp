/*
 * Sends a folder's sale files one by one through a Chamada the caller supplies, and reports
 * progress, memo lines and CF-e storage through the optional Acompanhamento callbacks. valida
 * checks the folder and arquivos lists it. envia loops over the names, asks parar before each one,
 * and hands each path to enviaArquivo, whose outcome feeds one of the Resumo counters. An empty
 * optional from the call ends the loop and marks the summary interrupted. The closing separator
 * and summary line are written however the loop ended.
 */
#include "operations/envio_pasta.h"

#include <QDir>

#include "core/ansi_codec.h"
#include "core/conteudo_resposta.h"
#include "core/resposta_documento.h"
#include "core/tabela_resultados.h"
#include "core/user_file.h"
#include "operations/desfecho_cfe.h"

namespace envio_pasta {

namespace {

// Falhou covers an unreadable file, a busy device and an answer without a code.
enum class Envio { Enviado, Recusado, Falhou };

// One file; nothing when the folder must stop.
std::optional<Envio> enviaArquivo(const QString& codigo, const QString& path, const Chamada& chamada,
                                  const Acompanhamento& a, Resumo& resumo) {
    const auto linha = [&a](const QString& texto) {
        if (a.linha) a.linha(texto);
    };
    const UserFile arquivo = readUserFileWithoutLineBreaks(path);
    if (arquivo.status != FileReadStatus::Ok) {
        linha(fileReadMessage(path, arquivo));
        return Envio::Falhou;
    }
    const std::optional<Resposta> r = chamada(mfe::enviarDadosVenda(codigo, arquivo.bytes));
    if (!r) return std::nullopt;
    linha(ansi::reReadAsUtf8(r->retorno()));
    // A missing code or the busy code means the device gave no verdict, so the file counts as a
    // failure rather than a refusal.
    if (!r->codigo() || TabelaResultados::ocupado(*r->codigo())) return Envio::Falhou;
    const DocumentoNaResposta l = leituraVenda(*r);
    // Any code other than 06000 means the sale was refused; the wording comes from the parsed
    // document reading.
    if (!r->codigoIgual("06000")) {
        linha(mensagemRecusa(l));
        return Envio::Recusado;
    }
    linha(mensagemSucessoVenda(l));
    linha(QStringLiteral("Chave: ") + l.chave);
    if (l.naoDecodificado) linha(msgConteudoNaoDecodificado());
    // Once any file's CF-e is written, gravouCFe stays true even if later files fail.
    if (l.documento && a.gravaCFe && a.gravaCFe(*l.documento)) resumo.gravouCFe = true;
    return Envio::Enviado;
}

}  // namespace

std::optional<Recusa<Campo>> valida(const QString& pasta) {
    const QString p = pasta.trimmed();
    const auto recusa = [](const QString& mensagem) { return Recusa<Campo>{mensagem, Campo::Pasta, false}; };
    if (p.isEmpty()) return recusa(QStringLiteral("Escolha o diretório com os XMLs a serem transmitidos."));
    if (!QDir(p).exists())
        return recusa(QStringLiteral("Diretório: ") + p + QStringLiteral(" não foi encontrado!"));
    if (arquivos(p).isEmpty()) return recusa(QStringLiteral("Nenhum arquivo .xml no diretório: ") + p);
    return std::nullopt;
}

QStringList arquivos(const QString& pasta) {
    return QDir(pasta.trimmed()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

QString Resumo::texto() const {
    QString t =
        QStringLiteral("Enviados: %1, recusados: %2, com falha: %3").arg(enviados).arg(recusados).arg(falhas);
    if (interrompido)
        t += QStringLiteral(" (envio interrompido após %1 de %2 arquivos)").arg(feitos).arg(total);
    return t;
}

Resumo envia(const QString& codigo, const QString& pasta, const QStringList& nomes, const Chamada& chamada,
             const Acompanhamento& a) {
    const QDir dir(pasta.trimmed());
    Resumo resumo;
    resumo.total = int(nomes.size());
    const auto linha = [&a](const QString& texto) {
        if (a.linha) a.linha(texto);
    };
    for (const QString& nome : nomes) {
        // This is checked before each file, so a stop request takes effect between sends, never in
        // the middle of one.
        if (a.parar && a.parar()) {
            resumo.interrompido = true;
            break;
        }
        if (a.avanca) a.avanca(resumo.feitos + 1, nome);
        linha(separadorCFe());
        linha(QStringLiteral("%1 (%2 de %3)").arg(nome).arg(resumo.feitos + 1).arg(resumo.total));
        const std::optional<Envio> envio = enviaArquivo(codigo, dir.filePath(nome), chamada, a, resumo);
        if (!envio) {
            resumo.interrompido = true;
            break;
        }
        // feitos counts every file dealt with, so enviados + recusados + falhas always equals
        // feitos; the conditional picks which counter to increment.
        ++resumo.feitos;
        (*envio == Envio::Enviado    ? resumo.enviados
         : *envio == Envio::Recusado ? resumo.recusados
                                     : resumo.falhas)++;
    }
    linha(separadorCFe());
    linha(resumo.texto() + QLatin1Char('.'));
    return resumo;
}

}  // namespace envio_pasta
