#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "core/platform.h"

namespace atomic_file {

namespace {

constexpr int kRandomLength = 6;

QString randomSuffix() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kRandomLength; ++i)
        suffix += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)]);
    return suffix;
}

// Writes the bytes into a new temporary file beside `path`; its name, or empty with *error set.
QString writeTemporary(const QString& path, const QByteArray& bytes, bool ownerOnly, QString* error) {
    const QFileInfo target(path);
    const QString prefix = target.absoluteDir().filePath(temporaryPrefix(target.fileName()));
    // A name already taken (a leftover, another writer) is passed over for another draw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = prefix + randomSuffix();
        switch (platform::writeNewFile(temporary, bytes, ownerOnly, error)) {
            case platform::NewFileResult::Written:
                return temporary;
            case platform::NewFileResult::Exists:
                continue;
            case platform::NewFileResult::Failed:
                return {};
        }
    }
    if (error) *error = QStringLiteral("nenhum nome livre para o arquivo temporário");
    return {};
}

}  // namespace

QString temporaryPrefix(const QString& fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".mfe-kodra-tmp-");
}

bool write(const QString& path, const QByteArray& bytes, Access access, QString* error) {
    const bool ownerOnly = access == Access::OwnerOnly;
    const QString temporary = writeTemporary(path, bytes, ownerOnly, error);
    if (temporary.isEmpty()) return false;
    // A regular file keeps its mode; a link is replaced by a new file, and its target's mode is
    // none of this file's business.
    if (!ownerOnly && platform::entryStamp(path).type == platform::EntryType::Regular)
        QFile::setPermissions(temporary, QFile::permissions(path));
    if (!platform::replaceFile(temporary, path, error)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

int removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    const QRegularExpression temporaryName(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(temporaryPrefix(target.fileName())) +
                                            QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLength)));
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
