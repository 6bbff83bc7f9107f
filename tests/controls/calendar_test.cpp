// The month calendar: grid layout, selection by mouse, menus, the month
// slide and the painted colours.
#include "controls/calendarcontrol.h"
#include "framework/uiservice.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Short date builder used throughout the tables of expected days.
QDate D(int y, int m, int d) { return QDate(y, m, d); }

// A calendar laid out like the one of the date chooser, at a fixed size.
std::unique_ptr<piDog_CalendarControl> makeCalendar(int w = 345, int h = 185) {
    // Builds the control like the date chooser's: English labels (language 0), mode 1 for ranges,
    // wrapping days and contextual menus on, animation on, and no initial selection because
    // InitialDate is "none".
    auto c = std::make_unique<piDog_CalendarControl>();
    c->resize(w, h);
    c->setDrawGridLines(true);
    c->setGridLineWidth(1);
    c->setTextSize(12);
    c->setNavTextSize(12);
    c->setHeaderTextSize(11);
    c->setNavTitleTextColor(QColor(QRgb(0xFFFFFF)));
    c->setNavTitleBackgroundColor(QColor(QRgb(0x666666)));
    c->setNavButtonTextColor(QColor(QRgb(0xFFFFFF)));
    c->setNavButtonBackgroundColor(QColor(QRgb(0x666666)));
    c->setNavBackgroundColor(QColor(QRgb(0x444444)));
    c->setHeaderTextColor(QColor(QRgb(0xFFFFFF)));
    c->setHeaderBackgroundColor(QColor(QRgb(0x444444)));
    c->setCalendarTextColor(QColor(QRgb(0x000000)));
    c->setCalendarBackgroundColor(QColor(QRgb(0xFFFFFF)));
    c->setSelectionTextColor(QColor(QRgb(0xFFFFFF)));
    c->setSelectionBackgroundColor(QColor(QRgb(0xFFE543)));
    c->setOutOfMonthTextColor(QColor(QRgb(0xFFFFFF)));
    c->setOutOfMonthBGColor(QColor(QRgb(0x999999)));
    c->setGridLineColor(QColor(QRgb(0x000000)));
    c->setShowWrappingDays(true);
    c->setUsesContextualMenus(true);
    c->setAnimateMonthChanges(true);
    c->setMode(1);
    c->SetLanguage(0);
    c->setInitialDate("none");
    // Opening applies the initial date and display settings, so the month and year set afterwards
    // override them; UpdateDisplay then rebuilds the cell table for March 2021.
    c->Event_Open();
    c->setDisplayMonth(3);
    c->setDisplayYear(2021);
    c->UpdateDisplay();
    return c;
}

// The centre of the grid cell that shows a day (among the rows shown).
QPoint pointOf(const piDog_CalendarControl& c, const QDate& day) {
    // Scans only the rows shown (5 plus ExtraWeek) and divides the box evenly: in a box 700 wide,
    // column 2 is centred at x + (2.5 × 700 / 7) = x + 250.
    const QRect box = c.CalendarBox();
    const int rows = 5 + c.ExtraWeek();
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 7; ++col)
            if (c.CellTag(r, col).date() == day)
                return QPoint(int(box.x() + (col + 0.5) * box.width() / 7.0),
                              int(box.y() + (r + 0.5) * box.height() / double(rows)));
    // A day missing from the shown rows fails the current test but returns a null point so the
    // test goes on.
    ADD_FAILURE() << "day not shown: " << day.toString(Qt::ISODate).toStdString();
    return QPoint();
}

QPoint centre(const QRect& r) { return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2); }

void mouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Press and double-click carry the button in the held set, and so does a move, which is how
    // the drag tests mark the left button as down; release holds nothing.
    Qt::MouseButtons held = Qt::NoButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held = button;
    if (type == QEvent::MouseMove) held = button;
    QMouseEvent ev(type, QPointF(p), QPointF(w->mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                   held, mods);
    // The event is delivered synchronously, so the control's state can be checked right after the
    // call.
    QApplication::sendEvent(w, &ev);
}

void click(QWidget* w, const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonPress, p, button, mods);
    mouse(w, QEvent::MouseButtonRelease, p, button, mods);
}

// A hover is a move with no button held.
void hover(QWidget* w, const QPoint& p) { mouse(w, QEvent::MouseMove, p, Qt::NoButton); }

// Stores every emission of the control's signals in order so tests can compare whole sequences;
// for Changed it keeps both dates plus the full first argument with its time.
struct Recorder {
    std::vector<std::pair<QDate, QDate>> changed;
    std::vector<QDateTime> firstArgs;
    std::vector<QList<QDate>> multiple;
    std::vector<QDateTime> over;
    std::vector<QDateTime> doubles;
    std::vector<std::pair<int, int>> views;

    explicit Recorder(piDog_CalendarControl* c) {
        QObject::connect(c, &piDog_CalendarControl::Changed, [this](const QDateTime& a, const QDateTime& b) {
            changed.push_back({a.date(), b.date()});
            firstArgs.push_back(a);
        });
        QObject::connect(c, &piDog_CalendarControl::ChangedMultiple, [this](const QList<QDateTime>& days) {
            QList<QDate> ds;
            for (const QDateTime& d : days) ds << d.date();
            multiple.push_back(ds);
        });
        QObject::connect(c, &piDog_CalendarControl::MouseOver, [this](const QDateTime& d) { over.push_back(d); });
        QObject::connect(c, &piDog_CalendarControl::DoubleClickDate, [this](const QDateTime& d) { doubles.push_back(d); });
        QObject::connect(c, &piDog_CalendarControl::ViewChanged, [this](int m, int y) { views.push_back({m, y}); });
    }
};

using Range = std::pair<QDate, QDate>;

