#include "core/atomic_file.h"

#include <QDir>
#include <QDirIterator>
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
    const QString prefix = temporaryPrefix(target.fileName());
    const auto isTemporaryName = [&prefix](const QString& name) {
        if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix)) return false;
        for (qsizetype i = prefix.size(); i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
                return false;
        }
        return true;
    };
    // The folder is read once, unsorted: it runs at every start, for every file the program keeps.
    int removed = 0;
    QDirIterator entries(target.absolutePath(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString candidate = entries.next();
        if (!isTemporaryName(entries.fileName())) continue;
        if (platform::entryStamp(candidate).type != platform::EntryType::Regular) continue;
        if (QFile::remove(candidate)) ++removed;
    }
    return removed;
}

}  // namespace atomic_file
