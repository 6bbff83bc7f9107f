// The SQL console: who may use it, what it runs and what it reports.
#include "shell/updatesql.h"

#include "core/dbclass.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "testdb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using testsupport::Engine;
using testsupport::TestDatabase;

namespace {

// Parameterized by engine through EngineTest, which provides the test database t and can skip an
// engine.
class UpdateSqlTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // When the engine is skipped or the base setup failed, nothing more is prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        fw::windows().clear();
        savedRole = core::session().tipo;
        // Type 1 is the session type the console accepts. The earlier value is restored in
        // TearDown.
        core::session().tipo = 1;
    }
    void TearDown() override {
        fw::windows().clear();
        core::session().tipo = savedRole;
        EngineTest::TearDown();
    }
    // Runs queued events, then deferred deletes, so a window closed after a refusal is already
    // gone or hidden when it is checked.
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // True when a count query on the table returns a record set; a null result, as for a missing
    // table, gives false.
    bool tableExists(const QString& name) {
        auto rs = t->db().SQLSelect(QStringLiteral("SELECT COUNT(*) AS n FROM ") + name);
        return rs != nullptr;
    }
    // Clears the recorder, puts the text in the console, clicks the run button and returns the
    // last message. Because of the clear, ui->beeps and the message count refer only to this run.
    QString run(updateSQL* w, const QString& text) {
        ui->clear();
        w->txtSQL()->setPlainText(text);
        QTest::mouseClick(w->cmdEsegui(), Qt::LeftButton);
        return ui->lastMessage();
    }

    fw::ScopedRecordingUi ui;
    int savedRole = 0;
};

// Blank lines and spaces around a statement are accepted. A select runs too, but shows only the
// success message.
TEST_P(UpdateSqlTest, AnAdministratorRunsTheTypedTextAndSeesSuccess) {
    updateSQL* w = updateSQL::instance();
    w->show();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(w->windowTitle(), "Aggiornamento database");

    EXPECT_EQ(run(w, "\n\n  CREATE TABLE console_prova (ID INTEGER, nome VARCHAR(40))  \n\n"),
              "Operazione eseguita con successo!");
    const QString insert = "INSERT INTO console_prova (ID, nome)\nVALUES (1, 'Bianchi')";
    EXPECT_EQ(run(w, insert), "Operazione eseguita con successo!");
    // The text stays for another run.
    EXPECT_EQ(w->txtSQL()->toPlainText(), insert);
    auto rs = t->db().SQLSelect("SELECT nome FROM console_prova WHERE ID = ?", {1});
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("nome").StringValue(), "Bianchi");

    // A select shows success and no rows.
    EXPECT_EQ(run(w, "SELECT * FROM console_prova"), "Operazione eseguita con successo!");
    EXPECT_EQ(ui->messages.size(), 1u);
}

// The message shown is the connection's own ErrorMessage, and the rejected text stays in place for
// editing.
TEST_P(UpdateSqlTest, AStatementTheEngineRefusesShowsItsErrorAndKeepsTheText) {
    updateSQL* w = updateSQL::instance();
    w->show();
    const QString bad = "SELEC * FROM nessuna_tabella";
    const QString shown = run(w, bad);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown, "Operazione eseguita con successo!");
    EXPECT_EQ(shown, t->db().ErrorMessage());
    EXPECT_EQ(w->txtSQL()->toPlainText(), bad);
    EXPECT_TRUE(w->isVisible());
}

// Empty or whitespace-only text gives one beep and the "Error" message, without running anything.
TEST_P(UpdateSqlTest, BlankTextBeepsAndRunsNothing) {
    updateSQL* w = updateSQL::instance();
    for (const char* text : {"", "   \n\t\n  "}) {
        EXPECT_EQ(run(w, QString::fromLatin1(text)), "Error");
        EXPECT_EQ(ui->beeps, 1);
        EXPECT_EQ(ui->messages.size(), 1u);
    }
}

