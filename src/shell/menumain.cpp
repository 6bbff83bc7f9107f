/*
 * Builds the main window's menu bar, with Italian captions, as a tree of QMenus and QActions whose
 * object names are the keys other code finds entries by. The constructor adds the top menus in a
 * fixed order through the Untitled functions. Each entry goes through addTopMenu, addSubMenu,
 * addItem or addSeparator, which set the object name and, except for separators, a dynamic
 * autoEnable property. entries flattens the tree and item searches it by name; Main wires its
 * handlers through them. nascondiMenu empties a menu and hides its entry, for hiding by role.
 */
#include "shell/menumain.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace {
// Guarded pointer: it turns null when the bar is destroyed, for instance along with the window
// that took it over, and instance then builds a new one.
QPointer<MenuMain> g_shared;

// Pre-order walk: each action goes in before the actions of its submenu. For Documenti that gives
// DocumentiMenu, DocumentMenuiFatture, DocumentiFatture, FattureSospesi, DocumentiRicevute and so
// on. The recursion goes as deep as the menus nest.
void collect(const QList<QAction*>& actions, QList<QAction*>* out) {
    for (QAction* a : actions) {
        out->append(a);
        if (QMenu* m = a->menu()) collect(m->actions(), out);
    }
}
}

MenuMain::MenuMain(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MenuMain"));
    // The bar is drawn inside the window on every platform, as the login
    // window and the secondary windows draw theirs.
    setNativeMenuBar(false);
    // The call order fixes the left-to-right order of the top menus, from File to Aiuto.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    Untitled7();
    Untitled8();
    Untitled9();
}

MenuMain* MenuMain::instance() {
    // Created without a parent; the window that installs it with setMenuBar becomes its owner.
    if (!g_shared) g_shared = new MenuMain();
    return g_shared.data();
}

QList<QAction*> MenuMain::entries() const {
    // The list is rebuilt on each call, so it reflects entries that nascondiMenu removed. item and
    // Main::AddMenuHandlers each pay one full walk.
    QList<QAction*> out;
    collect(actions(), &out);
    return out;
}

QAction* MenuMain::item(const QString& name) const {
    // The first match in pre-order wins. DocumentiSchedineps names both a submenu and an item
    // inside it, and the submenu comes first, so item returns the submenu's action.
    for (QAction* a : entries())
        if (a->objectName() == name) return a;
    return nullptr;
}

QMenu* MenuMain::addTopMenu(const QString& name, const QString& caption, bool autoEnable) {
    QMenu* menu = addMenu(caption);
    // The name goes on the QMenu and on its menu action, because entries and item see actions
    // only. That is how Main's configMenu accessor finds the Configurazione menu.
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // Stored as a dynamic property of the action, readable with property("autoEnable").
    menu->menuAction()->setProperty("autoEnable", autoEnable);
    return menu;
}

QMenu* MenuMain::addSubMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // Submenus always carry autoEnable true.
    menu->menuAction()->setProperty("autoEnable", true);
    return menu;
}

QAction* MenuMain::addItem(QMenu* parent, const QString& name, const QString& caption, bool autoEnable) {
    QAction* a = parent->addAction(caption);
    a->setObjectName(name);
    a->setProperty("autoEnable", autoEnable);
    // Only FileQuit gets the Ctrl+Q shortcut and the quit menu role. Main connects its triggered
    // signal on its own, outside the command table.
    if (name == QLatin1String("FileQuit")) {
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        a->setMenuRole(QAction::QuitRole);
    }
    // No other entry has a shortcut; the captions carry no mnemonics either.
    return a;
}

QAction* MenuMain::addSeparator(QMenu* parent, const QString& name) {
    // Separators are named too, so they appear in entries; Main skips them with isSeparator.
    QAction* a = parent->addSeparator();
    a->setObjectName(name);
    return a;
}

void MenuMain::Untitled0() {
    // "File" keeps automatic enabling off, and nothing enables its blank item.
    // The menu itself stays usable: here the quit item lives in it, not in an
    // application menu of the system, and a greyed "File" would leave "Esci"
    // reachable by its shortcut only.
    QMenu* top = addTopMenu(QStringLiteral("UntitledMenu2"), QStringLiteral("File"), false);
    addItem(top, QStringLiteral("FileQuit"), QStringLiteral("Esci"));
    // A blank caption. Its name has no row in Main's command table, so Main disables it.
    addItem(top, QStringLiteral("UntitledMenu1"), QStringLiteral(""), false);
}

