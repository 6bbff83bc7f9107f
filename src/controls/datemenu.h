#pragma once
// Pop-up menus of the date controls: items with a text, a tag and a check
// mark, shown through the program's UI seam so that tests can answer them.
#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>

struct DateMenuItem {
    QString Text;       // "-" is a separator
    QVariant Tag;       // invalid when the item has none
    bool Checked = false;
};

using DateMenu = QList<DateMenuItem>;

// Shows the menu at a global position; the index of the chosen item, or -1
// when the menu was dismissed (or the menu was empty).
int popUpDateMenu(const DateMenu& menu, const QPoint& globalPos);
