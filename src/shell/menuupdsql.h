#pragma once
// The small menu bar that the secondary windows share: "Archivio" with the
// quit command and "Modifica" with the text-editing commands.
//
// One instance holds the two menus and their actions for the life of the
// program. A window shows them by calling MenuUpdSQL::install(this) in its
// layout step: a QMainWindow gets them in its menu bar, any other window in
// a menu bar on top of its layout (or at its top edge when it has none).
// No window handles these commands itself: "Esci" quits the program and the
// edit commands act on the text control that has the focus.
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuUpdSQL : public QObject {
    Q_OBJECT
public:
    // The shared instance, built on first use.
    static MenuUpdSQL* instance();

    // Gives a window a menu bar showing the shared menus; returns that bar.
    // Calling it again for the same window returns the bar it already has.
    static QMenuBar* install(QWidget* window);

    // The menus and items by name (FileMenu, FileQuit, EditMenu, EditUndo,
    // UntitledMenu1, EditCut, EditCopy, EditPaste, EditClear, UntitledMenu0,
    // EditSelectAll). The menus are reached as their menu actions; null for
    // an unknown name.
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;

    QMenu* FileMenu() const { return m_fileMenu; }
    QMenu* EditMenu() const { return m_editMenu; }

private:
    MenuUpdSQL();
    ~MenuUpdSQL() override;
    void Untitled0();
    void Untitled1();
    QAction* makeItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut);
    void updateEditItems();
    void runEdit(const QString& name);

    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
};

// The read-only accessors of the shared bar's items, for every window that
// shows it: a window derives from this class to have FileQuit(), EditCut()
// and the others by name.
class MenuUpdSQLItems {
public:
    QMenu* FileMenu() const { return MenuUpdSQL::instance()->FileMenu(); }
    QAction* FileQuit() const { return item("FileQuit"); }
    QMenu* EditMenu() const { return MenuUpdSQL::instance()->EditMenu(); }
    QAction* EditUndo() const { return item("EditUndo"); }
    QAction* UntitledMenu1() const { return item("UntitledMenu1"); }
    QAction* EditCut() const { return item("EditCut"); }
    QAction* EditCopy() const { return item("EditCopy"); }
    QAction* EditPaste() const { return item("EditPaste"); }
    QAction* EditClear() const { return item("EditClear"); }
    QAction* UntitledMenu0() const { return item("UntitledMenu0"); }
    QAction* EditSelectAll() const { return item("EditSelectAll"); }

private:
    static QAction* item(const char* name) { return MenuUpdSQL::instance()->item(QString::fromLatin1(name)); }
};
