/*
 * Tests the shell layer: guarded event delivery that turns an uncaught exception into the Support
 * form, start-up on each database engine, the date helpers, the About window, the site address
 * preference and the help viewer. Most tests first build a shelltest::ShellState, whose recording
 * UI collects messages and opened addresses so the tests can read them back. The help viewer tests
 * serve pages from a local QTcpServer and skip when webEngineCanRun() says pages cannot load. The
 * rendering test saves pictures of the windows only when OSTRIVO_RENDER_DIR names a folder.
 */
#include "core/dbclass.h"
#include "framework/htmlviewer.h"
#include "framework/recordset.h"
#include "framework/runtimeexception.h"
#include "shell/about.h"
#include "shell/app.h"
#include "shell/guida.h"
#include "shell/mainwindow.h"
#include "shell/menumain.h"
#include "shell/splashscreen.h"
#include "shell/support.h"
#include "shell_fixture.h"
#include "testdb.h"

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <unistd.h>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// --- Unhandled exceptions -------------------------------------------------------

// Clicks a button through the guarded delivery the application object uses
// for every event.
void guardedClick(QPushButton* button) {
    // Press and release both target the button's centre; a click is reported only when the release
    // lands inside the button after a press on it.
    const QPointF pos = QPointF(button->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, pos, button->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, button->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Each event goes through App::deliverGuarded separately, so an exception thrown by the
    // clicked slot during the release is caught there rather than escaping into the test.
    App::deliverGuarded([&] { return QApplication::sendEvent(button, &press); });
    App::deliverGuarded([&] { return QApplication::sendEvent(button, &release); });
}

TEST(UnhandledException, ReachesTheSupportFormAndTheProgramGoesOn) {
    shelltest::ShellState state;
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Salva"), &window);
    button->resize(80, 20);
    window.show();
    int clicks = 0;
    bool fail = true;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        if (fail) throw fw::RuntimeException(QStringLiteral("Indice fuori dai limiti"));
    });

    guardedClick(button);
    // The guarded delivery must have opened the Support window and registered it under this name
    // in the window registry.
    ASSERT_TRUE(fw::windows().exists(QStringLiteral("Support")));
    Support* form = Support::instance();
    EXPECT_TRUE(form->isVisible());
    // The report is the message, an empty line, then the stack one frame per line, so at least
    // three lines are expected.
    const QStringList lines = form->txtMessage->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Indice fuori dai limiti"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_FALSE(lines[2].isEmpty());  // the stack, one frame a line

    // The window that raised it stays usable, and the event loop runs on.
    fail = false;
    guardedClick(button);
    EXPECT_EQ(clicks, 2);
    bool fired = false;
    // A zero-delay timer that still fires shows the event loop kept running after the exception.
    QTimer::singleShot(0, [&] { fired = true; });
    QTRY_VERIFY(fired);

    // A second exception while the form is open replaces its message.
    fail = true;
    // Every connection on the button is dropped, so only the new lambda runs on the next click.
    QObject::disconnect(button, nullptr, nullptr, nullptr);
    QObject::connect(button, &QPushButton::clicked, [] { throw std::runtime_error("seconda"); });
    guardedClick(button);
    EXPECT_EQ(Support::instance(), form);
    // A std::runtime_error carries no stack, so the report is the message, the empty line and
    // nothing after it: "seconda\n\n".
    EXPECT_EQ(form->txtMessage->toPlainText(), QStringLiteral("seconda\n\n"));
}

TEST(UnhandledException, ReportIsMessageEmptyLineAndStack) {
    // Two stack lines "a" and "b" after message "m" give "m" + "\n\n" + "a\nb".
    EXPECT_EQ(shell::exceptionReport(QStringLiteral("m"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("m\n\na\nb"));
    const fw::RuntimeException e(QStringLiteral("x"));
    EXPECT_FALSE(e.Stack().isEmpty());
    EXPECT_STREQ(e.what(), "x");
}

// --- Start-up ---------------------------------------------------------------------

class StartUp : public ::testing::TestWithParam<Engine> {};

// Returns -1 when the query gives no recordset, which keeps a failed query apart from an empty
// table (0).
int colourRows(dbClass& db) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) AS n FROM colori_prenotazioni"));
    return rs ? rs->Field(QStringLiteral("n")).IntegerValue() : -1;
}

