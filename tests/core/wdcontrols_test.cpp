/*
 * Exercises three widget classes through their public members. wdSelect is a read-only list whose
 * rows come from a CodeList and whose chosen key and label are kept in value and label; wdCombo is
 * an editable list that also matches typed text against labels; wdButton is a painted push button
 * driven by the mouse, Return and a KeyDown callback. The list tests check the order in which
 * populate, open and selected must be called, which calls raise Change or TextChanged, and how
 * value and label outlive the rows. The button tests grab rendered images and measure pixel
 * extents with inkOf, and keepPicture can store those grabs for a person to inspect.
 */
#include "core/codelist.h"
#include "core/modelenchi.h"
#include "core/wdbutton.h"
#include "core/wdcombo.h"
#include "core/wdselect.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using core::CodeList;
namespace me = core::modElenchi;

namespace {

// Builds a QString from UTF-8 so that accented literals compare exactly with the text the controls
// hold.
QString u(const char* s) { return QString::fromUtf8(s); }

// Collects each row's visible text in row order, so a whole list can be checked with one
// expectation.
QStringList rowTexts(const QComboBox& c) {
    QStringList rows;
    for (int i = 0; i < c.count(); ++i) rows << c.itemText(i);
    return rows;
}

// Gives the labels of a CodeList in its own position order, used to check that populate shows them
// unchanged and in the same sequence.
QStringList labels(const CodeList& l) {
    QStringList out;
    for (int i = 0; i < l.count(); ++i) out << l.labelAt(i);
    return out;
}

// Saves a picture for a person to look at when OSTRIVO_RENDER_DIR is set.
void keepPicture(const QImage& img, const char* name) {
    // An unset or empty variable turns picture saving off, so ordinary runs write nothing.
    const QString dir = qEnvironmentVariable("OSTRIVO_RENDER_DIR");
    if (dir.isEmpty()) return;
    img.save(QDir(dir).filePath(QString::fromLatin1(name)));
    // A second copy at four times the size, named with an "x4-" prefix, makes single-pixel details
    // such as the shadow offset easy to see.
    img.scaled(img.size() * 4).save(QDir(dir).filePath(QStringLiteral("x4-") + QString::fromLatin1(name)));
}

// --- wdSelect -------------------------------------------------------------------

TEST(wdSelect, OpenGivesAnEmptyListAndRaisesOpenForTheWindowToFill) {
    // A fresh wdSelect is not editable, and its value and label stay empty until something is
    // selected.
    wdSelect popup;
    EXPECT_FALSE(popup.isEditable());
    EXPECT_EQ(popup.value, QString());
    EXPECT_EQ(popup.label, QString());

    int opens = 0;
    // open must leave the row dictionary empty before it raises Open, so this handler fills it;
    // the checks after open see the 18 rows the handler added and the RF01 row chosen at index 0.
    QObject::connect(&popup, &wdSelect::Open, [&] {
        ++opens;
        EXPECT_TRUE(popup.mySelectDict.isEmpty());
        popup.populate(me::getRegimiFiscali());
        popup.selected(QStringLiteral("RF01"));
    });
    popup.open();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(popup.count(), 18);
    EXPECT_EQ(popup.currentIndex(), 0);
    EXPECT_EQ(popup.value, u("RF01"));
    EXPECT_EQ(popup.label, u("Ordinario"));
}

TEST(wdSelect, AnUnfilledControlFindsNothing) {
    wdSelect popup;
    QSignalSpy changes(&popup, &wdSelect::Change);
    popup.open();
    // With no rows, neither an integer nor a text key matches, so the index stays -1, value stays
    // empty and Change is never raised.
    popup.selected(0);
    popup.selected(QStringLiteral("0"));
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.value, QString());
    EXPECT_EQ(changes.count(), 0);
}

