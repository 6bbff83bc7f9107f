/*
 * Builds a main window with a menu bar, one path field and a Save button; it is reached through
 * the shared registry and deleted on close. The constructor lays out the frame, creates the
 * controls and then loads the stored path. That order matters because Event_Open writes into the
 * line edit. Save refuses a blank path; otherwise it stores the path under the preference key and
 * writes the file before closing. Resizing stretches the label and field with the width and moves
 * the button with both the width and the height.
 */
#include "shell/conftesvikwin.h"

#include "framework/defaultbutton.h"

#include "core/preferences.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <limits>

namespace {
constexpr int kWidth = 445;
constexpr int kHeight = 134;
const QString kPrefFile = QStringLiteral("ostrivo.pref");
const QString kKey = QStringLiteral("PathInstallationTesvik");
} // namespace

ConfTesvikWin* ConfTesvikWin::instance() {
    return fw::windows().get<ConfTesvikWin>(QStringLiteral("ConfTesvikWin"));
}

ConfTesvikWin::ConfTesvikWin(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ConfTesvikWin"));
    Layout();
    CreateControls();
    Event_Open();
}

void ConfTesvikWin::Layout() {
    QMenuBar* bar = MenuUpdSQL::install(this);
    // A native menu bar takes no room inside the window, so only a bar drawn in the window adds to
    // the height.
    m_barHeight = bar->isNativeMenuBar() ? 0 : bar->sizeHint().height();
    setWindowTitle(QStringLiteral("Configurazione T3sv1k"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ConfTesvikWinContent"));
    setCentralWidget(central);
    // The bar's height is added to every vertical size, so the content area keeps its own
    // dimensions.
    setMinimumSize(64, 64 + m_barHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight + m_barHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        // Example: on an available area of 1920 by 1040 at (0, 0), with no bar, the 445 by 134
        // frame's top-left corner lands at (737, 453).
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ConfTesvikWin::CreateControls() { _CreateControls0(); }

void ConfTesvikWin::_CreateControls0() {
    QWidget* c = centralWidget();
    m_label1 = new QLabel(QStringLiteral("Percorso installazione:"), c);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(20, 14, 405, 20);
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);

    m_txtPathInstall = new QLineEdit(c);
    m_txtPathInstall->setObjectName(QStringLiteral("txtPathInstall"));
    m_txtPathInstall->setGeometry(20, 46, 405, 22);
    // No length limit (a line edit would otherwise stop at 32767 characters).
    m_txtPathInstall->setMaxLength(std::numeric_limits<int>::max());

    m_btnSave = new QPushButton(QStringLiteral("Salva"), c);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnSave->setGeometry(345, 94, 80, 20);
    m_btnSave->setDefault(true);

    setTabOrder(m_txtPathInstall, m_btnSave);
    connect(m_btnSave, &QPushButton::clicked, this, &ConfTesvikWin::btnSave_Action);
}

void ConfTesvikWin::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // A resize event can arrive before the controls are created; a null button marks that case.
    if (!m_btnSave) return;
    const int dw = width() - kWidth;
    const int dh = height() - m_barHeight - kHeight;
    // Example: a window 100 points wider than 445 gives the label and the field a width of 505 and
    // moves Save to x 445. The clamp keeps the widths from going below zero.
    m_label1->setGeometry(20, 14, qMax(0, 405 + dw), 20);
    m_txtPathInstall->setGeometry(20, 46, qMax(0, 405 + dw), 22);
    m_btnSave->move(345 + dw, 94 + dh);
}

void ConfTesvikWin::keyPressEvent(QKeyEvent* e) {
    // Return presses the default button, as in a dialog.
    if (fw::pressDefaultButton(this, m_btnSave, e)) return;
    QMainWindow::keyPressEvent(e);
}

void ConfTesvikWin::Event_Open() {
    // The file is initialised before this read and again before each save, so both steps work on
    // the same preferences file.
    core::InitPrefFile(kPrefFile);
    m_txtPathInstall->setText(core::GetPrefString(kKey, QString()));
}

void ConfTesvikWin::btnSave_Action() {
    // Empty and whitespace-only paths are refused. A path with surrounding spaces is stored as
    // typed, without trimming.
    if (m_txtPathInstall->text().trimmed().isEmpty()) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Devi selezionare un percorso di installazione valido!"));
        return;
    }
    core::InitPrefFile(kPrefFile);
    core::SetPrefString(kKey, m_txtPathInstall->text());
    core::SavePrefFile();
    // With deletion on close this destroys the window, so the next instance() builds a new one and
    // reloads the saved value.
    close();
}
