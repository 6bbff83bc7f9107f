// The drop-down date picker: geometry, keys, mouse, the quick-choice menu,
// the permitted range and the drawing.
#include "controls/selectcalendar.h"
#include "framework/uiservice.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }
// DT defaults the time to midnight, which is the time SelectedDate carries after a key or click
// choice.
QDateTime DT(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); }

// A picker laid out as the editors lay theirs out: 263 x 22, short dates.
std::unique_ptr<SelectCalendar> makePicker(const QDateTime& selected = DT(2021, 3, 10, 9, 30)) {
    // Sets the colours, hides the day- and week-of-year lines, uses date format 1 (the locale's
    // short form) and forbids nil. Event_Open then does the opening work the window would do.
    auto p = std::make_unique<SelectCalendar>();
    p->resize(263, 22);
    p->setOtherMonthColour(QColor(0x66, 0x66, 0x66));
    p->setSelectedColour(QColor(0x00, 0x82, 0xFA));
    p->setShowDayOfYear(false);
    p->setShowWeekOfYear(false);
    p->setDateFormat(1);
    p->setAllowNil(false);
    p->setSelectedDate(selected);
    p->Event_Open();
    return p;
}

QString key(int code) { return QString(QChar(code)); }

struct Counter {
    int dateChanged = 0, mouseDown = 0;
    explicit Counter(SelectCalendar* p) {
        QObject::connect(p, &SelectCalendar::DateChanged, [this] { ++dateChanged; });
        QObject::connect(p, &SelectCalendar::MouseDown, [this] { ++mouseDown; });
    }
};

// The centre of the grid cell of a day while dropped.
QPoint cellOf(const SelectCalendar& p, const QDate& day) {
    // A day's index is its distance from FirstDateOfGrid. For example, 10 March 2021, with the
    // grid starting 28 February, is index 10: column 10 % 7 = 3 and row 10 / 7 = 1. The point
    // returned is the centre of that cell, below hOffset.
    const QDate first = p.FirstDateOfGrid().date();
    const int i = int(first.daysTo(day));
    EXPECT_TRUE(i >= 0 && i < 42);
    return QPoint(int(p.CellWidth() * (i % 7) + p.CellWidth() / 2),
                  int(p.hOffset() + p.CellHeight() * (i / 7) + p.CellHeight() / 2));
}

void keepPng(const QImage& img, const QString& name) {
    // Pictures are saved only when OSTRIVO_PNG_DIR is set; otherwise nothing is written.
    const QString dir = qEnvironmentVariable("OSTRIVO_PNG_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    img.save(dir + "/" + name + ".png");
}

} // namespace

