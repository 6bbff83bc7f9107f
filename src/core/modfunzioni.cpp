/*
 * Shared helpers for the windows: database lookups, date, text and money conversions, and
 * reservation and billing work. Each lookup checks spliced table and column names with
 * isPlainIdentifier, binds its values, and runs through appDb(). Stored days become dates through
 * UnixToDate and DateToUnix and are compared as SQLDate day forms. creaTariffeGiornaliere rewrites
 * a reservation's daily prices inside one transaction. A file-local registry maps dialog names to
 * providers: registerIntestaConti fills it and openIntestaConti reads it, so a dialog must be
 * registered before it can be opened.
 */
#include "core/modfunzioni.h"

#include "core/dates.h"
#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace core {

namespace {

QString asText(const fw::FieldValue& v) { return v.StringValue(); }

// The whole number at the start of a text ("1715238000", " 12x" → 12);
// 0 when it does not start with one.
qint64 leadingInteger(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The day form of a moment, compared by its wall-clock day.
QString dayForm(const QDateTime& d) { return SQLDate(d.date()); }

// Name-to-provider registry, built on the first call and kept for the rest of the program; a QHash
// keeps one provider per name.
QHash<QString, IntestaContiProvider>& intestaContiProviders() {
    static QHash<QString, IntestaContiProvider> providers;
    return providers;
}

} // namespace

// Identifiers cannot be bound as parameters, so table and column names are spliced into the
// statement text. Each lookup below calls this check first and gives its neutral result when a
// name fails. "ID_pren" passes; "p.ID" and "1abc" do not.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// --- Lookups and identifiers ------------------------------------------------

QString getFieldValue(const QString& table, const QString& field, const QString& keyColumn,
                      const QString& keyValue, bool showStatement) {
    if (!appDb() || !isPlainIdentifier(table) || !isPlainIdentifier(field) || !isPlainIdentifier(keyColumn))
        return QString();
    const QString sql = QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table +
                        QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?");
    const fw::RecordSetPtr rs = appDb()->SQLSelect(sql, {QVariant(keyValue)});
    // The message is built after the query has run and is only for display: the key is pasted in
    // place of the placeholder, while the query itself used the bound value.
    if (showStatement) {
        QString shown = sql;
        shown.replace(QStringLiteral("?"), QStringLiteral("'") + keyValue + QStringLiteral("'"));
        fw::ui().message(shown);
    }
    if (!rs || rs->RecordCount() == 0) return QString();
    return asText(rs->IdxField(0));
}

int getMaxID(const QString& table, const QString& column) {
    if (!appDb() || !isPlainIdentifier(table) || !isPlainIdentifier(column)) return 0;
    const fw::RecordSetPtr rs = appDb()->SQLSelect(QStringLiteral("SELECT MAX(") + column +
                                                   QStringLiteral(") AS maxid FROM ") + table);
    if (!rs) return 0;
    // Example: a maximum of 41 gives trunc(42.0) = 42, and a fractional 41.5 gives trunc(42.5) =
    // 42.
    const double highest = fw::FieldValue(QVariant(rs->Field(QStringLiteral("maxid")).StringValue())).DoubleValue();
    return int(std::trunc(highest + 1.0));
}

QString getLastValue(const QString& table, const QString& column) {
    if (!appDb() || !isPlainIdentifier(table) || !isPlainIdentifier(column)) return QStringLiteral("ko");
    // Sorting descending and keeping one row gives the highest value in the column's own ordering,
    // so a text column compares as text.
    const fw::RecordSetPtr rs = appDb()->SQLSelect(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") +
                                                   table + QStringLiteral(" ORDER BY ") + column +
                                                   QStringLiteral(" DESC LIMIT 1"));
    if (!rs) return QStringLiteral("ko");
    const QString value = rs->RecordCount() > 0 ? asText(rs->IdxField(0)) : QString();
    rs->Close();
    return value;
}

fw::RecordSetPtr getPrenotazione(int id) {
    if (!appDb()) return nullptr;
    // The id is bound as its decimal text.
    return appDb()->SQLSelect(QStringLiteral("SELECT * FROM prenotazioni WHERE ID = ?"), {QString::number(id)});
}

QString getFieldName(const QString& table, const QString& keyColumn, const QString& keyValue,
                     const QString& column) {
    if (!appDb() || !isPlainIdentifier(table) || !isPlainIdentifier(keyColumn) || !isPlainIdentifier(column))
        return QStringLiteral("Nessuno");
    const fw::RecordSetPtr rs = appDb()->SQLSelect(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") +
                                                   table + QStringLiteral(" WHERE ") + keyColumn +
                                                   QStringLiteral(" = ?"),
                                                   {QVariant(keyValue)});
    // There are three outcomes: "Nessuno" for a refused name, no database or a failed statement;
    // the empty text when no row matches; otherwise the first column of the first row.
    if (!rs) return QStringLiteral("Nessuno");
    if (rs->RecordCount() == 0) return QString();
    return asText(rs->IdxField(0));
}

// --- Date, text and money conversions --------------------------------------

int daysBetween(qint64 firstStoredDay, qint64 secondStoredDay) {
    // Stored days go through UnixToDate into the wall-clock overload below, so any time of day
    // they carry counts.
    return daysBetween(UnixToDate(firstStoredDay), UnixToDate(secondStoredDay));
}

int daysBetween(const QDate& first, const QDate& second) { return int(first.daysTo(second)); }

// Example: from 10:00 on the 1st to 09:00 on the 3rd is 2 × 86400 − 3600 = 169200 seconds, which
// truncates to 1 day.
int daysBetween(const QDateTime& first, const QDateTime& second) {
    // Wall-clock seconds: a day is always 86400 seconds, whatever the
    // daylight-saving change between the two.
    const qint64 secs = first.date().daysTo(second.date()) * 86400 +
                        (second.time().msecsSinceStartOfDay() - first.time().msecsSinceStartOfDay()) / 1000;
    return int(secs / 86400); // C++ division truncates toward zero
}

QDateTime& addDays(QDateTime& date, int days) {
    // Keeps the time of day and the time spec of the caller's object.
    date.setDate(date.date().addDays(days));
    return date;
}

QDate& addDays(QDate& date, int days) {
    // QDate is a value, so the moved date is assigned back to the caller's object before it is
    // returned.
    date = date.addDays(days);
    return date;
}

QDateTime& subtractDays(QDateTime& date, int days) { return addDays(date, -days); }
QDate& subtractDays(QDate& date, int days) { return addDays(date, -days); }

QString getDatePart(const QDate& date, const QString& part) {
    // Parts are cut by position from the day form: characters 0–3 are the year, 5–6 the month and
    // 8–9 the day.
    const QString form = SQLDate(date);
    if (part == QLatin1String("Y-m")) return form.left(7);
    if (part == QLatin1String("Y")) return form.left(4);
    if (part == QLatin1String("m")) return form.mid(5, 2);
    if (part == QLatin1String("d")) return form.mid(8, 2);
    return form;
}

QString getDatePart(const QDateTime& date, const QString& part) { return getDatePart(date.date(), part); }

QDateTime SQLDateToDate(const QString& text) {
    const QStringList p = text.split(QLatin1Char('-'));
    if (p.size() < 3) return QDateTime();
    // Example: "2024-02-30" reads 2024, 2 and 30. 1 January plus 1 month is 1 February, and plus
    // 29 days is 1 March. "2024-13-01" gives 1 January 2025, and month 0 gives December of the
    // year before.
    const qint64 y = leadingInteger(p[0]);
    const qint64 m = leadingInteger(p[1]);
    const qint64 d = leadingInteger(p[2]);
    // Only the year is bounded; the month and the day may be zero, negative or large.
    if (y < 1 || y > 9999) return QDateTime();
    // Month and day carry over into the following (or previous) ones.
    const QDate date = QDate(int(y), 1, 1).addMonths(int(m - 1)).addDays(d - 1);
    return QDateTime(date, QTime(0, 0, 0));
}

bool parseItalianDate(const QString& text, QDate* out) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    // The text holds day, month, year, while QDate takes year, month, day. "31/02/2024" builds an
    // invalid date, which the next line refuses.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return false;
    if (out) *out = d;
    return true;
}

