#include "core/dbclass.h"
#include "fixtures.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <gtest/gtest.h>
#include <cmath>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

fixtures::Options smallHotel() {
    fixtures::Options o;
    o.rooms = 12;
    o.years = 1;
    o.firstDay = QDate(2023, 1, 1);
    o.today = QDate(2023, 7, 1);
    o.rowsPerTransaction = 400; // several commits on the way
    return o;
}

int countOf(dbClass& db, const QString& sql) {
    auto rs = db.SQLSelect(sql);
    return rs && rs->RecordCount() > 0 ? rs->IdxField(0).IntegerValue() : -1;
}

// Every row of the reservations with their lines and rates, in key order,
// reduced to a digest: two hotels with the same digest are the same hotel.
QByteArray digestOf(dbClass& db) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    const char* queries[] = {
        "SELECT ID, dal, al, riferimento, cancellata, noshow, acconto FROM prenotazioni ORDER BY ID",
        "SELECT ID, ID_pren, ID_room, adulti_room, prezzo_room FROM camere_prenotazioni ORDER BY ID",
        "SELECT ID, id_preno, id_cam, giorno, prezzo FROM tariffe_giornaliere_preno ORDER BY ID",
        "SELECT ID, nome, cognome, email FROM clienti ORDER BY ID",
    };
    for (const char* q : queries) {
        auto rs = db.SQLSelect(QString::fromLatin1(q));
        if (!rs) return {};
        for (; !rs->EOF_(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) h.addData((rs->IdxField(i).StringValue() + u'|').toUtf8());
    }
    return h.result();
}

class FixturesTest : public ::testing::TestWithParam<Engine> {};

