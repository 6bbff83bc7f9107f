#pragma once
// A drawn date field with a drop-down month grid.
//
// Closed it is one framed line with the selected date (or NilText) and a
// calendar button at its left end. Dropped, the control grows downwards and
// shows a title bar with the month, "<" and ">" buttons and the weekday
// names over six weeks of day numbers; days outside the permitted range are
// crossed out. The candidate date is a cursor: every move of it that stays
// within the permitted range becomes the selected date (time cleared) and
// raises DateChanged; a move outside snaps to the range and beeps.
//
// Dates are QDateTime values in local time; an invalid QDateTime is "no date".
#include "controls/datemenu.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QWidget>

class SelectCalendar : public QWidget {
    Q_OBJECT
public:
    explicit SelectCalendar(QWidget* parent = nullptr);

    // ---- state ------------------------------------------------------------
    QDateTime CandidateDate() const { return mCandidateDate; }
    void setCandidateDate(const QDateTime& d) { mCandidateDate = d; }
    double CellHeight() const { return mCellHeight; }
    double CellWidth() const { return mCellWidth; }
    int hOffset() const { return mHOffset; }
    bool Dropped() const { return mDropped; }
    bool HasFocus() const { return mHasFocus; }
    int xposDate() const { return mXposDate; }
    QImage picScreen() const { return mPicScreen; }

    // ---- settings -----------------------------------------------------------
    QColor BackgroundColour() const { return mBackgroundColour; }
    void setBackgroundColour(const QColor& c) { mBackgroundColour = c; update(); }
    QColor ForegroundColour() const { return mForegroundColour; }
    void setForegroundColour(const QColor& c) { mForegroundColour = c; update(); }
    QColor OtherMonthColour() const { return mOtherMonthColour; }
    void setOtherMonthColour(const QColor& c) { mOtherMonthColour = c; update(); }
    QColor SelectedColour() const { return mSelectedColour; }
    void setSelectedColour(const QColor& c) { mSelectedColour = c; update(); }
    bool ShowDayOfYear() const { return mShowDayOfYear; }
    void setShowDayOfYear(bool on) { mShowDayOfYear = on; update(); }
    bool ShowWeekOfYear() const { return mShowWeekOfYear; }
    void setShowWeekOfYear(bool on) { mShowWeekOfYear = on; update(); }
    int TextSize() const { return mTextSize; }
    void setTextSize(int size) { mTextSize = size; update(); }
    QString NilText() const { return mNilText; }
    void setNilText(const QString& text) { mNilText = text; update(); }
    // The value. Setting it raises nothing, leaves the candidate alone and is
    // not checked against the permitted range.
    QDateTime SelectedDate() const { return mSelectedDate; }
    void setSelectedDate(const QDateTime& d) { mSelectedDate = d.isValid() ? d : QDateTime(); update(); }
    bool ReadOnly() const { return mReadOnly; }
    void setReadOnly(bool on) { mReadOnly = on; }
    int Transparency() const { return mTransparency; }
    void setTransparency(int value);              // kept within 0-100
    bool AllowNil() const { return mAllowNil; }
    void setAllowNil(bool on) { mAllowNil = on; }
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString& family) { mTextFont = family; update(); }
    bool Bold() const { return mBold; }
    void setBold(bool on) { mBold = on; update(); }
    bool Italic() const { return mItalic; }
    void setItalic(bool on) { mItalic = on; update(); }
    bool Underline() const { return mUnderline; }
    void setUnderline(bool on) { mUnderline = on; update(); }
    // 0 abbreviated, 1 short, 2 long, 3 year-month-day, 4 dd/mm/yyyy,
    // 5 "d Mon yyyy", any other value CustomDateFormat.
    int DateFormat() const { return mDateFormat; }
    void setDateFormat(int format) { mDateFormat = format; update(); }
    bool Autodrop() const { return mAutodrop; }
    void setAutodrop(bool on) { mAutodrop = on; mXposDate = on ? 2 : 20; update(); }
    QString CustomDateFormat() const { return mCustomDateFormat; }
    void setCustomDateFormat(const QString& pattern) { mCustomDateFormat = pattern; update(); }
    QDateTime EarliestPermitted() const { return mEarliestPermitted; }
    void setEarliestPermitted(const QDateTime& d) { mEarliestPermitted = d; update(); }
    QDateTime LatestPermitted() const { return mLatestPermitted; }
    void setLatestPermitted(const QDateTime& d) { mLatestPermitted = d; update(); }

    // ---- methods ------------------------------------------------------------
    void HighlightDay(const QDateTime& d);
    int WeekOfMonth(const QDateTime& d) const;
    QDateTime FirstDateOfGrid() const;
    void AcceptCandidate();
    void DropCalendar();
    void DrawAll();
    QString DateString() const;
    static bool CompareDate(const QDateTime& a, const QDateTime& b);
    bool ProhibitedDate(const QDateTime& d) const;
    // The calendar button's 16 x 16 icon, made once and shared by every picker.
    static const QImage& CalendarIcon();

    // Handlers of the control's own events; the Qt event overrides call them.
    void Event_Open();
    bool Event_MouseDown(int x, int y);
    // The key as one character; navigation keys as control characters
    // (Home 1, Backspace 8, Page Up 11, Page Down 12, Return 13, left 28,
    // right 29, up 30, down 31, Delete 127).
    bool Event_KeyDown(const QString& key);
    void Event_LostFocus();
    void Event_GotFocus();
    bool Event_ConstructContextualMenu(DateMenu& base);
    bool Event_ContextualMenuAction(const DateMenuItem& item);

    // The control's text for a Qt key event, as Event_KeyDown takes it.
    static QString keyText(const QKeyEvent* event);

signals:
    void Open();
    void MouseDown();
    void DateChanged();
    void LostFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void renderAll();
    void moveCandidate(int months, int days);
    void setControlHeight(int h);

    QDateTime mCandidateDate;
    double mCellHeight = 0;
    double mCellWidth = 0;
    QColor mBackgroundColour{0xFF, 0xFF, 0xFF};
    QColor mForegroundColour{0x00, 0x00, 0x00};
    QColor mOtherMonthColour{0xFF, 0x00, 0x00};
    QColor mSelectedColour{0x00, 0x00, 0xFF};
    bool mShowDayOfYear = true;
    bool mShowWeekOfYear = true;
    int mHOffset = 0;
    bool mDropped = false;
    int mTextSize = 0;
    QString mNilText = QStringLiteral("<No Date>");
    QDateTime mSelectedDate;
    bool mReadOnly = false;
    int mTransparency = 0;
    bool mHasFocus = false;
    bool mAllowNil = true;
    QString mTextFont = QStringLiteral("System");
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    int mDateFormat = 0;
    bool mAutodrop = false;
    int mXposDate = 20;
    QString mCustomDateFormat = QStringLiteral("d mmm y");
    QDateTime mEarliestPermitted;
    QDateTime mLatestPermitted;
    QImage mPicScreen;
    bool mOpenHandled = false;
};
