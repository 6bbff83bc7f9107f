#pragma once
// A fresh database for one test, on SQLite (a temporary folder holding
// "ostrivo.rsd") or on the MariaDB server the test command starts (a new
// database named in a "db.txt" in a temporary folder).
#include "core/dbclass.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

enum class Engine { SQLite, MySQL };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "MySQL";
}

struct MysqlServer {
    QString host, user, password;
    int port = 0;
};
// The server of the test command, or nothing when none was started.
bool mysqlServer(MysqlServer* out);

class TestDatabase {
public:
    // Creates the database with the schema and seed rows (no operator unless
    // adminUser is given) and opens a dbClass on it.
    explicit TestDatabase(Engine engine, bool withSchema = true, const QString& adminUser = QString(),
                          const QString& adminPassword = QString());
    ~TestDatabase();
    dbClass& db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    Engine engine() const { return m_engine; }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // Opens the database anew (a second workstation).
    std::unique_ptr<dbClass> openAnother() const;
    // Runs a statement on a side connection, outside the dbClass.
    bool execSide(const QString& sql);

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_mysqlDb;
    std::unique_ptr<dbClass> m_db;
    bool m_ok = false;
    QString m_error;
};

// Skips a MySQL test when no server is there, or fails it when the test
// command demanded one (OSTRIVO_REQUIRE_MYSQL=1).
#define OSTRIVO_REQUIRE_ENGINE(engine)                                                        \
    do {                                                                                      \
        ::testsupport::MysqlServer s_;                                                        \
        if ((engine) == ::testsupport::Engine::MySQL && !::testsupport::mysqlServer(&s_)) {   \
            if (qEnvironmentVariableIntValue("OSTRIVO_REQUIRE_MYSQL") == 1)                   \
                FAIL() << "MariaDB test server required but not configured";                  \
            GTEST_SKIP() << "no MariaDB test server";                                         \
        }                                                                                     \
    } while (0)

// A test run once per engine on a fresh database, installed as the
// program's database object for the length of the test.
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    dbClass& db() { return t->db(); }
    std::unique_ptr<TestDatabase> t;
};

} // namespace testsupport
