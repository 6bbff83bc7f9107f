/*
 * Wraps one named Qt SQL connection to either a local SQLite file or a MySQL server, picked at
 * construction by which configuration file sits in the program folder; failing to find or open the
 * database shows a message and ends the program. Each connect drops the cached statements, opens a
 * fresh connection and runs the schema upgrades. Most calls first pass ensureConnection, which
 * connects again when there is no connection or, on SQLite, the file is gone. InsertRecord reuses
 * prepared inserts and, on SQLite, writes each insert as text into a logs table; transactions nest
 * through a depth counter.
 */
#include "core/dbclass.h"

#include "core/session.h"
#include "framework/uiservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// These schema changes run at every connect, in this order, and their results are not checked, so
// a change that is already in place simply fails and the later statements still run.
const char* const kSqliteUpgrades[] = {
    "ALTER TABLE `clienti` ADD fatt_citta text;",
    "ALTER TABLE `clienti` ADD fatt_provincia text;",
    "CREATE TABLE `schedine_istat` (ID integer PRIMARY KEY AUTOINCREMENT, numero varchar, id_preno integer DEFAULT 0, data_ins integer);",
    "CREATE TABLE `schedine_istat_assoc_rooms` (ID integer PRIMARY KEY AUTOINCREMENT, ID_Cliente integer, ID_Room integer, ID_Scheda integer);",
    "CREATE TABLE `schedine_istat_record` (ID integer PRIMARY KEY AUTOINCREMENT, tipo_alloggiato integer, ID_Cliente integer, ID_Room integer, ID_Scheda integer, tassa_soggiorno integer, data_arrivo integer, data_partenza integer, modalita integer);",
    "ALTER TABLE `contatori_aliquote` ADD prossima_scheda_istat integer;",
    "ALTER TABLE `contatori_aliquote` ADD prossima_fattura_elettronica integer;",
    "ALTER TABLE `fatture_ricevute` ADD is_fe integer DEFAULT 0;",
    "ALTER TABLE `fatture_ricevute` ADD tipo_destinatario_fattura text;",
    "ALTER TABLE `fatture_ricevute` ADD codice_sdi text;",
    "ALTER TABLE `hotel` ADD regime_fiscale text;",
    "ALTER TABLE `hotel` ADD tipo_ritenuta integer DEFAULT 0;",
    "ALTER TABLE `hotel` ADD codice_sdi text;",
    "ALTER TABLE `hotel` ADD pec text;",
    "ALTER TABLE `hotel` ADD nome_cedente text;",
    "ALTER TABLE `hotel` ADD cognome_cedente text;",
    "ALTER TABLE `hotel` ADD fatt_rag_sociale text;",
    "ALTER TABLE `hotel` ADD fatt_piva text;",
    "ALTER TABLE `hotel` ADD fatt_cod_fiscalie text;",
    "ALTER TABLE `hotel` ADD fatt_nazione text;",
    "ALTER TABLE `hotel` ADD fatt_indirizzo text;",
    "ALTER TABLE `hotel` ADD fatt_cap text;",
    "ALTER TABLE `hotel` ADD fatt_comune text;",
    "ALTER TABLE `hotel` ADD fatt_provincia text;",
    "ALTER TABLE `hotel` ADD fatt_tel text;",
    "ALTER TABLE `hotel` ADD fatt_email text;",
    "ALTER TABLE `fatture_ricevute` ADD condizioni_pagamento text;",
    "ALTER TABLE `fatture_ricevute` ADD prov_cliente text;",
    "ALTER TABLE `fatture_ricevute` ADD nazione_cliente text;",
    "ALTER TABLE `ditte` ADD codice_sdi text;",
};