TEST(wdSelect, PopulateShowsTheLabelsInOrderAndChoosesNoRow) {
    wdSelect popup;
    QSignalSpy changes(&popup, &wdSelect::Change);
    const CodeList pay = me::getTipiPagamento();
    // populate fills the rows and the key dictionary but chooses nothing: the index is -1, value
    // and label are empty, and no Change is raised.
    popup.populate(pay);
    EXPECT_EQ(rowTexts(popup), labels(pay));
    // Row 8 holds Bancomat, the entry that key 8 finds in the out-of-order test below.
    EXPECT_EQ(popup.itemText(7), u("Altro"));
    EXPECT_EQ(popup.itemText(8), u("Bancomat"));
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.value, QString());
    EXPECT_EQ(popup.label, QString());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(popup.mySelectDict.count(), pay.count());
}

TEST(wdSelect, AStoredKeyGivenAsTextChoosesItsRowAndRaisesChangeOnce) {
    wdSelect popup;
    popup.populate(me::getTitoli());  // keys 0 to 4
    int changes = 0;
    QString seenValue;
    // Change is raised only after value and label are updated, so a handler that reads popup.value
    // sees the new key "3", as seenValue confirms.
    QObject::connect(&popup, &wdSelect::Change, [&] {
        ++changes;
        seenValue = popup.value;  // already set when the window's handler runs
    });
    popup.selected(QStringLiteral("3"));
    EXPECT_EQ(popup.currentIndex(), 3);
    EXPECT_EQ(popup.value, u("3"));
    EXPECT_EQ(popup.label, u("Dott"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenValue, u("3"));

    popup.selected(1);  // an integer key works as well
    EXPECT_EQ(popup.value, u("1"));
    EXPECT_EQ(popup.label, u("Sig"));
    // Each successful lookup raises Change once more, so the count goes from 1 to 2.
    EXPECT_EQ(changes, 2);
}

TEST(wdSelect, KeysAddedOutOfOrderAreFoundAtTheirRow) {
    wdSelect popup;
    // Lookup goes by key rather than by insertion order: key 9 is expected at row 9, and
    // currentText must agree with label.
    popup.populate(me::getConfigurazioniCamera());
    popup.selected(QStringLiteral("9"));
    EXPECT_EQ(popup.currentIndex(), 9);
    EXPECT_EQ(popup.currentText(), popup.label);
    EXPECT_EQ(popup.label, u("Tripla (1 letto matrimoniale king size + 1 letto singolo)"));

    wdSelect pay;
    pay.populate(me::getTipiPagamento());
    pay.selected(QStringLiteral("8"));
    EXPECT_EQ(pay.label, u("Bancomat"));
    EXPECT_EQ(pay.currentText(), u("Bancomat"));
}

TEST(wdSelect, AKeyThatIsNotThereChangesNothing) {
    wdSelect popup;
    popup.populate(me::getTitoli());
    popup.selected(2);
    QSignalSpy changes(&popup, &wdSelect::Change);
    // Each entry is tried after key 2 has been chosen: "9" is absent, "02" differs as text from
    // "2", then a null variant, the label "Dott" in place of a key, -1 and an empty string. None
    // of them may move the row, alter value and label, or raise Change.
    for (const QVariant& k : {QVariant(QStringLiteral("9")), QVariant(QStringLiteral("02")), QVariant(),
                              QVariant(QStringLiteral("Dott")), QVariant(-1), QVariant(QString())}) {
        popup.selected(k);
        EXPECT_EQ(popup.currentIndex(), 2) << k.toString().toStdString();
        EXPECT_EQ(popup.value, u("2"));
        EXPECT_EQ(popup.label, u("Sig.ra"));
    }
    EXPECT_EQ(changes.count(), 0);
}

TEST(wdSelect, RemovingTheRowsRaisesChangeAndKeepsTheChoice) {
    wdSelect popup;
    popup.populate(me::getTrattamenti());
    popup.selected(QStringLiteral("3"));
    QSignalSpy changes(&popup, &wdSelect::Change);
    // Clearing the rows drops the current index to -1, which raises Change once, yet value and
    // label still hold the HB entry chosen before.
    popup.clear();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.value, u("3"));
    EXPECT_EQ(popup.label, u("HB"));
}

