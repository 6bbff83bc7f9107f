// The drawn list box: painting of stripes, selection, dividers and the
// relevance bar; row comparison and sorting; headings; column menu.
#include "controls/qedititunesheader.h"
#include "controls/qeditituneslist.h"
#include "framework/uiservice.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A list whose window counts as active or not, as the test says.
class TestList : public QEDITitunesList {
public:
    // Set by each test to choose the stripe colours, which depend on whether the window is active.
    bool active = false;
    // Replaces the real window state, so painting does not depend on which window has focus during
    // the run.
    bool Active() const override { return active; }
};

// With no heading row, row 0 starts at y 0, and every row is 18 px high. The list is 40 px wider
// than its columns and six rows tall, so the space right of the columns and below the rows shows
// in the grab.
void setupList(QEDITitunesList& list, int columns, const QList<int>& widths) {
    list.setColumnCount(columns);
    list.setColumnWidths(widths);
    list.setHasHeading(false);
    list.setDefaultRowHeight(18);
    int total = 0;
    for (int w : widths) total += w;
    list.resize(total + 40, 18 * 6);
}

// Converting to RGB32 gives opaque pixels, so they compare equal to plain QColor values.
QImage render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QColor px(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

} // namespace

// The class starts with fixed colours, no relevance column and no header. ensureOpened emits Open
// the first time only, so a second call adds nothing.
TEST(QEDITitunesList, DefaultsOfTheClass) {
    QEDITitunesList list;
    EXPECT_EQ(list.EvenRowColor(), QColor(0xFFFFFF));
    EXPECT_EQ(list.OddRowColor(), QColor(0xE6EDF5));
    EXPECT_EQ(list.EvenRowColorInactive(), QColor(0xFFFFFF));
    EXPECT_EQ(list.OddRowColorInactive(), QColor(0xE8E8E8));
    EXPECT_EQ(list.SelectedColor(), QColor(0x2E75D8));
    EXPECT_EQ(list.BorderColor(), QColor(0x3F3F3F));
    EXPECT_EQ(list.RelevanceColumn(), -1);
    EXPECT_EQ(list.max_relevance(), 0);
    EXPECT_FALSE(list.useAlternateRowColors());
    EXPECT_FALSE(list.NaturalSortOrder());
    EXPECT_FALSE(list.ShowSearchRelevanceColumn());
    EXPECT_EQ(list.header(), nullptr);
    int opened = 0;
    QObject::connect(&list, &QEDITitunesList::Open, [&] { ++opened; });
    list.ensureOpened();
    list.ensureOpened();
    EXPECT_EQ(opened, 1);
}

// Opening sets the six colours and the relevance column back to the class defaults before Open is
// emitted. Values given earlier are lost, the handler already sees the defaults, and whatever the
// handler sets is kept.
TEST(QEDITitunesList, OpeningSetsTheColoursAndRelevanceColumnBeforeTheHostsOpen) {
    QEDITitunesList list;
    // Values given before the list opens (as a window layout would give them).
    list.setEvenRowColor(QColor(0x111111));
    list.setOddRowColor(QColor(0x222222));
    list.setEvenRowColorInactive(QColor(0x333333));
    list.setOddRowColorInactive(QColor(0x444444));
    list.setSelectedColor(QColor(0x555555));
    list.setBorderColor(QColor(0x666666));
    list.setRelevanceColumn(3);
    list.setUseAlternateRowColors(true);
    list.setNaturalSortOrder(true);
    list.setMax_relevance(7);
    QColor seenInOpen;
    int relevanceInOpen = 0;
    QObject::connect(&list, &QEDITitunesList::Open, [&] {
        seenInOpen = list.OddRowColor();
        relevanceInOpen = list.RelevanceColumn();
        list.setSelectedColor(QColor(0x123456));   // the host's own choice stays
    });
    list.ensureOpened();
    EXPECT_EQ(seenInOpen, QColor(0xE6EDF5));
    EXPECT_EQ(relevanceInOpen, -1);
    EXPECT_EQ(list.EvenRowColor(), QColor(0xFFFFFF));
    EXPECT_EQ(list.OddRowColor(), QColor(0xE6EDF5));
    EXPECT_EQ(list.EvenRowColorInactive(), QColor(0xFFFFFF));
    EXPECT_EQ(list.OddRowColorInactive(), QColor(0xE8E8E8));
    EXPECT_EQ(list.SelectedColor(), QColor(0x123456));
    EXPECT_EQ(list.BorderColor(), QColor(0x3F3F3F));
    EXPECT_EQ(list.RelevanceColumn(), -1);
    // The other properties keep what they were given.
    EXPECT_TRUE(list.useAlternateRowColors());
    EXPECT_TRUE(list.NaturalSortOrder());
    EXPECT_EQ(list.max_relevance(), 7);
}

