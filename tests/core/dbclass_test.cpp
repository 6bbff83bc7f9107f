/*
 * Tests dbClass through a recording UI that collects messages, beeps and quit requests instead of
 * showing them. The first group writes files into a temporary folder and checks which database the
 * constructor picks: the local file ostrivo.rsd, or the server described in db.txt. It also checks
 * how each problem is reported. The parameterised group runs the same queries, inserts,
 * transactions, console statements and schema upgrades on both engines. The last test compares the
 * SQL date expressions that unixepoch builds for each dialect.
 */
#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// A failed ASSERT in a void helper returns only from the helper, so the calling test goes on with
// whatever file, if any, is there.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// --- The connection file ------------------------------------------------------

struct DbTxtCase {
    const char* name;
    const char* text;
    // Exact text of the only message the constructor shows for this file.
    const char* message;   // expected last message
    // Whether the UI was asked to quit.
    bool ended;            // the program ends
    // Number of beeps the constructor produced.
    int beeps;
};

class DbTxtTest : public ::testing::TestWithParam<DbTxtCase> {};

// Only db.txt is present, so db_type stays 1 (the server choice). Each malformed file must produce
// exactly one message and leave no connection.
TEST_P(DbTxtTest, ReportsTheFirstProblemWithItsOwnMessage) {
    const DbTxtCase& c = GetParam();
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath("db.txt"), c.text);
    dbClass db(dir.path());
    ASSERT_EQ(ui->messages.size(), 1u) << c.name;
    EXPECT_EQ(ui->lastMessage(), QString::fromUtf8(c.message)) << c.name;
    EXPECT_EQ(ui->quitCalled, c.ended) << c.name;
    EXPECT_EQ(ui->beeps, c.beeps) << c.name;
    EXPECT_EQ(db.db_type, 1);
    EXPECT_FALSE(db.isConnected());
}

// An empty file and a file without ";" share one message and one beep without ending the program.
// Two parts, or a part with no "=", end it. A value made only of spaces or a line end counts as
// empty, so values are trimmed before the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbTxtTest,
    ::testing::Values(
        DbTxtCase{"empty", "", "Il file sembra essere vuoto o non configurato bene", false, 1},
        DbTxtCase{"no semicolon", "host=127.0.0.1", "Il file sembra essere vuoto o non configurato bene", false, 1},
        DbTxtCase{"two parts", "host=a;port=1", "Qualcosa è andato storto!, l'applicazione verrà chiusa", true, 0},
        DbTxtCase{"part without equals", "host=a;port;db=x;u=y;p=z",
                  "Qualcosa è andato storto!, l'applicazione verrà chiusa", true, 0},
        DbTxtCase{"empty host", "host=  ;port=3306;database=x;user=u;password=p", "Host non trovato!", false, 0},
        DbTxtCase{"empty port", "host=h;port=;database=x;user=u;password=p", "Porta non trovata!", false, 0},
        DbTxtCase{"empty database", "host=h;port=1;database=\n;user=u;password=p", "Nome database non trovato!", false, 0},
        DbTxtCase{"empty user", "host=h;port=1;database=x;user=;password=p", "Username non trovato!", false, 0},
        DbTxtCase{"empty password", "host=h;port=1;database=x;user=u;password= \n", "Password non trovata!", false, 0}),
    [](const auto& info) {
        // gtest case names allow only letters, digits and underscores, so for example "no
        // semicolon" becomes "no_semicolon". The unsigned char cast keeps isalnum defined for
        // bytes above 127, such as "è".
        std::string n = info.param.name;
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The key names a-e are ignored: the five values are read in order. Each value is trimmed, the
// port is read from the start of "1x", and "se=greto" keeps only the text before its second "=".
TEST(DbTxt, ValuesAreTakenByPositionTrimmedAndCutAtAFurtherEquals) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    // Keys a-e, one part per line, a trailing line end, a password with "=".
    writeFile(QDir(dir.path()).filePath("db.txt"), "a= 127.0.0.1 ;\nb=1x;\nc=hotel;\nd=mario;\ne=se=greto\n");
    dbClass db(dir.path());
    EXPECT_EQ(db.db_host, "127.0.0.1");
    EXPECT_EQ(db.db_port, 1);  // read from the start of "1x"
    EXPECT_EQ(db.db_name, "hotel");
    EXPECT_EQ(db.db_user, "mario");
    EXPECT_EQ(db.db_pass, "se");
    // Nothing listens on port 1: the connection fails and the program ends.
    ASSERT_FALSE(ui->messages.empty());
    // The failure message is a header followed by a carriage return (character 13), not a line
    // feed.
    EXPECT_TRUE(ui->lastMessage().startsWith(QStringLiteral("Connessione fallita!") + QChar(13)));
    EXPECT_TRUE(ui->quitCalled);
}