// The ISTAT tables carry an automatic key on MySQL too: without one, rows
// inserted by two workstations could not be told apart.
const char* const kMysqlUpgrades[] = {
    "ALTER TABLE `clienti` ADD fatt_citta text;",
    "ALTER TABLE `clienti` ADD fatt_provincia text;",
    "CREATE TABLE `schedine_istat` (`ID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,`numero` text,`id_preno` int(11) DEFAULT NULL,`data_ins` bigint DEFAULT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8;",
    "CREATE TABLE `schedine_istat_assoc_rooms` (`ID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,`ID_Cliente` int(11) DEFAULT NULL,`ID_Room` int(11) DEFAULT NULL,`ID_Scheda` int(11) DEFAULT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8;",
    "CREATE TABLE `schedine_istat_record` (`ID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,`tipo_alloggiato` int(11) DEFAULT NULL,`ID_Cliente` int(11) DEFAULT NULL,`ID_Room` int(11) DEFAULT NULL,`ID_Scheda` int(11) DEFAULT NULL,`tassa_soggiorno` int(11) DEFAULT NULL,`data_arrivo` bigint DEFAULT NULL,`data_partenza` bigint DEFAULT NULL,`modalita` int(11) DEFAULT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8;",
    "ALTER TABLE `contatori_aliquote` ADD prossima_scheda_istat int(11);",
    "ALTER TABLE `contatori_aliquote` ADD prossima_fattura_elettronica int(11);",
    "ALTER TABLE `fatture_ricevute` ADD is_fe int(11) DEFAULT 0;",
    "ALTER TABLE `fatture_ricevute` ADD tipo_destinatario_fattura text;",
    "ALTER TABLE `fatture_ricevute` ADD codice_sdi text;",
    "ALTER TABLE `hotel` ADD regime_fiscale text;",
    "ALTER TABLE `hotel` ADD tipo_ritenuta int(11) DEFAULT 0;",
    "ALTER TABLE `hotel` ADD codice_sdi text;",
    "ALTER TABLE `hotel` ADD pec text;",
    "ALTER TABLE `hotel` ADD nome_cedente text;",
    "ALTER TABLE `hotel` ADD cognome_cedente text;",
    "ALTER TABLE `hotel` ADD fatt_rag_sociale text;",
    "ALTER TABLE `hotel` ADD fatt_piva text;",
    "ALTER TABLE `hotel` ADD fatt_cod_fiscalie text;",
    "ALTER TABLE `hotel` ADD fatt_nazione text;",
    "ALTER TABLE `hotel` ADD fatt_indirizzo text;",
    "ALTER TABLE `hotel` ADD fatt_cap text;",
    "ALTER TABLE `hotel` ADD fatt_comune text;",
    "ALTER TABLE `hotel` ADD fatt_provincia text;",
    "ALTER TABLE `hotel` ADD fatt_tel text;",
    "ALTER TABLE `hotel` ADD fatt_email text;",
    "ALTER TABLE `fatture_ricevute` ADD condizioni_pagamento text;",
    "ALTER TABLE `fatture_ricevute` ADD prov_cliente text;",
    "ALTER TABLE `fatture_ricevute` ADD nazione_cliente text;",
    "ALTER TABLE `ditte` ADD codice_sdi text;",
};

// Both lists must keep the same length so that both engines reach the same schema; a new statement
// goes into both lists and the count here changes with it.
static_assert(std::size(kSqliteUpgrades) == 30 && std::size(kMysqlUpgrades) == 30);

// The cache key for a prepared insert joins the table and column names with the 0x1f character
// between them, so table "ab" with column "c" and table "a" with column "bc" give different keys.
QString insertKey(const QString& table, const QStringList& names) {
    QString key = table;
    for (const QString& n : names) key += QChar(0x1f) + n;
    return key;
}

// The engine's own message. Qt's text() adds its driver's words after it
// ("... Unable to execute statement"), which the engine never said.
QString engineMessage(const QSqlError& err) {
    const QString text = err.databaseText();
    return text.isEmpty() ? err.text() : text;
}

