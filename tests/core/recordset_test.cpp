// A record set keeps every row of a result, however long, and the values
// read from it stay what they were when read: after the record set is gone,
// and after Update() has changed the row they came from.
#include "core/dbclass.h"
#include "testdb.h"

#include <gtest/gtest.h>

using testsupport::Engine;

namespace {

// Fixture run once per engine; db() comes from testsupport::EngineTest, and each test adds its own
// rows, so a test that calls no helper starts with the rate table empty.
class RecordSetTest : public testsupport::EngineTest {
protected:
    // Daily rates 1..count for reservation 5: prices of i + 0.5, every
    // seventh without a room.
    void addRates(int count) {
        // All rows go in under one transaction, committed once after the loop.
        ASSERT_TRUE(db().BeginTransaction());
        for (int i = 1; i <= count; ++i) {
            fw::DatabaseRecord r;
            r.IntegerColumn("id_preno", 5);
            // Each seventh row leaves id_cam out, so it reads back null; the others get 100 + i %
            // 13, e.g. i = 20 gives 107.
            if (i % 7 != 0) r.IntegerColumn("id_cam", 100 + i % 13);
            // For i = 1 this is 111600, rising by 86400 per row, so ORDER BY giorno returns the
            // rows in the order of i.
            r.IntegerColumn("giorno", 25200 + 86400LL * i);
            r.DoubleColumn("prezzo", i + 0.5);
            ASSERT_TRUE(db().InsertRecord("tariffe_giornaliere_preno", r)) << db().ErrorMessage().toStdString();
        }
        db().Commit();
    }
    // Placeholder bound to 5; the select list fixes the indexes used below: IdxField(1) is
    // id_preno and IdxField(3) is giorno.
    fw::RecordSetPtr rates() {
        return db().SQLSelect("SELECT ID, id_preno, id_cam, giorno, prezzo FROM tariffe_giornaliere_preno "
                              "WHERE id_preno = ? ORDER BY giorno",
                              {5});
    }
};

// 2500 rows are read forward, then backward from the last, then at the first, then after Close.
TEST_P(RecordSetTest, LongResultsKeepEveryRowInOrder) {
    const int count = 2500;
    addRates(count);
    auto rs = rates();
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), count);
    ASSERT_EQ(rs->FieldCount(), 5);
    // A set that has rows starts on its first row, so BOF() is false.
    EXPECT_TRUE(rs->BOF() == false);
    int i = 1;
    // position() counts from zero and so trails i by one.
    for (; !rs->EOF_(); rs->MoveNext(), ++i) {
        ASSERT_EQ(rs->position(), i - 1);
        // "GIORNO" and "Id_Cam" differ in case from the select list; lookup by name ignores case.
        EXPECT_EQ(rs->Field("GIORNO").Int64Value(), 25200 + 86400LL * i);
        EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), i + 0.5);
        EXPECT_EQ(rs->IdxField(1).IntegerValue(), 5);
        if (i % 7 == 0)
            EXPECT_TRUE(rs->Field("Id_Cam").isNull()) << i;
        else
            EXPECT_EQ(rs->Field("id_cam").IntegerValue(), 100 + i % 13) << i;
    }
    // The loop ran exactly count times.
    EXPECT_EQ(i, count + 1);
    // Past the last row, reading by name or by index gives a null value rather than failing.
    EXPECT_TRUE(rs->Field("prezzo").isNull());
    EXPECT_TRUE(rs->IdxField(0).isNull());

    rs->MoveLast();
    EXPECT_EQ(rs->position(), count - 1);
    EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), count + 0.5);
    // Walks back 40 rows from the last, prices 2500.5 down to 2461.5.
    for (int back = count; back > count - 40; --back, rs->MovePrevious())
        EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), back + 0.5);
    rs->MoveFirst();
    EXPECT_EQ(rs->position(), 0);
    EXPECT_DOUBLE_EQ(rs->Field("PREZZO").DoubleValue(), 1.5);
    // After Close the set reports EOF_ and every field reads null.
    rs->Close();
    EXPECT_TRUE(rs->EOF_());
    EXPECT_TRUE(rs->Field("prezzo").isNull());
}

// No rows were added, so nothing matches, yet the column list stays: five names, the fifth written
// as in the select.
TEST_P(RecordSetTest, EmptyResultHasNoRows) {
    auto rs = rates();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->FieldCount(), 5);
    EXPECT_EQ(rs->FieldName(4), "prezzo");
    EXPECT_TRUE(rs->EOF_());
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->Field("prezzo").isNull());
    // MoveLast on an empty set keeps position 0 and EOF_.
    rs->MoveLast();
    EXPECT_EQ(rs->position(), 0);
    EXPECT_TRUE(rs->EOF_());
}

