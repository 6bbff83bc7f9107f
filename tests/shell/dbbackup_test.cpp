// The backup copy of the local database file and of files and folders.
#include "shell/dbbackup.h"

#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// A failed open ends the calling test through ASSERT_TRUE; the write itself is not checked.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An empty QByteArray stands for a missing or unreadable file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a copy on its own connection and answers with the integrity check
// and the names in the test table, in order.
struct CopyContents {
    QString integrity;
    // Names from backup_prova in ID order; empty when the table is missing.
    QStringList names;
};

CopyContents readCopy(const QString& path) {
    CopyContents out;
    // A fresh UUID names the connection, so it never clashes with the application's own
    // connection.
    const QString conn = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn);
        db.setDatabaseName(path);
        // The copy is opened read-only, so checking it cannot change the file.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("PRAGMA integrity_check") && q.next()) out.integrity = q.value(0).toString();
            if (q.exec("SELECT nome FROM backup_prova ORDER BY ID"))
                while (q.next()) out.names << q.value(0).toString();
        }
        // The inner scope destroys the QSqlDatabase handle before removeDatabase(), which Qt
        // requires for the connection to be removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return out;
}

class LiveDatabaseBackup : public ::testing::Test {
protected:
    // An SQLite test database with three rows in backup_prova is made the application database,
    // which dbBackup copies.
    void SetUp() override {
        t = std::make_unique<TestDatabase>(Engine::SQLite);
        ASSERT_TRUE(t->ok()) << t->error().toStdString();
        core::setAppDb(&t->db());
        ASSERT_TRUE(t->db().SQLExecute("CREATE TABLE backup_prova (ID INTEGER PRIMARY KEY, nome TEXT)"));
        for (const char* n : {"Rossi", "Bianchi", "Verdi"})
            ASSERT_TRUE(t->db().SQLExecute("INSERT INTO backup_prova (nome) VALUES (?)", {QString::fromLatin1(n)}));
    }
    // Clears the global pointer before the fixture's TestDatabase is destroyed.
    void TearDown() override { core::setAppDb(nullptr); }

    QString copyPath() const { return QDir(target.path()).filePath("ostrivo.rsd"); }

    // The recording UI answers the folder chooser with folderReply and each question with answer,
    // and keeps the messages and questions asked.
    fw::ScopedRecordingUi ui;
    std::unique_ptr<TestDatabase> t;
    QTemporaryDir target;
};

TEST_F(LiveDatabaseBackup, TheCopyOfTheOpenDatabaseIsAValidFileWithTheSameRows) {
    ui->folderReply = target.path();
    dbBackup backup("ostrivo.rsd");
    ASSERT_TRUE(backup.DoBackup());
    const CopyContents copy = readCopy(copyPath());
    EXPECT_EQ(copy.integrity, "ok");
    EXPECT_EQ(copy.names, (QStringList{"Rossi", "Bianchi", "Verdi"}));
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(ui->questions.empty());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ostrivo.rsd"});
    // The program goes on working on its own file.
    EXPECT_TRUE(t->db().SQLExecute("INSERT INTO backup_prova (nome) VALUES (?)", {QStringLiteral("Neri")}));
}

TEST_F(LiveDatabaseBackup, CopiesWhatIsCommittedWhileTheConnectionIsInsideATransaction) {
    // With a transaction open, the row "Sospeso" is uncommitted; the copy must hold only the three
    // committed rows.
    ASSERT_TRUE(t->db().BeginTransaction());
    ASSERT_TRUE(t->db().SQLExecute("INSERT INTO backup_prova (nome) VALUES (?)", {QStringLiteral("Sospeso")}));
    ui->folderReply = target.path();
    dbBackup backup("ostrivo.rsd");
    EXPECT_TRUE(backup.DoBackup());
    t->db().RollbackTransaction();
    const CopyContents copy = readCopy(copyPath());
    EXPECT_EQ(copy.integrity, "ok");
    EXPECT_EQ(copy.names, (QStringList{"Rossi", "Bianchi", "Verdi"}));
}

TEST_F(LiveDatabaseBackup, AnExistingFileIsReplacedOnlyWhenTheOperatorAgrees) {
    writeFile(copyPath(), "vecchio backup");
    ui->folderReply = target.path();

    // Refusing the question cancels the backup, the question text comes from replaceQuestion(),
    // and the old file stays as it was.
    ui->answer = false;
    EXPECT_FALSE(dbBackup("ostrivo.rsd").DoBackup());
    ASSERT_EQ(ui->questions.size(), 1u);
    EXPECT_EQ(ui->questions.back(), dbBackup::replaceQuestion("ostrivo.rsd"));
    EXPECT_EQ(readFile(copyPath()), "vecchio backup");

    ui->answer = true;
    EXPECT_TRUE(dbBackup("ostrivo.rsd").DoBackup());
    EXPECT_EQ(readCopy(copyPath()).names, (QStringList{"Rossi", "Bianchi", "Verdi"}));
}

