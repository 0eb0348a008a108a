#pragma once

#include <QByteArray>
#include <QString>

// Writing a file whole and atomically: the new content is written beside the file under a
// temporary name (the file's name, a dot and six letters or digits) and renamed over it, so that a
// crash leaves either the old file or the new one, never a torn one.
namespace atomic_file {

enum class Access {
    Shared,     // a new file gets the usual mode; a replaced file keeps its own
    OwnerOnly,  // for files that can hold a secret: owner-only from the moment the temporary
                // file exists, and after the replace even when the old file was open to others
};

// Replaces the file's content with bytes. False (the old file untouched) when it cannot be
// written; *error, when given, then says why.
bool write(const QString& path, const QByteArray& bytes, Access access = Access::Shared,
           QString* error = nullptr);

// Removes the temporary files an interrupted write of `path` left beside it: regular files named
// after it with a dot and six letters or digits. Links and anything else are left alone. Returns
// how many were removed.
int removeStaleTemporaries(const QString& path);

}  // namespace atomic_file
