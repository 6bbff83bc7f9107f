// Reading 10,000 rows through the database object's record set, every
// field of every row by its name as the windows do, against the same
// statement read through a bare forward-only QSqlQuery by position. Each
// side takes one value object per field: a FieldValue, a QVariant.
// Prints the ratio of the two, measured in the same run, on the fixture
// hotel (a local file, and MySQL when a server is named).
#include "bench_support.h"

#include <QApplication>

namespace {

struct Query {
    const char* label;
    const char* sql;
};

// Reservations are the wide rows of the list windows; daily rates the
// narrow rows read by the thousand for a stay's totals.
const Query kQueries[] = {
    {"reservations", "SELECT * FROM prenotazioni ORDER BY ID LIMIT 10000"},
    {"daily rates", "SELECT ID, id_preno, id_cam, giorno, prezzo FROM tariffe_giornaliere_preno ORDER BY ID LIMIT 10000"},
};

void selectThroughRecordSet(benchmark::State& state, dbClass* db, const QString& sql) {
    qint64 rows = 0;
    for (auto _ : state) {
        fw::RecordSetPtr rs = db->SQLSelect(sql);
        if (!rs) { state.SkipWithError("select failed"); return; }
        QStringList names;
        for (int i = 0; i < rs->FieldCount(); ++i) names << rs->FieldName(i);
        rows = 0;
        for (; !rs->EOF_(); rs->MoveNext(), ++rows)
            for (const QString& name : names) {
                fw::FieldValue v = rs->Field(name);
                benchmark::DoNotOptimize(v);
            }
    }
    if (rows != 10000) state.SkipWithError("fewer than 10,000 rows");
    state.counters["rows"] = double(rows);
}

// forwardOnly: the fastest way through Qt; without it, the query as it
// comes, which keeps every row it has passed, as the record set does.
void selectThroughQSqlQuery(benchmark::State& state, dbClass* db, const QString& sql, bool forwardOnly) {
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db->connection());
        q.setForwardOnly(forwardOnly);
        if (!q.exec(sql)) { state.SkipWithError("select failed"); return; }
        const int n = q.record().count();
        rows = 0;
        for (; q.next(); ++rows)
            for (int i = 0; i < n; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
    }
    if (rows != 10000) state.SkipWithError("fewer than 10,000 rows");
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::ConsoleUi console;
    fw::setUi(&console);
    benchmark::Initialize(&argc, argv);

    // Two years of the full hotel: some 18,000 reservations and 70,000
    // daily rates.
    fixtures::Options opt;
    opt.years = 2;
    opt.firstDay = QDate(2023, 1, 1);
    auto dbs = benchsupport::fixtureDatabases(opt);
    if (dbs.empty()) return 1;

    for (auto& f : dbs) {
        for (const Query& q : kQueries) {
            const std::string tag = std::string(f->engine()) + "/" + q.label;
            const QString sql = QString::fromLatin1(q.sql);
            benchmark::RegisterBenchmark(("RecordSet/" + tag).c_str(), selectThroughRecordSet, &f->db(), sql)
                ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
            benchmark::RegisterBenchmark(("QSqlQuery/" + tag).c_str(), selectThroughQSqlQuery, &f->db(), sql, true)
                ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
            benchmark::RegisterBenchmark(("QSqlQueryScrollable/" + tag).c_str(), selectThroughQSqlQuery, &f->db(), sql,
                                         false)
                ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
        }
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nSelecting 10,000 rows, best of five, record set / bare forward-only query:\n");
    bool met = true;
    for (auto& f : dbs)
        for (const Query& q : kQueries) {
            const std::string tag = std::string(f->engine()) + "/" + q.label;
            met = reporter.printRatio(tag, "RecordSet/" + tag, "QSqlQuery/" + tag, 1.3) && met;
        }
    std::printf("\nFor comparison, record set / bare query left scrollable (Qt's default):\n");
    for (auto& f : dbs)
        for (const Query& q : kQueries) {
            const std::string tag = std::string(f->engine()) + "/" + q.label;
            reporter.printRatio(tag, "RecordSet/" + tag, "QSqlQueryScrollable/" + tag, 1.3);
        }
    benchmark::Shutdown();
    return met ? 0 : 3;
}
