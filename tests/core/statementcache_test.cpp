// The database object keeps its insert statements prepared and writes the
// insert log through the driver's handle; the record set finds fields by a
// case-blind table of its own. These tests hold them to what the plain way
// of doing the same gives.
#include "core/dbclass.h"
#include "core/session.h"
#include "testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// Each test gets a fresh TestDatabase, built in SetUp only after the engine check passes.
class StatementCacheTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        OSTRIVO_REQUIRE_ENGINE(GetParam());
        t = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(t->ok()) << t->error().toStdString();
    }
    dbClass& db() { return t->db(); }
    // Returns the first column of the first row, or -1 when the query fails or returns no rows, so
    // a broken count never passes for 0.
    int count(const QString& sql, const QVariantList& args = {}) {
        auto rs = db().SQLSelect(sql, args);
        return rs && rs->RecordCount() > 0 ? rs->IdxField(0).IntegerValue() : -1;
    }
    std::unique_ptr<TestDatabase> t;
};

// Inserts alternate between two tables and between two column sets of one table, so a prepared
// statement must match both the table and its columns.
TEST_P(StatementCacheTest, RepeatedAndInterleavedInsertsLandInTheirTables) {
    for (int i = 0; i < 5; ++i) {
        fw::DatabaseRecord rate;
        rate.IntegerColumn("id_preno", 10 + i);
        rate.IntegerColumn("giorno", 25200 + 86400LL * i);
        rate.DoubleColumn("prezzo", 50.5 + i);
        ASSERT_TRUE(db().InsertRecord("tariffe_giornaliere_preno", rate)) << db().ErrorMessage().toStdString();
        // Kept before the next two inserts replace lastInsertID.
        const int rateId = db().lastInsertID();
        fw::DatabaseRecord deposit;
        deposit.IntegerColumn("id_preno", 10 + i);
        deposit.DoubleColumn("importo", 100.0 * i);
        ASSERT_TRUE(db().InsertRecord("acconti_preno", deposit));
        // The same table with other columns is another statement.
        fw::DatabaseRecord other;
        other.IntegerColumn("id_preno", 99);
        // This row sets only id_preno, so giorno and prezzo must be null, not the values bound for
        // the previous rate.
        ASSERT_TRUE(db().InsertRecord("tariffe_giornaliere_preno", other));
        EXPECT_GT(db().lastInsertID(), rateId);
        auto rs = db().SQLSelect("SELECT id_preno, giorno, prezzo FROM tariffe_giornaliere_preno WHERE ID = ?", {rateId});
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Field("id_preno").IntegerValue(), 10 + i);
        EXPECT_EQ(rs->Field("giorno").Int64Value(), 25200 + 86400LL * i);
        EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), 50.5 + i);
    }
    // Five loop passes give five rows of reservation 99 and five deposits.
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = 99"), 5);
    EXPECT_EQ(count("SELECT count(*) FROM acconti_preno"), 5);
    // A value left out of a later row is not carried over from an earlier one.
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = 99 AND giorno IS NOT NULL"), 0);
}

