#pragma once
// The main window: it will host the planning board and opens every other
// window from its menu bar. This holds what the shell needs of it: the menu
// bar with its handlers, the hiding of menus by role, and the opening steps
// after the login.
#include <QMainWindow>
#include <QString>

class MenuMain;
class QAction;

class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);

    // The shared instance, created on first use ("Main" in the registry).
    static Main* instance();

    // The opening steps: hide the menus the operator may not use, load the
    // planning, maximise, close the login window. Runs once, when the window
    // is first shown.
    void Event_Open();
    void OperatorPermissions();

    // The menu bar and its entries by name.
    MenuMain* menuMain() const { return m_menu; }
    QAction* menuItem(const QString& name) const;
    QAction* configMenu() const { return menuItem(QStringLiteral("configMenu")); }
    QAction* YeldManagmentMenu() const { return menuItem(QStringLiteral("YeldManagmentMenu")); }
    QAction* UtilityEsportadati() const { return menuItem(QStringLiteral("UtilityEsportadati")); }
    QAction* CentrocostiMenu() const { return menuItem(QStringLiteral("CentrocostiMenu")); }
    QAction* UtilityLaerghezzacolonne() const { return menuItem(QStringLiteral("UtilityLaerghezzacolonne")); }

    // Runs the handler registered under a command name; false when there is
    // none. The menu items reach their handlers through this too.
    bool runCommand(const QString& name);
    // True when the command has a handler that opens its window already.
    static bool commandReady(const QString& name);

    // The menu handlers, one per command name. Each returns true (handled).
    bool _PrenotazioniNuovaPrenotazione_Action();
    bool _PrenotazioniElencoprenotazioni_Action();
    bool _PrenotazioniCheckin_Action();
    bool _PrenotazioniCheckout_Action();
    bool _PrenotazioniOpzione_Action();
    bool _PrenotazioniDasaldare_Action();
    bool _PrenotazioniSituazionecamerelibere_Action();
    bool _PrenotazioniDisponibilitàpertipodicamera_Action();
    bool _PrenotazioniCamerenonassegnate_Action();
    bool _PrenotazioniClientiincasa_Action();
    bool _PrenotazioniFogliodelgiorno_Action();
    bool _PrenotazioniFoglioAiPiani_Action();
    bool _PrenotazioniFoglioRistorante_Action();
    bool _PrenotazioniChiusuragiornaliera_Action();
    bool _DocumentiFatture_Action();
    bool _FattureSospesi_Action();
    bool _RicevuteRicevute_Action();
    bool _RicevuteSospesi_Action();
    bool _DocumentiNotadiaccredito_Action();
    bool _DocumentiSchedineps_Action();
    bool _DocumentiGenaraschedinepsgiornaliere_Action();
    bool _DocumentiModuloistat_Action();
    bool _ProtocolloTuristatOperazionigiornaliere_Action();
    bool _Turismo5Configurazione_Action();
    bool _Turismo5Trasmettidati_Action();
    bool _SchedemovimentazioneGiesElencomovimentazioni_Action();
    bool _SchedemovimentazioneGiesGenera_Action();
    bool _clientiMenu_Action();
    bool _agenzieMenu_Action();
    bool _AnagraficheDitte_Action();
    bool _FornitoriFornitori_Action();
    bool _FornitoriCosti_Action();
    bool _CentrocostiAndamentocostidelmese_Action();
    bool _SvegliaAggiungi_Action();
    bool _SvegliaLista_Action();
    bool _MagazzinoMagazzino_Action();
    bool _MagazzinoCaricoScarico_Action();
    bool _ConsolidamentodatiVerificaanagraficaprenotazioni_Action();
    bool _ConsolidamentodatiFatture_Action();
    bool _ConsolidamentodatiRicevute_Action();
    bool _PrenotazioniEsportaincsv_Action();
    bool _ClientiEsportaincsv_Action();
    bool _EsportadatiEsportafatture_Action();
    bool _EsportadatiEsportaricevute_Action();
    bool _EsportadatiRicavoservizi_Action();
    bool _DocumentiCalcolotassadisoggiorno_Action();
    bool _DocumentiCalcolotassasoggiorno_Action();
    bool _SpugneCaricaspugne_Action();
    bool _SpugneSituazionespugne_Action();
    bool _ConfigurazioneSincronizzazionebooking_Action();
    bool _BookingonlineScaricaprenotazioni_Action();
    bool _BookingonlineVedidispoetariffe_Action();
    bool _BookingonlineModificaminimumstay_Action();
    bool _BookingonlineEditDispoTariffe_Action();
    bool _ChannelmanagerConfigurazionegenerale_Action();
    bool _ChannelmanagerConfigurazionecamereportali_Action();
    bool _ScaricaPrenotazioniCM_Action();
    bool _AggiornaTableau_Action();
    bool _PrenotazioniSincronizzaprenotazioni_Action();
    bool _YeldManagmentStat_Action();
    bool _UtilityAndamentogenerale_Action();
    bool _YieldManagementAnalisideidati_Action();
    bool _hotelMenu_Action();
    bool _CamereMenu_Action();
    bool _TipoCamereMenu_Action();
    bool _CamerePreparazionecamere_Action();
    bool _ListiniListini_Action();
    bool _ListiniDatiListini_Action();
    bool _supplMenu_Action();
    bool _conaliMenu_Action();
    bool _operatoriMenu_Action();
    bool _ConfigurazioneProvenienza_Action();
    bool _ConfigurazioneSegmentazioneclientela_Action();
    bool _ConfigurazioneEventi_Action();
    bool _UtilityLaerghezzacolonne_Action();
    bool _ConfigurazioneColoriprenotazione_Action();
    bool _ConfigurazionePercorsidisalvataggiodocumenti_Action();
    bool _ConfigurazioneNazioni_Action();
    bool _ConfigurazioneProvince_Action();
    bool _ConfigurazioneCittà_Action();
    bool _ConfigurazioneAggiornamentodatabase_Action();
    bool _GDPRAnonimizzauncliente_Action();
    bool _GDPRAnonimizzaleprenotazioni_Action();
    bool _GDPRCancellauncliente_Action();
    bool _AiutoRichiediassistenza_Action();
    bool _Versione_Action();
    bool _AiutoGuida_Action();
    bool _Tesv1kConfigurazione_Action();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Layout();
    void AddMenuHandlers();

    MenuMain* m_menu = nullptr;
    QWidget* m_planningArea = nullptr;
    bool m_opened = false;
};

// Makes sure the reservation colours row (ID 1) exists, with the four
// default colours. The last step of the start-up; silent.
void creaColoriDefault();
