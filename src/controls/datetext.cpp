/*
 * Builds the date picker's texts from a QDateTime: a fixed numeric form, English month and weekday
 * names, and a pattern formatter. PatternDateString walks the pattern, gathers runs of one letter
 * regardless of case and hands each run to token. token maps a known run to a field through
 * digits, the name functions or zone, and copies any other run unchanged. Years come from
 * datefields, so they are astronomical, and weekday numbers use its Sunday-first count.
 */
#include "controls/datetext.h"

#include "controls/datefields.h"

#include <cmath>

namespace DateText {

namespace {

const char* const kMonths[12] = {"January", "February", "March", "April", "May", "June",
                                 "July", "August", "September", "October", "November", "December"};
const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

// Decimal, zero-padded on the left to at least the given number of digits, never cut.
QString digits(qint64 value, int atLeast) {
    // The sign is put back after padding: -5 with 2 digits gives "-05", and 12345 with 2 digits
    // stays "12345".
    QString s = QString::number(value < 0 ? -value : value);
    if (s.size() < atLeast) s.prepend(QString(atLeast - s.size(), QLatin1Char('0')));
    if (value < 0) s.prepend(QLatin1Char('-'));
    return s;
}

// The offset's whole hours and remaining minutes, both with the offset's sign
// left to the caller: -3.5 hours is hours 3 and minutes 30, negative.
void splitOffset(int offsetSeconds, bool& negative, int& hours, int& minutes) {
    negative = offsetSeconds < 0;
    const int size = std::abs(offsetSeconds);
    hours = size / 3600;
    // Minutes are rounded, so 3,599 seconds gives 60 minutes, which the next line carries into one
    // hour.
    minutes = int(std::lround((size - hours * 3600) / 60.0));
    if (minutes == 60) { ++hours; minutes = 0; }
}

QString zone(const QDateTime& d, int width) {
    bool negative = false;
    int hours = 0, minutes = 0;
    splitOffset(d.offsetFromUtc(), negative, hours, minutes);
    const QString sign = negative ? QStringLiteral("-") : QStringLiteral("+");
    // For an offset of one hour, width 1 gives "+1", width 2 "+01", and any other width "+01:00".
    if (width == 1) return sign + digits(hours, 1);
    if (width == 2) return sign + digits(hours, 2);
    return sign + digits(hours, 2) + QLatin1Char(':') + digits(minutes, 2);
}

QString token(const QDateTime& d, const QString& run) {
    // Matching is on the lowercased run, so "MM" and "mm" are the same; a run of another length,
    // such as five m's, falls through and is copied.
    const QString t = run.toLower();
    const int year = datefields::year(d);
    // Hour 0 reads 12 and hour 13 reads 1.
    const int hour12 = d.time().hour() % 12 == 0 ? 12 : d.time().hour() % 12;
    if (t == QLatin1String("d")) return digits(datefields::day(d), 1);
    if (t == QLatin1String("dd")) return digits(datefields::day(d), 2);
    if (t == QLatin1String("ddd")) return WeekdayName(d, true);
    if (t == QLatin1String("dddd")) return WeekdayName(d, false);
    // "m" and "mm" are always the month; no token gives minutes.
    if (t == QLatin1String("m")) return digits(datefields::month(d), 1);
    if (t == QLatin1String("mm")) return digits(datefields::month(d), 2);
    if (t == QLatin1String("mmm")) return MonthName(d, true);
    if (t == QLatin1String("mmmm")) return MonthName(d, false);
    if (t == QLatin1String("y")) return digits(year, 1);
    // Keeps the last two digits: year 5 gives "05".
    if (t == QLatin1String("yy")) return digits(year, 2).right(2);
    if (t == QLatin1String("yyy")) return digits(year, 3);
    if (t == QLatin1String("yyyy")) return digits(year, 4);
    if (t == QLatin1String("ww")) return digits(datefields::weekOfYear(d), 2);
    if (t == QLatin1String("h")) return digits(hour12, 1);
    if (t == QLatin1String("hh")) return digits(hour12, 2);
    if (t == QLatin1String("ss")) return digits(d.time().second(), 2);
    if (t == QLatin1String("a")) return d.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    if (t == QLatin1String("z")) return zone(d, 1);
    if (t == QLatin1String("zz")) return zone(d, 2);
    if (t == QLatin1String("zzz")) return zone(d, 3);
    return run;
}

} // namespace

QString NumericDateString(const QDateTime& d) {
    if (!d.isValid()) return QString();
    // A negative year keeps its sign: -5 gives "-0005".
    return digits(datefields::day(d), 2) + QLatin1Char('/') + digits(datefields::month(d), 2) +
           QLatin1Char('/') + digits(datefields::year(d), 4);
}

QDateTime NowDate(bool atGMT) {
    return atGMT ? QDateTime::currentDateTimeUtc() : QDateTime::currentDateTime();
}

QString MonthName(const QDateTime& d, bool abbreviated) {
    const QDateTime when = d.isValid() ? d : QDateTime::currentDateTime();
    // An invalid date is replaced by the current moment before the lookup, so the index always
    // lies in 0-11.
    const QString name = QString::fromLatin1(kMonths[datefields::month(when) - 1]);
    return abbreviated ? name.left(3) : name;
}

QString WeekdayName(const QDateTime& d, bool abbreviated) {
    const QDateTime when = d.isValid() ? d : QDateTime::currentDateTime();
    const QString name = QString::fromLatin1(kWeekdays[datefields::dayOfWeek(when) - 1]);
    return abbreviated ? name.left(3) : name;
}

QString PatternDateString(const QDateTime& d, const QString& pattern) {
    if (!d.isValid()) return QString();
    QString out;
    int i = 0;
    const int n = int(pattern.size());
    while (i < n) {
        const QChar c = pattern.at(i++);
        // A backslash at the very end of the pattern is dropped and writes nothing.
        if (c == QLatin1Char('\\')) {
            if (i < n) out += pattern.at(i++);
            continue;
        }
        // A run collects the repeats of one character, so "dd" is one token and a run of spaces is
        // copied as a whole.
        QString run(c);
        while (i < n && pattern.at(i).toLower() == c.toLower()) run += pattern.at(i++);
        out += token(d, run);
    }
    return out;
}

} // namespace DateText