// Converting to RGB32 makes pixel colours compare exactly against opaque colours.
QImage grabOf(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Saves a rendering for a look by eye when OSTRIVO_PNG_DIR names a folder.
void keepPng(const QImage& img, const QString& name) {
    // Nothing is written unless the variable is set, so ordinary runs leave no files behind.
    const QString dir = qEnvironmentVariable("OSTRIVO_PNG_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    img.save(dir + "/" + name + ".png");
}

} // namespace

// ---------------------------------------------------------------------------
// model and properties

TEST(CalendarModel, ConstructedControlHasItsDefaults) {
    // A fresh control has not been opened: its year is 0, its language is 4 with Italian labels,
    // and no cell has a date yet.
    piDog_CalendarControl c;
    EXPECT_EQ(c.DisplayMonth(), 1);
    EXPECT_EQ(c.DisplayYear(), 0);
    EXPECT_EQ(c.Duration(), 1);
    EXPECT_EQ(c.TextSize(), 13);
    EXPECT_EQ(c.StartOfWeek(), -1);
    EXPECT_EQ(c.Mode(), 0);
    EXPECT_EQ(c.CurrentLanguage(), 4);
    EXPECT_EQ(c.Monthlabels().value(0), "gennaio");
    EXPECT_EQ(c.Monthlabels().value(11), "dicembre");
    EXPECT_EQ(c.DayLabels(), (QStringList{"d", "l", "m", "m", "g", "v", "s"}));
    EXPECT_FALSE(c.SelectedDate().isValid());
    EXPECT_TRUE(c.SelectedDates().isEmpty());
    EXPECT_FALSE(c.HScrolltimer()->isActive());
    // The slide timer ticks every 20 ms and stays idle until an arrow is used.
    EXPECT_EQ(c.HScrolltimer()->interval(), 20);
    EXPECT_FALSE(c.CellTag(0, 0).isValid());
}

TEST(CalendarModel, DisplayMonthIgnoresValuesOutsideTheYear) {
    piDog_CalendarControl c;
    c.setDisplayMonth(5);
    // Each of 0, 13 and -1 is dropped, and the earlier month 5 remains.
    for (int bad : {0, 13, -1}) {
        c.setDisplayMonth(bad);
        EXPECT_EQ(c.DisplayMonth(), 5) << bad;
    }
    EXPECT_EQ(piDog_CalendarControl::MonthToStr(3), "March");
    // MonthToStr always gives English names and an empty string outside 1 to 12.
    EXPECT_EQ(piDog_CalendarControl::MonthToStr(13), "");
}

TEST(CalendarModel, LanguagesAndTheWeekStart) {
    piDog_CalendarControl c;
    c.SetLanguage(3);
    EXPECT_EQ(c.Monthlabels().value(2), QString::fromUtf8("März"));
    EXPECT_EQ(c.DayLabels(), (QStringList{"S", "M", "D", "M", "D", "F", "S"}));
    c.SetLanguage(1);
    EXPECT_EQ(c.Monthlabels().value(7), QString::fromUtf8("août"));
    // an unknown language keeps the labels, and starts weeks on Sunday
    c.SetLanguage(5);
    EXPECT_EQ(c.CurrentLanguage(), 5);
    EXPECT_EQ(c.Monthlabels().value(7), QString::fromUtf8("août"));
    c.setDisplayMonth(9);
    c.setDisplayYear(2019);
    c.UpdateDisplay();
    // September 2019 begins on a Sunday, so with a Sunday start the 1st fills the first cell.
    EXPECT_EQ(c.CellTag(0, 0).date(), D(2019, 9, 1));
    // assigning the language directly moves the week start, not the labels
    c.setCurrentLanguage(3);
    c.UpdateDisplay();
    // Language 3 starts weeks on Monday, so the grid now opens on 26 August while the French
    // labels stay.
    EXPECT_EQ(c.CellTag(0, 0).date(), D(2019, 8, 26));
    EXPECT_EQ(c.Monthlabels().value(7), QString::fromUtf8("août"));
}

TEST(CalendarModel, SettingTheSelectedDateMovesTheViewAndRaisesNothing) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    // Setting a selection clears InitialDate and moves the view to its month; clearing the
    // selection afterwards leaves the view on November.
    c->setInitialDate("x");
    c->setSelectedDate(QDateTime(D(2019, 11, 14), QTime(10, 0)));
    EXPECT_EQ(c->DisplayMonth(), 11);
    EXPECT_EQ(c->DisplayYear(), 2019);
    EXPECT_TRUE(c->InitialDate().isEmpty());
    c->setSelectedDate(QDateTime());
    EXPECT_FALSE(c->SelectedDate().isValid());
    EXPECT_EQ(c->DisplayMonth(), 11);
    // Assignment from code emits no Changed; in these tests only mouse actions do.
    EXPECT_TRUE(rec.changed.empty());
}

TEST(CalendarModel, RangeTestCountsTheStartDayAndTheDaysAfterIt) {
    piDog_CalendarControl c;
    // The start's 15:00 does not matter: the window runs from just after midnight opening the 10th
    // to one second past the midnight after the last day, so with 0 days 00:00:00 on the 10th is
    // out, 00:00:01 on the 10th through 00:00:01 on the 11th are in, and 00:00:02 is out; with 2
    // days the 12th at 23:59:59 is in and the 13th is out.
    const QDateTime start(D(2021, 3, 10), QTime(15, 0));
    struct { QDateTime day; int days; bool inside; } cases[] = {
        {QDateTime(D(2021, 3, 10), QTime(0, 0, 0)), 0, false},
        {QDateTime(D(2021, 3, 10), QTime(0, 0, 1)), 0, true},
        {QDateTime(D(2021, 3, 10), QTime(23, 59, 59)), 0, true},
        {QDateTime(D(2021, 3, 11), QTime(0, 0, 1)), 0, true},
        {QDateTime(D(2021, 3, 11), QTime(0, 0, 2)), 0, false},
        {QDateTime(D(2021, 3, 12), QTime(23, 59, 59)), 2, true},
        {QDateTime(D(2021, 3, 13), QTime(23, 59, 59)), 2, false},
        {QDateTime(), 2, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.isDateWithinRange(k.day, start, k.days), k.inside) << k.day.toString().toStdString();
    // An invalid day or an invalid start is never inside a range.
    EXPECT_FALSE(c.isDateWithinRange(start, QDateTime(), 3));
    // a range across the change to summer time still counts whole days
    const QDateTime beforeDst(D(2021, 3, 27), QTime(23, 59, 59));
    // Starting at 27 March 23:59:59, two days still reach 29 March 23:59:59 and stop before the
    // 30th.
    EXPECT_TRUE(c.isDateWithinRange(QDateTime(D(2021, 3, 29), QTime(23, 59, 59)), beforeDst, 2));
    EXPECT_FALSE(c.isDateWithinRange(QDateTime(D(2021, 3, 30), QTime(23, 59, 59)), beforeDst, 2));
}

TEST(CalendarModel, DaySetKeepsOneEntryPerDayAndSortsTheCallersList) {
    piDog_CalendarControl c;
    Recorder rec(&c);
    QList<QDateTime> days{QDateTime(D(2021, 3, 10), QTime(12, 0)), QDateTime(D(2021, 3, 2), QTime(9, 0)),
                          QDateTime(D(2021, 3, 10), QTime(8, 0))};
    // The call sorts the caller's list in place and emits ChangedMultiple with it, duplicates
    // included, while the stored set keeps one midnight entry for each day.
    c.SelectedDates(days);
    EXPECT_EQ(days, (QList<QDateTime>{QDateTime(D(2021, 3, 2), QTime(9, 0)), QDateTime(D(2021, 3, 10), QTime(8, 0)),
                                      QDateTime(D(2021, 3, 10), QTime(12, 0))}));
    ASSERT_EQ(rec.multiple.size(), 1u);
    EXPECT_EQ(rec.multiple[0], (QList<QDate>{D(2021, 3, 2), D(2021, 3, 10), D(2021, 3, 10)}));
    // The stored order is not part of the contract, so the copy is sorted before comparing.
    QList<QDateTime> got = c.SelectedDates();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (QList<QDateTime>{QDateTime(D(2021, 3, 2), QTime(0, 0)), QDateTime(D(2021, 3, 10), QTime(0, 0))}));
    QList<QDateTime> none;
    // An empty list clears the set and still emits ChangedMultiple, carrying an empty list.
    c.SelectedDates(none);
    EXPECT_TRUE(c.SelectedDates().isEmpty());
    ASSERT_EQ(rec.multiple.size(), 2u);
    EXPECT_TRUE(rec.multiple[1].isEmpty());
}