TEST(DbTxt, AConnectionFileThatCannotBeReadBeepsAndGoesOn) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    // A folder of that name: it is there, but it cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("db.txt"));
    // The open error gives one beep and no quit, and the server choice (db_type 1) is kept.
    dbClass db(dir.path());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->lastMessage(), "Errore apertura file!");
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_FALSE(ui->quitCalled);
    EXPECT_EQ(db.db_type, 1);
}

TEST(DbTxt, LettersAsPortGiveZero) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath("db.txt"), "host=127.0.0.1;port=abc;database=x;user=u;password=p");
    dbClass db(dir.path());
    // A port that is not a number becomes 0 rather than an error.
    EXPECT_EQ(db.db_port, 0);
}

TEST(DbChoice, NeitherFileEndsTheProgramWithOneBeep) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    // With neither ostrivo.rsd nor db.txt present, the constructor beeps once, shows the support
    // message and asks to quit.
    dbClass db(dir.path());
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_EQ(ui->lastMessage(), "Si è verificato un problema di connessione al database, contatta l'assistenza");
    EXPECT_TRUE(ui->quitCalled);
    // With no connection, SQLSelect gives nullptr instead of a record set.
    EXPECT_EQ(db.SQLSelect("SELECT 1"), nullptr);
}

TEST(DbChoice, LocalFileWinsOverDbTxt) {
    fw::ScopedRecordingUi ui;
    TestDatabase t(Engine::SQLite);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    writeFile(QDir(t.folder()).filePath("db.txt"), "garbage");
    // openAnother builds a second dbClass on the same folder. Because ostrivo.rsd is there, the
    // garbage db.txt is never parsed, so no message appears and db_type is 0.
    auto db = t.openAnother();
    EXPECT_EQ(db->db_type, 0);
    EXPECT_EQ(db->db_name, "ostrivo.rsd");
    EXPECT_TRUE(db->isConnected());
    EXPECT_TRUE(ui->messages.empty());
}

TEST(DbChoice, AFileThatIsNotSQLiteIsReportedAndLeftAlone) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("ostrivo.rsd");
    const QByteArray junk = QByteArray("this is not a database, just some text that is long enough\n").repeated(40);
    writeFile(path, junk);
    // The junk file is opened as a local database; the engine rejects it when first used.
    dbClass db(dir.path());
    ASSERT_EQ(ui->messages.size(), 1u);
    // The engine's code and its own message (SQLITE_NOTADB), nothing of Qt's.
    EXPECT_EQ(ui->lastMessage(), "Database Error: 26\n\nfile is not a database");
    EXPECT_TRUE(ui->quitCalled);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The rejected file must be left byte for byte as it was, not overwritten or initialised.
    EXPECT_EQ(f.readAll(), junk);
}

TEST(DbChoice, FileRemovedWhileRunningIsNoticedAtTheNextSelect) {
    fw::ScopedRecordingUi ui;
    TestDatabase t(Engine::SQLite);
    ASSERT_TRUE(t.ok());
    // The database file is deleted after the fixture's connection opened it.
    ASSERT_TRUE(QFile::remove(QDir(t.folder()).filePath("ostrivo.rsd")));
    // The next select notices the missing file, gives nullptr, beeps once and ends the program.
    EXPECT_EQ(t.db().SQLSelect("SELECT * FROM hotel"), nullptr);
    EXPECT_EQ(ui->lastMessage(), "Database non trovato");
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_TRUE(ui->quitCalled);
}

