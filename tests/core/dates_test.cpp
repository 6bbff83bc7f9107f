/*
 * Checks how calendar days are stored as Unix seconds and turned back into dates or texts. A
 * stored day starts 25200 seconds (seven hours) after UTC midnight, with no daylight saving, and
 * the conversions round-trip a date.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredDay, DateToUnixIgnoresTimeAndZone) {
    QDateTime d(QDate(2024, 5, 9), QTime(18, 30));
    EXPECT_EQ(core::DateToUnix(d), 1715238000);
    // DateToUnix changes its argument: the time of d must be reset to midnight while the date
    // stays the same.
    EXPECT_EQ(d.time(), QTime(0, 0, 0));
    EXPECT_EQ(d.date(), QDate(2024, 5, 9));
    EXPECT_EQ(core::DateToUnix(QDate(1970, 1, 1)), 25200);
    EXPECT_EQ(core::DateToUnix(QDate(2019, 3, 5)), 1551769200);
}

TEST(StoredDay, DaysAcrossADaylightSavingChangeAreWhole86400Apart) {
    // Rome moves to summer time on 31 March 2024 and back on 27 October 2024.
    for (const auto& [a, b] : {std::pair{QDate(2024, 3, 30), QDate(2024, 4, 1)},
                               std::pair{QDate(2024, 10, 26), QDate(2024, 10, 28)}}) {
        // With a fixed offset, each two-day gap is exactly 172800 seconds even across a clock
        // change, and converting back lands on midnight of the same date.
        EXPECT_EQ(core::DateToUnix(b) - core::DateToUnix(a), 2 * 86400);
        EXPECT_EQ(core::UnixToDate(core::DateToUnix(a)).date(), a);
        EXPECT_EQ(core::UnixToDate(core::DateToUnix(a)).time(), QTime(0, 0));
    }
    EXPECT_EQ(core::UnixToDate(core::DateToUnix(QDate(2024, 3, 31))).date(), QDate(2024, 3, 31));
}

TEST(StoredDay, UnixToDateOfZeroIsTheEveningBefore) {
    // Zero lies 25200 seconds before the stored start of 1 January 1970, so it reads as 17:00 on
    // 31 December 1969.
    const QDateTime d = core::UnixToDate(0);
    EXPECT_EQ(d.date(), QDate(1969, 12, 31));
    EXPECT_EQ(d.time(), QTime(17, 0));
    EXPECT_EQ(core::UnixToDate(1715238000).date(), QDate(2024, 5, 9));
    EXPECT_EQ(core::UnixToQDate(1715238000), QDate(2024, 5, 9));
}

TEST(DateTexts, ItalianForms) {
    // formatItalianDate writes day/month/year without zero padding, while the SQL-text conversion
    // keeps the padding and leaves a text that is not a full date, such as "2019", unchanged.
    EXPECT_EQ(core::formatItalianDate(QDate(2020, 1, 1)), "1/1/2020");
    EXPECT_EQ(core::formatItalianDate(QDate(2019, 3, 5)), "5/3/2019");
    EXPECT_EQ(core::Sqldate_to_italian_format("2019-03-05", "/"), "05/03/2019");
    EXPECT_EQ(core::Sqldate_to_italian_format("2019", "/"), "2019");
    EXPECT_EQ(core::SQLDate(QDate(2024, 5, 9)), "2024-05-09");
}

} // namespace