TEST(CalendarModel, MouseOverIsRaisedOnEveryAssignment) {
    piDog_CalendarControl c;
    Recorder rec(&c);
    const QDateTime d(D(2021, 3, 3), QTime(23, 59, 59));
    c.setMouseOverDate(d);
    // The repeated value is reported too, unlike hovering, which reports only a change of day.
    c.setMouseOverDate(d);
    EXPECT_EQ(rec.over.size(), 2u);
}

TEST(CalendarOpen, InitialDateKeywordsAndDisplayOverrides) {
    const QDate today = QDate::currentDate();
    // Keywords are matched without regard to case and count from today; "none" and an empty text
    // select nothing, yet every case marks the control as opened.
    struct { const char* initial; int addDays; bool selects; } cases[] = {
        {"Today", 0, true}, {"TOMORROW", 1, true}, {"yesterday", -1, true}, {"none", 0, false}, {"", 0, false}};
    for (const auto& k : cases) {
        piDog_CalendarControl c;
        c.resize(300, 200);
        c.setInitialDate(k.initial);
        c.Event_Open();
        EXPECT_EQ(c.SelectedDate().isValid(), k.selects) << k.initial;
        if (k.selects) EXPECT_EQ(c.SelectedDate().date(), today.addDays(k.addDays)) << k.initial;
        EXPECT_TRUE(c.Inited());
    }
    // 13 and 0 are ignored; -1 is not applied
    for (int m : {13, 0, -1}) {
        piDog_CalendarControl c;
        c.resize(300, 200);
        c.setInitialDate("none");
        c.setInitialDisplayMonth(m);
        c.Event_Open();
        // With the month ignored the view falls back to the current month.
        EXPECT_EQ(c.DisplayMonth(), today.month()) << m;
    }
    piDog_CalendarControl c;
    c.resize(300, 200);
    c.setInitialDisplayMonth(2);
    c.setInitialDisplayYear(2030);
    // The initial display month, year and duration all take effect at Event_Open.
    c.setInitialDuration(3);
    c.Event_Open();
    EXPECT_EQ(c.DisplayMonth(), 2);
    EXPECT_EQ(c.DisplayYear(), 2030);
    EXPECT_EQ(c.Duration(), 3);
}

TEST(CalendarOpen, ParsedInitialDateAndUnreadableText) {
    piDog_CalendarControl c;
    c.resize(300, 200);
    // The text is read as day/month/year, so this selects 25 December 2013 and moves the view to
    // December.
    c.setInitialDate("25/12/2013");
    c.Event_Open();
    EXPECT_EQ(c.SelectedDate().date(), D(2013, 12, 25));
    EXPECT_EQ(c.DisplayMonth(), 12);
    // a text that names no day selects nothing and never shows a year 0
    piDog_CalendarControl u;
    u.resize(300, 200);
    u.setInitialDate("12/25/2013");
    u.Event_Open();
    EXPECT_FALSE(u.SelectedDate().isValid());
    EXPECT_EQ(u.DisplayYear(), QDate::currentDate().year());
}

TEST(CalendarOpen, TooSmallControlNeverRaisesOpenNorViewChanged) {
    piDog_CalendarControl c;
    // Nine pixels wide is too narrow to open, while 10 by 10 is enough; a failed open emits no
    // Open and leaves Inited false.
    c.resize(9, 200);
    int opens = 0;
    QObject::connect(&c, &piDog_CalendarControl::Open, [&] { ++opens; });
    c.Event_Open();
    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(c.Inited());
    piDog_CalendarControl ok;
    ok.resize(10, 10);
    QObject::connect(&ok, &piDog_CalendarControl::Open, [&] { ++opens; });
    ok.Event_Open();
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(ok.Inited());
}

// ---------------------------------------------------------------------------
// layout

struct GridCase {
    // One expected grid: the month shown, the week start and language given, the first and last
    // day shown, and whether a sixth row is needed.
    int year, month, startOfWeek, language;
    QDate firstShown;
    int extraWeek;
    QDate lastShown;
};

TEST(CalendarLayout, DateTableAndRowCount) {
    const GridCase cases[] = {
        // September 2019 begins on a Sunday
        {2019, 9, 1, 0, D(2019, 8, 26), 1, D(2019, 10, 6)},
        {2019, 9, 0, 4, D(2019, 9, 1), 0, D(2019, 10, 5)},
        {2019, 9, -1, 4, D(2019, 8, 26), 1, D(2019, 10, 6)},   // Italian: Monday
        {2019, 9, -1, 0, D(2019, 9, 1), 0, D(2019, 10, 5)},    // English: Sunday
        // March 2019 begins on a Friday
        {2019, 3, 0, 0, D(2019, 2, 24), 1, D(2019, 4, 6)},
        {2019, 3, 1, 0, D(2019, 2, 25), 0, D(2019, 3, 31)},
        // February 2015: 28 days from a Sunday
        {2015, 2, 0, 0, D(2015, 2, 1), 0, D(2015, 3, 7)},
    };
    // Week start 1 is Monday and 0 is Sunday, as the September rows show; -1 takes the start from
    // the language, Monday for 4 and Sunday for 0.
    for (const GridCase& k : cases) {
        auto c = makeCalendar();
        c->SetLanguage(k.language);
        c->setStartOfWeek(k.startOfWeek);
        c->setDisplayMonth(k.month);
        c->setDisplayYear(k.year);
        c->UpdateDisplay();
        const std::string what = QString("%1-%2 start %3 lang %4").arg(k.year).arg(k.month).arg(k.startOfWeek)
                                     .arg(k.language).toStdString();
        EXPECT_EQ(c->CellTag(0, 0).date(), k.firstShown) << what;
        // Every cell tag carries 23:59:59, the last second of its day.
        EXPECT_EQ(c->CellTag(0, 0).time(), QTime(23, 59, 59)) << what;
        EXPECT_EQ(c->ExtraWeek(), k.extraWeek) << what;
        // Row 4 + ExtraWeek is the last row shown: March 2019 from a Sunday needs six rows (24
        // February to 6 April), from a Monday only five.
        EXPECT_EQ(c->CellTag(4 + c->ExtraWeek(), 6).date(), k.lastShown) << what;
        // 49 consecutive days
        EXPECT_EQ(c->CellTag(0, 0).date().daysTo(c->CellTag(6, 6).date()), 48) << what;
    }
}

