// The drawn column header: pairing, painting of bar, dividers, sorted column
// and titles, and the mouse (title clicks, divider drags, contextual clicks).
#include "controls/qedititunesheader.h"
#include "controls/qeditituneslist.h"
#include "framework/uiservice.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a 500×300 window holding a list with the given column widths and a header paired to it.
// The window's unique_ptr deletes both children at the end of each test. With rows, row zero holds
// the titles "Titolo 0", "Titolo 1", …, followed by two identical data rows.
struct Paired {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QEDITitunesList* list = nullptr;
    QEDITitunesListHeader* header = nullptr;

    explicit Paired(const QList<int>& widths = {100, 120, 80}, bool withRows = true) {
        window->resize(500, 300);
        list = new QEDITitunesList(window.get());
        list->setGeometry(10, 10, 401, 200);
        list->setColumnCount(int(widths.size()));
        list->setColumnWidths(widths);
        if (withRows) {
            QStringList titles;
            for (int i = 0; i < widths.size(); ++i) titles << QStringLiteral("Titolo %1").arg(i);
            list->AddRow(titles);
            QStringList row;
            // Data cells count down from the column count, so three columns give "3", "2", "1".
            for (int i = 0; i < widths.size(); ++i) row << QString::number(widths.size() - i);
            list->AddRow(row);
            list->AddRow(row);
        }
        header = new QEDITitunesListHeader(window.get());
        // Pairing happens after the rows exist, because pairing reads row zero for the titles.
        header->PairWith(list);
    }
};

// Moves sent with Qt::NoButton are hovers with no buttons held. Moves sent with a button are
// drags: that button is held but is not the event's own button. Releases report no buttons held.
// sendEvent delivers at once, so the effect can be checked right after the call.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    Qt::MouseButtons buttons = (type == QEvent::MouseButtonRelease) ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove && button == Qt::NoButton) buttons = Qt::NoButton;
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press and release may be at different points, which lets a test release over another column.
void click(QWidget* w, QPoint press, QPoint release, Qt::MouseButton b = Qt::LeftButton) {
    send(w, QEvent::MouseButtonPress, press, b);
    send(w, QEvent::MouseButtonRelease, release, b);
}