// Values are copied out inside the block, and the record set is destroyed at its closing brace
// before they are read.
TEST_P(RecordSetTest, ValuesReadOutliveTheRecordSet) {
    addRates(300);
    std::vector<fw::FieldValue> kept;
    {
        auto rs = rates();
        ASSERT_NE(rs, nullptr);
        for (; !rs->EOF_(); rs->MoveNext()) {
            kept.push_back(rs->Field("prezzo"));
            kept.push_back(rs->IdxField(3));
        }
    }
    // Two values per row over 300 rows.
    ASSERT_EQ(kept.size(), 600u);
    for (int i = 1; i <= 300; ++i) {
        // Even slots hold prices, odd slots the day of the same row.
        EXPECT_DOUBLE_EQ(kept[2 * (i - 1)].DoubleValue(), i + 0.5);
        EXPECT_EQ(kept[2 * (i - 1) + 1].Int64Value(), 25200 + 86400LL * i);
    }
    // Copies and assignments of a value carry it along.
    fw::FieldValue copy = kept[10];
    // kept[10] is slot 2 * (i - 1) with i = 6, price 6.5; clearing the vector drops the value it
    // was copied from.
    kept.clear();
    EXPECT_DOUBLE_EQ(copy.DoubleValue(), 6.5);
    // A value built from a string; the test expects IntegerValue to give 7 from "7 notti".
    copy = fw::FieldValue(QVariant(QStringLiteral("7 notti")));
    EXPECT_EQ(copy.IntegerValue(), 7);
    EXPECT_TRUE(fw::FieldValue().isNull());
    EXPECT_EQ(fw::FieldValue().StringValue(), QString());
}

TEST_P(RecordSetTest, UpdateLeavesValuesAlreadyReadAsTheyWere) {
    // 1000 steps from the first row reach position 1000, row i = 1001, price 1001.5.
    addRates(1200);
    auto rs = rates();
    ASSERT_NE(rs, nullptr);
    for (int i = 0; i < 1000; ++i) rs->MoveNext();
    const fw::FieldValue before = rs->Field("prezzo");
    const fw::FieldValue neighbour = rs->Field("giorno");
    // The record set copied by value before any edit.
    fw::RecordSet copy = *rs;
    EXPECT_DOUBLE_EQ(before.DoubleValue(), 1001.5);

    // Edit and SetField change the current row held in the set; SetField finds "Prezzo" whatever
    // its case.
    rs->Edit();
    rs->SetField("Prezzo", 12.25);
    EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), 12.25); // the edit, before it is written
    EXPECT_DOUBLE_EQ(before.DoubleValue(), 1001.5);
    ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();

    EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), 12.25);
    EXPECT_DOUBLE_EQ(before.DoubleValue(), 1001.5);
    // Row 1001's day is 25200 + 86400000 + 86400 = 86511600, unchanged by an update of the price.
    EXPECT_EQ(neighbour.Int64Value(), 25200 + 86400LL * 1001);
    EXPECT_EQ(rs->Field("giorno").Int64Value(), 25200 + 86400LL * 1001);
    // A copy of the record set made before keeps its own rows.
    ASSERT_EQ(copy.position(), 1000);
    EXPECT_DOUBLE_EQ(copy.Field("prezzo").DoubleValue(), 1001.5);
    // The other rows are untouched.
    rs->MovePrevious();
    EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), 1000.5);
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), 1002.5);

    // A second update of the same row, with nothing else holding it.
    rs->MovePrevious();
    rs->Edit();
    rs->SetField("prezzo", 13.0);
    ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
    EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), 13.0);
    EXPECT_DOUBLE_EQ(before.DoubleValue(), 1001.5);

    // A fresh select by the row's ID checks that the second update reached the table itself.
    auto again = db().SQLSelect("SELECT prezzo FROM tariffe_giornaliere_preno WHERE ID = ?", {rs->Field("ID").Value()});
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(again->Field("prezzo").DoubleValue(), 13.0);
}

// Every TEST_P above runs once for SQLite and once for MySQL, named by testsupport::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, RecordSetTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

// Two constructors: one takes a list of rows, the other a flat list of cells split by the number
// of names.
TEST(RecordSetBuilt, ManyRowsGivenDirectlyKeepTheirPlaces) {
    QVector<QVector<QVariant>> rows;
    QVector<QVariant> cells;
    for (int i = 0; i < 3000; ++i) {
        rows.push_back({i, QString::number(i * 2)});
        cells << i << QString::number(i * 3);
    }
    // With two names, 6001 cells make 3000 full rows and the single trailing cell is left out.
    cells << 99; // half a row: dropped
    fw::RecordSet byRow({"N", "Testo"}, rows, QSqlDatabase(), QString());
    fw::RecordSet byCell({"N", "Testo"}, cells, QSqlDatabase(), QString());
    ASSERT_EQ(byRow.RecordCount(), 3000);
    ASSERT_EQ(byCell.RecordCount(), 3000);
    for (int i = 0; i < 3000; ++i, byRow.MoveNext(), byCell.MoveNext()) {
        ASSERT_EQ(byRow.Field("n").IntegerValue(), i);
        ASSERT_EQ(byRow.Field("TESTO").StringValue(), QString::number(i * 2));
        ASSERT_EQ(byCell.IdxField(0).IntegerValue(), i);
        ASSERT_EQ(byCell.Field("testo").StringValue(), QString::number(i * 3));
    }
    EXPECT_TRUE(byRow.EOF_());
    EXPECT_TRUE(byCell.EOF_());
    // With no names, cells form no rows.
    fw::RecordSet none({}, QVector<QVariant>{1, 2, 3}, QSqlDatabase(), QString());
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_TRUE(none.EOF_());
}

