/*
 * Checks the shared Archivio and Modifica menu bar that MenuUpdSQL attaches to windows. install
 * returns the bar it put on a QMainWindow or on a plain widget's layout, and returns the same bar
 * when called again. Both bars checked share the same two QMenu objects. MenuUpdSQLItems and the
 * shell windows reach those actions by name. Esci quits through the recording UI, Ctrl+Q quits in
 * a window showing the bar and is left to a window's own action otherwise, and the edit items act
 * on the focused text control.
 */
#include "shell/menuupdsql.h"

#include "framework/uiservice.h"
#include "shell/conftesvikwin.h"
#include "shell/splashscreen.h"
#include "shell/support.h"
#include "shell/updatesql.h"
#include "shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Top-level captions in bar order.
QStringList titles(const QMenuBar* bar) {
    QStringList out;
    for (QAction* a : bar->actions()) out << a->text();
    return out;
}

TEST(MenuUpdSQL, HoldsArchivioAndModificaWithTheirItemsInOrder) {
    QMainWindow w;
    QMenuBar* bar = MenuUpdSQL::install(&w);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(titles(bar), (QStringList{"Archivio", "Modifica"}));

    // One expected Modifica entry. An empty shortcut means none, and separators carry an empty
    // caption.
    struct Item { const char* name; const char* caption; const char* shortcut; bool separator; };
    const Item edit[] = {
        {"EditUndo", "Annulla", "Ctrl+Z", false},   {"UntitledMenu1", "", "", true},
        {"EditCut", "Taglia", "Ctrl+X", false},     {"EditCopy", "Copia", "Ctrl+C", false},
        {"EditPaste", "Incolla", "Ctrl+V", false},  {"EditClear", "Elimina", "", false},
        {"UntitledMenu0", "", "", true},            {"EditSelectAll", "Seleziona tutto", "Ctrl+A", false},
    };
    const QList<QAction*> actions = bar->actions().at(1)->menu()->actions();
    ASSERT_EQ(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(edit[i].name);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(edit[i].name));
        EXPECT_EQ(actions[i]->isSeparator(), edit[i].separator);
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(edit[i].caption));
        // PortableText gives the same Ctrl-based text on every platform, so the table compares
        // alike everywhere.
        EXPECT_EQ(actions[i]->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(edit[i].shortcut));
        EXPECT_TRUE(actions[i]->isVisible());
    }
    const QList<QAction*> file = bar->actions().at(0)->menu()->actions();
    ASSERT_EQ(file.size(), 1);
    EXPECT_EQ(file[0]->objectName(), "FileQuit");
    EXPECT_EQ(file[0]->text(), "Esci");
    EXPECT_EQ(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // QuitRole lets Qt move the item into the application menu on macOS.
    EXPECT_EQ(file[0]->menuRole(), QAction::QuitRole);
    // The menus themselves carry no shortcut.
    EXPECT_TRUE(bar->actions().at(0)->shortcut().isEmpty());
    EXPECT_TRUE(bar->actions().at(1)->shortcut().isEmpty());
}

TEST(MenuUpdSQL, EveryWindowShowsTheSameMenusAndInstallingTwiceAddsNothing) {
    QMainWindow a;
    QWidget b;
    // A plain widget has no menuBar(), so its bar must go to the layout, as layout->menuBar()
    // confirms below.
    auto* layout = new QVBoxLayout(&b);
    layout->addWidget(new QLineEdit);
    QMenuBar* barA = MenuUpdSQL::install(&a);
    QMenuBar* barB = MenuUpdSQL::install(&b);
    EXPECT_EQ(MenuUpdSQL::install(&a), barA);
    EXPECT_EQ(MenuUpdSQL::install(&b), barB);
    EXPECT_EQ(barA->actions().size(), 2);
    EXPECT_EQ(barB->actions().size(), 2);
    // Distinct bars share the very same menus, so a change to one menu shows in every window using
    // them.
    EXPECT_EQ(barA->actions().at(0)->menu(), barB->actions().at(0)->menu());
    EXPECT_EQ(barA->actions().at(1)->menu(), barB->actions().at(1)->menu());
    EXPECT_EQ(layout->menuBar(), barB);

    // A fresh MenuUpdSQLItems reaches the same actions the installed bars show.
    MenuUpdSQLItems items;
    EXPECT_EQ(items.FileQuit(), barA->actions().at(0)->menu()->actions().at(0));
    EXPECT_EQ(items.EditClear()->text(), "Elimina");
    EXPECT_TRUE(items.UntitledMenu0()->isSeparator());
    EXPECT_EQ(items.EditMenu()->title(), "Modifica");
}

