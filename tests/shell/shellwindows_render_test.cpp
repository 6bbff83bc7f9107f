// Renders the settings windows and the SQL console offscreen. With
// OSTRIVO_RENDER_DIR set the pictures are kept there to be looked at.
#include "shell/conftesvikwin.h"
#include "shell/pathsavedocswin.h"
#include "shell/updatesql.h"

#include "core/preferences.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "testdb.h"

#include <QDir>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Shows the widget, waits 20 ms so it can lay out and paint, then grabs it. The picture must be at
// least the expected client size, and it is saved as name.png only when OSTRIVO_RENDER_DIR is set.
void render(QWidget* w, const QString& name, QSize clientSize) {
    w->show();
    QTest::qWait(20);
    const QPixmap shot = w->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), clientSize.width());
    EXPECT_GE(shot.height(), clientSize.height());
    const QString dir = qEnvironmentVariable("OSTRIVO_RENDER_DIR");
    if (!dir.isEmpty()) EXPECT_TRUE(shot.save(QDir(dir).filePath(name + ".png")));
}

TEST(ShellWindowsRender, SettingsWindowsAndConsole) {
    fw::ScopedRecordingUi ui;
    QTemporaryDir prefs;
    core::setPreferencesFolder(prefs.path());
    fw::windows().clear();

    // Each window is checked against its own minimum size. The second render resizes the same
    // instance, so its layout must fill 600×420.
    render(PathSaveDocsWin::instance(), "PathSaveDocsWin", {445, 336});
    PathSaveDocsWin* big = PathSaveDocsWin::instance();
    big->resize(600, 420);
    render(big, "PathSaveDocsWin-resized", {600, 420});
    render(ConfTesvikWin::instance(), "ConfTesvikWin", {445, 134});

    testsupport::TestDatabase t(testsupport::Engine::SQLite);
    ASSERT_TRUE(t.ok());
    // The console needs a database and a session of type 1. The previous type is restored, and the
    // database unset, at the end.
    core::setAppDb(&t.db());
    const int role = core::session().tipo;
    core::session().tipo = 1;
    updateSQL* console = updateSQL::instance();
    console->txtSQL()->setPlainText("UPDATE camere SET descrizione = 'Vista mare' WHERE ID = 3");
    render(console, "updateSQL", {675, 439});

    fw::windows().clear();
    core::session().tipo = role;
    core::setAppDb(nullptr);
    core::setPreferencesFolder(QString());
}

} // namespace
