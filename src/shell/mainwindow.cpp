/*
 * Builds the main window around the shared menu bar and routes each menu item to a member handler
 * through a static table keyed by the item's object name. The constructor lays out the window,
 * then wires every leaf item of the bar. For each item it looks the name up in the table, enables
 * the item from the row's ready flag and connects it to runCommand. runCommand looks the name up
 * again and calls the handler through a member pointer. The first show runs Event_Open, which
 * hides menus by role and closes the login window. creaColoriDefault seeds the reservation colours
 * row when it is missing.
 */
#include "shell/mainwindow.h"

#include "core/dbclass.h"
#include "core/session.h"
#include "framework/recordset.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/about.h"
#include "shell/conftesvikwin.h"
#include "shell/guida.h"
#include "shell/menumain.h"
#include "shell/pathsavedocswin.h"
#include "shell/support.h"
#include "shell/updatesql.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using Handler = bool (Main::*)();

struct Command {
    QString name;
    // Member pointer that runCommand calls as this->*handler; every handler takes no arguments and
    // returns bool.
    Handler handler;
    // The window the handler opens exists: the item is enabled. The work
    // that builds a window flips its flag and fills in the handler.
    bool ready;
};

// Built on the first call only. The function-local static outlives every caller, so the Command
// pointers that findCommand returns stay valid for the rest of the program. Rows are matched by
// name, not by position, so their order only decides which row wins when a name repeats.
const QList<Command>& commands() {
    static const QList<Command> table = {
        {QStringLiteral("PrenotazioniNuovaPrenotazione"), &Main::_PrenotazioniNuovaPrenotazione_Action, false},
        {QStringLiteral("PrenotazioniElencoprenotazioni"), &Main::_PrenotazioniElencoprenotazioni_Action, false},
        {QStringLiteral("PrenotazioniCheckin"), &Main::_PrenotazioniCheckin_Action, false},
        {QStringLiteral("PrenotazioniCheckout"), &Main::_PrenotazioniCheckout_Action, false},
        {QStringLiteral("PrenotazioniOpzione"), &Main::_PrenotazioniOpzione_Action, false},
        {QStringLiteral("PrenotazioniDasaldare"), &Main::_PrenotazioniDasaldare_Action, false},
        {QStringLiteral("PrenotazioniSituazionecamerelibere"), &Main::_PrenotazioniSituazionecamerelibere_Action, false},
        {QStringLiteral("PrenotazioniDisponibilita\u0300pertipodicamera"), &Main::_PrenotazioniDisponibilitàpertipodicamera_Action, false},
        {QStringLiteral("PrenotazioniCamerenonassegnate"), &Main::_PrenotazioniCamerenonassegnate_Action, false},
        {QStringLiteral("PrenotazioniClientiincasa"), &Main::_PrenotazioniClientiincasa_Action, false},
        {QStringLiteral("PrenotazioniFogliodelgiorno"), &Main::_PrenotazioniFogliodelgiorno_Action, false},
        {QStringLiteral("PrenotazioniFoglioAiPiani"), &Main::_PrenotazioniFoglioAiPiani_Action, false},
        {QStringLiteral("PrenotazioniFoglioRistorante"), &Main::_PrenotazioniFoglioRistorante_Action, false},
        {QStringLiteral("PrenotazioniChiusuragiornaliera"), &Main::_PrenotazioniChiusuragiornaliera_Action, false},
        {QStringLiteral("DocumentiFatture"), &Main::_DocumentiFatture_Action, false},
        {QStringLiteral("FattureSospesi"), &Main::_FattureSospesi_Action, false},
        {QStringLiteral("RicevuteRicevute"), &Main::_RicevuteRicevute_Action, false},
        {QStringLiteral("RicevuteSospesi"), &Main::_RicevuteSospesi_Action, false},
        {QStringLiteral("DocumentiNotadiaccredito"), &Main::_DocumentiNotadiaccredito_Action, false},
        {QStringLiteral("DocumentiSchedineps"), &Main::_DocumentiSchedineps_Action, false},
        {QStringLiteral("DocumentiGenaraschedinepsgiornaliere"), &Main::_DocumentiGenaraschedinepsgiornaliere_Action, false},
        {QStringLiteral("DocumentiModuloistat"), &Main::_DocumentiModuloistat_Action, false},
        {QStringLiteral("ProtocolloTuristatOperazionigiornaliere"), &Main::_ProtocolloTuristatOperazionigiornaliere_Action, false},
        {QStringLiteral("Turismo5Configurazione"), &Main::_Turismo5Configurazione_Action, false},
        {QStringLiteral("Turismo5Trasmettidati"), &Main::_Turismo5Trasmettidati_Action, false},
        {QStringLiteral("SchedemovimentazioneGiesElencomovimentazioni"), &Main::_SchedemovimentazioneGiesElencomovimentazioni_Action, false},
        {QStringLiteral("SchedemovimentazioneGiesGenera"), &Main::_SchedemovimentazioneGiesGenera_Action, false},
        {QStringLiteral("clientiMenu"), &Main::_clientiMenu_Action, false},
        {QStringLiteral("agenzieMenu"), &Main::_agenzieMenu_Action, false},
        {QStringLiteral("AnagraficheDitte"), &Main::_AnagraficheDitte_Action, false},
        {QStringLiteral("FornitoriFornitori"), &Main::_FornitoriFornitori_Action, false},
        {QStringLiteral("FornitoriCosti"), &Main::_FornitoriCosti_Action, false},
        {QStringLiteral("CentrocostiAndamentocostidelmese"), &Main::_CentrocostiAndamentocostidelmese_Action, false},
        {QStringLiteral("SvegliaAggiungi"), &Main::_SvegliaAggiungi_Action, false},
        {QStringLiteral("SvegliaLista"), &Main::_SvegliaLista_Action, false},
        {QStringLiteral("MagazzinoMagazzino"), &Main::_MagazzinoMagazzino_Action, false},
        {QStringLiteral("MagazzinoCaricoScarico"), &Main::_MagazzinoCaricoScarico_Action, false},
        {QStringLiteral("ConsolidamentodatiVerificaanagraficaprenotazioni"), &Main::_ConsolidamentodatiVerificaanagraficaprenotazioni_Action, false},
        {QStringLiteral("ConsolidamentodatiFatture"), &Main::_ConsolidamentodatiFatture_Action, false},
        {QStringLiteral("ConsolidamentodatiRicevute"), &Main::_ConsolidamentodatiRicevute_Action, false},
        {QStringLiteral("PrenotazioniEsportaincsv"), &Main::_PrenotazioniEsportaincsv_Action, false},
        {QStringLiteral("ClientiEsportaincsv"), &Main::_ClientiEsportaincsv_Action, false},
        {QStringLiteral("EsportadatiEsportafatture"), &Main::_EsportadatiEsportafatture_Action, false},
        {QStringLiteral("EsportadatiEsportaricevute"), &Main::_EsportadatiEsportaricevute_Action, false},
        {QStringLiteral("EsportadatiRicavoservizi"), &Main::_EsportadatiRicavoservizi_Action, false},
        {QStringLiteral("DocumentiCalcolotassadisoggiorno"), &Main::_DocumentiCalcolotassadisoggiorno_Action, false},
        {QStringLiteral("DocumentiCalcolotassasoggiorno"), &Main::_DocumentiCalcolotassasoggiorno_Action, false},
        {QStringLiteral("SpugneCaricaspugne"), &Main::_SpugneCaricaspugne_Action, false},
        {QStringLiteral("SpugneSituazionespugne"), &Main::_SpugneSituazionespugne_Action, false},
        {QStringLiteral("ConfigurazioneSincronizzazionebooking"), &Main::_ConfigurazioneSincronizzazionebooking_Action, false},
        {QStringLiteral("BookingonlineScaricaprenotazioni"), &Main::_BookingonlineScaricaprenotazioni_Action, false},
        {QStringLiteral("BookingonlineVedidispoetariffe"), &Main::_BookingonlineVedidispoetariffe_Action, false},
        {QStringLiteral("BookingonlineModificaminimumstay"), &Main::_BookingonlineModificaminimumstay_Action, false},
        {QStringLiteral("BookingonlineEditDispoTariffe"), &Main::_BookingonlineEditDispoTariffe_Action, false},
        {QStringLiteral("ChannelmanagerConfigurazionegenerale"), &Main::_ChannelmanagerConfigurazionegenerale_Action, false},
        {QStringLiteral("ChannelmanagerConfigurazionecamereportali"), &Main::_ChannelmanagerConfigurazionecamereportali_Action, false},
        {QStringLiteral("ScaricaPrenotazioniCM"), &Main::_ScaricaPrenotazioniCM_Action, false},
        {QStringLiteral("AggiornaTableau"), &Main::_AggiornaTableau_Action, false},
        {QStringLiteral("PrenotazioniSincronizzaprenotazioni"), &Main::_PrenotazioniSincronizzaprenotazioni_Action, false},
        {QStringLiteral("YeldManagmentStat"), &Main::_YeldManagmentStat_Action, false},
        {QStringLiteral("UtilityAndamentogenerale"), &Main::_UtilityAndamentogenerale_Action, false},
        {QStringLiteral("YieldManagementAnalisideidati"), &Main::_YieldManagementAnalisideidati_Action, false},
        {QStringLiteral("hotelMenu"), &Main::_hotelMenu_Action, false},
        {QStringLiteral("CamereMenu"), &Main::_CamereMenu_Action, false},
        {QStringLiteral("TipoCamereMenu"), &Main::_TipoCamereMenu_Action, false},
        {QStringLiteral("CamerePreparazionecamere"), &Main::_CamerePreparazionecamere_Action, false},
        {QStringLiteral("ListiniListini"), &Main::_ListiniListini_Action, false},
        {QStringLiteral("ListiniDatiListini"), &Main::_ListiniDatiListini_Action, false},
        {QStringLiteral("supplMenu"), &Main::_supplMenu_Action, false},
        {QStringLiteral("conaliMenu"), &Main::_conaliMenu_Action, false},
        {QStringLiteral("operatoriMenu"), &Main::_operatoriMenu_Action, false},
        {QStringLiteral("ConfigurazioneProvenienza"), &Main::_ConfigurazioneProvenienza_Action, false},
        {QStringLiteral("ConfigurazioneSegmentazioneclientela"), &Main::_ConfigurazioneSegmentazioneclientela_Action, false},
        {QStringLiteral("ConfigurazioneEventi"), &Main::_ConfigurazioneEventi_Action, false},
        {QStringLiteral("UtilityLaerghezzacolonne"), &Main::_UtilityLaerghezzacolonne_Action, false},
        {QStringLiteral("ConfigurazioneColoriprenotazione"), &Main::_ConfigurazioneColoriprenotazione_Action, false},
        {QStringLiteral("ConfigurazionePercorsidisalvataggiodocumenti"), &Main::_ConfigurazionePercorsidisalvataggiodocumenti_Action, true},
        {QStringLiteral("ConfigurazioneNazioni"), &Main::_ConfigurazioneNazioni_Action, false},
        {QStringLiteral("ConfigurazioneProvince"), &Main::_ConfigurazioneProvince_Action, false},
        {QStringLiteral("ConfigurazioneCittà"), &Main::_ConfigurazioneCittà_Action, false},
        {QStringLiteral("ConfigurazioneAggiornamentodatabase"), &Main::_ConfigurazioneAggiornamentodatabase_Action, true},
        {QStringLiteral("GDPRAnonimizzauncliente"), &Main::_GDPRAnonimizzauncliente_Action, false},
        {QStringLiteral("GDPRAnonimizzaleprenotazioni"), &Main::_GDPRAnonimizzaleprenotazioni_Action, false},
        {QStringLiteral("GDPRCancellauncliente"), &Main::_GDPRCancellauncliente_Action, false},
        {QStringLiteral("AiutoRichiediassistenza"), &Main::_AiutoRichiediassistenza_Action, true},
        {QStringLiteral("Versione"), &Main::_Versione_Action, true},
        {QStringLiteral("AiutoGuida"), &Main::_AiutoGuida_Action, true},
        {QStringLiteral("Tesv1kConfigurazione"), &Main::_Tesv1kConfigurazione_Action, true},
    };
    return table;
}

