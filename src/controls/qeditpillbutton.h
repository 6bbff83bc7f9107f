#pragma once
// The pill-shaped command button of the program's windows: a caption, an
// optional coloured dot at its left end and an optional popup menu of rows
// (text, icon, tag; "-" for a divider). It paints itself from twelve shared
// slices and tracks the mouse itself: a click raises ButtonAction, a row
// chosen from the menu raises MenuAction.
#include "controls/qeditcontrol.h"

#include <QAction>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QEDITpillButton;

// A menu item that knows its button; a host may keep one in the button's
// legacyMenu. Its action does nothing.
class QEDITpillButtonCMM : public QAction {
    Q_OBJECT
public:
    explicit QEDITpillButtonCMM(QObject* owner = nullptr) : QAction(owner) {}
    QPointer<QEDITpillButton> parent;
    virtual bool Event_Action() { return false; }
};

class QEDITpillButton : public QEDITcontrol {
    Q_OBJECT
public:
    explicit QEDITpillButton(QWidget* parent = nullptr);

    // Popup menu rows; every index runs from 0 to ListCount() (the last
    // index, -1 with no rows); indexes outside are ignored.
    void AddRow(const QString& text, const QImage& icon = QImage(), const QVariant& tag = QVariant());
    void InsertRow(int index, const QString& text, const QImage& icon = QImage(), const QVariant& tag = QVariant());
    void AddDivider();
    void InsertDivider(int index);
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const { return int(mList.size()) - 1; }
    void RemoveRow(int index);
    QImage Icon(int index) const;
    void setIcon(int index, const QImage& icon);
    QVariant RowTag(int index) const;
    void setRowTag(int index, const QVariant& tag);

    QString caption() const { return mCaption; }
    void setCaption(const QString& text);
    bool hasMenu() const { return mHasmenu; }
    void setHasMenu(bool on);
    bool hasColorDot() const { return pHasColoredDot; }
    void setHasColorDot(bool on);
    QColor DotColor() const { return pDotColor; }
    void setDotColor(const QColor& c);
    int menuX = 0;
    int menuY = 0;
    QPointer<QEDITpillButtonCMM> legacyMenu;

    // Raises MenuAction with the text and no tag.
    void MenuLegacy(const QString& text);
    // A picture of the shared cache (null before the first button opened or
    // for an unknown key).
    static QImage CachedImage(const QString& key);
    // The path under which a picture file of the button is opened.
    static QString pictureFile(const QString& fileName);
    double version() const { return 2.5; }
    // Raises ButtonAction at once; the look does not change.
    void Push();

    // 0 normal, 1 pressed.
    int state() const { return m_state; }
    bool Dragging() const { return m_dragging; }
    // Where the menu opens for a press at the given global mouse position:
    // (menuX, menuY) in the button's coordinates when either is set.
    QPoint menuPosition(const QPoint& mouseGlobal) const;

    void ensureOpened();
    QSize sizeHint() const override { return QSize(120, 18); }

signals:
    void Open();
    void ButtonAction();
    void MenuAction(const QString& text, const QVariant& tag);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

    void Event_Open();
    bool Event_MouseDown(int x, int y, const QPoint& globalPos);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);

private:
    QStringList Menu() const;
    static void LoadResources();
    QImage renderButton() const;
    void renderCaption(QPainter& g, int height) const;
    void renderColorDot(QPainter& g) const;
    bool validIndex(int index) const { return index >= 0 && index <= ListCount(); }

    QString mCaption;
    int m_state = 0;
    bool mHasmenu = false;
    QStringList mList;
    QList<QImage> mIcon;
    QList<QVariant> mTag;
    bool m_dragging = false;
    bool m_pressHandled = false;
    bool pHasColoredDot = false;
    QColor pDotColor = Qt::black;
    bool m_opened = false;

    static QHash<QString, QImage>* ImageCache;
};