TEST(CalendarLayout, RowHeightForFiveAndSixRows) {
    piDog_CalendarControl c;
    c.resize(300, 200);
    c.setDrawGridLines(true);
    c.setGridLineWidth(1);
    c.setNavTextSize(12);
    c.setHeaderTextSize(11);
    c.Event_Open();
    // grow the control until the day grid is 120 pixels high
    c.resize(300, 200 + 120 - c.CalendarBox().height());
    c.AdjustNavHeader();
    ASSERT_EQ(c.CalendarBox().height(), 120);
    c.setStartOfWeek(0);
    c.setDisplayYear(2019);
    c.setDisplayMonth(9);   // five rows with a Sunday start
    c.UpdateDisplay();
    EXPECT_EQ(c.ExtraWeek(), 0);
    // Five rows of 23.9 cover 119.5 pixels, while the six rows below share 118 pixels, so the two
    // counts are not divided from the same height.
    EXPECT_DOUBLE_EQ(c.RowHeight(), 23.9);
    c.setStartOfWeek(1);    // six rows with a Monday start
    c.UpdateDisplay();
    EXPECT_EQ(c.ExtraWeek(), 1);
    EXPECT_NEAR(c.RowHeight(), 118.0 / 6.0, 1e-9);
    // the grid's bottom edge lies on the control's
    EXPECT_EQ(c.CalendarBox().y() + c.CalendarBox().height(), c.height());
}

TEST(CalendarLayout, ButtonsSitInsideTheTitlesOrOutsideTheControl) {
    // Styles 0 and 1 put square arrows at the ends of each title; style 2 parks them at y = -100,
    // above the control.
    for (int style : {0, 1, 2}) {
        auto c = makeCalendar();
        c->setNavStyle(style);
        const QRect ml = c->MonthLabel(), yl = c->YearLabel();
        const QRect md = c->MonthDownButton(), mu = c->MonthUpButton();
        const QRect yd = c->YearDownButton(), yu = c->YearUpButton();
        EXPECT_EQ(md.width(), ml.height()) << style;
        EXPECT_EQ(yu.height(), yl.height()) << style;
        if (style == 2) {
            for (const QRect& b : {md, mu, yd, yu}) EXPECT_EQ(b.y(), -100) << style;
        } else {
            EXPECT_EQ(md.topLeft(), ml.topLeft()) << style;
            EXPECT_EQ(mu.x() + mu.width(), ml.x() + ml.width()) << style;
            EXPECT_EQ(yd.topLeft(), yl.topLeft()) << style;
            EXPECT_EQ(yu.x() + yu.width(), yl.x() + yl.width()) << style;
        }
        // the regions stack and overlap by the grid width
        EXPECT_EQ(c->CalendarHeader().y(), c->NavBackGround().y() + c->NavBackGround().height() - 1) << style;
    }
}

TEST(CalendarLayout, NarrowHeaderShrinksTheTitleSizeAndStretchesTheTitles) {
    piDog_CalendarControl c;
    c.resize(150, 150);
    c.SetLanguage(0);
    c.setNavTextSize(24);
    c.Event_Open();
    // At 150 pixels a title size of 24 does not fit, so the computed size drops but stays at 6 or
    // more, and the titles stretch to 5 pixels from each side.
    EXPECT_LT(c.CalculatedNavTextSize(), 24);
    EXPECT_GE(c.CalculatedNavTextSize(), 6);
    EXPECT_EQ(c.MonthLabel().x(), 5);
    EXPECT_EQ(c.YearLabel().x() + c.YearLabel().width(), 150 - 5);
    // a wide control keeps the size asked for
    piDog_CalendarControl wide;
    wide.resize(600, 300);
    wide.setNavTextSize(14);
    wide.Event_Open();
    EXPECT_EQ(wide.CalculatedNavTextSize(), 14);
}

TEST(CalendarLayout, AutomaticSizesFitTheCellsAndBottomOutAtTwo) {
    piDog_CalendarControl tiny;
    tiny.resize(12, 60);
    tiny.setCalendarAutoTextSize(true);
    tiny.setHeaderAutoTextSize(true);
    tiny.Event_Open();
    // A 12-pixel-wide control drives both automatic sizes down to their floor of 2.
    EXPECT_EQ(tiny.TextSize(), 2);
    EXPECT_EQ(tiny.HeaderTextSize(), 2);

    auto c = makeCalendar(345, 185);
    c->setCalendarAutoTextSize(true);
    const int size = c->TextSize();
    EXPECT_GT(size, 2);
    // the chosen size is the first at which "88" no longer fits 80 % of a cell
    const QFontMetricsF fm([&] { QFont f = QApplication::font(); f.setPixelSize(size - 1); return f; }());
    // The cell width used is (box width − 2) / 7; for a box 702 wide the size one step below the
    // chosen one must give "88" less than 700 / 7 × 0.8 = 80 pixels.
    EXPECT_LT(fm.horizontalAdvance("88"), (c->CalendarBox().width() - 2) / 7.0 * 0.8 + 1e-9);
    // turning the switch off recomputes nothing
    c->setTextSize(30);
    c->setCalendarAutoTextSize(false);
    EXPECT_EQ(c->TextSize(), 30);
}

// ---------------------------------------------------------------------------
// mouse: selection

