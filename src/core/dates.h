#pragma once
// Stored days: the database keeps a calendar day as
//   (days from 1970-01-01 to that day) × 86400 + 25200
// (the Unix time of that day at 07:00 UTC), computed from the calendar date
// alone, so no time zone or daylight-saving change moves a stored day.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace core {

constexpr qint64 kStoredDayOffset = 25200;

// The stored day of a calendar date.
qint64 DateToUnix(const QDate& date);
// The stored day of the date's day; sets the caller's time to 00:00:00.
qint64 DateToUnix(QDateTime& date);
// The local wall-clock moment n − 25200 seconds after 1970-01-01 00:00 (a
// stored day gives that day at midnight), counted without daylight saving.
QDateTime UnixToDate(qint64 n);
// The calendar day of a stored day.
QDate UnixToQDate(qint64 n);

// day/month/year without leading zeros: 5/3/2019.
QString formatItalianDate(const QDate& date);
// "2019-03-05" with "/" gives "05/03/2019"; other texts come back unchanged.
QString Sqldate_to_italian_format(const QString& text, const QString& separator);
// The day form: 2024-05-09.
QString SQLDate(const QDate& date);

} // namespace core
