/*
 * Tests core helpers: date arithmetic and parsing on QDate, QDateTime and stored day numbers, text
 * helpers, the hotel logo loader, and functions that read or write the application database. The
 * database tests run on SQLite and MySQL; addReservation and addLine write prenotazioni and
 * camere_prenotazioni rows that the functions under test then read. LogoTest points core at its
 * own SQLite database in SetUp and clears it in TearDown. Tests that record UI output also check
 * how many messages the functions raised, so failing quietly is part of what is checked.
 */
#include "core/modfunzioni.h"

#include "core/dates.h"
#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// A calendar day in its stored integer form through core::DateToUnix; dayText gives the same
// number as text, the form checkRoomOverlap takes and getFieldValue returns.
qint64 day(int y, int m, int d) { return core::DateToUnix(QDate(y, m, d)); }
QString dayText(int y, int m, int d) { return QString::number(day(y, m, d)); }

// --- Dates --------------------------------------------------------------------

TEST(DaysBetween, StoredDaysCountNightsInBothDirections) {
    // Stored days count whole nights: 10 to 13 May is 3, the reverse -3, the same day 0.
    EXPECT_EQ(core::daysBetween(day(2024, 5, 10), day(2024, 5, 13)), 3);
    EXPECT_EQ(core::daysBetween(day(2024, 5, 13), day(2024, 5, 10)), -3);
    EXPECT_EQ(core::daysBetween(day(2024, 5, 10), day(2024, 5, 10)), 0);
    // Across the spring and autumn clock changes, and a year end.
    EXPECT_EQ(core::daysBetween(day(2024, 3, 30), day(2024, 4, 1)), 2);
    EXPECT_EQ(core::daysBetween(day(2024, 10, 26), day(2024, 10, 28)), 2);
    EXPECT_EQ(core::daysBetween(day(2023, 12, 30), day(2024, 1, 2)), 3);
}

// With QDateTime arguments the count follows calendar days, not elapsed seconds over 86400:
// midnight 30 March to midnight 1 April spans 47 hours yet counts 2. Noon on 1 May to 11:00 on 3
// May is one full day plus 23 hours, giving 1, and the reverse gives -1, not -2. 31 January to 1
// March 2024 is 30 because that February has 29 days.
TEST(DaysBetween, MomentsCountWallClockDaysTruncatedTowardZero) {
    const QDateTime a(QDate(2024, 3, 30), QTime(0, 0));
    const QDateTime b(QDate(2024, 4, 1), QTime(0, 0)); // a 23-hour day in between
    EXPECT_EQ(core::daysBetween(a, b), 2);
    const QDateTime noon(QDate(2024, 5, 1), QTime(12, 0));
    const QDateTime elevenTwoDaysLater(QDate(2024, 5, 3), QTime(11, 0));
    EXPECT_EQ(core::daysBetween(noon, elevenTwoDaysLater), 1);
    EXPECT_EQ(core::daysBetween(elevenTwoDaysLater, noon), -1);
    EXPECT_EQ(core::daysBetween(QDate(2024, 1, 31), QDate(2024, 3, 1)), 30);
}

// addDays and subtractDays change their argument and return a reference to it, which the address
// checks prove; the QDate overloads change their argument the same way.
TEST(AddDays, MovesTheCallersOwnObject) {
    QDateTime d(QDate(2024, 1, 31), QTime(10, 30));
    QDateTime& r = core::addDays(d, 1);
    EXPECT_EQ(&r, &d);
    EXPECT_EQ(d, QDateTime(QDate(2024, 2, 1), QTime(10, 30)));
    // The time of day stays across the clock change.
    QDateTime spring(QDate(2024, 3, 30), QTime(10, 0));
    core::addDays(spring, 1);
    EXPECT_EQ(spring.time(), QTime(10, 0));
    EXPECT_EQ(spring.date(), QDate(2024, 3, 31));
    QDateTime& back = core::subtractDays(d, 2);
    EXPECT_EQ(&back, &d);
    EXPECT_EQ(d.date(), QDate(2024, 1, 30));
    QDate plain(2023, 12, 31);
    core::addDays(plain, 1);
    EXPECT_EQ(plain, QDate(2024, 1, 1));
    core::subtractDays(plain, 1);
    EXPECT_EQ(plain, QDate(2023, 12, 31));
}

