#include "controls/datemenu.h"

#include "framework/uiservice.h"

#include <QStringList>

// Shows the menu's texts through the UI service and maps the answer back to an item index,
// treating separators and out-of-range answers as dismissal.
int popUpDateMenu(const DateMenu& menu, const QPoint& globalPos) {
    if (menu.isEmpty()) return -1;
    QStringList texts;
    texts.reserve(menu.size());
    for (const DateMenuItem& item : menu) texts << item.Text;
    const int chosen = fw::ui().popupMenu(texts, globalPos);
    if (chosen < 0 || chosen >= menu.size()) return -1;
    if (menu.at(chosen).Text == QLatin1String("-")) return -1;
    return chosen;
}
