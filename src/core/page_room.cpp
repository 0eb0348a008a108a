#include "core/page_room.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/atomic_file.h"
#include "core/platform.h"

namespace {

// The key, then the width and the height, one to a line.
constexpr qint64 kMaxBytes = 4096;
// Wider or taller than any screen: such a measure was not taken by the program (the window also
// bounds a kept measure to the screen it opens on).
constexpr int kMaxSide = 8192;

}  // namespace

namespace page_room {

QString defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/mfe-kodra/paginas.txt");
}

std::optional<QSize> read(const QString& path, const QString& key) {
    const platform::BoundedRead file = platform::readRegularFile(path, kMaxBytes);
    if (file.status != platform::ReadStatus::Ok) return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.bytes).split(QLatin1Char('\n'));
    if (lines.size() < 3 || lines[0] != key) return std::nullopt;
    bool okWidth = false, okHeight = false;
    const int width = lines[1].toInt(&okWidth);
    const int height = lines[2].toInt(&okHeight);
    if (!okWidth || !okHeight || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    return QSize(width, height);
}

bool write(const QString& path, const QString& key, QSize room) {
    if (key.contains(QLatin1Char('\n')) || room.isEmpty()) return false;
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    const QByteArray bytes = key.toUtf8() + '\n' + QByteArray::number(room.width()) + '\n' +
                             QByteArray::number(room.height()) + '\n';
    return atomic_file::write(path, bytes);
}

}  // namespace page_room