// True for a statement that adds rows (INSERT or REPLACE, whatever follows).
bool addsRows(const QString& sql) {
    // The match is anchored at the start, skips leading whitespace, ignores case and needs a whole
    // word: "  Insert into t" matches, while "INSERTED" or a statement that starts with WITH does
    // not.
    static const QRegularExpression re(QStringLiteral("^\\s*(insert|replace)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// The identifier that an insert run as plain SQL gave its (last) row; 0
// when it added no row or the table has no automatic key.
qint64 insertedId(const QSqlQuery& q, const QString& sql) {
    // A statement that is not an insert, or an insert that added nothing, yields 0, and callers
    // then keep the id they already held.
    if (!addsRows(sql) || q.numRowsAffected() <= 0) return 0;
    return q.lastInsertId().toLongLong();
}

// True while the local connection has a transaction open (taken as open
// when the engine's handle cannot be reached).
bool sqliteInTransaction(const QSqlDatabase& db) {
    const QSqlDriver* drv = db.driver();
    // When the handle cannot be read the answer is true, so wdExecute goes on to commit its own
    // transaction as usual.
    if (!drv) return true;
    const QVariant h = drv->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return true;
    // The driver's handle QVariant holds the sqlite3 pointer by value, and this reads it out;
    // sqlite3_get_autocommit returns 0 only while a transaction is open.
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    return handle && sqlite3_get_autocommit(handle) == 0;
}

QString defaultProgramFolder() {
    // Without an application object, the working directory stands in for the executable's folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace

// The statement cache of the current connection; dropStatements clears all of it before the
// connection is closed or replaced.
struct dbClass::Statements {
    // The raw SQLite log statement must be finalized while its connection still exists, and the
    // destructor does this for the last one.
    ~Statements() { finalizeLog(); }
    void finalizeLog() {
        if (logStmt) sqlite3_finalize(logStmt);
        logStmt = nullptr;
        logDb = nullptr;
    }
    // Prepared inserts keyed by insertKey; InsertRecord empties this cache once it holds 64
    // entries.
    QHash<QString, QSqlQuery> inserts;
    // The log statement used through Qt when the raw SQLite handle cannot be reached.
    std::unique_ptr<QSqlQuery> log;
    // On the local file the log row is written straight through the
    // driver's own handle: the log doubles every insert, and this keeps it
    // from doubling its cost.
    sqlite3* logDb = nullptr;
    sqlite3_stmt* logStmt = nullptr;
    // The statement used last, found again without hashing: a save or an
    // import writes many rows into the same table with the same columns.
    QString lastTable;
    QStringList lastNames;
    QSqlQuery lastQuery; // shares the cached statement
    QString lastLogPrefix; // "INSERT INTO table (a, b) VALUES (" for the log
    bool hasLast = false;
    // The database file's path, kept while the folder and the name stay.
    QString pathFolder, pathName, path;
    // The path encoded for the file system, reused by the access() check in ensureConnection
    // before each statement.
    QByteArray nativePath;
};

// Releases every statement tied to the connection, including the raw log statement, so nothing
// still refers to a connection that is about to close or be replaced.
void dbClass::dropStatements() {
    if (m_statements) {
        m_statements->inserts.clear();
        m_statements->log.reset();
        m_statements->finalizeLog();
        m_statements->hasLast = false;
        m_statements->lastQuery = QSqlQuery();
    }
}

// A fresh UUID in the connection name lets several dbClass objects hold separate Qt connections at
// once; the constructor connects straight away through getDatabaseType.
dbClass::dbClass(const QString& programFolder)
    : m_folder(programFolder.isEmpty() ? defaultProgramFolder() : programFolder),
      m_connName(QStringLiteral("ostrivo-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    getDatabaseType();
}

// Statements are released first, and the QSqlDatabase copy goes out of scope before
// removeDatabase, which expects no copies of the connection to remain alive.
dbClass::~dbClass() {
    dropStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        if (db.isOpen()) db.close();
    }
    if (QSqlDatabase::contains(m_connName)) QSqlDatabase::removeDatabase(m_connName);
}

QSqlDatabase dbClass::connection() const { return QSqlDatabase::database(m_connName, false); }

QString dbClass::databaseFilePath() const { return QDir(m_folder).filePath(db_name); }

// m_connected alone is not enough, because the Qt connection may have closed since it was set.
bool dbClass::isConnected() const { return m_connected && connection().isOpen(); }

// Once m_ended is set, Connect and ensureConnection refuse all further work, so calls made after
// the quit request fail instead of connecting again.
void dbClass::endProgram() {
    m_ended = true;
    m_connected = false;
    fw::ui().quit(1);
}

// The local database file wins over db.txt, and with neither present the program ends; db_type 0
// selects SQLite and 1 selects MySQL.
void dbClass::getDatabaseType() {
    const QDir dir(m_folder);
    if (QFileInfo::exists(dir.filePath(QStringLiteral("ostrivo.rsd")))) {
        db_type = 0;
        db_name = QStringLiteral("ostrivo.rsd");
        Connect();
    } else if (QFileInfo::exists(dir.filePath(QStringLiteral("db.txt")))) {
        db_type = 1;
        ReadMysqlConnection(dir.filePath(QStringLiteral("db.txt")));
    } else {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Si è verificato un problema di connessione al database, contatta l'assistenza"));
        endProgram();
    }
}

bool dbClass::CheckFieldConnection(const QString& value) { return !value.trimmed().isEmpty(); }

// Expects at least five ';'-separated name=value parts in the order host, port, database, user and
// password, and keeps from each part the piece between its first '=' and any following '=',
// trimmed. A missing part or a part without '=' ends the program.
void dbClass::ReadMysqlConnection(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Configurazione database inesistente!"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Errore apertura file!"));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        file.close();
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Errore apertura file!"));
        return;
    }
    file.close();
    const QString text = QString::fromUtf8(bytes);
    const QStringList parts = text.split(QLatin1Char(';'));
    // Fewer than two parts means the text holds no ';' at all; files with two to four parts are
    // caught by the loop below.
    if (parts.size() < 2) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Il file sembra essere vuoto o non configurato bene"));
        return;
    }
    QStringList values;
    for (int i = 0; i < 5; ++i) {
        if (i >= parts.size() || !parts[i].contains(QLatin1Char('='))) {
            fw::ui().message(QStringLiteral("Qualcosa è andato storto!, l'applicazione verrà chiusa"));
            endProgram();
            return;
        }
        values << parts[i].split(QLatin1Char('=')).at(1).trimmed();
    }
    // Each empty field stops here with a message, leaving the fields read so far set and no
    // connection made.
    if (!CheckFieldConnection(values[0])) { fw::ui().message(QStringLiteral("Host non trovato!")); return; }
    db_host = values[0];
    if (!CheckFieldConnection(values[1])) { fw::ui().message(QStringLiteral("Porta non trovata!")); return; }
    {
        // The port is taken from its leading digits with an optional sign: "3306abc" gives 3306,
        // and a text with no leading digits gives 0.
        static const QRegularExpression num(QStringLiteral("^[+-]?\\d+"));
        const auto m = num.match(values[1]);
        db_port = m.hasMatch() ? m.captured(0).toInt() : 0;
    }
    if (!CheckFieldConnection(values[2])) { fw::ui().message(QStringLiteral("Nome database non trovato!")); return; }
    db_name = values[2];
    if (!CheckFieldConnection(values[3])) { fw::ui().message(QStringLiteral("Username non trovato!")); return; }
    db_user = values[3];
    if (!CheckFieldConnection(values[4])) { fw::ui().message(QStringLiteral("Password non trovata!")); return; }
    db_pass = values[4];
    Connect();
}