TEST(MysqlConnection, RefusedServerEndsTheProgramWithCodeAndMessage) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath("db.txt"), "host=127.0.0.1;port=1;database=x;user=u;password=p");
    dbClass db(dir.path());
    ASSERT_EQ(ui->messages.size(), 1u);
    // The message has three parts split by carriage returns: the header, the server's numeric
    // error code, and its non-empty text.
    const QStringList lines = ui->lastMessage().split(QChar(13));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Connessione fallita!");
    bool numeric = false;
    lines[1].toInt(&numeric);
    EXPECT_TRUE(numeric) << lines[1].toStdString();
    EXPECT_FALSE(lines[2].isEmpty());
    // Unlike a missing or unreadable file, a refused connection ends the program without a beep.
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_TRUE(ui->quitCalled);
}

// --- Queries on both engines ------------------------------------------------

class DbEngineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The session is shared state, so the operator id is reset before the base fixture opens
        // the database. Logged inserts then carry operator 0 unless a test changes it.
        core::session().session_id_operatore = 0;
        EngineTest::SetUp();
    }
    // As a member it is built in the fixture constructor, before SetUp, so messages from opening
    // the database are captured too.
    fw::ScopedRecordingUi ui;
};

TEST_P(DbEngineTest, SelectBuffersRowsAndFindsFieldsRegardlessOfCase) {
    for (int i = 0; i < 3; ++i) {
        fw::DatabaseRecord r;
        r.IntegerColumn("ID_pren", 7);
        r.Column("ID_room", QString::number(10 + i));
        r.IntegerColumn("adulti_room", i);
        r.DoubleColumn("prezzo_room", 100.5 * i);
        ASSERT_TRUE(db().InsertRecord("camere_prenotazioni", r)) << db().ErrorMessage().toStdString();
    }
    // Bound values are passed as a list after the statement, one per "?".
    auto rs = db().SQLSelect("SELECT * FROM camere_prenotazioni WHERE ID_pren = ? ORDER BY ID", {7});
    ASSERT_NE(rs, nullptr);
    // RecordCount is known before the rows are walked, which shows the result is buffered.
    EXPECT_EQ(rs->RecordCount(), 3);
    int n = 0;
    while (!rs->AtEnd()) {
        // Field lookup ignores the case of the name.
        EXPECT_EQ(rs->Field("id_PREN").IntegerValue(), 7);
        EXPECT_EQ(rs->Field("ID_Room").StringValue(), QString::number(10 + n));
        EXPECT_DOUBLE_EQ(rs->Field("prezzo_room").DoubleValue(), 100.5 * n);
        // An unknown field name gives a null value rather than a failure.
        EXPECT_TRUE(rs->Field("no_such_field").isNull());
        rs->MoveNext();
        ++n;
    }
    EXPECT_EQ(n, 3);
}

TEST_P(DbEngineTest, BoundValuesAreNeverReadAsSql) {
    // The value contains a quote, a statement end and a comment marker. The test passes only if it
    // is stored and matched as plain text.
    const QString evil = "x'); DROP TABLE hotel; --";
    fw::DatabaseRecord r;
    r.Column("username", evil);
    r.Column("password", "p");
    ASSERT_TRUE(db().InsertRecord("operatori", r));
    auto rs = db().SQLSelect("SELECT username FROM operatori WHERE username = ?", {evil});
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("username").StringValue(), evil);
    // The hotel table still exists, so nothing in the value ran as SQL.
    EXPECT_NE(db().SQLSelect("SELECT * FROM hotel"), nullptr);
}

TEST_P(DbEngineTest, FailedSelectGivesNothingAndTheNextOneWorks) {
    EXPECT_EQ(db().SQLSelect("SELEC * FRM hotel"), nullptr);
    EXPECT_FALSE(db().ErrorMessage().isEmpty());
    // A failed select fills ErrorMessage but shows nothing to the user.
    EXPECT_TRUE(ui->messages.empty());
    auto rs = db().SQLSelect("SELECT * FROM hotel WHERE ID = 1");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
    // A successful select clears the previous error text.
    EXPECT_TRUE(db().ErrorMessage().isEmpty());
}

