/*
 * Builds the two shared menus once, in the single MenuUpdSQL instance, and places them in the menu
 * bar of each window that calls install. Untitled0 and Untitled1 create the menus and their
 * actions through makeItem, and each entry gets an objectName so that item and menu can find it by
 * name. The edit items belong to no window: each one calls runEdit, which looks up the focused
 * text control at that moment and invokes the matching slot on it. Before the edit menu opens,
 * updateEditItems enables each item from that control's state and the clipboard; when the menu
 * closes, all its items are enabled again.
 */
#include "shell/menuupdsql.h"

#include "framework/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Object name given to the instance and to each bar that install fills; install checks it to tell
// a bar it has already filled from a fresh one.
const char* const kBarName = "MenuUpdSQL";

// The text control behind the focus: a line edit (also the one inside an
// editable combo box), a rich or a plain text area.
struct FocusedText {
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;
    // At most one pointer is set, because the three classes do not derive from one another; any()
    // is false when the focus is on no text control.
    bool any() const { return line || rich || plain; }
};

FocusedText focusedText() {
    FocusedText t;
    QWidget* w = QApplication::focusWidget();
    if (!w) return t;
    // A focused combo box is replaced by its line edit; lineEdit() is null for a combo that is not
    // editable, and the next check then returns an empty result.
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    if (!w) return t;
    t.line = qobject_cast<QLineEdit*>(w);
    t.rich = qobject_cast<QTextEdit*>(w);
    t.plain = qobject_cast<QPlainTextEdit*>(w);
    return t;
}

} // namespace

MenuUpdSQL* MenuUpdSQL::instance() {
    // Built once and kept until the program ends.
    static MenuUpdSQL* bar = new MenuUpdSQL();
    return bar;
}

// Both menus are built here, so item, menu and install always find non-null menu pointers.
MenuUpdSQL::MenuUpdSQL() {
    setObjectName(QString::fromLatin1(kBarName));
    Untitled0();
    Untitled1();
}

// The menus have no QObject parent and addMenu does not take ownership, so they are deleted here
// and not by any bar that shows them.
MenuUpdSQL::~MenuUpdSQL() {
    delete m_fileMenu;
    delete m_editMenu;
}

// Each action is parented to this object, not to the menu, and is appended to the menu. The
// caption "-" makes a separator, which keeps its name but gets no text or shortcut. PortableText
// reads shortcuts written as "Ctrl+Q".
QAction* MenuUpdSQL::makeItem(QMenu* menu, const QString& name, const QString& caption,
                              const QString& shortcut) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (caption == QLatin1String("-")) {
        a->setSeparator(true);
    } else {
        a->setText(caption);
        if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    }
    a->setVisible(true);
    a->setEnabled(true);
    menu->addAction(a);
    return a;
}

void MenuUpdSQL::Untitled0() {
    m_fileMenu = new QMenu(QStringLiteral("Archivio"));
    m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
    // The name also goes on the menu action, because item finds menus through their menu actions.
    m_fileMenu->menuAction()->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = makeItem(m_fileMenu, QStringLiteral("FileQuit"), QStringLiteral("Esci"),
                              QStringLiteral("Ctrl+Q"));
    // QuitRole lets the platform move the item to its own quit place, such as the application menu
    // on macOS.
    quit->setMenuRole(QAction::QuitRole);
    // Quitting goes to the UI service, not to the window that shows the bar.
    connect(quit, &QAction::triggered, this, [] { fw::ui().quit(0); });
}

void MenuUpdSQL::Untitled1() {
    m_editMenu = new QMenu(QStringLiteral("Modifica"));
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    m_editMenu->menuAction()->setObjectName(QStringLiteral("EditMenu"));
    struct Row { const char* name; const char* caption; const char* shortcut; };
    // The edit items in menu order; both "-" rows become separators and get no handler.
    const Row rows[] = {
        {"EditUndo", "Annulla", "Ctrl+Z"},
        {"UntitledMenu1", "-", ""},
        {"EditCut", "Taglia", "Ctrl+X"},
        {"EditCopy", "Copia", "Ctrl+C"},
        {"EditPaste", "Incolla", "Ctrl+V"},
        {"EditClear", "Elimina", ""},
        {"UntitledMenu0", "-", ""},
        {"EditSelectAll", "Seleziona tutto", "Ctrl+A"},
    };
    for (const Row& r : rows) {
        // The name is captured by value, so each item later tells runEdit which command it is.
        const QString name = QString::fromLatin1(r.name);
        QAction* a = makeItem(m_editMenu, name, QString::fromUtf8(r.caption),
                               QString::fromLatin1(r.shortcut));
        if (!a->isSeparator()) connect(a, &QAction::triggered, this, [this, name] { runEdit(name); });
    }
    // Automatic enabling: while the menu is open its items follow the
    // focused text control; afterwards they are all enabled again so that
    // the shortcuts reach whatever control has the focus next.
    connect(m_editMenu, &QMenu::aboutToShow, this, &MenuUpdSQL::updateEditItems);
    connect(m_editMenu, &QMenu::aboutToHide, this, [this] {
        for (QAction* a : m_editMenu->actions()) a->setEnabled(true);
    });
}

