#include "service_settings.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include "windows1252.h"

namespace {

// A settings file that begins with a UTF-8 or UTF-16LE byte order mark is in that encoding; any
// other is Windows-1252, as the Windows profile functions read it.
QString decodeSettings(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        return decoder.decode(bytes.sliced(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(bytes.sliced(2));
    }
    return QString::fromStdString(mfe_emu::windows1252::toUtf8(bytes.toStdString()));
}

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(begin, end - begin);
}

// The value of the key in the section as the profile functions find it: names match without
// regard to case, the first occurrence counts, comments (";") are skipped, blanks around names and
// values are dropped and the value is otherwise taken literally. Empty when the file or the key is
// missing.
QString profileValue(const QString& path, QStringView section, QStringView key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = decodeSettings(file.readAll());
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringView trimmed = trimBlanks(line);
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            if (close >= 0) {
                inSection = trimBlanks(trimmed.mid(1, close - 1)).compare(section, Qt::CaseInsensitive) == 0;
                continue;
            }
        }
        if (!inSection || trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (trimBlanks(line.left(eq)).compare(key, Qt::CaseInsensitive) == 0)
            return trimBlanks(line.mid(eq + 1)).toString();
    }
    return {};
}

QString defaultRoot() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Integrador");
#else
    return QDir::homePath() + QStringLiteral("/Integrador");
#endif
}

}  // namespace

QString integradorRoot(const QString& commandLineChoice, const QString& programFolder) {
    if (!commandLineChoice.isEmpty()) return QDir::cleanPath(commandLineChoice);
    const QString value = profileValue(QDir(programFolder).filePath(QStringLiteral("mfe-kodra.ini")),
                                       u"INTEGRADOR", u"DIRETORIO");
    if (value.isEmpty()) return QDir::cleanPath(defaultRoot());
    if (value.startsWith(QLatin1String("~/")) || value.startsWith(QLatin1String("~\\")))
        return QDir::cleanPath(QDir::homePath() + u'/' + value.mid(2));
    return QDir::cleanPath(value);
}
