/*
 * Implements the drawn date picker. Each change of state ends in DrawAll or update(), and each
 * paint renders the whole control afresh into the off-screen image mPicScreen, which paintEvent
 * copies to the widget. Event_Open runs once on the first show: it fixes the cell height as the
 * closed height and turns focus on, and until then the control takes no focus. Mouse, key and menu
 * handlers move the candidate date, then AcceptCandidate decides whether it becomes the selection.
 * The grid measures they hit-test against (mHOffset, mCellWidth) are refreshed by renderAll only
 * while the calendar is dropped.
 */
#include "controls/selectcalendar.h"

#include "controls/datefields.h"
#include "controls/datetext.h"
#include "framework/uiservice.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Builds the font for every text in the control. The family is kept unless it is empty or "System"
// in any case, and the pixel size is size truncated to int. At zero or below, it falls back to the
// application font's pixel size, or to 13 when that reports none.
QFont pickerFont(const QString& family, double size) {
    QFont f = QApplication::font();
    if (!family.isEmpty() && family.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0) f.setFamily(family);
    const int px = int(size);
    if (px > 0) f.setPixelSize(px);
    else {
        const QFontInfo info(QApplication::font());
        f.setPixelSize(info.pixelSize() > 0 ? info.pixelSize() : 13);
    }
    return f;
}

// A frame as a one-pixel pen draws it: inside the rectangle.
void frame(QPainter& g, double x, double y, double w, double h, const QColor& c) {
    // Coordinates are truncated to whole pixels, and each side is a one-pixel fill, so a 10 x 5
    // rectangle at 0,0 has its right side at x 9 and its bottom at y 4.
    const int ix = int(x), iy = int(y), iw = int(w), ih = int(h);
    if (iw <= 0 || ih <= 0) return;
    g.fillRect(ix, iy, iw, 1, c);
    g.fillRect(ix, iy + ih - 1, iw, 1, c);
    g.fillRect(ix, iy, 1, ih, c);
    g.fillRect(ix + iw - 1, iy, 1, ih, c);
}

// Antialiasing is turned off for this one line only, and the painter's state is put back
// afterwards, so grid lines stay one pixel wide.
void line(QPainter& g, double x1, double y1, double x2, double y2, const QColor& c) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(c, 1));
    g.drawLine(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
    g.restore();
}

// Every range and distance check in this file goes through whole seconds, so the time of day
// counts in them.
qint64 secs(const QDateTime& d) { return datefields::totalSeconds(d); }

} // namespace

// The control takes no focus until Event_Open turns it on; opaque painting holds because renderAll
// fills the whole image each time.
SelectCalendar::SelectCalendar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void SelectCalendar::setTransparency(int value) { mTransparency = std::clamp(value, 0, 100); }

// ---------------------------------------------------------------------------
// opening, focus and dropping

void SelectCalendar::Event_Open() {
    // Set first so that showEvent calls this once only, even when it was called directly before
    // the first show.
    mOpenHandled = true;
    setFocusPolicy(Qt::StrongFocus);
    // The height at the first show becomes the cell height: the closed control is one cell high,
    // and every grid measure is a multiple of it.
    mCellHeight = height();
    // No DateChanged is raised for this starting date.
    if (!mAllowNil && !mSelectedDate.isValid()) mSelectedDate = QDateTime::currentDateTime();
    mCandidateDate = mSelectedDate.isValid() ? mSelectedDate : QDateTime::currentDateTime();
    emit Open();
}

void SelectCalendar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!mOpenHandled) Event_Open();
}

void SelectCalendar::setControlHeight(int h) {
    resize(width(), h);
    // The control is raised only while taller than one cell, so the dropped grid draws over
    // sibling widgets below it.
    if (h > int(mCellHeight)) raise();
}

void SelectCalendar::DropCalendar() {
    if (mReadOnly) return;
    mDropped = !mDropped;
    if (!mDropped) {
        setControlHeight(int(mCellHeight));
    } else {
        const bool extra = mShowDayOfYear || mShowWeekOfYear;
        // Eight cells hold the closed line, the title band and six week rows; half a cell more
        // holds the day/week-of-year line. With a cell height of 20 this gives 160 pixels, with
        // the grid running from 39 to 159.
        setControlHeight(int((extra ? 8.5 : 8.0) * mCellHeight));
        if (QWidget* w = window()) w->update();
    }
    DrawAll();
}