// After endProgram nothing connects again.
bool dbClass::Connect() {
    if (m_ended) return false;
    return db_type != 0 ? ConnectMysql() : ConnectRSD();
}

// Any earlier connection under the same name is torn down before a new one is added; m_txDepth
// goes back to 0 because no transaction carries over to the new connection.
bool dbClass::ConnectRSD() {
    dropStatements();
    {
        QSqlDatabase old = QSqlDatabase::database(m_connName, false);
        if (old.isOpen()) old.close();
    }
    if (QSqlDatabase::contains(m_connName)) QSqlDatabase::removeDatabase(m_connName);
    m_connected = false;
    m_txDepth = 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connName);
    const QString path = databaseFilePath();
    db.setDatabaseName(path);
    // The file is checked before open(), because SQLite creates an empty database file at a path
    // that does not exist.
    if (!QFileInfo::exists(path)) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Database non trovato"));
        endProgram();
        return false;
    }
    // The driver opens any file; reading the catalogue tells whether it is a
    // database at all.
    bool ok = db.open();
    if (ok) {
        QSqlQuery probe(db);
        ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!ok) {
            m_lastError = engineMessage(probe.lastError());
            m_connectErrorCode = probe.lastError().nativeErrorCode();
        }
    }
    if (!ok) {
        DisplayDatabaseError(false);
        endProgram();
        return false;
    }
    {
        QSqlQuery pragma(db);
        // Foreign-key checks stay off, and a locked file is waited on for up to 5000 ms before a
        // statement fails as busy.
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    }
    m_connected = true;
    // The upgrades run after every successful connect, including a connect that replaces a lost
    // connection.
    exec_queries();
    return true;
}

