#pragma once
// An editable combo box bound to a code list: the operator picks a label or
// types one, and `value` / `label` keep the key (as text) and the label of
// the last entry whose label matched the text shown (letter case ignored;
// with two equal labels, the first one wins).
//
// Use as wdSelect: connect the handlers of Open and TextChanged, call open()
// once in the window's layout step, populate() in the Open handler.
// Typed text is never added as a row.
#include "core/codelist.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

class wdCombo : public QComboBox {
    Q_OBJECT
public:
    explicit wdCombo(QWidget* parent = nullptr);

    QString value;           // key of the entry matched last, as text
    QString label;           // its label
    core::CodeList mySelectDict;

    // Gives the control an empty list and raises Open.
    void open();
    // Fills the rows from d and keeps d as the control's list. Chooses no
    // row; the text shown, value and label stay as they were.
    void populate(const core::CodeList& d);
    // Sets value and label from the first entry whose key matches k, then
    // chooses its row. No match changes nothing.
    void selected(const QVariant& k);
    // Sets value and label from the first entry whose label equals t,
    // ignoring letter case; does not choose a row. No match changes nothing.
    void getID(const QString& t);
    // Chooses row i, then matches the text now shown.
    void wdListIndex(int i);

signals:
    void Open();
    void TextChanged();

protected:
    virtual void Event_Open();
    virtual void Event_TextChanged();
};
