#pragma once
// Return and Enter in a window behave as in a dialog: a focused push button
// takes the key itself, otherwise the window's default button is pressed.
class QKeyEvent;
class QPushButton;
class QWidget;

namespace fw {

// True when the key was Return or Enter and has been handled.
bool pressDefaultButton(QWidget* window, QPushButton* defaultButton, QKeyEvent* event);

} // namespace fw
