// The list content archive and the search-as-you-type module.
#include "controls/qeditituneslist.h"
#include "controls/qeditlistboxarchive.h"
#include "controls/qeditsearch.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Collects column c of every row, top to bottom. ListCount() on a ListBox is the number of rows,
// so the five-row fixture gives five strings.
QStringList column(const ListBox& list, int c) {
    QStringList out;
    for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
    return out;
}

// Builds the five-row, two-column fixture that the search cases are traced against: surnames in
// column 0, towns in column 1. "Mario Rossetti" is the only cell that holds two words.
void fill(ListBox& list) {
    list.setColumnCount(2);
    const char* rows[][2] = {{"Rossi", "Roma"}, {"Bianchi", "Mantova"}, {"Verdi", "Torino"},
                             {"Mario Rossetti", "Napoli"}, {"Grosso", "Marsala"}};
    for (auto& r : rows) list.AddRow(QStringList{QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
}

// Types a text one character at a time, as the search field does.
void type(ListBox& list, const QString& text) {
    // Each prefix is passed in turn, so "ro" searches "r" and then "ro". The second call starts
    // from the state the first one left.
    for (int i = 1; i <= text.size(); ++i) QEDITsearch::searchListbox(&list, text.left(i));
}

} // namespace

// ---------------------------------------------------------------- archive

TEST(QEDITlistboxArchive, RoundTripKeepsEveryCellAttributeAndSelection) {
    ListBox list;
    list.setColumnCount(3);
    list.AddRow(QStringList{"a", "b", "c"});
    list.AddRow(QStringList{"d", "e", "f"});
    list.setCellTag(0, 1, 42);
    list.setCellType(0, 2, ListBox::TypeCheckbox);
    list.setCellCheck(0, 2, true);
    list.setCellAlignment(1, 0, ListBox::AlignRight);
    list.setCellAlignmentOffset(1, 1, -7);
    list.setCellBold(1, 2, true);
    list.setCellItalic(0, 0, true);
    list.setCellUnderline(1, 1, true);
    list.setCellBorderTop(0, 0, 1);
    list.setCellBorderLeft(0, 1, 2);
    list.setCellBorderRight(1, 0, 3);
    list.setCellBorderBottom(1, 2, 1);
    list.setRowTag(0, "riga");
    list.setSelected(1, true);

    // Takes a snapshot with the selection recorded, because the second argument is true. Its
    // ListCount and ColumnCount hold last indexes, not counts: two rows give 1 and three columns
    // give 2.
    const QEDITlistboxArchive archive(list, true);
    EXPECT_EQ(archive.ListCount, 1);
    EXPECT_EQ(archive.ColumnCount, 2);
    EXPECT_EQ(archive.Cell(1, 2), "f");

    list.setCell(0, 0, "changed");   // the snapshot holds copies
    EXPECT_EQ(archive.Cell(0, 0), "a");

    // Clearing the list and widening it first shows that UnarchiveTo replaces the rows and the
    // column count rather than merging with what is already there.
    list.DeleteAllRows();
    list.setColumnCount(4);          // a column gained since the snapshot goes again
    list.AddRow(QStringList{"x", "y", "z", "w"});
    archive.UnarchiveTo(list);
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(column(list, 0), (QStringList{"a", "d"}));
    EXPECT_EQ(list.CellTag(0, 1), QVariant(42));
    EXPECT_EQ(list.CellType(0, 2), ListBox::TypeCheckbox);
    EXPECT_TRUE(list.CellCheck(0, 2));
    EXPECT_EQ(list.CellAlignment(1, 0), ListBox::AlignRight);
    // Attributes stay on their own cell. The alignment set on (1,0) brings no offset there, and
    // the offset on (1,1) brings no alignment with it.
    EXPECT_EQ(list.CellAlignmentOffset(1, 0), 0);
    EXPECT_EQ(list.CellAlignmentOffset(1, 1), -7);
    EXPECT_EQ(list.CellAlignment(1, 1), ListBox::AlignDefault);
    EXPECT_TRUE(list.CellBold(1, 2));
    EXPECT_TRUE(list.CellItalic(0, 0));
    EXPECT_TRUE(list.CellUnderline(1, 1));
    EXPECT_FALSE(list.CellBold(0, 0));
    EXPECT_EQ(list.CellBorderTop(0, 0), 1);
    EXPECT_EQ(list.CellBorderLeft(0, 1), 2);
    EXPECT_EQ(list.CellBorderRight(1, 0), 3);
    EXPECT_EQ(list.CellBorderBottom(1, 2), 1);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(1));
    EXPECT_FALSE(list.RowTag(0).isValid());   // row tags are not kept

    // Written back as often as wanted.
    archive.UnarchiveTo(list);
    EXPECT_EQ(list.ListCount(), 2);
}

