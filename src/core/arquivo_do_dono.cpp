#include "core/arquivo_do_dono.h"

#include <QSaveFile>

bool gravaArquivoDoDono(const QString& path, const QByteArray& bytes, QString* erro) {
    QSaveFile file(path);
    // The mode is set on the temporary file before anything is written, so the content is never
    // readable by others, not even for a moment, and the replaced file's mode is not inherited.
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                    file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        if (erro) *erro = file.errorString();
        file.cancelWriting();
    }
    return ok;
}
