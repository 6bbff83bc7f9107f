/*
 * Drives the support form end to end against a small local HTTP server: fill the email and
 * message, press send, then check the button's busy state, the single reply message and what
 * reached the server. TinyHttpServer splits each request into head and body using Content-Length
 * and answers with a fixed status, so tests can assert on the POST path, headers and url-encoded
 * fields. A ShellState in each test gives a fresh window registry, session, preferences folder and
 * recorder. shell::setSiteAddress points the form at the server. Further cases cover validation
 * order, unusable site addresses, refused connections and the system-information text.
 */
#include "shell/support.h"
#include "shell_fixture.h"
#include "testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

namespace {

// A one-request-at-a-time HTTP server on 127.0.0.1 that records what it got
// and answers with the given status.
class TinyHttpServer : public QObject {
public:
    // Listens on a port the OS picks on the loopback address. Each connection gets its own heap
    // buffer, freed on disconnect. Data is collected until the blank line that ends the head plus
    // Content-Length body bytes; the request is then recorded and answered with "ok" and
    // Connection: close.
    explicit TinyHttpServer(int status) : m_status(status) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // If the head is not complete yet, the handler waits for the next readyRead.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
                    // For example, a head ending at offset 100 with Content-Length 20 needs 124
                    // bytes, 4 of which are the blank-line separator.
                    if (buffer->size() < end + 4 + length) return;
                    requests.append({head, buffer->mid(end + 4, length)});
                    const QByteArray body = "ok";
                    s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // Closing after one reply keeps each connection to a single request, in line
                    // with the Connection: close header sent.
                    s->disconnectFromHost();
                    buffer->clear();
                });
                // Both the buffer and the socket are freed once the connection closes from either
                // side.
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    // The port is read after listen, so it is the one the OS assigned.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    struct Request { QByteArray head, body; };
    QList<Request> requests;

private:
    QTcpServer m_server;
    int m_status;
};

// Returns the trimmed value of the first header line whose name matches case-insensitively, or an
// empty string if none does. Trimming also removes the \r left over from splitting on \n.
QString header(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':')) return QString::fromUtf8(line.mid(name.size() + 1).trimmed());
    return {};
}

// Sets both fields directly through the form's public widgets, without simulated typing.
struct Form {
    Support* w;
    void fill(const QString& email, const QString& message) {
        w->txtEmail->setText(email);
        w->txtMessage->setPlainText(message);
    }
};

const QString kThanks = QStringLiteral(
    "Grazie per averci contattato\nIl messaggio è stato inviato con successo.\n"
    "Sarai presto ricontattato dal nostro staff per fornirti le informazioni che hai richiesto.");