// Parts are Y, m and d joined by dashes, with leading zeros; an unknown or empty part gives the
// full Y-m-d form. A QDateTime gives the same text as its date, the time ignored.
TEST(GetDatePart, GivesTheNamedPartWithItsLeadingZeros) {
    const QDate d(2024, 5, 9);
    const struct { const char* part; const char* want; } cases[] = {
        {"Y-m-d", "2024-05-09"}, {"Y-m", "2024-05"}, {"Y", "2024"}, {"m", "05"}, {"d", "09"},
        {"x", "2024-05-09"},     {"", "2024-05-09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::getDatePart(d, c.part), c.want) << c.part;
        EXPECT_EQ(core::getDatePart(QDateTime(d, QTime(23, 59)), c.part), c.want) << c.part;
    }
}

TEST(SQLDateToDate, ReadsTheDayFormAtMidnight) {
    EXPECT_EQ(core::SQLDateToDate("2024-02-29"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(core::SQLDateToDate("2024-05-09").date(), QDate(2024, 5, 9));
    // Out-of-range fields carry over.
    EXPECT_EQ(core::SQLDateToDate("2023-02-29").date(), QDate(2023, 3, 1));
    EXPECT_EQ(core::SQLDateToDate("2024-13-01").date(), QDate(2025, 1, 1));
    // A text without a day, or empty text, gives an invalid QDateTime instead of a rolled-over
    // date.
    EXPECT_FALSE(core::SQLDateToDate("2024-02").isValid());
    EXPECT_FALSE(core::SQLDateToDate("").isValid());
}

// The text is trimmed and read as day/month/year, leading zeros optional, giving midnight of that
// day. A date that does not exist, the year-first form, a two-digit or missing year, or no date at
// all gives the current moment instead, which the test brackets between two readings of the clock
// because its exact value cannot be known.
TEST(GetDateFromField, ReadsDayMonthYearOrGivesNow) {
    QLineEdit field;
    const struct { const char* text; QDate want; } dates[] = {
        {"9/5/2024", QDate(2024, 5, 9)}, {"09/05/2024", QDate(2024, 5, 9)}, {" 29/2/2024 ", QDate(2024, 2, 29)},
        {"31/12/1999", QDate(1999, 12, 31)},
    };
    for (const auto& c : dates) {
        field.setText(c.text);
        EXPECT_EQ(core::getDateFromField(&field), QDateTime(c.want, QTime(0, 0))) << c.text;
    }
    for (const char* text : {"", "   ", "abc", "31/2/2024", "2024-05-09", "9/5/24", "9/5"}) {
        field.setText(text);
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime got = core::getDateFromField(&field);
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_TRUE(got >= before && got <= after) << text;
    }
}

// Today and any time on it pass without a message; a later day fails, each time with the message
// and one beep, as the counts after each call show.
TEST(CheckDateNotFuture, AcceptsTodayAndRefusesTomorrowWithTheMessage) {
    fw::ScopedRecordingUi ui;
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(core::checkDateNotFuture(today));
    EXPECT_TRUE(core::checkDateNotFuture(today.addDays(-1)));
    EXPECT_TRUE(core::checkDateNotFuture(QDateTime(today, QTime(23, 59, 59))));
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_FALSE(core::checkDateNotFuture(today.addDays(1)));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->lastMessage(), QString::fromUtf8("La data inserita è maggiore di oggi"));
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_FALSE(core::checkDateNotFuture(QDateTime(today.addYears(1), QTime(0, 0))));
    EXPECT_EQ(ui->messages.size(), 2u);
}

// 2000 and 2400 are leap years while 1900 and 2100 are not; months outside 1 to 12 give 0.
TEST(Calendar, LeapYearsAndMonthLengths) {
    for (int y : {2000, 2024, 1996, 2400}) EXPECT_TRUE(core::isLeapYear(y)) << y;
    for (int y : {1900, 2023, 2100, 2025}) EXPECT_FALSE(core::isLeapYear(y)) << y;
    EXPECT_EQ(core::daysInMonth(2024, 2), 29);
    EXPECT_EQ(core::daysInMonth(2023, 2), 28);
    EXPECT_EQ(core::daysInMonth(2000, 2), 29);
    EXPECT_EQ(core::daysInMonth(1900, 2), 28);
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(core::daysInMonth(2023, m), lengths[m - 1]) << m;
    EXPECT_EQ(core::daysInMonth(2023, 0), 0);
    EXPECT_EQ(core::daysInMonth(2023, 13), 0);
}

// --- Texts ----------------------------------------------------------------------

TEST(RemoveLastChars, CutsCharactersNotBytes) {
    // Removes up to n characters: n past the length gives empty text, n 0 leaves the text alone.
    // The emoji is two UTF-16 units yet one removal takes it whole.
    EXPECT_EQ(core::removeLastChars("rossi, bianchi, ", 2), "rossi, bianchi");
    EXPECT_EQ(core::removeLastChars("ab", 2), "");
    EXPECT_EQ(core::removeLastChars("a", 2), "");
    EXPECT_EQ(core::removeLastChars("", 2), "");
    EXPECT_EQ(core::removeLastChars("città", 1), "citt");
    EXPECT_EQ(core::removeLastChars(QString::fromUtf8("ok\xF0\x9F\x98\x80"), 1), "ok"); // one emoji
    EXPECT_EQ(core::removeLastChars("abc", 0), "abc");
}

// The address may sit inside other text and case does not matter; it, com and info pass as the
// last part while museum and travel, six letters, fail, as do a missing dot after the @ and a
// missing name before it.
TEST(ValidateEmail, FindsAnAddressAnywhereRegardlessOfCase) {
    const struct { const char* text; bool ok; } cases[] = {
        {"mario.rossi@hotel.it", true},
        {"MARIO.ROSSI@HOTEL.IT", true},
        {"info+prenota@mail.hotel-sole.info", true},
        {"scrivere a mario@hotel.com per conferma", true},
        {"mario@localhost", false},
        {"mario@hotel.museum", false},   // six letters
        {"mario@hotel.travel", false},   // six letters
        {"mario.hotel.it", false},
        {"@hotel.it", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(core::validateEmail(QString::fromUtf8(c.text)), c.ok) << c.text;
}

// The cases fix the reading: a comma is always the decimal mark; a dot followed by exactly three
// digits groups thousands, so 12.500 is 12500, while other dots are decimal, as in 12.5 and
// 1.2345. Reading stops at the first character that cannot continue the number, so 12.5.3 gives
// 12.5 and 12,50abc gives 12.5. Blanks, non-breaking blanks and the euro sign are skipped, a
// leading sign is read, and text with no digits gives 0.
TEST(MoneyToDouble, ReadsTypedAmounts) {
    const struct { const char* text; double want; } cases[] = {
        {"12,50 €", 12.5},
        {"€ 1 500", 1500},
        {"", 0},
        {"abc", 0},
        {"1.234,50", 1234.5},
        {"1.234.567,89", 1234567.89},
        {"1.234.567", 1234567},
        {"12.500", 12500},
        {"12.5", 12.5},
        {"12.50", 12.5},
        {"1.2345", 1.2345},
        {"12.5.3", 12.5},
        {"-3,5", -3.5},
        {"+7", 7},
        {",5", 0.5},
        {"12,50abc", 12.5},
        {"1,5,3", 1.5},
        {"€12", 12},
        {"1\xC2\xA0" "234,50\xC2\xA0\xE2\x82\xAC", 1234.5}, // non-breaking blanks
        {"-", 0},
        {"€", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(core::MoneyToDouble(QString::fromUtf8(c.text)), c.want) << c.text;
}

// Accepted names start with a letter or underscore and hold only letters, digits and underscores;
// dots, blanks, backquotes, semicolons and dashes are refused.
TEST(Identifiers, OnlyPlainNamesAreAccepted) {
    for (const char* ok : {"prenotazioni", "ID", "_x1", "MaxTaxDaysCont"}) EXPECT_TRUE(core::isPlainIdentifier(ok)) << ok;
    for (const char* bad : {"", "1a", "p.ID", "ID; DROP TABLE hotel", "a b", "`ID`", "nome--"})
        EXPECT_FALSE(core::isPlainIdentifier(bad)) << bad;
}

// --- The hotel logo ----------------------------------------------------------------

class LogoTest : public ::testing::Test {
protected:
    // Each logo test gets a new SQLite database, and setAppDb makes core use it; the logo folder
    // path is built under the database's folder.
    void SetUp() override {
        t = std::make_unique<TestDatabase>(Engine::SQLite);
        ASSERT_TRUE(t->ok()) << t->error().toStdString();
        core::setAppDb(&t->db());
        logoDir = QDir(t->folder()).filePath("Datas/uploads/logo");
    }
    // Clears the pointer before the fixture's members are destroyed, so no later test finds core
    // holding a database that no longer exists.
    void TearDown() override { core::setAppDb(nullptr); }
    // The folder is not created in SetUp, so a test can first check the case where it is missing.
    void makeFolder() { ASSERT_TRUE(QDir().mkpath(logoDir)); }
    // Writes a solid red PNG of the given size into the logo folder.
    void writePicture(const QString& name, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(QDir(logoDir).filePath(name), "PNG"));
    }
    fw::ScopedRecordingUi ui;
    std::unique_ptr<TestDatabase> t;
    QString logoDir;
};

// Scaling keeps the aspect ratio and uses the smaller factor: 1200x400 into 600x180 takes min(0.5,
// 0.45) = 0.45, giving 540x180; 100x900 takes 0.2, giving 20x180; 300x100 already fits and keeps
// its size.
TEST_F(LogoTest, MakesThePictureSmallerToFitButNeverLarger) {
    makeFolder();
    writePicture("wide.png", 1200, 400);
    writePicture("small.png", 300, 100);
    writePicture("tall.png", 100, 900);
    const QImage wide = core::getLogoPicture("wide.png", 600, 180);
    ASSERT_FALSE(wide.isNull());
    EXPECT_EQ(wide.size(), QSize(540, 180));
    EXPECT_EQ(core::getLogoPicture("small.png", 600, 180).size(), QSize(300, 100));
    EXPECT_EQ(core::getLogoPicture("tall.png", 600, 180).size(), QSize(20, 180));
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(LogoTest, GivesNothingOnAnyFailureOrUnsafeName) {
    EXPECT_TRUE(core::getLogoPicture("logo.png", 600, 180).isNull()); // no folder yet
    makeFolder();
    writePicture("logo.png", 100, 100);
    {
        QFile f(QDir(logoDir).filePath("broken.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // A picture outside the logo folder must not be reachable.
    {
        QImage img(50, 50, QImage::Format_RGB32);
        img.fill(Qt::blue);
        ASSERT_TRUE(img.save(QDir(t->folder()).filePath("Datas/uploads/outside.png"), "PNG"));
    }
    for (const char* name : {"", "missing.png", "broken.png", "../outside.png", "..", "sub/logo.png",
                             "..\\outside.png", "/etc/passwd"})
        EXPECT_TRUE(core::getLogoPicture(name, 600, 180).isNull()) << name;
    EXPECT_FALSE(core::getLogoPicture("logo.png", 600, 180).isNull());
    EXPECT_TRUE(ui->messages.empty());
}

// --- Functions on the database, on both engines -----------------------------------

class ModFunzioniDbTest : public testsupport::EngineTest {
protected:

    // Inserts a reservation with only its dates and two status flags and returns its new ID;
    // EXPECT is used because gtest's ASSERT cannot appear in a function that returns a value.
    int addReservation(qint64 dal, qint64 al, int noshow = 0, int cancellata = 0) {
        fw::DatabaseRecord r;
        r.IntegerColumn("dal", dal);
        r.IntegerColumn("al", al);
        r.IntegerColumn("noshow", noshow);
        r.IntegerColumn("cancellata", cancellata);
        EXPECT_TRUE(db().InsertRecord("prenotazioni", r)) << db().ErrorMessage().toStdString();
        return db().lastInsertID();
    }
    // Adds one room line to a reservation; the room is passed as text, so tests can also write a
    // line with an empty room.
    void addLine(int idPren, const QString& room, int adults = 2, double price = 0) {
        fw::DatabaseRecord r;
        r.IntegerColumn("ID_pren", idPren);
        r.Column("ID_room", room);
        r.IntegerColumn("adulti_room", adults);
        r.DoubleColumn("prezzo_room", price);
        EXPECT_TRUE(db().InsertRecord("camere_prenotazioni", r)) << db().ErrorMessage().toStdString();
    }
    // The first column of the first row as an integer, or -1 when the query fails or returns no
    // row, so a failure never passes as a count of 0.
    int count(const QString& sql, const QVariantList& values = {}) {
        auto rs = db().SQLSelect(sql, values);
        return rs && rs->RecordCount() > 0 ? rs->IdxField(0).IntegerValue() : -1;
    }

    // Collects messages and beeps so tests can check that no function spoke to the user.
    fw::ScopedRecordingUi ui;
};

// getFieldValue returns "" for a missing row, a null value, a missing table and a key that matches
// no row. Only the call with true as its last argument adds a message, holding the statement with
// the key in quotes.
TEST_P(ModFunzioniDbTest, FieldLookupsByKey) {
    const int id = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    addLine(id, "101", 2, 300);
    const QString key = QString::number(id);
    EXPECT_EQ(core::getFieldValue("camere_prenotazioni", "ID_room", "ID_pren", key), "101");
    EXPECT_EQ(core::getFieldValue("prenotazioni", "dal", "ID", key), dayText(2024, 5, 10));
    EXPECT_EQ(core::getFieldValue("prenotazioni", "dal", "ID", "999"), "");
    EXPECT_EQ(core::getFieldValue("hotel", "pec", "ID", "1"), ""); // null value
    EXPECT_EQ(core::getFieldValue("no_such_table", "x", "ID", "1"), "");
    // A key is a bound value, never SQL.
    EXPECT_EQ(core::getFieldValue("camere_prenotazioni", "ID_room", "ID_room", "x' OR '1'='1"), "");
    EXPECT_TRUE(ui->messages.empty());

    // With the statement shown: the same value, and the statement with its key.
    EXPECT_EQ(core::getFieldValue("camere_prenotazioni", "ID_room", "ID_pren", key, true), "101");
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->lastMessage(), "SELECT ID_room FROM camere_prenotazioni WHERE ID_pren = '" + key + "'");

    // getFieldName returns the value as text, "" for a missing row or a null value, but "Nessuno"
    // when the statement cannot run at all.
    EXPECT_EQ(core::getFieldName("camere_prenotazioni", "ID_pren", key, "prezzo_room"), "300");
    EXPECT_EQ(core::getFieldName("camere_prenotazioni", "ID_pren", "999", "prezzo_room"), "");
    EXPECT_EQ(core::getFieldName("no_such_table", "ID", "7", "nome"), "Nessuno");
    EXPECT_EQ(core::getFieldName("hotel", "ID", "1", "pec"), "");

    // Names that are not plain identifiers run no statement.
    EXPECT_EQ(core::getFieldValue("prenotazioni p, hotel", "ID", "ID", key), "");
    EXPECT_EQ(core::getFieldName("hotel", "ID", "1", "pec FROM hotel --"), "Nessuno");
    EXPECT_EQ(ui->messages.size(), 1u);
    // The single hotel row still being there shows the odd names passed above changed nothing in
    // the table.
    EXPECT_EQ(count("SELECT count(*) FROM hotel"), 1);
}

// getMaxID gives the largest value plus one, 1 on an empty table and 0 when the query cannot run;
// getLastValue gives the largest value as text, "" when empty and "ko" on failure.
TEST_P(ModFunzioniDbTest, NextAndLastValuesOfAColumn) {
    EXPECT_EQ(core::getMaxID("prenotazioni", "ID"), 1);       // empty table
    EXPECT_EQ(core::getLastValue("prenotazioni", "ID"), "");
    EXPECT_EQ(core::getMaxID("no_such_table", "ID"), 0);
    EXPECT_EQ(core::getLastValue("no_such_table", "ID"), "ko");
    EXPECT_EQ(core::getMaxID("prenotazioni", "ID)--"), 0);
    EXPECT_EQ(core::getLastValue("prenotazioni", "ID DESC, dal"), "ko");

    ASSERT_TRUE(db().SQLExecute("INSERT INTO prenotazioni (ID, dal, al) VALUES (?, ?, ?)", {41, 0, 0}));
    ASSERT_TRUE(db().SQLExecute("INSERT INTO prenotazioni (ID, dal, al) VALUES (?, ?, ?)", {7, 0, 0}));
    // IDs 41 and 7 give 42 and "41": the largest value counts, not the latest insert.
    EXPECT_EQ(core::getMaxID("prenotazioni", "ID"), 42);
    EXPECT_EQ(core::getLastValue("prenotazioni", "ID"), "41");
    // A column of doubles: the fraction is dropped after adding one.
    addLine(41, "1", 2, 99.75);
    EXPECT_EQ(core::getMaxID("camere_prenotazioni", "prezzo_room"), 100);
    EXPECT_TRUE(ui->messages.empty());
}

// A missing ID still returns a result set, an empty one, so callers check RecordCount rather than
// null.
TEST_P(ModFunzioniDbTest, GetPrenotazioneGivesTheRowOrAnEmptySet) {
    const int id = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    auto rs = core::getPrenotazione(id);
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("al").Int64Value(), day(2024, 5, 13));
    EXPECT_EQ(rs->Field("ID").IntegerValue(), id);
    auto none = core::getPrenotazione(id + 100);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->RecordCount(), 0);
}

// A stay covers the nights from arrival up to the day before departure, so arriving on the other's
// departure day or leaving on its arrival day is no clash. Room 0 asks about any room; the last
// argument leaves one reservation ID out of the check, and 0 leaves none of these out.
TEST_P(ModFunzioniDbTest, RoomOverlapAgainstAStayFromTenToThirteenMay) {
    const int existing = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    addLine(existing, "5");
    const struct { const char* name; int from, to, room, exclude; bool overlaps; } cases[] = {
        {"arrives on the other's departure", 13, 15, 5, 0, false},
        {"departs on the other's arrival", 8, 10, 5, 0, false},
        {"overlaps the end", 12, 14, 5, 0, true},
        {"inside", 11, 12, 5, 0, true},
        {"covering", 9, 20, 5, 0, true},
        {"same nights", 10, 13, 5, 0, true},
        {"another room", 12, 14, 6, 0, false},
        {"any room", 12, 14, 0, 0, true},
        {"any room, free dates", 13, 15, 0, 0, false},
        {"left out by its identifier", 12, 14, 5, existing, false},
        {"another reservation left out", 12, 14, 5, existing + 1, true},
    };
    // Dates go in as stored day numbers in text form, built by dayText.
    for (const auto& c : cases)
        EXPECT_EQ(core::checkRoomOverlap(dayText(2024, 5, c.from), dayText(2024, 5, c.to), c.room, c.exclude),
                  c.overlaps)
            << c.name;
    EXPECT_TRUE(ui->messages.empty());
}

// Reservations flagged noshow or cancellata do not block the room, whether one room or any room is
// asked.
TEST_P(ModFunzioniDbTest, RoomOverlapCountsOnlyActiveReservations) {
    const int noshow = addReservation(day(2024, 5, 10), day(2024, 5, 13), 1, 0);
    addLine(noshow, "5");
    const int cancelled = addReservation(day(2024, 5, 10), day(2024, 5, 13), 0, 1);
    addLine(cancelled, "5");
    EXPECT_FALSE(core::checkRoomOverlap(dayText(2024, 5, 11), dayText(2024, 5, 12), 5, 0));
    EXPECT_FALSE(core::checkRoomOverlap(dayText(2024, 5, 11), dayText(2024, 5, 12), 0, 0));

    // A line without a room matches only "any room".
    const int unassigned = addReservation(day(2024, 6, 1), day(2024, 6, 4));
    addLine(unassigned, "");
    EXPECT_TRUE(core::checkRoomOverlap(dayText(2024, 6, 2), dayText(2024, 6, 3), 0, 0));
    EXPECT_FALSE(core::checkRoomOverlap(dayText(2024, 6, 2), dayText(2024, 6, 3), 5, 0));

    // A reservation that arrives and departs on the same day still overlaps a
    // stay with that day among its nights.
    const int sameDay = addReservation(day(2024, 7, 15), day(2024, 7, 15));
    addLine(sameDay, "8");
    // Asking from the 14th or the 15th clashes with the same-day stay on the 15th; asking from the
    // 16th does not.
    EXPECT_TRUE(core::checkRoomOverlap(dayText(2024, 7, 14), dayText(2024, 7, 16), 8, 0));
    EXPECT_TRUE(core::checkRoomOverlap(dayText(2024, 7, 15), dayText(2024, 7, 17), 8, 0));
    EXPECT_FALSE(core::checkRoomOverlap(dayText(2024, 7, 16), dayText(2024, 7, 18), 8, 0));

    // A failed query finds nothing.
    ASSERT_TRUE(t->execSide("DROP TABLE camere_prenotazioni"));
    EXPECT_FALSE(core::checkRoomOverlap(dayText(2024, 6, 2), dayText(2024, 6, 3), 0, 0));
}

// countAdulti adds up adulti_room over the reservation's lines, 2 + 1 = 3, and never returns less
// than 1: no lines, lines with 0 adults and a failed query all give 1.
TEST_P(ModFunzioniDbTest, CountAdultsIsAtLeastOne) {
    const int two = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    addLine(two, "1", 2);
    addLine(two, "2", 1);
    EXPECT_EQ(core::countAdulti(two), 3);
    const int none = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    EXPECT_EQ(core::countAdulti(none), 1);
    const int zero = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    addLine(zero, "3", 0);
    addLine(zero, "4", 0);
    EXPECT_EQ(core::countAdulti(zero), 1);
    ASSERT_TRUE(t->execSide("DROP TABLE camere_prenotazioni"));
    EXPECT_EQ(core::countAdulti(two), 1);
}

// The tax is the price times the first argument times the taxed nights, capped at MaxTaxDaysCont:
// 1.5 x 2 x min(5, 4) = 12 and 1.5 x 2 x 3 = 9. A disabled tax, a cap of 0, a stay with no nights,
// a missing reservation or a missing settings row all give 0, with no message.
TEST_P(ModFunzioniDbTest, TouristTaxFromTheSettings) {
    const int five = addReservation(day(2024, 5, 10), day(2024, 5, 15));
    const int sameDay = addReservation(day(2024, 5, 10), day(2024, 5, 10));
    const int three = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    // Writes the three tax settings into row 1; an ASSERT failing inside the lambda returns only
    // from the lambda, not from the test.
    auto settings = [&](int enabled, double price, int maxNights) {
        ASSERT_TRUE(db().SQLExecute(
            "UPDATE contatori_aliquote SET enable_auto_tax_sogg = ?, priceTaxSogg = ?, MaxTaxDaysCont = ? WHERE ID = 1",
            {enabled, price, maxNights}));
    };
    settings(1, 1.5, 4);
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, five), 12.0);   // 4 taxed nights
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, three), 9.0);   // fewer nights than the most
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, sameDay), 0.0);
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, three + 100), 0.0); // no reservation
    settings(0, 1.5, 4);
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, five), 0.0);
    settings(1, 1.5, 0);
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, five), 0.0);
    settings(1, 1.5, 4);
    ASSERT_TRUE(db().SQLExecute("DELETE FROM contatori_aliquote"));
    EXPECT_DOUBLE_EQ(core::calcolaTassaSoggiorno(2, five), 0.0);
    EXPECT_TRUE(ui->messages.empty());
}