void MenuMain::Untitled1() {
    QMenu* top = addTopMenu(QStringLiteral("PrenotazioniMenu"), QStringLiteral("Prenotazioni"), true);
    addItem(top, QStringLiteral("PrenotazioniNuovaPrenotazione"), QStringLiteral("Nuova Prenotazione"));
    addItem(top, QStringLiteral("PrenotazioniElencoprenotazioni"), QStringLiteral("Elenco prenotazioni"));
    addItem(top, QStringLiteral("PrenotazioniCheckin"), QStringLiteral("Check-in"));
    addItem(top, QStringLiteral("PrenotazioniCheckout"), QStringLiteral("Checkout"));
    addItem(top, QStringLiteral("PrenotazioniOpzione"), QStringLiteral("Con opzione"));
    addItem(top, QStringLiteral("PrenotazioniDasaldare"), QStringLiteral("Da saldare"));
    addSeparator(top, QStringLiteral("UntitledSeparator5"));
    addItem(top, QStringLiteral("PrenotazioniSituazionecamerelibere"), QStringLiteral("Situazione camere libere"));
    // The name spells the accent as a combining grave, the same sequence as Main's command table
    // uses; a precomposed à would not match there.
    addItem(top, QStringLiteral("PrenotazioniDisponibilita\u0300pertipodicamera"), QStringLiteral("Disponibilita\u0300 per tipo di camera"));
    addItem(top, QStringLiteral("PrenotazioniCamerenonassegnate"), QStringLiteral("Camere non assegnate"));
    addItem(top, QStringLiteral("PrenotazioniClientiincasa"), QStringLiteral("Clienti \"in casa\""));
    addSeparator(top, QStringLiteral("UntitledSeparator6"));
    addItem(top, QStringLiteral("PrenotazioniFogliodelgiorno"), QStringLiteral("Foglio del giorno"));
    addItem(top, QStringLiteral("PrenotazioniFoglioAiPiani"), QStringLiteral("Foglio ai piani"));
    addItem(top, QStringLiteral("PrenotazioniFoglioRistorante"), QStringLiteral("Foglio Ristorante"));
    addItem(top, QStringLiteral("PrenotazioniChiusuragiornaliera"), QStringLiteral("Chiusura giornaliera"));
}

void MenuMain::Untitled2() {
    QMenu* top = addTopMenu(QStringLiteral("DocumentiMenu"), QStringLiteral("Documenti"), true);
    QMenu* sub1 = addSubMenu(top, QStringLiteral("DocumentMenuiFatture"), QStringLiteral("Fatture"));
    addItem(sub1, QStringLiteral("DocumentiFatture"), QStringLiteral("Fatture"));
    addItem(sub1, QStringLiteral("FattureSospesi"), QStringLiteral("Sospesi"));
    QMenu* sub4 = addSubMenu(top, QStringLiteral("DocumentiRicevute"), QStringLiteral("Ricevute"));
    addItem(sub4, QStringLiteral("RicevuteRicevute"), QStringLiteral("Ricevute"));
    addItem(sub4, QStringLiteral("RicevuteSospesi"), QStringLiteral("Sospesi"));
    addItem(top, QStringLiteral("DocumentiNotadiaccredito"), QStringLiteral("Nota di credito"));
    // This submenu and the item below share the name DocumentiSchedineps. Main's wiring skips
    // submenu actions, so only the item is connected.
    QMenu* sub8 = addSubMenu(top, QStringLiteral("DocumentiSchedineps"), QStringLiteral("Schedine p.s."));
    addItem(sub8, QStringLiteral("DocumentiSchedineps"), QStringLiteral("Elenco schedine p.s."));
    addItem(sub8, QStringLiteral("DocumentiGenaraschedinepsgiornaliere"), QStringLiteral("Genera schedine p.s. giornaliere"));
    addItem(top, QStringLiteral("DocumentiModuloistat"), QStringLiteral("Modulo Istat mensile"));
    addSeparator(top, QStringLiteral("UntitledSeparator8"));
    QMenu* sub13 = addSubMenu(top, QStringLiteral("DocumentiTuristat"), QStringLiteral("Protocollo Turistat"));
    addItem(sub13, QStringLiteral("ProtocolloTuristatOperazionigiornaliere"), QStringLiteral("Operazioni giornaliere"));
    QMenu* sub15 = addSubMenu(top, QStringLiteral("DocumentiTurismo5"), QStringLiteral("Turismo5"));
    addItem(sub15, QStringLiteral("Turismo5Configurazione"), QStringLiteral("Configurazione"));
    addItem(sub15, QStringLiteral("Turismo5Trasmettidati"), QStringLiteral("Trasmetti dati"));
    QMenu* sub18 = addSubMenu(top, QStringLiteral("DocumentiSchedemovimentazioneGies"), QStringLiteral("ISTAT TurItWeb"));
    addItem(sub18, QStringLiteral("SchedemovimentazioneGiesElencomovimentazioni"), QStringLiteral("Gestione schedine ISTAT"));
    addItem(sub18, QStringLiteral("SchedemovimentazioneGiesGenera"), QStringLiteral("Creazione file giornaliero"));
}