TEST(wdSelect, RefillingReplacesTheRowsAndKeepsTheOldChoiceUntilTheNext) {
    wdSelect popup;
    popup.populate(me::getTrattamenti());
    popup.selected(QStringLiteral("4"));
    QSignalSpy changes(&popup, &wdSelect::Change);

    // Refilling replaces every row, and losing the current row raises one Change, but value and
    // label stay with key 4 from the previous list.
    popup.populate(me::getUnitaMisura());
    EXPECT_EQ(rowTexts(popup), (QStringList{"pz", "kg", "lt"}));
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.value, u("4"));
    EXPECT_EQ(popup.label, u("FB"));
    EXPECT_EQ(changes.count(), 1);  // the chosen row went away

    popup.selected(QStringLiteral("4"));  // no key 4 among the units
    EXPECT_EQ(popup.value, u("4"));
    EXPECT_EQ(popup.label, u("FB"));
    // Key "1" exists in the new list at row 0, so value and label now follow it.
    popup.selected(QStringLiteral("1"));
    EXPECT_EQ(popup.currentIndex(), 0);
    EXPECT_EQ(popup.value, u("1"));
    EXPECT_EQ(popup.label, u("pz"));
}

TEST(wdSelect, TheOperatorsChoiceSetsValueAndLabel) {
    wdSelect popup;
    popup.populate(me::getSessi());
    QSignalSpy changes(&popup, &wdSelect::Change);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    popup.setFocus();
    // Down from index -1 moves to row 0. Each move by the operator updates value and label and
    // raises Change, two in all.
    QTest::keyClick(&popup, Qt::Key_Down);
    ASSERT_EQ(popup.currentIndex(), 0);
    EXPECT_EQ(popup.value, u("1"));
    EXPECT_EQ(popup.label, u("Maschio"));
    QTest::keyClick(&popup, Qt::Key_Down);
    EXPECT_EQ(popup.value, u("2"));
    EXPECT_EQ(popup.label, u("Femmina"));
    EXPECT_EQ(changes.count(), 2);
}

TEST(wdSelect, TheControlKeepsItsOwnListApartFromTheCallers) {
    wdSelect popup;
    CodeList sexes = me::getSessi();
    // Key 0 goes in front of the two existing entries, giving three rows.
    sexes.insert(0, u("Non specificato"));
    popup.populate(sexes);
    sexes.insert(3, u("Altro"));  // the caller goes on using its list
    // Even after the caller adds a fourth entry, the control still shows three rows and holds
    // three keys, and key 0 still gives its label.
    EXPECT_EQ(popup.count(), 3);
    EXPECT_EQ(popup.mySelectDict.count(), 3);
    popup.selected(QStringLiteral("0"));
    EXPECT_EQ(popup.label, u("Non specificato"));
}

TEST(wdSelect, Picture) {
    QWidget host;
    host.resize(360, 40);
    wdSelect popup(&host);
    // Places the control inside a host so that the grab includes a margin of window background
    // around it.
    popup.setGeometry(10, 8, 340, 26);
    popup.populate(me::getRegimiFiscali());
    popup.selected(QStringLiteral("RF04"));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Only checks that a picture could be taken; its content is left for a person to judge through
    // keepPicture.
    const QImage img = host.grab().toImage();
    EXPECT_FALSE(img.isNull());
    keepPicture(img, "wdselect.png");
}

// --- wdCombo --------------------------------------------------------------------

CodeList cities() {
    // The three keys are inserted out of numeric order; the expected rows in the tests below list
    // them ascending by key: Milano, Roma, Napoli.
    CodeList l;
    l.insert(58091, u("Roma"));
    l.insert(15146, u("Milano"));
    l.insert(63049, u("Napoli"));
    return l;
}

