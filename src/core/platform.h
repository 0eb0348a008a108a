#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Everything that differs between Windows and the other platforms lives behind these functions.
namespace platform {

// "mfe.dll" on Windows, "libmfe.so" elsewhere.
QString driverLibraryFileName();

// Where a vendor's driver library goes on an installed machine, in a folder no package owns:
// /usr/local/lib/mfe-kodra; none on Windows, where the library is installed beside the program.
QString localDriverLibraryFolder();

// C:\Integrador on Windows, ~/Integrador elsewhere.
QString defaultIntegradorRoot();

// What a directory entry is, looked at without following a final symbolic link.
enum class EntryType { Missing, Regular, SymLink, Other };

// Enough of an entry to tell whether it changed: a file rewritten in place or replaced under the
// same name gets another stamp.
struct EntryStamp {
    EntryType type = EntryType::Missing;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;  // status change (Unix) or creation (Windows)
    quint64 fileId = 0;    // inode where the system has one
    bool operator==(const EntryStamp&) const = default;
};
EntryStamp entryStamp(const QString& path);

enum class ReadStatus {
    Ok,
    Missing,     // nothing under the name, or a link to nothing
    Folder,      // a folder
    NotRegular,  // a pipe, device or socket; a final symbolic link when links are not followed
    TooLarge,    // more than maxBytes
    Failed,      // the file is there but could not be opened or read
};

struct ReadOptions {
    // Read what a final symbolic link points to (which must be a regular file too). Without it
    // the link itself is refused.
    bool followLink = false;
    // With TooLarge, the first bytes of the file, at most this many, are read into `bytes`.
    qint64 headWhenTooLarge = 0;
};

struct BoundedRead {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes;  // the whole file when Ok; its head when TooLarge and a head was asked for
    qint64 size = -1;  // the file's size when it was opened (Ok and TooLarge)
};

// Reads a regular file whole when it holds at most maxBytes. Never waits: the entry is looked at
// before it is opened, opened without blocking and looked at again through the open handle, so a
// pipe, device, socket or folder found under the name (even one swapped in meanwhile) is refused
// at once, and no more than maxBytes + 1 bytes are ever read. Other writers are refused while the
// file is open where the system can refuse them (Windows).
BoundedRead readRegularFile(const QString& path, qint64 maxBytes, const ReadOptions& options = {});

// Whether someone other than the file's owner may read it (its group or others, by its mode). On
// Windows the folder's access list rules and this answers false.
bool othersMayRead(const QString& path);

// One line typed on the terminal without showing it (the prompt goes to the error output); input
// that is no terminal is read as it comes. Without the line ending; nullopt when the input ends first.
std::optional<QString> readHiddenLine(const QString& prompt);

enum class NewFileResult { Written, Exists, Failed };
// Creates the file, which must not exist yet under any form (not even as a link), writes the
// bytes and flushes them to the disk. ownerOnly: only the owner may read or write it from the
// moment it exists (mode 0600; Windows keeps the folder's access list). Otherwise it gets the
// usual mode of a new file. On Failed, *error says why and nothing is left behind.
NewFileResult writeNewFile(const QString& path, const QByteArray& bytes, bool ownerOnly, QString* error);

// Puts the file `from` in the place of `to` in one step: whatever `to` was (a file or a symbolic
// link) is replaced itself; a link's target is never written. Both lie in the same folder.
bool replaceFile(const QString& from, const QString& to, QString* error);

// Run on the device thread when it starts and before it ends (on Windows: COM for the driver).
void prepareDeviceThread();
void finishDeviceThread();

}  // namespace platform

// The twelve standard string values of a file's version data; absent values stay empty.
struct TEXEVersionData {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString PrivateBuild;
    QString SpecialBuild;
};

// Reads the version data of a file. On Windows this is the file's version resource. Elsewhere the
// program's own file reports the version the build embedded, and a shared library reports the
// version suffix of the file its name resolves to (libmfe.so -> libmfe.so.01.05.00 gives
// "01.05.00"). Returns nothing when the file carries no version.
std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName);

// The version the build embedded ("2.0.0.0").
QString buildVersion();
