#pragma once
// modFunzioni: the functions that the windows of every subsystem share.
//
//  - lookups against the database (a field by its key, the next number of a
//    column, the highest value, one reservation);
//  - date, text and money conversions;
//  - reservation and billing functions (room overlap, adults, tourist tax,
//    daily prices, the billing dialog, the hotel logo).
//
// Every statement goes through core::appDb(); values are bound parameters.
// Table and column names passed by callers are identifiers of the program's
// code: a name that is not a plain identifier ([A-Za-z_][A-Za-z0-9_]*) is
// refused and the function gives its neutral result, as for a failed query.
#include "core/passwords.h" // StringToMD5 belongs to this module's interface too
#include "framework/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>

class QLineEdit;

namespace core {

// True for a plain SQL identifier: [A-Za-z_][A-Za-z0-9_]*.
bool isPlainIdentifier(const QString& name);

// --- Lookups and identifiers ------------------------------------------------

// The field of the first row of table whose keyColumn equals keyValue (bound
// as text), as text; the empty text for a missing row, a null value or a
// failed statement. With showStatement the statement, with the key value
// written into it, is shown in a message box once it has run.
QString getFieldValue(const QString& table, const QString& field, const QString& keyColumn,
                      const QString& keyValue, bool showStatement = false);

// The column's highest value plus one (1 for an empty table, 0 when the
// query fails). Windows use it to show the number a new row is likely to
// get, and document counters read their next number with it. A new row does
// NOT take its ID from here: the database assigns it on insert, and the
// caller reads it back from the insert itself (dbClass::lastInsertID), since
// two workstations may read the same maximum at the same time.
int getMaxID(const QString& table, const QString& column);

// The column's highest value as text (the empty text for an empty table),
// or "ko" when the query fails.
QString getLastValue(const QString& table, const QString& column);

// The prenotazioni row with that ID: a record set without rows when there is
// none, nothing when the query fails.
fw::RecordSetPtr getPrenotazione(int id);

// One value of one row: column of the table's row whose keyColumn equals
// keyValue; "Nessuno" when the query fails (or there is no database), the
// empty text for a missing row or a null value.
QString getFieldName(const QString& table, const QString& keyColumn, const QString& keyValue,
                     const QString& column);

// --- Date, text and money conversions --------------------------------------

// Whole days from the first to the second (negative when the second is
// earlier), truncated toward zero. Stored days, calendar dates, or moments
// compared by their wall-clock time (no daylight-saving hour in between).
int daysBetween(qint64 firstStoredDay, qint64 secondStoredDay);
int daysBetween(const QDate& first, const QDate& second);
int daysBetween(const QDateTime& first, const QDateTime& second);

// Move the caller's own date by whole days (the time of day is kept) and
// return that same object.
QDateTime& addDays(QDateTime& date, int days);
QDate& addDays(QDate& date, int days);
QDateTime& subtractDays(QDateTime& date, int days);
QDate& subtractDays(QDate& date, int days);

// A part of the date's day form (2024-05-09): "Y-m-d" the whole form, "Y-m"
// 2024-05, "Y" 2024, "m" 05, "d" 09; any other name the whole form.
QString getDatePart(const QDate& date, const QString& part);
QString getDatePart(const QDateTime& date, const QString& part);

// "2024-02-29" → 29 February 2024 at 00:00:00. Year, month and day are read
// as whole numbers and carried over when out of range ("2024-02-30" is
// 1 March). A text without three pieces gives an invalid date.
QDateTime SQLDateToDate(const QString& text);

// Reads d/m/yyyy (day and month of one or two digits, blanks around the text
// ignored). False, and *out untouched, when the text is not such a date.
bool parseItalianDate(const QString& text, QDate* out);

// The date typed in the field at 00:00, or the current date and time when
// the field is empty, blank or does not hold a date.
QDateTime getDateFromField(const QLineEdit* field);

// True when the date is not later than today. A later date beeps, shows
// "La data inserita è maggiore di oggi" and gives false.
bool checkDateNotFuture(const QDate& date);
bool checkDateNotFuture(const QDateTime& date);

bool isLeapYear(int year);
// The month's length; 0 for a month outside 1 to 12.
int daysInMonth(int year, int month);

// The text without its last count characters (a surrogate pair counts as
// one); the empty text when count reaches the length. A count of 0 or less
// leaves the text as it is.
QString removeLastChars(const QString& text, int count);

// True when the text holds an e-mail address anywhere in it.
bool validateEmail(const QString& text);

// Reads an amount typed by the operator. "€" and blanks are dropped. When
// the text has a comma, dots are thousands separators and the (first) comma
// is the decimal point: "1.234,50" is 1234.5. With no comma, a dot followed
// by exactly three digits groups thousands ("1.234.567", "12.500") and any
// other dot ("12.5", "12.50", "1.2345") is the decimal point. The number at
// the start is read (optional sign, digits, one decimal point; the rest is
// ignored); a text that does not start with a number gives 0.
double MoneyToDouble(const QString& text);

// --- Reservation and billing functions --------------------------------------

// True when another active reservation holds a room on the nights of a stay.
// arrival and departure are stored days in decimal digits; room 0 means any
// room (also lines without one); excludeId 0 leaves nothing out. A failed
// query gives false.
bool checkRoomOverlap(const QString& arrival, const QString& departure, int room, int excludeId);

// The adults on the reservation's room lines, at least 1.
int countAdulti(int idPreno);

// The tourist tax: priceTaxSogg × min(nights, MaxTaxDaysCont) × persons when
// enable_auto_tax_sogg is above 0, else 0. Not rounded.
double calcolaTassaSoggiorno(int persons, int idPreno);

// Result codes of creaTariffeGiornaliere.
enum TariffeResult {
    kTariffeArrivoMancante = 1,   // the arrival is empty or not a date
    kTariffePartenzaMancante = 2, // the departure is empty or not a date
    kTariffeCreate = 3,           // done
    kTariffeRigheIlleggibili = 4, // the room lines could not be read; nothing changed
    kTariffeScritturaFallita = 5, // writing failed and was rolled back; the old prices stay
};

// Writes the reservation's daily prices: for each room line and night, the
// line's prezzo_room divided by the nights. The reservation's previous daily
// prices are replaced, in one transaction. arrival and departure are d/m/yyyy.
int creaTariffeGiornaliere(const QString& idPreno, const QString& arrival, const QString& departure);

// A billing dialog as openIntestaConti drives it. The billing windows
// implement it (or an adapter does) and register how to reach their shared
// instance.
class IntestaContiDialog {
public:
    virtual ~IntestaContiDialog() = default;
    virtual void Show() = 0;
    virtual void setTipo(int tipo) = 0;      // 0 invoice, 1 receipt, 2 credit note
    virtual void setIdPren(int idPren) = 0;  // the prenotazioni.ID to bill
    virtual void ReadOccupanti() = 0;
    virtual void ReadAcconti() {}
};

// The names under which the two dialogs are registered.
inline constexpr const char* kIntestaConti = "intestaConti";
inline constexpr const char* kIntestaContiNew = "intestaContiNew";

// Returns the dialog's shared instance (created on first use), or null.
using IntestaContiProvider = std::function<IntestaContiDialog*()>;
// Registers (or, with an empty provider, removes) the dialog of that name.
void registerIntestaConti(const QString& name, IntestaContiProvider provider);

// Opens the billing dialog that suits the reservation: intestaContiNew when
// it has deposits (acconti_preno rows), else intestaConti. Nothing happens
// when the chosen dialog is not registered.
void openIntestaConti(int tipo, int idPren);

// The hotel logo from "Datas/uploads/logo" in the program's folder, made
// smaller (never larger) to fit maxWidth × maxHeight. A null image when the
// name is empty or holds a path separator or "..", the folder or file is
// missing, or the file is not a picture.
QImage getLogoPicture(const QString& fileName, double maxWidth, double maxHeight);
// The same, with the program's folder given.
QImage getLogoPicture(const QString& programFolder, const QString& fileName, double maxWidth, double maxHeight);

} // namespace core