void MenuMain::Untitled3() {
    QMenu* top = addTopMenu(QStringLiteral("AnagraficheMenu"), QStringLiteral("Anagrafiche"), true);
    addItem(top, QStringLiteral("clientiMenu"), QStringLiteral("Clienti"));
    addSeparator(top, QStringLiteral("UntitledSeparator"));
    addItem(top, QStringLiteral("agenzieMenu"), QStringLiteral("Agenzie"));
    addSeparator(top, QStringLiteral("UntitledSeparator3"));
    addItem(top, QStringLiteral("AnagraficheDitte"), QStringLiteral("Ditte"));
    addSeparator(top, QStringLiteral("UntitledSeparator1"));
    addItem(top, QStringLiteral("FornitoriFornitori"), QStringLiteral("Fornitori"));
}

void MenuMain::Untitled4() {
    // Main::OperatorPermissions hides this top menu by its name when the session's tipo is not 1.
    QMenu* top = addTopMenu(QStringLiteral("CentrocostiMenu"), QStringLiteral("Centro costi"), true);
    addItem(top, QStringLiteral("FornitoriCosti"), QStringLiteral("Costi"));
    addItem(top, QStringLiteral("CentrocostiAndamentocostidelmese"), QStringLiteral("Andamento costi del mese"));
}

