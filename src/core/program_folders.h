#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps the files it reads and writes (settings file, Parametros.xml, the network
// files, CFe.xml) and where it looks for the driver library.
//
// Run from a folder it may write and that is no installed layout (the build folder, a portable copy,
// a Windows install), the program keeps everything beside itself. Installed, its files go to the
// user's data folder, and the driver library is looked up beside the program and then in the
// package's library folder.

// What the choice depends on, as found on the disk.
struct ProgramFolderFacts {
    QString programFolder;  // the folder of the program's own file
    bool programFolderWritable = true;
    QString packageLibraryFolder;  // the package's library folder, reached from the program's folder
    bool packageLibraryFolderExists = false;  // the program runs from an installed layout
    QString userDataFolder;        // the user's data folder for the program; empty when there is none
    QStringList besideProgram;     // the carried-over files (carriedOverFiles) present beside the program
    QStringList inUserDataFolder;  // the carried-over files present in the user's data folder
    // A folder no package owns, for a vendor's driver library on an installed machine; looked in
    // before the package's own (which holds the emulated device's library). Empty: none.
    QString localLibraryFolder;
};

struct ProgramFolders {
    QString files;               // every file the program reads and writes lives here
    QStringList libraryFolders;  // where the driver library is looked up, in this order
    bool installed = false;      // files is the user's data folder
    // Files to copy from the program's folder into the user's data folder before anything is read:
    // what a run from that folder left there, when the user's data folder has no such file yet.
    QStringList carryOver;
};

// The files the user's settings live in, carried over into the user's data folder on the first
// installed start: the settings file (named after the program), Parametros.xml and ConfRede.xml.
QStringList carriedOverFiles(const QString& settingsFileName);

// The choice itself; touches nothing.
ProgramFolders chooseProgramFolders(const ProgramFolderFacts& facts);

// The package's library folder as reached from a program folder (<prefix>/bin ->
// <prefix>/lib/<multiarch>/mfe-kodra).
QString packageLibraryFolder(const QString& programFolder);

// Looks at the disk for the program file and chooses; when installed, creates the user's data folder
// and copies the carried-over files into it. userDataFolder empty: the one the standard paths give for
// the application.
ProgramFolders prepareProgramFolders(const QString& programFilePath, const QString& userDataFolder = {});

// The window's folders as a program installed beside it finds them (the command line, the
// Integrador service), touching nothing: the same choice the window makes, and its settings file
// where the window would read it - still beside the program when the window has not yet carried it
// over. userDataFolder empty: the window's own user's data folder.
struct WindowSettings {
    QString settingsFile;
    QStringList libraryFolders;
};
WindowSettings findWindowSettings(const QString& programFolder, const QString& userDataFolder = {});

// The path of a library name in the first folder that holds it; beside the program (the first folder)
// when none does.
QString findInFolders(const QStringList& folders, const QString& name);