TEST(QEDITlistboxArchive, EmptyListAndUnrecordedSelection) {
    ListBox empty;
    empty.setColumnCount(4);
    const QEDITlistboxArchive a(empty, true);
    // With no rows the archive's last row index is -1, and four columns give 3.
    EXPECT_EQ(a.ListCount, -1);
    EXPECT_EQ(a.ColumnCount, 3);
    ListBox target;
    target.setColumnCount(1);
    target.AddRow("x");
    // Writing an empty snapshot back clears the target's row and puts the snapshot's four columns
    // in place of the target's one.
    a.UnarchiveTo(target);
    EXPECT_EQ(target.ListCount(), 0);
    EXPECT_EQ(target.ColumnCount(), 4);

    ListBox list;
    fill(list);
    list.setSelected(0, true);
    list.setSelected(3, true);
    // Snapshot taken with the selection not recorded. After it is written back no row stays
    // selected, not even rows 0 and 3, which were selected before.
    const QEDITlistboxArchive noSel(list, false);
    noSel.UnarchiveTo(list);
    EXPECT_EQ(list.SelCount(), 0);
}

TEST(QEDITlistboxArchive, UnarchiveRowAppendsIntoAWiderList) {
    ListBox list;
    fill(list);
    list.setSelected(2, true);
    const QEDITlistboxArchive a(list, true);
    ListBox wide;
    wide.setColumnCount(3);
    wide.AddRow(QStringList{"p", "q", "r"});
    // UnarchiveRow appends source row 2 and then row 0 after the existing row, so they land at
    // indexes 1 and 2. The third column, which the snapshot lacks, stays an empty string. Row 2's
    // selection travels with it, while row 0 arrives unselected.
    a.UnarchiveRow(2, wide);
    a.UnarchiveRow(0, wide);
    ASSERT_EQ(wide.ListCount(), 3);
    EXPECT_EQ(wide.Cell(1, 0), "Verdi");
    EXPECT_EQ(wide.Cell(1, 1), "Torino");
    EXPECT_EQ(wide.Cell(1, 2), QString());
    EXPECT_TRUE(wide.Selected(1));
    EXPECT_FALSE(wide.Selected(2));
    EXPECT_EQ(wide.Cell(2, 0), "Rossi");
}

// ---------------------------------------------------------------- search

TEST(QEDITsearch, TypingFiltersAndEmptyingRestores) {
    QEDITitunesList list;
    fill(list);
    list.setSelected(3, true);
    list.setRowTag(3, 77);
    // Typing leaves an archive of the full list registered for this list. Row 3 ("Mario Rossetti")
    // was selected and tagged beforehand.
    type(list, "ro");
    EXPECT_TRUE(QEDITsearch::hasArchive(&list));
    // Rows holding a word with "ro", sorted on the last column descending.
    EXPECT_EQ(column(list, 0), (QStringList{"Rossi", "Mario Rossetti", "Grosso"}));
    // With no relevance column, the rows are sorted on column 1 descending: Roma, Napoli, Marsala.
    EXPECT_EQ(list.SortedColumn(), 1);
    EXPECT_EQ(list.ColumnSortDirection(1), -1);
    EXPECT_TRUE(list.Selected(1));               // selected when the search began
    EXPECT_FALSE(list.RowTag(1).isValid());      // shown rows carry no row tag
    // Selecting row 0 of the filtered view shows that choices made during the search are not
    // carried back by restoreListbox.
    list.setListIndex(0);                        // selected during the search

    // Restoring puts the five snapshot rows back, drops the archive and resets the relevance
    // bookkeeping to -1.
    QEDITsearch::restoreListbox(&list);
    EXPECT_FALSE(QEDITsearch::hasArchive(&list));
    EXPECT_EQ(column(list, 0), (QStringList{"Rossi", "Bianchi", "Verdi", "Mario Rossetti", "Grosso"}));
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(3));
    EXPECT_EQ(list.SortedColumn(), 1);           // the search's sort stays
    EXPECT_EQ(list.ColumnSortDirection(1), -1);
    EXPECT_EQ(list.RelevanceColumn(), -1);
    EXPECT_EQ(list.max_relevance(), -1);

    QEDITsearch::restoreListbox(&list);          // nothing to put back: nothing happens
    EXPECT_EQ(list.ListCount(), 5);
}

