#pragma once

#include <QByteArray>
#include <QString>

// Writing a file whole and atomically: the new content is written beside the file under a
// temporary name of the program's own (".<file>.mfe-kodra-tmp-" and six letters or digits, a name
// nobody would give a file of theirs) and renamed over it, so that a crash leaves either the old
// file or the new one, never a torn one. A symbolic link under the file's name is replaced by the
// new file; the file it points to is never written or changed.
namespace atomic_file {

enum class Access {
    Shared,     // a new file gets the usual mode; a replaced regular file keeps its own
    OwnerOnly,  // for files that can hold a secret: owner-only from the moment the temporary
                // file exists, and after the replace even when the old file was open to others
};

// Replaces the file's content with bytes. False (the old file untouched) when it cannot be
// written; *error, when given, then says why.
bool write(const QString& path, const QByteArray& bytes, Access access = Access::Shared,
           QString* error = nullptr);

// The name a temporary file of `fileName` starts with; six letters or digits follow it.
QString temporaryPrefix(const QString& fileName);

// Removes the temporary files an interrupted write of `path` left beside it: regular files named
// with the mark above. Any other name, and links and anything else under a marked name, are left
// alone. Returns how many were removed.
int removeStaleTemporaries(const QString& path);

}  // namespace atomic_file