bool dbClass::ConnectMysql() {
    dropStatements();
    {
        QSqlDatabase old = QSqlDatabase::database(m_connName, false);
        if (old.isOpen()) old.close();
    }
    if (QSqlDatabase::contains(m_connName)) QSqlDatabase::removeDatabase(m_connName);
    m_connected = false;
    m_txDepth = 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connName);
    db.setHostName(db_host);
    db.setPort(db_port);
    db.setDatabaseName(db_name);
    db.setUserName(db_user);
    db.setPassword(db_pass);
    // A server that cannot be reached is given up on after 10 seconds.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
    if (!db.open()) {
        const QSqlError err = db.lastError();
        // The message puts the code and the text on separate lines, joined by carriage-return
        // characters; a missing native code shows as 0.
        const QString cr(QChar(13));
        const QString code = err.nativeErrorCode().isEmpty() ? QStringLiteral("0") : err.nativeErrorCode();
        const QString text = err.databaseText().isEmpty() ? err.driverText() : err.databaseText();
        fw::ui().message(QStringLiteral("Connessione fallita!") + cr + code + cr + text);
        endProgram();
        return false;
    }
    {
        QSqlQuery q(db);
        // Sets the session's character set so that text from any Unicode range passes through
        // unchanged.
        q.exec(QStringLiteral("SET NAMES 'utf8mb4'"));
    }
    m_connected = true;
    exec_queries();
    return true;
}

// The text comes from the connection's own error first, then from the last error this class
// recorded (from the open probe or a failed statement), then from Qt's composed text; the code
// falls back to the one saved at connect, then to 0.
void dbClass::DisplayDatabaseError(bool rollBack) {
    QSqlDatabase db = connection();
    const QSqlError err = db.lastError();
    QString code = err.nativeErrorCode();
    if (code.isEmpty()) code = m_connectErrorCode;
    if (code.isEmpty()) code = QStringLiteral("0");
    QString text = err.databaseText();
    if (text.isEmpty()) text = m_lastError;
    if (text.isEmpty()) text = err.text();
    fw::ui().message(QStringLiteral("Database Error: ") + code + QStringLiteral("\n\n") + text);
    if (rollBack) db.rollback();
}

void dbClass::exec_queries() {
    QSqlDatabase db = connection();
    QSqlQuery q(db);
    if (db_type == 0) {
        for (const char* s : kSqliteUpgrades) q.exec(QString::fromUtf8(s));
    } else {
        for (const char* s : kMysqlUpgrades) q.exec(QString::fromUtf8(s));
    }
}

// Besides Qt's connection-error type, the MySQL native codes 2006 and 2013 also count as a lost
// connection; on SQLite only the type counts.
bool dbClass::isConnectionLost(const QSqlError& err) const {
    if (err.type() == QSqlError::ConnectionError) return true;
    const QString code = err.nativeErrorCode();
    return db_type != 0 && (code == QLatin1String("2006") || code == QLatin1String("2013"));
}

// On SQLite the file's presence is checked before each statement, and the encoded path is cached
// until the folder or the name changes; a missing file leads to Connect, which reports it and ends
// the program.
bool dbClass::ensureConnection() {
    if (m_ended) return false;
    if (db_type == 0) {
        // A file removed while the program runs is noticed at the next query.
        if (!m_statements) m_statements = std::make_unique<Statements>();
        Statements& st = *m_statements;
        if (st.pathFolder != m_folder || st.pathName != db_name) {
            st.pathFolder = m_folder;
            st.pathName = db_name;
            st.path = databaseFilePath();
            st.nativePath = QFile::encodeName(st.path);
        }
#ifdef Q_OS_UNIX
        // The plain system call: this runs before every statement.
        const bool present = ::access(st.nativePath.constData(), F_OK) == 0;
#else
        const bool present = QFileInfo::exists(st.path);
#endif
        if (!m_connected || !present) return Connect();
        return true;
    }
    if (!m_connected) return Connect();
    return true;
}

// Without values the text runs as it is; with values it is prepared first and the values are bound
// by position, in order. m_lastError is cleared on success.
bool dbClass::execOn(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values) q.addBindValue(v);
            ok = q.exec();
        }
    }
    m_lastError = ok ? QString() : engineMessage(q.lastError());
    return ok;
}

fw::RecordSetPtr dbClass::SQLSelect(const QString& sql, const QVariantList& values) {
    if (!ensureConnection()) return nullptr;
    // At most two attempts: the second runs only after a lost connection was replaced outside a
    // transaction, since connecting again resets m_txDepth and drops any open transaction.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlDatabase db = connection();
        QSqlQuery q(db);
        // Forward-only: the rows can be read only once, in order.
        q.setForwardOnly(true);
        if (!execOn(q, sql, values)) {
            // A server that went away is reconnected once, outside a transaction.
            if (attempt == 0 && m_txDepth == 0 && isConnectionLost(q.lastError())) {
                if (!Connect()) return nullptr;
                continue;
            }
            return nullptr;
        }
        return std::make_shared<fw::RecordSet>(q, db, fw::singleTableOf(sql));
    }
    return nullptr;
}

