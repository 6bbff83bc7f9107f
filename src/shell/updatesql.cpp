/*
 * Builds the SQL console window: a warning label, a text area, a run button and a backup button,
 * each placed at fixed pixel positions inside a window that opens centred on the screen. The
 * constructor lays out the window, creates the controls and then sets the backup button's
 * visibility, and only after that disables the controls when allowed() fails. Running hands the
 * trimmed text to the open database's wdExecute and shows either the success message or the reply
 * itself. The session check is repeated when the window is shown and in both actions, so a session
 * whose tipo is not 1 is refused each time.
 */
#include "shell/updatesql.h"

#include "framework/defaultbutton.h"

#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/dbbackup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {
// Client size in pixels; the menu bar's height is added on top when the bar is drawn inside the
// window.
constexpr int kWidth = 675;
constexpr int kHeight = 439;
} // namespace

// The registry key is the same name the constructor gives as objectName.
updateSQL* updateSQL::instance() { return fw::windows().get<updateSQL>(QStringLiteral("updateSQL")); }

QString updateSQL::refusedMessage() {
    return QStringLiteral("Accesso negato: solo un amministratore può eseguire comandi SQL sul database.");
}

// The one gate used by the constructor, showEvent and both actions: only session tipo 1 passes.
bool updateSQL::allowed() { return core::session().tipo == 1; }

updateSQL::updateSQL(QWidget* parent) : QMainWindow(parent) {
    // The window is destroyed when it closes, so the deferred close in showEvent also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("updateSQL"));
    Layout();
    CreateControls();
    // Must follow CreateControls, since it changes m_btnBackup.
    btnBackup_Open();
    if (!allowed()) {
        // Nothing can be typed or run by an operator who is not an administrator.
        m_txtSQL->setReadOnly(true);
        m_cmdEsegui->setEnabled(false);
        m_btnBackup->setEnabled(false);
    }
}

void updateSQL::Layout() {
    setWindowTitle(QStringLiteral("Aggiornamento database"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QMenuBar* bar = MenuUpdSQL::install(this);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("updateSQLContent"));
    setCentralWidget(central);
    // A native menu bar takes no room in the window, so only a bar drawn inside it adds height;
    // with a 20-pixel bar the window starts at 675 by 459.
    const int barHeight = bar->isNativeMenuBar() ? 0 : bar->sizeHint().height();
    setMinimumSize(64, 64 + barHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight + barHeight);
    // With no primary screen the window keeps the position Qt gives it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void updateSQL::CreateControls() { _CreateControls0(); }

void updateSQL::_CreateControls0() {
    QWidget* c = centralWidget();
    // Every control keeps its place and size when the window is resized.
    m_label1 = new QLabel(
        QStringLiteral("ATTENZIONE, prima di eseguire l'aggiornamento SQL è consigliabile effettuare un backup del database."),
        c);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // Positions are absolute; 20-pixel margins on both sides of the 675-pixel client area leave
    // the 635-pixel width.
    m_label1->setGeometry(20, 20, 635, 39);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = m_label1->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    m_label1->setPalette(red);

    m_txtSQL = new QTextEdit(c);
    m_txtSQL->setObjectName(QStringLiteral("txtSQL"));
    m_txtSQL->setGeometry(20, 64, 635, 316);
    m_txtSQL->setFrameShape(QFrame::StyledPanel);
    m_txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtSQL->setLineWrapMode(QTextEdit::WidgetWidth);
    // Rich text may be pasted, but cmdEsegui_Action reads only toPlainText, so no formatting
    // reaches the database.
    m_txtSQL->setAcceptRichText(true);
    m_txtSQL->setTabChangesFocus(true);

    m_cmdEsegui = new QPushButton(QStringLiteral("Esegui aggiornamento"), c);
    m_cmdEsegui->setObjectName(QStringLiteral("cmdEsegui"));
    m_cmdEsegui->setGeometry(475, 399, 180, 20);
    // Being the default button is what keyPressEvent relies on to press it on Return.
    m_cmdEsegui->setDefault(true);

    m_btnBackup = new QPushButton(QStringLiteral("Esegui backup"), c);
    m_btnBackup->setObjectName(QStringLiteral("btnBackup"));
    m_btnBackup->setGeometry(20, 399, 129, 20);

    setTabOrder(m_txtSQL, m_cmdEsegui);
    setTabOrder(m_cmdEsegui, m_btnBackup);
    m_txtSQL->setFocus();

    connect(m_cmdEsegui, &QPushButton::clicked, this, &updateSQL::cmdEsegui_Action);
    connect(m_btnBackup, &QPushButton::clicked, this, &updateSQL::btnBackup_Action);
}

void updateSQL::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The refused property makes the beep and message happen once even if the window is shown
    // again before it closes.
    if (!allowed() && !property("refused").toBool()) {
        setProperty("refused", true);
        fw::ui().beep();
        fw::ui().message(refusedMessage());
        // The close is queued so that it runs after showEvent has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void updateSQL::keyPressEvent(QKeyEvent* e) {
    // Return presses the default button (the text area keeps its own line ends).
    if (fw::pressDefaultButton(this, m_cmdEsegui, e)) return;
    QMainWindow::keyPressEvent(e);
}

void updateSQL::btnBackup_Open() {
    // The copy is offered only while the program works on the local file.
    dbClass* db = core::appDb();
    m_btnBackup->setVisible(db && db->db_type == 0);
}

void updateSQL::cmdEsegui_Action() {
    // Checked again because the action is public and can be called without the button.
    if (!allowed()) {
        fw::ui().beep();
        fw::ui().message(refusedMessage());
        return;
    }
    // After trimming, text of only spaces or line ends counts as empty.
    const QString sql = m_txtSQL->toPlainText().trimmed();
    if (sql.isEmpty()) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Error"));
        return;
    }
    dbClass* db = core::appDb();
    if (!db) {
        fw::ui().message(QStringLiteral("Nessun database aperto."));
        return;
    }
    // The typed text runs whole and unchanged; it stays in the area so that
    // it can be corrected and run again.
    const QString result = db->wdExecute(sql);
    // The reply must be exactly "ok"; any other text, such as an engine error, is shown as it
    // stands.
    fw::ui().message(result == QLatin1String("ok") ? successMessage() : result);
}

void updateSQL::btnBackup_Action() {
    if (!allowed()) {
        fw::ui().beep();
        fw::ui().message(refusedMessage());
        return;
    }
    dbBackup backup(QStringLiteral("ostrivo.rsd"));
    // A false return from DoBackup shows nothing from here.
    if (backup.DoBackup()) fw::ui().message(backupMessage());
}
