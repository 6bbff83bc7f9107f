// The date texts of the drop-down picker: numeric dates, English names and
// the pattern formatter.
#include "controls/datetext.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Builds a local-time moment, midnight unless a time is given.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// A moment with a fixed offset from GMT, in hours.
QDateTime withOffset(const QDateTime& local, double hours) {
    // QTimeZone takes a fixed offset in seconds, so 5.5 hours becomes 19800 s and -3.5 becomes
    // -12600 s.
    return QDateTime(local.date(), local.time(), QTimeZone(int(hours * 3600)));
}

} // namespace

// Day and month are padded to two digits and the year to four, so year 999 prints as 0999. An
// invalid moment gives empty text.
TEST(DateTextNumeric, PadsDayMonthAndYearAndIsEmptyForNoDate) {
    EXPECT_EQ(DateText::NumericDateString(at(2014, 1, 5)), "05/01/2014");
    EXPECT_EQ(DateText::NumericDateString(at(2013, 12, 25)), "25/12/2013");
    EXPECT_EQ(DateText::NumericDateString(at(999, 3, 7)), "07/03/0999");
    EXPECT_EQ(DateText::NumericDateString(QDateTime()), "");
}

// Names come out in English; the short form is the first three letters of the full name.
TEST(DateTextNames, EnglishNamesCutToThreeLetters) {
    EXPECT_EQ(DateText::MonthName(at(2013, 5, 1), true), "May");
    EXPECT_EQ(DateText::MonthName(at(2013, 9, 1), true), "Sep");
    EXPECT_EQ(DateText::MonthName(at(2013, 9, 1), false), "September");
    EXPECT_EQ(DateText::WeekdayName(at(2013, 12, 25), false), "Wednesday");
    EXPECT_EQ(DateText::WeekdayName(at(2013, 12, 22), true), "Sun");
    EXPECT_EQ(DateText::WeekdayName(at(2013, 12, 28), true), "Sat");
    // no date stands for the present moment
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(DateText::MonthName(QDateTime(), false), DateText::MonthName(now, false));
    EXPECT_EQ(DateText::WeekdayName(QDateTime(), true), DateText::WeekdayName(now, true));
}

TEST(DateTextNow, GmtMomentHasNoOffset) {
    // NowDate(true) has offset 0. The local and GMT readings are taken a moment apart, so up to 2
    // seconds of difference is allowed.
    const QDateTime gmt = DateText::NowDate(true);
    EXPECT_EQ(gmt.offsetFromUtc(), 0);
    const QDateTime local = DateText::NowDate(false);
    EXPECT_LE(std::llabs(local.toSecsSinceEpoch() - gmt.toSecsSinceEpoch()), 2);
}

// One pattern and the exact text it must produce.
struct PatternCase {
    const char* pattern;
    const char* expected;
};

class DateTextPattern : public ::testing::TestWithParam<PatternCase> {};

// Wednesday 25 December 2013 at 15:07:09, one hour ahead of GMT.
TEST_P(DateTextPattern, WritesTheDateByThePattern) {
    // Every pattern case uses this moment. For example, 15:07:09 gives h "3", hh "03", ss "09" and
    // a "PM", and the one-hour offset gives z "+1", zz "+01" and zzz "+01:00".
    const QDateTime d = withOffset(at(2013, 12, 25, 15, 7, 9), 1);
    EXPECT_EQ(DateText::PatternDateString(d, QString::fromUtf8(GetParam().pattern)),
              QString::fromUtf8(GetParam().expected))
        << GetParam().pattern;
}

