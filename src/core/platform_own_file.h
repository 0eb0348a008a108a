#pragma once

#include <QString>

// The files the program keeps for itself in the user's folders (the journal of device calls and the
// files its database keeps beside it): looked at without following a link, and never a mode changed
// on anything but such a file itself.
namespace platform {

enum class OwnFileState {
    Missing,  // nothing under the name
    Regular,  // a regular file with this one name
    Refused,  // a symbolic link (or a reparse point standing for another name), a folder, pipe,
              // device or socket, or a regular file that has other names too (a hard link)
};
OwnFileState ownFileState(const QString& path);

// Takes a regular file under the name back to owner-only read and write when its mode lets others
// in. The file is opened without following a link and changed through that handle, and only when
// it is a regular file of this user's with one name; anything else is left as it is. True when the
// file is owner-only afterwards. On Windows the folder's access list rules: nothing is changed.
bool keepOwnerOnly(const QString& path);

}  // namespace platform
