/*
 * Looks at a Windows entry without following it, by name through its folder listing or through a
 * handle opened on the reparse point itself. Links are told apart from other reparse points by
 * tag.
 */
#include "core/platform_reparse_win.h"

#include "core/platform_reparse.h"

namespace platform::reparse {

Entry lookAt(const std::wstring& path) {
    Entry entry;
    // The listing's record of the name: the entry itself, its reparse tag in dwReserved0.
    const HANDLE find =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry.data, FindExSearchNameMatch, nullptr, 0);
    // A name that cannot be listed comes back with exists, link and folder all false.
    if (find == INVALID_HANDLE_VALUE) return entry;
    FindClose(find);
    entry.exists = true;
    const DWORD attributes = entry.data.dwFileAttributes;
    entry.link =
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && isLinkReparseTag(quint32(entry.data.dwReserved0));
    entry.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return entry;
}

bool isLink(HANDLE file, DWORD attributes) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // A tag that cannot be read counts as a link, so the caller refuses the entry.
    if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) return true;
    return isLinkReparseTag(quint32(tag.ReparseTag));
}

}  // namespace platform::reparse
