/*
 * Declares the new database's tables as data and turns them into SQL text, for SQLite when dbType
 * is 0 and for MySQL for any other dbType. build() lists the tables once; tables() keeps that list
 * for the program's life, and findTable looks a table up in it. createStatement maps each column
 * through columnType and adds its default. indexStatements writes one CREATE INDEX per declared
 * index, and createStatements joins both for every table in the declared order. The functions only
 * produce text; nothing here runs a statement.
 */
#include "core/schema.h"

namespace core::schema {

namespace {
using T = Type;

// Builds the table list by value, and tables() calls it only once. The order of the tables and of
// their columns here is the order of the CREATE TABLE statements and of the columns inside them. A
// column's third field is pasted after DEFAULT as written, so "0" becomes DEFAULT 0; a column
// without it gets no default clause.
std::vector<Table> build() {
    // "logs" declares no Key column, so its table gets no primary key; every other table in this
    // list starts with ID as Key.
    return {
        // Data access: the insert log (no key used by the program).
        {"logs", {{"id_operatore", T::Integer}, {"data", T::Text}, {"sql", T::Text}}},

        // Hotel configuration.
        {"hotel",
         {{"ID", T::Key},
          {"nome", T::Text}, {"ragione_sociale", T::Text}, {"piva", T::Text}, {"cfiscale", T::Text},
          {"registrazione_rea", T::Text}, {"indirizzo", T::Text}, {"citta", T::Text}, {"cap", T::Text},
          {"provincia", T::Text}, {"telefono", T::Text}, {"fax", T::Text}, {"email", T::Text},
          {"sito_web", T::Text}, {"tipo_esercizio", T::Text}, {"categoria", T::Text},
          {"numero_stelle", T::Text}, {"info_extra", T::Text},
          // The logo's file name inside the logo folder; empty without a logo.
          {"logo", T::Text},
          {"regime_fiscale", T::Text}, {"tipo_ritenuta", T::Integer, "0"}, {"codice_sdi", T::Text},
          {"pec", T::Text}, {"nome_cedente", T::Text}, {"cognome_cedente", T::Text},
          {"fatt_rag_sociale", T::Text}, {"fatt_piva", T::Text}, {"fatt_cod_fiscalie", T::Text},
          {"fatt_nazione", T::Text}, {"fatt_indirizzo", T::Text}, {"fatt_cap", T::Text},
          {"fatt_comune", T::Text}, {"fatt_provincia", T::Text}, {"fatt_tel", T::Text},
          {"fatt_email", T::Text}}},
        {"contatori_aliquote",
         {{"ID", T::Key},
          // Each counter holds the number of the last document issued.
          {"prossima_fattura", T::Integer, "0"}, {"prossima_ricevuta", T::Integer, "0"},
          {"prossima_nota_accredito", T::Integer, "0"}, {"prossima_scheda", T::Integer, "0"},
          {"prossimo_modulo_istat", T::Integer, "0"},
          {"iva_per_fatture", T::Double, "0"}, {"iva_per_servizi", T::Double, "0"},
          {"enable_auto_tax_sogg", T::Integer, "0"}, {"priceTaxSogg", T::Double, "0"},
          {"MaxTaxDaysCont", T::Integer, "0"},
          {"prossima_scheda_istat", T::Integer}, {"prossima_fattura_elettronica", T::Integer}}},
        {"operatori",
         {{"ID", T::Key}, {"username", T::Varchar}, {"password", T::Text}, {"tipo", T::Integer, "0"},
          {"nome", T::Text}, {"email", T::Text}}},

        // Rooms and room types. A room's type is kept as text in `idcat`:
        // the empty text stands for a room without type.
        {"tipo_camera",
         {{"ID", T::Key}, {"nome", T::Varchar}, {"config", T::Integer, "0"},
          {"conteggio_1", T::Integer, "0"}, {"conteggio_2", T::Integer, "0"}, {"conteggio_3", T::Integer, "0"},
          {"conteggio_4", T::Integer, "0"}, {"conteggio_5", T::Integer, "0"}, {"conteggio_6", T::Integer, "0"},
          {"conteggio_7", T::Integer, "0"}, {"conteggio_8", T::Integer, "0"}, {"conteggio_9", T::Integer, "0"},
          {"conteggio_10", T::Integer, "0"}, {"conteggio_11", T::Integer, "0"},
          {"cambio_1", T::Integer, "0"}, {"cambio_2", T::Integer, "0"}, {"cambio_3", T::Integer, "0"},
          {"cambio_4", T::Integer, "0"}, {"cambio_5", T::Integer, "0"}, {"cambio_6", T::Integer, "0"},
          {"cambio_7", T::Integer, "0"}, {"cambio_8", T::Integer, "0"}, {"cambio_9", T::Integer, "0"},
          {"cambio_10", T::Integer, "0"}, {"cambio_11", T::Integer, "0"}}},
        {"camere",
         {{"ID", T::Key}, {"ncamera", T::Varchar}, {"nome", T::Text}, {"idcat", T::Varchar},
          {"codice", T::Varchar}, {"piano", T::Text}, {"postiletto", T::Varchar}, {"descrizione", T::Text},
          {"note", T::Text}, {"tipo_tariffazione", T::Integer, "0"}, {"no_istat", T::Integer, "0"}}},

        // Planning board colours.
        {"colori_prenotazioni",
         {{"ID", T::Key}, {"colore_1", T::Text}, {"colore_2", T::Text}, {"colore_3", T::Text}, {"colore_4", T::Text}}},

        // Reservations and their lines.
        // The keys chosen in the reservation's popups are kept as text: the
        // empty text stands for no choice. `opzione` holds the option
        // deadline as a stored day in digits, or the empty text for a firm
        // booking.
        {"prenotazioni",
         {{"ID", T::Key}, {"data_preno", T::Day}, {"dal", T::Day}, {"al", T::Day},
          {"id_agenzia", T::Varchar}, {"id_provenienza", T::Varchar}, {"id_gruppi", T::Varchar},
          {"tipo_pagamento", T::Varchar}, {"arrivo_con", T::Varchar}, {"partenza_con", T::Varchar},
          {"id_motivo_viaggio", T::Varchar}, {"id_mezzo_raggiunti", T::Varchar},
          {"id_situazione_fam", T::Varchar}, {"id_destinazione", T::Varchar}, {"id_eta", T::Varchar},
          {"id_ditta", T::Varchar}, {"id_evento", T::Varchar},
          {"riferimento", T::Varchar}, {"gruppo", T::Varchar}, {"opzione", T::Varchar},
          {"voucher", T::Varchar}, {"esenti_tassa", T::Text}, {"contatti", T::Text},
          {"da_saldare", T::Integer, "0"}, {"confermata", T::Integer, "0"}, {"arrivato", T::Integer, "0"},
          {"pagato", T::Integer, "0"}, {"noshow", T::Integer, "0"}, {"cancellata", T::Integer, "0"},
          {"prepagata", T::Integer, "0"}, {"bloccata", T::Integer, "0"},
          {"commissione", T::Double, "0"}, {"acconto", T::Double, "0"},
          {"note_checkin", T::Text}, {"note_checkout", T::Text}, {"note_interne", T::Text},
          {"ora_arrivo", T::Text}, {"email_yeld", T::Text}, {"colore", T::Text}, {"lingua", T::Text},
          {"sconto", T::Text}, {"tipo_sconto", T::Integer, "0"}, {"schedina", T::Integer, "0"},
          {"from_cm", T::Integer, "0"}},
         {{"idx_prenotazioni_periodo", {"dal", "al"}}}},
        {"acconti_preno",
         {{"ID", T::Key}, {"id_preno", T::Integer}, {"data", T::Day}, {"importo", T::Double, "0"},
          {"tipo_pagamento", T::Integer, "0"}, {"note", T::Text}},
         {{"idx_acconti_preno", {"id_preno"}}}},
        // `ID_room` and `tipologia_room` are text: the empty text marks a
        // line that has no room yet.
        {"camere_prenotazioni",
         {{"ID", T::Key}, {"ID_pren", T::Integer}, {"ID_room", T::Text}, {"tipologia_room", T::Varchar},
          {"trattamento_room", T::Integer, "0"},
          {"adulti_room", T::Integer, "0"}, {"bambini_room", T::Integer, "0"}, {"infanti_room", T::Integer, "0"},
          {"culle", T::Integer, "0"}, {"letti_bb", T::Integer, "0"}, {"letti_ad", T::Integer, "0"},
          {"prezzo_room", T::Double, "0"}, {"preparazione", T::Integer, "0"}},
         {{"idx_camere_prenotazioni_pren", {"ID_pren"}}}},
        // The guests of a reservation's room lines; `ID_Room` is the room
        // line, not the room.
        {"clienti_prenotazioni",
         {{"ID", T::Key}, {"ID_Clienti", T::Integer}, {"ID_Pren", T::Integer}, {"ID_Room", T::Integer}},
         {{"idx_clienti_prenotazioni_pren", {"ID_Pren"}}, {"idx_clienti_prenotazioni_room", {"ID_Room"}}}},
        {"tariffe_giornaliere_preno",
         {{"ID", T::Key}, {"id_preno", T::Integer}, {"id_cam", T::Integer}, {"giorno", T::Day},
          {"prezzo", T::Double, "0"}},
         {{"idx_tariffe_preno", {"id_preno"}}}},

        // Tables that the upgrade statements extend.
        // Customers. Every column but the key is written as text: codes and
        // stored days in digits, no choice as the empty text; the birth and
        // issue dates of a customer without guest type stay as typed.
        {"clienti",
         {{"ID", T::Key}, {"titolo", T::Text}, {"sesso", T::Text}, {"tipo_cliente", T::Text},
          {"nome", T::Varchar}, {"cognome", T::Varchar}, {"citta", T::Text},
          {"fatt_citta", T::Text}, {"fatt_provincia", T::Text},
          {"cap", T::Text}, {"provincia", T::Text}, {"comune", T::Text}, {"nazione", T::Text},
          {"telefono", T::Varchar}, {"fax", T::Text}, {"email", T::Varchar}, {"nato_a", T::Text},
          {"nato_il", T::Text}, {"nazione_nascita", T::Text}, {"nazione_cittadinanza", T::Text},
          {"tipo_documento", T::Text}, {"numero_doc", T::Text}, {"rilasciato_da", T::Text},
          {"rilasciato_il", T::Text}, {"stato_rilascio_doc", T::Text}, {"provenienza", T::Text},
          {"categoria", T::Text}, {"cod_fisc", T::Text}, {"piva", T::Text},
          {"tipo_cliente_schedine", T::Text}, {"tipo_turismo", T::Text}, {"mezzo_trasporto", T::Text},
          {"note", T::Text}}},
        {"fatture_ricevute",
         {{"ID", T::Key}, {"is_fe", T::Integer, "0"}, {"tipo_destinatario_fattura", T::Text},
          {"codice_sdi", T::Text}, {"condizioni_pagamento", T::Text}, {"prov_cliente", T::Text},
          {"nazione_cliente", T::Text}}},
        {"ditte", {{"ID", T::Key}, {"codice_sdi", T::Text}}},

        // ISTAT movement forms.
        {"schedine_istat",
         {{"ID", T::Key}, {"numero", T::Varchar}, {"id_preno", T::Integer, "0"}, {"data_ins", T::Day}}},
        {"schedine_istat_assoc_rooms",
         {{"ID", T::Key}, {"ID_Cliente", T::Integer}, {"ID_Room", T::Integer}, {"ID_Scheda", T::Integer}}},
        {"schedine_istat_record",
         {{"ID", T::Key}, {"tipo_alloggiato", T::Integer}, {"ID_Cliente", T::Integer}, {"ID_Room", T::Integer},
          {"ID_Scheda", T::Integer}, {"tassa_soggiorno", T::Integer}, {"data_arrivo", T::Day},
          {"data_partenza", T::Day}, {"modalita", T::Integer}}},
    };
}

// Maps a column kind to its declared SQL type. dbType 0 gives the SQLite text and any other value
// gives the MySQL text, so a dbType of 2 is treated as MySQL.
QString columnType(Type t, int dbType) {
    const bool my = dbType != 0;
    switch (t) {
    // SQLite numbers a key with AUTOINCREMENT only when it is declared exactly as an integer
    // primary key. MySQL needs its AUTO_INCREMENT column to be a key, which is declared here in
    // the same column.
    case Type::Key: return my ? QStringLiteral("int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY")
                              : QStringLiteral("integer PRIMARY KEY AUTOINCREMENT");
    case Type::Integer: return my ? QStringLiteral("int(11)") : QStringLiteral("integer");
    // Days are kept in seconds, so MySQL needs bigint, beyond the 32 bits of int(11); SQLite's
    // integer storage already holds 64-bit values.
    case Type::Day: return my ? QStringLiteral("bigint") : QStringLiteral("integer");
    // Both engines take double and text under the same names, so the two branches give the same
    // text.
    case Type::Double: return my ? QStringLiteral("double") : QStringLiteral("double");
    case Type::Text: return my ? QStringLiteral("text") : QStringLiteral("text");
    // MySQL requires a length on varchar; SQLite accepts the bare name and stores such a column as
    // text.
    case Type::Varchar: return my ? QStringLiteral("varchar(255)") : QStringLiteral("varchar");
    // MySQL's blob holds at most 64 KB, while longblob holds up to 4 GB.
    case Type::Blob: return my ? QStringLiteral("longblob") : QStringLiteral("blob");
    }
    // Reached only for a value outside the listed kinds, which falls back to text.
    return QStringLiteral("text");
}
} // namespace

// Built on the first call and kept in a function-local static, so every caller sees the same
// vector, and the pointers that findTable returns into it stay valid until the program ends.
const std::vector<Table>& tables() {
    static const std::vector<Table> t = build();
    return t;
}

// Compares names ignoring letter case, so "Hotel" finds the "hotel" entry. Returns the first
// match, or null when no table has that name.
const Table* findTable(const QString& name) {
    for (const Table& t : tables())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Writes each column as a backtick-quoted name, its type and any default, then wraps the columns
// in CREATE TABLE; both engines accept backtick quoting. Example: hotel's tipo_ritenuta gives
// `tipo_ritenuta` integer DEFAULT 0 for SQLite and `tipo_ritenuta` int(11) DEFAULT 0 for MySQL.
QString createStatement(const Table& table, int dbType) {
    QStringList cols;
    for (const Column& c : table.columns) {
        QString def = QStringLiteral("`") + QLatin1String(c.name) + QStringLiteral("` ") + columnType(c.type, dbType);
        // This branch only skips the default, so a text or blob column on MySQL is written without
        // DEFAULT; the column itself is still added to the list below.
        if (c.defaultValue && dbType != 0 && (c.type == Type::Text || c.type == Type::Blob)) {
            // MySQL takes no literal default on text columns.
        } else if (c.defaultValue) {
            def += QStringLiteral(" DEFAULT ") + QLatin1String(c.defaultValue);
        }
        cols << def;
    }
    QString sql = QStringLiteral("CREATE TABLE `") + QLatin1String(table.name) + QStringLiteral("` (") +
                  cols.join(QStringLiteral(", ")) + QStringLiteral(")");
    // The engine and character-set clause is MySQL syntax, so SQLite gets the bare statement;
    // utf8mb4 can store any Unicode character.
    if (dbType != 0) sql += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    return sql;
}

// Gives one CREATE INDEX per declared index, naming its columns in their declared order; a table
// with no indexes gives an empty list. Example: prenotazioni gives CREATE INDEX
// `idx_prenotazioni_periodo` ON `prenotazioni` (`dal`, `al`). The text is the same for both
// engines, so this function takes no dbType.
QStringList indexStatements(const Table& table) {
    QStringList out;
    for (const Index& idx : table.indexes) {
        QStringList cols;
        for (const char* c : idx.columns) cols << QStringLiteral("`") + QLatin1String(c) + QStringLiteral("`");
        out << QStringLiteral("CREATE INDEX `") + QLatin1String(idx.name) + QStringLiteral("` ON `") +
                   QLatin1String(table.name) + QStringLiteral("` (") + cols.join(QStringLiteral(", ")) +
                   QStringLiteral(")");
    }
    return out;
}

// Puts each table's index statements straight after its CREATE TABLE, because an index can only be
// created on a table that already exists. The list must therefore be run in its own order.
QStringList createStatements(int dbType) {
    QStringList out;
    for (const Table& t : tables()) out << createStatement(t, dbType) << indexStatements(t);
    return out;
}

} // namespace core::schema
