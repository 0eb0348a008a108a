#include "core/program_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/atomic_file.h"
#include "core/platform.h"

namespace {

QStringList presentIn(const QString& folder, const QStringList& names) {
    QStringList present;
    if (folder.isEmpty()) return present;
    const QDir dir(folder);
    for (const QString& name : names)
        if (QFileInfo(dir.filePath(name)).isFile()) present << name;
    return present;
}

// Far above any of the carried-over files; a larger one is left behind.
constexpr qint64 kMaxCarriedBytes = 4 * 1024 * 1024;

// A byte-for-byte copy, owner-only (the files can hold network passwords and keys); an existing
// target is left alone. Only a regular file is copied (a link to one is followed): a pipe or
// device under the name never holds the start.
bool copyNewFile(const QString& from, const QString& to) {
    if (QFileInfo::exists(to)) return false;
    const platform::BoundedRead source =
        platform::readRegularFile(from, kMaxCarriedBytes, {.followLink = true});
    if (source.status != platform::ReadStatus::Ok) return false;
    return atomic_file::write(to, source.bytes, atomic_file::Access::OwnerOnly);
}

}  // namespace

QStringList carriedOverFiles(const QString& settingsFileName) {
    return {settingsFileName, QStringLiteral("Parametros.xml"), QStringLiteral("ConfRede.xml")};
}

ProgramFolders chooseProgramFolders(const ProgramFolderFacts& facts) {
    ProgramFolders folders;
    const bool installed = !facts.programFolderWritable || facts.packageLibraryFolderExists;
    folders.libraryFolders = {facts.programFolder};
    if (installed) {
        if (!facts.localLibraryFolder.isEmpty()) folders.libraryFolders << facts.localLibraryFolder;
        folders.libraryFolders << facts.packageLibraryFolder;
    }
    folders.installed = installed && !facts.userDataFolder.isEmpty();
    if (!folders.installed) {
        folders.files = facts.programFolder;
        return folders;
    }
    folders.files = facts.userDataFolder;
    for (const QString& name : facts.besideProgram)
        if (!facts.inUserDataFolder.contains(name)) folders.carryOver << name;
    return folders;
}

QString packageLibraryFolder(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(MFE_PACKAGE_LIBRARY_FROM_PROGRAM)));
}

namespace {

ProgramFolderFacts lookAtDisk(const QFileInfo& program, const QString& userDataFolder) {
    const QStringList names = carriedOverFiles(program.completeBaseName() + QStringLiteral(".ini"));
    ProgramFolderFacts facts;
    facts.programFolder = program.absolutePath();
    facts.programFolderWritable = QFileInfo(facts.programFolder).isWritable();
    facts.packageLibraryFolder = packageLibraryFolder(facts.programFolder);
    facts.packageLibraryFolderExists = QFileInfo(facts.packageLibraryFolder).isDir();
    facts.userDataFolder = userDataFolder;
    facts.besideProgram = presentIn(facts.programFolder, names);
    facts.inUserDataFolder = presentIn(facts.userDataFolder, names);
    facts.localLibraryFolder = platform::localDriverLibraryFolder();
    return facts;
}

}  // namespace

ProgramFolders prepareProgramFolders(const QString& programFilePath, const QString& userDataFolder) {
    const ProgramFolderFacts facts = lookAtDisk(
        QFileInfo(programFilePath), userDataFolder.isEmpty()
                                        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                        : userDataFolder);
    const ProgramFolders folders = chooseProgramFolders(facts);
    if (folders.installed) {
        // A folder that cannot be made shows up as the files that cannot be written in it.
        QDir().mkpath(folders.files);
        const QDir from(facts.programFolder);
        const QDir to(folders.files);
        for (const QString& name : folders.carryOver) copyNewFile(from.filePath(name), to.filePath(name));
    }
    return folders;
}

WindowSettings findWindowSettings(const QString& programFolder, const QString& userDataFolder) {
    const QString window = QStringLiteral("mfe-kodra");
#ifdef Q_OS_WIN
    const QFileInfo program(QDir(programFolder).filePath(window + QStringLiteral(".exe")));
#else
    const QFileInfo program(QDir(programFolder).filePath(window));
#endif
    // The window's user's data folder: the caller's own standard one, named after the window instead
    // of the caller (none of the programs sets an organization, which would sit between).
    QString data = userDataFolder;
    if (data.isEmpty()) {
        const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!own.isEmpty()) data = QDir(QFileInfo(own).path()).filePath(window);
    }
    const ProgramFolderFacts facts = lookAtDisk(program, data);
    const ProgramFolders folders = chooseProgramFolders(facts);
    const QString name = window + QStringLiteral(".ini");
    const QString from = folders.carryOver.contains(name) ? facts.programFolder : folders.files;
    return {QDir(from).filePath(name), folders.libraryFolders};
}

QString findInFolders(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) return path;
    }
    return folders.isEmpty() ? name : QDir(folders.first()).filePath(name);
}
