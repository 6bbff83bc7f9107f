/*
 * Converts between calendar dates and the database's stored-day numbers and formats dates as text,
 * using whole-day arithmetic from a fixed 1970-01-01 epoch and never the local time zone.
 */
#include "core/dates.h"

#include <QStringList>

namespace core {

namespace {
const QDate kEpoch(1970, 1, 1);

// Rounds the quotient toward minus infinity, so a moment before the epoch falls on the earlier
// day: floorDiv(-1, 86400) gives -1, not 0.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}

qint64 DateToUnix(const QDate& date) { return kEpoch.daysTo(date) * 86400 + kStoredDayOffset; }

qint64 DateToUnix(QDateTime& date) {
    date.setTime(QTime(0, 0, 0));
    return DateToUnix(date.date());
}

QDateTime UnixToDate(qint64 n) {
    const qint64 wall = n - kStoredDayOffset;
    const qint64 days = floorDiv(wall, 86400);
    const qint64 secs = wall - days * 86400;
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(int(secs)));
}

QDate UnixToQDate(qint64 n) { return kEpoch.addDays(floorDiv(n - kStoredDayOffset, 86400)); }

QString formatItalianDate(const QDate& date) {
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString Sqldate_to_italian_format(const QString& text, const QString& separator) {
    const QStringList p = text.split(QLatin1Char('-'));
    // A text with fewer than three dash-separated parts comes back as given.
    if (p.size() < 3) return text;
    return p[2] + separator + p[1] + separator + p[0];
}

QString SQLDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace core
