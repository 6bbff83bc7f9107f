/*
 * Tests core::CodeList, an ordered key-to-label list, and the modElenchi functions that build
 * fixed lists of it, convert widget and integer values, and read VAT rates from the settings row
 * of contatori_aliquote. The CodeList tests pin the order rule that the fixed-list checks rely on:
 * integer keys come out ascending, text keys follow in order of addition, and inserting an
 * existing key keeps its place. Fixed lists are checked through a table of factories, each called
 * again for every comparison. The VAT tests run on SQLite and MySQL through EngineTest, writing
 * the settings row and committing before each list is built.
 */
#include "core/codelist.h"
#include "core/modelenchi.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "testdb.h"

#include <QCheckBox>
#include <functional>
#include <gtest/gtest.h>

using core::CodeList;
using testsupport::Engine;
using testsupport::TestDatabase;
namespace me = core::modElenchi;

namespace {

// Builds a QString from UTF-8 bytes; every label and expected text in this file goes through it,
// so accented letters and the euro sign compare as characters.
QString u(const char* s) { return QString::fromUtf8(s); }

// Reads the keys in position order as integers; a text key that is not a number would read as 0,
// so this is used only on lists with integer keys.
std::vector<int> intKeys(const CodeList& l) {
    std::vector<int> keys;
    for (int i = 0; i < l.count(); ++i) keys.push_back(l.keyAt(i).toInt());
    return keys;
}

// Reads the keys in position order as text; an integer key becomes its decimal form.
QStringList textKeys(const CodeList& l) {
    QStringList keys;
    for (int i = 0; i < l.count(); ++i) keys << l.keyAt(i).toString();
    return keys;
}

// --- The ordered code list --------------------------------------------------

TEST(CodeList, HandsOutIntegerKeysAscendingThenTextKeysInOrderOfAddition) {
    // Insertion order here is 8, "b", 7, "a", -1, so the positions show the rule: -1, 7, 8 by
    // value, then "b" before "a" because "b" was added first.
    CodeList l;
    l.insert(8, u("otto"));
    l.insert(QStringLiteral("b"), u("bi"));
    l.insert(7, u("sette"));
    l.insert(QStringLiteral("a"), u("a"));
    // A qint64 key comes back as a plain int, as the type check on position 0 shows.
    l.insert(qint64(-1), u("meno uno"));
    ASSERT_EQ(l.count(), 5);
    EXPECT_EQ(l.keyAt(0), QVariant(-1));
    EXPECT_EQ(l.keyAt(0).typeId(), QMetaType::Int);
    EXPECT_EQ(l.keyAt(1), QVariant(7));
    EXPECT_EQ(l.keyAt(2), QVariant(8));
    EXPECT_EQ(l.keyAt(3), QVariant(QStringLiteral("b")));
    EXPECT_EQ(l.keyAt(4), QVariant(QStringLiteral("a")));
    EXPECT_EQ(l.labelAt(2), u("otto"));
    EXPECT_EQ(l.keyTextAt(0), u("-1"));
    // Out of range gives nothing rather than a neighbour.
    EXPECT_FALSE(l.keyAt(5).isValid());
    EXPECT_FALSE(l.keyAt(-1).isValid());
    EXPECT_EQ(l.labelAt(5), QString());
}

// Five inserts over three distinct keys leave three entries. The integer 2, though added last,
// sits at position 0 because integer keys precede text keys; "0" stays at position 1 and takes the
// new label.
TEST(CodeList, InsertingAnExistingKeyReplacesItsLabelInPlace) {
    CodeList l;
    l.insert(QStringLiteral("0"), u("0"));
    l.insert(QStringLiteral("22"), u("22"));
    l.insert(QStringLiteral("0"), u("zero"));
    l.insert(2, u("due"));
    l.insert(2, u("DUE"));
    ASSERT_EQ(l.count(), 3);
    EXPECT_EQ(l.labelAt(0), u("DUE"));
    EXPECT_EQ(l.keyAt(1), QVariant(QStringLiteral("0")));
    EXPECT_EQ(l.labelAt(1), u("zero"));
    // The integer 2 and the text "2" are different keys.
    l.insert(QStringLiteral("2"), u("testo"));
    EXPECT_EQ(l.count(), 4);
}

// One row of the key-match table; name becomes the gtest parameter name, so it may hold only
// letters, digits and underscores.
struct MatchCase {
    const char* name;
    QVariant key;
    QVariant probe;
    bool match;
};

class KeyMatchTest : public ::testing::TestWithParam<MatchCase> {};

// keyMatches compares a stored key with a probe that may be of another type. Across the cases an
// integer key matches an integer of equal value or its exact decimal text only, with no leading
// zero or blank; empty text and an invalid probe never match; text keys match ignoring case, and
// the text "22" matches the integer 22.
TEST_P(KeyMatchTest, ComparesAStoredKeyWithWhatAWindowPasses) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(CodeList::keyMatches(c.key, c.probe), c.match) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMatchTest,
    ::testing::Values(
        MatchCase{"int_int", 2, 2, true},
        MatchCase{"int_other_int", 2, 3, false},
        MatchCase{"int_longlong", 2, qint64(2), true},
        MatchCase{"int_decimal_text", 2, QStringLiteral("2"), true},
        MatchCase{"int_leading_zero", 2, QStringLiteral("02"), false},
        MatchCase{"int_padded_text", 2, QStringLiteral(" 2"), false},
        MatchCase{"int_negative_text", -1, QStringLiteral("-1"), true},
        MatchCase{"int_empty_text", 0, QString(), false},
        MatchCase{"int_invalid", 0, QVariant(), false},
        MatchCase{"text_same", QStringLiteral("RF01"), QStringLiteral("RF01"), true},
        MatchCase{"text_other", QStringLiteral("RF01"), QStringLiteral("RF02"), false},
        MatchCase{"text_case", QStringLiteral("IT"), QStringLiteral("it"), true},
        MatchCase{"text_number", QStringLiteral("22"), 22, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The fixed lists ------------------------------------------------------------

struct ListCase {
    // One fixed-list factory and what its list must hold: count entries, keys all text or all
    // integers, and key i at position i when gaplessFromZero is set.
    const char* name;
    std::function<CodeList()> make;
    int count;
    bool textKeys;
    bool gaplessFromZero;  // position i holds key i
};

class FixedListTest : public ::testing::TestWithParam<ListCase> {};

// Two calls must agree position by position, every label must be non-empty and integer keys must
// strictly rise. removeDuplicates returns the number of entries it dropped, so 0 proves the text
// keys are distinct.
TEST_P(FixedListTest, HandsOutEveryEntryOnceInTheSameOrderEveryCall) {
    const ListCase& c = GetParam();
    const CodeList a = c.make();
    const CodeList b = c.make();
    ASSERT_EQ(a.count(), c.count) << c.name;
    ASSERT_EQ(b.count(), c.count) << c.name;
    for (int i = 0; i < a.count(); ++i) {
        EXPECT_EQ(a.keyAt(i), b.keyAt(i)) << c.name << " " << i;
        EXPECT_EQ(a.labelAt(i), b.labelAt(i)) << c.name << " " << i;
        EXPECT_FALSE(a.labelAt(i).isEmpty()) << c.name << " " << i;
        EXPECT_EQ(a.keyAt(i).typeId(), c.textKeys ? QMetaType::QString : QMetaType::Int) << c.name;
        if (!c.textKeys && i > 0) {
            EXPECT_LT(a.keyAt(i - 1).toInt(), a.keyAt(i).toInt()) << c.name;
        }
        if (c.gaplessFromZero) {
            EXPECT_EQ(a.keyAt(i), QVariant(i)) << c.name;
        }
    }
    if (c.textKeys) {
        EXPECT_EQ(textKeys(a).removeDuplicates(), 0) << c.name;
    }
}

// Entries added to one returned list, an integer key 0 and a text key "XX", must not appear in a
// later call, so no factory may hand out a shared list.
TEST_P(FixedListTest, EveryCallBuildsANewListOwnedByTheCaller) {
    const ListCase& c = GetParam();
    const CodeList pristine = c.make();
    CodeList first = c.make();
    first.insert(0, u("Non specificato"));
    first.insert(QStringLiteral("XX"), u("aggiunto"));
    const CodeList second = c.make();
    ASSERT_EQ(second.count(), c.count) << c.name;
    for (int i = 0; i < second.count(); ++i) {
        EXPECT_EQ(second.keyAt(i), pristine.keyAt(i)) << c.name;
        EXPECT_EQ(second.labelAt(i), pristine.labelAt(i)) << c.name;
    }
}

// #fn turns the function name into the case name, and &me::fn becomes the std::function factory.
#define LIST(fn, n, text, gapless) ListCase{#fn, &me::fn, n, text, gapless}

// Lists marked false for gaplessFromZero either start above zero or skip keys, as the following
// tests show for several of them.
INSTANTIATE_TEST_SUITE_P(
    AllLists, FixedListTest,
    ::testing::Values(
        LIST(getTitoli, 5, false, true), LIST(getTipiCliente, 2, false, true),
        LIST(getSessi, 2, false, false), LIST(getTipiAlloggiato, 5, false, false),
        LIST(getTipiDocumento, 4, false, true), LIST(getTipiOperatore, 2, false, true),
        LIST(getMetodiPagamentoAgenzia, 5, false, true), LIST(getTipologieAgenzia, 3, false, true),
        LIST(getTrattamenti, 6, false, true), LIST(getPastiArrivo, 4, false, true),
        LIST(getQuantita03, 4, false, true), LIST(getTipiGruppo, 6, false, true),
        LIST(getMotiviViaggio, 3, false, true), LIST(getSituazioniFamiliari, 5, false, true),
        LIST(getDestinazioni, 6, false, true), LIST(getFasceEta, 4, false, true),
        LIST(getMezziRaggiungimento, 5, false, true), LIST(getGiorniSospeso, 4, false, false),
        LIST(getCondizioniPagamento, 3, true, false), LIST(getTipiRitenuta, 2, false, true),
        LIST(getNazioniFattura, 4, true, false), LIST(getTipiConteggio, 3, false, true),
        LIST(getTipiCambio, 3, false, true), LIST(getUnitaMisura, 3, false, false),
        LIST(getTipiMovimento, 2, false, true), LIST(getTipiCosto, 2, false, true),
        LIST(getSiNo, 2, false, true), LIST(getTipiVariazione, 3, false, false),
        LIST(getProvenienzeCliente, 8, false, true), LIST(getTipiPagamento, 9, false, true),
        LIST(getRegimiFiscali, 18, true, false), LIST(getConfigurazioniCamera, 10, false, true),
        LIST(getTipiSpugne, 11, false, false), LIST(getCategorieCosto, 18, false, false),
        LIST(getTipiTurismo, 16, false, true), LIST(getMezziTrasporto, 9, false, true),
        LIST(getGiorniSettimana, 7, false, false)),
    [](const auto& info) { return std::string(info.param.name); });

#undef LIST

// getTipiPagamento is gapless from 0 with 9 entries, so keys 7 and 8 must sit at positions 7 and
// 8; labelAt agreeing with lookup shows the keys come out sorted.
TEST(FixedLists, KeysAddedOutOfOrderAreHandedOutAscending) {
    const CodeList pay = me::getTipiPagamento();
    EXPECT_EQ(pay.lookup(7), u("Altro"));
    EXPECT_EQ(pay.lookup(8), u("Bancomat"));
    EXPECT_EQ(pay.labelAt(7), u("Altro"));
    EXPECT_EQ(pay.labelAt(8), u("Bancomat"));

    const CodeList costs = me::getCategorieCosto();
    EXPECT_EQ(intKeys(costs), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(costs.lookup(12), u("Altro"));
    EXPECT_EQ(costs.lookup(11), u("Manutenzione"));
    EXPECT_EQ(costs.lookup(13), u("Alimenti per ristorante"));

    const CodeList beds = me::getConfigurazioniCamera();
    EXPECT_EQ(beds.lookup(9), u("Tripla (1 letto matrimoniale king size + 1 letto singolo)"));
    EXPECT_EQ(beds.labelAt(9), u("Tripla (1 letto matrimoniale king size + 1 letto singolo)"));
    EXPECT_EQ(beds.labelAt(5), u("Tripla (3 letti)"));
}

// lookup finds by key and keyAt or labelAt by position, and here the two differ: position 0 of
// getTipiAlloggiato holds key 16.
TEST(FixedLists, KeysThatDoNotStartAtZero) {
    EXPECT_EQ(intKeys(me::getTipiAlloggiato()), (std::vector<int>{16, 17, 18, 19, 20}));
    EXPECT_EQ(me::getTipiAlloggiato().lookup(16), u("Ospite singolo"));
    EXPECT_EQ(me::getTipiAlloggiato().lookup(20), u("Membro gruppo"));
    EXPECT_EQ(intKeys(me::getSessi()), (std::vector<int>{1, 2}));
    EXPECT_EQ(me::getSessi().lookup(2), u("Femmina"));
    EXPECT_EQ(me::getUnitaMisura().keyAt(0), QVariant(1));
    EXPECT_EQ(me::getUnitaMisura().labelAt(0), u("pz"));
    EXPECT_EQ(intKeys(me::getTipiVariazione()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(intKeys(me::getTipiSpugne()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    const CodeList days = me::getGiorniSettimana();
    EXPECT_EQ(intKeys(days), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(days.lookup(1), u("Domenica"));
    EXPECT_EQ(days.lookup(2), u("Lunedì"));
    EXPECT_EQ(days.lookup(6), u("Venerdì"));
    EXPECT_EQ(days.lookup(7), u("Sabato"));

    const CodeList deferred = me::getGiorniSospeso();
    EXPECT_EQ(intKeys(deferred), (std::vector<int>{15, 30, 60, 90}));
    EXPECT_EQ(deferred.lookup(30), u("30"));
    // The text "2" finds the same entry as the integer key 2.
    EXPECT_EQ(me::getQuantita03().lookup(2), u("2"));
    EXPECT_EQ(me::getQuantita03().lookup(QStringLiteral("2")), u("2"));
}

TEST(FixedLists, TextKeysKeepTheirOrderOfAddition) {
    const CodeList regimes = me::getRegimiFiscali();
    QStringList expected;
    // arg with width 2, base 10 and fill '0' gives "RF01" through "RF18".
    for (int i = 1; i <= 18; ++i) expected << QStringLiteral("RF%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(textKeys(regimes), expected);
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF18")), u("Altro"));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF01")), u("Ordinario"));
    // "IT" before "EN" shows text keys are kept in the order they were added, not sorted.
    EXPECT_EQ(textKeys(me::getNazioniFattura()), (QStringList{"IT", "EN", "FR", "DE"}));
    EXPECT_EQ(me::getNazioniFattura().lookup(QStringLiteral("DE")), u("Germania"));
    EXPECT_EQ(textKeys(me::getCondizioniPagamento()), (QStringList{"TP01", "TP02", "TP03"}));
    EXPECT_EQ(me::getCondizioniPagamento().lookup(QStringLiteral("TP02")), u("pagamento completo"));
}

TEST(FixedLists, LabelsKeepTheirExactBlanksAccentsAndSpelling) {
    const CodeList regimes = me::getRegimiFiscali();
    // Labels are compared as exact QStrings, so trailing blanks, runs of several blanks and
    // missing blanks after commas are all part of the expected text.
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF02")), u("Contribuenti minimi (art. 1, c.96-117, L. 244/2007); "));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF04")),
              u("Agricoltura e attività connesse e pesca (artt. 34 e 34-bis,D.P.R. 633/1972); "));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF06")),
              u("Commercio    dei    fiammiferi    (art.    74,    c.1,    D.P.R. 633/1972)"));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF08")),
              u("Gestione  di  servizi  di  telefonia  pubblica  (art.  74,  c.1,D.P.R.  633/1972)"));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF10")),
              u("Intrattenimenti,  giochi  e  altre  attività  di  cui  alla  tariffa allegata   al   D.P.R.   n.   "
                "640/72   (art.   74,   c.6,D.P.R. 633/1972)"));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF14")),
              u("Rivendita di beni usati, di oggetti d\u2019arte, d\u2019antiquariato o da collezione (art. 36,D.L. "
                "41/1995)"));
    EXPECT_EQ(regimes.lookup(QStringLiteral("RF17")),
              u("IVA per cassa soggetti con volume d\u2019affari inferiore a \u20ac 200.000 (art. 7,D.L. 185/2008)"));
    // The trailing blank is part of this label too.
    EXPECT_EQ(me::getTipiRitenuta().lookup(1), u("Persona giuridica "));
    EXPECT_EQ(me::getTipiSpugne().lookup(9), u("telo bagno spunga"));
    EXPECT_EQ(me::getTipiDocumento().lookup(1), u("Carta d'identità"));
    EXPECT_EQ(me::getDestinazioni().lookup(3), u("Città"));
    EXPECT_EQ(me::getTrattamenti().lookup(5), u("All Inclusive"));
    EXPECT_EQ(me::getMezziTrasporto().lookup(5), u("Fly & Drive"));
    EXPECT_EQ(me::getSiNo().lookup(1), u("SI"));
}

