/*
 * Builds the About window with a fixed size and colours, and wires the address label's four mouse
 * signals to handlers. These handlers tint the label, set a pointing cursor and open the site on a
 * press. The window is reached through the shared registry and deletes itself on close, so the
 * registry builds a new one on the next request. Its first show centres it once, over the active
 * top-level window or over the screen.
 */
#include "shell/about.h"

#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/siteaddress.h"
#include "shell/splashscreen.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

// The palette is copied and changed, so the widget's other palette roles keep their values.
void setTextColor(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

} // namespace

// Mouse tracking makes move events arrive while no button is held, so the hand cursor is set
// during a plain hover.
SiteLabel::SiteLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void SiteLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void SiteLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit mouseExited();
}

void SiteLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(int(event->position().x()), int(event->position().y()));
}

// Accepting the press stops it here, so it does not reach the About window behind the label.
void SiteLabel::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(int(event->position().x()), int(event->position().y()));
    event->accept();
}

About::About(QWidget* parent) : QWidget(parent) {
    // When the window closes it is destroyed, and the registry's guarded pointer becomes null.
    // About::instance() then builds and lays out a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
}

About* About::instance() { return fw::windows().get<About>(QStringLiteral("About")); }

void About::Layout() {
    setWindowTitle(QStringLiteral("About Ostrivo"));
    // A floating window above the program's windows: close and minimise only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(319, 419);
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, QColor(0x0C, 0x6E, 0x9D));
    setPalette(bg);

    Canvas1 = new QLabel(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(94, 14, 131, 195);
    Canvas1->setPixmap(logoPicture());

    lblTitleApp = new QLabel(QStringLiteral("Ostrivo"), this);
    lblTitleApp->setObjectName(QStringLiteral("lblTitleApp"));
    lblTitleApp->setGeometry(82, 238, 154, 20);
    lblTitleApp->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitleApp->font();
    bold.setBold(true);
    lblTitleApp->setFont(bold);
    setTextColor(lblTitleApp, Qt::white);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(109, 270, 100, 20);
    lblVersion->setAlignment(Qt::AlignCenter);
    // 10 points in the window's own units, where a point is a pixel (as the
    // positions above): smaller than the title at the system size.
    QFont small = lblVersion->font();
    small.setPixelSize(10);
    lblVersion->setFont(small);
    setTextColor(lblVersion, Qt::white);

    lblSite = new SiteLabel(this);
    lblSite->setObjectName(QStringLiteral("lblSite"));
    lblSite->setGeometry(55, 315, 209, 20);
    lblSite->setAlignment(Qt::AlignCenter);
    const QString site = shell::SiteAddress();
    // Without a configured address the label says so and opens nothing.
    lblSite->setText(site.isEmpty() ? QStringLiteral("Sito non configurato") : site);
    setTextColor(lblSite, Qt::white);

    connect(lblSite, &SiteLabel::mouseEntered, this, [this] { lblSite_MouseEnter(); });
    connect(lblSite, &SiteLabel::mouseExited, this, [this] { lblSite_MouseExit(); });
    connect(lblSite, &SiteLabel::mouseMoved, this, [this](int x, int y) { lblSite_MouseMove(x, y); });
    connect(lblSite, &SiteLabel::mousePressed, this, [this](int x, int y) { lblSite_MouseDown(x, y); });

    // Runs only after every label exists, because Event_Open writes into lblVersion.
    Event_Open();
}

void About::Event_Open() { lblVersion->setText(QStringLiteral("Versione 15.45")); }

void About::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show event centres the window; later show events leave its position as it is.
    if (m_centred) return;
    m_centred = true;
    // Centred on the window it opened from, or on the screen.
    QWidget* over = nullptr;
    // When more than one window qualifies, the last match in the list is used. With no match the
    // primary screen's available area is used, and a fixed area when there is no screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isActiveWindow()) over = w;
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                : QRect(0, 0, 1024, 768));
    // Example: an area centred at (800, 450) puts the 319 by 419 window's top-left corner at (641,
    // 241).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void About::lblSite_MouseEnter() { setTextColor(lblSite, QColor(0xE2, 0xE2, 0xE2)); }

void About::lblSite_MouseExit() { setTextColor(lblSite, Qt::white); }

void About::lblSite_MouseMove(int, int) { lblSite->setCursor(Qt::PointingHandCursor); }

// Both paths return false. An empty address beeps and shows the missing-address message instead of
// opening a link.
bool About::lblSite_MouseDown(int, int) {
    const QString site = shell::SiteAddress();
    if (site.isEmpty()) {
        fw::ui().beep();
        fw::ui().message(QString::fromUtf8(shell::kSiteAddressMissing));
        return false;
    }
    fw::ui().openUrl(site);
    return false;
}
