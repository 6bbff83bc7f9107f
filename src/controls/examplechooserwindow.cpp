/*
 * Builds the floating date chooser. The constructor sets the window's flags and size,
 * _CreateControls0 makes the status label, the calendar and two month buttons, and layoutControls
 * places them, again on every resize. The calendar's MouseOver feeds the status line, a double
 * click closes the window, and the buttons step the calendar's shown month, carrying into the
 * year.
 */
#include "controls/examplechooserwindow.h"

#include "controls/calendarcontrol.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

ExampleChooserWindow::ExampleChooserWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("ExampleChooserWindow"));
    // Closing deletes the window, so each opening needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Choose a Date"));
    setMinimumSize(180, 120);
    setMaximumSize(32000, 32000);
    resize(345, 229);
    _CreateControls0();
    layoutControls();
}

void ExampleChooserWindow::_CreateControls0() {
    mLabel1 = new QLabel(this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = mLabel1->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    mLabel1->setPalette(pal);

    auto* cal = new piDog_CalendarControl(this);
    mCalendarControl1 = cal;
    cal->setObjectName(QStringLiteral("CalendarControl1"));
    // 185 is the initial height 229 less the 44 pixels that layoutControls keeps below the
    // calendar.
    cal->setGeometry(0, 0, 345, 185);
    cal->setNavAutoTextSize(true);
    cal->setHeaderAutoTextSize(true);
    cal->setCalendarAutoTextSize(true);
    cal->setAnimateMonthChanges(true);
    cal->setDrawGridLines(true);
    cal->setTextSize(0);
    cal->setNavTextSize(0);
    cal->setHeaderTextSize(0);
    cal->setGridLineWidth(1);
    cal->setTextFont(QStringLiteral("Monaco"));
    cal->setNavStyle(0);
    cal->setNavTitleTextColor(QColor(0xFF, 0xFF, 0xFF));
    cal->setNavTitleBackgroundColor(QColor(0x66, 0x66, 0x66));
    cal->setNavButtonTextColor(QColor(0xFF, 0xFF, 0xFF));
    cal->setNavButtonBackgroundColor(QColor(0x66, 0x66, 0x66));
    cal->setNavBackgroundColor(QColor(0x44, 0x44, 0x44));
    cal->setHeaderTextColor(QColor(0xFF, 0xFF, 0xFF));
    cal->setHeaderBackgroundColor(QColor(0x44, 0x44, 0x44));
    cal->setCalendarTextColor(QColor(0x00, 0x00, 0x00));
    cal->setCalendarBackgroundColor(QColor(0xFF, 0xFF, 0xFF));
    cal->setSelectionTextColor(QColor(0xFF, 0xFF, 0xFF));
    cal->setSelectionBackgroundColor(QColor(0xFF, 0xE5, 0x43));
    cal->setOutOfMonthTextColor(QColor(0xFF, 0xFF, 0xFF));
    cal->setOutOfMonthBGColor(QColor(0x99, 0x99, 0x99));
    cal->setGridLineColor(QColor(0x00, 0x00, 0x00));
    // -1 takes the first weekday from the language; mode 1 below selects a range of days.
    cal->setStartOfWeek(-1);
    cal->setTransparent(true);
    cal->setMode(1);
    cal->setShowWrappingDays(true);
    cal->setUsesContextualMenus(true);
    cal->setCurrentLanguage(0);
    cal->setInitialDate(QStringLiteral("12/25/2013"));
    cal->setInitialDuration(0);
    cal->setInitialDisplayMonth(-1);
    cal->setInitialDisplayYear(-1);
    // By the control's declared contract, month 0 lies outside 1-12 and is ignored.
    cal->setDisplayMonth(0);
    cal->setDisplayYear(0);
    cal->setDuration(0);
    connect(cal, &piDog_CalendarControl::MouseOver, this, &ExampleChooserWindow::CalendarControl1_MouseOver);
    connect(cal, &piDog_CalendarControl::DoubleClickDate, this,
            [this](const QDateTime& d) { CalendarControl1_DoubleClickDate(d); });

    mMonthUpButton = new QPushButton(QStringLiteral("+"), this);
    mMonthUpButton->setObjectName(QStringLiteral("MonthUpButton"));
    mMonthUpButton->setAutoDefault(false);
    connect(mMonthUpButton, &QPushButton::clicked, this, &ExampleChooserWindow::MonthUpButton_Action);

    mMonthDownButton = new QPushButton(QStringLiteral("-"), this);
    mMonthDownButton->setObjectName(QStringLiteral("MonthDownButton"));
    mMonthDownButton->setAutoDefault(false);
    connect(mMonthDownButton, &QPushButton::clicked, this, &ExampleChooserWindow::MonthDownButton_Action);

    // tab order: status line, calendar, "+", "-"
    setTabOrder(mLabel1, cal);
    setTabOrder(cal, mMonthUpButton);
    setTabOrder(mMonthUpButton, mMonthDownButton);

    // The calendar runs its opening steps now, at its laid-out size.
    cal->Event_Open();
}

void ExampleChooserWindow::layoutControls() {
    const int W = width();
    const int H = height();
    // The calendar keeps all four edges, the status line its left, right and
    // bottom distances, the buttons their right and bottom distances.
    mLabel1->setGeometry(4, H - 26, W - 8, 20);
    // At 345 by 229 the calendar is 345 by 185, the buttons are 23-pixel squares at y 186 with a
    // 4-pixel right margin, and the status line sits at y 203.
    mCalendarControl1->setGeometry(0, 0, W, H - 44);
    mMonthUpButton->setGeometry(W - 27, H - 43, 23, 23);
    mMonthDownButton->setGeometry(W - 54, H - 43, 23, 23);
}

void ExampleChooserWindow::resizeEvent(QResizeEvent* event) {
    // The base handler runs first; the children are then placed for the new size.
    QWidget::resizeEvent(event);
    layoutControls();
}

void ExampleChooserWindow::placeUnder(const QWidget* button) {
    // A null button leaves the window where it is.
    if (!button) return;
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    move(corner.x() + 10, corner.y() + button->height() + 25);
}

void ExampleChooserWindow::CalendarControl1_MouseOver(const QDateTime& date) {
    // Uses the default locale's long date format.
    if (date.isValid()) mLabel1->setText(QLocale().toString(date.date(), QLocale::LongFormat));
    else mLabel1->setText(QStringLiteral("No Date"));
}

bool ExampleChooserWindow::CalendarControl1_DoubleClickDate(const QDateTime&) {
    // Closing also deletes the window; the returned false is not read by the connected lambda.
    close();
    return false;
}

void ExampleChooserWindow::MonthUpButton_Action() {
    piDog_CalendarControl* cal = mCalendarControl1;
    // Month 12 wraps to 1 of the next year, because the month setter does not carry.
    if (cal->DisplayMonth() == 12) {
        cal->setDisplayMonth(1);
        cal->setDisplayYear(cal->DisplayYear() + 1);
    } else {
        cal->setDisplayMonth(cal->DisplayMonth() + 1);
    }
}

void ExampleChooserWindow::MonthDownButton_Action() {
    piDog_CalendarControl* cal = mCalendarControl1;
    // Month 1 wraps to 12 of the previous year.
    if (cal->DisplayMonth() == 1) {
        cal->setDisplayMonth(12);
        cal->setDisplayYear(cal->DisplayYear() - 1);
    } else {
        cal->setDisplayMonth(cal->DisplayMonth() - 1);
    }
}
