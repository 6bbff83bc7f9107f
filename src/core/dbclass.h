#pragma once
// The program's one database object: the local SQLite file "ostrivo.rsd"
// next to the program, or a MySQL/MariaDB server named in "db.txt".
//
// One connection is opened and kept; it is opened anew only when it is lost
// (the file removed, the server gone), and the upgrade statements run once
// on every new connection. Every value reaches SQL as a bound parameter
// ("?" placeholders); statement text comes only from the program's code.
#include "framework/recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class dbClass {
public:
    // Chooses the engine by the files found in programFolder (the program's
    // own folder when empty) and connects.
    explicit dbClass(const QString& programFolder = QString());
    ~dbClass();
    dbClass(const dbClass&) = delete;
    dbClass& operator=(const dbClass&) = delete;

    // 0 the local file, 1 the MySQL server.
    int db_type = 0;
    QString db_name;
    QString db_host;
    int db_port = 0;
    QString db_user;
    QString db_pass;

    // Queries
    fw::RecordSetPtr SQLSelect(const QString& sql, const QVariantList& values = {});
    bool InsertRecord(const QString& table, const fw::DatabaseRecord& record);
    void Commit();
    bool SQLExecute(const QString& sql, const QVariantList& values = {});
    QString ErrorMessage() const { return m_lastError; }
    QString unixepoch(const QString& column, const QString& format, int daysBack) const;
    QString _unixepoch_sqlite(const QString& column, int parts, int daysBack) const;
    QString _unixepoch_mysql(const QString& column, int parts, int daysBack) const;
    QString wdExecute(const QString& sql);
    QString CloneRecord(const QString& table, const QString& keyColumn, const QString& condition);
    int lastInsertID() const { return int(m_lastInsertId); }
    void exec_queries();

    // Connection
    bool Connect();
    void getDatabaseType();
    void ReadMysqlConnection(const QString& path);
    static bool CheckFieldConnection(const QString& value);
    bool ConnectMysql();
    bool ConnectRSD();
    void DisplayDatabaseError(bool rollBack);

    // Transactions for saves that write several rows. While one is open,
    // Commit() commits nothing: the whole save commits or rolls back as one.
    bool BeginTransaction();
    bool CommitTransaction();
    void RollbackTransaction();
    bool inTransaction() const { return m_txDepth > 0; }

    bool isConnected() const;
    // True once a connection failure has ended the program.
    bool ended() const { return m_ended; }
    QSqlDatabase connection() const;
    QString programFolder() const { return m_folder; }
    QString databaseFilePath() const;

private:
    bool ensureConnection();
    bool execOn(QSqlQuery& q, const QString& sql, const QVariantList& values);
    void endProgram();
    bool isConnectionLost(const class QSqlError& err) const;
    // Forgets the prepared statements; before the connection is closed.
    void dropStatements();

    QString m_folder;
    QString m_connName;
    bool m_connected = false;
    bool m_ended = false;
    int m_txDepth = 0;
    qint64 m_lastInsertId = 0;
    QString m_lastError;
    // The engine's code of a failed check of the local file at connection,
    // for DisplayDatabaseError.
    QString m_connectErrorCode;
    // Inserts prepared once per connection, by table and column list, and
    // the insert log's statement.
    struct Statements;
    std::unique_ptr<Statements> m_statements;
    // The insert log's time, formatted once per second.
    qint64 m_logSecond = -1;
    QString m_logTime;
};