// Each room line's price is spread evenly over the stay's nights, one row per line and night: 300
// over 30 January, 31 January and 1 February gives 100 a night, 450 gives 150, and the departure
// day gets no row.
TEST_P(ModFunzioniDbTest, DailyPricesOnePerRoomLineAndNight) {
    const int id = addReservation(day(2024, 1, 30), day(2024, 2, 2));
    addLine(id, "11", 2, 300);
    addLine(id, "12", 2, 450);
    const int other = addReservation(day(2024, 1, 30), day(2024, 2, 2));
    addLine(other, "13", 2, 90);
    // Prices of another reservation are written first, so the later runs can show they replace
    // only their own reservation's rows.
    ASSERT_EQ(core::creaTariffeGiornaliere(QString::number(other), "30/1/2024", "2/2/2024"), core::kTariffeCreate);

    // Rows are ordered by room, then day, so the loop visits room 11's three nights before room
    // 12's.
    auto check = [&] {
        auto rs = db().SQLSelect("SELECT id_cam, giorno, prezzo FROM tariffe_giornaliere_preno WHERE id_preno = ? "
                                 "ORDER BY id_cam, giorno",
                                 {id});
        ASSERT_NE(rs, nullptr);
        ASSERT_EQ(rs->RecordCount(), 6);
        const qint64 days[] = {day(2024, 1, 30), day(2024, 1, 31), day(2024, 2, 1)};
        for (int room = 0; room < 2; ++room) {
            for (int i = 0; i < 3; ++i, rs->MoveNext()) {
                EXPECT_EQ(rs->Field("id_cam").IntegerValue(), 11 + room);
                EXPECT_EQ(rs->Field("giorno").Int64Value(), days[i]);
                EXPECT_DOUBLE_EQ(rs->Field("prezzo").DoubleValue(), room == 0 ? 100.0 : 150.0);
            }
        }
    };
    EXPECT_EQ(core::creaTariffeGiornaliere(QString::number(id), "30/1/2024", "2/2/2024"), core::kTariffeCreate);
    check();
    // A second run replaces the prices instead of adding a second set.
    EXPECT_EQ(core::creaTariffeGiornaliere(QString::number(id), "30/01/2024", "02/02/2024"), core::kTariffeCreate);
    check();
    // The other reservation's prices are untouched.
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = ?", {other}), 3);

    // A line without a room is priced under room 0; a stay without nights
    // leaves no daily price.
    const int unassigned = addReservation(day(2024, 12, 31), day(2025, 1, 1));
    addLine(unassigned, "", 1, 80);
    // 31 December 2024 to 1 January 2025 is one night across the year end, giving exactly one row.
    EXPECT_EQ(core::creaTariffeGiornaliere(QString::number(unassigned), "31/12/2024", "1/1/2025"), core::kTariffeCreate);
    EXPECT_EQ(core::getFieldValue("tariffe_giornaliere_preno", "id_cam", "id_preno", QString::number(unassigned)), "0");
    EXPECT_EQ(core::getFieldValue("tariffe_giornaliere_preno", "giorno", "id_preno", QString::number(unassigned)),
              dayText(2024, 12, 31));
    // Equal arrival and departure mean no nights; the row written by the previous run is still
    // removed, leaving a count of 0.
    EXPECT_EQ(core::creaTariffeGiornaliere(QString::number(unassigned), "31/12/2024", "31/12/2024"), core::kTariffeCreate);
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = ?", {unassigned}), 0);
    EXPECT_TRUE(ui->messages.empty());
}