TEST(wdCombo, OpenGivesAnEmptyListAndRaisesOpen) {
    wdCombo combo;
    EXPECT_TRUE(combo.isEditable());
    combo.populate(cities());
    QSignalSpy opens(&combo, &wdCombo::Open);
    // open empties the rows even though populate ran first, so the following selected finds no key
    // 58091 and value stays empty.
    combo.open();
    EXPECT_EQ(opens.count(), 1);
    EXPECT_TRUE(combo.mySelectDict.isEmpty());
    combo.selected(58091);
    EXPECT_EQ(combo.value, QString());
}

TEST(wdCombo, PopulateChoosesNoRowAndLeavesTextValueAndLabel) {
    wdCombo combo;
    QSignalSpy texts(&combo, &wdCombo::TextChanged);
    // populate leaves the edit text, value and label alone and emits no TextChanged.
    combo.populate(cities());
    EXPECT_EQ(rowTexts(combo), (QStringList{"Milano", "Roma", "Napoli"}));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(combo.value, QString());
    EXPECT_EQ(texts.count(), 0);

    combo.selected(QStringLiteral("58091"));
    // "Rom" equals no label in full, so the earlier choice of Roma (58091) stays.
    combo.lineEdit()->setText(u("Rom"));
    ASSERT_EQ(combo.value, u("58091"));
    texts.clear();

    CodeList other;
    other.insert(1, u("Rom"));
    // Refilling with a list whose only label equals the typed text still changes nothing. populate
    // does not run the text match, so value and label keep Roma and no TextChanged is raised.
    combo.populate(other);
    EXPECT_EQ(rowTexts(combo), (QStringList{"Rom"}));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), u("Rom"));
    EXPECT_EQ(combo.value, u("58091"));
    EXPECT_EQ(combo.label, u("Roma"));
    EXPECT_EQ(texts.count(), 0);
}

TEST(wdCombo, SelectedSetsTheChoiceAndShowsItsRow) {
    wdCombo combo;
    combo.populate(cities());
    QSignalSpy texts(&combo, &wdCombo::TextChanged);
    // Selecting by key puts the row's label into the edit field, which emits TextChanged once.
    combo.selected(QStringLiteral("63049"));
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.currentText(), u("Napoli"));
    EXPECT_EQ(combo.value, u("63049"));
    EXPECT_EQ(combo.label, u("Napoli"));
    EXPECT_EQ(texts.count(), 1);

    // An unknown key and a null variant are ignored, leaving the row, value and text-change count
    // as they were.
    combo.selected(QStringLiteral("99999"));
    combo.selected(QVariant());
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.value, u("63049"));
    EXPECT_EQ(texts.count(), 1);
}

TEST(wdCombo, TypingMatchesALabelIgnoringCaseAndKeepsTheLastMatch) {
    wdCombo combo;
    combo.populate(cities());
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy texts(&combo, &wdCombo::TextChanged);

    // Each typed character emits TextChanged. After the fourth character the text equals "Roma"
    // ignoring case, so value and label take that entry while the edit field keeps the typed
    // spelling.
    QTest::keyClicks(combo.lineEdit(), u("rOMA"));
    EXPECT_EQ(texts.count(), 4);  // one per character
    EXPECT_EQ(combo.currentText(), u("rOMA"));
    EXPECT_EQ(combo.value, u("58091"));
    EXPECT_EQ(combo.label, u("Roma"));

    // "rOMAx" matches nothing, and a failed match does not clear the last one.
    QTest::keyClicks(combo.lineEdit(), u("x"));
    EXPECT_EQ(combo.value, u("58091"));
    EXPECT_EQ(combo.label, u("Roma"));

    combo.lineEdit()->clear();
    // After clearing, typing a full label in capitals switches the choice to Milano.
    QTest::keyClicks(combo.lineEdit(), u("MILANO"));
    EXPECT_EQ(combo.value, u("15146"));
    EXPECT_EQ(combo.label, u("Milano"));

    // Return does not add what was typed as a row.
    combo.lineEdit()->setText(u("Torino"));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.value, u("15146"));
}