bool dbClass::InsertRecord(const QString& table, const fw::DatabaseRecord& record) {
    if (!ensureConnection()) return false;
    // The timestamp text for the log is formatted once per wall-clock second and reused by every
    // insert made in that second.
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != m_logSecond) {
        m_logSecond = second;
        m_logTime = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    const QString dataTime = m_logTime;
    if (!m_statements) m_statements = std::make_unique<Statements>();
    // The statement for this table and these columns is prepared once and
    // run again with new values.
    Statements& st = *m_statements;
    // Fast path: an insert with the same table and column list as the previous one reuses
    // lastQuery without building the key or searching the hash.
    if (!st.hasLast || st.lastTable != table || st.lastNames != record.names()) {
        st.hasLast = false;
        const QString key = insertKey(table, record.names());
        auto cached = st.inserts.find(key);
        if (cached == st.inserts.end()) {
            QSqlDatabase db = connection();
            QSqlDriver* drv = db.driver();
            QStringList cols, marks;
            for (const QString& name : record.names()) {
                // Table and column names are quoted by the driver and go into the SQL as
                // identifiers; values travel only as bound parameters.
                cols << drv->escapeIdentifier(name, QSqlDriver::FieldName);
                marks << QStringLiteral("?");
            }
            QSqlQuery prepared(db);
            const QString sql = QStringLiteral("INSERT INTO ") + drv->escapeIdentifier(table, QSqlDriver::TableName) +
                                QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                marks.join(QStringLiteral(", ")) + QStringLiteral(")");
            if (!prepared.prepare(sql)) {
                m_lastError = engineMessage(prepared.lastError());
                return false;
            }
            // Instead of evicting one entry, the whole cache is emptied once it holds 64
            // statements, and the new statement starts it again.
            if (st.inserts.size() >= 64) st.inserts.clear(); // a bound on server statements
            cached = st.inserts.insert(key, prepared);
        }
        st.lastTable = table;
        st.lastNames = record.names();
        st.lastQuery = cached.value();
        // The log text uses the table and column names as given, without the driver's quoting.
        st.lastLogPrefix = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                           record.names().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
        st.hasLast = true;
    }
    QSqlQuery& q = st.lastQuery;
    const QVariantList& values = record.values();
    // Values are bound by position, so record.values() must line up with record.names().
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) {
        m_lastError = engineMessage(q.lastError());
        // Prepared anew next time: the failure may have been the connection.
        st.inserts.remove(insertKey(table, record.names()));
        st.hasLast = false;
        st.lastQuery = QSqlQuery();
        return false;
    }
    m_lastError.clear();
    // The new row's id is read before finish() releases the statement.
    m_lastInsertId = q.lastInsertId().toLongLong();
    q.finish();
    // Only the SQLite database gets an insert log; on MySQL the insert ends here.
    if (db_type == 0) {
        // The statement as it would read with its values written in.
        QString logged;
        logged.reserve(st.lastLogPrefix.size() + 24 * values.size() + 1);
        logged += st.lastLogPrefix;
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0) logged += QStringLiteral(", ");
            const QVariant& v = values[i];
            // Null values, and every type other than int and long long, are written in the text
            // form that FieldValue gives.
            switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
            // Whole numbers written straight, as their text reads.
            case QMetaType::Int: logged += QString::number(v.toInt()); break;
            case QMetaType::LongLong: logged += QString::number(v.toLongLong()); break;
            default: logged += fw::FieldValue(v).StringValue(); break;
            }
        }
        logged += QLatin1Char(')');
        sqlite3* handle = nullptr;
        if (const QSqlDriver* drv = q.driver()) {
            const QVariant h = drv->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) handle = *static_cast<sqlite3* const*>(h.constData());
        }
        if (handle) {
            // The raw log statement is prepared once for each sqlite3 handle; a different handle,
            // as after a reconnect, first finalizes the old statement.
            if (st.logDb != handle) {
                st.finalizeLog();
                // Without a log table the insert stands without its log row.
                if (sqlite3_prepare_v2(handle, "INSERT INTO logs (id_operatore, data, sql) VALUES (?, ?, ?)", -1,
                                       &st.logStmt, nullptr) != SQLITE_OK) {
                    st.finalizeLog();
                    return true;
                }
                st.logDb = handle;
            }
            // SQLITE_STATIC tells SQLite not to copy the texts, and dataTime and logged stay alive
            // until the reset below; lengths are in bytes, two for each UTF-16 unit. The step's
            // result is not checked, so the insert stands whatever happens to its log row.
            sqlite3_bind_int(st.logStmt, 1, core::session().session_id_operatore);
            sqlite3_bind_text16(st.logStmt, 2, dataTime.utf16(), int(dataTime.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(st.logStmt, 3, logged.utf16(), int(logged.size() * 2), SQLITE_STATIC);
            sqlite3_step(st.logStmt);
            // Reset and cleared, so the next insert binds afresh and no binding keeps pointing at
            // these strings.
            sqlite3_reset(st.logStmt);
            sqlite3_clear_bindings(st.logStmt);
            return true;
        }
        // Without a raw handle, the log goes through a cached QSqlQuery; a failed log write drops
        // that query so it is prepared again next time, and the insert still counts as done.
        if (!m_statements->log) {
            m_statements->log = std::make_unique<QSqlQuery>(connection());
            if (!m_statements->log->prepare(QStringLiteral("INSERT INTO logs (id_operatore, data, sql) VALUES (?, ?, ?)"))) {
                // No log table: the insert stands without its log row.
                m_statements->log.reset();
                return true;
            }
        }
        QSqlQuery& log = *m_statements->log;
        log.bindValue(0, core::session().session_id_operatore);
        log.bindValue(1, dataTime);
        log.bindValue(2, logged);
        if (!log.exec()) m_statements->log.reset();
        else log.finish();
    }
    return true;
}