TEST(QEDITsearch, MatchingRules) {
    struct Case { const char* text; QStringList rows; };
    // Each search word is matched as a substring of the blank-separated words of every cell, and
    // case does not count. A row needs only one search word to match. For example, "ro" hits
    // Rossi, Roma, Rossetti and Grosso but not Torino. "ossi" misses Rossetti, whose letters run
    // o-s-s-e. "i r" keeps all five rows, because every row has a word holding i or r.
    const Case cases[] = {
        {"r", {"Rossi", "Verdi", "Mario Rossetti", "Grosso"}},
        {"ro", {"Rossi", "Mario Rossetti", "Grosso"}},
        {"RO", {"Rossi", "Mario Rossetti", "Grosso"}},        // case does not count
        {"ro ma", {"Rossi", "Mario Rossetti", "Bianchi", "Grosso"}},   // any word, not all
        {"ossi", {"Rossi"}},
        {"rossi roma", {"Rossi"}},
        {"i r", {"Rossi", "Verdi", "Mario Rossetti", "Bianchi", "Grosso"}},
        {"xyz", {}},
        {"ma  ", {"Bianchi", "Mario Rossetti", "Grosso", "Rossi"}},   // blanks make no word of their own
        {"i\u00A0r", {}},                                     // only the blank separates words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QEDITitunesList list;
        fill(list);
        QEDITsearch::searchListbox(&list, QString::fromUtf8(c.text));
        QStringList got = column(list, 0);
        QStringList want = c.rows;
        // Both lists are sorted before they are compared, so these cases check which rows remain,
        // not their order.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
}

TEST(QEDITsearch, PastedTextGivesTheSameRowsAsTyping) {
    QEDITitunesList typed, pasted;
    fill(typed);
    fill(pasted);
    type(typed, "ro ma");
    // A single call with the whole text, as a paste gives, must reach the same rows in the same
    // order as the typing above.
    QEDITsearch::searchListbox(&pasted, "ro ma");
    EXPECT_TRUE(QEDITsearch::hasArchive(&pasted));
    EXPECT_EQ(column(pasted, 0), column(typed, 0));
    QEDITsearch::restoreListbox(&pasted);
    EXPECT_EQ(pasted.ListCount(), 5);
    QEDITsearch::restoreListbox(&typed);
}

TEST(QEDITsearch, BackToOneCharacterSearchesTheFullListAgain) {
    QEDITitunesList list;
    fill(list);
    type(list, "ro");
    ASSERT_EQ(list.ListCount(), 3);
    // Going back to one character searches the snapshot again, not the three rows left by "ro", so
    // "r" finds four rows. The archive's ListCount of 4 is the last index of its five rows.
    QEDITsearch::searchListbox(&list, "r");
    EXPECT_EQ(QEDITsearch::getListboxArchive(&list)->ListCount, 4);   // snapshot of all five rows
    EXPECT_EQ(list.ListCount(), 4);
    // A list refilled by its window during a search gets the snapshot back.
    list.DeleteAllRows();
    list.AddRow(QStringList{"Nuovo", "Cliente"});
    // Restoring ignores the row the window added and gives back the five snapshot rows.
    QEDITsearch::restoreListbox(&list);
    EXPECT_EQ(list.ListCount(), 5);
}

TEST(QEDITsearch, RelevanceColumn) {
    QEDITitunesList list;
    fill(list);
    list.setShowSearchRelevanceColumn(true);
    type(list, "ro");
    ASSERT_EQ(list.ColumnCount(), 3);
    // The relevance column is added after the existing columns, at index 2, and centred.
    EXPECT_EQ(list.RelevanceColumn(), 2);
    EXPECT_EQ(list.ColumnAlignment(2), ListBox::AlignCenter);
    // Sorted by hits, descending; rows with equal hits in the order they were
    // appended (last snapshot row first).
    EXPECT_EQ(column(list, 0), (QStringList{"Rossi", "Grosso", "Mario Rossetti"}));
    // Each value reads hits/words. Hits count, for each search word, the row's words that contain
    // it. Words count the blank-separated fields of the row's non-empty cells. For "ro":
    // Rossi/Roma gives 2/2, Grosso/Marsala gives 1/2 and Mario Rossetti/Napoli gives 1/3.
    EXPECT_EQ(column(list, 2), (QStringList{"2/2", "1/2", "1/3"}));
    EXPECT_EQ(list.SortedColumn(), 2);

    QEDITsearch::searchListbox(&list, "ro ma");
    // With "ro ma", Roma holds both search words, so Rossi/Roma scores 3/2. Grosso (ro) and
    // Marsala (ma) give 2/2. Mario (ma) and Rossetti (ro) give 2/3. Mantova alone gives Bianchi
    // 1/2.
    EXPECT_EQ(column(list, 2), (QStringList{"3/2", "2/2", "2/3", "1/2"}));

    QEDITsearch::searchListbox(&list, "zzz");   // nothing matches: empty, column kept
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ColumnCount(), 3);

    QEDITsearch::restoreListbox(&list);
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.RelevanceColumn(), -1);
    EXPECT_EQ(list.max_relevance(), -1);

    // Switching the column on in the middle of a search never writes over data.
    QEDITitunesList late;
    fill(late);
    type(late, "ro");
    late.setShowSearchRelevanceColumn(true);
    // The option is turned on after "ro" has already filtered the list. Relevance text must still
    // not be written into column 1: the towns stay in place during the search and after the
    // restore.
    QEDITsearch::searchListbox(&late, "ros");
    EXPECT_EQ(column(late, 1), (QStringList{"Roma", "Napoli", "Marsala"}));
    QEDITsearch::restoreListbox(&late);
    EXPECT_EQ(column(late, 1), (QStringList{"Roma", "Mantova", "Torino", "Napoli", "Marsala"}));

    // A pasted search gets the same relevance column.
    QEDITsearch::searchListbox(&list, "ro ma");
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.RelevanceColumn(), 2);
    EXPECT_EQ(column(list, 2), (QStringList{"3/2", "2/2", "2/3", "1/2"}));
    QEDITsearch::restoreListbox(&list);
}

