/*
 * Calendar arithmetic on QDate with astronomical years. Fields are normalized with floor division
 * so that negative or oversized values carry into neighbouring months, years and days. Times are
 * shifted by whole 86,400-second days counted from 1970-01-01, so offsets and daylight saving play
 * no part.
 */
#include "controls/datefields.h"

#include <QTimeZone>

namespace datefields {

namespace {
// QDate has no year 0: astronomical year 0 is its year -1, and so on.
int toQtYear(int y) { return y <= 0 ? y - 1 : y; }
int fromQtYear(int y) { return y < 0 ? y + 1 : y; }

// Floor division for a positive divisor: floorDiv(-1, 12) is -1, not 0, so month 0 becomes month
// 12 of the year before.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
qint64 floorDiv64(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

const QDate kEpoch(1970, 1, 1);
}

QDateTime make(int year, int month, int day, int hour, int minute, int second) {
    // Month 13 gives m0 12, a year one later and month 1; month 0 gives m0 -1, a year one earlier
    // and month 12.
    const int m0 = month - 1;
    const int y = year + floorDiv(m0, 12);
    const int m = m0 - floorDiv(m0, 12) * 12 + 1;
    QDate first(toQtYear(y), m, 1);
    // Fails only when the first of the month lies outside QDate's range.
    if (!first.isValid()) return QDateTime();
    qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // Surplus or negative seconds become whole days: hour 25 gives one extra day and 3,600
    // seconds, second -1 gives -1 day and 86,399.
    qint64 extraDays = floorDiv64(secs, 86400);
    secs -= extraDays * 86400;
    QDate date = first.addDays(qint64(day) - 1 + extraDays);
    return QDateTime(date, QTime(0, 0).addSecs(int(secs)));
}

int year(const QDateTime& d) { return fromQtYear(d.date().year()); }
int month(const QDateTime& d) { return d.date().month(); }
int day(const QDateTime& d) { return d.date().day(); }
int dayOfWeek(const QDateTime& d) { return d.date().dayOfWeek() % 7 + 1; }
int dayOfYear(const QDateTime& d) { return d.date().dayOfYear(); }
int weekOfYear(const QDateTime& d) { return d.date().weekNumber(); }

qint64 totalSeconds(const QDateTime& d) {
    if (!d.isValid()) return 0;
    // Milliseconds are truncated, and any offset from UTC is ignored.
    return kEpoch.daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

QDateTime addSeconds(const QDateTime& d, qint64 seconds) {
    if (!d.isValid()) return d;
    const qint64 total = totalSeconds(d) + seconds;
    // A total of -1 gives days -1 and rest 86,399, that is 23:59:59 on 1969-12-31.
    const qint64 days = floorDiv64(total, 86400);
    const int rest = int(total - days * 86400);
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(rest));
}

QDateTime withDayOf(const QDateTime& d, const QDateTime& dayFrom) {
    return QDateTime(dayFrom.date(), d.time());
}

bool sameDay(const QDateTime& a, const QDateTime& b) {
    // Two invalid dates do not count as the same day.
    return a.isValid() && b.isValid() && a.date() == b.date();
}

} // namespace datefields
