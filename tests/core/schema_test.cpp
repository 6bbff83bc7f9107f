/*
 * Holds the declared schema in core::schema to the databases built from it. One test reads the
 * declaration alone: table and column names are unique whatever their case, and a key column may
 * only come first. The others build a TestDatabase for each engine and check that the real tables
 * and columns match the declaration in name, case and order, and that each table takes and returns
 * a row with one sample value per column. They also check the zero defaults of the reservation
 * flags and that each declared index covers its columns in order. sampleValue picks a value from a
 * column's type and position, so a value stored in the wrong column shows up.
 */
#include "core/dbclass.h"
#include "core/schema.h"
#include "testdb.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <gtest/gtest.h>

using core::schema::Column;
using core::schema::Table;
using core::schema::Type;
using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// No shared setup: each test opens its own TestDatabase.
class SchemaTest : public ::testing::TestWithParam<Engine> {};

// A value that fits a column of the given type, different for each column so
// that a value landing in the wrong column is noticed.
QVariant sampleValue(Type type, int index) {
    // A key gets no value, so the database assigns it; every other type uses the column's
    // position, e.g. an Integer column at position 3 gives 4.
    switch (type) {
    case Type::Key: return {};
    case Type::Integer: return QVariant(qint64(index + 1));
    // Past 2038: a day column must hold more than 32 bits.
    case Type::Day: return QVariant(qint64(4102444800LL + 25200 + 86400LL * index));
    case Type::Double: return QVariant(index + 0.25);
    case Type::Text: return QVariant(QStringLiteral("Città %1 è").arg(index));
    case Type::Varchar: return QVariant(QStringLiteral("v%1").arg(index));
    // The explicit length 3 keeps the leading zero byte, and the position's digits follow the
    // fixed bytes.
    case Type::Blob: return QVariant(QByteArray("\x00\x01\xff", 3) + QByteArray::number(index));
    }
    return {};
}

// Runs on the declaration alone, with no database; names are lowered first, so two names that
// differ only in case count as duplicates.
TEST(SchemaSource, NamesAreUniqueAndEveryTableHasAKeyFirstOrNone) {
    QSet<QString> tables;
    for (const Table& t : core::schema::tables()) {
        const QString name = QString::fromLatin1(t.name).toLower();
        EXPECT_FALSE(tables.contains(name)) << t.name;
        tables.insert(name);
        QSet<QString> cols;
        int keys = 0;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const QString c = QString::fromLatin1(t.columns[i].name).toLower();
            EXPECT_FALSE(cols.contains(c)) << t.name << "." << t.columns[i].name;
            cols.insert(c);
            if (t.columns[i].type == Type::Key) {
                ++keys;
                EXPECT_EQ(i, 0u) << t.name;
            }
        }
        EXPECT_LE(keys, 1) << t.name;
    }
    // Tables the rest of the code reads must be found by findTable.
    for (const char* needed : {"tipo_camera", "camere", "clienti", "prenotazioni", "acconti_preno",
                               "camere_prenotazioni", "tariffe_giornaliere_preno", "clienti_prenotazioni",
                               "hotel", "contatori_aliquote", "operatori"})
        EXPECT_NE(core::schema::findTable(QString::fromLatin1(needed)), nullptr) << needed;
}

// Compares the tables the database reports against the declaration.
TEST_P(SchemaTest, NewDatabaseHasExactlyTheDeclaredTablesAndColumns) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    QSqlDatabase db = t.db().connection();
    QStringList existing = db.tables();
    // Table existence is checked case-blind; column names below must match exactly.
    for (QString& name : existing) name = name.toLower();
    for (const Table& table : core::schema::tables()) {
        ASSERT_TRUE(existing.contains(QString::fromLatin1(table.name).toLower())) << table.name;
        const QSqlRecord rec = db.record(QString::fromLatin1(table.name));
        QStringList actual, declared;
        for (int i = 0; i < rec.count(); ++i) actual << rec.fieldName(i);
        for (const Column& c : table.columns) declared << QString::fromLatin1(c.name);
        // Same names with the same letter case, in the declared order; the
        // upgrade run at connection time adds nothing the source lacks.
        EXPECT_EQ(actual, declared) << table.name;
    }
}