TEST(wdCombo, AccentedLabelsMatchInEitherCase) {
    wdCombo combo;
    CodeList l;
    l.insert(1, u("Forlì"));
    combo.populate(l);
    // Case folding covers accented letters too, so Ì matches ì.
    combo.lineEdit()->setText(u("FORLÌ"));
    EXPECT_EQ(combo.value, u("1"));
    EXPECT_EQ(combo.label, u("Forlì"));
}

TEST(wdCombo, WithTwoEqualLabelsTheFirstPositionWins) {
    CodeList l;
    // Keys 7, 3 and 5 give the rows San Marco (3), Altro (5) and San Marco (7), following the key
    // order seen with the cities.
    l.insert(7, u("San Marco"));
    l.insert(3, u("San Marco"));
    l.insert(5, u("Altro"));

    wdCombo picked;
    picked.populate(l);
    picked.wdListIndex(2);  // the second "San Marco", key 7
    EXPECT_EQ(picked.currentIndex(), 2);
    // Although row 2 holds key 7, value reports key 3, the first position with the same label;
    // typing the label below gives the same result.
    EXPECT_EQ(picked.value, u("3"));
    EXPECT_EQ(picked.label, u("San Marco"));

    wdCombo typed;
    typed.populate(l);
    typed.lineEdit()->setText(u("san marco"));
    EXPECT_EQ(typed.value, u("3"));
}

TEST(wdCombo, ListIndexZeroShowsTheFirstRow) {
    wdCombo combo;
    combo.populate(cities());
    // wdListIndex(0) chooses the first row and sets value and label from it, unlike the index of
    // -1 that populate leaves.
    combo.wdListIndex(0);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), u("Milano"));
    EXPECT_EQ(combo.value, u("15146"));
    EXPECT_EQ(combo.label, u("Milano"));
}

TEST(wdCombo, GetIdSetsTheChoiceWithoutChoosingARow) {
    wdCombo combo;
    combo.populate(cities());
    combo.wdListIndex(0);
    // getID looks up a whole label ignoring case and sets only value and label; the current row
    // and the edit text stay on Milano.
    combo.getID(u("napoli"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), u("Milano"));
    EXPECT_EQ(combo.value, u("63049"));
    EXPECT_EQ(combo.label, u("Napoli"));
    // A partial label and an empty one both find nothing and keep the previous value.
    combo.getID(u("Napo"));
    combo.getID(QString());
    EXPECT_EQ(combo.value, u("63049"));
}

TEST(wdCombo, RefillingKeepsTheOldChoiceUntilTheNext) {
    wdCombo combo;
    combo.populate(cities());
    combo.selected(15146);
    CodeList provinces;
    provinces.insert(QStringLiteral("RM"), u("Roma"));
    provinces.insert(QStringLiteral("TO"), u("Torino"));
    // Keys may be text. The new rows replace the city rows, but value and label stay with Milano
    // until the next lookup.
    combo.populate(provinces);
    EXPECT_EQ(rowTexts(combo), (QStringList{"Roma", "Torino"}));
    EXPECT_EQ(combo.value, u("15146"));
    EXPECT_EQ(combo.label, u("Milano"));
    // The lower-case key "to" finds the entry stored as "TO", and value takes the stored spelling.
    combo.selected(QStringLiteral("to"));
    EXPECT_EQ(combo.value, u("TO"));
    EXPECT_EQ(combo.currentText(), u("Torino"));
}

// --- wdButton -------------------------------------------------------------------

