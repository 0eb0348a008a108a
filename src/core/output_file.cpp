/*
 * Writes files the user names. write() hands the work to the platform layer and turns its outcome
 * into a Result. replace() resolves a symbolic link itself, checks the type of the entry it
 * reaches, then writes atomically. A refusal puts a Portuguese message in *reason; a failure puts
 * the writer's own error there.
 */
#include "core/output_file.h"

#include <QFileInfo>

#include "core/platform.h"
#include "core/platform_output.h"

namespace output_file {

namespace {

QString msgPasta() {
    return QStringLiteral("O nome indica uma pasta, não um arquivo; nada foi gravado.");
}

QString msgEspecial() {
    return QStringLiteral(
        "O nome indica um dispositivo, um pipe ou um socket, não um arquivo comum; nada foi gravado nem "
        "substituído.");
}

Result recusa(const QString& motivo, QString* reason) {
    if (reason) *reason = motivo;
    return Result::Refused;
}

}  // namespace

Result write(const QString& path, const QByteArray& bytes, atomic_file::Access access, QString* reason) {
    QString error;
    // Only OwnerOnly access asks the platform for owner-only permissions; any other access writes
    // the file as shared.
    switch (platform::writeRegularFile(path, bytes, access == atomic_file::Access::OwnerOnly, &error)) {
        case platform::OutputResult::Written:
            return Result::Written;
        case platform::OutputResult::Folder:
            return recusa(msgPasta(), reason);
        case platform::OutputResult::NotRegular:
            return recusa(msgEspecial(), reason);
        case platform::OutputResult::Failed:
            // The switch ends here so that the platform's error text is copied below.
            break;
    }
    if (reason) *reason = error;
    return Result::Failed;
}

Result replace(const QString& path, const QByteArray& bytes, QString* reason) {
    QString alvo = path;
    const QFileInfo nome(path);
    if (nome.isSymbolicLink()) {
        // Followed to its end; a link to nothing yet makes the file where it points.
        alvo = nome.canonicalFilePath();
        // canonicalFilePath is empty when the link points to nothing that exists; symLinkTarget
        // still gives the path it names.
        if (alvo.isEmpty()) alvo = nome.symLinkTarget();
    }
    // Only a missing or regular entry is written. A link still found at the target, or any other
    // entry, is refused, and a folder gets the folder message.
    switch (platform::entryStamp(alvo).type) {
        case platform::EntryType::Missing:
        case platform::EntryType::Regular:
            break;
        case platform::EntryType::SymLink:
        case platform::EntryType::Other:
            return recusa(QFileInfo(alvo).isDir() ? msgPasta() : msgEspecial(), reason);
    }
    QString error;
    if (atomic_file::write(alvo, bytes, atomic_file::Access::Shared, &error)) return Result::Written;
    if (reason) *reason = error;
    return Result::Failed;
}

}  // namespace output_file