TEST_P(DbEngineTest, NewRowsTakeTheirIdFromTheInsertItself) {
    fw::DatabaseRecord r;
    r.Column("colore_1", "&h0");
    ASSERT_TRUE(db().InsertRecord("colori_prenotazioni", r));
    const int first = db().lastInsertID();
    EXPECT_GT(first, 1);
    // A second workstation inserts in between; each keeps its own identifier.
    auto other = t->openAnother();
    ASSERT_TRUE(other->InsertRecord("colori_prenotazioni", r));
    const int second = other->lastInsertID();
    ASSERT_TRUE(db().InsertRecord("colori_prenotazioni", r));
    const int third = db().lastInsertID();
    // Each connection's lastInsertID reports its own insert, not the latest row in the table.
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    auto rs = db().SQLSelect("SELECT ID FROM colori_prenotazioni WHERE ID = ?", {third});
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_P(DbEngineTest, InsertLogOnTheLocalFileOnly) {
    core::session().session_id_operatore = 0;
    fw::DatabaseRecord r;
    r.IntegerColumn("ID", 3);
    r.Column("username", "O'Brien");
    ASSERT_TRUE(db().InsertRecord("operatori", r));
    auto rs = db().SQLSelect("SELECT * FROM logs");
    ASSERT_NE(rs, nullptr);
    // Only the local engine writes a logs row; on the server the table stays empty.
    if (GetParam() == Engine::MySQL) {
        EXPECT_EQ(rs->RecordCount(), 0);
        return;
    }
    ASSERT_EQ(rs->RecordCount(), 1);
    // The logged text has the values written in without quotes, as "O'Brien" shows. The row
    // records operator 0 and a date as yyyy-MM-dd HH:mm:ss.
    EXPECT_EQ(rs->Field("sql").StringValue(), "INSERT INTO operatori (ID, username) VALUES (3, O'Brien)");
    EXPECT_EQ(rs->Field("id_operatore").IntegerValue(), 0);
    EXPECT_TRUE(QDateTime::fromString(rs->Field("data").StringValue(), "yyyy-MM-dd HH:mm:ss").isValid());

    // A failed insert (duplicate key) is not logged.
    core::session().session_id_operatore = 5;
    // Inserting ID 3 again breaks the key, so the insert fails and the log count stays at 1.
    EXPECT_FALSE(db().InsertRecord("operatori", r));
    rs = db().SQLSelect("SELECT * FROM logs");
    EXPECT_EQ(rs->RecordCount(), 1);
    // The shared session id is set back so later tests log operator 0.
    core::session().session_id_operatore = 0;
}

TEST_P(DbEngineTest, EditAndUpdateWritesBackByKey) {
    auto rs = db().SQLSelect("SELECT * FROM contatori_aliquote WHERE ID = 1");
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    // Edit, SetField and Update write the changed fields back to the row with the same ID.
    rs->Edit();
    rs->SetField("priceTaxSogg", 2.5);
    rs->SetField("MaxTaxDaysCont", 7);
    ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
    auto again = db().SQLSelect("SELECT priceTaxSogg, MaxTaxDaysCont FROM contatori_aliquote WHERE ID = 1");
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->Field("priceTaxSogg").DoubleValue(), 2.5);
    // The new values are read through a fresh select, with the field name in a different case.
    EXPECT_EQ(again->Field("maxtaxdayscont").IntegerValue(), 7);
}

TEST_P(DbEngineTest, TransactionRollsBackEveryRowOfAFailedSave) {
    ASSERT_TRUE(db().BeginTransaction());
    fw::DatabaseRecord p;
    p.IntegerColumn("dal", 25200);
    p.IntegerColumn("al", 25200 + 86400);
    ASSERT_TRUE(db().InsertRecord("prenotazioni", p));
    const int id = db().lastInsertID();
    db().Commit(); // commits nothing while the save is open
    fw::DatabaseRecord bad;
    bad.Column("no_such_column", 1);
    // The bad column makes this insert fail partway through the save.
    EXPECT_FALSE(db().InsertRecord("camere_prenotazioni", bad));
    // Rolling back removes the booking inserted before the Commit call, so that call did not make
    // it permanent.
    db().RollbackTransaction();
    auto rs = db().SQLSelect("SELECT * FROM prenotazioni WHERE ID = ?", {id});
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 0);

    ASSERT_TRUE(db().BeginTransaction());
    ASSERT_TRUE(db().InsertRecord("prenotazioni", p));
    // CommitTransaction makes the second save permanent. The count of 1 shows the rolled-back row
    // stayed gone.
    ASSERT_TRUE(db().CommitTransaction());
    rs = db().SQLSelect("SELECT count(*) AS n FROM prenotazioni");
    EXPECT_EQ(rs->Field("n").IntegerValue(), 1);
}