// Converting to RGB32 gives every grab the same pixel format, so whole images can be compared with
// == and single pixels read as opaque colours.
QImage render(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
QColor px(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

} // namespace

// After pairing, the header takes over the list's rectangle and the list moves down by the
// 18-pixel bar: y goes from 10 to 28 and the height from 200 to 182.
TEST(QEDITitunesListHeader, PairingMovesTheListAndTakesTitlesFromRowZero) {
    Paired p;
    EXPECT_EQ(p.header->geometry(), QRect(10, 10, 400, 200));
    EXPECT_EQ(p.list->geometry(), QRect(10, 28, 400, 182));
    EXPECT_EQ(p.list->header(), p.header);
    EXPECT_EQ(p.header->target(), p.list);
    EXPECT_EQ(p.header->Header(0), "Titolo 0");
    EXPECT_EQ(p.header->Header(2), "Titolo 2");
    EXPECT_EQ(p.list->ListCount(), 2);   // the title row is gone
    EXPECT_EQ(p.list->Heading(1), "Titolo 1");
    EXPECT_FALSE(p.list->HasHeading());
    EXPECT_EQ(p.header->version(), 2.5);

    // A second pairing is refused: no second move, no second set of titles.
    p.header->PairWith(p.list);
    EXPECT_EQ(p.list->geometry(), QRect(10, 28, 400, 182));
    EXPECT_EQ(p.list->ListCount(), 2);

    // The header stays over the list when the window moves or sizes it.
    p.window->show();
    p.list->setGeometry(20, 50, 300, 100);
    // The header stays 18 pixels above the list and ends at the list's bottom: 32 + 118 = 50 +
    // 100.
    EXPECT_EQ(p.header->geometry(), QRect(20, 32, 300, 118));
    p.list->hide();
    EXPECT_FALSE(p.header->isVisible());
    p.list->show();
    EXPECT_TRUE(p.header->isVisible());
}

// With no rows there is no row zero, so each title becomes a single space.
TEST(QEDITitunesListHeader, PairingAnEmptyListStoresBlankTitles) {
    Paired p({50, 50}, false);
    EXPECT_EQ(p.header->Header(0), " ");
    EXPECT_EQ(p.header->Header(1), " ");
    EXPECT_EQ(p.list->ListCount(), 0);
}

// Out-of-range indexes read as empty and writes to them are ignored. After the list grows to five
// columns, a write to index 4 lands at index 3, the first free slot after the three stored titles.
TEST(QEDITitunesListHeader, HeaderAccessorsKeepToTheColumns) {
    Paired p;
    EXPECT_EQ(p.header->Header(-1), QString());
    EXPECT_EQ(p.header->Header(3), QString());
    p.header->setHeader(3, "fuori");   // not a column: nothing
    EXPECT_EQ(p.header->Header(3), QString());
    p.list->setColumnCount(5);
    EXPECT_EQ(p.header->Header(4), QString());
    p.header->setHeader(4, "Relevance");   // beyond the stored titles: appended after the last
    EXPECT_EQ(p.header->Header(3), "Relevance");
    EXPECT_EQ(p.header->Header(4), QString());
    // A title set through the list shows up in the header.
    p.list->setHeading(1, "Nome");
    EXPECT_EQ(p.header->Header(1), "Nome");
}

// An unpaired header paints exactly like a plain widget and ignores the mouse. headerAtX still
// answers column 0.
TEST(QEDITitunesListHeader, UnpairedHeaderIsInert) {
    QWidget window;
    auto* header = new QEDITitunesListHeader(&window);
    header->resize(100, 40);
    QWidget plain(&window);
    plain.resize(100, 40);
    EXPECT_EQ(render(header), render(&plain));
    click(header, QPoint(20, 5), QPoint(20, 5));
    send(header, QEvent::MouseMove, QPoint(20, 5), Qt::NoButton);
    EXPECT_EQ(header->downonHeader(), -1);
    EXPECT_EQ(header->Header(0), QString());
    EXPECT_EQ(header->headerAtX(10), 0);
}

TEST(QEDITitunesListHeader, BarGradientAndClosingLine) {
    Paired p;
    const QImage img = render(p.header);
    const unsigned expected[] = {0xDBDBDB, 0xD9D9D9, 0xD7D7D7, 0xD5D5D5, 0xD3D3D3, 0xD2D2D2, 0xD0D0D0, 0xCECECE, 0xCCCCCC,
                                 0xCBCBCB, 0xC9C9C9, 0xC7C7C7, 0xC5C5C5, 0xC3C3C3, 0xC2C2C2, 0xC0C0C0, 0xBEBEBE, 0xBCBCBC};
    // The bar is an 18-row top-to-bottom gradient, and row 18 is the dark closing line.
    for (int y = 0; y < 18; ++y) EXPECT_EQ(px(img, 350, y), QColor(expected[y])) << "row " << y;
    EXPECT_EQ(px(img, 350, 18), QColor(0x555555));
    // Divider pairs at the right edges 100, 220 and 300, rows 0 to 17.
    for (int s : {100, 220, 300}) {
        EXPECT_EQ(px(img, s, 10), QColor(0xA5A5A5)) << s;
        EXPECT_EQ(px(img, s + 1, 10), QColor(0xD9D9D9)) << s;
        EXPECT_EQ(px(img, s, 18), QColor(0x555555)) << s;
    }
}

TEST(QEDITitunesListHeader, BordersInTheListsColour) {
    Paired p;
    // The list is hidden so that the grab shows only what the header paints for the list's left,
    // right and bottom borders.
    p.list->hide();
    p.list->setLeftBorder(true);
    p.list->setRightBorder(true);
    p.list->setBottomBorder(true);
    p.list->setBorderColor(QColor(0x102030));
    const QImage img = render(p.header);
    EXPECT_EQ(px(img, 0, 100), QColor(0x102030));
    EXPECT_EQ(px(img, 399, 100), QColor(0x102030));
    EXPECT_EQ(px(img, 200, 199), QColor(0x102030));
}

TEST(QEDITitunesListHeader, SortedColumnHighlightAndTriangle) {
    Paired p;
    p.window->show();
    p.window->activateWindow();
    // The window must be active, because the highlight depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
    p.list->setSortedColumn(1);
    p.list->setColumnSortDirection(1, 1);
    QImage img = render(p.header);
    // Column 1 spans 100..219: highlight from x0 = 101, width 119.
    EXPECT_EQ(px(img, 200, 0), QColor(0xC4CFDB));
    EXPECT_EQ(px(img, 200, 9), QColor(0xA2B1C4));
    EXPECT_EQ(px(img, 200, 17), QColor(0x8496B0));
    EXPECT_EQ(px(img, 101, 0), QColor(0xCDD6E0));
    EXPECT_EQ(px(img, 220, 0), QColor(0x8F979F));
    // Ascending: a triangle pointing down, r = 221: corners (208,6), (212,13), (216,6).
    EXPECT_EQ(px(img, 212, 8), QColor(0x33373C));
    // Row 5 lies above the triangle's top edge at y = 6. Descending flips the triangle, so its
    // inside moves down to row 11.
    EXPECT_NE(px(img, 212, 5), QColor(0x33373C));
    p.list->setColumnSortDirection(1, -1);
    img = render(p.header);
    EXPECT_EQ(px(img, 212, 11), QColor(0x33373C));
    EXPECT_NE(px(img, 212, 14), QColor(0x33373C));
    p.list->setColumnSortDirection(1, 0);
    img = render(p.header);
    EXPECT_NE(px(img, 212, 8), QColor(0x33373C));

    // Inactive window: the triangle stays, highlight and edges go.
    p.list->setColumnSortDirection(1, 1);
    p.window->hide();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    img = render(p.header);
    EXPECT_EQ(px(img, 200, 9), QColor(0xCBCBCB));
    EXPECT_EQ(px(img, 212, 8), QColor(0x33373C));

    // A sorted column that is no column, or has no width, draws nothing.
    for (int column : {7, 2}) {
        p.list->setWidthActual(2, 0);
        p.list->setSortedColumn(column);
        p.list->setColumnSortDirection(2, 1);
        img = render(p.header);
        for (int x = 220; x < 300; ++x) ASSERT_NE(px(img, x, 8), QColor(0x33373C)) << x;
    }
}

TEST(QEDITitunesListHeader, NarrowColumnsLoseTitlesAndShiftTheRest) {
    // A title is detected by any pixel with red below 0x60 in rows 3 to 13 across the given x
    // range.
    auto darkAt = [](const QImage& img, int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = 3; y <= 13; ++y)
                if (px(img, x, y).red() < 0x60) return true;
        return false;
    };
    {
        Paired p({2, 100, 20});
        p.header->setHeader(1, "MMMM");
        p.header->setHeader(2, "MMMM");
        const QImage img = render(p.header);
        // A 2-pixel column 0 is left out of the layout, so column 1's title starts at 0 + 5 and
        // not at 2 + 5. The 20-pixel column 2 is too narrow to show a title.
        EXPECT_TRUE(darkAt(img, 5, 8));        // column 1's title starts at 5, not at 7
        EXPECT_FALSE(darkAt(img, 104, 122));   // a 20-pixel column shows no title
    }
    {
        // At 3 pixels column 0 is counted, so column 1's title starts at 3 + 5 = 8.
        Paired p({3, 100});
        p.header->setHeader(1, "MMMM");
        const QImage img = render(p.header);
        EXPECT_FALSE(darkAt(img, 5, 7));       // 3 pixels wide: counted, title at 3 + 5
        EXPECT_TRUE(darkAt(img, 8, 11));
    }
}

