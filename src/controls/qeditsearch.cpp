#include "controls/qeditsearch.h"

#include "controls/qeditituneslist.h"
#include "controls/qeditlistboxarchive.h"

#include <QObject>
#include <memory>
#include <unordered_map>

namespace {

// Each snapshot row prepared for matching: where the case-folded text of
// its cells lies in the entry's text.
struct PreparedRow {
    qsizetype begin = 0;
    qsizetype end = 0;
    int tested = 0;   // the words of the row's cells
};

struct Entry {
    std::unique_ptr<QEDITlistboxArchive> archive;
    QString words;   // the words of all rows, one blank between words and rows
    std::vector<PreparedRow> prepared;
    bool isPrepared = false;
    QMetaObject::Connection destroyedConnection;
};

QHash<QString, QString>& searchSynonyms() {
    static QHash<QString, QString> synonyms;
    return synonyms;
}

std::unordered_map<const ListBox*, Entry>& listboxArchives() {
    static std::unordered_map<const ListBox*, Entry> archives;
    return archives;
}

void dropEntry(const ListBox* list) {
    auto& store = listboxArchives();
    auto it = store.find(list);
    if (it == store.end()) return;
    QObject::disconnect(it->second.destroyedConnection);
    store.erase(it);
}

void prepare(Entry& e) {
    if (e.isPrepared) return;
    const QEDITlistboxArchive& a = *e.archive;
    e.prepared.assign(size_t(std::max(0, a.ListCount + 1)), PreparedRow());
    qsizetype length = 0;
    for (int r = 0; r <= a.ListCount; ++r)
        for (int c = 0; c <= a.ColumnCount; ++c) length += a.CellText(r, c).size() + 1;
    // The cells of every row one after the other, each followed by a blank:
    // words never run across cells or rows, and extra blanks only make empty
    // words, which hold no search word. Case is folded while copying: plain
    // letters here, the full rule only when the text holds more than ASCII.
    QString all(length, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(all.data());
    qsizetype n = 0;
    char16_t beyond = 0;
    for (int r = 0; r <= a.ListCount; ++r) {
        PreparedRow& p = e.prepared[size_t(r)];
        p.begin = n;
        const ListBox::RowData& cells = a.Cells[size_t(r)];
        for (int c = 0; c <= a.ColumnCount; ++c) {
            if (c < cells.size()) {
                const QString& text = cells.at(c).text;
                const char16_t* src = reinterpret_cast<const char16_t*>(text.constData());
                const qsizetype len = text.size();
                // A cell of n blanks holds n + 1 words, empty ones included
                // (two blanks in a row, a leading or trailing blank); an
                // empty cell holds none.
                if (len > 0) ++p.tested;
                for (qsizetype i = 0; i < len; ++i) {
                    const char16_t u = src[i];
                    beyond |= u & 0xFF80;
                    if (u == u' ') ++p.tested;
                    out[n + i] = char16_t(u + (unsigned(u - u'A') < 26u ? 32 : 0));
                }
                n += len;
            }
            out[n++] = u' ';
        }
        p.end = n;
    }
    all.truncate(n);
    if (beyond) {
        QString folded = all.toCaseFolded();
        if (folded.size() == all.size()) all = std::move(folded);
    }
    e.words = std::move(all);
    e.isPrepared = true;
}

// Number of (word, search word) pairs where the search word lies inside the word.
int countHits(QStringView words, const QStringList& searchWords) {
    int hits = 0;
    for (const QString& sw : searchWords) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = words.indexOf(sw, from);
            if (at < 0) break;
            ++hits;
            const qsizetype end = words.indexOf(QLatin1Char(' '), at + sw.size());
            if (end < 0) break;
            from = end + 1;
        }
    }
    return hits;
}

qsizetype codePoints(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate()) ++n;
    return n;
}

} // namespace

