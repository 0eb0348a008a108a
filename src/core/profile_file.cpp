#include "core/profile_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QStringList>
#include <optional>

#include "core/ansi_codec.h"
#include "core/atomic_file.h"
#include "core/platform.h"
#include "core/text_encoding.h"

namespace {

// The profile API trims blanks and tabs around names and values.
QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(begin, end - begin);
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) return std::nullopt;
    return trimBlanks(trimmed.mid(1, close - 1));
}

struct KeyLine {
    QStringView key;
    qsizetype valueStart = 0;  // index in the line where the value's text begins
};

// A "key=value" line; comments and lines without '=' are no keys.
std::optional<KeyLine> keyLine(QStringView line) {
    const QStringView trimmed = trimBlanks(line);
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    qsizetype valueStart = eq + 1;
    while (valueStart < line.size() && (line[valueStart] == u' ' || line[valueStart] == u'\t')) ++valueStart;
    return KeyLine{trimBlanks(line.left(eq)), valueStart};
}

// Like the profile API, a file that begins with a UTF-8 or UTF-16 byte order mark is read in that
// encoding and rewritten in it; any other file is Windows-1252.
enum class TextEncoding { Ansi, Utf8, Utf16 };

struct FileText {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Ansi;
};

QString decode(const QByteArray& bytes, TextEncoding* encoding) {
    using text_encoding::ByteOrderMark;
    const ByteOrderMark mark = text_encoding::byteOrderMark(bytes);
    // The profile API knows no big-endian mark: such a file is Windows-1252 like any other.
    if (mark == ByteOrderMark::Utf8 || mark == ByteOrderMark::Utf16LE) {
        *encoding = mark == ByteOrderMark::Utf8 ? TextEncoding::Utf8 : TextEncoding::Utf16;
        return text_encoding::decodeAfterMark(bytes, mark);
    }
    *encoding = TextEncoding::Ansi;
    return ansi::toUnicode(bytes);
}

QByteArray encode(const QStringList& lines, TextEncoding encoding) {
    QString text;
    for (const QString& line : lines) text += line + QLatin1String("\r\n");
    switch (encoding) {
        case TextEncoding::Utf8:
            return "\xEF\xBB\xBF" + text.toUtf8();
        case TextEncoding::Utf16: {
            QStringEncoder encoder(QStringEncoder::Utf16LE);
            return "\xFF\xFE" + QByteArray(encoder.encode(text));
        }
        case TextEncoding::Ansi:
            break;
    }
    return ansi::fromUnicode(text);
}

// Far above any settings file; a larger one is not read.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Only a regular file is read (a link to one is followed): a pipe or device under the name reads
// as an unreadable file at once instead of holding the program.
std::optional<FileText> readLines(const QString& path) {
    const platform::BoundedRead file = platform::readRegularFile(path, kMaxFileBytes, {.followLink = true});
    if (file.status != platform::ReadStatus::Ok) return std::nullopt;
    const QByteArray& bytes = file.bytes;
    FileText result;
    QStringList& lines = result.lines;
    lines = decode(bytes, &result.encoding).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    // A final line break leaves one empty piece that is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return result;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

}  // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

const QString& ProfileFile::path() const {
    return m_path;
}

bool ProfileFile::exists() const {
    return QFileInfo(m_path).isFile();
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const auto lines = readLines(m_path);
    if (!lines) return defaultValue;
    bool inSection = false;
    for (const QString& line : lines->lines) {
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = keyLine(line); entry && sameName(entry->key, key)) {
            return trimBlanks(QStringView(line).mid(entry->valueStart)).toString();
        }
    }
    return defaultValue;
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString trimmedSection = trimBlanks(section).toString();
    const QString trimmedKey = trimBlanks(key).toString();
    if (trimmedSection.isEmpty() || trimmedKey.isEmpty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || trimmedSection.contains(u']') || trimmedKey.contains(u'=') ||
        trimmedKey.startsWith(u';') || trimmedKey.startsWith(u'[')) {
        return false;
    }
    FileText text;
    if (QFileInfo::exists(m_path)) {
        // An existing file that cannot be read is left alone rather than replaced by one key.
        auto existing = readLines(m_path);
        if (!existing) return false;
        text = std::move(*existing);
    }
    QStringList& lines = text.lines;

    qsizetype sectionLine = -1;
    qsizetype lastEntryLine = -1;  // last non-blank line of the section
    qsizetype keyLineIndex = -1;
    for (qsizetype i = 0; i < lines.size() && keyLineIndex < 0; ++i) {
        const QString& line = lines[i];
        if (const auto name = sectionName(line)) {
            if (sectionLine >= 0) break;  // the section ended
            if (sameName(*name, trimmedSection)) sectionLine = lastEntryLine = i;
            continue;
        }
        if (sectionLine < 0) continue;
        if (!trimBlanks(line).isEmpty()) lastEntryLine = i;
        if (const auto entry = keyLine(line); entry && sameName(entry->key, trimmedKey)) keyLineIndex = i;
    }

    const QString trimmedValue = trimBlanks(value).toString();
    if (keyLineIndex >= 0) {
        const auto entry = keyLine(lines[keyLineIndex]);
        lines[keyLineIndex] = lines[keyLineIndex].left(entry->valueStart) + trimmedValue;
    } else if (sectionLine >= 0) {
        lines.insert(lastEntryLine + 1, trimmedKey + u'=' + trimmedValue);
    } else {
        lines.append(u'[' + trimmedSection + u']');
        lines.append(trimmedKey + u'=' + trimmedValue);
    }

    return atomic_file::write(m_path, encode(lines, text.encoding));
}

QString integradorRootFolder(const ProfileFile& settings) {
    const QString value = settings.readString(QStringLiteral("INTEGRADOR"), QStringLiteral("DIRETORIO"));
    if (value.isEmpty()) return platform::defaultIntegradorRoot();
    if (value.startsWith(QLatin1String("~/")) || value.startsWith(QLatin1String("~\\"))) {
        return QDir::homePath() + u'/' + value.mid(2);
    }
    return value;
}
