// Writing 10,000 daily rates in one transaction through the database
// object's InsertRecord (which also writes the insert log on the local
// file), against the same rows written by one bare prepared QSqlQuery with
// no log. Prints the ratio of the two, measured in the same run, on the
// fixture hotel (a local file, and MySQL when a server is named).
#include "bench_support.h"

#include <QApplication>

namespace {

constexpr int kRows = 10000;

// The rows of a made-up stay: one room, 10,000 nights.
struct Rate {
    qint64 preno, room, day;
    double price;
};

Rate rateOf(int i) {
    return {900000 + i / 14, 1 + i % 150, 1672556400LL + 86400LL * i, 80.0 + (i % 37) * 2.5};
}

void cleanUp(dbClass* db) {
    db->SQLExecute(QStringLiteral("DELETE FROM tariffe_giornaliere_preno WHERE id_preno >= ?"), {900000});
    db->SQLExecute(QStringLiteral("DELETE FROM logs WHERE data IS NOT NULL"));
}

void insertThroughDbClass(benchmark::State& state, dbClass* db) {
    const QString table = QStringLiteral("tariffe_giornaliere_preno");
    for (auto _ : state) {
        if (!db->BeginTransaction()) { state.SkipWithError("no transaction"); return; }
        for (int i = 0; i < kRows; ++i) {
            const Rate r = rateOf(i);
            fw::DatabaseRecord rec;
            rec.IntegerColumn(QStringLiteral("id_preno"), r.preno);
            rec.IntegerColumn(QStringLiteral("id_cam"), r.room);
            rec.IntegerColumn(QStringLiteral("giorno"), r.day);
            rec.DoubleColumn(QStringLiteral("prezzo"), r.price);
            if (!db->InsertRecord(table, rec)) {
                db->RollbackTransaction();
                state.SkipWithError("insert failed");
                return;
            }
        }
        if (!db->CommitTransaction()) { state.SkipWithError("commit failed"); return; }
        state.PauseTiming();
        cleanUp(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void insertThroughQSqlQuery(benchmark::State& state, dbClass* db) {
    QSqlDatabase conn = db->connection();
    for (auto _ : state) {
        if (!conn.transaction()) { state.SkipWithError("no transaction"); return; }
        QSqlQuery q(conn);
        if (!q.prepare(QStringLiteral("INSERT INTO tariffe_giornaliere_preno (id_preno, id_cam, giorno, prezzo) "
                                      "VALUES (?, ?, ?, ?)"))) {
            conn.rollback();
            state.SkipWithError("prepare failed");
            return;
        }
        for (int i = 0; i < kRows; ++i) {
            const Rate r = rateOf(i);
            q.bindValue(0, r.preno);
            q.bindValue(1, r.room);
            q.bindValue(2, r.day);
            q.bindValue(3, r.price);
            if (!q.exec()) {
                conn.rollback();
                state.SkipWithError("insert failed");
                return;
            }
        }
        if (!conn.commit()) { state.SkipWithError("commit failed"); return; }
        state.PauseTiming();
        cleanUp(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::ConsoleUi console;
    fw::setUi(&console);
    benchmark::Initialize(&argc, argv);

    // A year of the full hotel: the tables hold what a working database
    // holds when the rows go in.
    fixtures::Options opt;
    opt.years = 1;
    opt.firstDay = QDate(2023, 1, 1);
    auto dbs = benchsupport::fixtureDatabases(opt);
    if (dbs.empty()) return 1;

    for (auto& f : dbs) {
        cleanUp(&f->db());
        const std::string tag = f->engine();
        benchmark::RegisterBenchmark(("InsertRecord/" + tag).c_str(), insertThroughDbClass, &f->db())
            ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3);
        benchmark::RegisterBenchmark(("QSqlQuery/" + tag).c_str(), insertThroughQSqlQuery, &f->db())
            ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3);
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nInserting 10,000 rows in one transaction, best of five, InsertRecord with log / bare prepared:\n");
    bool met = true;
    for (auto& f : dbs) {
        const std::string tag = f->engine();
        met = reporter.printRatio(tag + "/daily rates", "InsertRecord/" + tag, "QSqlQuery/" + tag, 2.0) && met;
    }
    benchmark::Shutdown();
    return met ? 0 : 3;
}