namespace QEDITsearch {

void addSearchSynonym(const QString& word1, const QString& word2) {
    const QString a = word1.toUpper();
    const QString b = word2.toUpper();
    searchSynonyms().insert(a, b);
    searchSynonyms().insert(b, a);
}

const QHash<QString, QString>& getSynonyms() { return searchSynonyms(); }

bool hasArchive(const ListBox* list) { return listboxArchives().count(list) != 0; }

void archiveListbox(ListBox* list, bool recordSelection) {
    if (!list) return;
    if (hasArchive(list)) restoreListbox(list);
    Entry e;
    e.archive = std::make_unique<QEDITlistboxArchive>(*list, recordSelection);
    // A list that goes away takes its snapshot with it, so that no later list
    // can ever be handed rows that were never its own.
    e.destroyedConnection = QObject::connect(list, &QObject::destroyed, [list] { dropEntry(list); });
    listboxArchives()[list] = std::move(e);
}

void restoreListbox(ListBox* list) {
    if (!list) return;
    auto& store = listboxArchives();
    auto it = store.find(list);
    if (it == store.end()) return;
    it->second.archive->UnarchiveTo(*list);
    dropEntry(list);
    if (auto* il = qobject_cast<QEDITitunesList*>(list)) {
        il->refreshHeaders();
        il->setRelevanceColumn(-1);
        il->setMax_relevance(-1);
    }
}

void addListboxColumn(ListBox* list, const QString& heading, int alignment, bool markRelevance) {
    if (!list) return;
    auto* il = qobject_cast<QEDITitunesList*>(list);
    if (il && markRelevance) il->setRelevanceColumn(list->ColumnCount());
    list->setColumnCount(list->ColumnCount() + 1);
    const int last = list->ColumnCount() - 1;
    list->setColumnAlignment(last, alignment);
    list->setHeading(last, heading);
}

QEDITlistboxArchive* getListboxArchive(ListBox* list) {
    if (!list) return nullptr;
    if (!hasArchive(list)) {
        archiveListbox(list, true);
        auto* il = qobject_cast<QEDITitunesList*>(list);
        // The relevance column is the list's relevance column however the
        // search began, typed or pasted.
        if (il && il->ShowSearchRelevanceColumn()) addListboxColumn(list, QStringLiteral("Relevance"), ListBox::AlignCenter, true);
    }
    return listboxArchives()[list].archive.get();
}

void searchListbox(ListBox* list, const QString& text) {
    if (!list) return;
    QStringList searchWords;
    for (const QStringView w : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) searchWords << w.toString().toCaseFolded();

    auto* il = qobject_cast<QEDITitunesList*>(list);
    const bool relevance = il && il->ShowSearchRelevanceColumn();
    if (codePoints(text) == 1) {
        archiveListbox(list, true);
        if (relevance) addListboxColumn(list, QStringLiteral("Relevance"), ListBox::AlignCenter, true);
    }
    const QEDITlistboxArchive* archive = getListboxArchive(list);
    Entry& entry = listboxArchives()[list];
    prepare(entry);

    list->DeleteAllRows();
    const int lastColumn = list->ColumnCount() - 1;
    // Hit counts go only into a relevance column, never over the list's data.
    const bool writeRelevance = relevance && il->RelevanceColumn() == lastColumn;
    for (int r = archive->ListCount; r >= 0; --r) {
        const PreparedRow& p = entry.prepared[size_t(r)];
        const QStringView row = QStringView(entry.words).mid(p.begin, p.end - p.begin);
        const int hits = countHits(row, searchWords);
        if (hits <= 0) continue;
        archive->UnarchiveRow(r, *list);
        if (writeRelevance)
            list->setCell(list->ListCount() - 1, lastColumn,
                          QString::number(hits) + QLatin1Char('/') + QString::number(p.tested));
    }
    list->setSortedColumn(lastColumn);
    list->setColumnSortDirection(lastColumn, -1);
    list->Sort();
    if (il) il->refreshHeaders();
}

} // namespace QEDITsearch
