// Where the controls of the shell's windows stand when a window is built:
// name, place and size in the window's content area, and text.
#include "shell/about.h"
#include "shell/conftesvikwin.h"
#include "shell/guida.h"
#include "shell/pathsavedocswin.h"
#include "shell/splashscreen.h"
#include "shell/support.h"
#include "shell/updatesql.h"
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <functional>

namespace {

// One expected control: the object name looked up anywhere under the window, its rectangle in the
// content area's coordinates, and its text. An empty string, unlike null, requires the control's
// text to be empty.
struct Control {
    const char* name;
    QRect geometry;
    const char* text;  // null: not checked
};

// Reads the visible text of the four control kinds the tables check, taking a group box's title as
// its text. Any other widget gives an empty string, so a non-null text given for it only passes
// when that text is empty.
QString textOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return QString();
}

// Checks the window title, then every listed control. Positions are measured from the content
// area, which is the central widget of a QMainWindow and the window itself otherwise. ASSERT
// returns only from this helper, so a missing content area or control ends the checks for that
// window while the test goes on to the next one.
void expectLayout(QWidget* window, const QString& title, const QList<Control>& controls) {
    EXPECT_EQ(window->windowTitle(), title);
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* content = main ? main->centralWidget() : window;
    ASSERT_NE(content, nullptr);
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        // findChild searches all descendants, so controls nested in group boxes or other
        // containers are found by name alone.
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        // mapTo adds up the offsets of every parent between the control and the content area, so a
        // control inside a container is still compared in content coordinates. The size is the
        // control's own.
        EXPECT_EQ(QRect(w->mapTo(content, QPoint(0, 0)), w->size()), c.geometry);
        if (c.text) EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
    }
}

// Every window here is reached through instance() after the shell state is set up. The role and
// the site address are set first, and the address set here is the text expected for About's
// lblSite.
TEST(ShellLayout, ControlsStandWhereTheWindowsPutThem) {
    shelltest::ShellState state;
    core::session().tipo = 1;
    shell::setSiteAddress(QStringLiteral("https://www.example.it"));

    {
        SCOPED_TRACE("splashScreen");
        splashScreen* w = splashScreen::instance();
        expectLayout(w, QStringLiteral("Login"),
                     {{"Canvas1", {204, 14, 131, 195}, nullptr},
                      {"resultLogin", {68, 221, 270, 20}, ""},
                      {"stUsername", {68, 253, 100, 20}, "Nome Utente:"},
                      {"tfUsername", {68, 275, 270, 22}, ""},
                      {"stPassword", {68, 300, 100, 20}, "Password:"},
                      {"tfPassword", {68, 322, 270, 22}, ""},
                      {"cmdLogin", {350, 323, 80, 20}, "Login"},
                      {"lblLoadingPlanning", {68, 365, 174, 20}, "Sto caricando il planning..."},
                      {"pbLogin", {267, 365, 163, 20}, nullptr}});
        // The content area size is read only after the window is shown and pending events are
        // handled, so it is compared once the window has been laid out on screen.
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->centralWidget()->size(), QSize(539, 394));
    }
    {
        SCOPED_TRACE("Support");
        Support* w = Support::instance();
        expectLayout(w, QStringLiteral("Supporto"),
                     {{"lblEmail", {20, 14, 82, 20}, "Email:"},
                      {"txtEmail", {114, 13, 350, 22}, ""},
                      {"lblMessage", {20, 49, 444, 36},
                       "Descrivi in modo dettagliato il tuo problema, domanda o commento:"},
                      {"txtMessage", {20, 93, 444, 148}, nullptr},
                      {"btnSend", {357, 254, 107, 20}, "Invia"}});
    }
    {
        SCOPED_TRACE("PathSaveDocsWin");
        PathSaveDocsWin* w = PathSaveDocsWin::instance();
        expectLayout(w, QStringLiteral("Altre configurazioni"),
                     {{"Label1", {20, 14, 405, 20}, "Percorso salvataggio allegati:"},
                      {"txtPathDocs", {20, 46, 338, 22}, nullptr},
                      {"btnSelectPath", {370, 46, 55, 20}, "..."},
                      {"GroupBox1", {20, 91, 405, 100}, "Margini di stampa (Stampa 2):"},
                      {"Label2", {30, 121, 75, 20}, "Superiore:"},
                      {"txtMarginTopPrint", {117, 120, 55, 22}, nullptr},
                      {"Label3", {188, 121, 25, 20}, "mm"},
                      {"Label6", {232, 121, 65, 20}, "Inferiore:"},
                      {"txtMarginBottomPrint", {313, 120, 55, 22}, nullptr},
                      {"Label7", {380, 121, 25, 20}, "mm"},
                      {"Label4", {30, 154, 75, 20}, "Sinistro:"},
                      {"txtMarginLeftPrint", {117, 152, 55, 22}, nullptr},
                      {"Label5", {188, 153, 25, 20}, "mm"},
                      {"Label8", {232, 154, 65, 20}, "Destro:"},
                      {"txtMarginRightPrint", {313, 153, 55, 22}, nullptr},
                      {"Label9", {380, 154, 25, 20}, "mm"},
                      {"lblPrintRes", {20, 203, 164, 20}, "Risoluzione: di stampa:"},
                      {"txtPrintRes", {20, 225, 125, 22}, nullptr},
                      {"Label10", {157, 226, 27, 20}, "dpi"},
                      {"lblValuta", {345, 203, 56, 20}, "Valuta:"},
                      {"txtValuta", {345, 225, 80, 22}, nullptr},
                      {"Label11", {20, 255, 255, 71},
                       "Nel 95% dei casi i valori possono essere o 300 o 360. Se non stampa correttamente "
                       "contatta il supporto."},
                      {"btnSave", {345, 296, 80, 20}, "Salva"}});
        // This window is not shown. Its whole size, not its content area, must equal its minimum
        // size of 445 by 336.
        EXPECT_EQ(w->size(), QSize(445, 336));
        EXPECT_EQ(w->minimumSize(), QSize(445, 336));
    }
    {
        SCOPED_TRACE("ConfTesvikWin");
        ConfTesvikWin* w = ConfTesvikWin::instance();
        expectLayout(w, QStringLiteral("Configurazione T3sv1k"),
                     {{"Label1", {20, 14, 405, 20}, "Percorso installazione:"},
                      {"txtPathInstall", {20, 46, 405, 22}, nullptr},
                      {"btnSave", {345, 94, 80, 20}, "Salva"}});
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->centralWidget()->size(), QSize(445, 134));
    }
    {
        SCOPED_TRACE("updateSQL");
        updateSQL* w = updateSQL::instance();
        expectLayout(w, QStringLiteral("Aggiornamento database"),
                     {{"Label1", {20, 20, 635, 39},
                       "ATTENZIONE, prima di eseguire l'aggiornamento SQL è consigliabile effettuare un backup "
                       "del database."},
                      {"txtSQL", {20, 64, 635, 316}, nullptr},
                      {"cmdEsegui", {475, 399, 180, 20}, "Esegui aggiornamento"},
                      {"btnBackup", {20, 399, 129, 20}, "Esegui backup"}});
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->centralWidget()->size(), QSize(675, 439));
    }
    {
        SCOPED_TRACE("About");
        About* w = About::instance();
        expectLayout(w, QStringLiteral("About Ostrivo"),
                     {{"Canvas1", {94, 14, 131, 195}, nullptr},
                      {"lblTitleApp", {82, 238, 154, 20}, "Ostrivo"},
                      {"lblVersion", {109, 270, 100, 20}, "Versione 15.45"},
                      {"lblSite", {55, 315, 209, 20}, "https://www.example.it"}});
        // About and guida are measured as whole windows and without being shown.
        EXPECT_EQ(w->size(), QSize(319, 419));
    }
    {
        SCOPED_TRACE("guida");
        guida* w = guida::instance();
        expectLayout(w, QStringLiteral("Guida"),
                     {{"guidaContent", {0, 0, 322, 248}, nullptr}, {"loading", {236, 288, 186, 20}, "Sto caricando..."}});
        EXPECT_EQ(w->size(), QSize(658, 540));
    }
}