// When names clash in any case, lookup gives the first such column; only IdxField reaches the
// later one.
TEST(RecordSetBuilt, NamesAreFoundWhateverTheirCase) {
    fw::RecordSet ascii({"kelvin", "ID", "id", "Nome_Cliente", "x"}, QVector<QVariant>{1, 2, 3, "Rossi", 5},
                        QSqlDatabase(), QString());
    EXPECT_EQ(ascii.Field("ID").IntegerValue(), 2);
    EXPECT_EQ(ascii.Field("id").IntegerValue(), 2); // the first column of a name
    EXPECT_EQ(ascii.Field("iD").IntegerValue(), 2);
    EXPECT_EQ(ascii.IdxField(2).IntegerValue(), 3);
    EXPECT_EQ(ascii.Field("NOME_CLIENTE").StringValue(), "Rossi");
    EXPECT_EQ(ascii.Field("X").IntegerValue(), 5);
    // A name that lower-cases into ASCII (the Kelvin sign into k).
    EXPECT_EQ(ascii.Field(QString(QChar(0x212A)) + "ELVIN").IntegerValue(), 1);
    // No accent folding, no prefix match, and an empty name finds nothing.
    EXPECT_TRUE(ascii.Field(QStringLiteral("kèlvin")).isNull());
    EXPECT_TRUE(ascii.Field("kelvi").isNull());
    EXPECT_TRUE(ascii.Field("").isNull());
    EXPECT_FALSE(ascii.hasField("y"));

    // A non-ASCII name is matched by its upper-case form, but not by the unaccented spelling.
    fw::RecordSet other({QStringLiteral("Città"), "ID", "id"}, QVector<QVariant>{"Roma", 2, 3}, QSqlDatabase(),
                        QString());
    EXPECT_EQ(other.Field(QStringLiteral("CITTÀ")).StringValue(), "Roma");
    EXPECT_EQ(other.Field("Id").IntegerValue(), 2);
    EXPECT_TRUE(other.Field("citta").isNull());

    // Many columns, some of one name.
    QStringList names;
    QVector<QVariant> cells;
    // Names run Campo0..Campo99 and then Campo0..Campo19 again, so for i < 20 the lookup must pick
    // index i, not i + 100.
    for (int i = 0; i < 120; ++i) {
        names << QStringLiteral("Campo%1").arg(i % 100);
        cells << i;
    }
    fw::RecordSet wide(names, cells, QSqlDatabase(), QString());
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(wide.Field(QStringLiteral("campo%1").arg(i)).IntegerValue(), i);
        ASSERT_EQ(wide.Field(QStringLiteral("CAMPO%1").arg(i)).IntegerValue(), i);
    }
    // Index 110 is the second Campo10, holding 110.
    EXPECT_EQ(wide.IdxField(110).IntegerValue(), 110);
    // i % 100 never yields 100, so no such column exists.
    EXPECT_FALSE(wide.hasField("campo100"));
}

// singleTableOf gives the table of a select from one table and an empty string otherwise:
// backticks and an alias are stripped, a JOIN inside a quoted string does not count, and a join, a
// join in a subquery or a comma list gives empty.
TEST(RecordSetTable, OnlyPlainSelectsOfOneTableHaveATable) {
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM prenotazioni WHERE ID = 1"), "prenotazioni");
    EXPECT_EQ(fw::singleTableOf("select a from `clienti` order by a"), "clienti");
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM hotel"), "hotel");
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM prenotazioni p WHERE p.ID = 1"), "prenotazioni");
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM prenotazioni WHERE nota = 'Joinville'"), "prenotazioni");
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM prenotazioni p JOIN clienti c ON p.x = c.y"), "");
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM prenotazioni WHERE x IN (SELECT y FROM a JOIN b ON 1)"), "");
    EXPECT_EQ(fw::singleTableOf("SELECT * FROM a, b"), "");
    // The same answers when asked again.
    for (int i = 0; i < 3; ++i) {
        // Alternates a join with a plain select, three times over.
        EXPECT_EQ(fw::singleTableOf("SELECT * FROM a join b ON 1"), "");
        EXPECT_EQ(fw::singleTableOf("SELECT ID FROM tariffe_giornaliere_preno ORDER BY ID"), "tariffe_giornaliere_preno");
    }
}

} // namespace