// Every failure path returns the same moment, read once at the start with its time of day; a
// parsed date instead starts at midnight.
QDateTime getDateFromField(const QLineEdit* field) {
    const QDateTime now = QDateTime::currentDateTime();
    if (!field) return now;
    const QString text = field->text();
    if (text.trimmed().isEmpty()) return now;
    QDate d;
    if (!parseItalianDate(text, &d)) return now;
    return QDateTime(d, QTime(0, 0, 0));
}

bool checkDateNotFuture(const QDate& date) {
    // Day forms are fixed-width year-month-day texts, so comparing them as text orders them as
    // dates and ignores any time of day.
    if (SQLDate(date) <= SQLDate(QDate::currentDate())) return true;
    fw::ui().beep();
    fw::ui().message(QStringLiteral("La data inserita è maggiore di oggi"));
    return false;
}

bool checkDateNotFuture(const QDateTime& date) { return checkDateNotFuture(date.date()); }

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return lengths[month - 1];
}

QString removeLastChars(const QString& text, int count) {
    if (count <= 0) return text;
    // The loop walks back from the end. When a step lands on the second half of a surrogate pair,
    // it takes the first half too. Example: "a😀" has three units; removing 1 moves the end from 3
    // to 2, finds the pair, stops at 1 and leaves "a".
    qsizetype end = text.size();
    for (int i = 0; i < count && end > 0; ++i) {
        --end;
        if (end > 0 && text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate()) --end;
    }
    return text.left(end);
}

