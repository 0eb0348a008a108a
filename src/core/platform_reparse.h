#pragma once

#include <QtGlobal>

namespace platform {

// Whether a Windows reparse point with this tag makes its entry a link: a symbolic link, a junction,
// a mount point, or any other tag with the name-surrogate bit, which names another entry. Reparse
// points without it (cloud placeholders, deduplicated files, app execution aliases, container
// layers) are the file's own content, supplied by a filter: ordinary files to the program.
bool isLinkReparseTag(quint32 tag);

}  // namespace platform