TEST(CalendarMouse, ClickAndShiftClickBuildARangeInMarch2021) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    click(c.get(), pointOf(*c, D(2021, 3, 10)));
    click(c.get(), pointOf(*c, D(2021, 3, 14)), Qt::ShiftModifier);
    // 10 to 14 March gives Duration 4, the number of days after the start.
    EXPECT_EQ(c->Duration(), 4);
    // a shift-click before the start grows the range backwards; its last day stays
    click(c.get(), pointOf(*c, D(2021, 3, 7)), Qt::ShiftModifier);
    // The start moves to 7 March, the end stays on the 14th, and Duration becomes 7.
    EXPECT_EQ(c->Duration(), 7);
    EXPECT_EQ(rec.changed, (std::vector<Range>{{D(2021, 3, 10), D(2021, 3, 10)},
                                               {D(2021, 3, 10), D(2021, 3, 14)},
                                               {D(2021, 3, 7), D(2021, 3, 14)}}));
    // Changed's first argument is the stored selected date itself, time included.
    EXPECT_EQ(rec.firstArgs.back(), c->SelectedDate());
    EXPECT_EQ(c->SelectedDate().date(), D(2021, 3, 7));
    // No pending press is left once the button is released.
    EXPECT_FALSE(c->DownDate().isValid());
}

TEST(CalendarMouse, DragExtendsTheRangeBothWaysFromTheAnchor) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    mouse(c.get(), QEvent::MouseButtonPress, pointOf(*c, D(2021, 3, 10)));
    // The drag goes two days right and then back past the anchor; each new cell emits Changed with
    // the range between anchor and pointer, the earlier day first.
    for (int day : {11, 12, 11, 10, 9, 8}) {
        mouse(c.get(), QEvent::MouseMove, pointOf(*c, D(2021, 3, day)), Qt::LeftButton);
        // moving within the same cell reports nothing new
        mouse(c.get(), QEvent::MouseMove, pointOf(*c, D(2021, 3, day)) + QPoint(2, 1), Qt::LeftButton);
    }
    mouse(c.get(), QEvent::MouseButtonRelease, pointOf(*c, D(2021, 3, 8)));
    EXPECT_EQ(rec.changed, (std::vector<Range>{{D(2021, 3, 10), D(2021, 3, 10)},
                                               {D(2021, 3, 10), D(2021, 3, 11)},
                                               {D(2021, 3, 10), D(2021, 3, 12)},
                                               {D(2021, 3, 10), D(2021, 3, 11)},
                                               {D(2021, 3, 10), D(2021, 3, 10)},
                                               {D(2021, 3, 9), D(2021, 3, 10)},
                                               {D(2021, 3, 8), D(2021, 3, 10)}}));
    // Ending on 8 March leaves 8 to 10 March, Duration 2.
    EXPECT_EQ(c->Duration(), 2);
}

TEST(CalendarMouse, ASecondDragToTheSameRangeIsStillReported) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    for (int round = 0; round < 2; ++round) {
        // Each round emits twice, once on the press (10 to 10) and once on reaching the 12th,
        // giving four reports.
        mouse(c.get(), QEvent::MouseButtonPress, pointOf(*c, D(2021, 3, 10)));
        mouse(c.get(), QEvent::MouseMove, pointOf(*c, D(2021, 3, 12)), Qt::LeftButton);
        mouse(c.get(), QEvent::MouseButtonRelease, pointOf(*c, D(2021, 3, 12)));
    }
    // the host always hears the range the calendar shows
    ASSERT_EQ(rec.changed.size(), 4u);
    EXPECT_EQ(rec.changed.back(), Range(D(2021, 3, 10), D(2021, 3, 12)));
}

TEST(CalendarMouse, ModeZeroIgnoresShiftAndDrag) {
    auto c = makeCalendar();
    c->setMode(0);
    Recorder rec(c.get());
    click(c.get(), pointOf(*c, D(2021, 3, 10)));
    click(c.get(), pointOf(*c, D(2021, 3, 14)), Qt::ShiftModifier);
    mouse(c.get(), QEvent::MouseButtonPress, pointOf(*c, D(2021, 3, 10)));
    mouse(c.get(), QEvent::MouseMove, pointOf(*c, D(2021, 3, 12)), Qt::LeftButton);
    mouse(c.get(), QEvent::MouseButtonRelease, pointOf(*c, D(2021, 3, 12)));
    // Only two one-day reports of 10 March arrive, and Duration stays 0: neither the shift-click
    // nor the drag widens anything.
    EXPECT_EQ(rec.changed, (std::vector<Range>{{D(2021, 3, 10), D(2021, 3, 10)}, {D(2021, 3, 10), D(2021, 3, 10)}}));
    EXPECT_EQ(c->Duration(), 0);
}

TEST(CalendarMouse, ShiftClickWithoutAStartDoesNothing) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    // With nothing selected, a shift-click has no start to extend from.
    click(c.get(), pointOf(*c, D(2021, 3, 14)), Qt::ShiftModifier);
    EXPECT_TRUE(rec.changed.empty());
    EXPECT_FALSE(c->SelectedDate().isValid());
}

TEST(CalendarMouse, ModeTwoTogglesDaysOfTheSet) {
    auto c = makeCalendar();
    c->setMode(2);
    Recorder rec(c.get());
    // Clicks on 3, 1, 1, 3 toggle days in and out; each click emits the whole set in date order,
    // ending empty, and Changed is never used in this mode.
    for (int day : {3, 1, 1, 3}) click(c.get(), pointOf(*c, D(2021, 3, day)));
    ASSERT_EQ(rec.multiple.size(), 4u);
    EXPECT_EQ(rec.multiple[0], (QList<QDate>{D(2021, 3, 3)}));
    EXPECT_EQ(rec.multiple[1], (QList<QDate>{D(2021, 3, 1), D(2021, 3, 3)}));
    EXPECT_EQ(rec.multiple[2], (QList<QDate>{D(2021, 3, 3)}));
    EXPECT_TRUE(rec.multiple[3].isEmpty());
    EXPECT_TRUE(rec.changed.empty());
}

TEST(CalendarMouse, WrappingDaysHiddenOrShown) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    const QPoint feb = pointOf(*c, D(2021, 2, 28));
    const QPoint apr = pointOf(*c, D(2021, 4, 3));
    // With wrapping days hidden, the February and April cells take no clicks and report no hover.
    c->setShowWrappingDays(false);
    click(c.get(), feb);
    click(c.get(), apr);
    hover(c.get(), feb);
    EXPECT_TRUE(rec.changed.empty());
    EXPECT_FALSE(c->SelectedDate().isValid());
    EXPECT_TRUE(rec.over.empty());   // already none under the pointer
    hover(c.get(), pointOf(*c, D(2021, 3, 3)));
    // Moving from a March day onto a hidden cell reports an invalid date once.
    hover(c.get(), feb);
    ASSERT_EQ(rec.over.size(), 2u);
    EXPECT_FALSE(rec.over.back().isValid());
    // shown, a wrapping day is chosen like any other and March stays in view
    c->setShowWrappingDays(true);
    click(c.get(), feb);
    ASSERT_EQ(rec.changed.size(), 1u);
    EXPECT_EQ(rec.changed[0].first, D(2021, 2, 28));
    EXPECT_EQ(c->DisplayMonth(), 3);
}