// A run of one letter is read without regard to case, so "dD" acts as dd. A backslash copies the
// next character as it is, and a trailing lone backslash is dropped. A run whose length names no
// token, such as five d's, is copied unchanged, and so is every other character.
INSTANTIATE_TEST_SUITE_P(
    Tokens, DateTextPattern,
    ::testing::Values(PatternCase{"d mmm y", "25 Dec 2013"}, PatternCase{"dd/MM/yyyy", "25/12/2013"},
                      PatternCase{"DD/mm/YYYY", "25/12/2013"}, PatternCase{"ddd dddd", "Wed Wednesday"},
                      PatternCase{"mmmm", "December"}, PatternCase{"yy yyy", "13 2013"},
                      PatternCase{"h hh ss a", "3 03 09 PM"}, PatternCase{"z zz zzz", "+1 +01 +01:00"},
                      // runs join across case
                      PatternCase{"dD", "25"}, PatternCase{"mM", "12"},
                      // escapes
                      PatternCase{"\\d d", "d 25"}, PatternCase{"\\\\", "\\"}, PatternCase{"d\\", "25"},
                      // runs with no token and other characters are copied
                      PatternCase{"ddddd", "ddddd"}, PatternCase{"w", "w"}, PatternCase{"s", "s"},
                      PatternCase{"aa", "aa"}, PatternCase{"hhh", "hhh"}, PatternCase{"zzzz", "zzzz"},
                      PatternCase{"yyyyy", "yyyyy"}, PatternCase{"x: 1/", "x: 1/"}, PatternCase{"", ""}));

TEST(DateTextPatternClock, TwelveHourClockAndMeridiem) {
    // On the 12-hour clock, hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
    struct { int hour; const char* h; const char* a; } cases[] = {
        {0, "12", "AM"}, {11, "11", "AM"}, {12, "12", "PM"}, {23, "11", "PM"}, {13, "1", "PM"}};
    for (const auto& c : cases) {
        const QDateTime d = at(2014, 1, 5, c.hour, 30);
        EXPECT_EQ(DateText::PatternDateString(d, "h"), c.h) << c.hour;
        EXPECT_EQ(DateText::PatternDateString(d, "a"), c.a) << c.hour;
    }
}

TEST(DateTextPatternClock, DefaultPickerPatternAndSmallYears) {
    EXPECT_EQ(DateText::PatternDateString(at(2014, 1, 5), "d mmm y"), "5 Jan 2014");
    const QDateTime y999 = at(999, 6, 1);
    // yyyy pads the year to four digits, y and yyy give it unpadded, and yy keeps the last two
    // digits: 999 gives 99.
    EXPECT_EQ(DateText::PatternDateString(y999, "yyyy"), "0999");
    EXPECT_EQ(DateText::PatternDateString(y999, "y"), "999");
    EXPECT_EQ(DateText::PatternDateString(y999, "yyy"), "999");
    EXPECT_EQ(DateText::PatternDateString(y999, "yy"), "99");
}

TEST(DateTextPatternClock, ZoneOffsetsWithFractionsAndSigns) {
    const QDateTime base = at(2013, 12, 25, 15, 7, 9);
    // z and zz show only the whole hours, cut toward zero, so -3.5 gives -3. zzz adds the minutes,
    // giving -03:30, and the sign is kept for negative offsets.
    struct { double hours; const char* z; const char* zz; const char* zzz; } cases[] = {
        {5.5, "+5", "+05", "+05:30"}, {0, "+0", "+00", "+00:00"},
        {-5, "-5", "-05", "-05:00"}, {-3.5, "-3", "-03", "-03:30"}};
    for (const auto& c : cases) {
        const QDateTime d = withOffset(base, c.hours);
        EXPECT_EQ(DateText::PatternDateString(d, "z"), c.z) << c.hours;
        EXPECT_EQ(DateText::PatternDateString(d, "zz"), c.zz) << c.hours;
        EXPECT_EQ(DateText::PatternDateString(d, "zzz"), c.zzz) << c.hours;
    }
}

TEST(DateTextPatternClock, WeekOfYearIsTheIsoWeek) {
    // ww gives the ISO week with two digits. Sunday 3 January 2021 still belongs to week 53 of
    // 2020, and Monday 4 January starts week 01.
    EXPECT_EQ(DateText::PatternDateString(at(2021, 1, 3), "ww"), "53");
    EXPECT_EQ(DateText::PatternDateString(at(2021, 1, 4), "ww"), "01");
    EXPECT_EQ(DateText::PatternDateString(at(2013, 12, 25), "ww"), "52");
}

TEST(DateTextPatternClock, NoDateGivesEmptyText) {
    // Unlike MonthName, the pattern formatter does not read an invalid moment as now: it returns
    // empty text.
    EXPECT_EQ(DateText::PatternDateString(QDateTime(), "d mmm y"), "");
}
