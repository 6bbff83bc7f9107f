#pragma once
// What the data-layer benchmarks share: a fixture hotel to measure on (a
// local file always, and a MySQL database too when a server is named by
// OSTRIVO_TEST_MYSQL_PORT and friends), and a reporter that keeps each
// benchmark's best time per iteration so that the program can print the
// ratio of two of them measured in the same run.
#include "core/dbclass.h"
#include "core/dbsetup.h"
#include "fixtures.h"
#include "framework/uiservice.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

// The database object's messages go to the terminal; nothing ends the run.
using ConsoleUi = fw::ConsoleUi;

struct MysqlServer {
    QString host, user, password;
    int port = 0;
};

inline bool mysqlServer(MysqlServer* s) {
    const QByteArray port = qgetenv("OSTRIVO_TEST_MYSQL_PORT");
    if (port.isEmpty()) return false;
    s->host = qEnvironmentVariable("OSTRIVO_TEST_MYSQL_HOST", QStringLiteral("127.0.0.1"));
    s->port = port.toInt();
    s->user = qEnvironmentVariable("OSTRIVO_TEST_MYSQL_USER", QStringLiteral("ostrivo"));
    s->password = qEnvironmentVariable("OSTRIVO_TEST_MYSQL_PASSWORD", QStringLiteral("ostrivo"));
    return true;
}

inline bool mysqlAdmin(const MysqlServer& s, const QString& sql) {
    const QString name = QStringLiteral("bench-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok) QTextStream(stderr) << q.lastError().text() << "\n";
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A program folder holding a new database with the fixture hotel, removed
// (or dropped) when the object goes.
class FixtureDatabase {
public:
    FixtureDatabase(bool mysql, const fixtures::Options& options) : m_mysql(mysql) {
        QString error;
        if (!mysql) {
            const QString path = QDir(m_dir.path()).filePath(QStringLiteral("ostrivo.rsd"));
            if (!core::createSqliteDatabase(path, QString(), QString(), &error)) { report(error); return; }
            m_db = std::make_unique<dbClass>(m_dir.path());
        } else {
            MysqlServer s;
            if (!mysqlServer(&s)) return;
            m_name = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            if (!mysqlAdmin(s, QStringLiteral("CREATE DATABASE ") + m_name + QStringLiteral(" CHARACTER SET utf8mb4")))
                return;
            QFile f(QDir(m_dir.path()).filePath(QStringLiteral("db.txt")));
            if (!f.open(QIODevice::WriteOnly)) return;
            f.write(QStringLiteral("host=%1;port=%2;database=%3;user=%4;password=%5")
                        .arg(s.host).arg(s.port).arg(m_name, s.user, s.password).toUtf8());
            f.close();
            m_db = std::make_unique<dbClass>(m_dir.path());
            if (!m_db->isConnected() || !core::createSchema(m_db->connection(), 1, &error) ||
                !core::seedDatabase(m_db->connection(), QString(), QString(), &error)) {
                report(error);
                m_db.reset();
                return;
            }
        }
        if (!m_db->isConnected()) { m_db.reset(); return; }
        if (!fixtures::generateHotel(*m_db, options, &m_summary, &error)) { report(error); m_db.reset(); }
    }
    ~FixtureDatabase() {
        m_db.reset();
        MysqlServer s;
        if (m_mysql && !m_name.isEmpty() && mysqlServer(&s))
            mysqlAdmin(s, QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
    }
    bool ok() const { return m_db != nullptr; }
    dbClass& db() { return *m_db; }
    const fixtures::Summary& summary() const { return m_summary; }
    const char* engine() const { return m_mysql ? "MySQL" : "SQLite"; }

private:
    static void report(const QString& error) { QTextStream(stderr) << "Fixture: " << error << "\n"; }
    bool m_mysql;
    QTemporaryDir m_dir;
    QString m_name;
    std::unique_ptr<dbClass> m_db;
    fixtures::Summary m_summary;
};

// Shows the runs as usual and keeps, per benchmark name, the best real
// time of one iteration in seconds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            const double t = r.real_accumulated_time / double(r.iterations);
            const std::string name = r.run_name.function_name;
            auto it = best.find(name);
            if (it == best.end() || t < it->second) best[name] = t;
        }
    }
    double time(const std::string& name) const {
        auto it = best.find(name);
        return it == best.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }
    // Prints "what: 1.23× (target at most 1.3×)" and tells whether it holds.
    bool printRatio(const std::string& what, const std::string& ours, const std::string& bare, double target) const {
        const double a = time(ours), b = time(bare);
        const double ratio = a / b;
        const bool met = ratio <= target;
        std::printf("%-58s %8.3f ms / %8.3f ms = %5.2fx  (target at most %.1fx) %s\n", what.c_str(), a * 1e3,
                    b * 1e3, ratio, target, met ? "OK" : "MISSED");
        return met;
    }

private:
    std::map<std::string, double> best;
};

// The fixture hotel on the local file, and on MySQL too when a server is
// named in the environment; nothing (after saying why) when one failed.
inline std::vector<std::unique_ptr<FixtureDatabase>> fixtureDatabases(const fixtures::Options& opt) {
    std::vector<std::unique_ptr<FixtureDatabase>> dbs;
    dbs.push_back(std::make_unique<FixtureDatabase>(false, opt));
    MysqlServer server;
    if (mysqlServer(&server)) dbs.push_back(std::make_unique<FixtureDatabase>(true, opt));
    for (const auto& f : dbs) {
        if (!f->ok()) {
            std::fprintf(stderr, "No fixture database on %s\n", f->engine());
            return {};
        }
    }
    return dbs;
}

} // namespace benchsupport