bool validateEmail(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("\\b[A-Z0-9._%+-]+@(?:[A-Z0-9-]+\\.)+[A-Z]{2,4}\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

double MoneyToDouble(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // U+20AC is the euro sign. Blanks anywhere are removed before reading, so "1 234" reads as
        // 1234.
        if (c == QChar(0x20AC) || c.isSpace()) continue;
        s.append(c);
    }
    const bool hasComma = s.contains(QLatin1Char(','));
    // With a comma, every dot is removed and each comma becomes a dot: "€ 1.234,50" turns into
    // "1234.50". Only the first of them acts as the point, because a second dot ends the number
    // below.
    if (hasComma) {
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }

    // The number at the start: sign, digits, one decimal point.
    QString number;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) number.append(s[i++]);
    bool digits = false;
    bool point = false;
    // Only ASCII digits are taken, so a digit from another script ends the number.
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            number.append(c);
            digits = true;
            ++i;
            continue;
        }
        if (c != QLatin1Char('.') || point) break;
        // Examples without a comma: "12.500" has three digits after the dot, so the dot is skipped
        // and the result is 12500. "12.50" has two, so the dot is kept and the result is 12.5. In
        // "1.234.5" the first dot groups thousands and the second is the point, giving 1234.5.
        if (!hasComma) {
            // A dot followed by exactly three digits groups thousands.
            qsizetype k = i + 1;
            while (k < s.size() && s[k].isDigit() && s[k].unicode() < 128) ++k;
            if (k - (i + 1) == 3) {
                ++i;
                continue;
            }
        }
        number.append(QLatin1Char('.'));
        point = true;
        ++i;
    }
    // A lone sign, or a text that starts with a letter, gives 0.
    if (!digits) return 0.0;
    bool ok = false;
    const double v = number.toDouble(&ok);
    // A number text that does not convert, or one too large to be finite, also gives 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

// --- Reservation and billing functions --------------------------------------

bool checkRoomOverlap(const QString& arrival, const QString& departure, int room, int excludeId) {
    dbClass* db = appDb();
    if (!db) return false;
    // The new stay's first and last night, as day forms. An empty text is
    // kept empty: every day form is greater than it.
    const QString n1 = arrival.trimmed().isEmpty() ? QString() : dayForm(UnixToDate(leadingInteger(arrival)));
    QString n2;
    if (!departure.trimmed().isEmpty()) {
        QDateTime last = UnixToDate(leadingInteger(departure));
        n2 = dayForm(subtractDays(last, 1));
    }
    // e1 and e2 are SQL expressions that db->unixepoch builds from the existing booking's dal and
    // al columns; they are compared with the day forms bound below.
    const QString e1 = db->unixepoch(QStringLiteral("p.dal"), QStringLiteral("Y-m-d"), 0);
    const QString e2 = db->unixepoch(QStringLiteral("p.al"), QStringLiteral("Y-m-d"), 1);

    QString sql = QStringLiteral("SELECT p.ID FROM prenotazioni p INNER JOIN camere_prenotazioni c "
                                 "ON p.ID = c.ID_pren WHERE ");
    QVariantList values;
    // The optional filters are appended in the same order as their values, so the placeholders and
    // the values stay aligned.
    if (room > 0) {
        sql += QStringLiteral("c.ID_room = ? AND ");
        values << QString::number(room);
    }
    if (excludeId > 0) {
        sql += QStringLiteral("p.ID <> ? AND ");
        values << QString::number(excludeId);
    }
    // An active booking overlaps when it starts inside the new nights, ends inside them, or starts
    // before and ends after them. LIMIT 1 is enough because one match decides the result.
    sql += QStringLiteral("p.noshow = '0' AND p.cancellata = '0' AND ((") + e1 + QStringLiteral(" >= ? AND ") + e1 +
           QStringLiteral(" <= ?) OR (") + e2 + QStringLiteral(" >= ? AND ") + e2 + QStringLiteral(" <= ?) OR (") +
           e1 + QStringLiteral(" <= ? AND ") + e2 + QStringLiteral(" >= ?)) LIMIT 1");
    // Six values fill the six placeholders of the three tests, alternating first night and last
    // night.
    values << n1 << n2 << n1 << n2 << n1 << n2;
    const fw::RecordSetPtr rs = db->SQLSelect(sql, values);
    return rs && rs->RecordCount() > 0;
}

