#include "core/wdselect.h"

#include <QSignalBlocker>

wdSelect::wdSelect(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { Event_Change(); });
}

void wdSelect::open() {
    Event_Open();
}

void wdSelect::Event_Open() {
    mySelectDict = core::CodeList();
    emit Open();
}

void wdSelect::populate(const core::CodeList& d) {
    mySelectDict = d;
    // Removing the rows un-chooses the chosen one, which raises Change.
    clear();
    {
        // Qt chooses the first row of a popup that was empty; this one
        // starts with none chosen.
        const QSignalBlocker quiet(this);
        for (int i = 0; i < d.count(); ++i) addItem(d.labelAt(i));
        setCurrentIndex(-1);
    }
}

void wdSelect::selected(const QVariant& k) {
    for (int i = 0; i < mySelectDict.count(); ++i) {
        if (core::CodeList::keyMatches(mySelectDict.keyAt(i), k)) setCurrentIndex(i);
    }
}

void wdSelect::Event_Change() {
    const int i = currentIndex();
    if (i >= 0 && i < mySelectDict.count()) {
        value = mySelectDict.keyTextAt(i);
        label = mySelectDict.labelAt(i);
    }
    emit Change();
}