class CountingButton : public wdButton {
public:
    using wdButton::wdButton;
    // Counts paint events and resizeMe calls; the tests reset them between steps.
    int paints = 0;
    int resizeMeCalls = 0;
protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        wdButton::paintEvent(e);
    }
    // Replaces resizeMe with a counter, so the base behaviour of resizeMe does not run for this
    // button.
    void resizeMe() override { ++resizeMeCalls; }
};

// One mouse-release position for the parameterised test, and whether that release should push.
struct ReleaseCase {
    const char* name;
    int x, y;  // of a button 120 x 40
    bool pushes;
};

class ButtonReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ButtonReleaseTest, PushesOnlyOnAReleaseStrictlyInside) {
    const ReleaseCase& c = GetParam();
    wdButton b;
    b.resize(120, 40);
    QSignalSpy actions(&b, &wdButton::action);
    // The press is always at the centre and only the release position varies. Per the cases, a
    // release pushes only when 0 < x < 120 and 0 < y < 40: column 0, row 0, x = 120 and y = 40 all
    // fail, while (1, 1) and (119, 39) push.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(c.x, c.y));
    EXPECT_EQ(actions.count(), c.pushes ? 1 : 0) << c.name;
}

// Each case becomes its own test, named from its name field, so a failure shows which edge broke.
INSTANTIATE_TEST_SUITE_P(
    Edges, ButtonReleaseTest,
    ::testing::Values(ReleaseCase{"centre", 60, 20, true}, ReleaseCase{"first_inner_pixel", 1, 1, true},
                      ReleaseCase{"last_pixel", 119, 39, true}, ReleaseCase{"left_column", 0, 20, false},
                      ReleaseCase{"top_row", 60, 0, false}, ReleaseCase{"at_width", 120, 20, false},
                      ReleaseCase{"beyond_width", 200, 20, false}, ReleaseCase{"at_height", 60, 40, false},
                      ReleaseCase{"beyond_height", 60, 90, false}, ReleaseCase{"negative", -3, -3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(wdButton, APushStartsOnlyWithAPressInside) {
    QWidget host;
    host.resize(300, 100);
    wdButton b(&host);
    b.setGeometry(100, 30, 120, 40);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy actions(&b, &wdButton::action);

    // Pressed inside, dragged out, released outside.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 20));
    // Dragging off the button and releasing outside gives no push, even though the press was
    // inside.
    QTest::mouseMove(&b, QPoint(160, 20));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(160, 20));
    EXPECT_EQ(actions.count(), 0);

    // Pressed on the window beside the button, released over the button.
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(20, 20));
    // A release over the button is not enough when the press went to the host, so there is still
    // no push.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(actions.count(), 0);

    // A whole click inside.
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 20));
    // Only a press and a release that both fall inside give action.
    EXPECT_EQ(actions.count(), 1);
}

TEST(wdButton, ReturnPushesButEnterAndSpaceDoNot) {
    wdButton b;
    b.resize(120, 40);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    b.setFocus();
    QSignalSpy actions(&b, &wdButton::action);
    QStringList seen;
    // KeyDown sees every key first, as a one-character string, and returns whether it consumed the
    // key; returning false lets the button carry on. The recorded strings show that Enter arrives
    // as character 3, Space as " ", A as "a" and Return as character 13, and only Return leads to
    // action.
    b.KeyDown = [&](const QString& key) {
        seen << key;
        return false;
    };
    QTest::keyClick(&b, Qt::Key_Enter);
    QTest::keyClick(&b, Qt::Key_Space);
    QTest::keyClick(&b, Qt::Key_A);
    EXPECT_EQ(actions.count(), 0);
    QTest::keyClick(&b, Qt::Key_Return);
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(seen, (QStringList{QString(QChar(3)), u(" "), u("a"), QString(QChar(13))}));
}