void SelectCalendar::Event_GotFocus() {
    mHasFocus = true;
    // With Autodrop, gaining focus opens the grid; losing focus below always closes it, whatever
    // Autodrop is.
    if (mAutodrop && !mDropped) DropCalendar();
    DrawAll();
}

void SelectCalendar::Event_LostFocus() {
    mHasFocus = false;
    mDropped = false;
    setControlHeight(int(mCellHeight));
    DrawAll();
    emit LostFocus();
}

void SelectCalendar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Event_GotFocus();
}

void SelectCalendar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The control's own pop-up menu keeps the calendar as it is.
    if (event->reason() == Qt::PopupFocusReason) return;
    Event_LostFocus();
}

// ---------------------------------------------------------------------------
// dates

QDateTime SelectCalendar::FirstDateOfGrid() const {
    // With no candidate, the grid shows the current month.
    const QDateTime c = mCandidateDate.isValid() ? mCandidateDate : QDateTime::currentDateTime();
    const QTime t = c.time();
    const QDateTime first = datefields::make(datefields::year(c), datefields::month(c), 1,
                                             t.hour(), t.minute(), t.second());
    // Sunday counts as 1 here (the weekday row starts from the day whose dayOfWeek is 1), so the
    // day passed is 2 - dayOfWeek. A month starting on a Wednesday (4) gives day -2, handed to
    // datefields::make as it stands; a month starting on a Sunday starts the grid on the 1st. The
    // candidate's time of day is kept.
    return datefields::make(datefields::year(first), datefields::month(first), 1 - datefields::dayOfWeek(first) + 1,
                            t.hour(), t.minute(), t.second());
}

int SelectCalendar::WeekOfMonth(const QDateTime& d) const {
    // Counts whole days from the grid's first cell and divides them into rows, so 17 days gives
    // row 2. The result is exact when d has the grid's time of day, as the candidate does.
    const qint64 days = (secs(d) - secs(FirstDateOfGrid())) / 86400;
    return int(days / 7);
}

bool SelectCalendar::CompareDate(const QDateTime& a, const QDateTime& b) {
    // Two missing dates count as equal; otherwise only the calendar day is compared and the time
    // is ignored.
    if (!a.isValid() && !b.isValid()) return true;
    if (!a.isValid() || !b.isValid()) return false;
    return a.date() == b.date();
}

bool SelectCalendar::ProhibitedDate(const QDateTime& d) const {
    // The limits are compared to the second. Grid days carry the candidate's time, so a day on the
    // earliest limit's own date is crossed out when that time is earlier than the limit's.
    if (mEarliestPermitted.isValid() && secs(d) < secs(mEarliestPermitted)) return true;
    if (mLatestPermitted.isValid() && secs(d) > secs(mLatestPermitted)) return true;
    return false;
}

void SelectCalendar::AcceptCandidate() {
    // An out-of-range candidate is pulled to the limit it passed, and the selection stays as it
    // was with no DateChanged; the next move starts from the limit.
    if (mEarliestPermitted.isValid() && secs(mCandidateDate) < secs(mEarliestPermitted)) {
        mCandidateDate = mEarliestPermitted;
        fw::ui().beep();
        return;
    }
    if (mLatestPermitted.isValid() && secs(mCandidateDate) > secs(mLatestPermitted)) {
        mCandidateDate = mLatestPermitted;
        fw::ui().beep();
        return;
    }
    // DateChanged is raised even when the day picked is the one already selected.
    mSelectedDate = QDateTime(mCandidateDate.date(), QTime(0, 0));
    emit DateChanged();
}

void SelectCalendar::moveCandidate(int months, int days) {
    const QDateTime c = mCandidateDate;
    const QTime t = c.time();
    // Months and days are added to the fields, not as durations, so values such as month 13 or day
    // 0 go to datefields::make as they stand; the time of day is kept.
    mCandidateDate = datefields::make(datefields::year(c), datefields::month(c) + months, datefields::day(c) + days,
                                      t.hour(), t.minute(), t.second());
}

QString SelectCalendar::DateString() const {
    // With no selection the result is empty; renderAll shows NilText instead.
    if (!mSelectedDate.isValid()) return QString();
    const QDate d = mSelectedDate.date();
    const QLocale loc;
    switch (mDateFormat) {
    case 0: return loc.toString(d, QStringLiteral("d MMM yyyy"));
    case 1: return loc.toString(d, QLocale::ShortFormat);
    case 2: return loc.toString(d, QLocale::LongFormat);
    case 3: return d.toString(QStringLiteral("yyyy-MM-dd"));
    case 4: return DateText::NumericDateString(mSelectedDate);
    case 5:
        return QString::number(d.day()) + QLatin1Char(' ') + DateText::MonthName(mSelectedDate, true) +
               QLatin1Char(' ') + QStringLiteral("%1").arg(datefields::year(mSelectedDate), 4, 10, QLatin1Char('0'));
    // Any format number outside 0-5, negative ones included, uses the custom pattern.
    default: return DateText::PatternDateString(mSelectedDate, mCustomDateFormat);
    }
}