TEST_P(FixturesTest, GeneratedHotelIsConsistent) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    dbClass& db = t.db();
    fixtures::Summary s;
    QString error;
    ASSERT_TRUE(fixtures::generateHotel(db, smallHotel(), &s, &error)) << error.toStdString();
    EXPECT_FALSE(db.inTransaction());

    // What the summary tells is what the database holds.
    EXPECT_EQ(s.rooms, 12);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM camere"), s.rooms);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM tipo_camera"), s.roomTypes);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM clienti"), s.customers);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM prenotazioni"), s.reservations);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM camere_prenotazioni"), s.roomLines);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM clienti_prenotazioni"), s.guests);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM acconti_preno"), s.deposits);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM tariffe_giornaliere_preno"), s.dailyRates);
    // A year of a dozen rooms is some hundreds of stays, a few of them not
    // going ahead, so that the overlap test below means something.
    EXPECT_GT(s.reservations, 300);
    EXPECT_GT(countOf(db, "SELECT count(*) FROM prenotazioni WHERE cancellata = 1 OR noshow = 1"), 0);

    // Every reservation has a room line; every line a room of the hotel.
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM prenotazioni p WHERE NOT EXISTS "
                          "(SELECT 1 FROM camere_prenotazioni l WHERE l.ID_pren = p.ID)"),
              0);
    QSet<int> roomIds;
    for (auto rs = db.SQLSelect("SELECT ID FROM camere"); rs && !rs->EOF_(); rs->MoveNext())
        roomIds.insert(rs->Field("ID").IntegerValue());

    struct Stay { int pren; qint64 dal, al; };
    QMap<int, QList<Stay>> activeByRoom;
    QMap<QPair<int, int>, double> linePrice;   // (reservation, room) -> price of the line
    QMap<QPair<int, int>, qint64> lineNights;
    auto lines = db.SQLSelect("SELECT l.ID_pren, l.ID_room, l.prezzo_room, p.dal, p.al, p.cancellata, p.noshow "
                              "FROM camere_prenotazioni l JOIN prenotazioni p ON p.ID = l.ID_pren");
    ASSERT_TRUE(lines) << db.ErrorMessage().toStdString();
    for (; !lines->EOF_(); lines->MoveNext()) {
        const int pren = lines->Field("ID_pren").IntegerValue();
        const int room = lines->Field("ID_room").IntegerValue();
        const qint64 dal = lines->Field("dal").Int64Value(), al = lines->Field("al").Int64Value();
        EXPECT_TRUE(roomIds.contains(room)) << pren;
        EXPECT_GT(al, dal) << pren;
        EXPECT_EQ((al - dal) % 86400, 0) << pren;
        EXPECT_FALSE(linePrice.contains({pren, room})) << "two lines of one reservation on one room: " << pren;
        linePrice[{pren, room}] = lines->Field("prezzo_room").DoubleValue();
        lineNights[{pren, room}] = (al - dal) / 86400;
        if (lines->Field("cancellata").IntegerValue() == 0 && lines->Field("noshow").IntegerValue() == 0)
            activeByRoom[room].append({pren, dal, al});
    }

    // No two active reservations share a night in one room.
    int overlaps = 0;
    for (auto it = activeByRoom.begin(); it != activeByRoom.end(); ++it) {
        QList<Stay> stays = it.value();
        std::sort(stays.begin(), stays.end(), [](const Stay& a, const Stay& b) { return a.dal < b.dal; });
        for (int i = 1; i < stays.size(); ++i)
            if (stays[i].dal < stays[i - 1].al) ++overlaps;
    }
    EXPECT_EQ(overlaps, 0);
    // The same, asked of the database as the program's overlap check does.
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM camere_prenotazioni a JOIN prenotazioni pa ON pa.ID = a.ID_pren "
                          "JOIN camere_prenotazioni b ON b.ID_room = a.ID_room AND b.ID_pren <> a.ID_pren "
                          "JOIN prenotazioni pb ON pb.ID = b.ID_pren "
                          "WHERE pa.cancellata = 0 AND pa.noshow = 0 AND pb.cancellata = 0 AND pb.noshow = 0 "
                          "AND pa.dal < pb.al AND pb.dal < pa.al"),
              0);

    // The nightly rates of a line are one per night, on the nights of the
    // stay, and add up to the line's price.
    QMap<QPair<int, int>, double> rateSum;
    QMap<QPair<int, int>, qint64> rateCount;
    auto rates = db.SQLSelect("SELECT t.id_preno, t.id_cam, t.giorno, t.prezzo, p.dal, p.al "
                              "FROM tariffe_giornaliere_preno t JOIN prenotazioni p ON p.ID = t.id_preno");
    ASSERT_TRUE(rates) << db.ErrorMessage().toStdString();
    for (; !rates->EOF_(); rates->MoveNext()) {
        const QPair<int, int> key{rates->Field("id_preno").IntegerValue(), rates->Field("id_cam").IntegerValue()};
        const qint64 day = rates->Field("giorno").Int64Value();
        EXPECT_TRUE(linePrice.contains(key)) << key.first << "/" << key.second;
        EXPECT_GE(day, rates->Field("dal").Int64Value());
        EXPECT_LT(day, rates->Field("al").Int64Value());
        EXPECT_GT(rates->Field("prezzo").DoubleValue(), 0.0);
        rateSum[key] += rates->Field("prezzo").DoubleValue();
        ++rateCount[key];
    }
    int badSums = 0;
    for (auto it = linePrice.begin(); it != linePrice.end(); ++it) {
        EXPECT_EQ(rateCount.value(it.key()), lineNights.value(it.key())) << it.key().first;
        if (std::fabs(rateSum.value(it.key()) - it.value()) > 0.005) ++badSums;
    }
    EXPECT_EQ(badSums, 0);

    // Guests and deposits point to rows that exist.
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM clienti_prenotazioni g WHERE NOT EXISTS "
                          "(SELECT 1 FROM clienti c WHERE c.ID = g.ID_Clienti) OR NOT EXISTS "
                          "(SELECT 1 FROM camere_prenotazioni l WHERE l.ID = g.ID_Room AND l.ID_pren = g.ID_Pren)"),
              0);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM acconti_preno a WHERE NOT EXISTS "
                          "(SELECT 1 FROM prenotazioni p WHERE p.ID = a.id_preno AND p.acconto = a.importo)"),
              0);
    // Stays over before the given day are marked as past, later ones not.
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM prenotazioni WHERE arrivato = 1 AND al > 1688194800"), 0);
    EXPECT_GT(countOf(db, "SELECT count(*) FROM prenotazioni WHERE arrivato = 1"), 0);
}

TEST_P(FixturesTest, TheSameSeedGivesTheSameHotelAndAnotherSeedAnother) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    fixtures::Options o = smallHotel();
    o.rooms = 5;
    o.years = 1;
    TestDatabase a(Engine::SQLite), b(GetParam()), c(Engine::SQLite);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    ASSERT_TRUE(fixtures::generateHotel(a.db(), o));
    ASSERT_TRUE(fixtures::generateHotel(b.db(), o));
    o.seed += 1;
    ASSERT_TRUE(fixtures::generateHotel(c.db(), o));
    const QByteArray da = digestOf(a.db());
    ASSERT_FALSE(da.isEmpty());
    EXPECT_EQ(da, digestOf(b.db())); // on either engine
    EXPECT_NE(da, digestOf(c.db()));
}

TEST(Fixtures, AFailedInsertRollsBackAndSaysWhy) {
    TestDatabase t(Engine::SQLite);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.execSide("DROP TABLE tariffe_giornaliere_preno"));
    QString error;
    EXPECT_FALSE(fixtures::generateHotel(t.db(), smallHotel(), nullptr, &error));
    EXPECT_TRUE(error.contains("tariffe_giornaliere_preno")) << error.toStdString();
    EXPECT_FALSE(t.db().inTransaction());
    // The first reservation already failed: the rooms written before it in
    // the same transaction are gone too.
    EXPECT_EQ(countOf(t.db(), "SELECT count(*) FROM camere"), 0);
    EXPECT_EQ(countOf(t.db(), "SELECT count(*) FROM prenotazioni"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, FixturesTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

} // namespace
