#pragma once
// A drawn month calendar: a navigation header with the month and year titles
// and their arrows, a strip of weekday initials and a grid of five or six
// week rows. The user picks one day, a range of consecutive days or a set of
// separate days; the choice is reported through the signals below.
//
// Dates are QDateTime values in local time; an invalid QDateTime means "no
// date". The control keeps its own copies: a date handed in or out is a copy.
#include "controls/datemenu.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <set>

class QPainter;
class QTimer;

class piDog_CalendarControl : public QWidget {
    Q_OBJECT
public:
    explicit piDog_CalendarControl(QWidget* parent = nullptr);
    ~piDog_CalendarControl() override;

    // ---- shown month ---------------------------------------------------
    int DisplayMonth() const;             // 1-12; an unset month reads 1
    void setDisplayMonth(int month);      // values outside 1-12 are ignored
    int DisplayYear() const;
    void setDisplayYear(int year);

    // ---- selection -----------------------------------------------------
    QDateTime SelectedDate() const;       // invalid: nothing selected
    void setSelectedDate(const QDateTime& date);   // moves the shown month; raises nothing
    int Duration() const;                 // days past the start (0 = one day)
    void setDuration(int days);
    int Mode() const;                     // 0 one day, 1 a range, 2 a set of days
    void setMode(int mode);
    // The day set of mode 2: each day once, at 00:00:00, in no defined order.
    QList<QDateTime> SelectedDates() const;
    // Makes the dates the day set, sorts the caller's list and raises ChangedMultiple.
    void SelectedDates(QList<QDateTime>& dates);
    void setSelectedDates(QList<QDateTime> dates) { SelectedDates(dates); }
    bool isDateWithinRange(const QDateTime& day, const QDateTime& start, int days) const;

    int StartOfWeek() const;              // 0 Sunday, 1 Monday, -1 by language
    void setStartOfWeek(int start);
    bool ShowWrappingDays() const;
    void setShowWrappingDays(bool show);
    QDateTime MouseOverDate() const;
    void setMouseOverDate(const QDateTime& date);   // raises MouseOver every time

    // ---- languages ------------------------------------------------------
    // 0 English, 1 French, 2 Spanish, 3 German, 4 Italian.
    void SetLanguage(int language);
    int CurrentLanguage() const { return mCurrentLanguage; }
    void setCurrentLanguage(int language) { mCurrentLanguage = language; }
    QStringList DayLabels() const { return mDayLabels; }     // Sunday first
    void setDayLabels(const QStringList& labels) { mDayLabels = labels; }
    QStringList Monthlabels() const { return mMonthlabels; } // January first
    void setMonthlabels(const QStringList& labels) { mMonthlabels = labels; }
    static QString MonthToStr(int month);                     // English, "" outside 1-12

    // ---- opening values --------------------------------------------------
    QString InitialDate() const { return mInitialDate; }
    void setInitialDate(const QString& text) { mInitialDate = text; }
    int InitialDuration() const { return mInitialDuration; }
    void setInitialDuration(int days) { mInitialDuration = days; }
    int InitialDisplayMonth() const { return mInitialDisplayMonth; }
    void setInitialDisplayMonth(int month) { mInitialDisplayMonth = month; }
    int InitialDisplayYear() const { return mInitialDisplayYear; }
    void setInitialDisplayYear(int year) { mInitialDisplayYear = year; }

    // ---- colours ----------------------------------------------------------
    QColor CalendarBackgroundColor() const { return mCalendarBackgroundColor; }
    void setCalendarBackgroundColor(const QColor& c);
    QColor CalendarTextColor() const { return mCalendarTextColor; }
    void setCalendarTextColor(const QColor& c);
    QColor SelectionBackgroundColor() const { return mHighlightColor; }
    void setSelectionBackgroundColor(const QColor& c);
    QColor SelectionTextColor() const { return mSelectionTextColor; }
    void setSelectionTextColor(const QColor& c);
    QColor OutOfMonthBGColor() const { return mOutOfMonthBGColor; }
    void setOutOfMonthBGColor(const QColor& c);
    QColor OutOfMonthTextColor() const { return mOutOfMonthTextColor; }
    void setOutOfMonthTextColor(const QColor& c);
    QColor HeaderBackgroundColor() const { return mHeaderBackgroundColor; }
    void setHeaderBackgroundColor(const QColor& c);
    QColor HeaderTextColor() const { return mHeaderTextColor; }
    void setHeaderTextColor(const QColor& c);
    QColor NavBackgroundColor() const { return mNavBackgroundColor; }
    void setNavBackgroundColor(const QColor& c);
    QColor NavTitleBackgroundColor() const { return mNavTitleBackgroundColor; }
    void setNavTitleBackgroundColor(const QColor& c);
    QColor NavTitleTextColor() const { return mNavTitleTextColor; }
    void setNavTitleTextColor(const QColor& c);
    QColor NavButtonBackgroundColor() const { return mNavButtonBackgroundColor; }
    void setNavButtonBackgroundColor(const QColor& c);
    QColor NavButtonTextColor() const { return mNavButtonTextColor; }
    void setNavButtonTextColor(const QColor& c);
    QColor GridLineColor() const { return mGridLineColor; }
    void setGridLineColor(const QColor& c);