TEST_P(DbEngineTest, UnixepochExpressionsRunOnTheirEngine) {
    fw::DatabaseRecord p;
    p.IntegerColumn("dal", 1715238000); // 9 May 2024
    p.IntegerColumn("al", 1715238000 + 3 * 86400);
    ASSERT_TRUE(db().InsertRecord("prenotazioni", p));
    // unixepoch(field, format, offset) builds an engine-specific expression. An offset of 1
    // subtracts one day, so al (12 May) reads as 2024-05-11.
    const QString sql = "SELECT " + db().unixepoch("dal", "Y-m-d", 0) + " AS d, " + db().unixepoch("al", "Y-m-d", 1) +
                        " AS last, " + db().unixepoch("dal", "Y-m", 0) + " AS m, " + db().unixepoch("dal", "Y", 0) +
                        " AS y FROM prenotazioni";
    auto rs = db().SQLSelect(sql);
    ASSERT_NE(rs, nullptr) << db().ErrorMessage().toStdString();
    EXPECT_EQ(rs->Field("d").StringValue(), "2024-05-09");
    EXPECT_EQ(rs->Field("last").StringValue(), "2024-05-11");
    EXPECT_EQ(rs->Field("m").StringValue(), "2024-05");
    EXPECT_EQ(rs->Field("y").StringValue(), "2024");
}

TEST_P(DbEngineTest, ConsoleRunnerReportsErrorsAndLeavesNoTransactionOpen) {
    EXPECT_EQ(db().wdExecute("UPDATE hotel SET pec = 'a@b.it' WHERE ID = 1"), "ok");
    // wdExecute returns "ok" on success and the engine's error text otherwise.
    const QString err = db().wdExecute("UPDATE no_such_table SET x = 1");
    EXPECT_NE(err, "ok");
    EXPECT_FALSE(err.isEmpty());
    // A statement after a failure still runs and commits, so no transaction is left open.
    EXPECT_EQ(db().wdExecute("UPDATE hotel SET pec = 'c@d.it' WHERE ID = 1"), "ok");
    // A second workstation sees the committed value.
    auto other = t->openAnother();
    auto rs = other->SQLSelect("SELECT pec FROM hotel WHERE ID = 1");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Field("pec").StringValue(), "c@d.it");
}

TEST_P(DbEngineTest, ConsoleStatementsThatEndTheTransactionThemselvesAreOk) {
    const struct {
        const char* statement;
        const char* pec;  // what a second workstation then reads
    } cases[] = {
        {"UPDATE hotel SET pec = 'a@b.it' WHERE ID = 1", "a@b.it"},
        {"COMMIT", "a@b.it"},
        {"UPDATE hotel SET pec = 'c@d.it' WHERE ID = 1", "c@d.it"},
        {"END", "c@d.it"},
    };
    // After each statement a new connection reads pec. The expected value shows whether the
    // earlier update had already been committed.
    for (const auto& c : cases) {
        // END is the local engine's word only.
        if (GetParam() == Engine::MySQL && qstrcmp(c.statement, "END") == 0) continue;
        // COMMIT and END close the transaction themselves, yet wdExecute must still report "ok".
        EXPECT_EQ(db().wdExecute(c.statement), "ok") << c.statement;
        auto other = t->openAnother();
        auto rs = other->SQLSelect("SELECT pec FROM hotel WHERE ID = 1");
        ASSERT_NE(rs, nullptr) << c.statement;
        EXPECT_EQ(rs->Field("pec").StringValue(), c.pec) << c.statement;
    }
    EXPECT_TRUE(ui->messages.empty());
}

