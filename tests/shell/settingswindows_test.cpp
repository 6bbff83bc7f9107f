// The two settings windows kept in the preferences store: what they show when
// they open, what "Salva" refuses and what it writes.
#include "shell/conftesvikwin.h"
#include "shell/pathsavedocswin.h"

#include "core/preferences.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Name of the preferences file the tests pass to core::InitPrefFile before setting or reading
// keys. It lives in the folder the fixture points preferences at, so each test starts with no file
// at all.
const QString kPref = QStringLiteral("ostrivo.pref");

// A fresh preferences folder and no open window, for each test.
class PrefsFixture : public ::testing::Test {
protected:
    // Points preferences at this test's empty temporary folder and clears the window registry, so
    // instance() builds a new window and any stored key comes from this test alone. The ASSERT
    // stops the test if the temporary folder could not be created.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        core::setPreferencesFolder(dir.path());
        fw::windows().clear();
    }
    // Clears the registry first, then unsets the preferences folder, so the next test gets the
    // same clean start. The dir member is destroyed after this runs, which removes the folder.
    void TearDown() override {
        fw::windows().clear();
        core::setPreferencesFolder(QString());
    }
    // Delivers pending DeferredDelete events, so a window scheduled for deletion on save or close
    // is really destroyed. The QPointer isNull checks in the tests depend on this flush.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A fresh, empty folder for each test, used as the preferences folder.
    QTemporaryDir dir;
    // Records beeps and messages and supplies the folder-chooser reply for the test's lifetime.
    // Tests read ui->messages and ui->beeps and set ui->folderReply.
    fw::ScopedRecordingUi ui;
};

// --- Documents folder and print settings ---------------------------------------

class PathSaveDocsWinTest : public PrefsFixture {};

// Nothing is stored in the fresh folder, so each field shows its default: an empty folder, margins
// 10/10/2/0, the euro sign and 300. An empty folder is not refused just by opening the window, so
// no message appears.
TEST_F(PathSaveDocsWinTest, OpensWithTheCallersDefaultsWhenNothingIsStored) {
    PathSaveDocsWin* w = PathSaveDocsWin::instance();
    EXPECT_EQ(w->windowTitle(), "Altre configurazioni");
    EXPECT_EQ(w->txtPathDocs()->text(), "");
    EXPECT_EQ(w->txtMarginTopPrint()->text(), "10");
    EXPECT_EQ(w->txtMarginBottomPrint()->text(), "10");
    EXPECT_EQ(w->txtMarginLeftPrint()->text(), "2");
    EXPECT_EQ(w->txtMarginRightPrint()->text(), "0");
    EXPECT_EQ(w->txtValuta()->text(), "€");
    EXPECT_EQ(w->txtPrintRes()->text(), "300");
    EXPECT_TRUE(ui->messages.empty());
}

// Stores every key the window reads and saves the file before instance() is called. The window
// built afterwards must show each stored value rather than its default.
TEST_F(PathSaveDocsWinTest, OpensWithTheStoredValues) {
    core::InitPrefFile(kPref);
    core::SetPrefString("PathDocs", "/srv/hotel/documenti");
    core::SetPrefInteger("MarginTopPrint", 15);
    core::SetPrefInteger("MarginBottomPrint", 12);
    core::SetPrefInteger("MarginLeftPrint", 7);
    core::SetPrefInteger("MarginRightPrint", 4);
    core::SetPrefString("PfValuta", "");
    core::SetPrefInteger("PfPrintRes", 360);
    core::SavePrefFile();

    PathSaveDocsWin* w = PathSaveDocsWin::instance();
    EXPECT_EQ(w->txtPathDocs()->text(), "/srv/hotel/documenti");
    EXPECT_EQ(w->txtMarginTopPrint()->text(), "15");
    EXPECT_EQ(w->txtMarginBottomPrint()->text(), "12");
    EXPECT_EQ(w->txtMarginLeftPrint()->text(), "7");
    EXPECT_EQ(w->txtMarginRightPrint()->text(), "4");
    // An empty stored currency stays empty: the default is for a missing key only.
    EXPECT_EQ(w->txtValuta()->text(), "");
    EXPECT_EQ(w->txtPrintRes()->text(), "360");
}

// Each of three blank inputs is refused the same way: one beep and one message. The window stays
// open with its other entries as typed, and neither the folder nor the edited margin reaches the
// store.
TEST_F(PathSaveDocsWinTest, RefusesAnEmptyOrBlankFolderAndWritesNothing) {
    for (const char* folder : {"", "   ", "\t "}) {
        SCOPED_TRACE(folder);
        // Clears the recorder on each pass, so the counts of one beep and one message hold per
        // input.
        ui->clear();
        // After a refusal the window stays open, so later passes get the same instance back and
        // overwrite its fields.
        QPointer<PathSaveDocsWin> w = PathSaveDocsWin::instance();
        w->show();
        w->txtPathDocs()->setText(QString::fromLatin1(folder));
        w->txtMarginTopPrint()->setText("99");
        QTest::mouseClick(w->btnSave(), Qt::LeftButton);
        EXPECT_EQ(ui->beeps, 1);
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->lastMessage(), "Devi selezionare un percorso valido!");
        // Flushing deletes shows that the refusal did not schedule the window for deletion: the
        // QPointer is still set.
        flushDeletes();
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtMarginTopPrint()->text(), "99");
        // Reloads the file to check that nothing was written. The -1 and "missing" defaults come
        // back only for absent keys.
        core::InitPrefFile(kPref);
        EXPECT_EQ(core::GetPrefInteger("MarginTopPrint", -1), -1);
        EXPECT_EQ(core::GetPrefString("PathDocs", "missing"), "missing");
    }
}

