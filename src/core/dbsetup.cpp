/*
 * Builds a new database. createSchema runs the schema's CREATE and index statements for each table
 * the connection lacks. seedDatabase then adds, inside one transaction, the ID 1 rows and a first
 * operator. createSqliteDatabase runs both steps on a freshly created SQLite file, using a
 * connection registered under a name of its own. The anonymous helpers prepare statements with
 * positional bindings; exec copies the driver's message into the caller's error string when one is
 * given.
 */
#include "core/dbsetup.h"

#include "core/passwords.h"
#include "core/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace core {

namespace {
// Prepares the statement, binds the values in order to its ? placeholders and runs it. A failed
// prepare skips binding and running. Either failure copies the driver's text into *error when
// error is not null.
bool exec(QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error) {
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : values) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok && error) *error = q.lastError().text();
    return ok;
}

// True only when the query runs and returns a row, so a failed query reads as a missing row and
// the seed insert is tried anyway, reporting its own error. The table name is joined into the
// text; only id is bound.
bool rowExists(QSqlDatabase& db, const QString& table, int id) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ID = ?"));
    q.addBindValue(id);
    return q.exec() && q.next();
}
}

bool createSchema(QSqlDatabase db, int dbType, QString* error) {
    const QStringList existing = db.tables();
    // Names are compared without case, so a table reported as HOTEL matches hotel. A table already
    // present is skipped together with its indexes, and existing tables are never altered.
    auto has = [&](const QString& name) {
        for (const QString& t : existing)
            if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    for (const schema::Table& t : schema::tables()) {
        if (has(QLatin1String(t.name))) continue;
        // The CREATE statement runs first, then the table's index statements. The first failure
        // stops the whole run, leaves the tables created so far in place, and the error names the
        // table.
        for (const QString& sql : QStringList{schema::createStatement(t, dbType)} + schema::indexStatements(t)) {
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                if (error) *error = QStringLiteral("%1: %2").arg(QLatin1String(t.name), q.lastError().text());
                return false;
            }
        }
    }
    return true;
}

bool seedDatabase(QSqlDatabase db, const QString& adminUser, const QString& adminPassword, QString* error) {
    // The seed rows commit together or not at all; a rollback leaves the database as it was before
    // the call.
    if (!db.transaction()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    bool ok = true;
    // Each step runs only while ok holds, so the first failure skips the rest and error keeps that
    // first message.
    if (ok && !rowExists(db, QStringLiteral("hotel"), 1))
        ok = exec(db, QStringLiteral("INSERT INTO hotel (ID) VALUES (1)"), {}, error);
    if (ok && !rowExists(db, QStringLiteral("contatori_aliquote"), 1))
        ok = exec(db, QStringLiteral("INSERT INTO contatori_aliquote (ID, iva_per_fatture, iva_per_servizi, "
                                     "enable_auto_tax_sogg, priceTaxSogg, MaxTaxDaysCont) VALUES (1, 10, 22, 0, 0, 0)"),
                  {}, error);
    if (ok && !rowExists(db, QStringLiteral("colori_prenotazioni"), 1))
        ok = exec(db, QStringLiteral("INSERT INTO colori_prenotazioni (ID, colore_1, colore_2, colore_3, colore_4) "
                                     "VALUES (1, ?, ?, ?, ?)"),
                  {QStringLiteral("&h00FF000E"), QStringLiteral("&h002EA545"), QStringLiteral("&h002EB3FF"),
                   QStringLiteral("&h103FFB")},
                  error);
    if (ok && !adminUser.isEmpty()) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("SELECT count(*) FROM operatori"));
        if (!ok && error) *error = q.lastError().text();
        // The administrator is added only when count(*) is 0. If the query yields no row, the step
        // is skipped with ok still true.
        if (ok && q.next() && q.value(0).toInt() == 0) {
            const QString hash = hashPassword(adminPassword);
            // An empty hash counts as failure, so no operator row is stored without a hash.
            if (hash.isEmpty()) {
                ok = false;
                if (error) *error = QStringLiteral("Impossibile calcolare l'impronta della password");
            } else {
                ok = exec(db, QStringLiteral("INSERT INTO operatori (username, password, tipo, nome) VALUES (?, ?, 1, ?)"),
                          {adminUser, hash, QStringLiteral("Amministratore")}, error);
            }
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error) *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool createSqliteDatabase(const QString& path, const QString& adminUser, const QString& adminPassword,
                          QString* error) {
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("Il file esiste già: ") + path;
        return false;
    }
    // A unique connection name keeps this setup connection apart from every other registered
    // connection, including dbClass's own.
    const QString name = QStringLiteral("ostrivo-setup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        if (!ok && error) *error = db.lastError().text();
        // Type 0 is the local-file engine, as in dbClass::db_type.
        if (ok) ok = createSchema(db, 0, error) && seedDatabase(db, adminUser, adminPassword, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // A failed setup deletes the file so that no half-built database stays at path. The exists
    // check above means only a file this call created is removed.
    if (!ok) QFile::remove(path);
    return ok;
}

} // namespace core