// ---------------------------------------------------------------------------
// drawing

const QImage& SelectCalendar::CalendarIcon() {
    // The 16 x 16 picture of the calendar button, opened from the program's
    // pictures on first use and kept for the life of the program. Should the
    // file be missing, the same artwork is drawn here: a desk-calendar sheet
    // with a red binding strip, a white page and a day grid, on a transparent
    // ground.
    static const QImage icon = [] {
        const QImage shipped(QStringLiteral(":/pictures/Calendar16.png"));
        // The shipped picture is used only at exactly 16 x 16; any other size, or a failed load,
        // falls through to the drawing below.
        if (shipped.size() == QSize(16, 16)) return shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter g(&img);
            g.setRenderHint(QPainter::Antialiasing, false);
            g.fillRect(1, 2, 14, 13, QColor(0xFF, 0xFF, 0xFF));
            g.fillRect(1, 2, 14, 4, QColor(0xD0, 0x30, 0x30));
            g.setPen(QColor(0x55, 0x55, 0x55));
            g.drawRect(1, 2, 13, 12);
            g.fillRect(4, 1, 2, 3, QColor(0x55, 0x55, 0x55));
            g.fillRect(10, 1, 2, 3, QColor(0x55, 0x55, 0x55));
            // Draws three rows of four two-pixel dashes; r / 2 adds one pixel below the second
            // row, so the rows sit at y 7, 9 and 12.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    g.fillRect(3 + c * 3, 7 + r * 2 + r / 2, 2, 1, QColor(0x70, 0x70, 0x70));
        }
        return img;
    }();
    return icon;
}