// One save with messy input shows how each field is stored. The folder keeps its surrounding
// spaces. Each margin takes its leading whole number: "abc" gives 0, "12.7" gives 12, " 5mm" gives
// 5 and "-3" gives -3. An empty currency stays empty, and an empty resolution is stored as 0.
TEST_F(PathSaveDocsWinTest, SalvaWritesEveryKeyAndCloses) {
    QPointer<PathSaveDocsWin> w = PathSaveDocsWin::instance();
    w->show();
    w->txtPathDocs()->setText("  /srv/documenti clienti  ");
    w->txtMarginTopPrint()->setText("abc");   // letters only
    w->txtMarginBottomPrint()->setText("12.7");  // a fraction is dropped
    w->txtMarginLeftPrint()->setText(" 5mm");
    w->txtMarginRightPrint()->setText("-3");
    w->txtValuta()->setText("");
    w->txtPrintRes()->setText("");
    QTest::mouseClick(w->btnSave(), Qt::LeftButton);
    EXPECT_TRUE(ui->messages.empty()) << ui->lastMessage().toStdString();
    EXPECT_EQ(ui->beeps, 0);
    flushDeletes();
    // Saving closes the window, and after the flush it has been deleted.
    EXPECT_TRUE(w.isNull());

    core::InitPrefFile(kPref);
    EXPECT_EQ(core::GetPrefString("PathDocs", "x"), "  /srv/documenti clienti  ");
    EXPECT_EQ(core::GetPrefInteger("MarginTopPrint", -1), 0);
    EXPECT_EQ(core::GetPrefInteger("MarginBottomPrint", -1), 12);
    EXPECT_EQ(core::GetPrefInteger("MarginLeftPrint", -1), 5);
    EXPECT_EQ(core::GetPrefInteger("MarginRightPrint", -1), -3);
    EXPECT_EQ(core::GetPrefString("PfValuta", "x"), "");
    EXPECT_EQ(core::GetPrefInteger("PfPrintRes", -1), 0);

    // The next opening shows what was saved.
    PathSaveDocsWin* again = PathSaveDocsWin::instance();
    EXPECT_EQ(again->txtPathDocs()->text(), "  /srv/documenti clienti  ");
    EXPECT_EQ(again->txtValuta()->text(), "");
    // The resolution was saved as 0, so it reads back as 0 and not as the default 300, because the
    // key now exists.
    EXPECT_EQ(again->txtPrintRes()->text(), "0");
}

// Return in the folder field takes the same path as the save button: the window is deleted and the
// folder is stored.
TEST_F(PathSaveDocsWinTest, ReturnPressesSalva) {
    QPointer<PathSaveDocsWin> w = PathSaveDocsWin::instance();
    w->show();
    w->txtPathDocs()->setText("/srv/doc");
    QTest::keyClick(w->txtPathDocs(), Qt::Key_Return);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    core::InitPrefFile(kPref);
    EXPECT_EQ(core::GetPrefString("PathDocs", ""), "/srv/doc");
}

// While the window is open, instance() returns it unchanged. Closing deletes it without writing
// anything, so the next instance() is a new window showing the stored value, which here is none.
TEST_F(PathSaveDocsWinTest, ClosingDiscardsAndReopeningWhileOpenKeepsTheEntries) {
    QPointer<PathSaveDocsWin> w = PathSaveDocsWin::instance();
    w->show();
    w->txtPathDocs()->setText("/non/salvato");
    // Chosen again while open: the same window, entries untouched.
    EXPECT_EQ(PathSaveDocsWin::instance(), w.data());
    EXPECT_EQ(w->txtPathDocs()->text(), "/non/salvato");
    // Closing is the discard path, unlike the save button.
    w->close();
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(PathSaveDocsWin::instance()->txtPathDocs()->text(), "");
    core::InitPrefFile(kPref);
    EXPECT_EQ(core::GetPrefString("PathDocs", "missing"), "missing");
}