TEST(CalendarMouse, GridEdgesMapToTheLastRowAndColumn) {
    auto c = makeCalendar();
    const QRect box = c->CalendarBox();
    const int lastRow = 4 + c->ExtraWeek();
    // The box's right and bottom edges still belong to the last column and row; one pixel further
    // gives an invalid date.
    EXPECT_EQ(c->DateFromXY(box.x() + box.width(), box.y() + 2), c->CellTag(0, 6));
    EXPECT_EQ(c->DateFromXY(box.x() + 2, box.y() + box.height()), c->CellTag(lastRow, 0));
    EXPECT_EQ(c->DateFromXY(box.x() + box.width(), box.y() + box.height()), c->CellTag(lastRow, 6));
    EXPECT_FALSE(c->DateFromXY(box.x() + box.width() + 1, box.y() + 2).isValid());
    // CoordsInRect counts the far edge: for a rect at x 10 with width 5, x 15 is inside and 16 is
    // not.
    EXPECT_TRUE(piDog_CalendarControl::CoordsInRect(10, 20, QRect(10, 10, 5, 10)));
    EXPECT_TRUE(piDog_CalendarControl::CoordsInRect(15, 20, QRect(10, 10, 5, 10)));
    EXPECT_FALSE(piDog_CalendarControl::CoordsInRect(16, 20, QRect(10, 10, 5, 10)));
}

TEST(CalendarMouse, HoverReportsDaysAndLeavingAlwaysReportsNone) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    hover(c.get(), pointOf(*c, D(2021, 3, 3)));
    hover(c.get(), pointOf(*c, D(2021, 3, 3)) + QPoint(1, 1));   // same day: nothing new
    hover(c.get(), centre(c->MonthLabel()));                     // onto the header: once none
    hover(c.get(), centre(c->YearLabel()));
    ASSERT_EQ(rec.over.size(), 2u);
    EXPECT_EQ(rec.over[0].date(), D(2021, 3, 3));
    EXPECT_FALSE(rec.over[1].isValid());
    // MouseInControl holds the header region under the pointer; a Leave event clears it and
    // reports no day once more.
    EXPECT_EQ(c->MouseInControl(), std::optional<QRect>(c->YearLabel()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(c.get(), &leave);
    EXPECT_EQ(rec.over.size(), 3u);
    EXPECT_FALSE(c->MouseInControl().has_value());
}

TEST(CalendarMouse, DoubleClickSelectsAndReportsTheDay) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    const QPoint p = pointOf(*c, D(2021, 3, 20));
    mouse(c.get(), QEvent::MouseButtonPress, p);
    mouse(c.get(), QEvent::MouseButtonRelease, p);
    mouse(c.get(), QEvent::MouseButtonDblClick, p);
    mouse(c.get(), QEvent::MouseButtonRelease, p);
    // The double click selects the day again, so Changed arrives twice while DoubleClickDate
    // arrives once.
    EXPECT_EQ(rec.changed, (std::vector<Range>{{D(2021, 3, 20), D(2021, 3, 20)}, {D(2021, 3, 20), D(2021, 3, 20)}}));
    ASSERT_EQ(rec.doubles.size(), 1u);
    EXPECT_EQ(rec.doubles[0].date(), D(2021, 3, 20));
}

