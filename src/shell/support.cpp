/*
 * Shows the support form and sends it as a URL-encoded POST. btnSend_Action validates the e-mail
 * and message and refuses to go on without a site address. It then disables the button while
 * sendSupport builds the body from the application, database, system and form fields and posts it
 * with a 30-second transfer timeout. The reply's finished signal reaches wdSocket_Finished, which
 * reports the HTTP status or network error and calls ready() to restore the button. The controls
 * are positioned by hand: an event filter on the central area calls placeControls on every resize.
 */
#include "shell/support.h"

#include "core/dbclass.h"
#include "core/modfunzioni.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/siteaddress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QSysInfo>
#include <QTextEdit>
#include <QUrl>
#include <cmath>
#include <limits>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 484;
constexpr int kHeight = 294;

// llround rounds halves away from zero, for example 15935.95 MB prints as "15936".
QString wholeNumber(double value) { return QString::number(std::llround(value)); }

// A value of "Key:   123 kB" from a /proc file, in bytes; 0 when missing.
double procBytes(const QString& path, const QString& key) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromLatin1(f.readAll());
    // The key is escaped and multiline mode anchors ^ at each line start. "MemTotal:   16318412
    // kB" gives 16318412 × 1024 = 16710053888 bytes. A line without the "kB" unit does not match
    // and yields 0.
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(key) +
                                    QStringLiteral(":\\s*(\\d+)\\s*kB"),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() * 1024.0 : 0;
}

// Takes the first "cpu MHz" line only. For example "cpu MHz : 2400.000" gives 2.4e9 Hz, printed
// later as "2400 MHz". The result is 0 when the file or the line is missing.
double cpuHertz() {
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(f.readAll());
        const auto m = QRegularExpression(QStringLiteral("^cpu MHz\\s*:\\s*([0-9.]+)"),
                                          QRegularExpression::MultilineOption)
                           .match(text);
        if (m.hasMatch()) return m.captured(1).toDouble() * 1e6;
    }
    return 0;
}