// Row parity picks the even or odd colour, and the window state picks the active or inactive set.
// Rows are sampled at their middles: y 9, 27 and 45. Row 2 is selected, and y 63 is where row 3
// would be, striped as an odd row.
TEST(QEDITitunesList, StripesFollowRowIndexAndWindowState) {
    for (bool active : {true, false}) {
        TestList list;
        list.active = active;
        setupList(list, 2, {60, 60});
        list.setUseAlternateRowColors(true);
        for (int i = 0; i < 3; ++i) list.AddRow(QStringList{QString(), QString()});
        list.setSelected(2, true);
        const QImage img = render(list);
        SCOPED_TRACE(active);
        EXPECT_EQ(px(img, 30, 9), active ? QColor(0xFFFFFF) : QColor(0xFFFFFF));   // row 0, even
        EXPECT_EQ(px(img, 30, 18 + 9), active ? QColor(0xE6EDF5) : QColor(0xE8E8E8));
        EXPECT_EQ(px(img, 30, 36 + 9), QColor(0x2E75D8));                      // selected
        // The area below the rows is striped on by the same rule.
        EXPECT_EQ(px(img, 30, 54 + 9), active ? QColor(0xE6EDF5) : QColor(0xE8E8E8));
    }
}

// A selected first row shows the selection colour with stripes on or off. Without stripes, an
// unselected row takes the palette's Base colour.
TEST(QEDITitunesList, SelectedFirstRowAndOwnHighlightWithoutStripes) {
    TestList list;
    list.active = true;
    setupList(list, 1, {80});
    list.AddRow(QString());
    list.AddRow(QString());
    list.setSelected(0, true);
    list.setUseAlternateRowColors(true);
    EXPECT_EQ(px(render(list), 40, 9), QColor(0x2E75D8));
    list.setUseAlternateRowColors(false);
    const QImage img = render(list);
    EXPECT_EQ(px(img, 40, 9), QColor(0x2E75D8));
    EXPECT_EQ(px(img, 40, 27), list.palette().color(QPalette::Base));
}

// A divider is drawn on the last pixel of each column that has width, except the last column.
// Column 0 covers x 0 to 49, column 1 is empty, and column 2 covers 50 to 99. On the selected row
// the divider takes a different colour.
TEST(QEDITitunesList, VerticalDividers) {
    TestList list;
    setupList(list, 4, {50, 0, 50, 50});
    list.setUseVerticalDividers(true);
    list.AddRow(QStringList{"", "", "", ""});
    list.AddRow(QStringList{"", "", "", ""});
    list.setSelected(1, true);
    const QImage img = render(list);
    // Column 0 ends at x 49; column 1 has no width; column 2 ends at 99; the last none.
    EXPECT_EQ(px(img, 49, 5), QColor(0xC9C9C9));
    EXPECT_EQ(px(img, 49, 18 + 5), QColor(0x426EB5));
    EXPECT_EQ(px(img, 99, 5), QColor(0xC9C9C9));
    EXPECT_EQ(px(img, 149, 5), list.palette().color(QPalette::Base));
    EXPECT_EQ(px(img, 48, 5), list.palette().color(QPalette::Base));

    TestList single;
    setupList(single, 1, {80});
    single.setUseVerticalDividers(true);
    single.AddRow(QString());
    // In a one-column list the only column is the last, so it gets no divider.
    EXPECT_EQ(px(render(single), 79, 5), single.palette().color(QPalette::Base));
}