// The return codes seen here: 1 for an arrival that cannot be read, checked before the departure
// so two empty dates give 1; 2 for a departure that cannot be read; kTariffeRigheIlleggibili when
// the room lines cannot be read; kTariffeScritturaFallita when writing fails. The old total of 300
// survives every refusal.
TEST_P(ModFunzioniDbTest, DailyPricesRefuseMissingDatesAndKeepOldPricesOnFailure) {
    const int id = addReservation(day(2024, 1, 30), day(2024, 2, 2));
    addLine(id, "11", 2, 300);
    const QString key = QString::number(id);
    ASSERT_EQ(core::creaTariffeGiornaliere(key, "30/1/2024", "2/2/2024"), core::kTariffeCreate);
    const QString totalSql = "SELECT SUM(prezzo) FROM tariffe_giornaliere_preno WHERE id_preno = ?";

    const struct { const char* arrival; const char* departure; int code; } refused[] = {
        {"", "2/2/2024", 1},      {"  ", "2/2/2024", 1},        {"trenta", "2/2/2024", 1},
        {"31/2/2024", "2/2/2024", 1}, {"30/1/2024", "", 2},     {"30/1/2024", "domani", 2},
        {"", "", 1},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(core::creaTariffeGiornaliere(key, c.arrival, c.departure), c.code)
            << c.arrival << " / " << c.departure;
        EXPECT_EQ(count(totalSql, {id}), 300);
    }

    // Room lines that cannot be read: code 4, the prices stay.
    ASSERT_TRUE(t->execSide("ALTER TABLE camere_prenotazioni RENAME TO camere_prenotazioni_x"));
    // With the lines table renamed the function gives up while the three old rows are still there.
    EXPECT_EQ(core::creaTariffeGiornaliere(key, "30/1/2024", "3/2/2024"), core::kTariffeRigheIlleggibili);
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = ?", {id}), 3);
    ASSERT_TRUE(t->execSide("ALTER TABLE camere_prenotazioni_x RENAME TO camere_prenotazioni"));

    // Writing fails after the old prices were deleted: everything rolls back.
    ASSERT_TRUE(t->execSide("ALTER TABLE tariffe_giornaliere_preno RENAME COLUMN prezzo TO prezzo_x"));
    // The old rows are deleted, the insert into the renamed column fails, and the rollback
    // restores all three with their total of 300, now under prezzo_x, leaving no transaction open.
    EXPECT_EQ(core::creaTariffeGiornaliere(key, "30/1/2024", "3/2/2024"), core::kTariffeScritturaFallita);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = ?", {id}), 3);
    EXPECT_EQ(count("SELECT SUM(prezzo_x) FROM tariffe_giornaliere_preno WHERE id_preno = ?", {id}), 300);
    ASSERT_TRUE(t->execSide("ALTER TABLE tariffe_giornaliere_preno RENAME COLUMN prezzo_x TO prezzo"));
    // With the column back, a departure on 3 February gives four nights, so four rows replace the
    // three.
    EXPECT_EQ(core::creaTariffeGiornaliere(key, "30/1/2024", "3/2/2024"), core::kTariffeCreate);
    EXPECT_EQ(count("SELECT count(*) FROM tariffe_giornaliere_preno WHERE id_preno = ?", {id}), 4);
    EXPECT_TRUE(ui->messages.empty());
}