// With a 200 reply, the button shows its busy text and stays disabled while the request is
// pending. Then exactly one thank-you message appears and the button is restored.
TEST(SupportForm, PostsTheFormAndThanksOnlyForA2xxReply) {
    shelltest::ShellState state;
    TinyHttpServer server(200);
    shell::setSiteAddress(server.address() + QStringLiteral("/"));
    Support* w = Support::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Supporto"));
    Form{w}.fill(QStringLiteral(" mario@example.it "), QStringLiteral("  Non stampa & non salva = 100%\n"));
    QTest::mouseClick(w->btnSend, Qt::LeftButton);
    EXPECT_EQ(w->btnSend->text(), QStringLiteral("Sto inviando..."));
    EXPECT_FALSE(w->btnSend->isEnabled());
    // QTRY polls while running the event loop, so the reply can arrive in the meantime, with a 10
    // s limit.
    QTRY_COMPARE_WITH_TIMEOUT(state.ui->messages.size(), size_t(1), 10000);
    EXPECT_EQ(state.ui->lastMessage(), kThanks);
    EXPECT_EQ(w->btnSend->text(), QStringLiteral("Invia"));
    EXPECT_TRUE(w->btnSend->isEnabled());

    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_TRUE(r.head.startsWith("POST /send.php HTTP/1.1")) << r.head.toStdString();
    EXPECT_EQ(header(r.head, "User-Agent"), QStringLiteral("Ostrivo Customer App Support"));
    EXPECT_EQ(header(r.head, "Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
    // The body is parsed as url-encoded data. The fully decoded values must match the typed text
    // exactly, so &, = and % are encoded rather than read as separators, and nothing is trimmed.
    QUrlQuery q(QString::fromLatin1(r.body));
    auto field = [&](const char* n) { return q.queryItemValue(QString::fromLatin1(n), QUrl::FullyDecoded); };
    EXPECT_EQ(field("app_version"), QStringLiteral("15.45"));
    EXPECT_EQ(field("app_db_type"), QStringLiteral("SQLite"));
    EXPECT_FALSE(field("app_name").isEmpty());
    EXPECT_EQ(field("email"), QStringLiteral(" mario@example.it "));  // as typed
    EXPECT_EQ(field("message"), QStringLiteral("  Non stampa & non salva = 100%\n"));
    // Eight fields joined by seven <br/> separators.
    EXPECT_EQ(field("system_informations").count(QStringLiteral("<br/>")), 7);
    EXPECT_TRUE(field("system_informations").startsWith(QStringLiteral("System: ")));

    // The fields keep their text and a second press sends again.
    EXPECT_EQ(w->txtEmail->text(), QStringLiteral(" mario@example.it "));
    // Pressing send a second time posts again and produces a second message.
    QTest::mouseClick(w->btnSend, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(state.ui->messages.size(), size_t(2), 10000);
}

// A 500 reply counts as a failure: the message quotes the status code, and the button is restored.
TEST(SupportForm, AServerErrorIsReportedAsAFailure) {
    shelltest::ShellState state;
    TinyHttpServer server(500);
    shell::setSiteAddress(server.address());
    Support* w = Support::instance();
    Form{w}.fill(QStringLiteral("mario@example.it"), QStringLiteral("aiuto"));
    w->btnSend_Action();
    QTRY_COMPARE_WITH_TIMEOUT(state.ui->messages.size(), size_t(1), 10000);
    EXPECT_EQ(state.ui->lastMessage(),
              QStringLiteral("Il messaggio non è stato inviato: il server ha risposto con il codice 500. "
                             "Riprova più tardi."));
    EXPECT_EQ(w->btnSend->text(), QStringLiteral("Invia"));
    EXPECT_TRUE(w->btnSend->isEnabled());
}

// Runs once per engine. The app_db_type sent follows the connected database, and a 204 reply
// counts as success, the same as 200.
class SupportOnEngine : public ::testing::TestWithParam<testsupport::Engine> {};

TEST_P(SupportOnEngine, NamesTheDatabaseKind) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    testsupport::TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    shelltest::ShellState state;
    core::setAppDb(&t.db());
    TinyHttpServer server(204);
    shell::setSiteAddress(server.address());
    Support* w = Support::instance();
    Form{w}.fill(QStringLiteral("mario@example.it"), QStringLiteral("aiuto"));
    w->btnSend_Action();
    QTRY_COMPARE_WITH_TIMEOUT(state.ui->messages.size(), size_t(1), 10000);
    EXPECT_EQ(state.ui->lastMessage(), kThanks);
    ASSERT_EQ(server.requests.size(), 1);
    const QUrlQuery q(QString::fromLatin1(server.requests[0].body));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("app_db_type")),
              GetParam() == testsupport::Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MySQL"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SupportOnEngine,
                         ::testing::Values(testsupport::Engine::SQLite, testsupport::Engine::MySQL),
                         testsupport::engineName);

// Finds a free port by listening and then closing the probe at the end of the block, so nothing
// answers there and the connection fails. The form then reports an error number rather than a
// status code.
TEST(SupportForm, NoServerGivesTheErrorNumber) {
    shelltest::ShellState state;
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    shell::setSiteAddress(QStringLiteral("http://127.0.0.1:%1").arg(port));
    Support* w = Support::instance();
    Form{w}.fill(QStringLiteral("mario@example.it"), QStringLiteral("aiuto"));
    w->btnSend_Action();
    QTRY_COMPARE_WITH_TIMEOUT(state.ui->messages.size(), size_t(1), 10000);
    EXPECT_TRUE(state.ui->lastMessage().startsWith(QStringLiteral("Error number: "))) << state.ui->lastMessage().toStdString();
    EXPECT_TRUE(w->btnSend->isEnabled());
}

// Empty, non-HTTP and unparsable addresses are all refused before any request: one beep and one
// message each, with the button left idle.
TEST(SupportForm, WithoutSiteAddressNothingIsSent) {
    shelltest::ShellState state;
    for (const QString& address : {QString(), QStringLiteral("ftp://example.it"), QStringLiteral("non un indirizzo")}) {
        SCOPED_TRACE(address.toStdString());
        state.ui->clear();
        shell::setSiteAddress(address);
        Support* w = Support::instance();
        Form{w}.fill(QStringLiteral("mario@example.it"), QStringLiteral("aiuto"));
        w->btnSend_Action();
        ASSERT_EQ(state.ui->messages.size(), 1u);
        EXPECT_EQ(state.ui->lastMessage(),
                  QStringLiteral("Impossibile inviare la richiesta. L'indirizzo del sito non è configurato: "
                                 "imposta la preferenza SiteAddress."));
        EXPECT_EQ(state.ui->beeps, 1);
        EXPECT_EQ(w->btnSend->text(), QStringLiteral("Invia"));
        EXPECT_TRUE(w->btnSend->isEnabled());
    }
}

// Each case holds the inputs, the expected message and the objectName of the field that should
// have focus afterwards.
struct ValidationCase {
    const char* name;
    const char* email;
    const char* message;
    const char* expected;
    const char* focus;
};

// The email is checked before the message, so when both are wrong only the email error appears. An
// address with no dot in its domain is refused. Nothing is sent; the 50 ms wait gives any stray
// request time to arrive.
TEST(SupportForm, RefusesABadAddressFirstThenAnEmptyMessage) {
    const ValidationCase cases[] = {
        {"both wrong", "mario", "   ", "Il campo Email non è valido!", "txtEmail"},
        {"no dot in domain", "mario@example", "aiuto", "Il campo Email non è valido!", "txtEmail"},
        {"blank message", "mario@example.it", " \n\t ",
         "Il campo Descrivi in modo dettagliato il tuo problema, domanda o commento è obbligatorio!", "txtMessage"},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The state and the server are created inside the loop, so each case starts with a new
        // window and an empty request list.
        shelltest::ShellState state;
        TinyHttpServer server(200);
        shell::setSiteAddress(server.address());
        Support* w = Support::instance();
        Form{w}.fill(QString::fromUtf8(c.email), QString::fromUtf8(c.message));
        w->btnSend_Action();
        ASSERT_EQ(state.ui->messages.size(), 1u);
        EXPECT_EQ(state.ui->lastMessage(), QString::fromUtf8(c.expected));
        EXPECT_EQ(state.ui->beeps, 1);
        EXPECT_EQ(w->focusWidget() ? w->focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus));
        QTest::qWait(50);
        EXPECT_TRUE(server.requests.isEmpty());
        EXPECT_EQ(w->btnSend->text(), QStringLiteral("Invia"));
    }
}

