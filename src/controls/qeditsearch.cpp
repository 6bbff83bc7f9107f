#include "controls/qeditsearch.h"

#include "controls/qeditituneslist.h"
#include "controls/qeditlistboxarchive.h"

#include <QObject>
#include <memory>
#include <unordered_map>

namespace {

// Each snapshot row prepared for matching: where the case-folded words of
// all its cells, joined by single blanks, lie in the entry's text, and how
// many words there are.
struct PreparedRow {
    qsizetype begin = 0;
    qsizetype end = 0;
    int tested = 0;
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
    e.words.resize(length);
    QChar* out = e.words.data();
    qsizetype n = 0;
    bool ascii = true;
    for (int r = 0; r <= a.ListCount; ++r) {
        PreparedRow& p = e.prepared[size_t(r)];
        p.begin = n;
        for (int c = 0; c <= a.ColumnCount; ++c) {
            // Cells are split on the blank alone; empty words are left out.
            bool inWord = false;
            for (const QChar ch : a.CellText(r, c)) {
                const char16_t u = ch.unicode();
                if (u == u' ') {
                    inWord = false;
                    continue;
                }
                if (!inWord) {
                    if (n > p.begin) out[n++] = QLatin1Char(' ');
                    ++p.tested;
                    inWord = true;
                }
                if (u < 0x80) {
                    out[n++] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
                } else {
                    out[n++] = ch;
                    ascii = false;
                }
            }
        }
        p.end = n;
        out[n++] = QLatin1Char(' ');
    }
    e.words.truncate(n);
    // Letters outside ASCII are folded by the full rule (same length).
    if (!ascii) {
        QString folded = e.words.toCaseFolded();
        if (folded.size() == e.words.size()) e.words = std::move(folded);
    }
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
    for (int r = archive->ListCount; r >= 0; --r) {
        const PreparedRow& p = entry.prepared[size_t(r)];
        const int hits = countHits(QStringView(entry.words).mid(p.begin, p.end - p.begin), searchWords);
        if (hits <= 0) continue;
        archive->UnarchiveRow(r, *list);
        if (relevance) list->setCell(list->ListCount() - 1, lastColumn, QString::number(hits) + QLatin1Char('/') + QString::number(p.tested));
    }
    list->setSortedColumn(lastColumn);
    list->setColumnSortDirection(lastColumn, -1);
    list->Sort();
    if (il) il->refreshHeaders();
}

} // namespace QEDITsearch