// The two menu names are checked first and return their menu actions. Any other name is searched
// among the file menu's actions, then the edit menu's, and the first match wins. For example,
// "EditCopy" is not a menu name and is not in the file menu, so it is found in the edit menu.
// Separators are found by name too.
QAction* MenuUpdSQL::item(const QString& name) const {
    if (name == QLatin1String("FileMenu")) return m_fileMenu->menuAction();
    if (name == QLatin1String("EditMenu")) return m_editMenu->menuAction();
    for (QMenu* m : {m_fileMenu, m_editMenu})
        for (QAction* a : m->actions())
            if (a->objectName() == name) return a;
    return nullptr;
}

// Only the two menu names are known here; an item name gives null.
QMenu* MenuUpdSQL::menu(const QString& name) const {
    if (name == QLatin1String("FileMenu")) return m_fileMenu;
    if (name == QLatin1String("EditMenu")) return m_editMenu;
    return nullptr;
}

// A null window gets null. A QMainWindow uses its own menu bar. Any other window reuses a direct
// child bar that already carries kBarName, or else gets a new bar, set as its layout's menu bar
// or, without a layout, placed at the top edge at the bar's hint height.
QMenuBar* MenuUpdSQL::install(QWidget* window) {
    if (!window) return nullptr;
    MenuUpdSQL* self = instance();
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        bar = main->menuBar();
    } else {
        bar = window->findChild<QMenuBar*>(QString::fromLatin1(kBarName), Qt::FindDirectChildrenOnly);
        if (!bar) {
            bar = new QMenuBar(window);
            if (window->layout()) {
                window->layout()->setMenuBar(bar);
            } else {
                bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
            }
        }
    }
    // A bar that already carries the name was filled earlier and is returned untouched. Any other
    // bar loses its old entries before the shared menus go in.
    if (bar->objectName() == QLatin1String(kBarName)) return bar;
    bar->clear();
    bar->setObjectName(QString::fromLatin1(kBarName));
    // The same two menus serve every bar: nothing is built twice.
    bar->addMenu(self->m_fileMenu);
    bar->addMenu(self->m_editMenu);
    return bar;
}

// Reads undo, selection, read-only state and emptiness from the focused control. With no text
// control, all four stay false and every edit item is disabled while the menu is open. For
// example, a read-only line edit with selected text enables only Copy and Select all.
void MenuUpdSQL::updateEditItems() {
    const FocusedText t = focusedText();
    bool undo = false, selection = false, editable = false, hasText = false;
    if (t.line) {
        undo = t.line->isUndoAvailable();
        selection = t.line->hasSelectedText();
        editable = !t.line->isReadOnly();
        hasText = !t.line->text().isEmpty();
    } else if (t.rich) {
        undo = t.rich->document()->isUndoAvailable();
        selection = t.rich->textCursor().hasSelection();
        editable = !t.rich->isReadOnly();
        hasText = !t.rich->document()->isEmpty();
    } else if (t.plain) {
        undo = t.plain->document()->isUndoAvailable();
        selection = t.plain->textCursor().hasSelection();
        editable = !t.plain->isReadOnly();
        hasText = !t.plain->document()->isEmpty();
    }
    const QClipboard* cb = QApplication::clipboard();
    const bool canPaste = cb && !cb->text().isEmpty();
    item(QStringLiteral("EditUndo"))->setEnabled(editable && undo);
    item(QStringLiteral("EditCut"))->setEnabled(editable && selection);
    item(QStringLiteral("EditCopy"))->setEnabled(selection);
    item(QStringLiteral("EditPaste"))->setEnabled(editable && canPaste);
    item(QStringLiteral("EditClear"))->setEnabled(editable && selection);
    item(QStringLiteral("EditSelectAll"))->setEnabled(hasText);
}

// Does nothing when no text control has the focus.
void MenuUpdSQL::runEdit(const QString& name) {
    const FocusedText t = focusedText();
    if (!t.any()) return;
    if (name == QLatin1String("EditClear")) {
        // Removes the selection without touching the clipboard.
        if (t.line) {
            // A line edit's del removes the character after the cursor when nothing is selected,
            // which is why the selection is checked first.
            if (!t.line->isReadOnly() && t.line->hasSelectedText()) t.line->del();
        } else if (t.rich) {
            // The copied cursor still edits the control's document, and removeSelectedText does
            // nothing when there is no selection.
            if (!t.rich->isReadOnly()) t.rich->textCursor().removeSelectedText();
        } else if (!t.plain->isReadOnly()) {
            t.plain->textCursor().removeSelectedText();
        }
        return;
    }
    QObject* target = t.line ? static_cast<QObject*>(t.line)
                     : t.rich ? static_cast<QObject*>(t.rich)
                              : static_cast<QObject*>(t.plain);
    const char* slot = nullptr;
    // All three control classes have slots with these names, so one invokeMethod call by name
    // serves whichever class has the focus. An unknown name leaves slot null and nothing is
    // called.
    if (name == QLatin1String("EditUndo")) slot = "undo";
    else if (name == QLatin1String("EditCut")) slot = "cut";
    else if (name == QLatin1String("EditCopy")) slot = "copy";
    else if (name == QLatin1String("EditPaste")) slot = "paste";
    else if (name == QLatin1String("EditSelectAll")) slot = "selectAll";
    if (slot) QMetaObject::invokeMethod(target, slot);
}
