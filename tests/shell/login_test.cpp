/*
 * Drives the login window against a real test database on each engine, SQLite and MySQL, and
 * checks what a login attempt leaves behind. The fixture builds a database with the operator
 * admin, makes it the application's database, sets up the shell state and shows the splash screen.
 * typeAndCheck fills both fields, presses Login through cmdLogin_Action, stops the pending timer
 * and runs Login itself, so each check happens once and synchronously. Outcomes are read from the
 * session, from whether Main is open and visible, from the recording UI's beeps, messages and quit
 * flag, and from the operatori rows.
 */
#include "core/dbclass.h"
#include "core/passwords.h"
#include "framework/recordset.h"
#include "shell/mainwindow.h"
#include "shell/splashscreen.h"
#include "shell_fixture.h"
#include "testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

class LoginTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        OSTRIVO_REQUIRE_ENGINE(GetParam());
        t = std::make_unique<TestDatabase>(GetParam(), true, QStringLiteral("admin"), QStringLiteral("segreta"));
        ASSERT_TRUE(t->ok()) << t->error().toStdString();
        core::setAppDb(&t->db());
        state = std::make_unique<shelltest::ShellState>();
        login = splashScreen::instance();
        login->show();
    }
    // The shell state is reset before the database, so nothing in it outlives the database set
    // with setAppDb.
    void TearDown() override {
        state.reset();
        t.reset();
    }

    // Writes the row directly with bound parameters. storedPassword must already be in stored
    // form, either a legacy digest or a hashPassword result. tipo is a QVariant so that a null
    // role can be stored.
    void addOperator(const QString& user, const QString& storedPassword, const QVariant& tipo, const QString& nome) {
        ASSERT_TRUE(t->db().SQLExecute(
            QStringLiteral("INSERT INTO operatori (username, password, tipo, nome) VALUES (?, ?, ?, ?)"),
            {user, storedPassword, tipo, nome}));
    }
    // Empty when the query fails or the user has no row.
    QString storedPassword(const QString& user) {
        auto rs = t->db().SQLSelect(QStringLiteral("SELECT password FROM operatori WHERE username = ?"), {user});
        return rs && !rs->EOF_() ? rs->Field(QStringLiteral("password")).StringValue() : QString();
    }
    // -1 when the query fails, so a failure is not mistaken for an empty table.
    int operatorRows() {
        auto rs = t->db().SQLSelect(QStringLiteral("SELECT count(*) AS n FROM operatori"));
        return rs ? rs->Field(QStringLiteral("n")).IntegerValue() : -1;
    }
    void typeAndCheck(const QString& user, const QString& password) {
        login->tfUsername->setText(user);
        login->tfPassword->setText(password);
        login->cmdLogin_Action();
        login->TimerLogin->stop();
        login->Login();
    }
    // exists is checked first, so Main::instance() is reached only when a Main window is already
    // registered.
    bool loggedIn() const {
        return fw::windows().exists(QStringLiteral("Main")) && Main::instance()->isVisible();
    }
    void expectRefused(const QString& label) {
        EXPECT_FALSE(loggedIn());
        EXPECT_EQ(login->resultLogin->text(), label);
        EXPECT_FALSE(login->pbLogin->isVisible());
        EXPECT_FALSE(login->lblLoadingPlanning->isVisible());
        // Exactly one beep per attempt. This holds only because tests clear the recording UI
        // before each new attempt.
        EXPECT_EQ(state->ui->beeps, 1);
        EXPECT_EQ(login->possoChiudere, 1);
        EXPECT_EQ(core::session().session_id_operatore, 0);
        EXPECT_TRUE(core::session().username.isEmpty());
    }

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<shelltest::ShellState> state;
    splashScreen* login = nullptr;
};

TEST_P(LoginTest, RightPasswordStoresTheOperatorOpensMainAndClosesTheLoginWindow) {
    typeAndCheck(QStringLiteral("admin"), QStringLiteral("segreta"));
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(login->possoChiudere, 0);
    EXPECT_EQ(core::session().username, QStringLiteral("admin"));
    EXPECT_EQ(core::session().tipo, 1);
    EXPECT_GT(core::session().session_id_operatore, 0);
    EXPECT_TRUE(state->ui->messages.empty());
    EXPECT_FALSE(state->ui->quitCalled);  // closing the login window after success does not quit
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(Main::instance()->isMaximized());
}

// The stored MD5 digest and the role stored as the string "0" still log in. The successful login
// then replaces the digest with a salted argon2 hash that verifies the same password.
TEST_P(LoginTest, LegacyDigestLogsInAndIsReplacedBySaltedHash) {
    addOperator(QStringLiteral("mario"), core::StringToMD5(QStringLiteral("vecchia")), QStringLiteral("0"),
                QStringLiteral("Mario Rossi"));
    typeAndCheck(QStringLiteral("mario"), QStringLiteral("vecchia"));
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(core::session().nome, QStringLiteral("Mario Rossi"));
    EXPECT_EQ(core::session().tipo, 0);
    const QString stored = storedPassword(QStringLiteral("mario"));
    EXPECT_FALSE(core::isLegacyDigest(stored)) << stored.toStdString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2")));
    EXPECT_EQ(core::verifyPassword(stored, QStringLiteral("vecchia")), core::PasswordCheck::Right);
}