TEST_P(StartUp, InsertsTheDefaultColoursOnceAndShowsTheLoginWindow) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam());
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    // Emptying the table makes startUp() insert the default colour row, which the count and the
    // four colour fields below then check.
    ASSERT_TRUE(t.db().SQLExecute(QStringLiteral("DELETE FROM colori_prenotazioni")));
    ASSERT_EQ(colourRows(t.db()), 0);
    shelltest::ShellState state;

    auto db = shell::startUp(t.folder());
    ASSERT_FALSE(db->ended());
    EXPECT_EQ(core::appDb(), db.get());
    // startUp() must also have set the session's column width to 30.
    EXPECT_EQ(core::session().larghezza_colonne, 30);
    ASSERT_TRUE(fw::windows().exists(QStringLiteral("splashScreen")));
    EXPECT_TRUE(splashScreen::instance()->isVisible());
    EXPECT_EQ(splashScreen::instance()->possoChiudere, 1);
    EXPECT_EQ(colourRows(t.db()), 1);
    auto rs = t.db().SQLSelect(QStringLiteral("SELECT * FROM colori_prenotazioni WHERE ID = ?"), {1});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Field(QStringLiteral("colore_1")).StringValue(), QStringLiteral("&h00FF000E"));
    EXPECT_EQ(rs->Field(QStringLiteral("colore_2")).StringValue(), QStringLiteral("&h002EA545"));
    EXPECT_EQ(rs->Field(QStringLiteral("colore_3")).StringValue(), QStringLiteral("&h002EB3FF"));
    EXPECT_EQ(rs->Field(QStringLiteral("colore_4")).StringValue(), QStringLiteral("&h103FFB"));
    // A successful start must not have shown any message.
    EXPECT_TRUE(state.ui->messages.empty());

    // The next start finds the row and inserts nothing.
    fw::windows().clear();
    // The global database pointer is cleared so the second startUp() sets it afresh; that start
    // must find row 1 and leave the count at 1.
    core::setAppDb(nullptr);
    auto again = shell::startUp(t.folder());
    EXPECT_EQ(colourRows(t.db()), 1);
    // Cleared again before both database objects go out of scope, so no later test sees a pointer
    // to a freed object.
    core::setAppDb(nullptr);
}

TEST_P(StartUp, GetFieldNameReadsOneValueOrSaysNessuno) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    TestDatabase t(GetParam(), true, QStringLiteral("admin"), QStringLiteral("pw"));
    ASSERT_TRUE(t.ok());
    shelltest::ShellState state;
    core::setAppDb(&t.db());
    auto rs = t.db().SQLSelect(QStringLiteral("SELECT ID FROM operatori"));
    ASSERT_TRUE(rs && !rs->EOF_());
    const QString id = rs->Field(QStringLiteral("ID")).StringValue();
    // A matching ID returns that row's username.
    EXPECT_EQ(App::getFieldName(QStringLiteral("operatori"), QStringLiteral("ID"), id, QStringLiteral("username")),
              QStringLiteral("admin"));
    // An ID with no row returns an empty string, not "Nessuno".
    EXPECT_EQ(App::getFieldName(QStringLiteral("operatori"), QStringLiteral("ID"), QStringLiteral("99999"),
                                QStringLiteral("username")),
              QString());
    // "Nessuno" is the answer when the table name is not one of the database's tables, including a
    // name carrying extra SQL.
    EXPECT_EQ(App::getFieldName(QStringLiteral("non_esiste"), QStringLiteral("ID"), id, QStringLiteral("nome")),
              QStringLiteral("Nessuno"));
    EXPECT_EQ(App::getFieldName(QStringLiteral("operatori; DROP TABLE operatori"), QStringLiteral("ID"), id,
                                QStringLiteral("nome")),
              QStringLiteral("Nessuno"));
    // The ID is compared as a plain value, so quote characters in it match no row and the result
    // is empty.
    EXPECT_EQ(App::getFieldName(QStringLiteral("operatori"), QStringLiteral("ID"), QStringLiteral("99999' OR '1'='1"),
                                QStringLiteral("username")),
              QString());
}