    // ---- grid lines, fonts and sizes ----------------------------------------
    bool DrawGridLines() const { return mDrawGridLines; }
    void setDrawGridLines(bool draw);
    int GridLineWidth() const { return mGridLineWidth; }
    void setGridLineWidth(int width);
    QString TextFont() const { return mFont; }
    void setTextFont(const QString& family) { mFont = family; }
    int TextSize() const { return mTextSize; }
    void setTextSize(int size);
    int NavTextSize() const { return mNavTextSize; }
    void setNavTextSize(int size);
    int HeaderTextSize() const { return mHeaderTextSize; }
    void setHeaderTextSize(int size);
    bool CalendarAutoTextSize() const { return mCalendarAutoTextSize; }
    void setCalendarAutoTextSize(bool on);
    bool HeaderAutoTextSize() const { return mHeaderAutoTextSize; }
    void setHeaderAutoTextSize(bool on);
    bool NavAutoTextSize() const { return mNavAutoTextSize; }
    void setNavAutoTextSize(bool on);
    int NavStyle() const { return mNavStyle; }
    void setNavStyle(int style);          // 0 round buttons, 1 square buttons, 2 no buttons

    bool UsesContextualMenus() const { return mUsesContextualMenus; }
    void setUsesContextualMenus(bool on) { mUsesContextualMenus = on; }
    bool AnimateMonthChanges() const { return mAnimateMonthChanges; }
    void setAnimateMonthChanges(bool on) { mAnimateMonthChanges = on; }
    // When on, the control paints only its three regions and lets its
    // parent show through elsewhere.
    bool Transparent() const { return mTransparent; }
    void setTransparent(bool on) { mTransparent = on; update(); }

    // ---- layout (read by painting and hit tests) ------------------------------
    QRect NavBackGround() const { return mNavBackGround; }
    QRect MonthLabel() const { return mMonthLabel; }
    QRect YearLabel() const { return mYearLabel; }
    QRect MonthDownButton() const { return mMonthDownButton; }
    QRect MonthUpButton() const { return mMonthUpButton; }
    QRect YearDownButton() const { return mYearDownButton; }
    QRect YearUpButton() const { return mYearUpButton; }
    QRect CalendarHeader() const { return mCalendarHeader; }
    QRect CalendarBox() const { return mCalendarBox; }
    QSize LastSize() const { return mLastSize; }
    double RowHeight() const { return mRowHeight; }
    int ExtraWeek() const { return mExtraWeek; }
    int CalculatedNavTextSize() const { return mCalculatedNavTextSize; }
    bool Inited() const { return mInited; }

    QDateTime CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QDateTime& date);

    void UpdateDisplay();
    void AdjustRowHeight();
    void AdjustNavHeader();
    void CalculateTextSize();
    QString LongestMonth() const;

    // ---- painting ---------------------------------------------------------------
    void Event_Paint(QPainter& g, int width, int height);
    QImage RenderNav() const;
    QImage RenderHeader() const;
    QImage RenderCalendar();
    QImage RenderCell(int row, int column);
    void RenderDividers(QPainter& g) const;
    static void DrawArrow(QPainter& g, const QRect& button, int direction);

    // ---- mouse -------------------------------------------------------------------
    static bool CoordsInRect(int x, int y, const QRect& rect);
    QDateTime DateFromXY(int x, int y) const;
    bool DoNavContextualMenu(int x, int y);
    void HscrolltimerAction();

    std::optional<QRect> MouseInControl() const { return mMouseInControl; }
    std::optional<QRect> MouseDownControl() const { return mMouseDownControl; }
    QDateTime DownDate() const { return mDownDate; }
    QTimer* HScrolltimer() const { return mHScrolltimer; }
    int HOffset() const { return mHOffset; }
    int HscrollDirection() const { return mHscrollDirection; }

    // Handlers of the control's own events; the Qt event overrides call them.
    void Event_Open();
    void Event_MouseMove(int x, int y, bool buttonHeld);
    void Event_MouseExit();
    bool Event_MouseDown(int x, int y, bool contextual, bool shift);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_DoubleClick(int x, int y);

