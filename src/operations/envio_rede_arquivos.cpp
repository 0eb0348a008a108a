/*
 * Writes or removes a network send's configuration files, then reads each written one back, so
 * what is later sent is what actually lies on disk.
 */
#include "operations/envio_rede_arquivos.h"

#include <QDir>
#include <QFile>

#include "core/atomic_file.h"
#include "core/user_file.h"

namespace envio_rede {

ArquivosGravados gravaArquivos(const QString& pasta, const QList<Arquivo>& arquivos) {
    const QDir dir(pasta);
    for (const Arquivo& a : arquivos) {
        const QString path = dir.filePath(a.nome);
        if (!a.conteudo) {
            QFile::remove(path);  // one that cannot be removed is not read back, so not sent
            continue;
        }
        QString erro;
        if (!atomic_file::write(path, *a.conteudo, atomic_file::Access::OwnerOnly, &erro))
            return {msgNaoGravado(a.nome, erro), {}};
    }

    // The read-back starts only after every file has been written or removed. It keeps one slot
    // per file in the input order, with nullopt for a removed file, so the indices match the input
    // list.
    ArquivosGravados gravados;
    for (const Arquivo& a : arquivos) {
        if (!a.conteudo) {
            gravados.textos.append(std::nullopt);
            continue;
        }
        const UserFile lido = readUserFileWithoutLineBreaks(dir.filePath(a.nome));
        if (const auto falha = msgLeitura(a.nome, lido)) return {falha, {}};
        gravados.textos.append(lido.bytes);
    }
    return gravados;
}

}  // namespace envio_rede
