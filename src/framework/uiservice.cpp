/*
 * Holds the service in force in a file-level pointer that starts at a DesktopUi living for the
 * whole run. ui() reads the pointer and setUi swaps it, with null restoring the desktop service.
 * The DesktopUi methods show modal Qt dialogs parented to the active window, and ConsoleUi writes
 * messages to standard error.
 */
#include "framework/uiservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTextStream>
#include <QUrl>
#include <cstdlib>

namespace fw {

namespace {
DesktopUi g_desktop;
UiService* g_current = &g_desktop;
// Null when none of the program's windows is active; dialogs then open without a parent.
QWidget* activeParent() { return QApplication::activeWindow(); }
}

UiService& ui() { return *g_current; }

UiService* setUi(UiService* service) {
    UiService* prev = g_current;
    // Passing null reinstalls the desktop service rather than leaving none.
    g_current = service ? service : &g_desktop;
    return prev;
}

void DesktopUi::message(const QString& text, const QString& title) {
    QMessageBox box(activeParent());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Ostrivo") : title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void DesktopUi::beep() { QApplication::beep(); }

bool DesktopUi::ask(const QString& text, const QString& title) {
    QMessageBox box(activeParent());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Ostrivo") : title);
    box.setText(text);
    QPushButton* yes = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.exec();
    // Only a click on "Sì" gives true; dismissing the box in any other way gives false.
    return box.clickedButton() == reinterpret_cast<QAbstractButton*>(yes);
}

QString DesktopUi::chooseFolder(const QString& prompt, const QString& start) {
    return QFileDialog::getExistingDirectory(activeParent(), prompt, start);
}

QString DesktopUi::chooseOpenFile(const QString& prompt, const QString& filter) {
    return QFileDialog::getOpenFileName(activeParent(), prompt, QString(), filter);
}

QString DesktopUi::chooseSaveFile(const QString& prompt, const QString& suggestedName, const QString& filter) {
    return QFileDialog::getSaveFileName(activeParent(), prompt, suggestedName, filter);
}

int DesktopUi::popupMenu(const QStringList& items, const QPoint& globalPos) {
    QMenu menu;
    QList<QAction*> actions;
    for (const QString& item : items) {
        // A "-" item becomes a separator but still takes a place in actions as a null entry, so
        // returned indexes count separators: for {"Apri", "-", "Esci"}, choosing "Esci" gives 2.
        if (item == QLatin1String("-")) { menu.addSeparator(); actions.append(nullptr); }
        else actions.append(menu.addAction(item));
    }
    QAction* chosen = menu.exec(globalPos);
    // A dismissed menu gives -1.
    return chosen ? int(actions.indexOf(chosen)) : -1;
}

void DesktopUi::openUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void DesktopUi::quit(int code) {
    QCoreApplication::exit(code);
    // exit() only asks the event loop to stop; std::exit then ends the process at once, so quit
    // never returns.
    std::exit(code);
}

// The title is dropped; only the text is written, one line per message.
void ConsoleUi::message(const QString& text, const QString&) { QTextStream(stderr) << text << "\n"; }

} // namespace fw