// A cell written as hits/max draws a bar 5 px in from each side of the 130 px column, so x 5 to
// 124, and 6 px tall. With max 12, each hit fills 120 / 12 = 10 px. Hits above the max fill the
// whole bar, and 0 hits fill nothing, shown as -1.
TEST(QEDITitunesList, RelevanceBarGeometry) {
    struct Case { const char* text; int filledTo; };   // last filled x on the bar's middle row
    const Case cases[] = {
        {"3/12", 34},   // three segments of 10: x 5, 15, 25
        {"12/12", 124}, // whole rectangle
        {"15/12", 124},
        {"0/12", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestList list;
        setupList(list, 1, {130});
        list.setRelevanceColumn(0);
        list.setMax_relevance(12);
        list.AddRow(QString::fromLatin1(c.text));
        const QImage img = render(list);
        // The bar's top row: 18 / 2 - 3 = 6, so the bar spans y 6 to 11.
        const int y = int(18 / 2.0 - 3);
        const QColor bar(0xC9C9C9);
        // Outline: x 5 to 124, rows y to y + 5.
        EXPECT_EQ(px(img, 4, y + 2), QColor(0xFFFFFF));
        EXPECT_EQ(px(img, 5, y + 2), bar);
        EXPECT_EQ(px(img, 124, y + 2), bar);
        EXPECT_EQ(px(img, 125, y + 2), QColor(0xFFFFFF));
        EXPECT_EQ(px(img, 60, y), bar);
        EXPECT_EQ(px(img, 60, y + 5), bar);
        EXPECT_EQ(px(img, 60, y - 1), QColor(0xFFFFFF));
        EXPECT_EQ(px(img, 60, y + 6), QColor(0xFFFFFF));
        // Scans the inside of the bar on its middle row, between the outline's left and right
        // pixels.
        for (int x = 6; x < 124; ++x) {
            const QColor expect = x <= c.filledTo ? bar : QColor(0xFFFFFF);
            ASSERT_EQ(px(img, x, y + 2), expect) << "x " << x;
        }
    }
}

// On a selected row the bar is drawn white over the selection colour. y 8 is inside the bar, and y
// 2 is above it.
TEST(QEDITitunesList, RelevanceBarOnSelectedRowIsWhite) {
    TestList list;
    setupList(list, 1, {130});
    list.setUseAlternateRowColors(true);
    list.setRelevanceColumn(0);
    list.AddRow(QStringLiteral("12/12"));
    list.setSelected(0, true);
    const QImage img = render(list);
    EXPECT_EQ(px(img, 60, 8), QColor(0xFFFFFF));
    EXPECT_EQ(px(img, 60, 2), QColor(0x2E75D8));
}

// The stored max grows while rows are painted, so each row uses the largest max seen so far. Row 0
// (2/4) uses max 4: 30 px per hit, filled to x 64. Row 1 (2/8) uses max 8: 15 px per hit, filled
// to x 34. Afterwards the stored max is 8.
TEST(QEDITitunesList, MaxRelevanceGrowsDuringOneRepaint) {
    TestList list;
    setupList(list, 1, {130});
    list.setRelevanceColumn(0);
    list.AddRow(QStringLiteral("2/4"));
    list.AddRow(QStringLiteral("2/8"));
    const QImage img = render(list);
    EXPECT_EQ(list.max_relevance(), 8);
    // Row 0 drawn with max 4: segments of 30; row 1 with max 8: segments of 15.
    EXPECT_EQ(px(img, 64, 8), QColor(0xC9C9C9));
    EXPECT_EQ(px(img, 66, 8), QColor(0xFFFFFF));
    EXPECT_EQ(px(img, 34, 18 + 8), QColor(0xC9C9C9));
    EXPECT_EQ(px(img, 36, 18 + 8), QColor(0xFFFFFF));
}

TEST(QEDITitunesList, HostColoursTextThroughCellTextPaint) {
    TestList list;
    setupList(list, 2, {80, 80});
    list.AddRow(QStringList{"MMMM", "MMMM"});
    // The host gets the painter before a cell's text is drawn. Setting the pen and leaving handled
    // false lets the list draw the text with that pen, so only column 1 turns red.
    QObject::connect(&list, &QEDITitunesList::CellTextPaint, [](QPainter& g, int, int column, int, int, bool& handled) {
        if (column == 1) g.setPen(QColor(255, 0, 0));
        handled = false;
    });
    const QImage img = render(list);
    auto hasRed = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 18; ++y) {
                const QColor c = px(img, x, y);
                // The test takes any strongly red pixel, so antialiased edges of the text still
                // count.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    };
    EXPECT_FALSE(hasRed(0, 80));
    EXPECT_TRUE(hasRed(80, 160));
}

// compareRows returns true when the list decides by itself, giving -1, 0 or 1. It returns false
// after passing the pair to the host through CompareRows. It decides only with natural order on
// and at least one number in the pair.
TEST(QEDITitunesList, ValueComparison) {
    struct Case { const char* a; const char* b; bool natural; int expect; bool listCompares; };
    const Case cases[] = {
        {"5", "5", true, 0, true},          // equal values are equal, whichever comes first
        {"12", "7", true, 1, true},
        {"7", "12", true, -1, true},
        {"2.5", "2.25", true, 1, true},
        {"12", "abc", true, 1, true},       // text counts as 0 against a number
        {"abc", "12", true, -1, true},
        {"0", "abc", true, 1, true},        // and sorts before a 0
        {"abc", "0", true, -1, true},
        {"abc", "xyz", true, 0, false},     // two texts go to the host
        {"12", "7", false, 0, false},       // natural order off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        QEDITitunesList list;
        list.setColumnCount(1);
        list.setNaturalSortOrder(c.natural);
        list.AddRow(QString::fromLatin1(c.a));
        list.AddRow(QString::fromLatin1(c.b));
        int hostCalls = 0;
        QObject::connect(&list, &QEDITitunesList::CompareRows, [&](int, int, int, int&, bool&) { ++hostCalls; });
        // Starts outside -1..1, so the check shows that the list wrote the result.
        int result = 99;
        const bool compared = list.compareRows(0, 1, 0, result);
        EXPECT_EQ(compared, c.listCompares);
        if (c.listCompares) {
            EXPECT_EQ(result, c.expect);
            EXPECT_EQ(hostCalls, 0);
        } else {
            EXPECT_EQ(hostCalls, 1);
        }
    }
}

// In the relevance column, rows compare by hits, the number before the slash, and the max is
// ignored: 3/12 is less than 10/11, and 3/12 equals 3/2. leadingNumber reads the number at the
// start of the text: a comma ends it, text with no number gives 0, and passing false stops at the
// decimal point.
TEST(QEDITitunesList, RelevanceColumnComparesByHits) {
    QEDITitunesList list;
    list.setColumnCount(2);
    list.setRelevanceColumn(1);
    list.AddRow(QStringList{"a", "3/12"});
    list.AddRow(QStringList{"b", "10/11"});
    list.AddRow(QStringList{"c", "3/2"});
    int r = 0;
    ASSERT_TRUE(list.compareRows(0, 1, 1, r));
    EXPECT_EQ(r, -1);
    ASSERT_TRUE(list.compareRows(0, 2, 1, r));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(QEDITitunesList::leadingNumber(u"12,50"), 12);
    EXPECT_EQ(QEDITitunesList::leadingNumber(u"abc"), 0);
    EXPECT_EQ(QEDITitunesList::leadingNumber(u"2.75x"), 2.75);
    EXPECT_EQ(QEDITitunesList::leadingNumber(u"2.75x", false), 2);
}

// In ascending order, texts count as 0, so they land above -3 and below 0. The three 5s keep their
// original rows 0, 2 and 7, in ascending and in descending order alike, so the sort is stable and
// does not reverse equal rows.
TEST(QEDITitunesList, SortIsStableAndConsistentWithEqualAndMixedValues) {
    QEDITitunesList list;
    list.setColumnCount(2);
    list.setNaturalSortOrder(true);
    const QStringList values = {"5", "abc", "5", "-3", "12", "0", "Abd", "5", "7"};
    for (int i = 0; i < values.size(); ++i) list.AddRow(QStringList{values[i], QString::number(i)});
    list.setSortedColumn(0);
    list.setColumnSortDirection(0, 1);
    list.Sort();
    QStringList order;
    for (int r = 0; r < list.ListCount(); ++r) order << list.Cell(r, 0) + ":" + list.Cell(r, 1);
    EXPECT_EQ(order.join(' '), "-3:3 abc:1 Abd:6 0:5 5:0 5:2 5:7 7:8 12:4");
    list.setColumnSortDirection(0, -1);
    list.Sort();
    order.clear();
    for (int r = 0; r < list.ListCount(); ++r) order << list.Cell(r, 0) + ":" + list.Cell(r, 1);
    // Equal rows keep the order they had.
    EXPECT_EQ(order.join(' '), "12:4 7:8 5:0 5:2 5:7 0:5 Abd:6 abc:1 -3:3");

    // Asked pair by pair (a host listens but leaves the texts to the list),
    // the order is the same.
    QEDITitunesList paired;
    paired.setColumnCount(2);
    paired.setNaturalSortOrder(true);
    for (int i = 0; i < values.size(); ++i) paired.AddRow(QStringList{values[i], QString::number(i)});
    int asked = 0;
    QObject::connect(&paired, &QEDITitunesList::CompareRows, [&](int, int, int, int&, bool&) { ++asked; });
    for (int direction : {1, -1}) {
        list.setColumnSortDirection(0, direction);
        list.Sort();
        paired.setSortedColumn(0);
        paired.setColumnSortDirection(0, direction);
        paired.Sort();
        for (int r = 0; r < list.ListCount(); ++r) {
            EXPECT_EQ(paired.Cell(r, 0), list.Cell(r, 0)) << direction << " row " << r;
        }
    }
    EXPECT_GT(asked, 0);
}

TEST(QEDITitunesList, HostComparisonAndTextFallback) {
    QEDITitunesList list;
    list.setColumnCount(1);
    for (const char* s : {"10/01/2027", "02/03/2026", "25/12/2026"}) list.AddRow(QString::fromLatin1(s));
    list.setNaturalSortOrder(true);
    list.setSortedColumn(0);
    list.setColumnSortDirection(0, 1);
    // As plain text, "02/03/2026" sorts before "10/01/2027", which sorts before "25/12/2026".
    list.Sort();   // no host: plain text
    EXPECT_EQ(list.Cell(0, 0), "02/03/2026");
    EXPECT_EQ(list.Cell(2, 0), "25/12/2026");
    QObject::connect(&list, &QEDITitunesList::CompareRows, [&](int r1, int r2, int c, int& result, bool& handled) {
        // Rearranges dd/mm/yyyy into yyyymmdd, so text order becomes date order: 20260302,
        // 20261225, 20270110.
        auto key = [&](int r) { const QString t = list.Cell(r, c); return t.mid(6, 4) + t.mid(3, 2) + t.left(2); };
        result = QString::compare(key(r1), key(r2));
        handled = true;
    });
    list.Sort();
    EXPECT_EQ(list.Cell(0, 0), "02/03/2026");
    EXPECT_EQ(list.Cell(1, 0), "25/12/2026");
    EXPECT_EQ(list.Cell(2, 0), "10/01/2027");
}

// Sorting by the current column again flips its direction between 1 and -1. Switching to another
// column starts it ascending, whatever direction was stored for it.
TEST(QEDITitunesList, SortByColumnTogglesDirection) {
    QEDITitunesList list;
    list.setColumnCount(3);
    list.AddRow(QStringList{"b", "2", "x"});
    list.AddRow(QStringList{"a", "1", "y"});
    list.SortByColumn(0);
    EXPECT_EQ(list.SortedColumn(), 0);
    EXPECT_EQ(list.ColumnSortDirection(0), 1);
    EXPECT_EQ(list.Cell(0, 0), "a");
    list.SortByColumn(0);
    EXPECT_EQ(list.ColumnSortDirection(0), -1);
    EXPECT_EQ(list.Cell(0, 0), "b");
    list.SortByColumn(0);
    EXPECT_EQ(list.ColumnSortDirection(0), 1);
    list.setColumnSortDirection(2, -1);
    list.SortByColumn(2);   // another column always starts ascending
    EXPECT_EQ(list.SortedColumn(), 2);
    EXPECT_EQ(list.ColumnSortDirection(2), 1);
    EXPECT_EQ(list.Cell(0, 2), "x");
}

// With no header paired, headings live in row 0: Heading reads that row, and setHeading writes it.
// On an empty list both do nothing, and no row is added.
TEST(QEDITitunesList, HeadingWithoutHeaderUsesRowZero) {
    QEDITitunesList list;
    list.setColumnCount(3);
    EXPECT_EQ(list.Heading(2), QString());   // no rows: nothing, no failure
    list.setHeading(2, "Nome");
    EXPECT_EQ(list.ListCount(), 0);
    list.AddRow(QStringList{"Cognome", "Nome", "Città"});
    list.AddRow(QStringList{"Rossi", "Mario", "Roma"});
    EXPECT_EQ(list.Heading(2), "Città");
    list.setHeading(1, "Nome di battesimo");
    EXPECT_EQ(list.Cell(0, 1), "Nome di battesimo");
    list.refreshHeaders();   // nothing to repaint
}

// The host gets the press in viewport coordinates. Setting handled true keeps the list from
// selecting; leaving it false lets the list select the row under the press. y 20 lies in row 1,
// which spans y 18 to 35.
TEST(QEDITitunesList, MouseDownGoesToHost) {
    QEDITitunesList list;
    setupList(list, 1, {100});
    list.AddRow(QStringLiteral("a"));
    list.AddRow(QStringLiteral("b"));
    bool claim = true;
    QPoint seen;
    QObject::connect(&list, &QEDITitunesList::MouseDown, [&](int x, int y, bool& handled) { seen = QPoint(x, y); handled = claim; });
    list.show();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(seen, QPoint(10, 20));
    EXPECT_EQ(list.ListIndex(), -1);   // the host claimed the press
    claim = false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(list.ListIndex(), 1);
}

TEST(QEDITitunesList, ColumnMenuHidesAndShowsColumns) {
    // Used here through lastMenu, the items of the last menu shown, and menuReply, the index
    // returned as the user's pick.
    fw::ScopedRecordingUi ui;
    QWidget window;
    auto* list = new QEDITitunesList(&window);
    list->setGeometry(10, 10, 400, 200);
    list->setColumnCount(3);
    list->setColumnWidths({100, 120, 80});
    list->AddRow(QStringList{"Cognome", "Nome", "Città"});
    list->AddRow(QStringList{"Rossi", "Mario", "Roma"});
    auto* header = new QEDITitunesListHeader(&window);
    header->PairWith(list);

    // The menu lists one item per column, and visible columns are marked with a check. Hiding
    // column 2 gives its 80 px to column 1: 120 + 80 = 200.
    ui->menuReply = 2;   // the last column, visible: hide it
    list->ContextualHeaderClick(0);
    ASSERT_EQ(ui->lastMenu.size(), 3);
    EXPECT_TRUE(ui->lastMenu[2].endsWith("Città"));
    EXPECT_TRUE(ui->lastMenu[2].startsWith(QStringLiteral("\u2713")));
    EXPECT_EQ(list->WidthActual(2), 0);
    EXPECT_EQ(list->WidthActual(1), 200);

    // Showing column 2 again splits those 200 px into 50 for column 1 and 150 for column 2.
    list->ContextualHeaderClick(0);   // hidden now: show it again
    EXPECT_FALSE(ui->lastMenu[2].startsWith(QStringLiteral("\u2713")));
    EXPECT_EQ(list->WidthActual(2), 150);
    EXPECT_EQ(list->WidthActual(1), 50);

    // Hiding column 0 leaves column 1 at 50 px.
    ui->menuReply = 0;   // a column that is not the last
    list->ContextualHeaderClick(0);
    EXPECT_EQ(list->WidthActual(0), 0);
    EXPECT_EQ(list->WidthActual(1), 50);

    // No pick leaves every width as it was.
    ui->menuReply = -1;  // nothing picked
    list->ContextualHeaderClick(0);
    EXPECT_EQ(list->WidthActual(0), 0);
}

// In a one-column list the menu still hides the column. Showing it again gives 150 px, not the 180
// it had before.
TEST(QEDITitunesList, ColumnMenuOnSingleColumnList) {
    fw::ScopedRecordingUi ui;
    QWidget window;
    auto* list = new QEDITitunesList(&window);
    list->setGeometry(0, 0, 200, 100);
    list->setColumnCount(1);
    list->setColumnWidths({180});
    auto* header = new QEDITitunesListHeader(&window);
    header->PairWith(list);
    ui->menuReply = 0;
    list->ContextualHeaderClick(0);
    EXPECT_EQ(list->WidthActual(0), 0);
    list->ContextualHeaderClick(0);
    EXPECT_EQ(list->WidthActual(0), 150);
}

TEST(QEDITitunesList, RenderToPng) {
    TestList list;
    list.active = true;
    list.ensureOpened();   // opening resets the relevance column: open first
    list.setColumnCount(4);
    list.setColumnWidths({120, 120, 90, 130});
    list.setHeadings({"Cognome", "Nome", "Città", "Rilevanza"});
    list.resize(480, 200);
    list.setUseAlternateRowColors(true);
    list.setUseVerticalDividers(true);
    list.setRelevanceColumn(3);
    const char* rows[][4] = {{"Rossi", "Mario", "Roma", "3/12"}, {"Bianchi", "Anna", "Milano", "12/12"},
                             {"Verdi", "Luca", "Torino", "1/12"}, {"Neri", "Sara", "Napoli", "6/12"}};
    for (auto& r : rows) list.AddRow(QStringList{r[0], r[1], r[2], r[3]});
    list.setSelected(1, true);
    const QImage img = render(list);
    EXPECT_TRUE(img.save("/tmp/ostrivo_ituneslist.png"));

    // A longer list scrolls by rows.
    for (int i = 0; i < 40; ++i) list.AddRow(QStringList{QStringLiteral("Cliente %1").arg(i), "", "", QStringLiteral("%1/12").arg(i % 13)});
    list.show();
    list.Refresh();
    list.setScrollPosition(10);
    EXPECT_EQ(list.ScrollPosition(), 10);
    EXPECT_EQ(list.RowFromXY(5, 18 + 2), 10);
    // Lets pending updates run before the grab, so the saved picture shows the scrolled rows.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.grab().save("/tmp/ostrivo_ituneslist_scrolled.png"));
}