void dbClass::Commit() {
    // Statements outside a transaction are committed as they run; inside
    // one, the transaction's owner decides.
}

bool dbClass::SQLExecute(const QString& sql, const QVariantList& values) {
    if (!ensureConnection()) return false;
    QSqlQuery q(connection());
    if (!execOn(q, sql, values)) return false;
    // An INSERT run here gives lastInsertID its row too.
    if (const qint64 id = insertedId(q, sql)) m_lastInsertId = id;
    return true;
}

// Nested calls only raise the depth: the engine transaction starts on the first call, and a
// failure to start it sets the depth back to 0. Example: Begin, Begin, Commit, Commit opens one
// transaction and commits it at the second Commit.
bool dbClass::BeginTransaction() {
    if (!ensureConnection()) return false;
    if (m_txDepth++ > 0) return true;
    if (!connection().transaction()) {
        m_txDepth = 0;
        m_lastError = engineMessage(connection().lastError());
        return false;
    }
    return true;
}

bool dbClass::CommitTransaction() {
    // A commit with no matching begin returns false, and a commit the engine refuses is rolled
    // back, so the outermost caller sees all the work undone.
    if (m_txDepth <= 0) return false;
    if (--m_txDepth > 0) return true;
    QSqlDatabase db = connection();
    if (!db.commit()) {
        m_lastError = engineMessage(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

// A rollback at any depth undoes the whole transaction and sets the depth to 0, so Commit calls
// from the outer levels then return false.
void dbClass::RollbackTransaction() {
    if (m_txDepth <= 0) return;
    m_txDepth = 0;
    connection().rollback();
}

// format only counts as its number of '-' parts: "YYYY-MM-DD" gives 3 (day), "YYYY-MM" gives 2
// (month) and "YYYY" gives 1; any other count gives the full date and time, and a daysBack above 0
// moves the moment that many days back.
QString dbClass::unixepoch(const QString& column, const QString& format, int daysBack) const {
    const int parts = int(format.split(QLatin1Char('-')).size());
    return db_type == 0 ? _unixepoch_sqlite(column, parts, daysBack) : _unixepoch_mysql(column, parts, daysBack);
}

QString dbClass::_unixepoch_sqlite(const QString& column, int parts, int daysBack) const {
    // Example: column d, parts 3 and daysBack 2 give substr(datetime(d, 'unixepoch' , '-2
    // days'),1,10), whose first ten characters read YYYY-MM-DD.
    const QString shift = daysBack > 0 ? QStringLiteral(" , '-") + QString::number(daysBack) + QStringLiteral(" days'") : QString();
    const QString dt = QStringLiteral("datetime(") + column + QStringLiteral(", 'unixepoch'") + shift + QStringLiteral(")");
    switch (parts) {
    case 3: return QStringLiteral("substr(") + dt + QStringLiteral(",1,10)");
    case 2: return QStringLiteral("substr(") + dt + QStringLiteral(",1,7)");
    case 1: return QStringLiteral("substr(") + dt + QStringLiteral(",1,4)");
    default: return dt;
    }
}

QString dbClass::_unixepoch_mysql(const QString& column, int parts, int daysBack) const {
    QString expr;
    switch (parts) {
    case 3: expr = QStringLiteral("FROM_UNIXTIME(") + column + QStringLiteral(",'%Y-%m-%d')"); break;
    case 2: expr = QStringLiteral("FROM_UNIXTIME(") + column + QStringLiteral(",'%Y-%m')"); break;
    case 1: expr = QStringLiteral("FROM_UNIXTIME(") + column + QStringLiteral(",'%Y')"); break;
    default: expr = QStringLiteral("FROM_UNIXTIME(") + column + QStringLiteral(")"); break;
    }
    // Example: column d, parts 1 and daysBack 3 give DATE_SUB(FROM_UNIXTIME(d,'%Y'), INTERVAL 3
    // DAY).
    if (daysBack > 0)
        expr = QStringLiteral("DATE_SUB(") + expr + QStringLiteral(", INTERVAL ") + QString::number(daysBack) + QStringLiteral(" DAY)");
    return expr;
}

// Runs SQL text as given and returns "ok" or the engine's message. On SQLite it sets cache_size to
// 20000 and, when no transaction of this class is open, wraps the statement in a transaction of
// its own.
QString dbClass::wdExecute(const QString& sql) {
    if (!ensureConnection()) return m_lastError;
    QSqlDatabase db = connection();
    QSqlQuery q(db);
    if (db_type == 0) {
        q.exec(QStringLiteral("PRAGMA cache_size = 20000"));
        // own is true only when this class has no transaction open and the engine accepted a new
        // one.
        bool own = m_txDepth == 0 && db.transaction();
        if (!q.exec(sql)) {
            const QString err = engineMessage(q.lastError());
            // A failed statement leaves nothing half-done behind it.
            if (own) db.rollback();
            m_lastError = err;
            return err;
        }
        const qint64 id = insertedId(q, sql);
        q.finish();
        // A typed COMMIT or END has already closed the transaction and
        // committed its work: the statement succeeded, there is nothing left
        // to commit.
        if (own && !sqliteInTransaction(db)) own = false;
        if (own && !db.commit()) {
            m_lastError = engineMessage(db.lastError());
            db.rollback();
            return m_lastError;
        }
        if (id) m_lastInsertId = id;
        m_lastError.clear();
        return QStringLiteral("ok");
    }
    if (!q.exec(sql)) {
        m_lastError = engineMessage(q.lastError());
        return m_lastError;
    }
    if (const qint64 id = insertedId(q, sql)) m_lastInsertId = id;
    m_lastError.clear();
    return QStringLiteral("ok");
}

// Copies the rows that condition selects back into the same table, listing every column except
// keyColumn (compared ignoring case), so the engine gives the copies new keys. condition goes in
// directly after the table name, so " WHERE ID = 5" ends the statement with FROM t WHERE ID = 5.
QString dbClass::CloneRecord(const QString& table, const QString& keyColumn, const QString& condition) {
    if (!ensureConnection()) return m_lastError;
    QSqlDatabase db = connection();
    const QSqlRecord rec = db.record(table);
    // An empty record means the table was not found or has no columns.
    if (rec.isEmpty())
        return QStringLiteral("Si è verificato un errore imprevisto durante la duplicazione del record");
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(keyColumn, Qt::CaseInsensitive) == 0) continue;
        cols << db.driver()->escapeIdentifier(rec.fieldName(i), QSqlDriver::FieldName);
    }
    const QString list = cols.join(QStringLiteral(", "));
    const QString tbl = db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    QSqlQuery q(db);
    const QString sql = QStringLiteral("INSERT INTO ") + tbl + QStringLiteral("(") + list +
                        QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + tbl + condition;
    if (!q.exec(sql)) {
        m_lastError = engineMessage(q.lastError());
        return m_lastError;
    }
    if (const qint64 id = insertedId(q, sql)) m_lastInsertId = id;
    m_lastError.clear();
    return QStringLiteral("ok");
}