// Name and value are both percent-encoded, so '&', '=' or spaces typed in the message cannot split
// the body; "a&b" becomes "a%26b".
QByteArray formField(const QString& name, const QString& value) {
    return QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

Support::Support(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
}

// instance() shows the window only when it creates it; an existing one is returned as it is.
Support* Support::instance() {
    const bool existed = fw::windows().exists(QStringLiteral("Support"));
    Support* w = fw::windows().get<Support>(QStringLiteral("Support"));
    if (!existed) w->show();
    return w;
}

void Support::Layout() {
    setWindowTitle(QStringLiteral("Supporto"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    MenuUpdSQL::install(this);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("supportArea"));
    m_area->setMinimumSize(kWidth, kHeight);
    setCentralWidget(m_area);

    QFont bold = font();
    bold.setBold(true);

    lblEmail = new QLabel(QStringLiteral("Email:"), m_area);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    lblEmail->setFont(bold);

    txtEmail = new QLineEdit(m_area);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    // No length limit (a line edit would otherwise stop at 32767 characters).
    txtEmail->setMaxLength(std::numeric_limits<int>::max());

    lblMessage = new QLabel(QStringLiteral("Descrivi in modo dettagliato il tuo problema, domanda o commento:"), m_area);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(bold);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtMessage = new QTextEdit(m_area);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // Plain text only, so pasted formatting is dropped and toPlainText sends what the user sees.
    // Tab moves the focus on to "Invia" instead of inserting a tab.
    txtMessage->setAcceptRichText(false);
    txtMessage->setTabChangesFocus(true);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnSend = new QPushButton(QStringLiteral("Invia"), m_area);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);

    setTabOrder(txtEmail, txtMessage);
    setTabOrder(txtMessage, btnSend);

    m_net = new QNetworkAccessManager(this);
    m_net->setObjectName(QStringLiteral("wdSocket"));

    connect(btnSend, &QPushButton::clicked, this, [this] { btnSend_Action(); });
    // Return sends only from the e-mail line; in the message area it inserts a new line.
    connect(txtEmail, &QLineEdit::returnPressed, btnSend, &QPushButton::click);

    const int barHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    // The filter re-places the controls on every resize of the area. The direct call sets the
    // first positions before any resize has happened.
    m_area->installEventFilter(this);
    placeControls();
    // The minimum size keeps the full design area below the menu bar; the 32000 maximum lets the
    // window grow freely.
    setMinimumSize(kWidth, kHeight + barHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight + barHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// The base result is returned, so the area still handles its own resize normally.
bool Support::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::Resize) placeControls();
    return QMainWindow::eventFilter(watched, event);
}

void Support::placeControls() {
    // Fixed to the top left, stretched with the window, or following the
    // lower right corner, as each control is anchored.
    const int w = qMax(m_area->width(), kWidth);
    const int h = qMax(m_area->height(), kHeight);
    lblEmail->setGeometry(20, 14, 82, 20);
    txtEmail->setGeometry(114, 13, w - 134, 22);
    lblMessage->setGeometry(20, 49, w - 40, 36);
    txtMessage->setGeometry(20, 93, w - 40, h - 146);
    btnSend->setGeometry(w - 127, h - 40, 107, 20);
}

void Support::setMessageText(const QString& text) { txtMessage->setPlainText(text); }

void Support::btnSend_Action() {
    // The mode text is ignored by ValidateForm.
    if (!ValidateForm(QStringLiteral("add"))) return;
    // No built-in host: without a configured address nothing is sent.
    if (shell::SiteAddress().isEmpty()) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Impossibile inviare la richiesta. ") +
                         QString::fromUtf8(shell::kSiteAddressMissing));
        return;
    }
    // The disabled button stops a second post while one is pending; ready() re-enables it when the
    // reply ends.
    btnSend->setText(QStringLiteral("Sto inviando..."));
    btnSend->setEnabled(false);
    sendSupport();
}

bool Support::ValidateForm(const QString&) {
    // The message names the field by its label text less the last character (the colon of
    // "Email:").
    if (!core::validateEmail(txtEmail->text())) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Il campo ") + core::removeLastChars(lblEmail->text(), 1) +
                         QStringLiteral(" non è valido!"));
        txtEmail->setFocus();
        return false;
    }
    // A message of blanks alone counts as empty, but the text sent is the untrimmed one.
    if (txtMessage->toPlainText().trimmed().isEmpty()) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Il campo ") + core::removeLastChars(lblMessage->text(), 1) +
                         QStringLiteral(" è obbligatorio!"));
        txtMessage->setFocus();
        return false;
    }
    return true;
}

// Reads the Linux /proc files and the passwd entry of the running user. The full name is the first
// comma-separated part of the GECOS field. It falls back to the USER variable, and the full name
// falls back to the short name. Missing /proc values stay 0 and print as "0 MB" or "0 MHz".
Support::SystemInfo Support::readSystemInfo() {
    SystemInfo s;
    s.osVersion = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
                  QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
    s.physicalRam = procBytes(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal"));
    s.availableRam = procBytes(QStringLiteral("/proc/meminfo"), QStringLiteral("MemAvailable"));
    s.cpuSpeed = cpuHertz();
    s.computerName = QSysInfo::machineHostName();
    if (const passwd* pw = getpwuid(getuid())) {
        s.shortUsername = QString::fromLocal8Bit(pw->pw_name);
        s.userName = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0);
    }
    if (s.shortUsername.isEmpty()) s.shortUsername = qEnvironmentVariable("USER");
    if (s.userName.isEmpty()) s.userName = s.shortUsername;
    // Empty when the system offers no machine identifier.
    s.machineId = QString::fromLatin1(QSysInfo::machineUniqueId());
    return s;
}

