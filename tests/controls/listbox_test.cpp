// The plain list box under the drawn list: content, heading row, selection
// by mouse and keys, and the heading's sorting and column resizing.
#include "controls/listbox.h"
#include "controls/qeditituneslist.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first line of the tab- and newline-separated initial value becomes the headings, and the
// other three lines become rows 0 to 2.
void setup(ListBox& list) {
    list.setColumnCount(3);
    list.setColumnWidths({100, 100, 100});
    list.setDefaultRowHeight(18);
    list.resize(340, 200);
    list.setInitialValue("Cognome\tNome\tCittà\nRossi\tMario\tRoma\nBianchi\tAnna\tMilano\nVerdi\tLuca\tTorino\n");
}

} // namespace

TEST(ListBox, InitialValueGivesHeadingsAndRows) {
    ListBox list;
    setup(list);
    EXPECT_EQ(list.Heading(2), "Città");
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.Cell(1, 0), "Bianchi");
    EXPECT_EQ(list.Cell(2, 2), "Torino");
}

TEST(ListBox, OutOfRangeAccessIsHarmless) {
    ListBox list;
    setup(list);
    // Out-of-range reads return empty strings, invalid tags or zero. Out-of-range writes,
    // selections and removals leave the list unchanged.
    EXPECT_EQ(list.Cell(3, 0), QString());
    EXPECT_EQ(list.Cell(0, 3), QString());
    EXPECT_EQ(list.Cell(-1, 0), QString());
    list.setCell(5, 0, "x");
    list.setCell(0, 9, "x");
    list.setSelected(9, true);
    list.RemoveRow(7);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_FALSE(list.RowTag(4).isValid());
    EXPECT_EQ(list.WidthActual(5), 0);
}

TEST(ListBox, ColumnCountChangesDropAndAddCells) {
    ListBox list;
    setup(list);
    // Shrinking to two columns drops column 2's cells, so when it comes back it is empty.
    list.setColumnCount(2);
    EXPECT_EQ(list.Cell(0, 2), QString());
    list.setColumnCount(3);
    EXPECT_EQ(list.Cell(0, 2), QString());   // a column that comes back is empty
    list.setCell(0, 2, "Roma");
    EXPECT_EQ(list.Cell(0, 2), "Roma");
    // Inserting at 1 pushes the old row 1 ("Bianchi") down to 2.
    list.InsertRow(1, "Neri");
    EXPECT_EQ(list.Cell(1, 0), "Neri");
    EXPECT_EQ(list.Cell(2, 0), "Bianchi");
}

TEST(ListBox, HeadingClickSortsAndToggles) {
    QEDITitunesList list;
    setup(list);
    list.show();
    // The heading row fills viewport y 0..17, and x = 150 falls in column 1. Ascending puts "Anna"
    // first. The second click reverses the order, so "Mario" leads.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(150, 9));
    EXPECT_EQ(list.SortedColumn(), 1);
    EXPECT_EQ(list.Cell(0, 1), "Anna");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(150, 9));
    EXPECT_EQ(list.ColumnSortDirection(1), -1);
    EXPECT_EQ(list.Cell(0, 1), "Mario");
}

TEST(ListBox, HeadingDividerResizesColumns) {
    ListBox list;
    setup(list);
    list.setColumnsResizable(true);
    list.show();
    // x = 100 is the divider between columns 0 and 1. Dragging it to 140 sets column 0 to 140
    // without sorting.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(100, 9));
    QTest::mouseMove(list.viewport(), QPoint(140, 9));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(140, 9));
    EXPECT_EQ(list.WidthActual(0), 140);
    EXPECT_EQ(list.SortedColumn(), -1);
}

TEST(ListBox, SelectionByMouseAndKeys) {
    ListBox list;
    setup(list);
    list.show();
    QSignalSpy changes(&list, &ListBox::Change);
    QSignalSpy opens(&list, &ListBox::DoubleClick);
    // The rows start below the 18-pixel heading, so y = 18 + 18 + 5 lands in row 1.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 18 + 18 + 5));
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_GE(changes.count(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 2);
    // Down on the last row stays there. Return emits DoubleClick just as a double click on a row
    // does. A double click below the rows emits nothing.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 2);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.ListIndex(), 0);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opens.count(), 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 18 + 5));
    EXPECT_EQ(opens.count(), 2);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 150));   // below the rows
    EXPECT_EQ(opens.count(), 2);

    // In selection type 1, a Ctrl-click adds row 2 to the current row 0, giving two selected rows.
    // A Shift-click from row 0 to row 2 selects the whole range of three.
    list.setSelectionType(1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 18 + 36 + 5));
    EXPECT_EQ(list.SelCount(), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 18 + 5));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 18 + 36 + 5));
    EXPECT_EQ(list.SelCount(), 3);
}

TEST(ListBox, CheckboxCellsToggleOnClick) {
    ListBox list;
    setup(list);
    list.setCellType(0, 2, ListBox::TypeCheckbox);
    list.show();
    QSignalSpy actions(&list, &ListBox::CellAction);
    // The point (210, 23) is row 0, column 2. Clicking it ticks the box and emits one CellAction.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(210, 18 + 5));
    EXPECT_TRUE(list.CellCheck(0, 2));
    EXPECT_EQ(actions.count(), 1);
}