void MenuMain::Untitled5() {
    QMenu* top = addTopMenu(QStringLiteral("UtilityMenu"), QStringLiteral("Utility"), true);
    QMenu* sub1 = addSubMenu(top, QStringLiteral("UtilitySveglia"), QStringLiteral("Scadenziario"));
    addItem(sub1, QStringLiteral("SvegliaAggiungi"), QStringLiteral("Aggiungi"));
    addItem(sub1, QStringLiteral("SvegliaLista"), QStringLiteral("Lista"));
    QMenu* sub4 = addSubMenu(top, QStringLiteral("UtilityMagazzino"), QStringLiteral("Magazzino"));
    addItem(sub4, QStringLiteral("MagazzinoMagazzino"), QStringLiteral("Magazzino"));
    addItem(sub4, QStringLiteral("MagazzinoCaricoScarico"), QStringLiteral("Carico / Scarico"));
    QMenu* sub7 = addSubMenu(top, QStringLiteral("UtilityConsolidamentodati"), QStringLiteral("Consolidamento dati"));
    addItem(sub7, QStringLiteral("ConsolidamentodatiVerificaanagraficaprenotazioni"), QStringLiteral("Verifica anagrafica prenotazioni"));
    addItem(sub7, QStringLiteral("ConsolidamentodatiFatture"), QStringLiteral("Fatture"));
    addItem(sub7, QStringLiteral("ConsolidamentodatiRicevute"), QStringLiteral("Ricevute"));
    // Main's UtilityEsportadati accessor reads this name. For the same sessions the whole submenu
    // is emptied and hidden.
    QMenu* sub11 = addSubMenu(top, QStringLiteral("UtilityEsportadati"), QStringLiteral("Esporta dati"));
    addItem(sub11, QStringLiteral("PrenotazioniEsportaincsv"), QStringLiteral("Prenotazioni"));
    addItem(sub11, QStringLiteral("ClientiEsportaincsv"), QStringLiteral("Clienti"));
    addItem(sub11, QStringLiteral("EsportadatiEsportafatture"), QStringLiteral("Esporta fatture"));
    addItem(sub11, QStringLiteral("EsportadatiEsportaricevute"), QStringLiteral("Esporta ricevute"));
    addItem(sub11, QStringLiteral("EsportadatiRicavoservizi"), QStringLiteral("Ricavo servizi"));
    QMenu* sub17 = addSubMenu(top, QStringLiteral("UtilityCalcolivari"), QStringLiteral("Calcoli vari"));
    addItem(sub17, QStringLiteral("DocumentiCalcolotassadisoggiorno"), QStringLiteral("Calcolo notti di soggiorno"));
    addItem(sub17, QStringLiteral("DocumentiCalcolotassasoggiorno"), QStringLiteral("Calcolo tassa soggiorno"));
    QMenu* sub20 = addSubMenu(top, QStringLiteral("UtilitySpugne"), QStringLiteral("Gestione lavanderia esterna"));
    addItem(sub20, QStringLiteral("SpugneCaricaspugne"), QStringLiteral("Carica ordine lavanderia"));
    addItem(sub20, QStringLiteral("SpugneSituazionespugne"), QStringLiteral("Situazione lavanderia"));
    addSeparator(top, QStringLiteral("UntitledSeparator4"));
    QMenu* sub24 = addSubMenu(top, QStringLiteral("UtilityBookingonline"), QStringLiteral("Booking online"));
    addItem(sub24, QStringLiteral("ConfigurazioneSincronizzazionebooking"), QStringLiteral("Sincronizzazione booking"));
    addItem(sub24, QStringLiteral("BookingonlineScaricaprenotazioni"), QStringLiteral("Scarica prenotazioni"));
    addItem(sub24, QStringLiteral("BookingonlineVedidispoetariffe"), QStringLiteral("Vedi dispo e tariffe"));
    addItem(sub24, QStringLiteral("BookingonlineModificaminimumstay"), QStringLiteral("Modifica minimum stay"));
    addItem(sub24, QStringLiteral("BookingonlineEditDispoTariffe"), QStringLiteral("Modifica disponibilità e tariffe"));
    QMenu* sub30 = addSubMenu(top, QStringLiteral("UtilityChannelmanager"), QStringLiteral("Channel manager"));
    addItem(sub30, QStringLiteral("ChannelmanagerConfigurazionegenerale"), QStringLiteral("Configurazione generale"));
    addItem(sub30, QStringLiteral("ChannelmanagerConfigurazionecamereportali"), QStringLiteral("Configurazione camere portali"));
    addItem(sub30, QStringLiteral("ScaricaPrenotazioniCM"), QStringLiteral("Scarica prenotazioni"));
    addSeparator(top, QStringLiteral("UntitledSeparator7"));
    addItem(top, QStringLiteral("AggiornaTableau"), QStringLiteral("Aggiorna Tableau"));
    addItem(top, QStringLiteral("PrenotazioniSincronizzaprenotazioni"), QStringLiteral("Aggiorna planning online"));
}

void MenuMain::Untitled6() {
    // Main's accessor asks for this exact spelling. Renaming it here alone would give that
    // accessor null, which nascondiMenu ignores, and the menu would stay visible.
    QMenu* top = addTopMenu(QStringLiteral("YeldManagmentMenu"), QStringLiteral("Yield Management"), true);
    addItem(top, QStringLiteral("YeldManagmentStat"), QStringLiteral("Statistiche di vendita"));
    addItem(top, QStringLiteral("UtilityAndamentogenerale"), QStringLiteral("Andamento generale"));
    addItem(top, QStringLiteral("YieldManagementAnalisideidati"), QStringLiteral("Analisi dei dati"));
}