// Inserts one row into every declared table and reads it back.
TEST_P(SchemaTest, EveryTableTakesARowWithAValueInEveryColumn) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    dbClass& db = t.db();
    for (const Table& table : core::schema::tables()) {
        fw::DatabaseRecord rec;
        int idx = 0;
        for (const Column& c : table.columns) {
            // idx counts the key column too, so each value matches the one the read-back loop
            // recomputes at the same position.
            if (c.type != Type::Key) rec.Column(QString::fromLatin1(c.name), sampleValue(c.type, idx));
            ++idx;
        }
        ASSERT_TRUE(db.InsertRecord(QString::fromLatin1(table.name), rec))
            << table.name << ": " << db.ErrorMessage().toStdString();
        // Tables keyed in their first column are read back by lastInsertID; the others with a
        // plain SELECT *.
        const bool keyed = !table.columns.empty() && table.columns.front().type == Type::Key;
        QString sql = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table.name);
        QVariantList args;
        if (keyed) {
            ASSERT_GT(db.lastInsertID(), 0) << table.name;
            sql += QStringLiteral(" WHERE ") + QString::fromLatin1(table.columns.front().name) + QStringLiteral(" = ?");
            args << db.lastInsertID();
        }
        auto rs = db.SQLSelect(sql, args);
        ASSERT_TRUE(rs) << table.name << ": " << db.ErrorMessage().toStdString();
        // The comparison below uses the first row returned.
        ASSERT_GE(rs->RecordCount(), 1) << table.name;
        // A table without key is read at its first row: the insert log is
        // declared first, so it is still empty when its own row goes in.
        idx = 0;
        for (const Column& c : table.columns) {
            const QVariant want = sampleValue(c.type, idx++);
            const fw::FieldValue got = rs->Field(QString::fromLatin1(c.name));
            switch (c.type) {
            // The key read back must be the one the insert reported.
            case Type::Key: EXPECT_EQ(got.Int64Value(), db.lastInsertID()) << table.name; break;
            case Type::Integer:
            case Type::Day: EXPECT_EQ(got.Int64Value(), want.toLongLong()) << table.name << "." << c.name; break;
            case Type::Double: EXPECT_DOUBLE_EQ(got.DoubleValue(), want.toDouble()) << table.name << "." << c.name; break;
            case Type::Text:
            case Type::Varchar: EXPECT_EQ(got.StringValue(), want.toString()) << table.name << "." << c.name; break;
            // A blob is compared byte for byte through Value().toByteArray().
            case Type::Blob: EXPECT_EQ(got.Value().toByteArray(), want.toByteArray()) << table.name << "." << c.name; break;
            }
        }
    }
}

// A reservation inserted with only riferimento must read its flags as the text "0" and its deposit
// as 0.0, none of them null.
TEST_P(SchemaTest, FlagsAndAmountsStartAtZeroWhenAnInsertLeavesThemOut) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    dbClass& db = t.db();
    fw::DatabaseRecord preno;
    preno.Column(QStringLiteral("riferimento"), QStringLiteral("Rossi"));
    ASSERT_TRUE(db.InsertRecord(QStringLiteral("prenotazioni"), preno)) << db.ErrorMessage().toStdString();
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM prenotazioni WHERE ID = ?"), {db.lastInsertID()});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    for (const char* flag : {"noshow", "cancellata", "da_saldare", "confermata", "arrivato", "pagato", "prepagata",
                             "bloccata", "schedina", "from_cm", "tipo_sconto"}) {
        EXPECT_FALSE(rs->Field(QString::fromLatin1(flag)).isNull()) << flag;
        EXPECT_EQ(rs->Field(QString::fromLatin1(flag)).StringValue(), QStringLiteral("0")) << flag;
    }
    EXPECT_EQ(rs->Field(QStringLiteral("acconto")).DoubleValue(), 0.0);
    EXPECT_FALSE(rs->Field(QStringLiteral("acconto")).isNull());

    // A room line without room keeps the empty text, which the unassigned
    // rooms counter looks for, apart from a room numbered 0.
    fw::DatabaseRecord line;
    line.Column(QStringLiteral("ID_pren"), db.lastInsertID());
    line.Column(QStringLiteral("ID_room"), QString(""));
    line.Column(QStringLiteral("tipologia_room"), QString(""));
    ASSERT_TRUE(db.InsertRecord(QStringLiteral("camere_prenotazioni"), line)) << db.ErrorMessage().toStdString();
    // The empty string is bound as a parameter, and exactly the one line inserted above must match
    // it.
    rs = db.SQLSelect(QStringLiteral("SELECT count(*) AS n FROM camere_prenotazioni WHERE ID_room = ?"), {QString("")});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Field(QStringLiteral("n")).IntegerValue(), 1);
}

TEST_P(SchemaTest, DeclaredIndexesExistOnTheirColumns) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    dbClass& db = t.db();
    int declared = 0;
    for (const Table& table : core::schema::tables()) {
        for (const core::schema::Index& idx : table.indexes) {
            ++declared;
            QStringList want;
            for (const char* c : idx.columns) want << QString::fromLatin1(c).toLower();
            QStringList got;
            if (GetParam() == Engine::SQLite) {
                auto rs = db.SQLSelect(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                       {QString::fromLatin1(idx.name)});
                ASSERT_TRUE(rs);
                for (; !rs->AtEnd(); rs->MoveNext()) got << rs->Field(QStringLiteral("name")).StringValue().toLower();
            } else {
                auto rs = db.SQLSelect(QStringLiteral("SELECT COLUMN_NAME AS name FROM information_schema.STATISTICS "
                                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                                      "AND INDEX_NAME = ? ORDER BY SEQ_IN_INDEX"),
                                       {QString::fromLatin1(table.name), QString::fromLatin1(idx.name)});
                ASSERT_TRUE(rs) << db.ErrorMessage().toStdString();
                for (; !rs->AtEnd(); rs->MoveNext()) got << rs->Field(QStringLiteral("name")).StringValue().toLower();
            }
            EXPECT_EQ(got, want) << table.name << "." << idx.name;
        }
    }
    // The reservation lookups of the planning board and the editors.
    EXPECT_GE(declared, 5);
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

} // namespace