TEST_F(LiveDatabaseBackup, TheFolderThatHoldsTheSourceIsRefusedAndTheSourceIsIntact) {
    const QString source = t->db().databaseFilePath();
    const QByteArray before = readFile(source);
    // Choosing the folder that holds the source file fails even with the operator agreeing, and
    // the source keeps its bytes and rows.
    ui->folderReply = t->folder();
    ui->answer = true;
    EXPECT_FALSE(dbBackup("ostrivo.rsd").DoBackup());
    EXPECT_EQ(readFile(source), before);
    EXPECT_EQ(readCopy(source).names, (QStringList{"Rossi", "Bianchi", "Verdi"}));
}

TEST_F(LiveDatabaseBackup, NothingIsCopiedWhenTheChooserIsCancelledOrTheNameIsMissing) {
    // An empty folderReply stands for a cancelled chooser.
    ui->folderReply = QString();
    EXPECT_FALSE(dbBackup("ostrivo.rsd").DoBackup());
    ui->folderReply = target.path();
    // Names that do not resolve to a file, and an empty name, copy nothing and show no message.
    EXPECT_FALSE(dbBackup("nessuno.rsd").DoBackup());
    EXPECT_FALSE(dbBackup("").DoBackup());
    EXPECT_TRUE(QDir(target.path()).isEmpty());
    EXPECT_TRUE(ui->messages.empty());
}

TEST(FileBackup, AFileIsCopiedByteForByteUnderItsOwnName) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir from, to;
    // Thirteen bytes with a NUL and a CR LF, repeated 10000 times, give 130000 bytes that must
    // reach the copy unchanged.
    const QByteArray bytes = QByteArray("dati\0binari\r\n", 13).repeated(10000);
    writeFile(QDir(from.path()).filePath("listino.dat"), bytes);
    ui->folderReply = to.path();
    EXPECT_TRUE(dbBackup(QDir(from.path()).filePath("listino.dat")).DoBackup());
    EXPECT_EQ(readFile(QDir(to.path()).filePath("listino.dat")), bytes);
}

TEST(FileBackup, AFolderIsReproducedWithItsSubFolders) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir from, to;
    QDir src(from.path());
    ASSERT_TRUE(src.mkpath("Datas/uploads/logo"));
    // An empty folder is created so the copy can be checked for reproducing folders with no files.
    ASSERT_TRUE(src.mkpath("Datas/vuota"));
    writeFile(src.filePath("Datas/a.txt"), "A");
    writeFile(src.filePath("Datas/uploads/logo/logo.png"), "PNG");
    ui->folderReply = to.path();
    EXPECT_TRUE(dbBackup(src.filePath("Datas")).DoBackup());
    QDir dst(to.path());
    EXPECT_EQ(readFile(dst.filePath("Datas/a.txt")), "A");
    EXPECT_EQ(readFile(dst.filePath("Datas/uploads/logo/logo.png")), "PNG");
    EXPECT_TRUE(QFileInfo(dst.filePath("Datas/vuota")).isDir());
}

TEST(FileBackup, AFolderIntoItselfIsRefusedWithoutEndlessCopying) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir from;
    QDir src(from.path());
    ASSERT_TRUE(src.mkpath("Datas/sotto"));
    writeFile(src.filePath("Datas/a.txt"), "A");
    // A link back to the folder is copied as a link, never followed.
    ASSERT_TRUE(QFile::link(src.filePath("Datas"), src.filePath("Datas/sotto/giro")));
    // Copying the folder into itself or into one of its subfolders must fail for both targets.
    for (const QString& into : {src.filePath("Datas"), src.filePath("Datas/sotto")}) {
        ui->folderReply = into;
        ui->answer = true;
        EXPECT_FALSE(dbBackup(src.filePath("Datas")).DoBackup()) << into.toStdString();
    }
    // The refused attempts must have added nothing to the source folders.
    EXPECT_EQ(QDir(src.filePath("Datas")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"a.txt", "sotto"}));
    EXPECT_EQ(QDir(src.filePath("Datas/sotto")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"giro"});

    QTemporaryDir to;
    ui->folderReply = to.path();
    // Copied elsewhere, the folder succeeds, and giro is still a symbolic link in the copy.
    EXPECT_TRUE(dbBackup(src.filePath("Datas")).DoBackup());
    const QFileInfo link(QDir(to.path()).filePath("Datas/sotto/giro"));
    EXPECT_TRUE(link.isSymLink());
}

} // namespace