TEST_P(StatementCacheTest, LogReadsEveryKindOfValueAsTheRecordSetWould) {
    // Operator 7 is set only around these two inserts, and the session is put back to 0
    // afterwards.
    core::session().session_id_operatore = 7;
    fw::DatabaseRecord r;
    r.IntegerColumn("id_preno", 12);
    r.Column("id_cam", QVariant(int(-3)));
    r.DoubleColumn("prezzo", 81.25);
    // A null that still has a number type.
    r.Column("giorno", QVariant(QMetaType(QMetaType::LongLong))); // a null of a number type
    ASSERT_TRUE(db().InsertRecord("tariffe_giornaliere_preno", r));
    fw::DatabaseRecord c;
    c.Column("nome", QStringLiteral("Niccolò"));
    c.Column("cognome", QStringLiteral("D'Amico"));
    // A double key of 5.0 shows in the log as 5.
    c.DoubleColumn("ID", 5.0);
    ASSERT_TRUE(db().InsertRecord("clienti", c));
    core::session().session_id_operatore = 0;
    auto rs = db().SQLSelect("SELECT * FROM logs");
    ASSERT_TRUE(rs);
    // MySQL keeps no log rows, so the test ends there.
    if (GetParam() == Engine::MySQL) {
        EXPECT_EQ(rs->RecordCount(), 0);
        return;
    }
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Field("id_operatore").IntegerValue(), 7);
    // In the logged text the values are unquoted, joined with commas, and the null shows as
    // nothing after the last comma.
    EXPECT_EQ(rs->Field("sql").StringValue(),
              "INSERT INTO tariffe_giornaliere_preno (id_preno, id_cam, prezzo, giorno) VALUES (12, -3, 81.25, )");
    rs->MoveNext();
    EXPECT_EQ(rs->Field("sql").StringValue(), QStringLiteral("INSERT INTO clienti (nome, cognome, ID) VALUES (Niccolò, D'Amico, 5)"));
}

// A rollback must remove the inserts and their log rows together; after a commit, one of each
// stays, the log row on SQLite only.
TEST_P(StatementCacheTest, RolledBackInsertsTakeTheirLogRowsWithThem) {
    ASSERT_TRUE(db().BeginTransaction());
    fw::DatabaseRecord r;
    r.IntegerColumn("id_preno", 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(db().InsertRecord("acconti_preno", r));
    db().RollbackTransaction();
    EXPECT_EQ(count("SELECT count(*) FROM acconti_preno"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM logs"), 0);
    ASSERT_TRUE(db().BeginTransaction());
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r));
    ASSERT_TRUE(db().CommitTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM acconti_preno"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM logs"), GetParam() == Engine::SQLite ? 1 : 0);
}

// The schema is changed through execSide behind the object's back; each insert after a change must
// work with the table as it is then.
TEST_P(StatementCacheTest, TablesChangedUnderAPreparedInsertAreFollowed) {
    fw::DatabaseRecord r;
    r.IntegerColumn("id_preno", 1);
    r.Column("note", QStringLiteral("prima"));
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r));
    // A column added by another statement.
    ASSERT_TRUE(t->execSide("ALTER TABLE acconti_preno ADD extra_col integer"));
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r)) << db().ErrorMessage().toStdString();
    // The table gone: the insert fails and says so; back again, it works.
    ASSERT_TRUE(t->execSide("DROP TABLE acconti_preno"));
    // With the table dropped, the insert fails and ErrorMessage is set.
    EXPECT_FALSE(db().InsertRecord("acconti_preno", r));
    EXPECT_FALSE(db().ErrorMessage().isEmpty());
    ASSERT_TRUE(t->execSide("CREATE TABLE acconti_preno (ID integer, id_preno integer, note text)"));
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r)) << db().ErrorMessage().toStdString();
    // The two earlier rows went with the dropped table, so only the row inserted after it was
    // created again is left.
    EXPECT_EQ(count("SELECT count(*) FROM acconti_preno WHERE note = ?", {QStringLiteral("prima")}), 1);
}

// With the log table gone, inserts still succeed; once it is back, logging resumes.
TEST_P(StatementCacheTest, LogTableGoneLeavesInsertsStandingAndComesBack) {
    if (GetParam() == Engine::MySQL) GTEST_SKIP() << "no insert log on MySQL";
    fw::DatabaseRecord r;
    r.IntegerColumn("id_preno", 1);
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r));
    ASSERT_TRUE(t->execSide("DROP TABLE logs"));
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r));
    ASSERT_TRUE(t->execSide("CREATE TABLE logs (id_operatore integer, data text, sql text)"));
    ASSERT_TRUE(db().InsertRecord("acconti_preno", r));
    EXPECT_EQ(count("SELECT count(*) FROM acconti_preno"), 3);
    // Three deposits, but only the last has a log row: the first went with the dropped table and
    // the second had none.
    EXPECT_EQ(count("SELECT count(*) FROM logs"), 1);
}