// A billing dialog that writes down what is done to it.
struct FakeDialog : core::IntestaContiDialog {
    // Both fakes append to one shared log with their name in front, so a single vector records
    // which dialog was used and the order of the calls.
    explicit FakeDialog(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void Show() override { log->push_back(name + ".Show"); }
    void setTipo(int v) override { log->push_back(name + ".tipo=" + std::to_string(v)); }
    void setIdPren(int v) override { log->push_back(name + ".id_pren=" + std::to_string(v)); }
    void ReadOccupanti() override { log->push_back(name + ".ReadOccupanti"); }
    void ReadAcconti() override { log->push_back(name + ".ReadAcconti"); }
    std::vector<std::string>* log;
    std::string name;
};

// openIntestaConti uses the dialog registered under kIntestaContiNew when the reservation has at
// least one row in acconti_preno, otherwise the one under kIntestaConti. Either way it calls Show,
// then setTipo, setIdPren and ReadOccupanti; only the dialog with deposits also gets ReadAcconti.
TEST_P(ModFunzioniDbTest, BillingDialogWithDepositsOnlyWhenTheReservationHasAny) {
    std::vector<std::string> log;
    FakeDialog plain(&log, "intestaConti"), withDeposits(&log, "intestaContiNew");
    // The lambdas capture stack objects by reference, so the registrations are replaced with empty
    // ones before the test ends.
    core::registerIntestaConti(core::kIntestaConti, [&] { return &plain; });
    core::registerIntestaConti(core::kIntestaContiNew, [&] { return &withDeposits; });

    const int id = addReservation(day(2024, 5, 10), day(2024, 5, 13));
    const std::string ids = std::to_string(id);
    ASSERT_TRUE(db().SQLExecute("INSERT INTO acconti_preno (id_preno) VALUES (?)", {id}));
    core::openIntestaConti(1, id);
    EXPECT_EQ(log, (std::vector<std::string>{"intestaContiNew.Show", "intestaContiNew.tipo=1",
                                             "intestaContiNew.id_pren=" + ids, "intestaContiNew.ReadOccupanti",
                                             "intestaContiNew.ReadAcconti"}));

    log.clear();
    ASSERT_TRUE(db().SQLExecute("DELETE FROM acconti_preno WHERE id_preno = ?", {id}));
    core::openIntestaConti(2, id);
    EXPECT_EQ(log, (std::vector<std::string>{"intestaConti.Show", "intestaConti.tipo=2",
                                             "intestaConti.id_pren=" + ids, "intestaConti.ReadOccupanti"}));

    // Deposits of another reservation do not count; a failed query opens the
    // dialog without deposits.
    log.clear();
    ASSERT_TRUE(db().SQLExecute("INSERT INTO acconti_preno (id_preno) VALUES (?)", {id + 1}));
    // A deposit on reservation id + 1 does not count for id.
    core::openIntestaConti(0, id);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "intestaConti.Show");
    log.clear();
    ASSERT_TRUE(t->execSide("DROP TABLE acconti_preno"));
    // With acconti_preno dropped the deposit query fails and the plain dialog gets its four calls.
    core::openIntestaConti(0, id + 1);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.front(), "intestaConti.Show");

    // Without a registered dialog nothing happens.
    log.clear();
    // An empty std::function counts as no dialog: openIntestaConti then calls nothing and shows no
    // message.
    core::registerIntestaConti(core::kIntestaConti, {});
    core::registerIntestaConti(core::kIntestaContiNew, {});
    core::openIntestaConti(0, id);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ui->messages.empty());
}

// Runs each ModFunzioniDbTest on both engines, named through engineName like the other suites.
INSTANTIATE_TEST_SUITE_P(Engines, ModFunzioniDbTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

} // namespace
