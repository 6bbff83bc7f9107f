#pragma once
// The fixed choice lists of coded fields, and a few small conversions that go
// with them. Every list function builds a new list on each call; the caller
// owns it and may add entries of its own without touching the next call's.
// Keys are what a window stores; labels are what the operator sees and what
// documents and exports carry. Keys are codes: they need not start at 0 and
// are not renumbered to follow the display order.
#include "core/codelist.h"

#include <QString>

class QCheckBox;

namespace core::modElenchi {

CodeList getTitoli();
CodeList getTipiCliente();
CodeList getSessi();
CodeList getTipiAlloggiato();
CodeList getTipiDocumento();
CodeList getTipiOperatore();
CodeList getMetodiPagamentoAgenzia();
CodeList getTipologieAgenzia();
CodeList getTrattamenti();
CodeList getPastiArrivo();
CodeList getQuantita03();
CodeList getTipiGruppo();
CodeList getMotiviViaggio();
CodeList getSituazioniFamiliari();
CodeList getDestinazioni();
CodeList getFasceEta();
CodeList getMezziRaggiungimento();
CodeList getGiorniSospeso();
CodeList getCondizioniPagamento();
CodeList getTipiRitenuta();
CodeList getNazioniFattura();
CodeList getTipiConteggio();
CodeList getTipiCambio();
CodeList getUnitaMisura();
CodeList getTipiMovimento();
CodeList getTipiCosto();
CodeList getSiNo();
CodeList getTipiVariazione();
CodeList getProvenienzeCliente();
CodeList getTipiPagamento();
CodeList getRegimiFiscali();
CodeList getConfigurazioniCamera();
CodeList getTipiSpugne();
CodeList getCategorieCosto();
CodeList getTipiTurismo();
CodeList getMezziTrasporto();
CodeList getGiorniSettimana();

// The VAT rates an operator may choose for a document line, text to the same
// text: "0", then the room rate, then the service rate, as the database gives
// them. Equal rates, or a rate of "0", leave fewer entries.
CodeList getElencoAliquoteIva();
// The VAT rate by class, as doubles in percent: 1 room lines, 2 service
// lines. Both 0 when the tax-settings row cannot be read.
CodeList getAliquoteIva();

// 1 when the box is checked, else 0.
int checkboxToInt(const QCheckBox* box);
// True for exactly 1, false for any other value.
bool intToBool(int value);
// The first n characters of text when it is longer, else text unchanged.
// Characters, not bytes, are counted.
QString truncateString(const QString& text, int n);

} // namespace core::modElenchi
