#pragma once
// The drawn column header of a QEDITitunesList. Once paired with a list it
// takes the list's place, moves the list down below its 18-pixel bar and
// replaces the list's own heading: a grey gradient bar with the titles,
// divider lines, the sorted column highlighted with a direction triangle and
// border lines. A click on a title sorts, a divider can be dragged, and a
// contextual click opens the column menu (in the bar) or is handed to the
// list's host (below it). Unpaired, it draws nothing and ignores the mouse.
#include "controls/qeditcontrol.h"

#include <QPointer>
#include <QStringList>

class QEDITitunesList;

class QEDITitunesListHeader : public QEDITcontrol {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 18;

    explicit QEDITitunesListHeader(QWidget* parent = nullptr);

    // Pairs with the list once; a second pairing is refused.
    void PairWith(QEDITitunesList* list);
    QString Header(int index) const;
    void setHeader(int index, const QString& title);
    double version() const { return 2.5; }

    // The column under an x position (0 beyond the last column).
    int headerAtX(int x) const;
    // The x of the right edge of column i.
    int ColumnLeft(int i) const;

    QEDITitunesList* target() const { return m_target; }
    int downonHeader() const { return m_downonHeader; }
    int mouseDownX() const { return m_mouseDownX; }
    bool resizing() const { return m_resizing; }

    // Opens the header if it has not been opened (done by the first show).
    void ensureOpened();

    // Linear gradient of height + 1 lines from start to end, then a line in
    // lineColour over the first one.
    static void gradient(class QPainter& g, int x, int y, int width, int height, const QColor& start,
                         const QColor& end, const QColor& lineColour);

signals:
    void Open();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Keeps the header over the list when the window moves or sizes the list.
    bool eventFilter(QObject* watched, QEvent* e) override;

    bool Event_MouseDown(int x, int y, bool contextual);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseExit();
    void Event_Open();

private:
    void gDrawHeaderBar(QPainter& g);
    void gDrawDividers(QPainter& g);
    void gDrawSelected(QPainter& g);
    void gDrawTitles(QPainter& g);
    void gDrawBorder(QPainter& g);
    int totalWidth() const;

    QPointer<QEDITitunesList> m_target;
    QStringList m_mHeader;
    int m_downonHeader = -1;
    int m_mouseDownX = 0;
    bool m_resizing = false;
    bool m_pressAccepted = false;
    bool m_opened = false;
};