int countAdulti(int idPreno) {
    if (!appDb()) return 1;
    const fw::RecordSetPtr rs = appDb()->SQLSelect(
        QStringLiteral("SELECT SUM(adulti_room) AS tot_occupanti FROM camere_prenotazioni WHERE ID_pren = ?"),
        {QString::number(idPreno)});
    if (!rs || rs->RecordCount() == 0) return 1;
    // max keeps the result at 1 or more, whatever the sum gives.
    return std::max(1, rs->Field(QStringLiteral("tot_occupanti")).IntegerValue());
}

double calcolaTassaSoggiorno(int persons, int idPreno) {
    dbClass* db = appDb();
    if (!db) return 0.0;
    int nights = 0;
    {
        const fw::RecordSetPtr rs = db->SQLSelect(QStringLiteral("SELECT dal, al FROM prenotazioni WHERE ID = ?"),
                                                  {QString::number(idPreno)});
        // Nights come from the stored dal and al days. A missing reservation leaves 0, which ends
        // the calculation below with no tax.
        if (rs && rs->RecordCount() > 0)
            nights = daysBetween(rs->Field(QStringLiteral("dal")).Int64Value(),
                                 rs->Field(QStringLiteral("al")).Int64Value());
    }
    if (nights <= 0) return 0.0;
    const fw::RecordSetPtr rs = db->SQLSelect(QStringLiteral(
        "SELECT enable_auto_tax_sogg, priceTaxSogg, MaxTaxDaysCont FROM contatori_aliquote WHERE ID ='1'"));
    if (!rs || rs->RecordCount() == 0) return 0.0;
    if (rs->Field(QStringLiteral("enable_auto_tax_sogg")).IntegerValue() <= 0) return 0.0;
    // Example: priceTaxSogg 2.0, 5 nights, MaxTaxDaysCont 3 and 2 persons give 2.0 × 3 × 2 = 12.0;
    // a cap of 0 gives 0.
    const int taxed = std::min(nights, rs->Field(QStringLiteral("MaxTaxDaysCont")).IntegerValue());
    return rs->Field(QStringLiteral("priceTaxSogg")).DoubleValue() * double(taxed) * double(persons);
}

int creaTariffeGiornaliere(const QString& idPreno, const QString& arrival, const QString& departure) {
    QDate from, to;
    if (arrival.trimmed().isEmpty() || !parseItalianDate(arrival, &from)) return kTariffeArrivoMancante;
    if (departure.trimmed().isEmpty() || !parseItalianDate(departure, &to)) return kTariffePartenzaMancante;
    dbClass* db = appDb();
    if (!db) return kTariffeRigheIlleggibili;

    // Both dates become stored days and are measured with the stored-day overload. When the
    // departure is not after the arrival, the inner loop writes nothing, so the old prices are
    // only removed.
    const int nights = daysBetween(DateToUnix(from), DateToUnix(to));
    bool numeric = false;
    // An id made of digits is bound as a number, anything else as the given text; the read, the
    // delete and the new rows all use the same binding.
    const qint64 idNumber = idPreno.trimmed().toLongLong(&numeric);
    const QVariant id = numeric ? QVariant(idNumber) : QVariant(idPreno);

    const fw::RecordSetPtr lines =
        db->SQLSelect(QStringLiteral("SELECT * FROM camere_prenotazioni WHERE ID_pren = ?"), {id});
    if (!lines) return kTariffeRigheIlleggibili;

    // The new prices replace the old ones as a whole, or not at all.
    if (!db->BeginTransaction()) return kTariffeScritturaFallita;
    // ok stops both loops at the first failed statement.
    bool ok = db->SQLExecute(QStringLiteral("DELETE FROM tariffe_giornaliere_preno WHERE id_preno = ?"), {id});
    for (lines->MoveFirst(); ok && !lines->EOF_(); lines->MoveNext()) {
        const int room = lines->Field(QStringLiteral("ID_room")).IntegerValue();
        // Example: prezzo_room 300 over 3 nights gives three rows of 100, for the arrival day and
        // the two days after it.
        const double price = lines->Field(QStringLiteral("prezzo_room")).DoubleValue() / double(nights);
        for (int i = 0; ok && i < nights; ++i) {
            fw::DatabaseRecord r;
            r.IntegerColumn(QStringLiteral("id_cam"), room);
            r.IntegerColumn(QStringLiteral("giorno"), DateToUnix(from.addDays(i)));
            r.DoubleColumn(QStringLiteral("prezzo"), price);
            r.Column(QStringLiteral("id_preno"), id);
            ok = db->InsertRecord(QStringLiteral("tariffe_giornaliere_preno"), r);
        }
    }
    if (!ok) {
        db->RollbackTransaction();
        return kTariffeScritturaFallita;
    }
    // A failed commit is also rolled back, so the connection leaves the transaction.
    if (!db->CommitTransaction()) {
        db->RollbackTransaction();
        return kTariffeScritturaFallita;
    }
    return kTariffeCreate;
}

