/*
 * Supplies the fixed code-to-label lists that windows use for coded fields, each built fresh from
 * a literal table. It also builds two VAT-rate lists read from row 1 of contatori_aliquote through
 * the program's database object, plus small conversions between check boxes, integers and
 * truncated text. Integer-keyed lists go through build and text-keyed ones through buildText; both
 * decode the UTF-8 literals, so accented labels keep their letters. Both VAT lists fall back to
 * rates of 0 when there is no database object or no readable row.
 */
#include "core/modelenchi.h"

#include "core/dbclass.h"
#include "core/session.h"

#include <QCheckBox>
#include <initializer_list>
#include <utility>

namespace core::modElenchi {

namespace {

// Inserts each pair in the order written, keeping the key unchanged as the stored code. The label
// is decoded from UTF-8, which labels such as Lunedì or Città need.
CodeList build(std::initializer_list<std::pair<int, const char*>> entries) {
    CodeList list;
    for (const auto& [key, label] : entries) list.insert(key, QString::fromUtf8(label));
    return list;
}

// Same as build, for codes that are text such as TP01 or IT; both key and label are decoded from
// UTF-8.
CodeList buildText(std::initializer_list<std::pair<const char*, const char*>> entries) {
    CodeList list;
    for (const auto& [key, label] : entries) list.insert(QString::fromUtf8(key), QString::fromUtf8(label));
    return list;
}

// The tax-settings row, or nothing when it cannot be read.
fw::RecordSetPtr taxSettingsRow() {
    // A null database object yields no row, and the callers fall back to rates of 0.
    dbClass* db = core::appDb();
    if (!db) return nullptr;
    // Only row 1 is read, the row seedDatabase inserts with rates 10 and 22. A null result or an
    // empty one also yields no row.
    fw::RecordSetPtr rs = db->SQLSelect(QStringLiteral("SELECT * FROM contatori_aliquote WHERE ID = ?"), {1});
    if (!rs || rs->RecordCount() <= 0) return nullptr;
    // Positions the set on its first record so callers can read Field values at once.
    rs->MoveFirst();
    return rs;
}

} // namespace

CodeList getTitoli() {
    return build({
        {0, "Nessuno"},
        {1, "Sig"},
        {2, "Sig.ra"},
        {3, "Dott"},
        {4, "Dott.sa"},
    });
}

CodeList getTipiCliente() {
    return build({
        {0, "Privato"},
        {1, "Azienda"},
    });
}

// Codes here start at 1, and 0 has no label; the same holds for getTipiVariazione, getUnitaMisura,
// getTipiSpugne and getCategorieCosto.
CodeList getSessi() {
    return build({
        {1, "Maschio"},
        {2, "Femmina"},
    });
}

// Codes run from 16 to 20, so a stored 0 has no label in this list.
CodeList getTipiAlloggiato() {
    return build({
        {16, "Ospite singolo"},
        {17, "Capo famiglia"},
        {18, "Capo gruppo"},
        {19, "Familiare"},
        {20, "Membro gruppo"},
    });
}

CodeList getTipiDocumento() {
    return build({
        {0, "Nessuno"},
        {1, "Carta d'identità"},
        {2, "Patente"},
        {3, "Passaporto"},
    });
}

CodeList getTipiOperatore() {
    return build({
        {0, "Operatore"},
        {1, "Amministratore"},
    });
}

CodeList getMetodiPagamentoAgenzia() {
    return build({
        {0, "Nessuno"},
        {1, "Carta di Credito"},
        {2, "Bonifico Bancario"},
        {3, "Paypal"},
        {4, "Poste Pay"},
    });
}

CodeList getTipologieAgenzia() {
    return build({
        {0, "Nessuno"},
        {1, "Fisica"},
        {2, "Web"},
    });
}

CodeList getTrattamenti() {
    return build({
        {0, "Nessuno"},
        {1, "XX"},
        {2, "BB"},
        {3, "HB"},
        {4, "FB"},
        {5, "All Inclusive"},
    });
}

CodeList getPastiArrivo() {
    return build({
        {0, "Nessuno"},
        {1, "Colazione"},
        {2, "Pranzo"},
        {3, "Cena"},
    });
}

CodeList getQuantita03() {
    return build({
        {0, "0"},
        {1, "1"},
        {2, "2"},
        {3, "3"},
    });
}

CodeList getTipiGruppo() {
    return build({
        {0, "Nessuno"},
        {1, "Social"},
        {2, "Military"},
        {3, "Educational"},
        {4, "Religious"},
        {5, "Fraternal"},
    });
}

CodeList getMotiviViaggio() {
    return build({
        {0, "Nessuno"},
        {1, "Business"},
        {2, "Leisure"},
    });
}

CodeList getSituazioniFamiliari() {
    return build({
        {0, "Nessuno"},
        {1, "Single"},
        {2, "Coppia"},
        {3, "Coppia con figli"},
        {4, "Gay"},
    });
}

CodeList getDestinazioni() {
    return build({
        {0, "Nessuno"},
        {1, "Mare"},
        {2, "Monti"},
        {3, "Città"},
        {4, "Lago"},
        {5, "Zona archeologica"},
    });
}

CodeList getFasceEta() {
    return build({
        {0, "Nessuno"},
        {1, "Giovani"},
        {2, "Adulti"},
        {3, "Anziani"},
    });
}

CodeList getMezziRaggiungimento() {
    return build({
        {0, "Auto"},
        {1, "Moto"},
        {2, "Piedi"},
        {3, "Taxi"},
        {4, "Mezzi pubblici"},
    });
}

// Each key equals the number of days its label shows.
CodeList getGiorniSospeso() {
    return build({
        {15, "15"},
        {30, "30"},
        {60, "60"},
        {90, "90"},
    });
}

CodeList getCondizioniPagamento() {
    return buildText({
        {"TP01", "pagamento a rate"},
        {"TP02", "pagamento completo"},
        {"TP03", "anticipo"},
    });
}

CodeList getTipiRitenuta() {
    return build({
        {0, "Persona fisica"},
        {1, "Persona giuridica "},
    });
}

CodeList getNazioniFattura() {
    return buildText({
        {"IT", "Italia"},
        {"EN", "Inghilterra"},
        {"FR", "Francia"},
        {"DE", "Germania"},
    });
}

CodeList getTipiConteggio() {
    return build({
        {0, "Nessuna selezione"},
        {1, "A camera"},
        {2, "A persona"},
    });
}

CodeList getTipiCambio() {
    return build({
        {0, "Nessuna selezione"},
        {1, "Giornaliero"},
        {2, "Cambio cliente"},
    });
}

CodeList getUnitaMisura() {
    return build({
        {1, "pz"},
        {2, "kg"},
        {3, "lt"},
    });
}

CodeList getTipiMovimento() {
    return build({
        {0, "Carico"},
        {1, "Scarico"},
    });
}

CodeList getTipiCosto() {
    return build({
        {0, "Fisso"},
        {1, "Variabile"},
    });
}

// 0 is NO and 1 is SI, the same values checkboxToInt produces and intToBool tests for.
CodeList getSiNo() {
    return build({
        {0, "NO"},
        {1, "SI"},
    });
}

CodeList getTipiVariazione() {
    return build({
        {1, "Nuovo"},
        {2, "Variazione"},
        {3, "Eliminazione"},
    });
}

CodeList getProvenienzeCliente() {
    return build({
        {0, "Nessuno"},
        {1, "Passante"},
        {2, "Sito Web"},
        {3, "Telefono"},
        {4, "Agenzia"},
        {5, "Portali IDS"},
        {6, "Portali GDS"},
        {7, "Passaparola"},
    });
}

// Bancomat has code 8 but is listed before Altro with code 7, so codes do not follow the listed
// order.
CodeList getTipiPagamento() {
    return build({
        {0, "Contanti"},
        {1, "Assegno"},
        {2, "Bonifico"},
        {3, "Vaglia"},
        {4, "Postepay"},
        {5, "Paypal"},
        {6, "Carta di credito"},
        {8, "Bancomat"},
        {7, "Altro"},
    });
}

CodeList getRegimiFiscali() {
    return buildText({
        {"RF01", "Ordinario"},
        {"RF02", "Contribuenti minimi (art. 1, c.96-117, L. 244/2007); "},
        {"RF03", "Nuove iniziative produttive (art.13, L.388/2000)"},
        {"RF04", "Agricoltura e attività connesse e pesca (artt. 34 e 34-bis,D.P.R. 633/1972); "},
        {"RF05", "Vendita sali e tabacchi (art. 74, c.1, D.P.R. 633/1972)"},
        {"RF06", "Commercio    dei    fiammiferi    (art.    74,    c.1,    D.P.R. 633/1972)"},
        {"RF07", "Editoria (art. 74, c.1, D.P.R. 633/1972)"},
        {"RF08", "Gestione  di  servizi  di  telefonia  pubblica  (art.  74,  c.1,D.P.R.  633/1972)"},
        {"RF09", "Rivendita  di  documenti  di  trasporto pubblico  e  di  sosta (art. 74, c.1,D.P.R. 633/1972)"},
        {"RF10", "Intrattenimenti,  giochi  e  altre  attività  di  cui  alla  tariffa allegata   al   D.P.R.   n.   640/72   (art.   74,   c.6,D.P.R. 633/1972)"},
        {"RF11", "Agenzie   di   viaggi   e   turismo   (art.   74-ter,   D.P.R. 633/1972)"},
        {"RF12", "Agriturismo (art. 5, c.2, L. 413/1991)"},
        {"RF13", "Vendite a domicilio (art. 25-bis, c.6, D.P.R. 600/1973)"},
        {"RF14", "Rivendita di beni usati, di oggetti d’arte, d’antiquariato o da collezione (art. 36,D.L. 41/1995)"},
        {"RF15", "Agenzie di vendite all’asta di oggetti d’arte, antiquariato o da collezione (art.40-bis,D.L. 41/1995)"},
        {"RF16", "IVA per cassa P.A. (art. 6, c.5, D.P.R. 633/1972)"},
        {"RF17", "IVA per cassa soggetti con volume d’affari inferiore a € 200.000 (art. 7,D.L. 185/2008)"},
        {"RF18", "Altro"},
    });
}

// Code 9 is listed after 4, next to the other triple with a double bed; the codes follow neither
// the list order nor the bed count.
CodeList getConfigurazioniCamera() {
    return build({
        {0, "Nessuna selezione"},
        {1, "Singola (1 letto)"},
        {2, "Doppia matrimoniale (1 letto matrimoniale)"},
        {3, "Doppia twin (2 letti singoli)"},
        {4, "Tripla (1 letto matrimoniale + 1 letto singolo)"},
        {9, "Tripla (1 letto matrimoniale king size + 1 letto singolo)"},
        {5, "Tripla (3 letti)"},
        {6, "Quadrupla (2 letti matrimoniali)"},
        {7, "Quadrupla (1 letto matrimoniale + 2 letti singoli)"},
        {8, "Quadrupla (4 letti singoli)"},
    });
}

CodeList getTipiSpugne() {
    return build({
        {1, "lenzuolo singolo"},
        {2, "lenzuolo matrimoniale"},
        {3, "lenzuolo matrimoniale king size"},
        {4, "copriletto singolo"},
        {5, "copriletto matrimoniale"},
        {6, "copriletto matrimoniale king size"},
        {7, "federa"},
        {8, "asciugamano viso spugna"},
        {9, "telo bagno spunga"},
        {10, "ospite spugna"},
        {11, "tappetino bagno"},
    });
}

// Code 12, Altro, is listed last, after codes 13 to 18.
CodeList getCategorieCosto() {
    return build({
        {1, "Cortesia da camera"},
        {2, "Cortesia da bagno"},
        {3, "Minibar"},
        {4, "Materiale di cancelleria"},
        {5, "Materiale di pulizia"},
        {6, "Colazione"},
        {7, "Lavanderia"},
        {8, "Utenze luce/gas/telefono"},
        {9, "Dipendenti"},
        {10, "Mutuo/affitto"},
        {11, "Manutenzione"},
        {13, "Alimenti per ristorante"},
        {14, "Prodotti per la spa"},
        {15, "Prodotti per bar piscina"},
        {16, "Luce"},
        {17, "Gas"},
        {18, "Telefono"},
        {12, "Altro"},
    });
}

CodeList getTipiTurismo() {
    return build({
        {0, "Affari/Congressuale"},
        {1, "Balneare"},
        {2, "Cicloturismo"},
        {3, "Culturale"},
        {4, "Enogastronomico"},
        {5, "Fieristico"},
        {6, "Fitness"},
        {7, "Parchi Tematici"},
        {8, "Religioso"},
        {9, "Scolastico"},
        {10, "Sociale"},
        {11, "Sportivo"},
        {12, "Termale"},
        {13, "Verde/Parchi"},
        {14, "Lavoratore"},
        {15, "Altro"},
    });
}

CodeList getMezziTrasporto() {
    return build({
        {0, "Aereo"},
        {1, "Auto"},
        {2, "Autobus"},
        {3, "Barca/Nave"},
        {4, "Bicicletta"},
        {5, "Fly & Drive"},
        {6, "Moto"},
        {7, "Treno"},
        {8, "Altro"},
    });
}

// Codes run from 1 for Sunday to 7 for Saturday, with Sunday first.
CodeList getGiorniSettimana() {
    return build({
        {1, "Domenica"},
        {2, "Lunedì"},
        {3, "Martedì"},
        {4, "Mercoledì"},
        {5, "Giovedì"},
        {6, "Venerdì"},
        {7, "Sabato"},
    });
}

// Key and label are the same text, so a selection stores the rate itself. With the seeded row
// (room 10, services 22) the inserts are 0, 10 and 22. With no readable row, all three inserts use
// key 0.
CodeList getElencoAliquoteIva() {
    QString room = QStringLiteral("0");
    QString services = QStringLiteral("0");
    if (fw::RecordSetPtr rs = taxSettingsRow()) {
        // The rates are taken as text with no numeric conversion, so the keys match whatever text
        // the database returns for each column.
        room = rs->Field(QStringLiteral("iva_per_fatture")).StringValue();
        services = rs->Field(QStringLiteral("iva_per_servizi")).StringValue();
    }
    CodeList list;
    list.insert(QStringLiteral("0"), QStringLiteral("0"));
    list.insert(room, room);
    list.insert(services, services);
    return list;
}

// Keys are the fixed class codes 1 and 2, and the values are doubles. With the seeded row this
// gives 1 to 10.0 and 2 to 22.0.
CodeList getAliquoteIva() {
    double room = 0.0;
    double services = 0.0;
    if (fw::RecordSetPtr rs = taxSettingsRow()) {
        room = rs->Field(QStringLiteral("iva_per_fatture")).DoubleValue();
        services = rs->Field(QStringLiteral("iva_per_servizi")).DoubleValue();
    }
    CodeList list;
    list.insert(1, room);
    list.insert(2, services);
    return list;
}

// Both unchecked and Qt::PartiallyChecked give 0. box is dereferenced, so it must not be null.
int checkboxToInt(const QCheckBox* box) {
    return box->checkState() == Qt::Checked ? 1 : 0;
}

// Values such as 2 or -1 give false, so only the SI code of getSiNo reads as true.
bool intToBool(int value) {
    return value == 1;
}

QString truncateString(const QString& text, int n) {
    // Count user-visible characters: a letter outside the basic plane is one
    // character, not two UTF-16 units.
    const auto ucs4 = text.toUcs4();
    // qMax keeps a negative n from becoming a negative length, so n below 0 gives an empty string.
    // Example: three letters, one outside the basic plane, have UTF-16 length 4 but ucs4 size 3;
    // with n 2 the result is the first two letters, with the pair intact.
    if (ucs4.size() > n) return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), qMax(n, 0));
    return text;
}

} // namespace core::modElenchi
