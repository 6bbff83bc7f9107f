// The "Choose a Date" window: its controls, the month buttons, the status
// line, closing by double click and resizing.
#include "controls/calendarcontrol.h"
#include "controls/examplechooserwindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a calendar day so the tests can write dates in one short call.
QDate D(int y, int m, int d) { return QDate(y, m, d); }

// Scans every visible cell, row by row, for the one whose tag holds the given day. It returns the
// centre of that cell in the control's own coordinates, dividing CalendarBox evenly into 7 columns
// and the shown rows. For example, with a box at x 0 and width 345, column 2 centres at 0 + 2.5 *
// 345 / 7 = 123.2, which is truncated to 123.
QPoint pointOf(const piDog_CalendarControl& c, const QDate& day) {
    const QRect box = c.CalendarBox();
    // The grid has 5 rows, plus one when ExtraWeek is set. The row count must match the drawn
    // grid, or the computed y lands in the wrong week.
    const int rows = 5 + c.ExtraWeek();
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 7; ++col)
            if (c.CellTag(r, col).date() == day)
                return QPoint(int(box.x() + (col + 0.5) * box.width() / 7.0),
                              int(box.y() + (r + 0.5) * box.height() / double(rows)));
    // When no cell shows the day, the test is marked failed but goes on with the origin point, so
    // later checks fail instead of the run stopping.
    ADD_FAILURE() << "day not shown";
    return QPoint();
}

// Builds a left-button mouse event and delivers it synchronously. The button is reported as held
// for press and double click, and no button is held on release, as after a real release.
void send(QWidget* w, QEvent::Type type, const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, held, mods);
    QApplication::sendEvent(w, &ev);
}

// Saves the image only when OSTRIVO_PNG_DIR is set, creating the folder first. Without the
// variable the tests skip saving.
void keepPng(const QImage& img, const QString& name) {
    const QString dir = qEnvironmentVariable("OSTRIVO_PNG_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    img.save(dir + "/" + name + ".png");
}

// Opens a chooser the way a date field's calendar button does.
ExampleChooserWindow* openChooser(const QDateTime& fieldDate) {
    // The window is made on the heap because it deletes itself on close. Tests that hold it in a
    // unique_ptr turn WA_DeleteOnClose off, so that only the pointer frees it.
    auto* w = new ExampleChooserWindow;
    w->show();
    w->CalendarControl1()->setSelectedDate(fieldDate);
    return w;
}

} // namespace

// Checks the window as built, with no date set: its size and limits, the tool-window flag,
// deletion on close, the named children with their geometry, and the calendar's starting settings.
TEST(ChooserWindow, WindowAndControlsAsBuilt) {
    ExampleChooserWindow w;
    EXPECT_EQ(w.windowTitle(), "Choose a Date");
    EXPECT_EQ(w.size(), QSize(345, 229));
    EXPECT_EQ(w.minimumSize(), QSize(180, 120));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w.findChild<QLabel*>("Label1"), w.Label1());
    EXPECT_EQ(w.findChild<piDog_CalendarControl*>("CalendarControl1"), w.CalendarControl1());
    EXPECT_EQ(w.MonthUpButton()->text(), "+");
    EXPECT_EQ(w.MonthDownButton()->text(), "-");
    EXPECT_EQ(w.Label1()->geometry(), QRect(4, 203, 337, 20));
    EXPECT_EQ(w.CalendarControl1()->geometry(), QRect(0, 0, 345, 185));
    EXPECT_EQ(w.MonthUpButton()->geometry(), QRect(318, 186, 23, 23));
    EXPECT_EQ(w.MonthDownButton()->geometry(), QRect(291, 186, 23, 23));
    EXPECT_TRUE(w.Label1()->text().isEmpty());

    const piDog_CalendarControl* cal = w.CalendarControl1();
    EXPECT_EQ(cal->Mode(), 1);
    EXPECT_TRUE(cal->ShowWrappingDays());
    EXPECT_TRUE(cal->UsesContextualMenus());
    EXPECT_TRUE(cal->AnimateMonthChanges());
    EXPECT_EQ(cal->CurrentLanguage(), 0);
    EXPECT_EQ(cal->Monthlabels().value(0), "gennaio");   // the labels stay Italian
    EXPECT_TRUE(cal->Inited());
    EXPECT_GT(cal->TextSize(), 2);                        // fitted to the cells
    // A new chooser has no selected day, and it shows the current year until a caller sets a date.
    EXPECT_FALSE(cal->SelectedDate().isValid());
    EXPECT_EQ(cal->DisplayYear(), QDate::currentDate().year());
}