TEST(QEDITsearch, RelevanceCountsEveryFieldBetweenBlanks) {
    struct Case { const char* first; const char* second; const char* relevance; };
    // Worked counts for "ro": "Rossi  Roma" splits at each blank into Rossi, an empty field and
    // Roma, which is three words. "  " next to Rosa gives three empty fields plus Rosa, which is
    // four words with one hit.
    const Case cases[] = {
        {"Rossi", "Roma", "2/2"},
        {"Rossi Roma", "", "2/2"},        // an empty cell holds no word
        {"Rossi  Roma", "", "2/3"},       // two blanks in a row make an empty word
        {" Rossi", "", "1/2"},            // so do a leading blank
        {"Rossi ", "Roma", "2/3"},        // and a trailing one
        {"  ", "Rosa", "1/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.first + "][" + c.second + "]");
        QEDITitunesList list;
        list.setColumnCount(2);
        list.setShowSearchRelevanceColumn(true);
        list.AddRow(QStringList{QString::fromLatin1(c.first), QString::fromLatin1(c.second)});
        // Each case uses a fresh list with a single search call, and the list is restored
        // afterwards.
        QEDITsearch::searchListbox(&list, "ro");
        ASSERT_EQ(list.ListCount(), 1);
        EXPECT_EQ(list.Cell(0, 2), QString::fromLatin1(c.relevance));
        QEDITsearch::restoreListbox(&list);
    }
}

TEST(QEDITsearch, PlainListBoxesCanBeSearchedToo) {
    ListBox list;
    fill(list);
    type(list, "ma");
    // A plain ListBox is filtered too, and sorted on its last column descending: Roma, Napoli,
    // Marsala, Mantova.
    EXPECT_EQ(column(list, 0), (QStringList{"Rossi", "Mario Rossetti", "Grosso", "Bianchi"}));
    QEDITsearch::restoreListbox(&list);
    EXPECT_EQ(list.ListCount(), 5);
    // Both calls accept a null list and do nothing with it.
    QEDITsearch::searchListbox(nullptr, "x");   // no list: nothing happens
    QEDITsearch::restoreListbox(nullptr);
}

TEST(QEDITsearch, AListThatGoesAwayTakesItsSnapshotWithIt) {
    auto list = std::make_unique<QEDITitunesList>();
    fill(*list);
    type(*list, "ro");
    // Only the address is kept, so the registry can be asked about it after the list is destroyed.
    const ListBox* address = list.get();
    ASSERT_TRUE(QEDITsearch::hasArchive(address));
    list.reset();
    // Destroying the list removes its archive, so no entry remains under that address.
    EXPECT_FALSE(QEDITsearch::hasArchive(address));
}

TEST(QEDITsearch, Synonyms) {
    // Synonyms are stored both ways under upper-case keys: "camera"/"Stanza" gives CAMERA to
    // STANZA and STANZA to CAMERA.
    QEDITsearch::addSearchSynonym("camera", "Stanza");
    EXPECT_EQ(QEDITsearch::getSynonyms().value("CAMERA"), "STANZA");
    EXPECT_EQ(QEDITsearch::getSynonyms().value("STANZA"), "CAMERA");
    QEDITsearch::addSearchSynonym("camera", "stanza");
    // A new partner for the same word replaces the old one in both directions, leaving CAMERA and
    // ROOM paired.
    QEDITsearch::addSearchSynonym("Camera", "room");
    EXPECT_EQ(QEDITsearch::getSynonyms().value("CAMERA"), "ROOM");
    EXPECT_EQ(QEDITsearch::getSynonyms().value("ROOM"), "CAMERA");
    // Synonyms take no part in the search.
    ListBox list;
    list.setColumnCount(1);
    list.AddRow("Camera doppia");
    QEDITsearch::searchListbox(&list, "stanza");
    EXPECT_EQ(list.ListCount(), 0);
    QEDITsearch::restoreListbox(&list);
}
