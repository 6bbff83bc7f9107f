/*
 * Builds the login window: a fixed blue area holding the drawn logo, the two credential fields and
 * a hidden busy bar. It also checks the typed credentials against the operators table. Pressing
 * Login or Return only shows the busy bar and starts a one-second single-shot timer. The timer's
 * timeout runs Login(), which either reports a failure or fills the session from the matching row,
 * upgrades a legacy password digest and shows the main window. possoChiudere ties the steps
 * together: Event_Open sets it to 1 so that closing the window quits the program, and a successful
 * login clears it before the main window appears.
 */
#include "shell/splashscreen.h"

#include "core/dbclass.h"
#include "core/passwords.h"
#include "core/session.h"
#include "framework/recordset.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/mainwindow.h"
#include "shell/menuupdsql.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <limits>

namespace {

// Size of the login area alone; the window adds the menu bar's height on top of it.
constexpr int kWidth = 539;
constexpr int kHeight = 394;

// Changes only this widget's own palette, so the other labels keep their colours.
void setTextColor(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

QPixmap drawLogo() {
    // Painted at twice the resolution: 262×390 device pixels addressed as 131×195 logical units,
    // so the logo stays sharp on high-density screens.
    const qreal dpr = 2.0;
    QPixmap pm(QSize(131, 195) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A house with a lit window and a key-shaped "O" below it.
    const QColor white(255, 255, 255);
    const QColor gold(255, 196, 61);
    QPainterPath roof;
    roof.moveTo(65.5, 8);
    roof.lineTo(122, 62);
    roof.lineTo(9, 62);
    roof.closeSubpath();
    p.fillPath(roof, white);
    p.fillRect(QRectF(22, 62, 87, 60), white);
    p.fillRect(QRectF(37, 76, 22, 20), gold);
    p.fillRect(QRectF(72, 76, 22, 20), gold);
    // The door uses the same blue as the login area's background, so it reads as an opening in the
    // white house.
    p.fillRect(QRectF(57, 98, 18, 24), QColor(12, 110, 157));
    QPen ring(white, 9);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // Pen 9 wide on radius 26: the ring spans 126.5 to 187.5 vertically, inside the 195-unit
    // height.
    p.drawEllipse(QPointF(65.5, 157), 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(65.5, 157), 8, 8);
    return pm;
}

} // namespace

// A function-local static, so the picture is drawn on the first call only, and every caller shares
// the same pixmap by reference.
const QPixmap& logoPicture() {
    static const QPixmap logo = drawLogo();
    return logo;
}

// The window is deleted when closed; Layout must run first because Event_Open only sets the flag
// that closeEvent reads.
splashScreen::splashScreen(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    Event_Open();
}

splashScreen* splashScreen::instance() {
    return fw::windows().get<splashScreen>(QStringLiteral("splashScreen"));
}

void splashScreen::Layout() {
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    MenuUpdSQL::install(this);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("loginArea"));
    area->setFixedSize(kWidth, kHeight);
    area->setAutoFillBackground(true);
    QPalette bg = area->palette();
    bg.setColor(QPalette::Window, QColor(12, 110, 157));
    area->setPalette(bg);
    setCentralWidget(area);

    Canvas1 = new QLabel(area);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(204, 14, 131, 195);
    Canvas1->setPixmap(logoPicture());

    resultLogin = new QLabel(area);
    resultLogin->setObjectName(QStringLiteral("resultLogin"));
    resultLogin->setGeometry(68, 221, 270, 20);
    setTextColor(resultLogin, QColor(235, 13, 18));

    stUsername = new QLabel(QStringLiteral("Nome Utente:"), area);
    stUsername->setObjectName(QStringLiteral("stUsername"));
    stUsername->setGeometry(68, 253, 100, 20);
    setTextColor(stUsername, Qt::white);

    tfUsername = new QLineEdit(area);
    tfUsername->setObjectName(QStringLiteral("tfUsername"));
    tfUsername->setGeometry(68, 275, 270, 22);

    stPassword = new QLabel(QStringLiteral("Password:"), area);
    stPassword->setObjectName(QStringLiteral("stPassword"));
    stPassword->setGeometry(68, 300, 100, 20);
    setTextColor(stPassword, Qt::white);

    tfPassword = new QLineEdit(area);
    tfPassword->setObjectName(QStringLiteral("tfPassword"));
    tfPassword->setGeometry(68, 322, 270, 22);
    tfPassword->setEchoMode(QLineEdit::Password);

    for (QLineEdit* field : {tfUsername, tfPassword}) {
        // No length limit on typing; an overlong password is refused by the
        // check itself, with its message.
        field->setMaxLength(std::numeric_limits<int>::max());
        QPalette pal = field->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        field->setPalette(pal);
    }

    cmdLogin = new QPushButton(QStringLiteral("Login"), area);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    cmdLogin->setGeometry(350, 323, 80, 20);
    cmdLogin->setDefault(true);

    lblLoadingPlanning = new QLabel(QStringLiteral("Sto caricando il planning..."), area);
    lblLoadingPlanning->setObjectName(QStringLiteral("lblLoadingPlanning"));
    lblLoadingPlanning->setGeometry(68, 365, 174, 20);
    setTextColor(lblLoadingPlanning, QColor(36, 255, 0));
    lblLoadingPlanning->hide();

    pbLogin = new QProgressBar(area);
    pbLogin->setObjectName(QStringLiteral("pbLogin"));
    pbLogin->setGeometry(267, 365, 163, 20);
    // A range of 0 to 0 turns the bar into a busy indicator with no percentage, because the
    // check's duration is unknown.
    pbLogin->setRange(0, 0);
    pbLogin->setValue(0);
    pbLogin->setTextVisible(false);
    pbLogin->hide();

    TimerLogin = new QTimer(this);
    TimerLogin->setObjectName(QStringLiteral("TimerLogin"));
    TimerLogin->setInterval(1000);
    // Single shot, so each started countdown produces exactly one Login() call.
    TimerLogin->setSingleShot(true);

    // The resulting tab order is Login button, then user name, then password.
    setTabOrder(cmdLogin, tfUsername);
    setTabOrder(tfUsername, tfPassword);

    connect(cmdLogin, &QPushButton::clicked, this, [this] { cmdLogin_Action(); });
    // Return in either field presses "Login".
    connect(tfUsername, &QLineEdit::returnPressed, cmdLogin, &QPushButton::click);
    connect(tfPassword, &QLineEdit::returnPressed, cmdLogin, &QPushButton::click);
    connect(TimerLogin, &QTimer::timeout, this, [this] { TimerLogin_Action(); });

    // Fixed size leaves the whole 539×394 area visible below the menu bar.
    setFixedSize(kWidth, kHeight + (menuBar() ? menuBar()->sizeHint().height() : 0));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
    tfUsername->setFocus();
}

void splashScreen::Event_Open() { possoChiudere = 1; }

// Closing is always accepted. It ends the program only while possoChiudere is 1, so after a
// successful login the window can close without quitting.
void splashScreen::closeEvent(QCloseEvent* event) {
    event->accept();
    if (possoChiudere == 1) fw::ui().quit(0);
}

void splashScreen::cmdLogin_Action() {
    pbLogin->show();
    lblLoadingPlanning->show();
    // A second press while the check is pending keeps the first deadline.
    if (!TimerLogin->isActive()) TimerLogin->start();
}

void splashScreen::TimerLogin_Action() { Login(); }

// Shared by the in-form failures: it hides the busy indicators, beeps and replaces the red text
// under the logo.
void splashScreen::loginFailed(const QString& text) {
    pbLogin->hide();
    lblLoadingPlanning->hide();
    fw::ui().beep();
    resultLogin->setText(text);
}

void splashScreen::Login() {
    const QString user = tfUsername->text();
    const QString password = tfPassword->text();

    // Only an empty user name is refused here; an empty password still goes to verifyPassword.
    if (user.isEmpty()) {
        loginFailed(QStringLiteral("Inserisci il nome utente!"));
        return;
    }
    // Refused before any hashing: a huge text would only cost time.
    if (password.size() > core::kMaxPasswordLength) {
        loginFailed(QStringLiteral("La password non può superare %1 caratteri!").arg(core::kMaxPasswordLength));
        return;
    }

    dbClass* db = core::appDb();
    const fw::RecordSetPtr rs =
        db ? db->SQLSelect(QStringLiteral("SELECT * FROM operatori WHERE username = ?"), {user}) : nullptr;
    // A missing database or a failed query is reported in a dialog instead of the red label;
    // possoChiudere stays 1.
    if (!rs) {
        pbLogin->hide();
        lblLoadingPlanning->hide();
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Impossibile verificare le credenziali: gli operatori non si possono leggere "
                                        "dal database. Contatta l'assistenza."));
        return;
    }

    // Passwords are salted hashes now; an old row with the plain digest of
    // the password still logs in and gets the new form on the way.
    core::PasswordCheck check = core::PasswordCheck::Wrong;
    // Each row with this user name is tried in turn. The first one that is not Wrong stops the
    // loop and leaves rs on that row, whose fields are read below.
    for (; !rs->EOF_(); rs->MoveNext()) {
        check = core::verifyPassword(rs->Field(QStringLiteral("password")).StringValue(), password);
        if (check != core::PasswordCheck::Wrong) break;
    }
    // An unknown user, with no rows, leaves check at Wrong and gets the same message as a wrong
    // password.
    if (check == core::PasswordCheck::Wrong) {
        rs->Close();
        loginFailed(QStringLiteral("Username o password errati!"));
        return;
    }

    // Cleared before the main window shows, so closing the login window from then on does not
    // quit.
    possoChiudere = 0;
    core::Session& s = core::session();
    s.session_id_operatore = rs->Field(QStringLiteral("ID")).IntegerValue();
    // tipo is read as a double and truncated, for example 2.0 becomes 2.
    s.tipo = int(rs->Field(QStringLiteral("tipo")).DoubleValue());
    s.username = rs->Field(QStringLiteral("username")).StringValue();
    s.nome = rs->Field(QStringLiteral("nome")).StringValue();

    // The stored digest is rewritten using the ID already put in the session. If hashPassword
    // returns empty, the row keeps its old form and the upgrade is tried again at the next login.
    if (check == core::PasswordCheck::RightLegacy) {
        const QString hashed = core::hashPassword(password);
        if (!hashed.isEmpty())
            db->SQLExecute(QStringLiteral("UPDATE operatori SET password = ? WHERE ID = ?"),
                           {hashed, s.session_id_operatore});
    }
    // Closed only after every field, including the ID, has been read.
    rs->Close();

    Main::instance()->show();
}