TEST_P(DbEngineTest, CloneRecordCopiesEveryColumnButTheKey) {
    fw::DatabaseRecord r;
    r.Column("colore_1", "&h1");
    r.Column("colore_2", "&h2");
    ASSERT_TRUE(db().InsertRecord("colori_prenotazioni", r));
    const int id = db().lastInsertID();
    // The key name is given as "id" in lower case. The copy gets a new, higher ID and the same
    // values in every other column.
    EXPECT_EQ(db().CloneRecord("colori_prenotazioni", "id", " WHERE ID = " + QString::number(id)), "ok");
    auto rs = db().SQLSelect("SELECT * FROM colori_prenotazioni WHERE colore_1 = ? ORDER BY ID", {"&h1"});
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_GT(rs->Field("ID").IntegerValue(), id);
    EXPECT_EQ(rs->Field("colore_2").StringValue(), "&h2");
    // An unknown table gives a fixed Italian message rather than the engine's text.
    EXPECT_EQ(db().CloneRecord("no_such_table", "ID", ""),
              "Si è verificato un errore imprevisto durante la duplicazione del record");
}

TEST_P(DbEngineTest, FailuresGiveTheEngineOwnMessage) {
    // On the local engine the whole engine message is compared; on the server only a
    // characteristic part of it.
    const bool local = GetParam() == Engine::SQLite;
    const struct {
        const char* what;
        std::function<QString()> run;
        const char* sqliteText;  // the whole message on the local engine
        const char* mysqlPart;   // a part of the server's message
    } cases[] = {
        {"select", [this] { db().SQLSelect("SELECT * FROM no_such_table"); return db().ErrorMessage(); },
         "no such table: no_such_table", "no_such_table' doesn't exist"},
        {"execute", [this] { db().SQLExecute("UPDATE no_such_table SET x = ?", {1}); return db().ErrorMessage(); },
         "no such table: no_such_table", "no_such_table' doesn't exist"},
        {"console", [this] { return db().wdExecute("DELETE FROM no_such_table"); },
         "no such table: no_such_table", "no_such_table' doesn't exist"},
        {"clone", [this] { return db().CloneRecord("hotel", "ID", " WHERE no_such_column = 1"); },
         "no such column: no_such_column", "no_such_column"},
    };
    for (const auto& c : cases) {
        // Each entry returns the error text by its own path: ErrorMessage for SQLSelect and
        // SQLExecute, the return value for wdExecute and CloneRecord.
        const QString text = c.run();
        if (local)
            EXPECT_EQ(text, QString::fromUtf8(c.sqliteText)) << c.what;
        else
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.mysqlPart))) << c.what << ": " << text.toStdString();
        // Qt's own words about the driver are not the engine's.
        EXPECT_FALSE(text.contains("Unable to")) << c.what << ": " << text.toStdString();
    }
    // None of these failures shows a message to the user.
    EXPECT_TRUE(ui->messages.empty());
}

TEST_P(DbEngineTest, LastInsertIdFollowsEveryInsertOfTheConnection) {
    fw::DatabaseRecord r;
    r.Column("colore_1", "&h1");
    ASSERT_TRUE(db().InsertRecord("colori_prenotazioni", r));
    int previous = db().lastInsertID();
    const struct {
        const char* what;
        std::function<bool()> run;
    } cases[] = {
        {"statement", [this] { return db().SQLExecute("INSERT INTO colori_prenotazioni (colore_1) VALUES (?)", {"&h2"}); }},
        {"console", [this] { return db().wdExecute("INSERT INTO colori_prenotazioni (colore_1) VALUES ('&h3')") == "ok"; }},
        {"copy", [this] { return db().CloneRecord("colori_prenotazioni", "ID", " WHERE colore_1 = '&h3'") == "ok"; }},
    };
    for (const auto& c : cases) {
        // Each way of adding a row must move lastInsertID to the new row, which is also the
        // highest ID in the table.
        ASSERT_TRUE(c.run()) << c.what << ": " << db().ErrorMessage().toStdString();
        const int id = db().lastInsertID();
        EXPECT_GT(id, previous) << c.what;
        auto rs = db().SQLSelect("SELECT MAX(ID) AS m FROM colori_prenotazioni");
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(id, rs->Field("m").IntegerValue()) << c.what;
        previous = id;
    }
    // Statements that add no row leave it alone.
    ASSERT_TRUE(db().SQLExecute("UPDATE colori_prenotazioni SET colore_2 = ? WHERE ID = ?", {"&h9", previous}));
    EXPECT_EQ(db().lastInsertID(), previous);
    // An INSERT ... SELECT matching no rows (no ID is negative) succeeds but inserts nothing, so
    // lastInsertID stays the same.
    ASSERT_TRUE(db().SQLExecute("INSERT INTO colori_prenotazioni (colore_1) SELECT colore_1 FROM colori_prenotazioni WHERE ID < 0"));
    EXPECT_EQ(db().lastInsertID(), previous);
}

