#pragma once
// The menu bar of the main window: ten top menus, their submenus and one
// item for every command. Every entry carries its name as objectName (the
// menus through their menu action), so that the main window finds any entry
// by name and routes each item to its handler "_<name>_Action".
#include <QList>
#include <QMenuBar>
#include <QString>

class QAction;
class QMenu;

class MenuMain : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuMain(QWidget* parent = nullptr);

    // The shared instance, created on first use. The main window takes it as
    // its menu bar (and owns it from then on).
    static MenuMain* instance();

    // The first entry of that name in the order of the tree (a menu is
    // reached through its menu action); null for an unknown name.
    QAction* item(const QString& name) const;
    // Every entry below the bar, depth first in the order of the tree.
    QList<QAction*> entries() const;

    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void Untitled6();
    void Untitled7();
    void Untitled8();
    void Untitled9();

private:
    QMenu* addTopMenu(const QString& name, const QString& caption, bool autoEnable);
    QMenu* addSubMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* parent, const QString& name, const QString& caption, bool autoEnable = true);
    QAction* addSeparator(QMenu* parent, const QString& name);
};

// Empties an entry (a top menu, a submenu or a single item) of everything
// below it and hides it. The entry itself stays in its parent, hidden.
void nascondiMenu(QAction* item);