// Every StartUp test runs once for SQLite and once for MySQL, named through
// testsupport::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, StartUp, ::testing::Values(Engine::SQLite, Engine::MySQL), testsupport::engineName);

TEST(AppDates, DelegateToTheStoredDayForm) {
    QDateTime d(QDate(2024, 5, 9), QTime(18, 30));
    // DateToUnix takes its argument by reference and sets its time to midnight, so 18:30 on 9 May
    // 2024 gives the same number as that day's midnight, and UnixToDate turns it back into
    // midnight.
    EXPECT_EQ(App::DateToUnix(d), 1715238000);
    EXPECT_EQ(d.time(), QTime(0, 0));
    EXPECT_EQ(App::UnixToDate(1715238000), QDateTime(QDate(2024, 5, 9), QTime(0, 0)));
    // Day and month are written without leading zeros.
    EXPECT_EQ(App::formatItalianDate(QDate(2020, 1, 1)), QStringLiteral("1/1/2020"));
    EXPECT_EQ(App::Sqldate_to_italian_format(QStringLiteral("2019-03-05"), QStringLiteral("/")),
              QStringLiteral("05/03/2019"));
}

// --- About and help ---------------------------------------------------------------

TEST(AboutWindow, ShowsTheVersionAndOpensTheSiteOnlyWhenSet) {
    shelltest::ShellState state;
    // The address is given with a trailing slash; the label and the opened address show it without
    // one.
    shell::setSiteAddress(QStringLiteral("https://www.example.it/"));
    About* w = About::instance();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("About Ostrivo"));
    EXPECT_EQ(w->lblVersion->text(), QStringLiteral("Versione 15.45"));
    EXPECT_EQ(w->lblSite->text(), QStringLiteral("https://www.example.it"));
    // Equal minimum and maximum sizes make the About window fixed in size.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // The version is written at 10 points, a point being a pixel here:
    // smaller than the bold title at the system size.
    EXPECT_EQ(w->lblVersion->font().pixelSize(), 10);
    EXPECT_LT(QFontInfo(w->lblVersion->font()).pixelSize(), QFontInfo(w->lblTitleApp->font()).pixelSize());
    EXPECT_EQ(w->lblTitleApp->font().pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_TRUE(w->lblTitleApp->font().bold());
    w->lblSite_MouseEnter();
    // Hovering turns the site label light grey; leaving it turns it white again.
    EXPECT_EQ(w->lblSite->palette().color(QPalette::WindowText), QColor(0xE2, 0xE2, 0xE2));
    w->lblSite_MouseExit();
    EXPECT_EQ(w->lblSite->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseClick(w->lblSite, Qt::LeftButton);
    // The recording UI keeps each opened address instead of launching a browser; exactly one is
    // expected.
    ASSERT_EQ(state.ui->opened.size(), 1u);
    EXPECT_EQ(state.ui->opened[0], QStringLiteral("https://www.example.it"));
    EXPECT_TRUE(w->isVisible());

    // Clearing the window registry lets About::instance() build a new window that reads the now
    // empty address.
    fw::windows().clear();
    shell::setSiteAddress(QString());
    About* unset = About::instance();
    unset->show();
    QTest::mouseClick(unset->lblSite, Qt::LeftButton);
    // With no address the click opens nothing, so the list stays at one entry, and a message asks
    // for the SiteAddress preference.
    EXPECT_EQ(state.ui->opened.size(), 1u);
    EXPECT_EQ(state.ui->lastMessage(),
              QStringLiteral("L'indirizzo del sito non è configurato: imposta la preferenza SiteAddress."));
}

TEST(SiteAddress, ComesFromThePreferenceWhenNothingElseSetsIt) {
    shelltest::ShellState state;
    // An address in the environment takes precedence over the preference, so the test cannot check
    // the preference then.
    if (!qEnvironmentVariableIsEmpty("OSTRIVO_SITE_ADDRESS")) GTEST_SKIP() << "address set in the environment";
    EXPECT_EQ(shell::SiteAddress(), QString());
    core::InitPrefFile(QStringLiteral("ostrivo.pref"));
    core::SetPrefString(QStringLiteral("SiteAddress"), QStringLiteral(" https://hotel.example.it// "));
    core::SavePrefFile();
    EXPECT_EQ(shell::SiteAddress(), QStringLiteral("https://hotel.example.it"));
    // Addresses whose scheme is not a web one normalise to an empty string.
    EXPECT_EQ(shell::normalizeSiteAddress(QStringLiteral("javascript:alert(1)")), QString());
    EXPECT_EQ(shell::normalizeSiteAddress(QStringLiteral("file:///etc")), QString());
}

TEST(HelpViewer, WithoutSiteAddressSaysSoAndLoadsNothing) {
    shelltest::ShellState state;
    shell::setSiteAddress(QString());
    guida* w = guida::instance();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Guida"));
    ASSERT_EQ(state.ui->messages.size(), 1u);
    EXPECT_EQ(state.ui->lastMessage(),
              QStringLiteral("La guida in linea non è disponibile. L'indirizzo del sito non è configurato: "
                             "imposta la preferenza SiteAddress."));
    // Without an address no URL is loaded and the loading notice is hidden.
    EXPECT_TRUE(w->guidaContent->currentUrl().isEmpty());
    EXPECT_FALSE(w->loading->isVisible());

    // The window maximises itself; the web view fills it but for 15 points
    // at the bottom, and the notice stays centred on the view.
    QTRY_VERIFY(w->isMaximized());
    QApplication::processEvents();
    // The web view fills the window except for 15 pixels at the bottom.
    EXPECT_EQ(w->guidaContent->geometry(), QRect(0, 0, w->width(), w->height() - 15));
    EXPECT_EQ(w->loading->x(), int(w->guidaContent->width() / 2.0 - w->loading->width() / 2.0));
    EXPECT_EQ(w->loading->y(), int(w->guidaContent->height() / 2.0 - w->loading->height() / 2.0));
    w->resize(700, 500);
    QApplication::processEvents();
    // A window manager may keep the window maximised after resize(), so the fixed numbers are
    // checked only when it is not.
    if (!w->isMaximized()) {
        EXPECT_EQ(w->guidaContent->geometry(), QRect(0, 0, 700, 485));
        // The view is 700 by 485; with a 186 by 20 notice, x = int(350 - 93) = 257 and y =
        // int(242.5 - 10) = 232.
        EXPECT_EQ(w->loading->pos(), QPoint(257, 232));
    }
}

TEST(HelpViewer, CentresTheNoticeOnTheWebView) {
    shelltest::ShellState state;
    guida* w = guida::instance();
    w->guidaContent->setGeometry(0, 0, 659, 500);
    w->centraLoading();
    // With a 659 by 500 view, x = int(329.5 - 93) = int(236.5) = 236 and y = 250 - 10 = 240; int()
    // drops the half.
    EXPECT_EQ(w->loading->x(), 236);
    EXPECT_EQ(w->loading->y(), 240);
}

// Web pages need the browser engine's helper processes; as root they only
// start without the sandbox, which the test command turns off.
// Under AddressSanitizer the engine's own teardown of a loaded page reports a
// mismatched delete inside the library, which ends the run unless the test
// command tells the sanitizer to let that pass.
bool webEngineCanRun() {
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the web engine is usable only when ASAN_OPTIONS turns the new/delete
    // mismatch report off.
    if (fw::HTMLViewer::usesWebEngine() &&
        !qEnvironmentVariable("ASAN_OPTIONS").contains(QStringLiteral("new_delete_type_mismatch=0")))
        return false;
#endif
    // True when the viewer does not use the web engine, when not running as root, or when the
    // Chromium flags turn the sandbox off.
    return !fw::HTMLViewer::usesWebEngine() || geteuid() != 0 ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox"));
}

TEST(HelpViewer, LoadsTheHelpPageAndReportsAFailedLoad) {
    if (!webEngineCanRun()) GTEST_SKIP() << "web engine cannot load pages here (sandbox as root, or sanitizer)";
    shelltest::ShellState state;
    QTcpServer server;
    // Port 0 makes the system pick a free port, which serverPort() reports when the site address
    // is built.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QByteArray path;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &path] {
            const QByteArray req = s->readAll();
            // Only the first request's path is kept: the second space-separated token of the
            // request line, as in "GET /guida/index.php HTTP/1.1".
            if (path.isEmpty()) path = req.split(' ').value(1);
            const QByteArray body = "<html><body><h1>Guida</h1></body></html>";
            // Content-Length and Connection: close end the response, so the page finishes loading
            // when the socket closes.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    });
    shell::setSiteAddress(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    guida* w = guida::instance();
    w->show();
    EXPECT_TRUE(w->loading->isVisible());
    // The loading notice is hidden once the page has loaded; loading may take up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!w->loading->isVisible(), 20000);
    // The help page is requested at the site address plus /guida/index.php.
    EXPECT_EQ(path, QByteArray("/guida/index.php"));
    EXPECT_TRUE(state.ui->messages.empty());

    // A server that is gone: one message, the window stays open.
    server.close();
    // With the server closed, loading the same address fails and must produce exactly one error
    // message.
    w->guidaContent->LoadURL(QStringLiteral("http://127.0.0.1:%1/guida/index.php").arg(server.serverPort()));
    QTRY_COMPARE_WITH_TIMEOUT(state.ui->messages.size(), size_t(1), 20000);
    EXPECT_EQ(state.ui->lastMessage(),
              QStringLiteral("Si è verificato un errore nel caricamento della pagina, riprova più tardi"));
    EXPECT_TRUE(w->isVisible());
}

// --- Pictures of the windows --------------------------------------------------------

// With OSTRIVO_RENDER_DIR set, writes the shell's windows as PNG files there.
TEST(Rendering, WritesTheWindowsAsPictures) {
    const QString dir = qEnvironmentVariable("OSTRIVO_RENDER_DIR");
    // Without a target folder the test does nothing.
    if (dir.isEmpty()) GTEST_SKIP() << "OSTRIVO_RENDER_DIR not set";
    QDir().mkpath(dir);
    shelltest::ShellState state;
    shell::setSiteAddress(QStringLiteral("https://www.example.it"));
    auto save = [&](QWidget* w, const char* name) {
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png")));
    };
    splashScreen* login = splashScreen::instance();
    save(login, "login");
    login->tfUsername->setText(QStringLiteral("admin"));
    login->resultLogin->setText(QStringLiteral("Username o password errati!"));
    // cmdLogin_Action starts the login timer; stopping it keeps the window in its waiting state
    // for the picture.
    login->cmdLogin_Action();
    login->TimerLogin->stop();
    save(login, "login-waiting");
    // The session type is set before Main::instance() builds the main window and its menus.
    core::session().tipo = 1;
    Main* main = Main::instance();
    main->resize(1024, 700);
    save(main, "main");
    // Each top menu of the main window as it drops down.
    for (QAction* top : main->menuMain()->actions()) {
        QMenu* menu = top->menu();
        // Actions that have no drop-down menu or are hidden get no picture.
        if (!menu || !top->isVisible()) continue;
        // A menu that has never been shown is polished and sized first, so grab() captures it at
        // its real size.
        menu->ensurePolished();
        menu->adjustSize();
        EXPECT_TRUE(menu->grab().save(QDir(dir).filePath(QStringLiteral("menu-") + top->objectName() + ".png")));
    }
    save(Support::instance(), "support");
    save(About::instance(), "about");

    // The help viewer while its page loads (a server that never answers)
    // and once it has loaded.
    if (!webEngineCanRun()) return;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    bool answer = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &answer] {
            s->readAll();
            // Until answer is set the server reads the request and never replies, which keeps the
            // help page loading.
            if (!answer) return;
            const QByteArray body = "<html><body><h1>Guida</h1><p>Benvenuto nella guida.</p></body></html>";
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    });
    shell::setSiteAddress(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    guida* help = guida::instance();
    help->show();
    // The short wait lets the viewer paint its loading state before the picture is taken.
    QTest::qWait(300);
    save(help, "guida-loading");
    answer = true;
    // The page is loaded again now that the server answers; the loading notice must disappear
    // before the last picture.
    help->guidaContent->LoadURL(shell::SiteAddress() + QStringLiteral("/guida/index.php"));
    QTRY_VERIFY_WITH_TIMEOUT(!help->loading->isVisible(), 20000);
    QTest::qWait(500);
    save(help, "guida");
}

} // namespace
