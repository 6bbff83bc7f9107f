/*
 * Gives each test a throwaway database and removes it afterwards. TestDatabase's constructor
 * either writes an SQLite file or creates a uniquely named MySQL database and writes its
 * connection line to db.txt, in both cases inside its own temporary folder. It then opens a
 * dbClass on that folder, and optionally adds the schema and seed rows. The destructor releases
 * the dbClass before dropping the MySQL database through a separate admin connection. EngineTest
 * installs the database as the program's database in SetUp and clears it in TearDown.
 */
#include "testdb.h"

#include "core/dbsetup.h"
#include "core/session.h"
#include "framework/uiservice.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace testsupport {

bool mysqlServer(MysqlServer* out) {
    const QByteArray port = qgetenv("OSTRIVO_TEST_MYSQL_PORT");
    // With no port variable, out is left untouched; a non-numeric port gives 0.
    if (port.isEmpty()) return false;
    out->host = qEnvironmentVariable("OSTRIVO_TEST_MYSQL_HOST", QStringLiteral("127.0.0.1"));
    out->port = port.toInt();
    out->user = qEnvironmentVariable("OSTRIVO_TEST_MYSQL_USER", QStringLiteral("ostrivo"));
    out->password = qEnvironmentVariable("OSTRIVO_TEST_MYSQL_PASSWORD", QStringLiteral("ostrivo"));
    return true;
}

namespace {
bool adminExec(const MysqlServer& s, const QString& sql, QString* error) {
    // A random connection name keeps concurrent admin connections from colliding in Qt's
    // connection registry.
    const QString name = QStringLiteral("admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok;
    {
        // No database name is set, so the statement runs at server level, as CREATE and DROP
        // DATABASE need.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        ok = db.open();
        if (ok) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error) *error = q.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    // The inner scope destroys db and q first, so Qt's connection is no longer in use when it is
    // removed.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
}

TestDatabase::TestDatabase(Engine engine, bool withSchema, const QString& adminUser, const QString& adminPassword)
    : m_engine(engine) {
    if (engine == Engine::SQLite) {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("ostrivo.rsd"));
        if (withSchema) {
            m_ok = core::createSqliteDatabase(path, adminUser, adminPassword, &m_error);
        } else {
            QFile f(path);
            m_ok = f.open(QIODevice::WriteOnly); // an empty file is an empty SQLite database
        }
        if (!m_ok) return;
        m_db = std::make_unique<dbClass>(m_dir.path());
        m_ok = m_db->isConnected();
        return;
    }
    MysqlServer s;
    if (!mysqlServer(&s)) { m_error = QStringLiteral("no server"); return; }
    // Id128 gives 32 hex digits without hyphens, so the name is "t_" plus 20 hex digits and needs
    // no quoting.
    m_mysqlDb = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    if (!adminExec(s, QStringLiteral("CREATE DATABASE ") + m_mysqlDb + QStringLiteral(" CHARACTER SET utf8mb4"), &m_error))
        return;
    QFile f(QDir(m_dir.path()).filePath(QStringLiteral("db.txt")));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QStringLiteral("host=%1;port=%2;database=%3;user=%4;password=%5")
                .arg(s.host).arg(s.port).arg(m_mysqlDb, s.user, s.password).toUtf8());
    f.close();
    m_db = std::make_unique<dbClass>(m_dir.path());
    m_ok = m_db->isConnected();
    if (m_ok && withSchema) {
        m_ok = core::createSchema(m_db->connection(), 1, &m_error) &&
               core::seedDatabase(m_db->connection(), adminUser, adminPassword, &m_error);
    }
}

TestDatabase::~TestDatabase() {
    // The dbClass connection is closed before its database is dropped; SQLite files go with m_dir.
    m_db.reset();
    MysqlServer s;
    if (!m_mysqlDb.isEmpty() && mysqlServer(&s))
        adminExec(s, QStringLiteral("DROP DATABASE IF EXISTS ") + m_mysqlDb, nullptr);
}

std::unique_ptr<dbClass> TestDatabase::openAnother() const { return std::make_unique<dbClass>(m_dir.path()); }

bool TestDatabase::execSide(const QString& sql) {
    QSqlQuery q(m_db->connection());
    return q.exec(sql);
}

void EngineTest::SetUp() {
    // A skip or failure returns from SetUp here, leaving t null.
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    t = std::make_unique<TestDatabase>(GetParam());
    ASSERT_TRUE(t->ok()) << t->error().toStdString();
    core::setAppDb(&t->db());
}

// The global pointer is cleared before the fixture destroys t.
void EngineTest::TearDown() { core::setAppDb(nullptr); }

} // namespace testsupport