TEST(wdButton, AKeyDownHandlerThatTakesReturnStopsThePush) {
    wdButton b;
    b.resize(120, 40);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    b.setFocus();
    QSignalSpy actions(&b, &wdButton::action);
    // Returning true for character 13 consumes Return, so there is no push. With KeyDown cleared,
    // Return pushes again, and Push() raises action directly without any key.
    b.KeyDown = [](const QString& key) { return key == QString(QChar(13)); };
    QTest::keyClick(&b, Qt::Key_Return);
    EXPECT_EQ(actions.count(), 0);
    b.KeyDown = nullptr;
    QTest::keyClick(&b, Qt::Key_Return);
    EXPECT_EQ(actions.count(), 1);
    b.Push();
    EXPECT_EQ(actions.count(), 2);
}

TEST(wdButton, TextAndBackColorRepaintTheOtherPropertiesWaitForTheNextRepaint) {
    CountingButton b;
    b.resize(120, 40);
    QSignalSpy resizedSpy(&b, &wdButton::resized);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // Flushes the paints caused by showing the window, so the counters start from a settled state.
    QApplication::processEvents();

    b.paints = 0;
    // setText calls resizeMe once and schedules a repaint.
    b.setText(u("Backup"));
    EXPECT_EQ(b.resizeMeCalls, 1);
    QApplication::processEvents();
    EXPECT_GE(b.paints, 1);
    EXPECT_EQ(b.text(), u("Backup"));

    b.paints = 0;
    b.setBackColor(QColor(0x20, 0x60, 0xA0));
    QApplication::processEvents();
    EXPECT_GE(b.paints, 1);

    b.paints = 0;
    // Writing these public fields directly schedules no repaint; their effect appears only on the
    // next paint triggered some other way.
    b.textColor = Qt::yellow;
    b.shadowColor = Qt::red;
    b.txtSize = 20;
    QApplication::processEvents();
    EXPECT_EQ(b.paints, 0);

    // With resizeMe replaced by the counter, neither a resize nor a new caption leads to a resized
    // signal.
    b.resize(200, 60);
    b.setText(u("Copia"));
    QApplication::processEvents();
    EXPECT_EQ(resizedSpy.count(), 0);
}

// Rows [top, bottom] and columns [left, right] holding a colour, or top -1.
struct Ink {
    // Holds the bounding box of the matching pixels. top stays -1 when no pixel matches, which the
    // tests read as "colour absent".
    int top = -1, bottom = -1, left = -1, right = -1;
};