// Connect is called again on the same SQLite file; the new connection must use new statements and
// still log.
TEST(StatementCache, AReopenedFileGetsFreshStatementsAndLogRows) {
    TestDatabase t(Engine::SQLite);
    ASSERT_TRUE(t.ok());
    fw::DatabaseRecord r;
    r.IntegerColumn("id_preno", 1);
    ASSERT_TRUE(t.db().InsertRecord("acconti_preno", r));
    // The same file, opened again on a new connection.
    ASSERT_TRUE(t.db().Connect());
    ASSERT_TRUE(t.db().InsertRecord("acconti_preno", r)) << t.db().ErrorMessage().toStdString();
    auto rs = t.db().SQLSelect("SELECT count(*) FROM logs");
    ASSERT_TRUE(rs);
    // Both inserts are in the log, one from each connection.
    EXPECT_EQ(rs->IdxField(0).IntegerValue(), 2);
}

// Two aliases that differ only in case, and one quoted non-ASCII alias.
TEST_P(StatementCacheTest, FieldsAreFoundByNameWhateverTheCase) {
    auto rs = db().SQLSelect(
        "SELECT ID, iva_per_fatture AS Aliquota, iva_per_servizi AS aliquota, MaxTaxDaysCont AS \"città\" "
        "FROM contatori_aliquote WHERE ID = 1");
    ASSERT_TRUE(rs) << db().ErrorMessage().toStdString();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("id").IntegerValue(), 1);
    EXPECT_EQ(rs->Field("iD").IntegerValue(), 1);
    // Two columns with one name: the first, however the name is written.
    EXPECT_DOUBLE_EQ(rs->Field("aliquota").DoubleValue(), 10.0);
    EXPECT_DOUBLE_EQ(rs->Field("ALIQUOTA").DoubleValue(), 10.0);
    EXPECT_DOUBLE_EQ(rs->IdxField(2).DoubleValue(), 22.0);
    // A name that is not plain ASCII.
    EXPECT_TRUE(rs->hasField(QStringLiteral("CITTÀ")));
    EXPECT_FALSE(rs->Field(QStringLiteral("città")).isNull());
    EXPECT_TRUE(rs->Field("citta").isNull());
    EXPECT_TRUE(rs->Field("").isNull());
    EXPECT_FALSE(rs->hasField("nessuno"));
    // Past the single row, EOF_ is true and fields read null.
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
    EXPECT_TRUE(rs->Field("ID").isNull());
}

TEST(RecordSetRows, RowsGivenOneByOneKeepTheirPlaces) {
    // Rows of uneven length: a short row reads null in the cells it lacks, and a cell beyond the
    // names is ignored.
    fw::RecordSet rs({"A", "b"}, QVector<QVector<QVariant>>{{1, "x"}, {2}, {3, "z", "extra"}}, QSqlDatabase(), QString());
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Field("a").IntegerValue(), 1);
    EXPECT_EQ(rs.Field("B").StringValue(), "x");
    rs.MoveNext();
    EXPECT_EQ(rs.Field("a").IntegerValue(), 2);
    EXPECT_TRUE(rs.Field("b").isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Field("b").StringValue(), "z");
    rs.MoveLast();
    EXPECT_EQ(rs.position(), 2);
    // No cells: no rows, and both EOF_ and BOF are true.
    fw::RecordSet empty({"A"}, QVector<QVariant>{}, QSqlDatabase(), QString());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.EOF_());
    EXPECT_TRUE(empty.BOF());
}

// Runs each test above for both engines; MySQL cases expect no log rows.
INSTANTIATE_TEST_SUITE_P(Engines, StatementCacheTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

} // namespace
