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

enum class ReadStatus { Ok, NotRegular, TooLarge, Failed };
struct BoundedRead {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes;  // the whole file when Ok
};

// Reads a regular file whole when it holds at most maxBytes. Never follows a final symbolic link
// and never waits: a pipe, device or socket found under the name (even one swapped in after a
// listing) is refused at once, and no more than maxBytes + 1 bytes are ever read.
BoundedRead readRegularFile(const QString& path, qint64 maxBytes);

// Whether someone other than the file's owner may read it (its group or others, by its mode). On
// Windows the folder's access list rules and this answers false.
bool othersMayRead(const QString& path);

// One line typed on the terminal without showing it (the prompt goes to the error output); input
// that is no terminal is read as it comes. Without the line ending; nullopt when the input ends first.
std::optional<QString> readHiddenLine(const QString& prompt);

// Leaves only the owner able to read and write the file (mode 0600). Windows keeps the folder's
// access list instead and this does nothing there. False when the mode cannot be changed.
bool restrictToOwner(const QString& path);

// While one lives, files this process creates are the owner's alone from the moment they exist
// (the creation mask is 077 on Unix; nothing on Windows). Keep it short: it is process-wide, so a
// file another thread creates meanwhile is owner-only too.
class OwnerOnlyCreation {
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation&) = delete;
    OwnerOnlyCreation& operator=(const OwnerOnlyCreation&) = delete;

private:
    unsigned previous_ = 0;
};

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
