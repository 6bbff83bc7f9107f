#include "core/schema.h"

namespace core::schema {

namespace {
using T = Type;

std::vector<Table> build() {
    return {
        // Data access: the insert log (no key used by the program).
        {"logs", {{"id_operatore", T::Integer}, {"data", T::Text}, {"sql", T::Text}}},

        // Hotel configuration.
        {"hotel",
         {{"ID", T::Key},
          {"regime_fiscale", T::Text}, {"tipo_ritenuta", T::Integer, "0"}, {"codice_sdi", T::Text},
          {"pec", T::Text}, {"nome_cedente", T::Text}, {"cognome_cedente", T::Text},
          {"fatt_rag_sociale", T::Text}, {"fatt_piva", T::Text}, {"fatt_cod_fiscalie", T::Text},
          {"fatt_nazione", T::Text}, {"fatt_indirizzo", T::Text}, {"fatt_cap", T::Text},
          {"fatt_comune", T::Text}, {"fatt_provincia", T::Text}, {"fatt_tel", T::Text},
          {"fatt_email", T::Text}}},
        {"contatori_aliquote",
         {{"ID", T::Key},
          {"iva_per_fatture", T::Double, "0"}, {"iva_per_servizi", T::Double, "0"},
          {"enable_auto_tax_sogg", T::Integer, "0"}, {"priceTaxSogg", T::Double, "0"},
          {"MaxTaxDaysCont", T::Integer, "0"},
          {"prossima_scheda_istat", T::Integer}, {"prossima_fattura_elettronica", T::Integer}}},
        {"operatori",
         {{"ID", T::Key}, {"username", T::Varchar}, {"password", T::Text}, {"tipo", T::Integer, "0"},
          {"nome", T::Text}}},

        // Planning board colours.
        {"colori_prenotazioni",
         {{"ID", T::Key}, {"colore_1", T::Text}, {"colore_2", T::Text}, {"colore_3", T::Text}, {"colore_4", T::Text}}},

        // Reservations and their lines.
        {"prenotazioni",
         {{"ID", T::Key}, {"dal", T::Day}, {"al", T::Day},
          {"noshow", T::Integer, "0"}, {"cancellata", T::Integer, "0"}}},
        {"acconti_preno", {{"ID", T::Key}, {"id_preno", T::Integer}}},
        {"camere_prenotazioni",
         {{"ID", T::Key}, {"ID_pren", T::Integer}, {"ID_room", T::Text},
          {"adulti_room", T::Integer, "0"}, {"prezzo_room", T::Double, "0"}}},
        {"tariffe_giornaliere_preno",
         {{"ID", T::Key}, {"id_preno", T::Integer}, {"id_cam", T::Integer}, {"giorno", T::Day},
          {"prezzo", T::Double, "0"}}},

        // Tables that the upgrade statements extend.
        {"clienti", {{"ID", T::Key}, {"fatt_citta", T::Text}, {"fatt_provincia", T::Text}}},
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

QString columnType(Type t, int dbType) {
    const bool my = dbType != 0;
    switch (t) {
    case Type::Key: return my ? QStringLiteral("int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY")
                              : QStringLiteral("integer PRIMARY KEY AUTOINCREMENT");
    case Type::Integer: return my ? QStringLiteral("int(11)") : QStringLiteral("integer");
    case Type::Day: return my ? QStringLiteral("bigint") : QStringLiteral("integer");
    case Type::Double: return my ? QStringLiteral("double") : QStringLiteral("double");
    case Type::Text: return my ? QStringLiteral("text") : QStringLiteral("text");
    case Type::Varchar: return my ? QStringLiteral("varchar(255)") : QStringLiteral("varchar");
    case Type::Blob: return my ? QStringLiteral("longblob") : QStringLiteral("blob");
    }
    return QStringLiteral("text");
}
} // namespace

const std::vector<Table>& tables() {
    static const std::vector<Table> t = build();
    return t;
}

const Table* findTable(const QString& name) {
    for (const Table& t : tables())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString createStatement(const Table& table, int dbType) {
    QStringList cols;
    for (const Column& c : table.columns) {
        QString def = QStringLiteral("`") + QLatin1String(c.name) + QStringLiteral("` ") + columnType(c.type, dbType);
        if (c.defaultValue && dbType != 0 && (c.type == Type::Text || c.type == Type::Blob)) {
            // MySQL takes no literal default on text columns.
        } else if (c.defaultValue) {
            def += QStringLiteral(" DEFAULT ") + QLatin1String(c.defaultValue);
        }
        cols << def;
    }
    QString sql = QStringLiteral("CREATE TABLE `") + QLatin1String(table.name) + QStringLiteral("` (") +
                  cols.join(QStringLiteral(", ")) + QStringLiteral(")");
    if (dbType != 0) sql += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    return sql;
}

QStringList createStatements(int dbType) {
    QStringList out;
    for (const Table& t : tables()) out << createStatement(t, dbType);
    return out;
}

} // namespace core::schema