void registerIntestaConti(const QString& name, IntestaContiProvider provider) {
    // QHash::insert replaces any provider already registered under that name.
    if (provider) intestaContiProviders().insert(name, std::move(provider));
    else intestaContiProviders().remove(name);
}

void openIntestaConti(int tipo, int idPren) {
    bool deposits = false;
    // Without a database, or when the query fails, the reservation counts as having no deposits
    // and gets intestaConti.
    if (appDb()) {
        const fw::RecordSetPtr rs = appDb()->SQLSelect(
            QStringLiteral("SELECT ID FROM acconti_preno WHERE id_preno = ?"), {QString::number(idPren)});
        deposits = rs && rs->RecordCount() > 0;
    }
    const QString name = QLatin1String(deposits ? kIntestaContiNew : kIntestaConti);
    const auto it = intestaContiProviders().constFind(name);
    if (it == intestaContiProviders().constEnd() || !*it) return;
    // The provider may return null; then nothing is opened.
    IntestaContiDialog* dialog = (*it)();
    if (!dialog) return;
    // Each opening runs the calls in this order: Show, the two setters, then ReadOccupanti, and
    // ReadAcconti only for the deposits dialog.
    dialog->Show();
    dialog->setTipo(tipo);
    dialog->setIdPren(idPren);
    dialog->ReadOccupanti();
    if (deposits) dialog->ReadAcconti();
}

QImage getLogoPicture(const QString& fileName, double maxWidth, double maxHeight) {
    // Folder precedence: the database's program folder, else the application's folder when a Qt
    // application object exists, else the working folder.
    const QString folder = appDb() ? appDb()->programFolder()
                           : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                          : QDir::currentPath();
    return getLogoPicture(folder, fileName, maxWidth, maxHeight);
}

QImage getLogoPicture(const QString& programFolder, const QString& fileName, double maxWidth, double maxHeight) {
    // The name must be a bare file name, so the lookup stays inside the logo folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QLatin1String("..")))
        return QImage();
    const QDir dir(QDir(programFolder).filePath(QStringLiteral("Datas/uploads/logo")));
    if (!dir.exists()) return QImage();
    const QString path = dir.filePath(fileName);
    if (!QFileInfo(path).isFile()) return QImage();
    const QImage picture(path);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return QImage();
    const double w = picture.width();
    const double h = picture.height();
    // One factor for both sides keeps the proportions, and 1.0 in the minimum means the picture is
    // never enlarged. Example: 800×400 into 200×200 gives min(0.25, 0.5, 1.0) = 0.25 and a 200×100
    // result.
    const double scale = std::min({maxWidth / w, maxHeight / h, 1.0});
    // A zero, negative or NaN limit fails this test and gives a null image.
    if (!(scale > 0.0)) return QImage();
    if (scale >= 1.0) return picture;
    const int newW = int(std::trunc(scale * w));
    const int newH = int(std::trunc(scale * h));
    // A very thin picture can truncate to a zero side: 1000×1 at 0.2 gives a height of 0 and
    // therefore a null image.
    if (newW <= 0 || newH <= 0) return QImage();
    return picture.scaled(newW, newH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace core
