/*
 * Checks the main menu bar: which menus each role sees once Main is built, the named tree of
 * actions that MenuMain builds on its own, what nascondiMenu does to a menu or a single item, and
 * how Main routes item names to handlers and shared windows. Role tests set core::session().tipo
 * before Main::instance(). Menus are compared by their visible captions, with separators shown as
 * "-".
 */
#include "shell/about.h"
#include "shell/mainwindow.h"
#include "shell/menumain.h"
#include "shell/support.h"
#include "shell_fixture.h"

#include <QAction>
#include <QMenu>

namespace {

// Hidden actions are left out, so the list is what the user would see.
QStringList visibleCaptions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions)
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Null when no item has the name or the item opens no submenu. Callers use the result directly, so
// the name must exist and own a menu.
QMenu* topMenu(Main* w, const char* name) {
    QAction* a = w->menuItem(QString::fromLatin1(name));
    return a ? a->menu() : nullptr;
}

// --- Hiding by role ------------------------------------------------------------

struct RoleCase {
    // One role: the value of tipo, the visible top menu captions in order, and whether Utility
    // still shows "Esporta dati".
    int tipo;
    QStringList topMenus;
    bool seesEsportaDati;
};

class MenuByRole : public ::testing::TestWithParam<RoleCase> {};