TEST(QEDITitunesListHeader, ColumnUnderPosition) {
    // The zero-width column 1 can never be hit, so x = 100 already falls in column 2. Points past
    // the last edge at 180 fall back to column 0. ColumnLeft is expected to return each column's
    // right edge: 0 + 100 = 100, and 100 + 0 + 80 = 180.
    Paired p({100, 0, 80});
    EXPECT_EQ(p.header->headerAtX(0), 0);
    EXPECT_EQ(p.header->headerAtX(99), 0);
    EXPECT_EQ(p.header->headerAtX(100), 2);
    EXPECT_EQ(p.header->headerAtX(179), 2);
    EXPECT_EQ(p.header->headerAtX(180), 0);    // beyond the last column
    EXPECT_EQ(p.header->ColumnLeft(0), 100);
    EXPECT_EQ(p.header->ColumnLeft(2), 180);
    Paired hidden({0, 100});
    EXPECT_EQ(hidden.header->headerAtX(-5), 0);   // stays a valid column
}

TEST(QEDITitunesListHeader, PressesAcceptedOnlyOnTitlesInTheBar) {
    struct Case { QPoint at; bool sorts; };
    // A press counts only for 1 ≤ y ≤ 18 and 0 < x < 300. The left edge, the top row, anything
    // below the bar and anything at or past the end of the last column are all refused.
    const Case cases[] = {
        {{50, 5}, true}, {{50, 18}, true}, {{299, 5}, true},
        {{0, 5}, false}, {{50, 0}, false}, {{50, 19}, false}, {{300, 5}, false}, {{350, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.at.x()).arg(c.at.y()).toStdString());
        Paired p;
        // A fresh Paired per case keeps an earlier sort from leaking into the next check.
        click(p.header, c.at, c.at);
        EXPECT_EQ(p.list->SortedColumn() >= 0, c.sorts);
        if (c.sorts) EXPECT_EQ(p.header->downonHeader(), -1);   // the release ended the press
    }
}