// Session types 0 and 2 are refused. Running directly does nothing, disables the button and makes
// the text read-only. Showing the window repeats the refusal message, after which the window is
// deleted or hidden.
TEST_P(UpdateSqlTest, OperatorsWhoAreNotAdministratorsAreRefused) {
    for (int role : {0, 2}) {
        SCOPED_TRACE(role);
        // Clearing the registry on each pass makes instance() build a window under the new session
        // type.
        fw::windows().clear();
        ui->clear();
        core::session().tipo = role;
        QPointer<updateSQL> w = updateSQL::instance();
        // Even a statement typed before the window is shown is not run.
        w->txtSQL()->setPlainText("CREATE TABLE console_rifiutata (ID INTEGER)");
        w->cmdEsegui_Action();
        EXPECT_EQ(ui->lastMessage(), updateSQL::refusedMessage());
        EXPECT_FALSE(tableExists("console_rifiutata"));
        EXPECT_FALSE(w->cmdEsegui()->isEnabled());
        EXPECT_TRUE(w->txtSQL()->isReadOnly());

        ui->clear();
        w->show();
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->lastMessage(), updateSQL::refusedMessage());
        flush();
        EXPECT_TRUE(w.isNull() || !w->isVisible());
    }
    EXPECT_EQ(updateSQL::refusedMessage(),
              "Accesso negato: solo un amministratore può eseguire comandi SQL sul database.");
}

// The backup button is visible only on SQLite, whose database is a local file.
TEST_P(UpdateSqlTest, TheBackupButtonIsOfferedOnlyForTheLocalFile) {
    updateSQL* w = updateSQL::instance();
    w->show();
    EXPECT_EQ(w->btnBackup()->isVisible(), GetParam() == Engine::SQLite);
    EXPECT_EQ(w->btnBackup()->text(), "Esegui backup");
    EXPECT_EQ(w->cmdEsegui()->text(), "Esegui aggiornamento");
}

// Return inside the multi-line text only adds a line, while Return on the focused run button runs
// the statement. On SQLite, Return on the backup button opens the chooser; it is cancelled here,
// so nothing is reported.
TEST_P(UpdateSqlTest, ReturnRunsOnlyFromTheDefaultButtonNotFromTheBackupButton) {
    updateSQL* w = updateSQL::instance();
    w->show();
    // Key clicks need an active window, so the test waits for activation.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtSQL()->setPlainText("SELECT 1");
    // Return in the text area is a line end, not a run.
    w->txtSQL()->setFocus();
    QTest::keyClick(w->txtSQL(), Qt::Key_Return);
    EXPECT_TRUE(ui->messages.empty());
    w->cmdEsegui()->setFocus();
    QTest::keyClick(w->cmdEsegui(), Qt::Key_Return);
    EXPECT_EQ(ui->lastMessage(), "Operazione eseguita con successo!");
    if (GetParam() == Engine::SQLite) {
        ui->clear();
        ui->folderReply = QString();  // the chooser is cancelled
        w->btnBackup()->setFocus();
        QTest::keyClick(w->btnBackup(), Qt::Key_Return);
        EXPECT_TRUE(ui->messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, UpdateSqlTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

// An SQLite-only case outside the engine suite. A cancelled chooser copies nothing and shows no
// message; a chosen folder receives ostrivo.rsd and a success message. The session type, registry
// and database are restored by hand at the end.
TEST(UpdateSqlBackup, TheButtonCopiesTheDatabaseAndSaysSoOrStaysSilentWhenCancelled) {
    fw::ScopedRecordingUi ui;
    TestDatabase t(Engine::SQLite);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    core::setAppDb(&t.db());
    const int savedRole = core::session().tipo;
    core::session().tipo = 1;
    fw::windows().clear();
    QTemporaryDir target;

    updateSQL* w = updateSQL::instance();
    ui->folderReply = QString();
    QTest::mouseClick(w->btnBackup(), Qt::LeftButton);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_FALSE(QFileInfo::exists(QDir(target.path()).filePath("ostrivo.rsd")));

    ui->folderReply = target.path();
    QTest::mouseClick(w->btnBackup(), Qt::LeftButton);
    EXPECT_EQ(ui->lastMessage(), "Backup eseguito con successo!");
    EXPECT_TRUE(QFileInfo::exists(QDir(target.path()).filePath("ostrivo.rsd")));

    fw::windows().clear();
    core::session().tipo = savedRole;
    core::setAppDb(nullptr);
}

} // namespace