TEST_P(MenuByRole, ShowsOnlyTheMenusOfTheRole) {
    shelltest::ShellState state;
    core::session().tipo = GetParam().tipo;
    Main* w = Main::instance();
    w->show();
    EXPECT_EQ(visibleCaptions(w->menuMain()->actions()), GetParam().topMenus);

    // Nobody sees "Altezza righe planning": hidden, or gone with its menu.
    QAction* rowHeight = w->UtilityLaerghezzacolonne();
    // Role 1 keeps the action but hides it. For the other roles its menu was emptied, so the name
    // no longer finds anything.
    EXPECT_TRUE(GetParam().tipo == 1 ? rowHeight && !rowHeight->isVisible() : rowHeight == nullptr);

    const QStringList utility = visibleCaptions(topMenu(w, "UtilityMenu")->actions());
    EXPECT_EQ(utility.contains(QStringLiteral("Esporta dati")), GetParam().seesEsportaDati);
    // The separators and the other submenus of "Utility" stay.
    EXPECT_EQ(utility.count(QStringLiteral("-")), 2);
    EXPECT_TRUE(utility.contains(QStringLiteral("Channel manager")));

    if (GetParam().tipo != 1) {
        // Hidden menus are emptied down to their submenus' items.
        for (const char* name : {"configMenu", "YeldManagmentMenu", "CentrocostiMenu", "UtilityEsportadati"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(topMenu(w, name)->actions().isEmpty());
        }
        // Items that lived inside emptied menus can no longer be found by name.
        EXPECT_EQ(w->menuItem(QStringLiteral("CamereMenu")), nullptr);
        EXPECT_EQ(w->menuItem(QStringLiteral("PrenotazioniEsportaincsv")), nullptr);
    } else {
        EXPECT_TRUE(w->menuItem(QStringLiteral("Versione"))->isVisible());
        EXPECT_TRUE(w->menuItem(QStringLiteral("ConfigurazioneAggiornamentodatabase"))->isVisible());
    }
}

// Ten menus for role 1. Roles 0 and 2 lose Centro costi, Yield Management and Configurazione.
const QStringList kAllTop = {"File",          "Prenotazioni", "Documenti",     "Anagrafiche", "Centro costi",
                             "Utility",       "Yield Management", "Configurazione", "GDPR",   "Aiuto"};
const QStringList kOperatorTop = {"File", "Prenotazioni", "Documenti", "Anagrafiche", "Utility", "GDPR", "Aiuto"};

INSTANTIATE_TEST_SUITE_P(Roles, MenuByRole,
                         ::testing::Values(RoleCase{1, kAllTop, true}, RoleCase{0, kOperatorTop, false},
                                           RoleCase{2, kOperatorTop, false}),
                         [](const auto& info) { return "tipo" + std::to_string(info.param.tipo); });

// --- The tree --------------------------------------------------------------------

TEST(MenuMain, EntriesCarryTheirNamesCaptionsAndTheOneShortcut) {
    // Built on its own, with no Main and no shell state, so only the tree itself is checked.
    MenuMain bar;
    QList<QAction*> withShortcut;
    for (QAction* a : bar.entries())
        if (!a->shortcut().isEmpty()) withShortcut << a;
    ASSERT_EQ(withShortcut.size(), 1);
    EXPECT_EQ(withShortcut[0]->objectName(), QStringLiteral("FileQuit"));
    EXPECT_EQ(withShortcut[0]->text(), QStringLiteral("Esci"));
    EXPECT_EQ(withShortcut[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // The one decomposed "à": a plain a and the combining grave accent.
    const QString decomposed = QStringLiteral("PrenotazioniDisponibilita\u0300pertipodicamera");
    ASSERT_NE(bar.item(decomposed), nullptr);
    EXPECT_EQ(bar.item(decomposed)->text(), QStringLiteral("Disponibilita\u0300 per tipo di camera"));
    // The name with the precomposed à is not found, so lookup compares code points exactly and
    // does no Unicode normalization. ConfigurazioneCittà, by contrast, uses the precomposed form.
    EXPECT_EQ(bar.item(QStringLiteral("PrenotazioniDisponibilit\u00E0pertipodicamera")), nullptr);
    EXPECT_EQ(bar.item(QStringLiteral("ConfigurazioneCitt\u00E0"))->text(), QStringLiteral("Citt\u00E0"));
    EXPECT_EQ(bar.item(QStringLiteral("PrenotazioniClientiincasa"))->text(), QStringLiteral("Clienti \"in casa\""));

    // The name shared by the submenu and its first item finds the submenu.
    QAction* schedine = bar.item(QStringLiteral("DocumentiSchedineps"));
    ASSERT_NE(schedine->menu(), nullptr);
    EXPECT_EQ(schedine->text(), QStringLiteral("Schedine p.s."));
    // The submenu and its first item share one objectName, and item() returns the submenu's
    // action, so a lookup by that name cannot reach the first item.
    EXPECT_EQ(schedine->menu()->actions().at(0)->objectName(), QStringLiteral("DocumentiSchedineps"));
    EXPECT_EQ(schedine->menu()->actions().at(0)->text(), QStringLiteral("Elenco schedine p.s."));

    EXPECT_EQ(visibleCaptions(bar.item(QStringLiteral("Help"))->menu()->actions()),
              (QStringList{"Richiedi assistenza", "Versione"}));

    // Automatic enabling is off for "File" and its blank item only; "File"
    // itself still opens, since "Esci" is in it.
    for (QAction* a : bar.entries()) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        const bool off = a->objectName() == QLatin1String("UntitledMenu2") ||
                         a->objectName() == QLatin1String("UntitledMenu1");
        EXPECT_EQ(a->property("autoEnable").toBool(), !off);
        EXPECT_TRUE(a->isVisible());
    }
    // UntitledMenu2 carries the caption File and stays enabled although its automatic enabling is
    // off.
    EXPECT_TRUE(bar.item(QStringLiteral("UntitledMenu2"))->isEnabled());
    EXPECT_EQ(bar.item(QStringLiteral("UntitledMenu2"))->text(), QStringLiteral("File"));
}

TEST(MenuMain, NascondiMenuEmptiesAndHidesAndIsHarmlessTwice) {
    MenuMain bar;
    QAction* config = bar.item(QStringLiteral("configMenu"));
    // On a submenu, nascondiMenu hides it and removes its items, so they stop being found by name.
    // A second call changes nothing.
    nascondiMenu(config);
    EXPECT_FALSE(config->isVisible());
    EXPECT_TRUE(config->menu()->actions().isEmpty());
    EXPECT_EQ(bar.item(QStringLiteral("ListiniDatiListini")), nullptr);
    nascondiMenu(config);
    EXPECT_FALSE(config->isVisible());
    EXPECT_EQ(bar.actions().size(), 10);  // the hidden menu stays in the bar

    // On a plain item it only hides, and the same action is still found by name.
    QAction* leaf = bar.item(QStringLiteral("Versione"));
    nascondiMenu(leaf);
    EXPECT_FALSE(leaf->isVisible());
    EXPECT_EQ(bar.item(QStringLiteral("Versione")), leaf);
}

// --- Routing ---------------------------------------------------------------------

TEST(MainCommands, EveryItemHasItsHandlerAndOnlyReadyOnesAreEnabled) {
    shelltest::ShellState state;
    core::session().tipo = 1;
    Main* w = Main::instance();
    int items = 0;
    // Every plain item except FileQuit, which is always enabled, and UntitledMenu1, always
    // disabled, must be enabled exactly when commandReady says its handler is ready. 86 items go
    // through that check.
    for (QAction* a : w->menuMain()->entries()) {
        if (a->menu() || a->isSeparator()) continue;
        const QString name = a->objectName();
        if (name == QLatin1String("FileQuit")) {
            EXPECT_TRUE(a->isEnabled());
            continue;
        }
        if (name == QLatin1String("UntitledMenu1")) {
            EXPECT_FALSE(a->isEnabled());
            continue;
        }
        ++items;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(a->isEnabled(), Main::commandReady(name));
    }
    EXPECT_EQ(items, 86);
    EXPECT_TRUE(Main::commandReady(QStringLiteral("Versione")));
    EXPECT_TRUE(Main::commandReady(QStringLiteral("AiutoRichiediassistenza")));
    // Handlers without an item of their name.
    EXPECT_TRUE(Main::commandReady(QStringLiteral("AiutoGuida")));
    // An unknown name runs nothing and returns false.
    EXPECT_FALSE(w->runCommand(QStringLiteral("NonEsiste")));
}

TEST(MainCommands, ItemsOpenTheirSharedWindows) {
    // Each row holds a command name and the name under which its shared window is registered in
    // fw::windows().
    const struct { const char* command; const char* window; } cases[] = {
        {"Versione", "About"},
        {"AiutoRichiediassistenza", "Support"},
        {"ConfigurazionePercorsidisalvataggiodocumenti", "PathSaveDocsWin"},
        {"ConfigurazioneAggiornamentodatabase", "updateSQL"},
        // Handlers that no menu item reaches.
        {"Tesv1kConfigurazione", "ConfTesvikWin"},
        {"AiutoGuida", "guida"},
    };
    shelltest::ShellState state;
    shell::setSiteAddress(QString());
    core::session().tipo = 1;
    Main* w = Main::instance();
    w->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString name = QString::fromLatin1(c.command);
        // Triggering the item tests the menu wiring. Names without an item go through runCommand
        // directly.
        if (QAction* item = w->menuItem(name)) item->trigger();
        else EXPECT_TRUE(w->runCommand(name));
        QWidget* opened = fw::windows().find(QString::fromLatin1(c.window));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        // A second choice brings the same instance forward.
        w->runCommand(name);
        EXPECT_EQ(fw::windows().find(QString::fromLatin1(c.window)), opened);
    }
}

TEST(MainCommands, EsciQuits) {
    shelltest::ShellState state;
    // No role is set. FileQuit's trigger alone must reach the recording UI's quit.
    Main* w = Main::instance();
    w->menuItem(QStringLiteral("FileQuit"))->trigger();
    EXPECT_TRUE(state.ui->quitCalled);
}

} // namespace
