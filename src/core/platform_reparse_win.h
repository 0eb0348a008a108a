#pragma once

#include <windows.h>

#include <string>

// What the Windows platform layer knows of an entry without following it, links told apart from
// the other reparse points (platform::isLinkReparseTag).
namespace platform::reparse {

struct Entry {
    bool exists = false;
    bool link = false;    // a reparse point that names another entry
    bool folder = false;  // a folder (a junction is a link)
    WIN32_FIND_DATAW data{};
};
// The entry under the name itself, as its folder lists it.
Entry lookAt(const std::wstring& path);

// For a handle opened on an entry itself (FILE_FLAG_OPEN_REPARSE_POINT): whether it is a link.
// False for no reparse point; true when the tag cannot be read.
bool isLink(HANDLE file, DWORD attributes);

}  // namespace platform::reparse
