#pragma once
// Calendar arithmetic shared by the date controls.
//
// The controls work with wall-clock dates in local time: a day is always
// 86,400 seconds long for them, whatever daylight saving does, so that the
// number of days between two days of a grid is the count of calendar days.
// Fields out of range carry into the neighbouring months and years (day 0
// is the last day of the previous month, day 32 of January is 1 February).
// An invalid QDateTime stands for "no date".
#include <QDateTime>

namespace datefields {

// A local date and time from fields that may lie out of their ranges.
// Years are counted astronomically (year 0 exists and is the year before 1).
QDateTime make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Year, month and day of a date, the year counted astronomically.
int year(const QDateTime& d);
int month(const QDateTime& d);
int day(const QDateTime& d);
// 1 = Sunday ... 7 = Saturday.
int dayOfWeek(const QDateTime& d);
int dayOfYear(const QDateTime& d);
// ISO 8601 week number.
int weekOfYear(const QDateTime& d);

// Seconds of the wall-clock moment since 1970-01-01 00:00:00, as if the
// local time were free of daylight saving.
qint64 totalSeconds(const QDateTime& d);
// The wall-clock moment moved on by a number of seconds (may be negative).
QDateTime addSeconds(const QDateTime& d, qint64 seconds);
// Replaces day, month and year by those of another date, keeping the time.
QDateTime withDayOf(const QDateTime& d, const QDateTime& dayFrom);
// Same calendar day.
bool sameDay(const QDateTime& a, const QDateTime& b);

} // namespace datefields