signals:
    // A click, shift-click or drag changed the selection (modes 0 and 1):
    // the first and the last selected day.
    void Changed(const QDateTime& first, const QDateTime& last);
    // The day set of mode 2 changed; oldest first.
    void ChangedMultiple(const QList<QDateTime>& days);
    void Open();
    // The day under the pointer; invalid when none.
    void MouseOver(const QDateTime& day);
    // A contextual click on a day: the handler appends items to *base and sets
    // *show to true to have them shown.
    void ConstructContextualMenuForDate(DateMenu* base, const QDateTime& day, bool* show);
    void ContextualMenuAction(const DateMenuItem& item);
    // Before a day cell's background is filled; setting *handled skips the fill.
    void CellBackGroundPaint(QPainter* g, const QDateTime& day, bool* handled);
    // Before a day number is drawn; setting *handled skips the number.
    void CellTextPaint(QPainter* g, const QDateTime& day, bool* handled);
    void DoubleClickDate(const QDateTime& day);
    // The arrows changed the shown month or year.
    void ViewChanged(int month, int year);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool weekStartsMonday() const;
    int gridWidth() const;   // G: GridLineWidth while grid lines are drawn
    int searchTextSize(int cellWidth, int cellHeight) const;
    void applyAutoSizes(int size);
    void raiseChanged();
    void stepView(const QRect& area);

    int mDisplayMonth = 0;
    int mDisplayYear = 0;
    QDateTime mSelectedDate;
    int mDuration = 1;
    int mMode = 0;
    int mStartOfWeek = -1;
    bool mShowWrappingDays = false;
    QDateTime mMouseOverDate;
    int mCurrentLanguage = 4;
    QStringList mDayLabels;
    QStringList mMonthlabels;
    QString mInitialDate;
    int mInitialDuration = 0;
    int mInitialDisplayMonth = -1;
    int mInitialDisplayYear = -1;

    QColor mCalendarBackgroundColor{Qt::black};
    QColor mCalendarTextColor{Qt::black};
    QColor mHighlightColor{Qt::black};
    QColor mSelectionTextColor{Qt::black};
    QColor mOutOfMonthBGColor{Qt::black};
    QColor mOutOfMonthTextColor{Qt::black};
    QColor mHeaderBackgroundColor{Qt::black};
    QColor mHeaderTextColor{Qt::black};
    QColor mNavBackgroundColor{Qt::black};
    QColor mNavTitleBackgroundColor{Qt::black};
    QColor mNavTitleTextColor{Qt::black};
    QColor mNavButtonBackgroundColor{Qt::black};
    QColor mNavButtonTextColor{Qt::black};
    QColor mGridLineColor{Qt::black};

    bool mDrawGridLines = false;
    int mGridLineWidth = 0;
    QString mFont;
    int mTextSize = 13;
    int mNavTextSize = 0;
    int mHeaderTextSize = 0;
    bool mCalendarAutoTextSize = false;
    bool mHeaderAutoTextSize = false;
    bool mNavAutoTextSize = false;
    int mNavStyle = 0;
    bool mUsesContextualMenus = false;
    bool mAnimateMonthChanges = false;
    bool mTransparent = false;

    // layout
    QRect mNavBackGround, mMonthLabel, mYearLabel, mMonthDownButton, mMonthUpButton,
        mYearDownButton, mYearUpButton, mCalendarHeader, mCalendarBox;
    QSize mLastSize{0, 0};
    std::array<QDateTime, 50> mDates;
    double mRowHeight = 0;
    int mExtraWeek = 0;
    int mCalculatedNavTextSize = 0;

    // pointer, press and drag
    std::optional<QRect> mMouseInControl;
    std::optional<QRect> mMouseDownControl;
    QDateTime mDownDate;
    std::optional<QPoint> mLastDragPoint;
    QDateTime mOldSelectedDate;
    int mOldDuration = 0;
    bool mPressClaimed = false;

    // month slide
    QTimer* mHScrolltimer = nullptr;
    int mHOffset = 0;
    int mHscrollDirection = 0;
    QImage mScrollMonthPictureOld;
    QImage mScrollMonthPictureNew;

    std::set<QDate> mSelectedDates;
    bool mInited = false;
    bool mOpenHandled = false;
};
