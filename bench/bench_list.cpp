// Speed of the drawn list on a list of 10,000 rows by 8 columns: filling it,
// sorting by a column and a search keystroke, measured against filling a
// bare QTableWidget with the same rows. Prints the times and the ratios.
// Targets: fill at most 2x the bare fill; a search keystroke below the cost
// of one fill of the same rows (the bare fill, the reference). The list's
// own fill only stores the texts, so it is far cheaper than the reference;
// its ratio is printed as well.
#include "controls/qeditituneslist.h"
#include "controls/qeditsearch.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 8;
constexpr int kRuns = 7;

std::vector<QStringList> makeRows() {
    const char* surnames[] = {"Rossi", "Bianchi", "Verdi", "Russo", "Ferrari", "Esposito", "Romano", "Colombo",
                              "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini"};
    const char* names[] = {"Mario", "Anna", "Luca", "Giulia", "Marco", "Sara", "Paolo", "Chiara", "Andrea", "Francesca"};
    const char* cities[] = {"Roma", "Milano", "Napoli", "Torino", "Palermo", "Genova", "Bologna", "Firenze",
                            "Bari", "Catania", "Venezia", "Verona", "Messina", "Padova", "Trieste"};
    std::mt19937 rng(12345);
    auto pick = [&](auto& arr) { return QString::fromUtf8(arr[rng() % (sizeof(arr) / sizeof(arr[0]))]); };
    std::vector<QStringList> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        QStringList r;
        r << QString::number(i + 1) << pick(surnames) << pick(names) << pick(cities)
          << QStringLiteral("Via %1 %2").arg(pick(cities)).arg(rng() % 200 + 1)
          << QStringLiteral("%1/%2/20%3").arg(rng() % 28 + 1, 2, 10, QLatin1Char('0')).arg(rng() % 12 + 1, 2, 10, QLatin1Char('0')).arg(rng() % 10 + 20)
          << QString::number((rng() % 100000) / 100.0, 'f', 2)
          << QStringLiteral("+39 0%1").arg(rng() % 90000000 + 10000000);
        rows.push_back(r);
    }
    return rows;
}

double bestOf(const std::function<void()>& setup, const std::function<void()>& work, const std::function<void()>& teardown = {}) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        if (setup) setup();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        if (teardown) teardown();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<QStringList> rows = makeRows();

    // Bare fill of a QTableWidget.
    std::unique_ptr<QTableWidget> table;
    const double bare = bestOf(
        [&] { table = std::make_unique<QTableWidget>(); },
        [&] {
            table->setColumnCount(kColumns);
            table->setRowCount(kRows);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) table->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
        },
        [&] { table.reset(); });

    // Filling the drawn list.
    std::unique_ptr<QEDITitunesList> list;
    auto newList = [&] {
        list = std::make_unique<QEDITitunesList>();
        list->resize(800, 600);
        list->setNaturalSortOrder(true);
        list->setUseAlternateRowColors(true);
        list->setColumnCount(kColumns);
    };
    auto fillList = [&] {
        for (const QStringList& r : rows) list->AddRow(r);
    };
    const double fill = bestOf(newList, fillList, [&] { list.reset(); });

    // Sorting by a text column and by a numeric column.
    const double sortText = bestOf([&] { newList(); fillList(); }, [&] { list->SortByColumn(1); }, [&] { list.reset(); });
    const double sortNumber = bestOf([&] { newList(); fillList(); }, [&] { list->SortByColumn(6); }, [&] { list.reset(); });

    // Search keystrokes: the first one takes the snapshot; the next ones rescan it.
    const double firstKey = bestOf([&] { newList(); fillList(); }, [&] { QEDITsearch::searchListbox(list.get(), "r"); },
                                   [&] { QEDITsearch::restoreListbox(list.get()); list.reset(); });
    const double nextKey = bestOf([&] { newList(); fillList(); QEDITsearch::searchListbox(list.get(), "r"); },
                                  [&] { QEDITsearch::searchListbox(list.get(), "ro"); },
                                  [&] { QEDITsearch::restoreListbox(list.get()); list.reset(); });
    const double clearKey = bestOf([&] { newList(); fillList(); QEDITsearch::searchListbox(list.get(), "ro"); },
                                   [&] { QEDITsearch::restoreListbox(list.get()); }, [&] { list.reset(); });
    const double widest = bestOf([&] { newList(); fillList(); QEDITsearch::searchListbox(list.get(), "r"); },
                                 [&] { QEDITsearch::searchListbox(list.get(), "r a"); },
                                 [&] { QEDITsearch::restoreListbox(list.get()); list.reset(); });

    std::printf("List of %d rows x %d columns, best of %d runs (ms)\n", kRows, kColumns, kRuns);
    std::printf("  bare QTableWidget fill      %8.2f\n", bare);
    std::printf("  list fill                   %8.2f   ratio to bare fill %.2f (target <= 2.00)\n", fill, fill / bare);
    std::printf("  sort by a text column       %8.2f   ratio to list fill %.2f\n", sortText, sortText / fill);
    std::printf("  sort by a number column     %8.2f   ratio to list fill %.2f\n", sortNumber, sortNumber / fill);
    std::printf("  first search keystroke      %8.2f   ratio to list fill %.2f, to bare fill %.2f (target: bare ratio < 1)\n", firstKey,
                firstKey / fill, firstKey / bare);
    std::printf("  next search keystroke       %8.2f   ratio to list fill %.2f, to bare fill %.2f (target: bare ratio < 1)\n", nextKey,
                nextKey / fill, nextKey / bare);
    std::printf("  widest keystroke (\"r a\")    %8.2f   ratio to list fill %.2f, to bare fill %.2f (target: bare ratio < 1)\n", widest,
                widest / fill, widest / bare);
    std::printf("  clearing the search         %8.2f   ratio to list fill %.2f\n", clearKey, clearKey / fill);
    const bool ok = fill <= 2 * bare && firstKey < bare && nextKey < bare && widest < bare;
    std::printf("%s\n", ok ? "targets met" : "TARGETS NOT MET");
    return ok ? 0 : 1;
}