Ink inkOf(const QImage& img, QRgb colour) {
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                // The first hit seeds top, left and right. Later hits in lower rows extend bottom,
                // and left and right widen to the outermost columns.
                if (ink.top < 0) ink.top = y, ink.left = x, ink.right = x;
                ink.bottom = y;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

QImage grabOnWhite(wdButton& b) {
    // The grab paints the window background behind the rounded corners, so making it white gives
    // those corners a known colour.
    QPalette p = b.palette();
    p.setColor(QPalette::Window, Qt::white);
    b.setPalette(p);
    // RGB32 makes every pixel opaque, so exact qRgb comparisons work.
    return b.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(wdButton, DrawsARoundedFillWithACentredCaptionOverItsShadow) {
    wdButton b;
    b.resize(160, 48);
    b.setBackColor(QColor(0, 0, 255));
    b.textColor = QColor(255, 255, 255);
    b.shadowColor = QColor(0, 0, 0);
    b.txtSize = 16;
    b.setText(u("IIIIII"));
    const QImage img = grabOnWhite(b);
    keepPicture(img, "wdbutton.png");

    // Fill up to the edges but rounded corners.
    EXPECT_EQ(img.pixel(80, 2), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(2, 24), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(159, 47), qRgb(255, 255, 255));

    const Ink caption = inkOf(img, qRgb(255, 255, 255));
    // Both searches use a copy cropped by 4 pixels on each side (152 = 160 − 8, 40 = 48 − 8), so
    // the white corners are not taken for caption ink; adding 4 back turns crop coordinates into
    // button coordinates.
    const Ink shadow = inkOf(img.copy(4, 4, 152, 40), qRgb(0, 0, 0));
    // Caption ink, ignoring the white corners outside the fill.
    const Ink inner = inkOf(img.copy(4, 4, 152, 40), qRgb(255, 255, 255));
    ASSERT_GE(inner.top, 0);
    ASSERT_GE(shadow.top, 0);
    (void)caption;
    // The shadow shows only below the caption, one row lower.
    EXPECT_EQ(shadow.bottom, inner.bottom + 1);
    EXPECT_EQ(shadow.left, inner.left);
    EXPECT_EQ(shadow.right, inner.right);
    // Centred: equal margins within two pixels.
    const int leftMargin = inner.left + 4;
    const int rightMargin = 160 - 1 - (inner.right + 4);
    EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << leftMargin << " " << rightMargin;
    const int topMargin = inner.top + 4;
    const int bottomMargin = 48 - 1 - (shadow.bottom + 4);
    // The vertical tolerance is wider, four pixels, because the bottom margin is measured from the
    // shadow's last row rather than the caption's.
    EXPECT_LE(std::abs(topMargin - bottomMargin), 4) << topMargin << " " << bottomMargin;
}

TEST(wdButton, ADisabledButtonIsDrawnAQuarterTransparent) {
    wdButton b;
    b.resize(160, 48);
    b.setBackColor(QColor(0, 0, 0));
    b.textColor = QColor(255, 0, 0);
    b.shadowColor = QColor(0, 255, 0);
    b.txtSize = 18;
    b.setText(u("Backup"));
    const QImage on = grabOnWhite(b);
    b.setEnabled(false);
    const QImage off = grabOnWhite(b);
    keepPicture(off, "wdbutton-disabled.png");

    EXPECT_EQ(on.pixel(4, 24), qRgb(0, 0, 0));
    // A black fill at three-quarter opacity over white gives about 255 × 0.25 ≈ 64 in each
    // channel, matching the expected 64 ± 2.
    const QColor fill = off.pixelColor(4, 24);
    EXPECT_NEAR(fill.red(), 64, 2);
    EXPECT_NEAR(fill.green(), 64, 2);
    EXPECT_NEAR(fill.blue(), 64, 2);
    // Neither caption nor shadow is drawn in its full colour any more.
    EXPECT_GE(inkOf(on, qRgb(255, 0, 0)).top, 0);
    EXPECT_GE(inkOf(on, qRgb(0, 255, 0)).top, 0);
    // With the whole button blended, no pixel keeps pure red or pure green, so both ink searches
    // return top -1.
    EXPECT_EQ(inkOf(off, qRgb(255, 0, 0)).top, -1);
    EXPECT_EQ(inkOf(off, qRgb(0, 255, 0)).top, -1);
}

TEST(wdButton, AWideCaptionIsCutAtBothSidesOnOneLine) {
    wdButton b;
    b.resize(60, 30);
    b.setBackColor(QColor(0, 0, 255));
    b.textColor = QColor(255, 255, 0);
    b.shadowColor = QColor(0, 255, 0);
    b.txtSize = 12;
    // Two 20-letter words run far wider than 60 pixels. The caption must reach within 2 pixels of
    // both sides (left ≤ 2, right ≥ 57) and stay under 20 rows tall, so it is not wrapped onto a
    // second line.
    b.setText(u("MMMMMMMMMMMMMMMMMMMM MMMMMMMMMMMMMMMMMMMM"));
    const QImage img = grabOnWhite(b);
    keepPicture(img, "wdbutton-wide.png");
    const Ink caption = inkOf(img, qRgb(255, 255, 0));
    ASSERT_GE(caption.top, 0);
    EXPECT_LE(caption.left, 2);
    EXPECT_GE(caption.right, 57);
    EXPECT_LT(caption.bottom - caption.top, 20);  // one line
}

} // namespace