// ui->folderReply sets what the chooser answers. A null string acts as a cancel and leaves the
// field as it was, while a path replaces the field's text.
TEST_F(PathSaveDocsWinTest, TheFolderChooserFillsTheFieldAndCancellingKeepsIt) {
    PathSaveDocsWin* w = PathSaveDocsWin::instance();
    w->txtPathDocs()->setText("/prima");
    ui->folderReply = QString();
    QTest::mouseClick(w->btnSelectPath(), Qt::LeftButton);
    EXPECT_EQ(w->txtPathDocs()->text(), "/prima");
    ui->folderReply = dir.path();
    QTest::mouseClick(w->btnSelectPath(), Qt::LeftButton);
    // The expected text is in native separator form because the window shows the chosen path that
    // way; on Windows, slashes become backslashes.
    EXPECT_EQ(w->txtPathDocs()->text(), QDir::toNativeSeparators(dir.path()));
}

// readWholeNumber skips leading blanks, takes an optional sign and the digits that follow, and
// stops at the first other character. It returns 0 when no digit comes first and clamps
// out-of-range values to int's limits. For example, "-12.7" gives -12, "1,5" gives 1 and ".5"
// gives 0.
TEST(PathSaveDocsWinNumbers, ReadsTheNumberAtTheStartOfTheText) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"10", 10}, {"  42", 42}, {"7mm", 7}, {"12.7", 12}, {"-12.7", -12}, {"+3", 3},
        {"abc", 0}, {"", 0}, {"-", 0}, {".5", 0}, {"1,5", 1},
        {"99999999999", std::numeric_limits<int>::max()}, {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathSaveDocsWin::readWholeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// --- External guest program ----------------------------------------------------

class ConfTesvikWinTest : public PrefsFixture {};

// In a fresh folder the address field opens empty. Once that window is closed and deleted, the
// next new window shows the stored address, and neither opening raises a message.
TEST_F(ConfTesvikWinTest, OpensEmptyOrWithTheStoredAddress) {
    ConfTesvikWin* w = ConfTesvikWin::instance();
    EXPECT_EQ(w->windowTitle(), "Configurazione T3sv1k");
    EXPECT_EQ(w->txtPathInstall()->text(), "");
    // Closing and flushing makes the following instance() build a new window, one that reads the
    // key stored just after.
    w->close();
    flushDeletes();

    core::InitPrefFile(kPref);
    core::SetPrefString("PathInstallationTesvik", "http://192.168.1.20/tesvik/api.php?x=1");
    core::SavePrefFile();
    EXPECT_EQ(ConfTesvikWin::instance()->txtPathInstall()->text(), "http://192.168.1.20/tesvik/api.php?x=1");
    EXPECT_TRUE(ui->messages.empty());
}

// Text made only of spaces is refused just like empty text: one beep and one message. The window
// stays open, and the address key stays absent from the file.
TEST_F(ConfTesvikWinTest, RefusesABlankAddressAndWritesNothing) {
    for (const char* text : {"", "    "}) {
        SCOPED_TRACE(text);
        ui->clear();
        QPointer<ConfTesvikWin> w = ConfTesvikWin::instance();
        w->show();
        w->txtPathInstall()->setText(QString::fromLatin1(text));
        QTest::mouseClick(w->btnSave(), Qt::LeftButton);
        EXPECT_EQ(ui->beeps, 1);
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->lastMessage(), "Devi selezionare un percorso di installazione valido!");
        flushDeletes();
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        core::InitPrefFile(kPref);
        EXPECT_EQ(core::GetPrefString("PathInstallationTesvik", "missing"), "missing");
    }
}

// Only blank text is refused. The stored value keeps its leading and trailing spaces exactly, and
// reopening the window shows them.
TEST_F(ConfTesvikWinTest, SalvaStoresTheTextWithItsBlanksAndCloses) {
    QPointer<ConfTesvikWin> w = ConfTesvikWin::instance();
    w->show();
    w->txtPathInstall()->setText(" http://tesvik.local/import?a=1 ");
    QTest::mouseClick(w->btnSave(), Qt::LeftButton);
    EXPECT_TRUE(ui->messages.empty());
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    core::InitPrefFile(kPref);
    EXPECT_EQ(core::GetPrefString("PathInstallationTesvik", ""), " http://tesvik.local/import?a=1 ");
    EXPECT_EQ(ConfTesvikWin::instance()->txtPathInstall()->text(), " http://tesvik.local/import?a=1 ");
}

// Closing without saving deletes the window, and the next one shows the still-empty store.
TEST_F(ConfTesvikWinTest, ClosingDiscardsTheEntry) {
    QPointer<ConfTesvikWin> w = ConfTesvikWin::instance();
    w->show();
    w->txtPathInstall()->setText("http://non.salvato");
    w->close();
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(ConfTesvikWin::instance()->txtPathInstall()->text(), "");
}

// The window carries the application's menu bar, checked through its quit action text, its edit
// menu title and its count of two top-level entries.
TEST_F(ConfTesvikWinTest, ShowsTheSharedMenuBar) {
    ConfTesvikWin* w = ConfTesvikWin::instance();
    EXPECT_EQ(w->FileQuit()->text(), "Esci");
    EXPECT_EQ(w->EditMenu()->title(), "Modifica");
    EXPECT_EQ(w->menuBar()->actions().size(), 2);
}

} // namespace