// Linear scan of the table; the first row with an equal name wins. An unknown or empty name yields
// nullptr, which runCommand and commandReady both treat as no command.
const Command* findCommand(const QString& name) {
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace

// Layout must run before AddMenuHandlers, which walks the bar that Layout stores in m_menu.
Main::Main(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Ostrivo"));
    Layout();
    AddMenuHandlers();
}

Main* Main::instance() { return fw::windows().get<Main>(QStringLiteral("Main")); }

void Main::Layout() {
    // The bar is the one MenuMain::instance shares. setMenuBar hands its ownership to this window,
    // so it is destroyed with it, and the QPointer inside MenuMain then lets the next instance
    // call build a new bar.
    m_menu = MenuMain::instance();
    setMenuBar(m_menu);
    // The planning board takes the whole area below the menu bar.
    m_planningArea = new QWidget(this);
    m_planningArea->setObjectName(QStringLiteral("planner"));
    // Without autoFillBackground a child widget does not paint its palette's Window colour, so the
    // white set below would not show.
    m_planningArea->setAutoFillBackground(true);
    QPalette pal = m_planningArea->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_planningArea->setPalette(pal);
    setCentralWidget(m_planningArea);
    // Size of the window before Event_Open maximises it, and the size it goes back to when it is
    // no longer maximised.
    resize(1024, 700);
}

void Main::AddMenuHandlers() {
    // entries lists every action of the bar in pre-order, submenus included. Submenu actions and
    // separators are skipped because only leaf items run commands.
    for (QAction* a : m_menu->entries()) {
        if (a->menu() || a->isSeparator()) continue;
        const QString name = a->objectName();
        // The quit item has no table row; it is connected straight to fw::ui().quit with code 0
        // and keeps its enabled state.
        if (name == QLatin1String("FileQuit")) {
            connect(a, &QAction::triggered, this, [] { fw::ui().quit(0); });
            continue;
        }
        const Command* c = findCommand(name);
        if (!c) {
            a->setEnabled(false); // UntitledMenu1: no command
            continue;
        }
        // Items whose row is not ready are still connected below, so enabling one later is enough
        // for it to run its handler.
        a->setEnabled(c->ready);
        // The lambda captures the name, not the Command pointer, and runCommand looks the name up
        // again on each trigger; the signal drops the bool it returns. With this as the context
        // object, the connection ends when the window is destroyed.
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    }
}

bool Main::runCommand(const QString& name) {
    const Command* c = findCommand(name);
    if (!c) return false;
    return (this->*(c->handler))();
}

// Static because it reads only the table. For example commandReady("Versione") is true, while
// commandReady("DocumentiFatture") is false, as is any name that has no row.
bool Main::commandReady(const QString& name) {
    const Command* c = findCommand(name);
    return c && c->ready;
}

// Null before Layout has set m_menu. The lookup goes through MenuMain::item, which returns the
// first action with that object name in pre-order.
QAction* Main::menuItem(const QString& name) const { return m_menu ? m_menu->item(name) : nullptr; }

void Main::showEvent(QShowEvent* event) {
    // The base handler runs first. The m_opened flag makes Event_Open run on the first show only,
    // so hiding and showing the window again repeats none of its steps.
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void Main::Event_Open() {
    // Hidden for every operator, before the role checks run.
    nascondiMenu(UtilityLaerghezzacolonne());
    OperatorPermissions();
    // The planning board loads its rooms and reservations here.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Nothing is closed when no window is registered as splashScreen.
    if (QWidget* login = fw::windows().find(QStringLiteral("splashScreen"))) login->close();
}

void Main::OperatorPermissions() {
    // A session whose tipo is 1 keeps every menu; any other value hides the four below.
    // nascondiMenu ignores a null action, so a name missing from the bar is skipped without
    // notice.
    if (core::session().tipo == 1) return;
    nascondiMenu(YeldManagmentMenu());
    nascondiMenu(UtilityEsportadati());
    nascondiMenu(configMenu());
    nascondiMenu(CentrocostiMenu());
}

// --- Handlers of the windows that exist --------------------------------------

bool Main::_Versione_Action() {
    // Each of these handlers calls instance() once before show and again before raise. raise lifts
    // the window above its siblings when it was already open behind others, and returning true
    // reports the command as handled.
    About::instance()->show();
    About::instance()->raise();
    return true;
}

bool Main::_AiutoRichiediassistenza_Action() {
    Support::instance()->show();
    Support::instance()->raise();
    return true;
}

bool Main::_ConfigurazionePercorsidisalvataggiodocumenti_Action() {
    PathSaveDocsWin::instance()->show();
    PathSaveDocsWin::instance()->raise();
    return true;
}

bool Main::_ConfigurazioneAggiornamentodatabase_Action() {
    updateSQL::instance()->show();
    updateSQL::instance()->raise();
    return true;
}

bool Main::_Tesv1kConfigurazione_Action() {
    ConfTesvikWin::instance()->show();
    ConfTesvikWin::instance()->raise();
    return true;
}

bool Main::_AiutoGuida_Action() {
    guida::instance()->show();
    guida::instance()->raise();
    return true;
}

// --- Handlers whose windows are still to come --------------------------------

bool Main::_PrenotazioniNuovaPrenotazione_Action() { return true; }
bool Main::_PrenotazioniElencoprenotazioni_Action() { return true; }
bool Main::_PrenotazioniCheckin_Action() { return true; }
bool Main::_PrenotazioniCheckout_Action() { return true; }
bool Main::_PrenotazioniOpzione_Action() { return true; }
bool Main::_PrenotazioniDasaldare_Action() { return true; }
bool Main::_PrenotazioniSituazionecamerelibere_Action() { return true; }
bool Main::_PrenotazioniDisponibilitàpertipodicamera_Action() { return true; }
bool Main::_PrenotazioniCamerenonassegnate_Action() { return true; }
bool Main::_PrenotazioniClientiincasa_Action() { return true; }
bool Main::_PrenotazioniFogliodelgiorno_Action() { return true; }
bool Main::_PrenotazioniFoglioAiPiani_Action() { return true; }
bool Main::_PrenotazioniFoglioRistorante_Action() { return true; }
bool Main::_PrenotazioniChiusuragiornaliera_Action() { return true; }
bool Main::_DocumentiFatture_Action() { return true; }
bool Main::_FattureSospesi_Action() { return true; }
bool Main::_RicevuteRicevute_Action() { return true; }
bool Main::_RicevuteSospesi_Action() { return true; }
bool Main::_DocumentiNotadiaccredito_Action() { return true; }
bool Main::_DocumentiSchedineps_Action() { return true; }
bool Main::_DocumentiGenaraschedinepsgiornaliere_Action() { return true; }
bool Main::_DocumentiModuloistat_Action() { return true; }
bool Main::_ProtocolloTuristatOperazionigiornaliere_Action() { return true; }
bool Main::_Turismo5Configurazione_Action() { return true; }
bool Main::_Turismo5Trasmettidati_Action() { return true; }
bool Main::_SchedemovimentazioneGiesElencomovimentazioni_Action() { return true; }
bool Main::_SchedemovimentazioneGiesGenera_Action() { return true; }
bool Main::_clientiMenu_Action() { return true; }
bool Main::_agenzieMenu_Action() { return true; }
bool Main::_AnagraficheDitte_Action() { return true; }
bool Main::_FornitoriFornitori_Action() { return true; }
bool Main::_FornitoriCosti_Action() { return true; }
bool Main::_CentrocostiAndamentocostidelmese_Action() { return true; }
bool Main::_SvegliaAggiungi_Action() { return true; }
bool Main::_SvegliaLista_Action() { return true; }
bool Main::_MagazzinoMagazzino_Action() { return true; }
bool Main::_MagazzinoCaricoScarico_Action() { return true; }
bool Main::_ConsolidamentodatiVerificaanagraficaprenotazioni_Action() { return true; }
bool Main::_ConsolidamentodatiFatture_Action() { return true; }
bool Main::_ConsolidamentodatiRicevute_Action() { return true; }
bool Main::_PrenotazioniEsportaincsv_Action() { return true; }
bool Main::_ClientiEsportaincsv_Action() { return true; }
bool Main::_EsportadatiEsportafatture_Action() { return true; }
bool Main::_EsportadatiEsportaricevute_Action() { return true; }
bool Main::_EsportadatiRicavoservizi_Action() { return true; }
bool Main::_DocumentiCalcolotassadisoggiorno_Action() { return true; }
bool Main::_DocumentiCalcolotassasoggiorno_Action() { return true; }
bool Main::_SpugneCaricaspugne_Action() { return true; }
bool Main::_SpugneSituazionespugne_Action() { return true; }
bool Main::_ConfigurazioneSincronizzazionebooking_Action() { return true; }
bool Main::_BookingonlineScaricaprenotazioni_Action() { return true; }
bool Main::_BookingonlineVedidispoetariffe_Action() { return true; }
bool Main::_BookingonlineModificaminimumstay_Action() { return true; }
bool Main::_BookingonlineEditDispoTariffe_Action() { return true; }
bool Main::_ChannelmanagerConfigurazionegenerale_Action() { return true; }
bool Main::_ChannelmanagerConfigurazionecamereportali_Action() { return true; }
bool Main::_ScaricaPrenotazioniCM_Action() { return true; }
bool Main::_AggiornaTableau_Action() { return true; }
bool Main::_PrenotazioniSincronizzaprenotazioni_Action() { return true; }
bool Main::_YeldManagmentStat_Action() { return true; }
bool Main::_UtilityAndamentogenerale_Action() { return true; }
bool Main::_YieldManagementAnalisideidati_Action() { return true; }
bool Main::_hotelMenu_Action() { return true; }
bool Main::_CamereMenu_Action() { return true; }
bool Main::_TipoCamereMenu_Action() { return true; }
bool Main::_CamerePreparazionecamere_Action() { return true; }
bool Main::_ListiniListini_Action() { return true; }
bool Main::_ListiniDatiListini_Action() { return true; }
bool Main::_supplMenu_Action() { return true; }
bool Main::_conaliMenu_Action() { return true; }
bool Main::_operatoriMenu_Action() { return true; }
bool Main::_ConfigurazioneProvenienza_Action() { return true; }
bool Main::_ConfigurazioneSegmentazioneclientela_Action() { return true; }
bool Main::_ConfigurazioneEventi_Action() { return true; }
bool Main::_UtilityLaerghezzacolonne_Action() { return true; }
bool Main::_ConfigurazioneColoriprenotazione_Action() { return true; }
bool Main::_ConfigurazioneNazioni_Action() { return true; }
bool Main::_ConfigurazioneProvince_Action() { return true; }
bool Main::_ConfigurazioneCittà_Action() { return true; }
bool Main::_GDPRAnonimizzauncliente_Action() { return true; }
bool Main::_GDPRAnonimizzaleprenotazioni_Action() { return true; }
bool Main::_GDPRCancellauncliente_Action() { return true; }

// --- Default reservation colours ---------------------------------------------

void creaColoriDefault() {
    // Without a database nothing is written.
    dbClass* db = core::appDb();
    if (!db) return;
    // Parameterised query for the row whose ID is 1.
    const fw::RecordSetPtr rs = db->SQLSelect(QStringLiteral("SELECT * FROM colori_prenotazioni WHERE ID = ?"), {1});
    // An existing row stops here, so running this at every start-up never inserts a second row. A
    // null record set counts as no row and goes on to the insert.
    if (rs && rs->RecordCount() > 0) return;
    // Nothing is written when db->ended() reports true.
    if (db->ended()) return;
    fw::DatabaseRecord row;
    // ID goes in as an integer column and the four colours as text columns, stored exactly as
    // written below.
    row.IntegerColumn(QStringLiteral("ID"), 1);
    row.Column(QStringLiteral("colore_1"), QStringLiteral("&h00FF000E"));
    row.Column(QStringLiteral("colore_2"), QStringLiteral("&h002EA545"));
    row.Column(QStringLiteral("colore_3"), QStringLiteral("&h002EB3FF"));
    row.Column(QStringLiteral("colore_4"), QStringLiteral("&h103FFB"));
    db->InsertRecord(QStringLiteral("colori_prenotazioni"), row);
    // The insert is committed at once.
    db->Commit();
}
