#include "core/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

#include "core/platform.h"

namespace atomic_file {

bool write(const QString& path, const QByteArray& bytes, Access access, QString* error) {
    const bool ownerOnly = access == Access::OwnerOnly;
    // The old content holds the same kind of secret: it is closed to others first, and the
    // temporary file, which takes the mode of the file it replaces, is then closed from the start.
    if (ownerOnly && QFileInfo::exists(path)) platform::restrictToOwner(path);
    QSaveFile file(path);
    bool ok = false;
    {
        std::optional<platform::OwnerOnlyCreation> ownerOnlyCreation;
        if (ownerOnly) ownerOnlyCreation.emplace();
        ok = file.open(QIODevice::WriteOnly);
    }
    if (ok && ownerOnly) ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ok) ok = file.write(bytes) == bytes.size();
    if (ok) ok = file.commit();
    if (!ok) {
        if (error) *error = file.errorString();
        file.cancelWriting();
    }
    return ok;
}

int removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + "\\.[A-Za-z0-9]{6}"));
    int removed = 0;
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!temporaryName.match(name).hasMatch()) continue;
        const QString candidate = dir.filePath(name);
        if (platform::entryStamp(candidate).type != platform::EntryType::Regular) continue;
        if (QFile::remove(candidate)) ++removed;
    }
    return removed;
}

}  // namespace atomic_file
