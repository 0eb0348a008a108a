#pragma once

#include <QSize>
#include <QString>
#include <optional>

// The room the window's pages need, kept from one start to the next so that the window opens at
// its full size while it builds only the page it shows. A kept measure holds for the surroundings it
// was taken in: its key names them (program version, toolkit, platform, style, fonts, scale, the
// pages shown). The file is a cache: anything unreadable, foreign or out of range reads as none.
namespace page_room {

// Where the program keeps it: the user's cache folder, under the package's name.
QString defaultPath();

// The measure kept under `key`; none when the file is missing, is no regular file, was taken under
// another key or does not hold a sensible size (a side above 8192 pixels is none).
std::optional<QSize> read(const QString& path, const QString& key);

// Keeps the measure under `key` (the folder is made when missing). False when it cannot be written;
// the next start then measures again.
bool write(const QString& path, const QString& key, QSize room);

}  // namespace page_room
