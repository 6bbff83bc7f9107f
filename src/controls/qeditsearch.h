#pragma once
// Search-as-you-type over the rows already loaded into a list box. The first
// character typed takes a snapshot of the list; every change of the text
// refills the list with the snapshot rows holding a word that contains any of
// the typed words (case does not count) and sorts them on the last column,
// descending; emptying the field puts the snapshot back. A QEDITitunesList
// that asks for it also gets a "Relevance" column (hits/words, drawn as a bar).
// The filter never goes back to the database.
#include <QHash>
#include <QString>

class ListBox;
class QEDITlistboxArchive;

namespace QEDITsearch {

// Registers a pair of synonyms (stored upper-cased, both ways).
void addSearchSynonym(const QString& word1, const QString& word2);
const QHash<QString, QString>& getSynonyms();

// Takes a new snapshot of the full list (putting back an earlier one first).
void archiveListbox(ListBox* list, bool recordSelection);
// Writes the snapshot back and drops it; nothing when the list has none.
void restoreListbox(ListBox* list);
// Appends a column with heading and alignment; markRelevance makes it the
// list's relevance column.
void addListboxColumn(ListBox* list, const QString& heading, int alignment, bool markRelevance);
// The list's snapshot, taken now if it has none.
QEDITlistboxArchive* getListboxArchive(ListBox* list);
// Refills the list with the snapshot rows matching the words of text.
void searchListbox(ListBox* list, const QString& text);

// True while the list has a snapshot (a search is active).
bool hasArchive(const ListBox* list);

} // namespace QEDITsearch
