#include "core/wdcombo.h"

#include <QLineEdit>
#include <QSignalBlocker>

wdCombo::wdCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // What the operator types stays typed: no rows added on Return and no
    // completion written into the field.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString&) { Event_TextChanged(); });
}

void wdCombo::open() {
    Event_Open();
}

void wdCombo::Event_Open() {
    mySelectDict = core::CodeList();
    emit Open();
}

void wdCombo::populate(const core::CodeList& d) {
    // Qt would clear the field when the chosen row goes and fill it with
    // the first new row; neither is a change the operator made.
    const QSignalBlocker quiet(this);
    const QString shown = currentText();
    clear();
    for (int i = 0; i < d.count(); ++i) addItem(d.labelAt(i));
    setCurrentIndex(-1);
    setEditText(shown);
    mySelectDict = d;
}

void wdCombo::selected(const QVariant& k) {
    for (int i = 0; i < mySelectDict.count(); ++i) {
        if (core::CodeList::keyMatches(mySelectDict.keyAt(i), k)) {
            value = mySelectDict.keyTextAt(i);
            label = mySelectDict.labelAt(i);
            setCurrentIndex(i);
            return;
        }
    }
}

void wdCombo::getID(const QString& t) {
    for (int i = 0; i < mySelectDict.count(); ++i) {
        if (mySelectDict.labelAt(i).compare(t, Qt::CaseInsensitive) == 0) {
            value = mySelectDict.keyTextAt(i);
            label = mySelectDict.labelAt(i);
            return;
        }
    }
}

void wdCombo::wdListIndex(int i) {
    setCurrentIndex(i);
    getID(currentText());
}

void wdCombo::Event_TextChanged() {
    getID(currentText());
    emit TextChanged();
}