// Plus and minus move only the displayed month. December 2019 plus one gives January 2020, minus
// gives back December 2019, and minus again gives November. The selection stays on 5 December, and
// Changed never fires.
TEST(ChooserWindow, PlusAndMinusBrowseAcrossTheYearWithoutTouchingTheSelection) {
    std::unique_ptr<ExampleChooserWindow> w(openChooser(QDateTime(D(2019, 12, 5), QTime(0, 0))));
    // The unique_ptr owns the window, so its self-deletion on close is turned off.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    piDog_CalendarControl* cal = w->CalendarControl1();
    int changed = 0;
    // Counts Changed signals, to show that browsing months reports no choice.
    QObject::connect(cal, &piDog_CalendarControl::Changed, [&] { ++changed; });
    QTest::mouseClick(w->MonthUpButton(), Qt::LeftButton);
    EXPECT_EQ(cal->DisplayMonth(), 1);
    EXPECT_EQ(cal->DisplayYear(), 2020);
    QTest::mouseClick(w->MonthDownButton(), Qt::LeftButton);
    EXPECT_EQ(cal->DisplayMonth(), 12);
    EXPECT_EQ(cal->DisplayYear(), 2019);
    QTest::mouseClick(w->MonthDownButton(), Qt::LeftButton);
    EXPECT_EQ(cal->DisplayMonth(), 11);
    EXPECT_EQ(cal->SelectedDate().date(), D(2019, 12, 5));
    EXPECT_EQ(changed, 0);
}

// A move with no button held is hovering, not a click. The label shows the hovered day in the
// default locale's long format. The check for "marzo" holds only when that locale writes Italian
// month names.
TEST(ChooserWindow, StatusLineShowsTheDayUnderThePointer) {
    std::unique_ptr<ExampleChooserWindow> w(openChooser(QDateTime(D(2021, 3, 10), QTime(0, 0))));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    piDog_CalendarControl* cal = w->CalendarControl1();
    const QPoint p = pointOf(*cal, D(2021, 3, 17));
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(cal->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(cal, &move);
    EXPECT_EQ(w->Label1()->text(), QLocale().toString(D(2021, 3, 17), QLocale::LongFormat));
    EXPECT_TRUE(w->Label1()->text().contains("marzo"));
    // Leaving the control resets the status line to "No Date".
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cal, &leave);
    EXPECT_EQ(w->Label1()->text(), "No Date");
}

