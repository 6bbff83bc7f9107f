/*
 * Shows the online help page in an embedded web view, with a loading label centred over it. The
 * window deletes itself on close and is reached through the registry. Its first show maximises it,
 * sizes the view and starts loading from the site address. The view's begin, complete and error
 * signals show or hide the label, or report a failure.
 */
#include "shell/guida.h"

#include "framework/htmlviewer.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/siteaddress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

namespace {
constexpr int kBottomGap = 15;
}

guida::guida(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
}

guida* guida::instance() { return fw::windows().get<guida>(QStringLiteral("guida")); }

void guida::Layout() {
    setWindowTitle(QStringLiteral("Guida"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(658, 540);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    guidaContent = new fw::HTMLViewer(this);
    guidaContent->setObjectName(QStringLiteral("guidaContent"));
    guidaContent->setGeometry(0, 0, 322, 248);

    loading = new QLabel(QStringLiteral("Sto caricando..."), this);
    loading->setObjectName(QStringLiteral("loading"));
    loading->setGeometry(236, 288, 186, 20);
    loading->setAlignment(Qt::AlignCenter);
    QPalette pal = loading->palette();
    pal.setColor(QPalette::WindowText, QColor(0x44, 0x44, 0x44));
    loading->setPalette(pal);
    loading->raise();

    connect(guidaContent, &fw::HTMLViewer::DocumentBegin, this,
            [this](const QString& url) { guidaContent_DocumentBegin(url); });
    connect(guidaContent, &fw::HTMLViewer::DocumentComplete, this,
            [this](const QString& url) { guidaContent_DocumentComplete(url); });
    connect(guidaContent, &fw::HTMLViewer::Error, this,
            [this](int n, const QString& text) { guidaContent_Error(n, text); });
}

void guida::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show runs Event_Open, so the page loads once for each window object and not
    // on every later show.
    if (m_opened) return;
    m_opened = true;
    Event_Open();
}

void guida::Event_Open() {
    setWindowState(windowState() | Qt::WindowMaximized);
    // Uses the size the window has at this moment. The maximised size arrives later through
    // resizeEvent, which follows it because m_opened is already set.
    guidaContent->setGeometry(0, 0, width(), qMax(0, height() - kBottomGap));
    const QString site = shell::SiteAddress();
    if (site.isEmpty()) {
        // No built-in host: say so instead of loading anything.
        loading->hide();
        fw::ui().beep();
        fw::ui().message(QStringLiteral("La guida in linea non è disponibile. ") +
                         QString::fromUtf8(shell::kSiteAddressMissing));
    } else {
        guidaContent->LoadURL(site + QStringLiteral("/guida/index.php"));
    }
    centraLoading();
}

void guida::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The web view follows the window, 15 points short of its bottom edge.
    if (m_opened) guidaContent->setGeometry(0, 0, width(), qMax(0, height() - kBottomGap));
    centraLoading();
}

void guida::centraLoading() {
    // Example: a 1280 by 785 view with the 186 by 20 label places the label at (547, 382).
    const double W = guidaContent->width(), H = guidaContent->height();
    const double w = loading->width(), h = loading->height();
    loading->move(int(W / 2 - w / 2), int(H / 2 - h / 2));
}

void guida::guidaContent_DocumentBegin(const QString&) {
    loading->show();
    loading->raise();
}

void guida::guidaContent_DocumentComplete(const QString&) { loading->hide(); }

// The error number and text are ignored: every error shows the same message and leaves the loading
// label as it was.
void guida::guidaContent_Error(int, const QString&) {
    fw::ui().beep();
    fw::ui().message(QStringLiteral("Si è verificato un errore nel caricamento della pagina, riprova più tardi"));
}
