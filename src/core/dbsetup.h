#pragma once
// Creating a new database: the tables of the schema source and the rows the
// program expects to find (hotel 1, counters 1, default colours, the first
// administrator).
#include <QSqlDatabase>
#include <QString>

namespace core {

// Creates every table of the schema that the database does not have yet.
bool createSchema(QSqlDatabase db, int dbType, QString* error);

// Inserts the seed rows that are missing. The administrator is added only
// when the operators table is empty; adminUser empty skips it.
bool seedDatabase(QSqlDatabase db, const QString& adminUser, const QString& adminPassword, QString* error);

// A new SQLite database file with the schema and seed rows. Refuses to touch
// an existing file.
bool createSqliteDatabase(const QString& path, const QString& adminUser, const QString& adminPassword,
                          QString* error);

} // namespace core