// Changed carries the first and last day of the choice, and the handler writes them the way a pair
// of date fields would show them.
TEST(ChooserWindow, ChoicesReachTheOpenerAndADoubleClickCloses) {
    QPointer<ExampleChooserWindow> w = openChooser(QDateTime(D(2021, 3, 10), QTime(0, 0)));
    piDog_CalendarControl* cal = w->CalendarControl1();
    QString fromField, toField;
    QObject::connect(cal, &piDog_CalendarControl::Changed, [&](const QDateTime& first, const QDateTime& last) {
        fromField = QLocale().toString(first.date(), QLocale::ShortFormat);
        toField = QLocale().toString(last.date(), QLocale::ShortFormat);
    });
    // a click and a shift-click report a range
    send(cal, QEvent::MouseButtonPress, pointOf(*cal, D(2021, 3, 12)));
    send(cal, QEvent::MouseButtonRelease, pointOf(*cal, D(2021, 3, 12)));
    send(cal, QEvent::MouseButtonPress, pointOf(*cal, D(2021, 3, 15)), Qt::ShiftModifier);
    send(cal, QEvent::MouseButtonRelease, pointOf(*cal, D(2021, 3, 15)), Qt::ShiftModifier);
    EXPECT_EQ(fromField, "12/03/21");
    EXPECT_EQ(toField, "15/03/21");
    // A click or a shift-click leaves the window open; only a double click closes it.
    EXPECT_TRUE(w->isVisible());
    // a double click: the field holds the day, the window closes and goes away
    const QPoint p = pointOf(*cal, D(2021, 3, 20));
    send(cal, QEvent::MouseButtonPress, p);
    send(cal, QEvent::MouseButtonRelease, p);
    // The events come in the order a real double click produces: press, release, then the double
    // click. It reports a one-day range and closes the window.
    send(cal, QEvent::MouseButtonDblClick, p);
    EXPECT_EQ(fromField, "20/03/21");
    EXPECT_EQ(toField, "20/03/21");
    // Closing with WA_DeleteOnClose schedules deletion through deleteLater. Flushing the posted
    // DeferredDelete events carries it out, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Each window reports only through its own control. Closing and deleting a leaves b working, and a
// click in b sets fromB while fromA stays an invalid QDate.
TEST(ChooserWindow, TwoChoosersWorkApart) {
    QPointer<ExampleChooserWindow> a = openChooser(QDateTime(D(2021, 3, 10), QTime(0, 0)));
    QPointer<ExampleChooserWindow> b = openChooser(QDateTime(D(2021, 5, 10), QTime(0, 0)));
    QDate fromA, fromB;
    QObject::connect(a->CalendarControl1(), &piDog_CalendarControl::Changed,
                     [&](const QDateTime& f, const QDateTime&) { fromA = f.date(); });
    QObject::connect(b->CalendarControl1(), &piDog_CalendarControl::Changed,
                     [&](const QDateTime& f, const QDateTime&) { fromB = f.date(); });
    a->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    ASSERT_FALSE(b.isNull());
    piDog_CalendarControl* cal = b->CalendarControl1();
    send(cal, QEvent::MouseButtonPress, pointOf(*cal, D(2021, 5, 4)));
    send(cal, QEvent::MouseButtonRelease, pointOf(*cal, D(2021, 5, 4)));
    EXPECT_EQ(fromB, D(2021, 5, 4));
    EXPECT_FALSE(fromA.isValid());
    b->close();
    // Deletes b as well, so no window outlives the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The calendar stretches to the full width and keeps its height 44 less than the window's (229 -
// 185 = 400 - 356). The label keeps 4 px side margins and sits 6 px above the bottom. The buttons
// stay anchored 4 px from the right edge and 43 px from the bottom (229 - 186 = 400 - 357).
TEST(ChooserWindow, ResizingKeepsTheEdges) {
    std::unique_ptr<ExampleChooserWindow> w(openChooser(QDateTime(D(2021, 3, 10), QTime(0, 0))));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Grabbed before resizing, so the first picture shows the built size.
    keepPng(w->grab().toImage(), "chooser-345x229");
    w->resize(500, 400);
    EXPECT_EQ(w->CalendarControl1()->geometry(), QRect(0, 0, 500, 356));
    EXPECT_EQ(w->Label1()->geometry(), QRect(4, 374, 492, 20));
    EXPECT_EQ(w->MonthUpButton()->geometry(), QRect(473, 357, 23, 23));
    EXPECT_EQ(w->MonthDownButton()->geometry(), QRect(446, 357, 23, 23));
    // Grabbing paints the window, and that paint triggers the refit checked below.
    const QImage img = w->grab().toImage();
    keepPng(img, "chooser-500x400");
    // the calendar refits its texts to its new size when painted
    EXPECT_EQ(w->CalendarControl1()->LastSize(), QSize(500, 356));
    EXPECT_EQ(w->CalendarControl1()->CalendarBox().width(), 500);
}

TEST(ChooserWindow, PlacedBelowTheCalendarButton) {
    QWidget host;
    host.setGeometry(100, 100, 400, 300);
    QWidget button(&host);
    button.setGeometry(50, 60, 16, 16);
    host.show();
    ExampleChooserWindow w;
    w.placeUnder(&button);
    const QPoint corner = button.mapToGlobal(QPoint(0, 0));
    // The window lands 10 px right of the button's global corner and 16 + 25 px below it. If the
    // host's client area sits at (100, 100), the corner is (150, 160), and the window goes to
    // (160, 201).
    EXPECT_EQ(w.pos(), QPoint(corner.x() + 10, corner.y() + 16 + 25));
}
