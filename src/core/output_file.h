#pragma once

#include <QByteArray>
#include <QString>

#include "core/atomic_file.h"

// Writing a file the user named for output: a log saved from its page or the command line, a
// report's -o. Only a regular file is written. A folder, pipe, device or socket under the name is
// refused and left exactly as it was; a symbolic link is followed (the user chose it) and the
// regular file it leads to is written, the link kept. The program's own files are written with
// atomic_file instead, which replaces a link under their names.
namespace output_file {

// The name that stands for standard output on the command line ("-o -").
inline bool isStandardOutput(const QString& name) {
    return name == QLatin1String("-");
}

enum class Result {
    Written,
    Refused,  // a folder or a special file under the name: nothing was written or replaced
    Failed,   // the file could not be written (no such folder, no permission, a full disk)
};

// Writes bytes as the file's whole content, in place (platform::writeRegularFile): a new file is
// created, an existing regular one rewritten and cut to the new length. OwnerOnly: a new file is
// owner-only and an existing one loses its group's and others' access. *reason, when given, says
// why it was not written: a sentence of the program's for a refusal (without the name), the
// system's reason otherwise.
Result write(const QString& path, const QByteArray& bytes,
             atomic_file::Access access = atomic_file::Access::Shared, QString* reason = nullptr);

// Replaces the file's whole content in one step (atomic_file: a temporary file beside it, renamed
// over it), for a reader that must never see half a file, such as a metrics collector reading a
// folder. The same refusals as write(): only a regular file or nothing is replaced, a folder or a
// special file under the name is left as it was; a symbolic link is followed and the regular file
// it leads to replaced (the temporary file then lies beside that one), the link kept; a link to
// nothing yet makes the file where it points. A replaced file keeps its mode; a new one gets the
// usual mode. A reader that opened the old file keeps reading the old content.
Result replace(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

}  // namespace output_file
