#pragma once

#include <QByteArray>
#include <QString>

// Writing where the user said: a file named for output, and the process's standard streams.
namespace platform {

enum class OutputResult {
    Written,
    Folder,      // a folder under the name (or where a link leads)
    NotRegular,  // a pipe, device or socket under the name (or where a link leads)
    Failed,      // any other failure; *error says why
};

// Writes bytes as the whole content of the file under `path`, which must be a regular file or
// nothing at all; a symbolic link is followed (as the system follows it, with its protections)
// and the file it leads to is written. Anything else under the name is refused and left as it
// was: it is looked at before it is opened (so a device is not even opened), opened without
// blocking and looked at again through the open handle, and only written when that is a regular
// file. A missing file is created, owner-only (0600) when ownerOnly, otherwise with the usual mode;
// an existing one keeps its owner and mode, except that ownerOnly takes group and others off it.
// The file is written in place, as a shell's redirection writes it: the space is reserved first
// where the system can (a full disk then fails before the old content is touched), then the bytes
// are written, the file cut to their length and flushed to the disk.
OutputResult writeRegularFile(const QString& path, const QByteArray& bytes, bool ownerOnly, QString* error);

// Keeps standard input, output and error from being closed at start: each closed one is opened on
// the null device, so no file the program opens later takes its number (and gets the output
// meant for the terminal). True when standard output was closed: whatever is written to it is
// lost.
bool guardStandardStreams();

}  // namespace platform