// --- Conversions ----------------------------------------------------------------

TEST(Conversions, CheckboxToIntGivesOneOnlyForACheckedBox) {
    // A fresh QCheckBox is unchecked and gives 0; a tri-state box in the partial state also gives
    // 0, so only the fully checked state yields 1.
    QCheckBox box;
    EXPECT_EQ(me::checkboxToInt(&box), 0);
    box.setChecked(true);
    EXPECT_EQ(me::checkboxToInt(&box), 1);
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(me::checkboxToInt(&box), 0);
}

TEST(Conversions, IntToBoolIsTrueForExactlyOne) {
    // 2 and -1 show that non-zero is not enough, and INT_MIN and INT_MAX cover both ends of the
    // range.
    for (int v : {0, 2, -1, 11, INT_MIN, INT_MAX}) EXPECT_FALSE(me::intToBool(v)) << v;
    EXPECT_TRUE(me::intToBool(1));
}

TEST(Conversions, TruncateStringCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    // The four-byte sequence is one character outside the basic plane, two UTF-16 units in a
    // QString, yet it counts as one: with n 2 the whole character and "a" stay. n 0 gives empty
    // text, and n at or past the length leaves the text unchanged.
    const Case cases[] = {
        {"Materiale di cancelleria", 10, "Materiale "},
        {"Minibar", 10, "Minibar"},
        {"Città", 4, "Citt"},
        {"Città", 5, "Città"},
        {"Lunedì e Martedì", 6, "Lunedì"},
        {"\u20ac 200.000", 1, "\u20ac"},
        {"\xF0\x9F\x98\x80" "ab", 2, "\xF0\x9F\x98\x80" "a"},  // outside the basic plane
        {"abc", 0, ""},
        {"", 3, ""},
        {"abc", 3, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(me::truncateString(u(c.text), c.n), u(c.expected)) << c.text << " / " << c.n;
}

// --- VAT rates from the tax-settings row, on both engines --------------------

class VatListTest : public testsupport::EngineTest {
protected:
    // Writes both rates into row ID 1 as bound values and commits; taking QVariant lets the tests
    // pass integer or fractional rates.
    void setRates(const QVariant& room, const QVariant& services) {
        ASSERT_TRUE(t->db().SQLExecute(
            QStringLiteral("UPDATE contatori_aliquote SET iva_per_fatture = ?, iva_per_servizi = ? WHERE ID = ?"),
            {room, services, 1}));
        t->db().Commit();
    }
    // Records messages instead of showing them, so the fallback tests can check that none was
    // raised.
    fw::ScopedRecordingUi ui;
};

// getElencoAliquoteIva gives text keys whose labels equal the keys; getAliquoteIva gives integer
// keys 1 and 2 whose values are the room and service rates as numbers.
TEST_P(VatListTest, ChoicesAreZeroThenTheRoomRateThenTheServiceRate) {
    setRates(10, 22);
    const CodeList choices = me::getElencoAliquoteIva();
    EXPECT_EQ(textKeys(choices), (QStringList{"0", "10", "22"}));
    for (int i = 0; i < choices.count(); ++i) EXPECT_EQ(choices.labelAt(i), choices.keyAt(i).toString());

    const CodeList rates = me::getAliquoteIva();
    ASSERT_EQ(rates.count(), 2);
    EXPECT_EQ(rates.keyAt(0), QVariant(1));
    EXPECT_EQ(rates.keyAt(1), QVariant(2));
    EXPECT_DOUBLE_EQ(rates.value(1).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(rates.value(2).toDouble(), 22.0);
}

TEST_P(VatListTest, RatesKeepTheirFraction) {
    // A rate of 4.5 appears as "4.5" among the choices, not rounded to an integer.
    setRates(4.5, 22);
    EXPECT_EQ(textKeys(me::getElencoAliquoteIva()), (QStringList{"0", "4.5", "22"}));
    EXPECT_DOUBLE_EQ(me::getAliquoteIva().value(1).toDouble(), 4.5);
}

TEST_P(VatListTest, EqualOrZeroRatesLeaveFewerChoices) {
    // Repeated and zero rates merge into the leading "0": 22 and 22 give two choices, 0 and 10
    // give two, 0 and 0 give one, while getAliquoteIva keeps its two entries in every case.
    setRates(22, 22);
    EXPECT_EQ(textKeys(me::getElencoAliquoteIva()), (QStringList{"0", "22"}));
    setRates(0, 10);
    EXPECT_EQ(textKeys(me::getElencoAliquoteIva()), (QStringList{"0", "10"}));
    setRates(0, 0);
    EXPECT_EQ(textKeys(me::getElencoAliquoteIva()), (QStringList{"0"}));
    EXPECT_EQ(me::getAliquoteIva().count(), 2);
}

TEST_P(VatListTest, WithoutTheSettingsRowBothListsFallBackToZero) {
    // Row 1 is removed and committed; the row with ID 2 carries real rates, so both lists falling
    // back to zero shows that only ID 1 is read.
    ASSERT_TRUE(t->db().SQLExecute(QStringLiteral("DELETE FROM contatori_aliquote WHERE ID = ?"), {1}));
    t->db().Commit();
    // Another row is not the settings row.
    ASSERT_TRUE(t->db().SQLExecute(
        QStringLiteral("INSERT INTO contatori_aliquote (ID, iva_per_fatture, iva_per_servizi) VALUES (?, ?, ?)"),
        {2, 10, 22}));
    t->db().Commit();

    const CodeList choices = me::getElencoAliquoteIva();
    ASSERT_EQ(choices.count(), 1);
    EXPECT_EQ(choices.keyAt(0), QVariant(QStringLiteral("0")));
    EXPECT_EQ(choices.labelAt(0), u("0"));

    const CodeList rates = me::getAliquoteIva();
    ASSERT_EQ(rates.count(), 2);
    EXPECT_EQ(rates.valueAt(0).toDouble(), 0.0);
    EXPECT_EQ(rates.valueAt(1).toDouble(), 0.0);
    // The fallback values are doubles equal to 0.0, not empty or integer variants.
    EXPECT_EQ(rates.valueAt(0).typeId(), QMetaType::Double);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_P(VatListTest, AFailedQueryFallsBackToZeroWithoutAMessage) {
    // With the table gone both queries fail; the lists give the same zero fallback as a missing
    // row, and no message reaches the user.
    ASSERT_TRUE(t->execSide(QStringLiteral("DROP TABLE contatori_aliquote")));
    EXPECT_EQ(textKeys(me::getElencoAliquoteIva()), (QStringList{"0"}));
    const CodeList rates = me::getAliquoteIva();
    EXPECT_EQ(rates.value(1).toDouble(), 0.0);
    EXPECT_EQ(rates.value(2).toDouble(), 0.0);
    EXPECT_TRUE(ui->messages.empty());
}

// Runs each VatListTest on both engines; engineName turns the engine into the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Engines, VatListTest, ::testing::Values(Engine::SQLite, Engine::MySQL),
                         testsupport::engineName);

} // namespace