TEST_P(LoginTest, WrongPasswordOrUnknownUserBeepsAndSaysSoKeepingTheTypedText) {
    typeAndCheck(QStringLiteral("admin"), QStringLiteral("sbagliata"));
    expectRefused(QStringLiteral("Username o password errati!"));
    EXPECT_EQ(login->tfUsername->text(), QStringLiteral("admin"));
    EXPECT_EQ(login->tfPassword->text(), QStringLiteral("sbagliata"));

    state->ui->clear();
    typeAndCheck(QStringLiteral("nessuno"), QStringLiteral("segreta"));
    expectRefused(QStringLiteral("Username o password errati!"));
    // A user name is matched as typed: a leading blank is another name.
    state->ui->clear();
    typeAndCheck(QStringLiteral(" admin"), QStringLiteral("segreta"));
    expectRefused(QStringLiteral("Username o password errati!"));
}

TEST_P(LoginTest, QuotesInTheUserNameAreMatchedLiterally) {
    addOperator(QStringLiteral("o'brien\"--"), core::hashPassword(QStringLiteral("pw")), 0, QStringLiteral("O'Brien"));
    typeAndCheck(QStringLiteral("' OR '1'='1"), QStringLiteral("' OR '1'='1"));
    expectRefused(QStringLiteral("Username o password errati!"));
    // Two rows afterwards, admin and the inserted one, show that the quoted input neither matched
    // a row nor changed the table.
    EXPECT_EQ(operatorRows(), 2);

    typeAndCheck(QStringLiteral("o'brien\"--"), QStringLiteral("pw"));
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(core::session().nome, QStringLiteral("O'Brien"));
}

TEST_P(LoginTest, RoleIsReadAsANumberAndAnythingElseIsAnOperator) {
    // The role is stored as null and must be read as 0.
    addOperator(QStringLiteral("ospite"), core::hashPassword(QStringLiteral("pw")), QVariant(), QStringLiteral("x"));
    typeAndCheck(QStringLiteral("ospite"), QStringLiteral("pw"));
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(core::session().tipo, 0);
}

struct BadInput {
    const char* name;
    QString user;
    QString password;
    QString label;
};

TEST_P(LoginTest, BadInputIsRefusedWithAClearMessageAndWritesNothing) {
    // The stored hash is captured first so the cases can be shown to leave it unchanged.
    const QString before = storedPassword(QStringLiteral("admin"));
    const BadInput cases[] = {
        {"empty user name", QString(), QStringLiteral("segreta"), QStringLiteral("Inserisci il nome utente!")},
        {"empty user and password", QString(), QString(), QStringLiteral("Inserisci il nome utente!")},
        {"10000-character password", QStringLiteral("admin"), QString(10000, QLatin1Char('x')),
         QStringLiteral("La password non può superare 1024 caratteri!")},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        state->ui->clear();
        // Clearing the label between cases keeps an earlier case's message from satisfying the
        // next one.
        login->resultLogin->clear();
        typeAndCheck(c.user, c.password);
        expectRefused(c.label);
        // Refusals of this kind show only the label, with no message box.
        EXPECT_TRUE(state->ui->messages.empty());
    }
    EXPECT_EQ(storedPassword(QStringLiteral("admin")), before);
    EXPECT_EQ(operatorRows(), 1);
}

TEST_P(LoginTest, PressingLoginShowsTheIndicatorAndChecksOnceASecondLater) {
    login->tfUsername->setText(QStringLiteral("admin"));
    login->tfPassword->setText(QStringLiteral("sbagliata"));
    // A real mouse click leaves the timer to fire. Until it does, the indicator shows and the
    // result label is empty.
    QTest::mouseClick(login->cmdLogin, Qt::LeftButton);
    EXPECT_TRUE(login->pbLogin->isVisible());
    EXPECT_TRUE(login->lblLoadingPlanning->isVisible());
    EXPECT_TRUE(login->TimerLogin->isActive());
    EXPECT_TRUE(login->resultLogin->text().isEmpty());
    // Return in the password field presses "Login" again: still one check.
    QTest::keyClick(login->tfPassword, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(login->resultLogin->text(), QStringLiteral("Username o password errati!"), 3000);
    // Waiting a further 1200 ms, more than the one-second delay named in the test, gives any
    // second check time to run before beeps are counted.
    QTest::qWait(1200);
    EXPECT_EQ(state->ui->beeps, 1);
    EXPECT_FALSE(login->pbLogin->isVisible());
}

TEST_P(LoginTest, ClosingTheLoginWindowBeforeLoggingInEndsTheProgram) {
    login->close();
    EXPECT_TRUE(state->ui->quitCalled);
}

// Every LoginTest runs once per engine, each named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

// A database without the operators table: the check cannot run.
class LoginWithoutOperators : public ::testing::TestWithParam<Engine> {};

TEST_P(LoginWithoutOperators, SaysSoInsteadOfSpinningForever) {
    OSTRIVO_REQUIRE_ENGINE(GetParam());
    // TestDatabase built with false has no operators table. The steps of typeAndCheck are spelled
    // out here because this suite has no fixture. The failed read must end in one message box,
    // with the indicator hidden and Main not opened.
    TestDatabase t(GetParam(), false);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    core::setAppDb(&t.db());
    shelltest::ShellState state;
    splashScreen* login = splashScreen::instance();
    login->show();
    login->tfUsername->setText(QStringLiteral("admin"));
    login->tfPassword->setText(QStringLiteral("segreta"));
    login->cmdLogin_Action();
    login->TimerLogin->stop();
    login->Login();
    ASSERT_EQ(state.ui->messages.size(), 1u);
    EXPECT_EQ(state.ui->lastMessage(),
              QStringLiteral("Impossibile verificare le credenziali: gli operatori non si possono leggere dal "
                             "database. Contatta l'assistenza."));
    EXPECT_FALSE(login->pbLogin->isVisible());
    EXPECT_FALSE(login->lblLoadingPlanning->isVisible());
    EXPECT_FALSE(fw::windows().exists(QStringLiteral("Main")));
    EXPECT_EQ(login->possoChiudere, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginWithoutOperators, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

} // namespace