void SelectCalendar::HighlightDay(const QDateTime& d) {
    // Nothing is highlighted before the first render.
    if (mPicScreen.isNull()) return;
    const int w = int(std::lround(mCellWidth));
    const int h = int(std::lround(mCellHeight));
    QImage pic(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    QColor c = mSelectedColour;
    // Alpha 75 of 255 tints the cell while its number still shows through.
    c.setAlpha(255 - 180);   // mask level 180 of 255
    pic.fill(c);
    QPainter g(&mPicScreen);
    // The column comes from the weekday (Sunday at 0) and the row from WeekOfMonth; the extra
    // pixel keeps the tint below the row's grid line.
    g.drawImage(int((datefields::dayOfWeek(d) - 1) * mCellWidth), int(mHOffset + mCellHeight * WeekOfMonth(d) + 1), pic);
}

void SelectCalendar::renderAll() {
    const int W = width();
    const int H = height();
    // Before Event_Open sets the cell height, the whole height stands for one cell.
    const double CH = mCellHeight > 0 ? mCellHeight : H;
    mPicScreen = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
    mPicScreen.fill(mBackgroundColour);
    QPainter g(&mPicScreen);
    g.setRenderHint(QPainter::TextAntialiasing, true);

    frame(g, 0, 0, W, CH, mForegroundColour);
    // Autodrop draws no button: the text starts at 2 instead of 20, and clicks at the left end do
    // not toggle.
    if (mAutodrop) {
        mXposDate = 2;
    } else {
        frame(g, 0, 0, 18, CH, mForegroundColour);
        // Centres the 16-pixel icon vertically: a cell height of 20 puts it at y 3.
        g.drawImage(1, int((CH - 16) / 2 + 1), CalendarIcon());
        mXposDate = 20;
    }

    const QString text = mSelectedDate.isValid() ? DateString() : mNilText;
    QFont font = pickerFont(mTextFont, mTextSize);
    font.setBold(mBold);
    font.setItalic(mItalic);
    font.setUnderline(mUnderline);
    g.setFont(font);
    {
        const QFontMetricsF fm(font, &mPicScreen);
        g.setPen(mForegroundColour);
        // The baseline centres the ascent in the cell: a cell height of 20 and an ascent of 12
        // give 18 - 4 = 14.
        g.drawText(QPointF(mXposDate, (CH - 2) - (CH - fm.ascent()) / 2), text);
    }

    if (mDropped && mCandidateDate.isValid()) {
        const bool extra = mShowDayOfYear || mShowWeekOfYear;
        // mHOffset is the top of the first week row. With a cell height of 20 and no extra line it
        // is 39, and with the extra line it is 49. These measures are stored only while dropped,
        // and Event_MouseDown hit-tests with them.
        mHOffset = int((extra ? 2.5 : 2.0) * CH) - 1;
        mCellWidth = W / 7.0;
        const double CW = mCellWidth;
        const int hOff = mHOffset;

        // The cell above the grid becomes the title band in the foreground colour; the weekday
        // names and the title are then drawn on it in the background colour.
        g.fillRect(QRectF(0, hOff - CH, W, CH), mForegroundColour);
        frame(g, 0, CH, W, H, mForegroundColour);
        // The lines for i = 7 fall on the right edge and below the sixth row.
        for (int i = 1; i <= 7; ++i) {
            line(g, CW * i, hOff, CW * i, H, mForegroundColour);
            line(g, 0, hOff + CH * i, W, hOff + CH * i, mForegroundColour);
        }

        // weekday names, Sunday first
        QFont small = pickerFont(mTextFont, CH / 2 - 1);
        g.setFont(small);
        g.setPen(mBackgroundColour);
        const QFontMetricsF sfm(small, &mPicScreen);
        QDateTime sunday = mCandidateDate;
        while (datefields::dayOfWeek(sunday) != 1) sunday = datefields::addSeconds(sunday, -86400);
        // If any full name is wider than a cell, all seven names are abbreviated, so the row keeps
        // one style.
        bool abbreviated = false;
        for (int k = 0; k < 7; ++k)
            if (sfm.horizontalAdvance(DateText::WeekdayName(datefields::addSeconds(sunday, k * 86400), false)) > CW)
                abbreviated = true;
        for (int k = 0; k < 7; ++k) {
            const QString name = DateText::WeekdayName(datefields::addSeconds(sunday, qint64(k) * 86400), abbreviated);
            g.drawText(QPointF(CW * k + (CW - sfm.horizontalAdvance(name)) / 2, hOff - 1), name);
        }

        // month title
        const QString title = DateText::MonthName(mCandidateDate, false) + QLatin1Char(' ') +
                              QString::number(datefields::year(mCandidateDate));
        // The title's baseline sits in the band's upper half, level with the arrow buttons.
        g.drawText(QPointF((W - sfm.horizontalAdvance(title)) / 2, hOff - CH / 2 - 2), title);

        // arrow buttons
        g.fillRect(QRectF(2, hOff - CH + 2, CW - 4, CH / 2 - 4), mBackgroundColour);
        // Both arrow rectangles cover the y span Event_MouseDown tests: with a cell height of 20
        // and mHOffset 39, that is 21 to 27.
        g.fillRect(QRectF(W - CW + 2, hOff - CH + 2, CW - 4, CH / 2 - 4), mBackgroundColour);
        QFont boldSmall = small;
        boldSmall.setBold(true);
        g.setFont(boldSmall);
        g.setPen(mOtherMonthColour);
        {
            const QFontMetricsF bfm(boldSmall, &mPicScreen);
            g.drawText(QPointF((CW - bfm.horizontalAdvance(QStringLiteral("<"))) / 2, hOff - CH / 2 - 2), QStringLiteral("<"));
            g.drawText(QPointF(W - CW + 2 + (CW - bfm.horizontalAdvance(QStringLiteral(">"))) / 2, hOff - CH / 2 - 2),
                       QStringLiteral(">"));
        }

        // day and week of the year
        if (mShowDayOfYear || mShowWeekOfYear) {
            // Uses half the text size; when TextSize is 0 or 1, half is 0 and pickerFont falls
            // back to the application size.
            const QFont info = pickerFont(mTextFont, mTextSize / 2);
            g.setFont(info);
            g.setPen(mForegroundColour);
            const QFontMetricsF ifm(info, &mPicScreen);
            // These lines sit in the half-cell strip between the closed line and the title band.
            if (mShowDayOfYear)
                g.drawText(QPointF(2, CH + 1 + ifm.ascent()),
                           QStringLiteral("Day: ") + QString::number(datefields::dayOfYear(mCandidateDate)));
            if (mShowWeekOfYear)
                g.drawText(QPointF(W / 2.0 + 2, CH + 1 + ifm.ascent()),
                           QStringLiteral("Week: ") + QString::number(datefields::weekOfYear(mCandidateDate)));
        }

        // day numbers
        int size = int(std::floor(0.9 * CH));
        QFont dayFont = pickerFont(mTextFont, size);
        for (;;) {
            dayFont = pickerFont(mTextFont, size);
            const QFontMetricsF m(dayFont, &mPicScreen);
            // Shrinks the size from 90% of the cell height, 18 for a cell of 20, until two wide
            // digits fit in a cell less 2 pixels, stopping at 2.
            if (size <= 2 || m.horizontalAdvance(QStringLiteral("88")) <= CW - 2) break;
            --size;
        }
        g.setFont(dayFont);
        const QFontMetricsF dfm(dayFont, &mPicScreen);
        const int shownMonth = datefields::month(mCandidateDate);
        QDateTime day = FirstDateOfGrid();
        // Fills 42 cells, six weeks of seven days; days whose month number differs from the
        // candidate's are drawn in OtherMonthColour.
        for (int i = 0; i < 42; ++i) {
            const int column = i % 7;
            const int row = i / 7;
            const QColor colour = datefields::month(day) == shownMonth ? mForegroundColour : mOtherMonthColour;
            const QString n = QString::number(datefields::day(day));
            g.setPen(colour);
            g.drawText(QPointF(CW * column + (CW - dfm.horizontalAdvance(n)) / 2, hOff + CH * row + dfm.ascent()), n);
            // A prohibited day is crossed out by both diagonals of its cell, in the number's own
            // colour.
            if (ProhibitedDate(day)) {
                line(g, CW * column, hOff + CH * row, CW * (column + 1), hOff + CH * (row + 1), colour);
                line(g, CW * column, hOff + CH * (row + 1), CW * (column + 1), hOff + CH * row, colour);
            }
            // Steps by 86400 seconds, so every cell keeps the candidate's time of day.
            day = datefields::addSeconds(day, 86400);
        }
        // The painter must end before HighlightDay opens its own painter on the same image, since
        // Qt allows one active painter per device.
        g.end();
        HighlightDay(mCandidateDate);
    }
}

void SelectCalendar::DrawAll() {
    // Renders at once so that picScreen() is current, then schedules a paint; paintEvent renders
    // again, so setters that only call update() are shown too.
    renderAll();
    update();
}

void SelectCalendar::paintEvent(QPaintEvent*) {
    renderAll();
    QPainter p(this);
    p.drawImage(0, 0, mPicScreen);
}

// ---------------------------------------------------------------------------
// mouse, keys and menu

bool SelectCalendar::Event_MouseDown(int x, int y) {
    // Asks for focus before any hit test, which with Autodrop can drop the grid.
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (mReadOnly) {
        emit MouseDown();
        // When read-only, only MouseDown is raised; false makes mousePressEvent ignore the click
        // so it passes to the parent.
        return false;
    }
    const double CH = mCellHeight;
    const double CW = mCellWidth;
    const int W = width();
    // The button region is x 0 to 18 when the text starts at 20, on the closed line only.
    if (!mAutodrop && 0 <= x && x <= mXposDate - 2 && 0 <= y && y <= CH) {
        DropCalendar();
        return true;
    }
    // Within the arrows' vertical span, the left cell moves back a month and the right cell moves
    // forward, each then accepted like any other move.
    if (mDropped && mHOffset - CH + 2 <= y && y <= mHOffset - CH / 2 - 2) {
        if (2 < x && x < CW - 2) {
            moveCandidate(-1, 0);
            AcceptCandidate();
            DrawAll();
            return true;
        }
        if (W - CW + 2 < x && x < W - 2) {
            moveCandidate(1, 0);
            AcceptCandidate();
            DrawAll();
            return true;
        }
    }
    if (mDropped && y > mHOffset && CW > 0 && CH > 0) {
        // x is clamped because x = W gives column 7. Example: with a cell 30 wide, x 100 is column
        // 3; with mHOffset 39 and a cell height of 20, y 80 is row 2, so the date is the first
        // grid day plus 17 days.
        const int column = std::min(6, int(x / CW));
        // the bottom grid line belongs to the last of the six rows
        const int row = std::min(5, int((y - mHOffset) / CH));
        const QDateTime first = FirstDateOfGrid();
        const QTime t = first.time();
        mCandidateDate = datefields::make(datefields::year(first), datefields::month(first),
                                          datefields::day(first) + row * 7 + column, t.hour(), t.minute(), t.second());
        AcceptCandidate();
        DrawAll();
        return true;
    }
    // Other clicks, such as on the text, raise MouseDown and let the event pass on.
    emit MouseDown();
    return false;
}

bool SelectCalendar::Event_KeyDown(const QString& key) {
    // Read-only mode and empty text (modifier keys) still report the key as handled, so
    // keyPressEvent accepts it.
    if (mReadOnly || key.isEmpty()) return true;
    const ushort c = key.at(0).unicode();
    switch (c) {
    case 1:
        mCandidateDate = QDateTime::currentDateTime();
        AcceptCandidate();
        DrawAll();
        break;
    case 8:
    case 127:
        // Clearing here raises no DateChanged, unlike the menu's NilText item.
        if (mAllowNil) {
            mSelectedDate = QDateTime();
            DrawAll();
        }
        break;
    case 11: moveCandidate(-1, 0); AcceptCandidate(); DrawAll(); break;
    case 12: moveCandidate(1, 0); AcceptCandidate(); DrawAll(); break;
    case 13:
        // Return toggles the grid only when the button is shown; with Autodrop the grid follows
        // focus instead.
        if (!mAutodrop) DropCalendar();
        break;
    case '+':
    case 29: moveCandidate(0, 1); AcceptCandidate(); DrawAll(); break;
    case '-':
    case 28: moveCandidate(0, -1); AcceptCandidate(); DrawAll(); break;
    case 30: moveCandidate(0, -7); AcceptCandidate(); DrawAll(); break;
    case 31: moveCandidate(0, 7); AcceptCandidate(); DrawAll(); break;
    default: break;
    }
    // Every key is reported as handled, unknown ones included.
    return true;
}

QString SelectCalendar::keyText(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QString(QChar(13));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Delete: return QString(QChar(127));
    // Other keys pass their typed text, which is how '+' and '-' reach the day steps.
    default: return event->text();
    }
}