// One expected look. Bold is always compared, so false demands a regular weight.
struct Look {
    const char* name;
    bool bold;
    QColor text;  // invalid: not checked
};

// Compares the font weight and, where given, the WindowText colour of the widget's own palette. A
// control missing by name ends the checks for that window.
void expectLooks(QWidget* window, const QList<Look>& looks) {
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(l.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->font().bold(), l.bold);
        if (l.text.isValid()) EXPECT_EQ(w->palette().color(QPalette::WindowText), l.text);
    }
}

TEST(ShellLayout, LabelsHaveTheirWeightAndColour) {
    shelltest::ShellState state;
    core::session().tipo = 1;
    const QColor white(255, 255, 255);
    // A default QColor is invalid, so rows given none check only the weight.
    const QColor none;
    {
        SCOPED_TRACE("splashScreen");
        splashScreen* w = splashScreen::instance();
        expectLooks(w, {{"resultLogin", false, QColor(235, 13, 18)},
                        {"stUsername", false, white},
                        {"stPassword", false, white},
                        {"lblLoadingPlanning", false, QColor(36, 255, 0)}});
        // The splash screen's background colour belongs to its central widget's palette.
        // autoFillBackground must be on for Qt to paint that Window colour behind the controls.
        EXPECT_EQ(w->centralWidget()->palette().color(QPalette::Window), QColor(12, 110, 157));
        EXPECT_TRUE(w->centralWidget()->autoFillBackground());
    }
    // These windows have no SCOPED_TRACE of their own, so a failure is told apart only by the
    // control name, and Label1 appears in three of them.
    expectLooks(Support::instance(), {{"lblEmail", true, none}, {"lblMessage", true, none}});
    expectLooks(PathSaveDocsWin::instance(), {{"Label1", true, none},
                                              {"Label2", true, none},
                                              {"Label3", false, none},
                                              {"Label6", true, none},
                                              {"Label4", true, none},
                                              {"Label8", true, none},
                                              {"Label9", false, none},
                                              {"lblPrintRes", true, none},
                                              {"Label10", true, none},
                                              {"lblValuta", true, none},
                                              {"Label11", false, QColor(255, 0, 0)}});
    expectLooks(ConfTesvikWin::instance(), {{"Label1", true, none}});
    expectLooks(updateSQL::instance(), {{"Label1", false, QColor(255, 0, 0)}});
    {
        SCOPED_TRACE("About");
        About* w = About::instance();
        expectLooks(w, {{"lblTitleApp", true, white}, {"lblVersion", false, white}, {"lblSite", false, white}});
        // 0x0C, 0x6E, 0x9D is 12, 110, 157, the same colour the splash screen expects. Here it is
        // read from the About window's own palette.
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0x0C, 0x6E, 0x9D));
    }
    expectLooks(guida::instance(), {{"loading", false, QColor(0x44, 0x44, 0x44)}});
}

} // namespace
