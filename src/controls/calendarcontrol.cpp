/*
 * A month calendar widget drawn entirely by hand: a navigation strip with month and year titles
 * and arrow buttons, a weekday header, and a grid of day cells read from a 7x7 table of dates.
 * Most setters store a value and call UpdateDisplay, which refills the date table from the shown
 * month and year, while AdjustNavHeader and CalculateTextSize lay out the strip, header and day
 * box from the widget size and font sizes. Each paint renders the three areas as separate images
 * onto an offscreen picture; when month changes are animated, a timer slides the old and new month
 * pictures. Qt mouse events are passed to the Event_ handlers, which select one day, a range of
 * days (mode 1) or a set of days (mode 2) and emit signals to the host. Event_Open runs on the
 * first show and applies the initial date text and view settings.
 */
#include "controls/calendarcontrol.h"

#include "controls/datefields.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Seconds in one day. Dates move by whole days by adding multiples of this through
// datefields::addSeconds.
constexpr qint64 kDay = 86400;

// Falls back to 13 pixels when the application font reports no positive pixel size, so callers
// always get a usable size.
int defaultPixelSize() {
    const QFontInfo info(QApplication::font());
    return info.pixelSize() > 0 ? info.pixelSize() : 13;
}

// A font of the family (empty: the default font) at a text size in pixels
// (0 or less: the default size).
QFont makeFont(const QString& family, int size) {
    // Starting from the application font keeps its other attributes; only the family and the pixel
    // size are replaced.
    QFont f = QApplication::font();
    if (!family.isEmpty()) f.setFamily(family);
    f.setPixelSize(size > 0 ? size : defaultPixelSize());
    return f;
}

// Text measures, taken on a small scratch picture made only for measuring.
class Scratch {
public:
    // The 10x10 image gives the metrics the same kind of paint device that the renders draw on.
    // mImage is declared before mFm, so it already exists when mFm is built from its address;
    // swapping the two fields would hand the metrics a device that is not yet constructed.
    explicit Scratch(const QFont& font) : mImage(10, 10, QImage::Format_ARGB32_Premultiplied), mFm(font, &mImage) {}
    double width(const QString& s) const { return mFm.horizontalAdvance(s); }
    double height() const { return mFm.height(); }
    double ascent() const { return mFm.ascent(); }
private:
    QImage mImage;
    QFontMetricsF mFm;
};