TEST_P(DbEngineTest, UpgradeStatementsBringAnOldSchemaUpOnce) {
    // An older database: hotel without the invoicing columns (but with pec),
    // no ISTAT tables.
    ASSERT_TRUE(t->execSide("DROP TABLE schedine_istat"));
    ASSERT_TRUE(t->execSide("DROP TABLE schedine_istat_assoc_rooms"));
    ASSERT_TRUE(t->execSide("DROP TABLE schedine_istat_record"));
    ASSERT_TRUE(t->execSide("DROP TABLE hotel"));
    ASSERT_TRUE(t->execSide("CREATE TABLE hotel (ID integer PRIMARY KEY, pec text)"));
    ASSERT_TRUE(t->execSide("INSERT INTO hotel (ID, pec) VALUES (1, 'x@y.it')"));
    // Opening a new connection upgrades the schema: the missing hotel columns are added, keeping
    // pec and giving tipo_ritenuta 0, and the ISTAT tables are created again.
    auto db2 = t->openAnother();
    ASSERT_TRUE(db2->isConnected());
    auto rs = db2->SQLSelect("SELECT pec, fatt_tel, fatt_cod_fiscalie, tipo_ritenuta FROM hotel WHERE ID = 1");
    ASSERT_NE(rs, nullptr) << db2->ErrorMessage().toStdString();
    EXPECT_EQ(rs->Field("pec").StringValue(), "x@y.it");
    EXPECT_EQ(rs->Field("tipo_ritenuta").IntegerValue(), 0);
    fw::DatabaseRecord r;
    r.Column("numero", "1");
    ASSERT_TRUE(db2->InsertRecord("schedine_istat", r));
    EXPECT_GT(db2->lastInsertID(), 0);
    // A third connection on the current schema changes nothing and fails nowhere visible.
    auto db3 = t->openAnother();
    rs = db3->SQLSelect("SELECT count(*) AS n FROM schedine_istat");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Field("n").IntegerValue(), 1);
    EXPECT_TRUE(ui->messages.empty());
}

// Every DbEngineTest case runs once per engine, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, DbEngineTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

TEST(Unixepoch, TextsOfBothDialects) {
    fw::ScopedRecordingUi ui;
    TestDatabase t(Engine::SQLite);
    dbClass& db = t.db();
    // On SQLite an offset of 1 adds a "-1 days" modifier. "Y" and "Y-m" keep the first 4 and 7
    // characters, and an unknown format such as "Y-m-d-H" gives the whole datetime.
    EXPECT_EQ(db.unixepoch("p.al", "Y-m-d", 1), "substr(datetime(p.al, 'unixepoch' , '-1 days'),1,10)");
    EXPECT_EQ(db.unixepoch("dal", "Y", 0), "substr(datetime(dal, 'unixepoch'),1,4)");
    EXPECT_EQ(db.unixepoch("dal", "Y-m-d-H", 0), "datetime(dal, 'unixepoch')");
    // An offset of -3 adds no modifier at all.
    EXPECT_EQ(db.unixepoch("dal", "Y-m", -3), "substr(datetime(dal, 'unixepoch'),1,7)");
    // Setting db_type to 1 produces the MySQL texts without a server, because unixepoch only
    // builds text.
    db.db_type = 1; // the MySQL texts, without a server
    EXPECT_EQ(db.unixepoch("p.al", "Y-m-d", 1), "DATE_SUB(FROM_UNIXTIME(p.al,'%Y-%m-%d'), INTERVAL 1 DAY)");
    EXPECT_EQ(db.unixepoch("dal", "Y", 0), "FROM_UNIXTIME(dal,'%Y')");
    EXPECT_EQ(db.unixepoch("dal", "Y-m-d-H", 0), "FROM_UNIXTIME(dal)");
    // Set back so the object matches its real SQLite connection again.
    db.db_type = 0;
}

} // namespace
