/*
 * On Return or Enter, clicks the focused enabled push button, or else the enabled default button,
 * and reports the key handled even when nothing is clicked.
 */
#include "framework/defaultbutton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace fw {

bool pressDefaultButton(QWidget* window, QPushButton* defaultButton, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget()); focused && focused->isEnabled()) {
        focused->click();
        return true;
    }
    if (defaultButton && defaultButton->isEnabled()) defaultButton->click();
    return true;
}

} // namespace fw