// Memory is shown in MB, rounded to the nearest unit: 8589934592 / 1048576 = 8192, and 1611212736
// / 1048576 ≈ 1536.57 becomes 1537. The CPU's 2399999999 Hz rounds to 2400 MHz. The text built
// from the real machine must also have eight lines and no trailing separator.
TEST(SupportForm, SystemInformationsAreEightLinesInWholeUnits) {
    Support::SystemInfo s;
    s.osVersion = QStringLiteral("Linux 6");
    s.physicalRam = 8589934592.0;
    s.availableRam = 1610612736.0 + 600000;  // 1536.57 MB
    s.cpuSpeed = 2399999999.0;
    s.computerName = QStringLiteral("reception");
    s.shortUsername = QStringLiteral("mrossi");
    s.userName = QStringLiteral("Mario Rossi");
    s.machineId = QStringLiteral("abc");
    EXPECT_EQ(Support::systemInformations(s),
              QStringLiteral("System: Linux 6<br/>RAM: 8192 MB<br/>RAM FREE: 1537 MB of RAM free.<br/>CPU: 2400 MHz<br/>"
                             "Computer name: reception<br/>Short username: mrossi<br/>Username: Mario Rossi<br/>"
                             "Machine ID: abc"));
    const QString real = Support::systemInformations(Support::readSystemInfo());
    EXPECT_EQ(real.count(QStringLiteral("<br/>")), 7);
    EXPECT_FALSE(real.endsWith(QStringLiteral("<br/>")));
}

} // namespace
