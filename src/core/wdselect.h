#pragma once
// A drop-down popup bound to a code list: its rows show the labels of the
// list, and `value` / `label` keep the key (as text) and the label of the
// entry chosen last.
//
// Use:
//   1. connect the window's handlers to Open and Change, then call open()
//      once (the window's layout step, before it shows any record); open()
//      gives the control an empty list and raises Open, whose handler calls
//      populate() and, where the field has a default, selected();
//   2. to show a stored record, selected() with the stored column value
//      (text is fine for integer keys: "2" chooses key 2);
//   3. to save, write `value` into the column.
//
// value and label change only when a row is chosen; emptying or refilling
// the rows leaves them as they were.
#include "core/codelist.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

class wdSelect : public QComboBox {
    Q_OBJECT
public:
    explicit wdSelect(QWidget* parent = nullptr);

    QString value;           // key of the entry chosen last, as text
    QString label;           // its label
    core::CodeList mySelectDict;

    // Gives the control an empty list and raises Open.
    void open();
    // Fills the rows from d (row i shows the label at position i) and keeps
    // d as the control's list. Chooses no row.
    void populate(const core::CodeList& d);
    // Chooses the row whose key matches k; no match changes nothing.
    void selected(const QVariant& k);

signals:
    void Change();
    void Open();

protected:
    virtual void Event_Change();
    virtual void Event_Open();
};