void SelectCalendar::keyPressEvent(QKeyEvent* event) {
    if (Event_KeyDown(keyText(event))) event->accept();
    else event->ignore();
}

void SelectCalendar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The contextual click only asks for the focus; the menu follows.
        if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    const QPoint p = event->position().toPoint();
    if (Event_MouseDown(p.x(), p.y())) event->accept();
    else event->ignore();
}

bool SelectCalendar::Event_ConstructContextualMenu(DateMenu& base) {
    if (mAllowNil) {
        // An item with no date tag stands for "no date" and is checked when nothing is selected;
        // the "-" item after it separates it from the dates.
        base.append({mNilText, QVariant(), !mSelectedDate.isValid()});
        base.append({QStringLiteral("-"), QVariant(), false});
    }
    auto add = [&](const QString& text, const QDateTime& date) {
        base.append({text, QVariant(date), CompareDate(mSelectedDate, date)});
    };
    // The offsets are built from fields: Next Month from 31 January asks datefields::make for
    // month 2, day 31.
    const QDateTime now = DateText::NowDate(false);
    const QTime t = now.time();
    const int y = datefields::year(now), m = datefields::month(now), d = datefields::day(now);
    add(QStringLiteral("Today"), now);
    add(QStringLiteral("Next Week"), datefields::make(y, m, d + 7, t.hour(), t.minute(), t.second()));
    add(QStringLiteral("Last Week"), datefields::make(y, m, d - 7, t.hour(), t.minute(), t.second()));
    add(QStringLiteral("Next Month"), datefields::make(y, m + 1, d, t.hour(), t.minute(), t.second()));
    // Returns true every time, so the menu is always shown.
    return true;
}

bool SelectCalendar::Event_ContextualMenuAction(const DateMenuItem& item) {
    // Dated items go through AcceptCandidate, so an out-of-range choice snaps to the limit and
    // beeps rather than being selected.
    if (item.Tag.isValid()) {
        mCandidateDate = item.Tag.toDateTime();
        AcceptCandidate();
    } else if (mAllowNil) {
        mSelectedDate = QDateTime();
        emit DateChanged();
    }
    DrawAll();
    return false;
}

void SelectCalendar::contextMenuEvent(QContextMenuEvent* event) {
    DateMenu menu;
    if (Event_ConstructContextualMenu(menu)) {
        // A negative index means nothing was chosen.
        const int chosen = popUpDateMenu(menu, event->globalPos());
        if (chosen >= 0) Event_ContextualMenuAction(menu.at(chosen));
    }
    // The event is accepted either way, so no parent widget shows a menu of its own.
    event->accept();
}