// Every window that shows the shared bar reaches its items by name, and
// they are the items its own menu bar shows.
template <typename W>
void expectItemsByName(W* w) {
    QMenuBar* bar = w->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    // A window's FileMenu and EditMenu must be the menus its own bar shows, not copies.
    EXPECT_EQ(bar->actions().at(0), w->FileMenu()->menuAction());
    EXPECT_EQ(bar->actions().at(1), w->EditMenu()->menuAction());
    const QList<QAction*> file = w->FileMenu()->actions();
    const QList<QAction*> edit = w->EditMenu()->actions();
    // value() gives null past the end of a short menu, so a missing entry fails the comparison
    // instead of reading out of range.
    const struct { const char* name; QAction* item; QAction* shown; } cases[] = {
        {"FileQuit", w->FileQuit(), file.value(0)},
        {"EditUndo", w->EditUndo(), edit.value(0)},
        {"UntitledMenu1", w->UntitledMenu1(), edit.value(1)},
        {"EditCut", w->EditCut(), edit.value(2)},
        {"EditCopy", w->EditCopy(), edit.value(3)},
        {"EditPaste", w->EditPaste(), edit.value(4)},
        {"EditClear", w->EditClear(), edit.value(5)},
        {"UntitledMenu0", w->UntitledMenu0(), edit.value(6)},
        {"EditSelectAll", w->EditSelectAll(), edit.value(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(c.item->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.item, c.shown);
    }
}

TEST(MenuUpdSQL, TheWindowsThatShowTheBarReachItsItemsByName) {
    // Each of these four windows must show the shared bar.
    shelltest::ShellState state;
    {
        SCOPED_TRACE("splashScreen");
        expectItemsByName(splashScreen::instance());
    }
    {
        SCOPED_TRACE("Support");
        expectItemsByName(Support::instance());
    }
    {
        SCOPED_TRACE("ConfTesvikWin");
        expectItemsByName(ConfTesvikWin::instance());
    }
    {
        SCOPED_TRACE("updateSQL");
        expectItemsByName(updateSQL::instance());
    }
}

TEST(MenuUpdSQL, EsciQuitsTheProgram) {
    fw::ScopedRecordingUi ui;
    MenuUpdSQLItems().FileQuit()->trigger();
    EXPECT_TRUE(ui->quitCalled);
    // Esci asks for a normal exit, code 0.
    EXPECT_EQ(ui->quitCode, 0);
}

TEST(MenuUpdSQL, CtrlQInAWindowShowingTheBarQuits) {
    fw::ScopedRecordingUi ui;
    QMainWindow w;
    auto* edit = new QLineEdit;
    w.setCentralWidget(edit);
    MenuUpdSQL::install(&w);
    w.show();
    // The window must be active and the line edit focused, or the shortcut would not be delivered
    // to this window's actions.
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(ui->quitCalled);
}

TEST(MenuUpdSQL, CtrlQIsLeftToWindowsThatDoNotShowTheBar) {
    fw::ScopedRecordingUi ui;
    // The shared menus exist but are not installed in w, so Ctrl+Q must reach only w's own action.
    MenuUpdSQL::instance();
    QMainWindow w;
    auto* own = new QAction(QStringLiteral("Esci"), &w);
    own->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    w.addAction(own);
    int ownQuits = 0;
    QObject::connect(own, &QAction::triggered, [&] { ++ownQuits; });
    auto* edit = new QLineEdit;
    w.setCentralWidget(edit);
    w.show();
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ownQuits, 1);
    EXPECT_FALSE(ui->quitCalled);
}

TEST(MenuUpdSQL, EditCommandsActOnTheFocusedTextControl) {
    QMainWindow w;
    auto* edit = new QLineEdit(QStringLiteral("Mario Rossi"));
    w.setCentralWidget(edit);
    MenuUpdSQL::install(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    // Waits up to 2000 ms until the line edit really holds focus, since the edit items act on the
    // focused control.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, 2000));

    MenuUpdSQLItems items;
    items.EditSelectAll()->trigger();
    EXPECT_EQ(edit->selectedText(), "Mario Rossi");
    items.EditClear()->trigger();
    EXPECT_EQ(edit->text(), "");
    // Undo after Elimina restores the text, so clearing goes through the line edit's own undo
    // history.
    items.EditUndo()->trigger();
    EXPECT_EQ(edit->text(), "Mario Rossi");
}

} // namespace
