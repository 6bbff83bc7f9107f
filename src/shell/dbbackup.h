#pragma once
// A copy of the local database file, or of any file or folder, into a folder
// that the operator chooses, under the source's own name.
//
// The database file that the program has open is never copied byte by byte
// while it is in use: SQLite itself writes a consistent copy of it
// ("VACUUM INTO" a temporary file in the chosen folder, then renamed into
// place). Other files are written through a temporary file and renamed, so a
// failed copy never leaves a half-written file under the final name. A file
// of the same name already in the chosen folder is replaced only when the
// operator says so.
#include <QString>

class QDir;
class QFileInfo;

class dbBackup {
public:
    // name: a path, or a bare name of an item in the program's folder (the
    // folder where the database connection finds "ostrivo.rsd").
    explicit dbBackup(const QString& name);
    virtual ~dbBackup() = default;

    // Asks for the target folder and copies; true when the copy was made.
    // Shows no message of its own.
    virtual bool DoBackup();

    // Copies source into the folder destination under its own name, a folder
    // with everything below it; true when every copy succeeded.
    bool CopyFileorFolder(const QFileInfo& source, const QDir& destination);

    QString dbName;

    // The text of the question asked before an item of the same name in the
    // chosen folder is replaced.
    static QString replaceQuestion(const QString& name);

private:
    QString resolvedPath() const;
    bool copyFile(const QFileInfo& source, const QString& target);
    bool copyLiveDatabase(const QString& target);
    bool copyLink(const QFileInfo& source, const QString& target);
};