// A zero or negative size becomes 1, so an area that is not yet laid out still gets a valid
// picture; the white fill is the background of every area.
QImage newPicture(int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// Straight lines and frames as a pen of the given width draws them: the pen
// hangs to the right of and below the coordinates.
void penLine(QPainter& g, int x1, int y1, int x2, int y2, int pw, const QColor& c) {
    // Straight lines are filled rectangles that run pw past the end point: from (10,0) to (10,50)
    // with pw 2 fills x 10–11 and y 0–51. Only a diagonal uses a QPen, with the painter state
    // saved around it.
    if (pw <= 0) return;
    if (x1 == x2) g.fillRect(x1, std::min(y1, y2), pw, std::abs(y2 - y1) + pw, c);
    else if (y1 == y2) g.fillRect(std::min(x1, x2), y1, std::abs(x2 - x1) + pw, pw, c);
    else {
        g.save();
        g.setPen(QPen(c, pw));
        g.drawLine(x1, y1, x2, y2);
        g.restore();
    }
}

// Four bands, each pw thick, drawn inside the box; pw is capped at the box's width or height, so a
// pen thicker than the box simply fills it.
void penFrame(QPainter& g, int x, int y, int w, int h, int pw, const QColor& c) {
    if (pw <= 0 || w <= 0 || h <= 0) return;
    g.fillRect(x, y, w, std::min(pw, h), c);
    g.fillRect(x, y + h - std::min(pw, h), w, std::min(pw, h), c);
    g.fillRect(x, y, std::min(pw, w), h, c);
    g.fillRect(x + w - std::min(pw, w), y, std::min(pw, w), h, c);
}

// Takes 15 off each channel, never going below 0, and gives an opaque colour. The nav buttons
// apply it once for hover and once more for pressed, so a pressed button under the pointer is 30
// darker.
QColor darken(const QColor& c) {
    return QColor(std::max(0, c.red() - 15), std::max(0, c.green() - 15), std::max(0, c.blue() - 15));
}

// Two empty optionals count as equal; one empty and one set count as different.
bool sameRect(const std::optional<QRect>& a, const std::optional<QRect>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// Parses a date text the way an operator would type it in this locale.
QDateTime parseDateText(const QString& text) {
    // Tries the locale's short format first. If that format has no four-digit year, "yy" is
    // widened to "yyyy", so a format like dd/MM/yy still accepts a typed four-digit year. After
    // that the long format is tried, and the result is set to midnight.
    const QLocale loc;
    QString fmt = loc.dateFormat(QLocale::ShortFormat);
    QDate d = loc.toDate(text, fmt);
    if (!d.isValid() && !fmt.contains(QLatin1String("yyyy"))) {
        fmt.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        d = loc.toDate(text, fmt);
    }
    if (!d.isValid()) d = loc.toDate(text, QLocale::LongFormat);
    if (!d.isValid()) return QDateTime();
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// ---------------------------------------------------------------------------
// construction and properties

piDog_CalendarControl::piDog_CalendarControl(QWidget* parent) : QWidget(parent) {
    // The timer drives the sliding month animation: every 20 ms HscrolltimerAction shrinks the
    // offset and repaints.
    mHScrolltimer = new QTimer(this);
    mHScrolltimer->setInterval(20);
    connect(mHScrolltimer, &QTimer::timeout, this, &piDog_CalendarControl::HscrolltimerAction);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Mouse tracking delivers moves with no button held, which Event_MouseMove needs for hover
    // dates and button highlights.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Loads the labels for language code 4 as the default when none are set yet.
    if (mDayLabels.isEmpty()) SetLanguage(4);
}

piDog_CalendarControl::~piDog_CalendarControl() = default;

// An unset month of 0 reads as 1, so month labels and the first-of-month date can always be built.
int piDog_CalendarControl::DisplayMonth() const { return std::max(1, mDisplayMonth); }

void piDog_CalendarControl::setDisplayMonth(int month) {
    // Ignores months outside 1–12 and unchanged values. The date table is not refilled here;
    // callers call UpdateDisplay, and Event_Paint does so on every paint.
    if (month < 1 || month > 12 || month == mDisplayMonth) return;
    mDisplayMonth = month;
    update();
}

int piDog_CalendarControl::DisplayYear() const { return mDisplayYear; }

void piDog_CalendarControl::setDisplayYear(int year) {
    if (year == mDisplayYear) return;
    mDisplayYear = year;
    update();
}

QDateTime piDog_CalendarControl::SelectedDate() const { return mSelectedDate; }

void piDog_CalendarControl::setSelectedDate(const QDateTime& date) {
    // An invalid date clears the selection and leaves the view where it is; a valid one also moves
    // the view to its month and year.
    mSelectedDate = date.isValid() ? date : QDateTime();
    if (mSelectedDate.isValid()) {
        if (DisplayMonth() != datefields::month(mSelectedDate)) setDisplayMonth(datefields::month(mSelectedDate));
        if (DisplayYear() != datefields::year(mSelectedDate)) setDisplayYear(datefields::year(mSelectedDate));
    }
    // Clears the pending initial date text, so Event_Open no longer reads the old text.
    mInitialDate.clear();
    UpdateDisplay();
    update();
}

int piDog_CalendarControl::Duration() const { return mDuration; }

// The duration counts the days after the start, so 0 selects one day and 2 selects three (see
// isDateWithinRange).
void piDog_CalendarControl::setDuration(int days) {
    mDuration = days;
    UpdateDisplay();
    update();
}

int piDog_CalendarControl::Mode() const { return mMode; }

void piDog_CalendarControl::setMode(int mode) {
    mMode = mode;
    UpdateDisplay();
    update();
}

int piDog_CalendarControl::StartOfWeek() const { return mStartOfWeek; }

void piDog_CalendarControl::setStartOfWeek(int start) {
    // 1 makes weeks start on Monday and -1 lets the language decide (weekStartsMonday); the table
    // is rebuilt at the next paint.
    mStartOfWeek = start;
    update();
}

bool piDog_CalendarControl::ShowWrappingDays() const { return mShowWrappingDays; }

void piDog_CalendarControl::setShowWrappingDays(bool show) {
    mShowWrappingDays = show;
    UpdateDisplay();
    update();
}

QDateTime piDog_CalendarControl::MouseOverDate() const { return mMouseOverDate; }

void piDog_CalendarControl::setMouseOverDate(const QDateTime& date) {
    mMouseOverDate = date.isValid() ? date : QDateTime();
    emit MouseOver(mMouseOverDate);
}

// Mode 2 keeps plain days; the getter returns each one as a date-time at midnight.
QList<QDateTime> piDog_CalendarControl::SelectedDates() const {
    QList<QDateTime> out;
    out.reserve(int(mSelectedDates.size()));
    for (const QDate& d : mSelectedDates) out.append(QDateTime(d, QTime(0, 0)));
    return out;
}

// Keeps only the valid entries as days. The caller's list is sorted in place by time, so the
// caller sees it sorted, and that sorted list is what ChangedMultiple carries.
void piDog_CalendarControl::SelectedDates(QList<QDateTime>& dates) {
    mSelectedDates.clear();
    for (const QDateTime& d : dates)
        if (d.isValid()) mSelectedDates.insert(d.date());
    std::stable_sort(dates.begin(), dates.end(), [](const QDateTime& a, const QDateTime& b) {
        return datefields::totalSeconds(a) < datefields::totalSeconds(b);
    });
    emit ChangedMultiple(dates);
    update();
}

// The window starts one second after the start day's midnight and spans days+1 whole days. Cells
// are tagged at 23:59:59, so with start on the 10th and days 2 the upper bound is the 13th at
// 00:00:01: the cells for the 10th to the 12th fall inside and the 13th at 23:59:59 does not.
bool piDog_CalendarControl::isDateWithinRange(const QDateTime& day, const QDateTime& start, int days) const {
    if (!day.isValid() || !start.isValid()) return false;
    const QTime t = start.time();
    const qint64 lower = datefields::totalSeconds(start) - t.hour() * 3600 - t.minute() * 60 - t.second() + 1;
    const qint64 upper = lower + (qint64(days) + 1) * kDay;
    const qint64 s = datefields::totalSeconds(day);
    return lower <= s && s <= upper;
}

// Codes 0–4 set the twelve month names and seven weekday letters, Sunday first. Any other code
// keeps the old labels but still becomes the current language, which also decides the first
// weekday when StartOfWeek is -1.
void piDog_CalendarControl::SetLanguage(int language) {
    switch (language) {
    case 0:
        mMonthlabels = {"January", "February", "March", "April", "May", "June", "July",
                        "August", "September", "October", "November", "December"};
        mDayLabels = {"S", "M", "T", "W", "T", "F", "S"};
        break;
    case 1:
        mMonthlabels = {QStringLiteral("janvier"), QStringLiteral("février"), QStringLiteral("mars"),
                        QStringLiteral("avril"), QStringLiteral("mai"), QStringLiteral("juin"),
                        QStringLiteral("juillet"), QStringLiteral("août"), QStringLiteral("septembre"),
                        QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};
        mDayLabels = {"d", "l", "m", "m", "j", "v", "s"};
        break;
    case 2:
        mMonthlabels = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                        "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
        mDayLabels = {"d", "l", "m", "m", "j", "v", "s"};
        break;
    case 3:
        mMonthlabels = {QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
                        QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
                        QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
                        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
        mDayLabels = {"S", "M", "D", "M", "D", "F", "S"};
        break;
    case 4:
        mMonthlabels = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                        "agosto", "settembre", "ottobre", "novembre", "dicembre"};
        mDayLabels = {"d", "l", "m", "m", "g", "v", "s"};
        break;
    default:
        break;
    }
    mCurrentLanguage = language;
}

// Always returns English names, whatever language is set; out-of-range months give an empty
// string.
QString piDog_CalendarControl::MonthToStr(int month) {
    static const char* const names[12] = {"January", "February", "March", "April", "May", "June",
                                          "July", "August", "September", "October", "November", "December"};
    if (month < 1 || month > 12) return QString();
    return QString::fromLatin1(names[month - 1]);
}

// Each generated setter stores the colour and schedules a repaint; nothing else depends on
// colours.
#define OSTRIVO_COLOUR_SETTER(Name, field) \
    void piDog_CalendarControl::set##Name(const QColor& c) { field = c; update(); }
OSTRIVO_COLOUR_SETTER(CalendarBackgroundColor, mCalendarBackgroundColor)
OSTRIVO_COLOUR_SETTER(CalendarTextColor, mCalendarTextColor)
OSTRIVO_COLOUR_SETTER(SelectionBackgroundColor, mHighlightColor)
OSTRIVO_COLOUR_SETTER(SelectionTextColor, mSelectionTextColor)
OSTRIVO_COLOUR_SETTER(OutOfMonthBGColor, mOutOfMonthBGColor)
OSTRIVO_COLOUR_SETTER(OutOfMonthTextColor, mOutOfMonthTextColor)
OSTRIVO_COLOUR_SETTER(HeaderBackgroundColor, mHeaderBackgroundColor)
OSTRIVO_COLOUR_SETTER(HeaderTextColor, mHeaderTextColor)
OSTRIVO_COLOUR_SETTER(NavBackgroundColor, mNavBackgroundColor)
OSTRIVO_COLOUR_SETTER(NavTitleBackgroundColor, mNavTitleBackgroundColor)
OSTRIVO_COLOUR_SETTER(NavTitleTextColor, mNavTitleTextColor)
OSTRIVO_COLOUR_SETTER(NavButtonBackgroundColor, mNavButtonBackgroundColor)
OSTRIVO_COLOUR_SETTER(NavButtonTextColor, mNavButtonTextColor)
OSTRIVO_COLOUR_SETTER(GridLineColor, mGridLineColor)
#undef OSTRIVO_COLOUR_SETTER

void piDog_CalendarControl::setDrawGridLines(bool draw) {
    mDrawGridLines = draw;
    setHeaderTextSize(mHeaderTextSize);   // the weekday strip's height depends on the lines
    // The grid width enters the nav layout and the header's new height moves the day box, so the
    // layout is redone.
    AdjustNavHeader();
    update();
}

void piDog_CalendarControl::setGridLineWidth(int width) {
    mGridLineWidth = width;
    update();
}

void piDog_CalendarControl::setTextSize(int size) {
    mTextSize = size;
    AdjustRowHeight();
    update();
}

void piDog_CalendarControl::setNavTextSize(int size) {
    mNavTextSize = size;
    AdjustRowHeight();
    update();
}

// The header is one line of text tall, plus a grid line above and below when lines are drawn: a 15
// px line with 2 px lines gives 19.
void piDog_CalendarControl::setHeaderTextSize(int size) {
    mHeaderTextSize = size;
    const Scratch m(makeFont(QString(), size));
    int h = int(m.height());
    if (mDrawGridLines) h += 2 * mGridLineWidth;
    mCalendarHeader.setHeight(h);
    update();
}

// Turning auto sizing off keeps the last computed sizes; turning it on recomputes them at once.
void piDog_CalendarControl::setCalendarAutoTextSize(bool on) {
    mCalendarAutoTextSize = on;
    if (on) CalculateTextSize();
}

void piDog_CalendarControl::setHeaderAutoTextSize(bool on) {
    mHeaderAutoTextSize = on;
    if (on) CalculateTextSize();
}

void piDog_CalendarControl::setNavAutoTextSize(bool on) {
    mNavAutoTextSize = on;
    if (on) CalculateTextSize();
}

void piDog_CalendarControl::setNavStyle(int style) {
    mNavStyle = style;
    // CalculateTextSize runs first so the nav layout after it uses the new automatic size.
    CalculateTextSize();
    AdjustNavHeader();
    update();
}

// mDates is read row by row, seven cells per row (row 2, column 3 is index 17); an index outside
// the table gives an invalid date, which callers treat as an empty cell.
QDateTime piDog_CalendarControl::CellTag(int row, int column) const {
    const int i = row * 7 + column;
    if (i < 0 || i >= int(mDates.size())) return QDateTime();
    return mDates[size_t(i)];
}

// Writes past the end of mDates are dropped, so UpdateDisplay fills only as many of its 49 cells
// as the table already holds.
void piDog_CalendarControl::SetCellTag(int row, int column, const QDateTime& date) {
    const int i = row * 7 + column;
    if (i < 0 || i >= int(mDates.size())) return;
    mDates[size_t(i)] = date;
}

// ---------------------------------------------------------------------------
// opening

void piDog_CalendarControl::Event_Open() {
    // Marked handled first, so showEvent never runs this again even if the layout below is
    // skipped.
    mOpenHandled = true;
    const QString initial = mInitialDate.toLower();
    const QDateTime now = QDateTime::currentDateTime();
    // The words are compared in lower case; any other text is parsed as a date in the current
    // locale.
    if (initial == QLatin1String("today")) {
        setSelectedDate(now);
    } else if (initial.isEmpty() || initial == QLatin1String("none")) {
        setDisplayMonth(datefields::month(now));
        setDisplayYear(datefields::year(now));
    } else if (initial == QLatin1String("tomorrow")) {
        // Moves exactly 86,400 seconds from now and keeps the time of day; cell matching only
        // looks at the day.
        setSelectedDate(datefields::addSeconds(now, kDay));
    } else if (initial == QLatin1String("yesterday")) {
        setSelectedDate(datefields::addSeconds(now, -kDay));
    } else {
        const QDateTime parsed = parseDateText(mInitialDate);
        if (parsed.isValid()) {
            setSelectedDate(parsed);
        } else if (mDisplayMonth == 0 && mDisplayYear == 0) {
            // A text that names no day leaves a control that was never given
            // a month on the current month rather than on a year 0.
            setDisplayMonth(datefields::month(now));
            setDisplayYear(datefields::year(now));
        }
    }
    // An explicit initial month or year (0 or more) is applied after the date text and so
    // overrides the month that text chose.
    if (mInitialDisplayMonth >= 0) setDisplayMonth(mInitialDisplayMonth);
    if (mInitialDisplayYear >= 0) setDisplayYear(mInitialDisplayYear);
    setDuration(mInitialDuration);
    // Below 10x10 no layout is done, Open is not emitted and mInited stays false, so ViewChanged
    // stays silent until a later Event_Open lays the control out.
    if (width() >= 10 && height() >= 10) {
        mLastSize = size();
        mCalendarBox.setWidth(width());
        UpdateDisplay();
        AdjustNavHeader();
        CalculateTextSize();
        update();
        emit Open();
        mInited = true;
    }
}

void piDog_CalendarControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show opens the control, because Event_Open sets mOpenHandled.
    if (!mOpenHandled) Event_Open();
}

// ---------------------------------------------------------------------------
// layout

bool piDog_CalendarControl::weekStartsMonday() const {
    // With -1, language codes 1, 3 and 4 start the week on Monday; any value other than 1 or -1
    // starts it on Sunday.
    if (mStartOfWeek == 1) return true;
    if (mStartOfWeek == -1) return mCurrentLanguage == 1 || mCurrentLanguage == 3 || mCurrentLanguage == 4;
    return false;
}

// Grid sizes enter the layout only while lines are drawn.
int piDog_CalendarControl::gridWidth() const { return mDrawGridLines ? mGridLineWidth : 0; }

void piDog_CalendarControl::UpdateDisplay() {
    // Each cell is tagged at 23:59:59, the end of its day, which keeps it inside the window built
    // by isDateWithinRange.
    QDateTime running = datefields::make(DisplayYear(), DisplayMonth(), 1, 23, 59, 59);
    if (!running.isValid()) return;
    const int wd = datefields::dayOfWeek(running);
    int back;
    // back is how many days the first column lies before the 1st. A month whose 1st has
    // day-of-week 4 gets back 2 when weeks start Monday and back 3 when they start Sunday.
    if (weekStartsMonday()) back = wd == 1 ? 6 : wd - 2;
    else back = wd - 1;
    running = datefields::addSeconds(running, -back * kDay);
    // Seven rows of seven days are filled even though at most six are shown; DateFromXY and the
    // renders only reach rows 0 to 4+mExtraWeek.
    for (int row = 0; row <= 6; ++row) {
        for (int column = 0; column <= 6; ++column) {
            SetCellTag(row, column, running);
            running = datefields::addSeconds(running, kDay);
        }
    }
    AdjustRowHeight();
}

// If the first cell of row 5 still lies in the shown month, six weeks are needed. With a 300 px
// box and G 2, six rows give (300-4)/6 ≈ 49.3 px; otherwise five rows give (300-1)/5 = 59.8 px.
// The box is then pinned to the bottom of the widget.
void piDog_CalendarControl::AdjustRowHeight() {
    const QDateTime sixth = CellTag(5, 0);
    if (!sixth.isValid()) return;
    const int G = gridWidth();
    if (datefields::month(sixth) == DisplayMonth()) {
        mRowHeight = (mCalendarBox.height() - 2.0 * G) / 6.0;
        mExtraWeek = 1;
    } else {
        mRowHeight = (mCalendarBox.height() - G / 2.0) / 5.0;
        mExtraWeek = 0;
    }
    mCalendarBox.moveTop(height() - mCalendarBox.height());
}

// Grows the size from 2 px while "88" fits inside the cell in both width and height, then returns
// the first size that does not fit. This is never less than 2.
int piDog_CalendarControl::searchTextSize(int cellWidth, int cellHeight) const {
    int size = 2;
    for (;;) {
        const Scratch m(makeFont(mFont, size));
        if (m.width(QStringLiteral("88")) < cellWidth && m.height() < cellHeight) ++size;
        else break;
    }
    return size;
}

// Only the areas with auto sizing turned on take the computed size.
void piDog_CalendarControl::applyAutoSizes(int size) {
    if (mCalendarAutoTextSize) setTextSize(size);
    if (mHeaderAutoTextSize) setHeaderTextSize(size);
    if (mNavAutoTextSize) setNavTextSize(size);
}

// Two passes. The first sizes text to a full cell, then the nav and row layout are redone, because
// the nav height changes the day box. The second sizes text to 80% of the new cell for a margin: a
// 280 px box with G 1 gives 39 px, then 31 px.
void piDog_CalendarControl::CalculateTextSize() {
    const int G = gridWidth();
    int cw = int((mCalendarBox.width() - 2.0 * G) / 7.0);
    int ch = int((mCalendarBox.height() - 2.0 * G) / 6.0);
    applyAutoSizes(searchTextSize(cw, ch));
    AdjustNavHeader();
    AdjustRowHeight();
    cw = int(((mCalendarBox.width() - 2.0 * G) / 7.0) * 0.8);
    ch = int(((mCalendarBox.height() - 2.0 * G) / 6.0) * 0.8);
    applyAutoSizes(searchTextSize(cw, ch));
    AdjustNavHeader();
}

// The widest name in mFont at the default size; on equal widths the first one is kept.
QString piDog_CalendarControl::LongestMonth() const {
    const Scratch m(makeFont(mFont, 0));
    QString best;
    double bestWidth = -1;
    for (const QString& name : mMonthlabels) {
        const double w = m.width(name);
        if (w > bestWidth) { bestWidth = w; best = name; }
    }
    return best;
}

// Starts at mNavTextSize and steps the size down by one until both titles fit. It stops at 6 px,
// and at that point the last attempt's layout stays even if it does not fit.
void piDog_CalendarControl::AdjustNavHeader() {
    const int W = width();
    const int H = height();
    const int G = gridWidth();
    mNavBackGround.setLeft(0);
    mNavBackGround.setTop(0);
    mNavBackGround.setWidth(W);
    mCalculatedNavTextSize = mNavTextSize;
    const QString longest = LongestMonth();
    bool fit = false;
    while (!fit && mCalculatedNavTextSize > 6) {
        const Scratch m(makeFont(mFont, mCalculatedNavTextSize));
        // B, the title band, is the line height plus 10%.
        const int B = int(m.height() * 1.1);
        if (mNavStyle == 0) {
            mNavBackGround.setHeight(int(B * 1.2 + G));
            const int top = int(mNavBackGround.top() + B * 0.1 + G);
            mMonthLabel.moveTop(top);
            mYearLabel.moveTop(top);
            // Each title is its text plus 2.5 B, which leaves room for the round buttons at its
            // two ends.
            mMonthLabel.setWidth(int(m.width(longest) + B * 2.5));
            mYearLabel.setWidth(int(m.width(QStringLiteral("8888")) + B * 2.5));
            // The month title is centred on the quarter point but at least 5 px from the left. The
            // year title is centred on the three-quarter point but at least 5 px right of the
            // month title.
            mMonthLabel.moveLeft(int(std::max(5.0, mNavBackGround.width() * 0.25 - mMonthLabel.width() / 2.0)));
            mYearLabel.moveLeft(int(std::max(double(mMonthLabel.x() + mMonthLabel.width() + 5),
                                             mNavBackGround.width() * 0.75 - mYearLabel.width() / 2.0)));
            mMonthLabel.setHeight(B - G);
            mYearLabel.setHeight(B - G);
            // Both titles, three 5 px gaps and the grid lines must fit across the strip; otherwise
            // the size drops by one and the loop tries again.
            if (mNavBackGround.width() < mMonthLabel.width() + mYearLabel.width() + 15 + 2 * G) {
                --mCalculatedNavTextSize;
                continue;
            }
            fit = true;
            // When the text had to shrink, the spare width is split evenly between the two titles,
            // which are then pinned 5 px from each edge.
            if (mCalculatedNavTextSize != mNavTextSize) {
                const double spare = mNavBackGround.width() - mMonthLabel.width() - mYearLabel.width() - 15;
                mMonthLabel.moveLeft(5);
                mMonthLabel.setWidth(int(mMonthLabel.width() + spare / 2));
                mYearLabel.setWidth(int(mYearLabel.width() + spare / 2));
                mYearLabel.moveLeft(mNavBackGround.width() - mYearLabel.width() - 5);
            }
        } else if (mNavStyle == 1 || mNavStyle == 2) {
            // Styles 1 and 2 give each title half the strip, so half the width must hold the
            // longest month plus two buttons of B + 2G each.
            if (mNavBackGround.width() / 2.0 < m.width(longest) + 2 * (B + 2 * G)) {
                --mCalculatedNavTextSize;
                continue;
            }
            fit = true;
            mNavBackGround.moveTop(0);
            mNavBackGround.setHeight(B + 2 * G);
            mMonthLabel.moveTop(mNavBackGround.top() + G);
            mYearLabel.moveTop(mNavBackGround.top() + G);
            // Style 1 keeps the grid line at the left and right edges; style 2 splits the full
            // width in two.
            if (mNavStyle == 1) {
                mMonthLabel.moveLeft(mNavBackGround.left() + G);
                mMonthLabel.setWidth(int((mNavBackGround.width() - 2.0 * G) / 2.0));
                mYearLabel.moveLeft(mMonthLabel.width());
                mYearLabel.setWidth(mNavBackGround.width() - mMonthLabel.width() - G);
            } else {
                mMonthLabel.moveLeft(mNavBackGround.left());
                mMonthLabel.setWidth(int(mNavBackGround.width() / 2.0));
                mYearLabel.moveLeft(mMonthLabel.width());
                mYearLabel.setWidth(mNavBackGround.width() - mMonthLabel.width());
            }
            mMonthLabel.setHeight(mNavBackGround.height() - 2 * G);
            mYearLabel.setHeight(mNavBackGround.height() - 2 * G);
        } else {
            break;   // no other style lays its titles out
        }
    }

    // the arrow buttons inside the ends of their titles
    const int ms = mMonthLabel.height();
    const int ys = mYearLabel.height();
    mMonthDownButton.setSize(QSize(ms, ms));
    mMonthUpButton.setSize(QSize(ms, ms));
    mYearDownButton.setSize(QSize(ys, ys));
    mYearUpButton.setSize(QSize(ys, ys));
    if (mNavStyle == 2) {
        for (QRect* r : {&mMonthDownButton, &mMonthUpButton, &mYearDownButton, &mYearUpButton}) r->moveTop(-100);
    } else {
        mMonthDownButton.moveTo(mMonthLabel.x(), mMonthLabel.y());
        mMonthUpButton.moveTo(mMonthLabel.x() + mMonthLabel.width() - mMonthUpButton.width(), mMonthLabel.y());
        mYearDownButton.moveTo(mYearLabel.x(), mYearLabel.y());
        mYearUpButton.moveTo(mYearLabel.x() + mYearLabel.width() - mYearUpButton.width(), mYearLabel.y());
    }

    // The header overlaps the nav strip by G and the day box overlaps the header by 2G, so their
    // frame lines coincide. The box then reaches down to G above the bottom edge.
    const int navBottom = mNavBackGround.y() + mNavBackGround.height();
    mCalendarHeader.moveLeft(mNavBackGround.x());
    mCalendarHeader.setWidth(mNavBackGround.width());
    mCalendarHeader.moveTop(navBottom - G);

    const int headerBottom = mCalendarHeader.y() + mCalendarHeader.height();
    mCalendarBox.moveTop(headerBottom - 2 * G);
    mCalendarBox.moveLeft(mNavBackGround.x());
    mCalendarBox.setWidth(mNavBackGround.width());
    mCalendarBox.setHeight(H - mCalendarBox.y() - G);
}

// ---------------------------------------------------------------------------
// painting

void piDog_CalendarControl::paintEvent(QPaintEvent*) {
    // The whole control is composed on an offscreen image and drawn in one go; with mTransparent
    // the image starts clear instead of taking the palette background.
    QImage screen(size(), QImage::Format_ARGB32_Premultiplied);
    if (mTransparent) screen.fill(Qt::transparent);
    else screen.fill(palette().color(backgroundRole()));
    {
        QPainter g(&screen);
        Event_Paint(g, width(), height());
    }
    QPainter p(this);
    p.drawImage(0, 0, screen);
}

void piDog_CalendarControl::Event_Paint(QPainter& g, int width, int height) {
    // On a size change, text sizes and layout are redone. UpdateDisplay runs on every paint so the
    // table follows month changes from setters that do not refill it.
    if (width < 10 || height < 10) return;
    if (mLastSize.width() != width || mLastSize.height() != height) {
        mLastSize = QSize(width, height);
        CalculateTextSize();
        AdjustNavHeader();
    }
    UpdateDisplay();
    const int G = gridWidth();
    // During a slide the new month sits at the offset and the old one a box width away. Going down
    // starts the new month one width to the left, so it enters from the left while the old one
    // leaves to the right; going up mirrors this.
    if (mHScrolltimer->isActive()) {
        if (mHscrollDirection > 0) {
            g.drawImage(mCalendarBox.width() + mHOffset - G, mCalendarBox.y(), mScrollMonthPictureOld);
            g.drawImage(mCalendarBox.x() + mHOffset, mCalendarBox.y(), mScrollMonthPictureNew);
        } else {
            g.drawImage(mHOffset + G - mCalendarBox.width(), mCalendarBox.y(), mScrollMonthPictureOld);
            g.drawImage(mCalendarBox.x() + mHOffset, mCalendarBox.y(), mScrollMonthPictureNew);
        }
    } else {
        g.drawImage(mCalendarBox.x(), mCalendarBox.y(), RenderCalendar());
    }
    // The header and nav are drawn after the day pictures so they cover any part of a sliding
    // picture that reaches them.
    g.drawImage(mCalendarHeader.x(), mCalendarHeader.y(), RenderHeader());
    g.drawImage(mNavBackGround.x(), mNavBackGround.y(), RenderNav());
}

// A triangle placed by fractions of the box, pointing left for direction 0 and right otherwise,
// filled with the painter's current pen colour.
void piDog_CalendarControl::DrawArrow(QPainter& g, const QRect& b, int direction) {
    auto px = [&](double f) { return int(b.x() + f * b.width()); };
    auto py = [&](double f) { return int(b.y() + f * b.height()); };
    QPolygon tri;
    if (direction == 0) tri << QPoint(px(0.6), py(0.25)) << QPoint(px(0.25), py(0.5)) << QPoint(px(0.6), py(0.75));
    else tri << QPoint(px(0.4), py(0.25)) << QPoint(px(0.75), py(0.5)) << QPoint(px(0.4), py(0.75));
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    const QColor fore = g.pen().color();
    g.setPen(Qt::NoPen);
    g.setBrush(fore);
    g.drawPolygon(tri);
    g.restore();
}

QImage piDog_CalendarControl::RenderNav() const {
    QImage pic = newPicture(mNavBackGround.width(), mNavBackGround.height());
    QPainter g(&pic);
    const QFont font = makeFont(mFont, mCalculatedNavTextSize);
    g.setFont(font);
    const QFontMetricsF fm(font, &pic);
    // Style 2 paints the whole strip in the title colour, since it has no buttons.
    g.fillRect(pic.rect(), mNavStyle == 2 ? mNavTitleBackgroundColor : mNavBackgroundColor);

    auto title = [&](const QRect& label, const QString& text) {
        // The title background is inset by half the title height at each end, so the round buttons
        // of style 0 show their outer halves.
        g.fillRect(QRectF(label.x() + label.height() / 2.0, label.y(), label.width() - label.height(), label.height()),
                   mNavTitleBackgroundColor);
        g.setPen(mNavTitleTextColor);
        const double x = label.x() + (label.width() - fm.horizontalAdvance(text)) / 2.0;
        const double y = label.y() + fm.ascent() + (label.height() - fm.height()) * 0.25;
        g.drawText(QPointF(x, y), text);
    };
    const int m = DisplayMonth();
    // Month 3 reads label index 2; a shorter label list gives an empty title.
    title(mMonthLabel, m - 1 < mMonthlabels.size() ? mMonthlabels.at(m - 1) : QString());
    title(mYearLabel, QString::number(mDisplayYear));

    // The order down, up, down, up gives even indices left arrows and odd ones right arrows.
    const QRect* buttons[4] = {&mMonthDownButton, &mMonthUpButton, &mYearDownButton, &mYearUpButton};
    for (int i = 0; i < 4; ++i) {
        const QRect& b = *buttons[i];
        QColor fore = mNavButtonBackgroundColor;
        // Hover and press are matched by comparing rectangles, so a stored rectangle marks a
        // button only while the layout is unchanged.
        const bool hover = mMouseInControl && *mMouseInControl == b;
        const bool pressed = mMouseDownControl && *mMouseDownControl == b;
        // Style 0 draws an outer circle in the base colour and an inner circle at 80% size
        // darkened for hover and press; style 1 fills a square.
        if (mNavStyle == 0) {
            g.save();
            g.setRenderHint(QPainter::Antialiasing, true);
            g.setPen(Qt::NoPen);
            g.setBrush(fore);
            g.drawEllipse(b);
            if (hover) fore = darken(fore);
            if (pressed) fore = darken(fore);
            g.setBrush(fore);
            g.drawEllipse(QRectF(b.x() + std::floor(b.width() * 0.1), b.y() + std::floor(b.height() * 0.1),
                                 std::ceil(b.width() * 0.8), std::ceil(b.height() * 0.8)));
            g.restore();
        } else if (mNavStyle == 1) {
            if (hover) fore = darken(fore);
            if (pressed) fore = darken(fore);
            g.fillRect(b, fore);
        }
        if (mNavStyle == 0 || mNavStyle == 1) {
            g.setPen(mNavButtonTextColor);
            DrawArrow(g, b, i % 2 == 0 ? 0 : 1);
        }
    }
    if (mDrawGridLines) penFrame(g, 0, 0, pic.width(), pic.height(), mGridLineWidth, mGridLineColor);
    return pic;
}

// Each label is centred in its seventh of the width and vertically in the strip.
QImage piDog_CalendarControl::RenderHeader() const {
    QImage pic = newPicture(mCalendarHeader.width(), mCalendarHeader.height());
    QPainter g(&pic);
    const QFont font = makeFont(mFont, mHeaderTextSize);
    g.setFont(font);
    const QFontMetricsF fm(font, &pic);
    g.fillRect(pic.rect(), mHeaderBackgroundColor);
    g.setPen(mHeaderTextColor);
    const double colW = mCalendarHeader.width() / 7.0;
    int s = mStartOfWeek;
    // With -1 the start follows the language, as in weekStartsMonday.
    if (s == -1) s = (mCurrentLanguage == 1 || mCurrentLanguage == 3 || mCurrentLanguage == 4) ? 1 : 0;
    for (int i = 0; i <= 6; ++i) {
        int index = i + s;
        // With a Monday start, indices 1 to 6 are followed by index 0, so the Sunday label ends
        // the row.
        if (index > 6) index = 0;
        if (index < 0 || index >= mDayLabels.size()) continue;
        const QString label = mDayLabels.at(index);
        const double x = colW * i + colW / 2 - fm.horizontalAdvance(label) / 2;
        const double y = fm.ascent() + (pic.height() - fm.height()) / 2;
        g.drawText(QPointF(x, y), label);
    }
    if (mDrawGridLines) {
        const int half = mGridLineWidth / 2;
        for (int i = 1; i <= 6; ++i) {
            // Lines sit on the column boundaries, shifted back by half the pen so they straddle
            // them.
            const int x = int(mCalendarHeader.x() + colW * i - half);
            penLine(g, x, 0, x, pic.height(), mGridLineWidth, mGridLineColor);
        }
        penFrame(g, 0, 0, pic.width(), pic.height(), mGridLineWidth, mGridLineColor);
    }
    return pic;
}

// Returns a null image for an invalid tag, or for a day outside the month while wrapping days are
// hidden; RenderCalendar leaves those cells blank.
QImage piDog_CalendarControl::RenderCell(int row, int column) {
    const QDateTime tag = CellTag(row, column);
    if (!tag.isValid()) return QImage();
    const QDateTime date = tag;
    const bool inMonth = datefields::month(date) == DisplayMonth();
    if (!mShowWrappingDays && !inMonth) return QImage();
    // Rounding up the cell size makes neighbouring cells overlap slightly rather than leave gaps.
    QImage pic = newPicture(int(std::ceil(mCalendarBox.width() / 7.0)), int(std::ceil(mRowHeight)));
    QPainter g(&pic);

    // Mode 2 looks the day up in the set; the other modes test it against the start date and
    // duration.
    const bool selected = mMode == 2 ? mSelectedDates.count(date.date()) > 0
                                     : isDateWithinRange(date, mSelectedDate, mDuration);
    std::optional<QColor> back;
    // A selected day outside the month is tinted with the average of the highlight and the
    // out-of-month colours.
    if (selected && inMonth) back = mHighlightColor;
    else if (selected) back = QColor((mHighlightColor.red() + mOutOfMonthBGColor.red()) / 2,
                                     (mHighlightColor.green() + mOutOfMonthBGColor.green()) / 2,
                                     (mHighlightColor.blue() + mOutOfMonthBGColor.blue()) / 2);
    else if (!inMonth) back = mOutOfMonthBGColor;
    if (back) {
        g.setPen(*back);
        g.setBrush(*back);
        bool handled = false;
        // The host can paint the background itself through the signal and set handled. Pen and
        // brush are already in the chosen colour. The painter and the flag exist only during this
        // call, so only handlers that run during the emit can use them.
        emit CellBackGroundPaint(&g, date, &handled);
        if (!handled) g.fillRect(pic.rect(), *back);
    }

    QColor fore = mCalendarTextColor;
    if (selected) fore = mSelectionTextColor;
    // The out-of-month text colour wins over the selection text colour.
    if (!inMonth) fore = mOutOfMonthTextColor;
    // Day numbers use the default family at mTextSize, not mFont.
    const QFont font = makeFont(QString(), mTextSize);
    g.setFont(font);
    g.setPen(fore);
    g.setBrush(Qt::NoBrush);
    bool handled = false;
    emit CellTextPaint(&g, date, &handled);
    // Font and pen are set again because a handler may have changed them without drawing.
    if (!handled) {
        g.setFont(font);
        g.setPen(fore);
        const QFontMetricsF fm(font, &pic);
        const QString text = QString::number(datefields::day(date));
        const double x = std::round(pic.width() / 2.0 - fm.horizontalAdvance(text) / 2.0);
        const double y = fm.ascent() + (pic.height() - fm.height()) / 2.0;
        g.drawText(QPointF(x, y), text);
    }
    return pic;
}

// Only rows 0 to 4+mExtraWeek are drawn, each shifted down by G below the top grid line.
QImage piDog_CalendarControl::RenderCalendar() {
    QImage pic = newPicture(mCalendarBox.width(), mCalendarBox.height());
    const double colW = mCalendarBox.width() / 7.0;
    const int G = gridWidth();
    {
        QPainter g(&pic);
        for (int row = 0; row <= mExtraWeek + 4; ++row) {
            for (int column = 0; column <= 6; ++column) {
                const QImage cell = RenderCell(row, column);
                if (!cell.isNull()) g.drawImage(int(colW * column), int(row * mRowHeight + G), cell);
            }
        }
        if (mDrawGridLines) {
            const int half = mGridLineWidth / 2;
            for (int i = 1; i <= 6; ++i) {
                const int x = int(colW * i - half);
                penLine(g, x, 0, x, pic.height(), mGridLineWidth, mGridLineColor);
            }
            for (int i = 1; i <= mExtraWeek + 4; ++i) {
                // Row lines are offset by G to match the G shift of the cells.
                const int y = int(i * mRowHeight - half + G);
                penLine(g, 0, y, pic.width(), y, mGridLineWidth, mGridLineColor);
            }
            penFrame(g, 0, 0, pic.width(), pic.height(), mGridLineWidth, mGridLineColor);
        }
    }
    return pic;
}

// Draws the dividers across the whole widget in widget coordinates, then frames it using the
// painter's pen, at least 1 px wide.
void piDog_CalendarControl::RenderDividers(QPainter& g) const {
    const int W = width();
    const int H = height();
    if (mDrawGridLines) {
        const int half = mGridLineWidth / 2;
        const int pw = mGridLineWidth;
        const QColor c = mGridLineColor;
        const int navBottom = mNavBackGround.y() + mNavBackGround.height();
        const int headerBottom = mCalendarHeader.y() + mCalendarHeader.height();
        penLine(g, 0, navBottom, W, navBottom, pw, c);
        penLine(g, 0, headerBottom, W, headerBottom, pw, c);
        const double colW = mCalendarBox.width() / 7.0;
        for (int i = 1; i <= 6; ++i) {
            const int x = int(mCalendarHeader.x() + colW * i - half);
            penLine(g, x, mCalendarHeader.y(), x, mCalendarBox.y() + mCalendarBox.height(), pw, c);
        }
        for (int i = 1; i <= mExtraWeek + 4; ++i) {
            const int y = int(mCalendarBox.y() + i * mRowHeight - half);
            penLine(g, mCalendarBox.x(), y, mCalendarBox.x() + mCalendarBox.width(), y, pw, c);
        }
        g.setPen(QPen(c, pw));
    }
    const QPen pen = g.pen();
    penFrame(g, 0, 0, W, H, std::max(1, int(pen.widthF())), pen.color());
}

// ---------------------------------------------------------------------------
// mouse

bool piDog_CalendarControl::CoordsInRect(int x, int y, const QRect& r) {
    // Both edges are inclusive, so x + width still counts as inside, one pixel further than
    // QRect::contains.
    return r.x() <= x && x <= r.x() + r.width() && r.y() <= y && y <= r.y() + r.height();
}

// Row height comes from the box height over 5 or 6 rows, not from mRowHeight.
QDateTime piDog_CalendarControl::DateFromXY(int x, int y) const {
    if (!CoordsInRect(x, y, mCalendarBox)) return QDateTime();
    if (mCalendarBox.width() <= 0 || mCalendarBox.height() <= 0) return QDateTime();
    const double rowH = mCalendarBox.height() / double(5 + mExtraWeek);
    const double colW = mCalendarBox.width() / 7.0;
    int row = int((y - mCalendarBox.y()) / rowH);
    int column = int((x - mCalendarBox.x()) / colW);
    // The inclusive bottom edge would give row 6 in a 300 px, six-row box (300/50); the clamp maps
    // it to the last row.
    row = std::clamp(row, 0, 4 + mExtraWeek);
    column = std::clamp(column, 0, 6);
    return CellTag(row, column);
}

// Inside the day box only the hover date is tracked, and mMouseInControl is set only when that
// date changes.
void piDog_CalendarControl::Event_MouseMove(int x, int y, bool buttonHeld) {
    const std::optional<QRect> before = mMouseInControl;
    if (CoordsInRect(x, y, mCalendarBox)) {
        QDateTime d = DateFromXY(x, y);
        if (!d.isValid()) return;
        // A hidden wrapping day counts as no date.
        if (!mShowWrappingDays && datefields::month(d) != DisplayMonth()) d = QDateTime();
        if (d != mMouseOverDate) {
            setMouseOverDate(d);
            mMouseInControl = mCalendarBox;
        }
        return;
    }
    mMouseInControl.reset();
    // Buttons are tested before titles because they lie inside the titles.
    for (const QRect* r : {&mMonthDownButton, &mMonthUpButton, &mYearDownButton, &mYearUpButton,
                           &mMonthLabel, &mYearLabel}) {
        if (CoordsInRect(x, y, *r)) { mMouseInControl = *r; break; }
    }
    // Moving with no button held drops any pressed state, so a later release does not act.
    if (!buttonHeld) mMouseDownControl.reset();
    if (!sameRect(mMouseInControl, before)) update();
    // Leaving the days clears the hover date once and emits MouseOver with an invalid date.
    if (mMouseOverDate.isValid()) setMouseOverDate(QDateTime());
}

void piDog_CalendarControl::Event_MouseExit() {
    mMouseInControl.reset();
    setMouseOverDate(QDateTime());
    update();
}

void piDog_CalendarControl::raiseChanged() {
    const QDateTime start = mSelectedDate;
    // The end is start plus duration whole days; a duration of 0 reports the same day twice.
    const QDateTime end = datefields::addSeconds(start, qint64(mDuration) * kDay);
    // The last range reported to the host: a drag that lands on it again
    // has nothing new to tell.
    mOldSelectedDate = start;
    mOldDuration = mDuration;
    emit Changed(start, end);
}

bool piDog_CalendarControl::Event_MouseDown(int x, int y, bool contextual, bool shift) {
    if (CoordsInRect(x, y, mCalendarBox)) {
        const QDateTime d = DateFromXY(x, y);
        // A right press on the days with menus enabled lets the host fill the menu and set show.
        // The press is claimed even if nothing is shown.
        if (contextual && mUsesContextualMenus) {
            DateMenu base;
            bool show = false;
            emit ConstructContextualMenuForDate(&base, d, &show);
            if (show) {
                const int chosen = popUpDateMenu(base, mapToGlobal(QPoint(x, y)));
                if (chosen >= 0) emit ContextualMenuAction(base.at(chosen));
            }
            return true;
        }
        if (!d.isValid()) return true;
        if (!mShowWrappingDays && datefields::month(d) != DisplayMonth()) return true;
        // Mode 2 toggles the day and emits the whole set sorted by time.
        if (mMode == 2) {
            if (mSelectedDates.count(d.date())) mSelectedDates.erase(d.date());
            else mSelectedDates.insert(d.date());
            QList<QDateTime> days = SelectedDates();
            std::stable_sort(days.begin(), days.end(), [](const QDateTime& a, const QDateTime& b) {
                return datefields::totalSeconds(a) < datefields::totalSeconds(b);
            });
            emit ChangedMultiple(days);
        } else {
            // A plain click anchors a drag on the day and selects that day alone.
            if (!shift) {
                mDownDate = d;
                mSelectedDate = d;
                setDuration(0);
            } else {
                // Shift-click extends the range only in mode 1 with a start already set. Clearing
                // mDownDate stops a following drag from moving the range.
                if (mMode != 1 || !mSelectedDate.isValid()) return true;
                mDownDate = QDateTime();
                const QDateTime s = mSelectedDate;
                const qint64 fromStart = s.date().daysTo(d.date());
                if (fromStart >= 0) {
                    setDuration(int(fromStart));
                } else {
                    // The range grows backwards to the clicked day and keeps its last day.
                    setDuration(int(-fromStart + mDuration));
                    mSelectedDate = datefields::withDayOf(s, d);
                }
            }
            raiseChanged();
        }
        UpdateDisplay();
        update();
        return true;
    }
    // Outside the days, a right press on a title opens its menu. Otherwise the hovered control is
    // remembered so the release can act on it.
    if (contextual && DoNavContextualMenu(x, y)) return true;
    mMouseDownControl = mMouseInControl;
    if (mMouseDownControl) update();
    // Every path returns true, so mousePressEvent always claims the press.
    return true;
}

void piDog_CalendarControl::Event_MouseDrag(int x, int y) {
    // A repeated point is ignored; the point is stored only after a change has been reported.
    if (mLastDragPoint && *mLastDragPoint == QPoint(x, y)) return;
    if (!CoordsInRect(x, y, mCalendarBox) || mMode != 1 || !mDownDate.isValid() || !mSelectedDate.isValid()) return;
    const QDateTime h = DateFromXY(x, y);
    if (!h.isValid()) return;
    if (!mShowWrappingDays && datefields::month(h) != DisplayMonth()) return;
    // Anchor on the 10th: pointer on the 14th gives start 10th and duration 4; pointer on the 7th
    // gives start 7th and duration 3.
    const qint64 fromAnchor = mDownDate.date().daysTo(h.date());
    if (fromAnchor == 0) {
        mSelectedDate = datefields::withDayOf(mSelectedDate, h);
        setDuration(0);
    } else if (fromAnchor > 0) {
        mSelectedDate = datefields::withDayOf(mSelectedDate, mDownDate);
        setDuration(int(fromAnchor));
    } else {
        // Behind the anchor the range runs from the day under the pointer to the anchor.
        mSelectedDate = datefields::withDayOf(mSelectedDate, h);
        setDuration(int(-fromAnchor));
    }
    // A drag that lands on the range last reported raises nothing and paints nothing.
    if (mOldSelectedDate.isValid() && mOldSelectedDate == mSelectedDate && mOldDuration == mDuration) return;
    raiseChanged();
    UpdateDisplay();
    // An immediate repaint makes the range follow the pointer during the drag.
    repaint();
    mLastDragPoint = QPoint(x, y);
}

void piDog_CalendarControl::stepView(const QRect& area) {
    const bool down = area == mMonthDownButton || area == mYearDownButton;
    if (mAnimateMonthChanges) {
        // The old month is captured before the view changes. Down buttons start the new picture a
        // box width to the left, up buttons a box width to the right.
        mScrollMonthPictureOld = RenderCalendar();
        mHOffset = down ? -mCalendarBox.width() : mCalendarBox.width();
        mHscrollDirection = down ? 1 : -1;
        mHScrolltimer->start();
    }
    if (area == mMonthDownButton) {
        // Month steps wrap across years, January back to the previous December and December on to
        // the next January.
        if (DisplayMonth() == 1) { setDisplayMonth(12); setDisplayYear(mDisplayYear - 1); }
        else setDisplayMonth(DisplayMonth() - 1);
    } else if (area == mMonthUpButton) {
        if (DisplayMonth() == 12) { setDisplayMonth(1); setDisplayYear(mDisplayYear + 1); }
        else setDisplayMonth(DisplayMonth() + 1);
    } else if (area == mYearDownButton) {
        setDisplayYear(mDisplayYear - 1);
    } else {
        setDisplayYear(mDisplayYear + 1);
    }
    UpdateDisplay();
    // The new picture is taken after UpdateDisplay, so it shows the new month's dates.
    if (mAnimateMonthChanges) mScrollMonthPictureNew = RenderCalendar();
    update();
    // ViewChanged is emitted only after Event_Open has laid the control out.
    if (mInited) emit ViewChanged(DisplayMonth(), DisplayYear());
}

void piDog_CalendarControl::Event_MouseUp(int x, int y) {
    mLastDragPoint.reset();
    // A step happens only when the release falls inside the control that was pressed, so dragging
    // off a button cancels it.
    if (mMouseDownControl && CoordsInRect(x, y, *mMouseDownControl)) {
        const QRect area = *mMouseDownControl;
        if (area == mMonthDownButton || area == mMonthUpButton || area == mYearDownButton || area == mYearUpButton)
            stepView(area);
    }
    if (mMouseDownControl) update();
    mMouseDownControl.reset();
}

bool piDog_CalendarControl::DoNavContextualMenu(int x, int y) {
    if (!mUsesContextualMenus) return false;
    DateMenu base;
    const QPoint global = mapToGlobal(QPoint(x, y));
    if (CoordsInRect(x, y, mMonthLabel)) {
        // Month items carry tags 0–11, with the shown month checked; the chosen tag plus one
        // becomes the month.
        for (int i = 0; i < 12; ++i)
            base.append({i < mMonthlabels.size() ? mMonthlabels.at(i) : QString(), i, i + 1 == DisplayMonth()});
        const int chosen = popUpDateMenu(base, global);
        if (chosen < 0) return false;
        setDisplayMonth(base.at(chosen).Tag.toInt() + 1);
        UpdateDisplay();
        return true;
    }
    if (CoordsInRect(x, y, mYearLabel)) {
        // The year menu spans 21 years centred on the shown year.
        for (int year = mDisplayYear - 10; year <= mDisplayYear + 10; ++year)
            base.append({QString::number(year), year, year == mDisplayYear});
        const int chosen = popUpDateMenu(base, global);
        // A dismissed menu returns false, so Event_MouseDown goes on to record the press.
        if (chosen < 0) return false;
        setDisplayYear(base.at(chosen).Tag.toInt());
        UpdateDisplay();
        return true;
    }
    return false;
}

void piDog_CalendarControl::Event_DoubleClick(int x, int y) {
    // The date may be invalid, for example at a clamped edge, or a hidden wrapping day; it is
    // emitted as DateFromXY gives it.
    if (CoordsInRect(x, y, mCalendarBox)) emit DoubleClickDate(DateFromXY(x, y));
}

void piDog_CalendarControl::HscrolltimerAction() {
    // The offset loses a quarter each tick and is truncated toward zero: 280, 210, 157, 117 and so
    // on, until 1 becomes 0 and the timer stops.
    mHOffset = int(mHOffset * 0.75);
    if (mHOffset == 0) {
        mHscrollDirection = 0;
        mHScrolltimer->stop();
    }
    repaint();
}

// ---------------------------------------------------------------------------
// Qt events

void piDog_CalendarControl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Only the right button opens menus; Shift extends the range.
    mPressClaimed = Event_MouseDown(p.x(), p.y(), event->button() == Qt::RightButton,
                                    event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void piDog_CalendarControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A claimed press with a button held is a drag; other moves go to hover tracking.
    if (event->buttons() != Qt::NoButton && mPressClaimed) Event_MouseDrag(p.x(), p.y());
    else Event_MouseMove(p.x(), p.y(), event->buttons() != Qt::NoButton);
    event->accept();
}

void piDog_CalendarControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The release acts only for a claimed press, and the claim ends with it.
    if (mPressClaimed) Event_MouseUp(p.x(), p.y());
    mPressClaimed = false;
    event->accept();
}

void piDog_CalendarControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    // The double-click signal follows the press handling, so the clicked day is already selected
    // when it is emitted.
    Event_DoubleClick(p.x(), p.y());
}

void piDog_CalendarControl::leaveEvent(QEvent* event) {
    Event_MouseExit();
    QWidget::leaveEvent(event);
}

// Key presses and wheel turns are ignored so they pass to the parent; the context-menu event is
// accepted because right presses are already handled in mousePressEvent.
void piDog_CalendarControl::keyPressEvent(QKeyEvent* event) { event->ignore(); }
void piDog_CalendarControl::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
void piDog_CalendarControl::wheelEvent(QWheelEvent* event) { event->ignore(); }
void piDog_CalendarControl::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
