#pragma once
// Date texts of the drop-down date picker: a fixed numeric date, the present
// moment, the English month and weekday names and a formatter driven by a
// pattern of letters. An invalid QDateTime stands for "no date".
#include <QDateTime>
#include <QString>

namespace DateText {

// "dd/mm/yyyy" (day, month, year with at least 2, 2 and 4 digits); empty for no date.
QString NumericDateString(const QDateTime& d);

// The present moment in local time; with atGMT the moment as seen in GMT.
QDateTime NowDate(bool atGMT);

// English month name ("January" ...), cut to three letters when abbreviated.
// No date stands for the present moment.
QString MonthName(const QDateTime& d, bool abbreviated);

// English weekday name ("Sunday" ...), cut to three letters when abbreviated.
// No date stands for the present moment.
QString WeekdayName(const QDateTime& d, bool abbreviated);

// The date written by a pattern of tokens (d dd ddd dddd, m mm mmm mmmm,
// y yy yyy yyyy, ww, h hh, ss, a, z zz zzz; case does not count, "\" makes
// the next character literal, anything else is copied). The date must be set;
// for no date the result is empty.
QString PatternDateString(const QDateTime& d, const QString& pattern);

} // namespace DateText
