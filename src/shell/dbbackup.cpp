#include "shell/dbbackup.h"

#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>

namespace {

// The folder where bare names are looked up: the database object's program
// folder, or the program's own folder before there is one.
QString programFolder() {
    if (dbClass* db = core::appDb()) {
        if (!db->programFolder().isEmpty()) return db->programFolder();
    }
    return QCoreApplication::applicationDirPath();
}

QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

// True when path is folder itself or lies below it.
bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Moves a finished temporary file onto its final name, replacing an older
// file there in one step.
bool replaceWith(const QString& temporary, const QString& target) {
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace

dbBackup::dbBackup(const QString& name) : dbName(name) {}

QString dbBackup::replaceQuestion(const QString& name) {
    return QStringLiteral("Nella cartella scelta esiste già \"%1\". Vuoi sostituirlo con la nuova copia?").arg(name);
}

QString dbBackup::resolvedPath() const {
    if (dbName.trimmed().isEmpty()) return QString();
    const QFileInfo fi(dbName);
    if (fi.isAbsolute()) return QDir::cleanPath(dbName);
    return QDir::cleanPath(QDir(programFolder()).filePath(dbName));
}

bool dbBackup::DoBackup() {
    const QString path = resolvedPath();
    if (path.isEmpty()) return false;
    const QFileInfo source(path);
    if (!source.exists() && !source.isSymLink()) return false;

    const QString folder = fw::ui().chooseFolder(QStringLiteral("Scegli la cartella in cui copiare il backup"));
    if (folder.isEmpty()) return false;
    const QDir destination(folder);
    if (!destination.exists()) return false;

    const QString target = destination.filePath(source.fileName());
    // The copy must never land on the source itself.
    if (QFileInfo::exists(target) && canonical(target) == canonical(path)) return false;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (!fw::ui().ask(replaceQuestion(source.fileName()))) return false;
    }
    return CopyFileorFolder(source, destination);
}

bool dbBackup::CopyFileorFolder(const QFileInfo& source, const QDir& destination) {
    const QString target = destination.filePath(source.fileName());
    if (source.isSymLink()) return copyLink(source, target);
    if (!source.isDir()) {
        if (QFileInfo::exists(target) && canonical(target) == canonical(source.filePath())) return false;
        return copyFile(source, target);
    }

    // A folder into itself or into one of its own sub-folders would copy
    // without end.
    const QString sourceFolder = canonical(source.filePath());
    if (isInside(canonical(destination.path()), sourceFolder)) return false;

    QFileInfo made(target);
    if (made.exists() && !made.isDir()) return false;
    if (!made.exists() && !destination.mkdir(source.fileName())) return false;
    const QDir into(target);

    bool ok = true;
    const QFileInfoList entries = QDir(source.filePath())
        .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A failed entry does not stop the others.
        if (!CopyFileorFolder(entry, into)) ok = false;
    }
    return ok;
}

bool dbBackup::copyLink(const QFileInfo& source, const QString& target) {
    // Links are copied as links, never followed: a link to a parent folder
    // cannot make the copy recurse.
    if (QFileInfo(target).isSymLink() || QFileInfo::exists(target)) {
        if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink()) return false;
        if (!QFile::remove(target)) return false;
    }
    return QFile::link(source.symLinkTarget(), target);
}

bool dbBackup::copyFile(const QFileInfo& source, const QString& target) {
    if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink()) return false;

    dbClass* db = core::appDb();
    if (db && db->db_type == 0 && canonical(source.filePath()) == canonical(db->databaseFilePath()))
        return copyLiveDatabase(target);

    QFile in(source.filePath());
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) { out.cancelWriting(); return false; }
        if (n == 0) break;
        if (out.write(buffer, n) != n) { out.cancelWriting(); return false; }
    }
    if (!out.commit()) return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool dbBackup::copyLiveDatabase(const QString& target) {
    const QFileInfo targetInfo(target);
    QTemporaryFile part(targetInfo.absolutePath() + QLatin1Char('/') + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    // VACUUM INTO writes into an empty file only.
    if (!part.open()) return false;
    const QString partPath = part.fileName();
    part.close();

    auto vacuumInto = [&](QSqlDatabase conn) {
        QSqlQuery q(conn);
        if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) return false;
        q.addBindValue(partPath);
        return q.exec();
    };

    // On the program's own connection when it is free; a connection in the
    // middle of a transaction cannot run it, and then a second, read-only
    // connection to the same file makes the copy of what is committed.
    dbClass* db = core::appDb();
    bool ok = db->isConnected() && vacuumInto(db->connection());
    if (!ok) {
        const QString name = QStringLiteral("ostrivo-backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            side.setDatabaseName(db->databaseFilePath());
            side.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (side.open()) {
                QFile::resize(partPath, 0);
                ok = vacuumInto(side);
                side.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!ok || !replaceWith(partPath, target)) return false;
    part.setAutoRemove(false);
    return true;
}