TEST(QEDITitunesListHeader, ReleaseOnThePressedTitleSorts) {
    Paired p;
    // Sorting needs the release to land in the same column as the press. Movement within that
    // column, such as 150 to 160, still counts.
    click(p.header, QPoint(50, 5), QPoint(150, 5));   // released over another column
    EXPECT_EQ(p.list->SortedColumn(), -1);
    click(p.header, QPoint(150, 5), QPoint(160, 5));
    EXPECT_EQ(p.list->SortedColumn(), 1);
    EXPECT_EQ(p.list->ColumnSortDirection(1), 1);
    // A second click on the sorted column turns the direction from 1 to -1.
    click(p.header, QPoint(150, 5), QPoint(150, 5));
    EXPECT_EQ(p.list->ColumnSortDirection(1), -1);
}

TEST(QEDITitunesListHeader, DividerGrabZone) {
    struct Case { QPoint at; bool vertical; bool resizing; };
    // The grab zone is the two pixels just right of a divider (edge + 1 and edge + 2). There is no
    // zone after the last column. Below the bar the zone exists only when vertical dividers are
    // on.
    const Case cases[] = {
        {{101, 5}, false, true}, {{102, 5}, false, true}, {{100, 5}, false, false}, {{103, 5}, false, false},
        {{221, 5}, false, true}, {{301, 5}, false, false},    // the last column has no divider
        {{101, 30}, false, false}, {{101, 30}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3").arg(c.at.x()).arg(c.at.y()).arg(c.vertical).toStdString());
        Paired p;
        p.list->setColumnsResizable(true);
        p.list->setUseVerticalDividers(c.vertical);
        send(p.header, QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(p.header->resizing(), c.resizing);
    }
    // Without setColumnsResizable the zone never turns on.
    Paired fixed;
    send(fixed.header, QEvent::MouseMove, QPoint(101, 5), Qt::NoButton);
    EXPECT_FALSE(fixed.header->resizing());
}

TEST(QEDITitunesListHeader, DraggingDividers) {
    Paired p;
    p.list->setColumnsResizable(true);
    // The divider after column 0: its width becomes the pointer's x.
    send(p.header, QEvent::MouseMove, QPoint(101, 5), Qt::NoButton);
    send(p.header, QEvent::MouseButtonPress, QPoint(101, 5));
    send(p.header, QEvent::MouseMove, QPoint(130, 5));
    // Column 0 starts at x = 0, so its new width equals the pointer's x.
    EXPECT_EQ(p.list->WidthActual(0), 130);
    send(p.header, QEvent::MouseButtonRelease, QPoint(130, 5));
    EXPECT_EQ(p.list->SortedColumn(), -1);   // a resize never sorts
    EXPECT_FALSE(p.header->resizing());
    // The divider after column 1 (now at 250): its width follows the movement.
    send(p.header, QEvent::MouseMove, QPoint(251, 5), Qt::NoButton);
    ASSERT_TRUE(p.header->resizing());
    send(p.header, QEvent::MouseButtonPress, QPoint(251, 5));
    send(p.header, QEvent::MouseMove, QPoint(241, 5));
    send(p.header, QEvent::MouseMove, QPoint(236, 5));
    // The pointer moves from 251 to 236, 15 pixels left, so the width goes from 120 to 120 - 15 =
    // 105.
    EXPECT_EQ(p.list->WidthActual(1), 105);
    // A large leftward drag stops at zero width instead of going negative.
    send(p.header, QEvent::MouseMove, QPoint(-200, 5));   // never narrower than nothing
    EXPECT_EQ(p.list->WidthActual(1), 0);
    send(p.header, QEvent::MouseButtonRelease, QPoint(-200, 5));
}

TEST(QEDITitunesListHeader, ContextualClicks) {
    // ScopedRecordingUi captures the menu the header would show, so the test can count its items.
    fw::ScopedRecordingUi ui;
    Paired p;
    int forwarded = -1;
    QObject::connect(p.list, &QEDITitunesList::ContextualClickOnList, [&](int c) { forwarded = c; });
    // A right click in the bar opens a three-item menu and neither forwards the click nor sorts.
    click(p.header, QPoint(150, 5), QPoint(150, 5), Qt::RightButton);
    EXPECT_EQ(ui->lastMenu.size(), 3);
    EXPECT_EQ(forwarded, -1);
    EXPECT_EQ(p.list->SortedColumn(), -1);
    ui->lastMenu.clear();
    // Below the bar, x = 250 falls in column 2 (220..299). The click goes to the list's
    // ContextualClickOnList with that column, and no menu opens.
    click(p.header, QPoint(250, 60), QPoint(250, 60), Qt::RightButton);
    EXPECT_EQ(forwarded, 2);
    EXPECT_TRUE(ui->lastMenu.isEmpty());
}

TEST(QEDITitunesListHeader, RenderToPng) {
    // Writes a PNG of a sorted, active header with alternate row colours and vertical dividers,
    // for viewing by eye. Only the save's success is checked.
    Paired p({140, 120, 90});
    p.list->setUseAlternateRowColors(true);
    p.list->setUseVerticalDividers(true);
    p.header->setHeader(0, "Cognome");
    p.header->setHeader(1, "Nome");
    p.header->setHeader(2, "Città");
    p.window->show();
    p.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
    p.list->SortByColumn(1);
    EXPECT_TRUE(p.window->grab(QRect(0, 0, 420, 120)).save("/tmp/ostrivo_ituneslistheader.png"));
}
