#pragma once

#include <QString>

// A Windows profile (INI) file read and written by the rules of the Windows profile API, which
// QSettings does not keep: section and key names match without regard to case; values are taken
// literally (backslashes kept, no escapes, no quoting), with leading and trailing blanks trimmed;
// the text is Windows-1252 (a file that begins with a UTF-8 or UTF-16LE byte order mark is read and
// rewritten in that encoding). Rewriting keeps comments, unknown lines and the existing spelling of
// section and key names, and writes CRLF line ends.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString& path() const;
    bool exists() const;

    // Reads the file anew on every call; a missing or unreadable file gives the default.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Replaces the key's value where it stands, or appends the key to its section, or appends the
    // section. Rewrites the file atomically; false when it cannot be written (nothing changed then),
    // also when a name or the value holds a line break or a name cannot be stored ('=' in a key,
    // ']' in a section).
    bool writeString(const QString& section, const QString& key, const QString& value);

private:
    QString m_path;
};

// Section "INTEGRADOR", key "DIRETORIO": the Integrador root folder; default
// platform::defaultIntegradorRoot() (also for an empty value). A value beginning with "~/" is taken
// relative to the home folder.
QString integradorRootFolder(const ProfileFile& settings);