// Bytes become MB by dividing by 1024 twice, and hertz become MHz by dividing by a million. The
// eight lines are joined with "<br/>" into one form value.
QString Support::systemInformations(const SystemInfo& s) {
    const QStringList lines = {
        QStringLiteral("System: ") + s.osVersion,
        QStringLiteral("RAM: ") + wholeNumber(s.physicalRam / 1024.0 / 1024.0) + QStringLiteral(" MB"),
        QStringLiteral("RAM FREE: ") + wholeNumber(s.availableRam / 1024.0 / 1024.0) +
            QStringLiteral(" MB of RAM free."),
        QStringLiteral("CPU: ") + wholeNumber(s.cpuSpeed / 1000000.0) + QStringLiteral(" MHz"),
        QStringLiteral("Computer name: ") + s.computerName,
        QStringLiteral("Short username: ") + s.shortUsername,
        QStringLiteral("Username: ") + s.userName,
        QStringLiteral("Machine ID: ") + s.machineId,
    };
    return lines.join(QStringLiteral("<br/>"));
}

void Support::sendSupport() {
    const dbClass* db = core::appDb();
    // No database, or db_type 0, is reported as SQLite; any other type is reported as MySQL.
    const QString dbType = (!db || db->db_type == 0) ? QStringLiteral("SQLite") : QStringLiteral("MySQL");
    const QList<QByteArray> fields = {
        formField(QStringLiteral("app_name"), QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
        formField(QStringLiteral("app_version"), QStringLiteral("15.45")),
        formField(QStringLiteral("app_db_type"), dbType),
        formField(QStringLiteral("system_informations"), systemInformations(readSystemInfo())),
        formField(QStringLiteral("email"), txtEmail->text()),
        formField(QStringLiteral("message"), txtMessage->toPlainText()),
    };
    // '&' is placed only between fields, giving "a=1&b=2" with no leading or trailing separator.
    QByteArray body;
    for (const QByteArray& f : fields) {
        if (!body.isEmpty()) body += '&';
        body += f;
    }

    // The address is read again here. Being normalized without a trailing slash, it takes
    // "/send.php" with a single slash.
    QNetworkRequest req(QUrl(shell::SiteAddress() + QStringLiteral("/send.php")));
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ostrivo Customer App Support"));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // A transfer that moves no data for 30 seconds is aborted and reaches the finished handler
    // with an error and no HTTP status.
    req.setTransferTimeout(30000);
    QNetworkReply* reply = m_net->post(req, body);
    // The captured reply tells the handler which request ended; each post gets its own connection.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { wdSocket_Finished(reply); });
}

void Support::wdSocket_Finished(QNetworkReply* reply) {
    // Deletion is deferred, so reading the reply's attributes below stays valid.
    reply->deleteLater();
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // With no status attribute, no HTTP answer arrived, so the numeric network error code is shown
    // instead.
    if (statusAttr.isValid()) {
        // The server answered: only a 2xx status means the request arrived.
        const int status = statusAttr.toInt();
        // For example, 204 counts as delivered, while 301 or 500 is reported with its code.
        if (status >= 200 && status <= 299) {
            fw::ui().message(QStringLiteral("Grazie per averci contattato\n"
                                            "Il messaggio è stato inviato con successo.\n"
                                            "Sarai presto ricontattato dal nostro staff per fornirti le "
                                            "informazioni che hai richiesto."));
        } else {
            fw::ui().message(QStringLiteral("Il messaggio non è stato inviato: il server ha risposto con il "
                                            "codice %1. Riprova più tardi.")
                                 .arg(status));
        }
    } else {
        fw::ui().message(QStringLiteral("Error number: ") + QString::number(int(reply->error())));
    }
    // Runs after every outcome, so the button always returns to "Invia" and enabled.
    ready();
}

void Support::ready() {
    btnSend->setText(QStringLiteral("Invia"));
    btnSend->setEnabled(true);
}