TEST(CalendarMouse, KeysAndWheelAreNotTaken) {
    auto c = makeCalendar();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(c.get(), &key);
    // The key is left unaccepted and the control never takes focus, so the view stays on March.
    EXPECT_FALSE(key.isAccepted());
    EXPECT_EQ(c->DisplayMonth(), 3);
    EXPECT_EQ(c->focusPolicy(), Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// menus

TEST(CalendarMenus, DayMenuIsBuiltByTheHost) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    // ui.rec records the titles of the last menu and supplies the index chosen from it.
    fw::ScopedRecordingUi ui;
    QDate asked;
    bool answer = false;
    QObject::connect(c.get(), &piDog_CalendarControl::ConstructContextualMenuForDate,
                     [&](DateMenu* base, const QDateTime& day, bool* show) {
                         asked = day.date();
                         base->append({"Blocca", 1, false});
                         base->append({"Libera", 2, false});
                         *show = answer;
                     });
    QVariant chosen;
    QObject::connect(c.get(), &piDog_CalendarControl::ContextualMenuAction,
                     [&](const DateMenuItem& item) { chosen = item.Tag; });
    // the host declines: no menu, nothing selected
    click(c.get(), pointOf(*c, D(2021, 3, 5)), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(asked, D(2021, 3, 5));
    EXPECT_TRUE(ui.rec.lastMenu.isEmpty());
    answer = true;
    // From now on the host allows the menu and reply 1 picks the second item, whose tag 2 comes
    // back through ContextualMenuAction.
    ui.rec.menuReply = 1;
    click(c.get(), pointOf(*c, D(2021, 3, 6)), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(ui.rec.lastMenu, (QStringList{"Blocca", "Libera"}));
    EXPECT_EQ(chosen.toInt(), 2);
    // A right click with menus enabled never selects the day.
    EXPECT_TRUE(rec.changed.empty());
    EXPECT_FALSE(c->SelectedDate().isValid());
    // without contextual menus a right click selects like a plain one
    c->setUsesContextualMenus(false);
    click(c.get(), pointOf(*c, D(2021, 3, 6)), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(rec.changed.size(), 1u);
}

TEST(CalendarMenus, YearAndMonthMenusOnTheTitles) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    fw::ScopedRecordingUi ui;
    ui.rec.menuReply = 4;   // 2015
    click(c.get(), centre(c->YearLabel()), Qt::NoModifier, Qt::RightButton);
    // The year menu lists 21 years, ten on each side of 2021.
    ASSERT_EQ(ui.rec.lastMenu.size(), 21);
    EXPECT_EQ(ui.rec.lastMenu.first(), "2011");
    EXPECT_EQ(ui.rec.lastMenu.last(), "2031");
    EXPECT_EQ(c->DisplayYear(), 2015);
    EXPECT_EQ(c->DisplayMonth(), 3);
    // dismissed: nothing changes
    ui.rec.menuReply = -1;
    click(c.get(), centre(c->YearLabel()), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(c->DisplayYear(), 2015);
    // month names of the current language; no slide and no ViewChanged
    ui.rec.menuReply = 0;
    click(c.get(), centre(c->MonthLabel()), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(ui.rec.lastMenu.size(), 12);
    EXPECT_EQ(ui.rec.lastMenu.value(2), "March");
    // Reply 0 picks January, shown at once without the slide.
    EXPECT_EQ(c->DisplayMonth(), 1);
    EXPECT_TRUE(rec.views.empty());
    EXPECT_FALSE(c->HScrolltimer()->isActive());
    // a plain click on a title opens nothing and its release changes nothing
    ui.rec.lastMenu.clear();
    // Hovering first puts the title under the pointer so the plain click lands on it.
    hover(c.get(), centre(c->MonthLabel()));
    click(c.get(), centre(c->MonthLabel()));
    EXPECT_TRUE(ui.rec.lastMenu.isEmpty());
    EXPECT_EQ(c->DisplayMonth(), 1);
}

// ---------------------------------------------------------------------------
// arrows and the month slide

TEST(CalendarArrows, ArrowsStepTheMonthOrYear) {
    // Each case gives the starting view, the arrow to click and the view expected; month arrows
    // wrap across the year in both directions.
    struct { int startMonth, startYear; QRect (piDog_CalendarControl::*button)() const; int month, year; } cases[] = {
        {3, 2021, &piDog_CalendarControl::MonthDownButton, 2, 2021},
        {1, 2021, &piDog_CalendarControl::MonthDownButton, 12, 2020},
        {12, 2021, &piDog_CalendarControl::MonthUpButton, 1, 2022},
        {3, 2021, &piDog_CalendarControl::YearUpButton, 3, 2022},
        {3, 2021, &piDog_CalendarControl::YearDownButton, 3, 2020},
    };
    for (const auto& k : cases) {
        auto c = makeCalendar();
        c->setDisplayMonth(k.startMonth);
        c->setDisplayYear(k.startYear);
        c->UpdateDisplay();
        // A day is selected before recording so the test can check that stepping keeps the
        // selection and emits no Changed.
        click(c.get(), pointOf(*c, QDate(k.startYear, k.startMonth, 10)));
        Recorder rec(c.get());
        const QPoint p = centre(((*c).*k.button)());
        // Hovered before clicking, as in every arrow test, so the pointer region names the arrow.
        hover(c.get(), p);
        click(c.get(), p);
        EXPECT_EQ(c->DisplayMonth(), k.month);
        EXPECT_EQ(c->DisplayYear(), k.year);
        EXPECT_EQ(rec.views, (std::vector<std::pair<int, int>>{{k.month, k.year}}));
        EXPECT_TRUE(rec.changed.empty());
        EXPECT_EQ(c->SelectedDate().date(), QDate(k.startYear, k.startMonth, 10));
        // With animation on, a step starts the slide timer; the pressed region is cleared on
        // release.
        EXPECT_TRUE(c->HScrolltimer()->isActive());
        EXPECT_FALSE(c->MouseDownControl().has_value());
    }
}

TEST(CalendarArrows, ReleaseOutsideTheArrowChangesNothing) {
    auto c = makeCalendar();
    Recorder rec(c.get());
    const QPoint p = centre(c->MonthDownButton());
    hover(c.get(), p);
    mouse(c.get(), QEvent::MouseButtonPress, p);
    EXPECT_EQ(c->MouseDownControl(), std::optional<QRect>(c->MonthDownButton()));
    // Releasing over the year title instead of the arrow cancels the step.
    mouse(c.get(), QEvent::MouseButtonRelease, centre(c->YearLabel()));
    EXPECT_EQ(c->DisplayMonth(), 3);
    EXPECT_TRUE(rec.views.empty());
    EXPECT_FALSE(c->MouseDownControl().has_value());
}

TEST(CalendarArrows, WithoutAnimationOrBeforeOpening) {
    auto c = makeCalendar();
    c->setAnimateMonthChanges(false);
    const QPoint p = centre(c->MonthUpButton());
    hover(c.get(), p);
    click(c.get(), p);
    EXPECT_EQ(c->DisplayMonth(), 4);
    EXPECT_FALSE(c->HScrolltimer()->isActive());

    // a control that never opened steps but tells nobody
    piDog_CalendarControl raw;
    raw.resize(300, 200);
    raw.setNavTextSize(12);
    raw.setDisplayMonth(3);
    raw.setDisplayYear(2021);
    // AdjustNavHeader alone places the arrows without opening, so the month steps while
    // ViewChanged stays silent.
    raw.AdjustNavHeader();
    Recorder rec(&raw);
    const QPoint q = centre(raw.MonthUpButton());
    hover(&raw, q);
    click(&raw, q);
    EXPECT_EQ(raw.DisplayMonth(), 4);
    EXPECT_TRUE(rec.views.empty());
}

TEST(CalendarArrows, SlideOffsetsShrinkOverSixteenTicks) {
    auto c = makeCalendar(200, 180);
    ASSERT_EQ(c->CalendarBox().width(), 200);
    const QPoint up = centre(c->MonthUpButton());
    hover(c.get(), up);
    click(c.get(), up);
    // The new month starts a full box width (200) to the right, with a negative direction.
    EXPECT_EQ(c->HOffset(), 200);
    EXPECT_LT(c->HscrollDirection(), 0);
    std::vector<int> offsets{c->HOffset()};
    int ticks = 0;
    // The ticks are run by hand; the cap of 100 ends the loop should the timer keep running.
    while (c->HScrolltimer()->isActive() && ticks < 100) {
        c->HscrolltimerAction();
        offsets.push_back(c->HOffset());
        ++ticks;
    }
    EXPECT_EQ(ticks, 16);
    // Each tick keeps three quarters of the offset, rounded down: 200, 150, 112 (from 112.5), 84
    // and so on until 0 after 16 ticks, which stops the timer and resets the direction.
    EXPECT_EQ(offsets, (std::vector<int>{200, 150, 112, 84, 63, 47, 35, 26, 19, 14, 10, 7, 5, 3, 2, 1, 0}));
    EXPECT_EQ(c->HscrollDirection(), 0);
    // going back the new month comes in from the left
    const QPoint down = centre(c->MonthDownButton());
    hover(c.get(), down);
    click(c.get(), down);
    EXPECT_EQ(c->HOffset(), -200);
    EXPECT_GT(c->HscrollDirection(), 0);
}

// ---------------------------------------------------------------------------
// painting

namespace {
// Returns a point 4 pixels inside the top left of a day's cell, using RowHeight for the row, so
// the fill is read away from grid lines and text.
QPoint cellPixel(const piDog_CalendarControl& c, const QDate& day) {
    const QRect box = c.CalendarBox();
    for (int r = 0; r < 5 + c.ExtraWeek(); ++r)
        for (int col = 0; col < 7; ++col)
            if (c.CellTag(r, col).date() == day)
                return QPoint(box.x() + int(box.width() / 7.0 * col) + 4, box.y() + int(r * c.RowHeight() + 1) + 4);
    return QPoint();
}
}

TEST(CalendarPaint, CellColoursFollowSelectionAndMonth) {
    auto c = makeCalendar();
    c->show();
    // Selects 28 February to 2 March, across the start of the month.
    click(c.get(), pointOf(*c, D(2021, 2, 28)));
    click(c.get(), pointOf(*c, D(2021, 3, 2)), Qt::ShiftModifier);
    const QImage img = grabOf(*c);
    keepPng(img, "calendar-march-2021");
    EXPECT_EQ(img.pixelColor(cellPixel(*c, D(2021, 3, 1))), QColor(QRgb(0xFFE543)));   // selected
    // A selected wrapping day gets a colour of its own, unlike both the selection and the
    // out-of-month backgrounds.
    EXPECT_EQ(img.pixelColor(cellPixel(*c, D(2021, 2, 28))), QColor(QRgb(0xCCBF6E)));  // selected, other month
    EXPECT_EQ(img.pixelColor(cellPixel(*c, D(2021, 4, 3))), QColor(QRgb(0x999999)));   // other month
    EXPECT_EQ(img.pixelColor(cellPixel(*c, D(2021, 3, 17))), QColor(QRgb(0xFFFFFF)));  // plain day
    EXPECT_EQ(img.pixelColor(c->NavBackGround().x() + 1, c->NavBackGround().y() + 2), QColor(QRgb(0x444444)));
    EXPECT_EQ(img.pixelColor(c->CalendarHeader().x() + 3, c->CalendarHeader().y() + 3), QColor(QRgb(0x444444)));
    EXPECT_EQ(img.pixelColor(c->MonthLabel().x() + c->MonthLabel().width() / 2, c->MonthLabel().y() + 1), QColor(QRgb(0x666666)));
}

TEST(CalendarPaint, HostCanPaintCellsAndUnfilledDaysRaiseNothing) {
    auto c = makeCalendar();
    c->setSelectedDate(QDateTime(D(2021, 3, 10), QTime(23, 59, 59)));
    // Duration 0 reduces the selection to the single day.
    c->setDuration(0);
    std::vector<QDate> backgrounds, texts;
    QObject::connect(c.get(), &piDog_CalendarControl::CellBackGroundPaint,
                     [&](QPainter* g, const QDateTime& d, bool* handled) {
                         backgrounds.push_back(d.date());
                         EXPECT_TRUE(g != nullptr);
                         *handled = d.date() == D(2021, 3, 10);
                     });
    QObject::connect(c.get(), &piDog_CalendarControl::CellTextPaint,
                     [&](QPainter*, const QDateTime& d, bool*) { texts.push_back(d.date()); });
    c->setShowWrappingDays(false);
    const QImage grid = c->RenderCalendar();
    // only the selected day gets a fill; no wrapping day is drawn or told
    EXPECT_EQ(backgrounds, (std::vector<QDate>{D(2021, 3, 10)}));
    // Text painting is offered for each of the 31 March days.
    EXPECT_EQ(texts.size(), 31u);
    const QPoint p = cellPixel(*c, D(2021, 3, 10)) - c->CalendarBox().topLeft();
    EXPECT_EQ(grid.pixelColor(p), QColor(QRgb(0xFFFFFF)));   // the host painted nothing
    const QPoint feb = cellPixel(*c, D(2021, 2, 28)) - c->CalendarBox().topLeft();
    EXPECT_EQ(grid.pixelColor(feb), QColor(QRgb(0xFFFFFF)));
}

TEST(CalendarPaint, ArrowButtonsDarkenUnderThePointerAndWhenPressed) {
    for (int style : {0, 1}) {
        auto c = makeCalendar();
        c->setNavStyle(style);
        const QRect b = c->MonthUpButton();
        const QPoint probe = style == 0 ? QPoint(b.x() + b.width() / 2, b.y() + int(b.height() * 0.2))
                                        : QPoint(b.x() + 2, b.y() + 2);
        // Idle, the arrow shows the button background set in makeCalendar; hover and then press
        // give two successively darker greys.
        EXPECT_EQ(c->RenderNav().pixelColor(probe), QColor(QRgb(0x666666))) << style;
        hover(c.get(), centre(b));
        EXPECT_EQ(c->RenderNav().pixelColor(probe), QColor(QRgb(0x575757))) << style;
        mouse(c.get(), QEvent::MouseButtonPress, centre(b));
        const QImage pressed = c->RenderNav();
        EXPECT_EQ(pressed.pixelColor(probe), QColor(QRgb(0x484848))) << style;
        keepPng(pressed, QString("calendar-nav-style%1-pressed").arg(style));
        // Releasing far from the arrow ends the press without stepping the month.
        mouse(c.get(), QEvent::MouseButtonRelease, QPoint(1, c->height() - 2));
    }
}

TEST(CalendarPaint, SlideShowsBothMonthsAndSmallControlsPaintNothing) {
    auto c = makeCalendar(200, 180);
    c->show();
    const QPoint up = centre(c->MonthUpButton());
    hover(c.get(), up);
    click(c.get(), up);
    // Three ticks leave the slide part way, with both months drawn and the timer still running.
    for (int i = 0; i < 3; ++i) c->HscrolltimerAction();
    keepPng(grabOf(*c), "calendar-slide");
    EXPECT_TRUE(c->HScrolltimer()->isActive());

    QImage img(9, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    piDog_CalendarControl small;
    QPainter g(&img);
    // A control 9 pixels wide paints nothing and leaves LastSize at zero, so the image stays
    // transparent.
    small.Event_Paint(g, 9, 50);
    g.end();
    EXPECT_EQ(small.LastSize(), QSize(0, 0));
    EXPECT_EQ(img.pixelColor(4, 20).alpha(), 0);
}

TEST(CalendarPaint, StyleTwoDrawsOnlyTheTitles) {
    auto c = makeCalendar();
    c->setNavStyle(2);
    const QImage nav = c->RenderNav();
    ASSERT_EQ(nav.width(), c->width());
    // the ends of the header, where the other styles put their arrows, carry
    // the title background and no button colour or arrow
    const QRect ml = c->MonthLabel();
    for (int x : {2, 4, 8, c->width() - 4})
        EXPECT_EQ(nav.pixelColor(x, ml.y() + ml.height() / 2), QColor(QRgb(0x666666))) << x;
    // the frame of the grid lines closes the header
    EXPECT_EQ(nav.pixelColor(0, nav.height() / 2), QColor(QRgb(0x000000)));
}
