#pragma once
// The small floating "Choose a Date" window that a date-entry window opens
// under a date field: a month calendar, a status line with the long form of
// the day under the pointer and two buttons that browse the months.
//
// The window is made anew for every opening and deletes itself when closed.
// The opener connects CalendarControl1()'s Changed signal to its own handler,
// places the window (showUnder), shows it and sets the calendar's
// SelectedDate to the date of its field. A double click on a day, or the
// close box, closes the window.
#include <QWidget>

class QLabel;
class QPushButton;
class piDog_CalendarControl;

class ExampleChooserWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExampleChooserWindow(QWidget* parent = nullptr);

    QLabel* Label1() const { return mLabel1; }
    piDog_CalendarControl* CalendarControl1() const { return mCalendarControl1; }
    QPushButton* MonthUpButton() const { return mMonthUpButton; }
    QPushButton* MonthDownButton() const { return mMonthDownButton; }

    // Moves the window so that its top left corner lies 10 pixels right of
    // the button's left edge and 25 pixels below its bottom edge.
    void placeUnder(const QWidget* button);

    void CalendarControl1_MouseOver(const QDateTime& date);
    bool CalendarControl1_DoubleClickDate(const QDateTime& date);
    void MonthUpButton_Action();
    void MonthDownButton_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _CreateControls0();
    void layoutControls();

    QLabel* mLabel1 = nullptr;
    piDog_CalendarControl* mCalendarControl1 = nullptr;
    QPushButton* mMonthUpButton = nullptr;
    QPushButton* mMonthDownButton = nullptr;
};