void MenuMain::Untitled7() {
    // The role check hides configMenu as a whole, and with it the two items below whose handlers
    // open windows.
    QMenu* top = addTopMenu(QStringLiteral("configMenu"), QStringLiteral("Configurazione"), true);
    addItem(top, QStringLiteral("hotelMenu"), QStringLiteral("Hotel"));
    QMenu* sub2 = addSubMenu(top, QStringLiteral("CamereSubMenu"), QStringLiteral("Camere"));
    addItem(sub2, QStringLiteral("CamereMenu"), QStringLiteral("Camere"));
    addItem(sub2, QStringLiteral("TipoCamereMenu"), QStringLiteral("Tipologia"));
    addItem(sub2, QStringLiteral("CamerePreparazionecamere"), QStringLiteral("Preparazione camere"));
    QMenu* sub6 = addSubMenu(top, QStringLiteral("MListini"), QStringLiteral("Listini"));
    addItem(sub6, QStringLiteral("ListiniListini"), QStringLiteral("Listini"));
    addItem(sub6, QStringLiteral("ListiniDatiListini"), QStringLiteral("Dati Listini"));
    addItem(top, QStringLiteral("supplMenu"), QStringLiteral("Supplementi"));
    addItem(top, QStringLiteral("conaliMenu"), QStringLiteral("Contatore e Aliquote"));
    addItem(top, QStringLiteral("operatoriMenu"), QStringLiteral("Operatori"));
    addItem(top, QStringLiteral("ConfigurazioneProvenienza"), QStringLiteral("Canali d'acquisto"));
    addItem(top, QStringLiteral("ConfigurazioneSegmentazioneclientela"), QStringLiteral("Segmentazione clientela"));
    addItem(top, QStringLiteral("ConfigurazioneEventi"), QStringLiteral("Eventi"));
    // Main::Event_Open hides this item for every session.
    addItem(top, QStringLiteral("UtilityLaerghezzacolonne"), QStringLiteral("Altezza righe planning"));
    addItem(top, QStringLiteral("ConfigurazioneColoriprenotazione"), QStringLiteral("Colori prenotazione"));
    addItem(top, QStringLiteral("ConfigurazionePercorsidisalvataggiodocumenti"), QStringLiteral("Altre configurazioni"));
    addSeparator(top, QStringLiteral("UntitledSeparator0"));
    addItem(top, QStringLiteral("ConfigurazioneNazioni"), QStringLiteral("Nazioni"));
    addItem(top, QStringLiteral("ConfigurazioneProvince"), QStringLiteral("Province"));
    addItem(top, QStringLiteral("ConfigurazioneCittà"), QStringLiteral("Città"));
    addSeparator(top, QStringLiteral("UntitledSeparator2"));
    addItem(top, QStringLiteral("ConfigurazioneAggiornamentodatabase"), QStringLiteral("Aggiornamento database"));
}

void MenuMain::Untitled8() {
    QMenu* top = addTopMenu(QStringLiteral("GDPRMenu"), QStringLiteral("GDPR"), true);
    addItem(top, QStringLiteral("GDPRAnonimizzauncliente"), QStringLiteral("Anonimizza un cliente"));
    addItem(top, QStringLiteral("GDPRAnonimizzaleprenotazioni"), QStringLiteral("Anonimizza le prenotazioni"));
    addItem(top, QStringLiteral("GDPRCancellauncliente"), QStringLiteral("Cancella un cliente"));
}

void MenuMain::Untitled9() {
    // Both items here have ready rows in Main's table, so they stay enabled.
    QMenu* top = addTopMenu(QStringLiteral("Help"), QStringLiteral("Aiuto"), true);
    addItem(top, QStringLiteral("AiutoRichiediassistenza"), QStringLiteral("Richiedi assistenza"));
    addItem(top, QStringLiteral("Versione"), QStringLiteral("Versione"));
}

namespace {
// Takes every entry out of a menu, from the last to the first, with the
// entries below each submenu first; the menus and items removed go too.
void emptyMenu(QMenu* menu) {
    // A copy of the list, taken before removal changes menu->actions(), walked from the end.
    const QList<QAction*> children = menu->actions();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QAction* child = children[i];
        // The submenu is emptied before its own action is taken out, so deeper levels go first.
        if (QMenu* sub = child->menu()) emptyMenu(sub);
        menu->removeAction(child);
        if (QMenu* sub = child->menu()) {
            // deleteLater runs only for objects this menu owns, since QMenu::addMenu(title) and
            // addAction(text) parent what they create to the menu. A submenu's own action belongs
            // to the submenu and goes with it. Deletion waits for the event loop, so calling this
            // from a menu's own signal does not delete objects still in use.
            if (sub->parent() == menu) sub->deleteLater();
        } else if (child->parent() == menu) {
            child->deleteLater();
        }
    }
}
}

void nascondiMenu(QAction* item) {
    // A null action, such as menuItem returns for an unknown name, does nothing.
    if (!item) return;
    // An entry with a submenu loses its contents; their actions are deleted and so drop their
    // connections. A plain item is only hidden. The commands behind removed items stay reachable
    // through Main::runCommand.
    if (QMenu* menu = item->menu()) emptyMenu(menu);
    item->setVisible(false);
}