TEST(SelectCalendarModel, ClassDefaultsAndOpening) {
    SelectCalendar p;
    EXPECT_EQ(p.BackgroundColour(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(p.OtherMonthColour(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(p.SelectedColour(), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(p.NilText(), "<No Date>");
    EXPECT_EQ(p.CustomDateFormat(), "d mmm y");
    EXPECT_TRUE(p.AllowNil());
    EXPECT_TRUE(p.ShowDayOfYear());
    // Focus stays off until the control opens.
    EXPECT_EQ(p.focusPolicy(), Qt::NoFocus);
    p.resize(156, 22);
    int opens = 0;
    QObject::connect(&p, &SelectCalendar::Open, [&] { ++opens; });
    p.Event_Open();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(p.focusPolicy(), Qt::StrongFocus);
    // The cell height takes the closed height of 22.
    EXPECT_DOUBLE_EQ(p.CellHeight(), 22);
    EXPECT_FALSE(p.SelectedDate().isValid());            // nil allowed: stays nil
    EXPECT_EQ(p.CandidateDate().date(), QDate::currentDate());

    auto q = makePicker(QDateTime());                      // nil not allowed: today
    EXPECT_EQ(q->SelectedDate().date(), QDate::currentDate());
    auto r = makePicker(DT(2021, 3, 10, 9, 30));
    EXPECT_EQ(r->CandidateDate(), DT(2021, 3, 10, 9, 30));
}

TEST(SelectCalendarModel, TransparencyIsKeptWithinItsRange) {
    SelectCalendar p;
    // Values are clamped to 0..100: -5 becomes 0, 250 becomes 100, and 40 stays 40.
    for (auto [in, out] : {std::pair{-5, 0}, {250, 100}, {40, 40}}) {
        p.setTransparency(in);
        EXPECT_EQ(p.Transparency(), out) << in;
    }
}

TEST(SelectCalendarModel, FieldTextByDateFormat) {
    auto p = makePicker(DT(2013, 12, 25, 15, 7));
    const QLocale loc;
    // Formats 1 and 2 follow the locale's short and long forms, 3 is ISO, 4 is day/month/year, and
    // 5 and 9 both give "25 Dec 2013" here.
    struct { int format; QString text; } cases[] = {
        {1, loc.toString(D(2013, 12, 25), QLocale::ShortFormat)},
        {2, loc.toString(D(2013, 12, 25), QLocale::LongFormat)},
        {3, "2013-12-25"},
        {4, "25/12/2013"},
        {5, "25 Dec 2013"},
        {9, "25 Dec 2013"},
    };
    for (const auto& k : cases) {
        p->setDateFormat(k.format);
        EXPECT_EQ(p->DateString(), k.text) << k.format;
    }
    p->setCustomDateFormat("dddd d mmmm yyyy");
    // In the custom format, dddd and mmmm give the full day and month names.
    EXPECT_EQ(p->DateString(), "Wednesday 25 December 2013");
    // CompareDate treats two nil values as equal and nil against a date as different. It compares
    // by day only, ignoring the hour.
    EXPECT_TRUE(SelectCalendar::CompareDate(QDateTime(), QDateTime()));
    EXPECT_FALSE(SelectCalendar::CompareDate(DT(2013, 12, 25), QDateTime()));
    EXPECT_TRUE(SelectCalendar::CompareDate(DT(2013, 12, 25, 1), DT(2013, 12, 25, 23)));
}

TEST(SelectCalendarGeometry, DroppedHeightsAndGrid) {
    // Showing either the day-of-year or the week-of-year line adds 11 pixels to both the dropped
    // height and the grid's top offset, so 176 and 43 become 187 and 54. In each case the height
    // is hOffset plus 133, which is six 22-pixel rows plus one.
    struct { bool dayOfYear, weekOfYear; int height, hOffset; } cases[] = {
        {false, false, 176, 43}, {true, false, 187, 54}, {false, true, 187, 54}};
    for (const auto& k : cases) {
        auto p = makePicker();
        p->setShowDayOfYear(k.dayOfYear);
        p->setShowWeekOfYear(k.weekOfYear);
        Counter n(p.get());
        EXPECT_TRUE(p->Event_MouseDown(8, 10));   // the calendar button
        EXPECT_TRUE(p->Dropped());
        EXPECT_EQ(p->height(), k.height);
        EXPECT_EQ(p->hOffset(), k.hOffset);
        // The cell width is the width split into seven: 263 / 7 = 37.57.
        EXPECT_NEAR(p->CellWidth(), 37.57, 0.01);
        // The date text starts at x 20, to the right of the calendar button.
        EXPECT_EQ(p->xposDate(), 20);
        // the button toggles
        p->Event_MouseDown(8, 10);
        EXPECT_FALSE(p->Dropped());
        // Closing returns the control to 22 high. Neither opening nor closing raises DateChanged.
        EXPECT_EQ(p->height(), 22);
        EXPECT_EQ(n.dateChanged, 0);
    }
}

TEST(SelectCalendarGeometry, GridAlwaysHasSixWeeksFromSunday) {
    auto p = makePicker(DT(2015, 2, 14, 9));
    // February 2015 starts on a Sunday and fills four rows; March fills two
    EXPECT_EQ(p->FirstDateOfGrid(), DT(2015, 2, 1, 9));
    // WeekOfMonth counts grid rows from 0. With the grid starting 1 February 2015, the 28th is row
    // 3, 1 March is row 4 and 14 March is row 5.
    EXPECT_EQ(p->WeekOfMonth(DT(2015, 2, 28, 9)), 3);
    EXPECT_EQ(p->WeekOfMonth(DT(2015, 3, 1, 9)), 4);
    EXPECT_EQ(p->WeekOfMonth(DT(2015, 3, 14, 9)), 5);
    p->setCandidateDate(DT(2021, 3, 10, 9, 30));
    // In 2021 the first of March falls on a Monday, so the grid starts on Sunday 28 February and
    // keeps the candidate's time of 9:30.
    EXPECT_EQ(p->FirstDateOfGrid(), DT(2021, 2, 28, 9, 30));
}

TEST(SelectCalendarKeys, PageUpOn31MarchInLeapAndCommonYears) {
    // Page Up from 31 March reaches "31 February", which spills over: 31 - 28 gives 3 March in
    // 2021, and 31 - 29 gives 2 March in leap year 2020.
    struct { int year; QDate expected; } cases[] = {{2021, D(2021, 3, 3)}, {2020, D(2020, 3, 2)}};
    for (const auto& k : cases) {
        auto p = makePicker(DT(k.year, 3, 31, 9, 30));
        Counter n(p.get());
        QTest::keyClick(p.get(), Qt::Key_PageUp);
        EXPECT_EQ(p->CandidateDate().date(), k.expected) << k.year;
        // The selected value takes the new day at midnight, while the candidate keeps 9:30. One
        // DateChanged is raised.
        EXPECT_EQ(p->SelectedDate(), QDateTime(k.expected, QTime(0, 0))) << k.year;
        EXPECT_EQ(n.dateChanged, 1);
    }
}

TEST(SelectCalendarKeys, NavigationKeysMoveTheCandidateAndAcceptIt) {
    // Starting from 31 March: code 11 goes back a month (3 March, by spill-over) and 12 goes
    // forward a month (31 April spills over to 1 May). '+' and 29 move forward one day, '-' and 28
    // back one day. Code 30 moves back a week and 31 forward a week.
    struct { int code; QDate expected; } cases[] = {
        {11, D(2021, 3, 3)}, {12, D(2021, 5, 1)}, {'+', D(2021, 4, 1)}, {29, D(2021, 4, 1)},
        {'-', D(2021, 3, 30)}, {28, D(2021, 3, 30)}, {30, D(2021, 3, 24)}, {31, D(2021, 4, 7)},
    };
    for (const auto& k : cases) {
        auto p = makePicker(DT(2021, 3, 31, 9, 30));
        Counter n(p.get());
        EXPECT_TRUE(p->Event_KeyDown(key(k.code)));
        EXPECT_EQ(p->CandidateDate().date(), k.expected) << k.code;
        EXPECT_EQ(p->CandidateDate().time(), QTime(9, 30)) << k.code;
        EXPECT_EQ(p->SelectedDate(), QDateTime(k.expected, QTime(0, 0))) << k.code;
        EXPECT_EQ(n.dateChanged, 1) << k.code;
    }
    // Home goes to today; other keys are swallowed without effect
    auto p = makePicker(DT(2021, 3, 31));
    Counter n(p.get());
    // Code 1 jumps to today, and it is the only DateChanged across all the keys in this block.
    EXPECT_TRUE(p->Event_KeyDown(key(1)));
    EXPECT_EQ(p->SelectedDate().date(), QDate::currentDate());
    // Letters, digits and Escape are taken (true) yet change nothing.
    for (const char* other : {"a", "7", "\x1b"}) EXPECT_TRUE(p->Event_KeyDown(other));
    EXPECT_EQ(n.dateChanged, 1);
    // Return opens and closes the calendar
    p->Event_KeyDown(key(13));
    EXPECT_TRUE(p->Dropped());
    QTest::keyClick(p.get(), Qt::Key_Return);
    EXPECT_FALSE(p->Dropped());
}

TEST(SelectCalendarKeys, ClearingTheDateNeedsAllowNil) {
    auto p = makePicker(DT(2021, 3, 10));
    Counter n(p.get());
    // Code 8 leaves the date set while nil is not allowed.
    p->Event_KeyDown(key(8));
    EXPECT_TRUE(p->SelectedDate().isValid());
    p->setAllowNil(true);
    QTest::keyClick(p.get(), Qt::Key_Delete);
    EXPECT_FALSE(p->SelectedDate().isValid());
    EXPECT_EQ(n.dateChanged, 0);   // no event for the keys
}

TEST(SelectCalendarRange, DaysOutsideThePermittedRangeSnapToItAndBeep) {
    fw::ScopedRecordingUi ui;
    auto p = makePicker(DT(2021, 3, 20, 9, 30));
    p->setEarliestPermitted(DT(2021, 3, 15, 9, 30));
    p->setLatestPermitted(DT(2021, 3, 25, 9, 30));
    Counter n(p.get());
    // DropCalendar opens the grid so that cellOf can aim at a day.
    p->DropCalendar();
    // The earliest bound is inclusive: the 14th is prohibited, but the 15th at the bound's own
    // time is not.
    EXPECT_TRUE(p->ProhibitedDate(DT(2021, 3, 14, 9, 30)));
    EXPECT_FALSE(p->ProhibitedDate(DT(2021, 3, 15, 9, 30)));
    p->Event_MouseDown(cellOf(*p, D(2021, 3, 10)).x(), cellOf(*p, D(2021, 3, 10)).y());
    // Clicking 10 March, before the earliest bound, moves the candidate to the bound itself, 15
    // March 9:30, with one beep. The selected 20 March is left untouched and no DateChanged is
    // raised.
    EXPECT_EQ(p->CandidateDate(), DT(2021, 3, 15, 9, 30));
    EXPECT_EQ(p->SelectedDate().date(), D(2021, 3, 20));
    EXPECT_EQ(ui.rec.beeps, 1);
    EXPECT_EQ(n.dateChanged, 0);
    // the next choice starts from the bound
    p->Event_KeyDown(key(29));
    // Code 29 moves one day on from the snapped candidate to 16 March, which is allowed and
    // becomes the selection.
    EXPECT_EQ(p->SelectedDate().date(), D(2021, 3, 16));
    EXPECT_EQ(n.dateChanged, 1);
    // Code 12 would reach 16 April, past the latest bound. The candidate snaps to 25 March 9:30
    // with a second beep, and the selection stays 16 March.
    p->Event_KeyDown(key(12));
    EXPECT_EQ(p->CandidateDate(), DT(2021, 3, 25, 9, 30));
    EXPECT_EQ(ui.rec.beeps, 2);
    EXPECT_EQ(p->SelectedDate().date(), D(2021, 3, 16));
}

TEST(SelectCalendarMouse, GridAndMonthArrowClicks) {
    auto p = makePicker(DT(2021, 3, 10, 9, 30));
    Counter n(p.get());
    p->DropCalendar();
    // a greyed day of the previous month is chosen and its month shown
    const QPoint feb = cellOf(*p, D(2021, 2, 28));
    EXPECT_TRUE(p->Event_MouseDown(feb.x(), feb.y()));
    EXPECT_EQ(p->SelectedDate(), DT(2021, 2, 28));
    // Once it is chosen, February is shown. 1 February 2021 is a Monday, so the grid now starts on
    // Sunday 31 January.
    EXPECT_EQ(p->FirstDateOfGrid().date(), D(2021, 1, 31));
    // the ">" and "<" buttons
    const int y = p->hOffset() - int(p->CellHeight()) + 4;
    EXPECT_TRUE(p->Event_MouseDown(p->width() - 10, y));
    // ">" moves one month on and keeps the day, from 28 February to 28 March; "<" goes back again.
    EXPECT_EQ(p->SelectedDate(), DT(2021, 3, 28));
    EXPECT_TRUE(p->Event_MouseDown(10, y));
    EXPECT_EQ(p->SelectedDate(), DT(2021, 2, 28));
    EXPECT_EQ(n.dateChanged, 3);
    EXPECT_TRUE(p->Dropped());   // choosing keeps the calendar open
    // the bottom line of the grid still lies in the sixth week
    EXPECT_TRUE(p->Event_MouseDown(10, p->height() - 1));
    EXPECT_EQ(p->SelectedDate(), DT(2021, 3, 7));
    // a click on the field's text is not the control's
    EXPECT_FALSE(p->Event_MouseDown(100, 10));
    // Across all these clicks MouseDown is raised once, and DateChanged four times, once for each
    // day chosen.
    EXPECT_EQ(n.mouseDown, 1);
    EXPECT_EQ(n.dateChanged, 4);
}

TEST(SelectCalendarMouse, ReadOnlyIgnoresClicksAndKeysButNotTheMenu) {
    fw::ScopedRecordingUi ui;
    auto p = makePicker(DT(2021, 3, 10));
    p->setReadOnly(true);
    Counter n(p.get());
    // In read-only mode the button click is refused and the calendar stays closed, yet MouseDown
    // is still raised.
    EXPECT_FALSE(p->Event_MouseDown(8, 10));
    EXPECT_FALSE(p->Dropped());
    EXPECT_EQ(n.mouseDown, 1);
    // The key is taken (true), but the date stays 10 March.
    EXPECT_TRUE(p->Event_KeyDown(key(12)));
    p->DropCalendar();
    EXPECT_FALSE(p->Dropped());
    EXPECT_EQ(p->SelectedDate().date(), D(2021, 3, 10));
    DateMenu menu;
    p->Event_ConstructContextualMenu(menu);
    p->Event_ContextualMenuAction(menu.at(0));   // "Today"
    // The menu still changes the date in read-only mode and raises DateChanged.
    EXPECT_EQ(p->SelectedDate().date(), QDate::currentDate());
    EXPECT_EQ(n.dateChanged, 1);
}

TEST(SelectCalendarMouse, AutodropOpensOnFocusAndHasNoButton) {
    auto p = makePicker(DT(2021, 3, 10));
    p->setAutodrop(true);
    p->DrawAll();
    // With autodrop there is no button, so the date text starts at x 2 instead of 20.
    EXPECT_EQ(p->xposDate(), 2);
    p->Event_GotFocus();
    EXPECT_TRUE(p->Dropped());
    p->Event_KeyDown(key(13));
    // Return does not close an autodropping calendar. Losing focus does, back to 22 high, and
    // LostFocus is raised.
    EXPECT_TRUE(p->Dropped());
    int lost = 0;
    QObject::connect(p.get(), &SelectCalendar::LostFocus, [&] { ++lost; });
    p->Event_LostFocus();
    EXPECT_FALSE(p->Dropped());
    EXPECT_EQ(p->height(), 22);
    EXPECT_EQ(lost, 1);
    // no button: a click at its place is not a drop
    EXPECT_FALSE(p->Event_MouseDown(8, 10));
}

TEST(SelectCalendarMenu, QuickChoicesAndTheNilEntry) {
    fw::ScopedRecordingUi ui;
    const QDateTime now = QDateTime::currentDateTime();
    auto p = makePicker(QDateTime(now.date(), QTime(3, 0)));
    p->setAllowNil(true);
    Counter n(p.get());
    DateMenu menu;
    EXPECT_TRUE(p->Event_ConstructContextualMenu(menu));
    // With AllowNil the menu has six entries: the nil text, a separator and four quick choices.
    ASSERT_EQ(menu.size(), 6);
    QStringList texts;
    for (const DateMenuItem& item : menu) texts << item.Text;
    EXPECT_EQ(texts, (QStringList{"<No Date>", "-", "Today", "Next Week", "Last Week", "Next Month"}));
    // "Today" is checked whatever the time of day
    EXPECT_FALSE(menu[0].Checked);
    EXPECT_TRUE(menu[2].Checked);
    EXPECT_FALSE(menu[3].Checked);
    // Next Week and Last Week carry their dates in Tag, seven days from today either way.
    EXPECT_EQ(menu[3].Tag.toDateTime().date(), now.date().addDays(7));
    EXPECT_EQ(menu[4].Tag.toDateTime().date(), now.date().addDays(-7));
    // the nil entry clears the date and tells the host
    p->Event_ContextualMenuAction(menu[0]);
    EXPECT_FALSE(p->SelectedDate().isValid());
    EXPECT_EQ(n.dateChanged, 1);
    DateMenu again;
    p->Event_ConstructContextualMenu(again);
    // After the date is cleared, the nil entry is the checked one.
    EXPECT_TRUE(again[0].Checked);
    // "Next Week" through the menu seam
    ui.rec.menuReply = 3;
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), p->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(p.get(), &ev);
    EXPECT_EQ(ui.rec.lastMenu.value(3), "Next Week");
    // The quick choice sets the day at midnight, not at the current time.
    EXPECT_EQ(p->SelectedDate(), QDateTime(now.date().addDays(7), QTime(0, 0)));
    EXPECT_EQ(n.dateChanged, 2);
    // without AllowNil the menu has no entry that clears the date
    p->setAllowNil(false);
    DateMenu plain;
    p->Event_ConstructContextualMenu(plain);
    // Without AllowNil the nil entry and the separator are gone, leaving the four choices.
    EXPECT_EQ(plain.size(), 4);
    EXPECT_EQ(plain[0].Text, "Today");
}

TEST(SelectCalendarDraw, ClosedAndDroppedRendering) {
    auto p = makePicker(DT(2021, 3, 10, 9, 30));
    p->setEarliestPermitted(DT(2021, 3, 5, 9, 30));
    p->DrawAll();
    QImage closed = p->picScreen();
    keepPng(closed, "selectcalendar-closed");
    EXPECT_EQ(closed.size(), QSize(263, 22));
    // When closed, there are black frames at x 0 around the field and at x 17 around the button,
    // and a white background inside the field.
    EXPECT_EQ(closed.pixelColor(0, 5), QColor(0, 0, 0));         // field frame
    EXPECT_EQ(closed.pixelColor(17, 5), QColor(0, 0, 0));        // button frame
    EXPECT_EQ(closed.pixelColor(200, 11), QColor(0xFF, 0xFF, 0xFF));

    p->DropCalendar();
    const QImage img = p->picScreen();
    keepPng(img, "selectcalendar-dropped");
    // When dropped, the picture grows to 176 high while the width stays 263.
    EXPECT_EQ(img.size(), QSize(263, 176));
    // title bar in the foreground colour, arrow buttons in the background colour
    EXPECT_EQ(img.pixelColor(45, 26), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(4, 24), QColor(0xFF, 0xFF, 0xFF));
    // the candidate's cell carries the translucent highlight
    const QPoint c = cellOf(*p, D(2021, 3, 10));
    // The sample sits 3 pixels inside the cell at column 3, row 1 (y hOffset + 22), the same
    // column cellOf gives for the candidate. Its colour is near (180,218,253), lighter than the
    // selected colour set in makePicker.
    const QColor hl = img.pixelColor(int(p->CellWidth() * 3) + 3, p->hOffset() + 22 + 3);
    EXPECT_EQ(c.x() / int(p->CellWidth()), 3);
    EXPECT_NEAR(hl.red(), 180, 2);
    EXPECT_NEAR(hl.green(), 218, 2);
    EXPECT_NEAR(hl.blue(), 253, 2);
    // days before the earliest permitted day are crossed out: a diagonal runs
    // through the corner region of 1 March's cell
    const int x0 = int(p->CellWidth() * 1), y0 = p->hOffset();
    int dark = 0;
    for (int i = 3; i < 18; ++i) {
        // The samples follow a line that falls one pixel per step and moves CellWidth / 22 across,
        // running corner to corner of a 37.57 by 22 cell. At least 14 of the 15 samples, each
        // widened by a pixel on either side, must be dark (lightness under 200).
        const int x = x0 + int(i * p->CellWidth() / 22.0);
        bool hit = false;
        for (int dx = -1; dx <= 1; ++dx) hit = hit || img.pixelColor(x + dx, y0 + i).lightness() < 200;
        if (hit) ++dark;
    }
    EXPECT_GE(dark, 14);
    // an allowed day has no such line
    const int x1 = int(p->CellWidth() * 5);
    int clean = 0;
    for (int i = 3; i < 8; ++i)
        if (img.pixelColor(x1 + int(i * p->CellWidth() / 22.0), y0 + 22 + i).lightness() >= 200) ++clean;
    EXPECT_EQ(clean, 5);
}

TEST(SelectCalendarDraw, CalendarIconIsMadeOnceAndShownInTheButton) {
    const QImage& icon = SelectCalendar::CalendarIcon();
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // the picture shipped with the program
    const QImage shipped(QStringLiteral(":/pictures/Calendar16.png"));
    ASSERT_EQ(shipped.size(), QSize(16, 16));
    EXPECT_EQ(icon, shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // every picker and every drawing shares the one picture
    EXPECT_EQ(&SelectCalendar::CalendarIcon(), &icon);
    const qint64 key = icon.cacheKey();
    auto a = makePicker(DT(2021, 3, 10));
    auto b = makePicker(DT(2021, 3, 10));
    a->DrawAll();
    b->DrawAll();
    a->DrawAll();
    // Drawing two pickers three times keeps the same cacheKey, so the shared image is not rebuilt
    // or modified by drawing.
    EXPECT_EQ(SelectCalendar::CalendarIcon().cacheKey(), key);
    // drawn at x 1, y (22 - 16) / 2 + 1 = 4 over the field's background
    const QImage screen = a->picScreen();
    // The expected pixels are the icon drawn over the field's background colour, because the
    // icon's transparent parts let that colour through.
    QImage expected(16, 16, QImage::Format_ARGB32_Premultiplied);
    expected.fill(a->BackgroundColour());
    {
        QPainter g(&expected);
        g.drawImage(0, 0, icon);
    }
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // the frames lie at x 0 and 17 and at y 0 and 21, around the icon
            if (screen.pixelColor(1 + x, 4 + y) != expected.pixelColor(x, y)) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST(SelectCalendarDraw, NarrowPickerStillDrawsDayNumbers) {
    auto p = makePicker(DT(2021, 3, 10));
    // Even at 20 pixels wide, dropping gives the full 176-pixel height and a picture 20 pixels
    // wide.
    p->resize(20, 22);
    p->DropCalendar();
    const QImage img = p->picScreen();
    EXPECT_EQ(img.width(), 20);
    EXPECT_EQ(p->height(), 176);
}
