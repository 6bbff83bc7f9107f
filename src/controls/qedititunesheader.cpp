/*
 * Draws the column header of a QEDITitunesList and turns mouse input over it into sorting, column
 * resizing and contextual clicks. PairWith fixes the one list it serves and moves that list below
 * the bar. From then on, all drawing and hit tests read column widths, the sorted column and its
 * direction, and the border flags from the list, so the only thing kept here is the titles. The
 * event filter keeps the header's geometry and visibility in step with the list. Hovering near a
 * divider sets m_resizing; a press then starts a resize, arms a sort on the pressed column or
 * opens a menu, and the release or drag finishes it.
 */
#include "controls/qedititunesheader.h"

#include "controls/qeditituneslist.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {
// One pixel below the 18-pixel bar, so the dark line drawn under the bar at y = 18 still counts as
// bar for clicks and divider hovering.
constexpr int kBarBottom = 19;   // the pointer is in the bar while y < 19
} // namespace

QEDITitunesListHeader::QEDITitunesListHeader(QWidget* parent) : QEDITcontrol(parent) {
    // Tracking is needed so that hovering without a button reaches mouseMoveEvent, which switches
    // to the resize cursor.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void QEDITitunesListHeader::ensureOpened() {
    // The flag makes Event_Open run once, on the first show, however often the header is shown
    // again.
    if (m_opened) return;
    m_opened = true;
    Event_Open();
}

void QEDITitunesListHeader::Event_Open() {
    // Press state left from earlier input is cleared before the host hears Open.
    m_downonHeader = -1;
    emit Open();
}

void QEDITitunesListHeader::showEvent(QShowEvent* e) {
    QEDITcontrol::showEvent(e);
    ensureOpened();
}

// ---------------------------------------------------------------- pairing and titles

void QEDITitunesListHeader::PairWith(QEDITitunesList* list) {
    // Only the first list is accepted; a null list, or a call on a header that is already paired,
    // changes nothing.
    if (!list || m_target) return;
    m_target = list;
    // The header needs the list's parent so that both share one coordinate space for the geometry
    // set next.
    if (parentWidget() != list->parentWidget()) setParent(list->parentWidget());
    const QRect r = list->geometry();
    // The header takes the list's place and the list moves down by the bar: a list at (10, 20)
    // sized 300 x 200 gives a header of 299 x 200 at (10, 20) and a list of 299 x 182 at (10, 38).
    setGeometry(r.x(), r.y(), r.width() - 1, r.height());
    list->setGeometry(r.x(), r.y() + kBarHeight, r.width() - 1, r.height() - kBarHeight);
    // The list stays on top below the bar, so that its rows get the pointer.
    stackUnder(list);
    // Titles come from the list's row 0, which held the headings, with one space per column for an
    // empty list; row 0 is then removed so it no longer shows as data.
    for (int i = 0; i < list->ColumnCount(); ++i)
        m_mHeader.append(list->ListCount() == 0 ? QStringLiteral(" ") : list->Cell(0, i));
    if (list->ListCount() > 0) list->RemoveRow(0);
    // From here on, Heading and setHeading on the list go through this header's titles.
    list->setHasHeading(false);
    list->assignHeader(this);
    // From now on, moving, sizing, showing or hiding the list reaches eventFilter.
    list->installEventFilter(this);
    if (list->isVisible()) show();
    update();
}

bool QEDITitunesListHeader::eventFilter(QObject* watched, QEvent* e) {
    if (m_target && watched == m_target) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize: {
            const QRect r = m_target->geometry();
            // The header spans the list plus the bar above it: a list at y 38 that is 182 high
            // gives a header at y 20 that is 200 high.
            setGeometry(r.x(), r.y() - kBarHeight, r.width(), r.height() + kBarHeight);
            break;
        }
        case QEvent::Show: show(); break;
        case QEvent::Hide: hide(); break;
        default: break;
        }
    }
    // The event is never swallowed; the list still handles it after the header has followed.
    return QEDITcontrol::eventFilter(watched, e);
}

QString QEDITitunesListHeader::Header(int index) const {
    // Empty text for an unpaired header, or for an index outside either the list's columns or the
    // stored titles.
    if (!m_target || index < 0 || index >= m_target->ColumnCount() || index >= m_mHeader.size()) return QString();
    return m_mHeader[index];
}

void QEDITitunesListHeader::setHeader(int index, const QString& title) {
    if (!m_target || index < 0 || index >= m_target->ColumnCount()) return;
    // An index past the stored titles appends, so with 3 titles setHeader(5, title) stores the
    // title at position 3.
    if (index < m_mHeader.size()) m_mHeader[index] = title;
    else m_mHeader.append(title);
    update();
}

int QEDITitunesListHeader::ColumnLeft(int i) const {
    if (!m_target) return 0;
    int s = 0;
    // Sums the widths of columns 0 through i: with widths 100, 80, 60, ColumnLeft(1) is 180, the
    // right edge of column 1; an index past the last column gives the total.
    for (int c = 0; c <= i && c < m_target->ColumnCount(); ++c) s += m_target->WidthActual(c);
    return s;
}

int QEDITitunesListHeader::totalWidth() const {
    // The right edge of the last column marks the end of the area where a bar click can arm a
    // sort.
    return m_target ? ColumnLeft(m_target->ColumnCount() - 1) : 0;
}

int QEDITitunesListHeader::headerAtX(int x) const {
    if (!m_target) return 0;
    int edge = 0;
    // Takes the first column whose running right edge passes x: with widths 100, 80, x = 150 gives
    // column 1, and x = 100 also gives column 1, because an edge equal to x does not count.
    for (int c = 0; c < m_target->ColumnCount(); ++c) {
        edge += m_target->WidthActual(c);
        if (edge > x) {
            // A column without width steps back to the nearest column on its left that has one.
            int candidate = c;
            while (candidate >= 0 && m_target->WidthActual(candidate) <= 0) --candidate;
            // Left of a hidden first column: the first column still counts.
            return std::max(0, candidate);
        }
    }
    return 0;
}

// ---------------------------------------------------------------- painting

void QEDITitunesListHeader::gradient(QPainter& g, int x, int y, int width, int height, const QColor& start,
                                     const QColor& end, const QColor& lineColour) {
    // Row i mixes the colours by i / height: for height 18, row 0 is pure start, row 9 is halfway
    // and row 18 is pure end.
    for (int i = 0; i <= height; ++i) {
        const double a = double(i) / height;
        const double b = double(height - i) / height;
        const int r = int(end.red() * a + start.red() * b);
        const int gg = int(end.green() * a + start.green() * b);
        const int bl = int(end.blue() * a + start.blue() * b);
        g.setPen(QColor(r, gg, bl));
        g.drawLine(x, y + i, x + width, y + i);
    }
    // The line colour goes over the first row last, as a top highlight.
    g.setPen(lineColour);
    g.drawLine(x, y, x + width, y);
}

void QEDITitunesListHeader::gDrawHeaderBar(QPainter& g) {
    // The gradient covers rows 0 to 18, so its last row lies where gDrawBorder later draws the
    // dark separating line.
    gradient(g, 0, 0, width(), kBarHeight, QColor(0xDB, 0xDB, 0xDB), QColor(0xBB, 0xBB, 0xBB), QColor(0xDB, 0xDB, 0xDB));
}

void QEDITitunesListHeader::gDrawDividers(QPainter& g) {
    int s = 0;
    // Each divider is a dark line on the column's right edge with a light line one pixel right of
    // it; a hidden column does not advance s, so its divider falls on the previous one.
    for (int k = 1; k <= m_target->ColumnCount(); ++k) {
        const int w = m_target->WidthActual(k - 1);
        if (w > 0) s += w;
        g.setPen(QColor(0xA5, 0xA5, 0xA5));
        g.drawLine(s, 0, s, 17);
        g.setPen(QColor(0xD9, 0xD9, 0xD9));
        g.drawLine(s + 1, 0, s + 1, 17);
    }
}

void QEDITitunesListHeader::gDrawSelected(QPainter& g) {
    const int o = m_target->SortedColumn();
    // Nothing is highlighted when the sorted column is out of range or hidden.
    if (o < 0 || o >= m_target->ColumnCount() || m_target->WidthActual(o) <= 0) return;
    const int w = m_target->WidthActual(o);
    // x0 is one pixel right of the dark divider line at the column's left edge.
    int x0 = 1;
    for (int c = 0; c < o; ++c) x0 += m_target->WidthActual(c);
    // The blue highlight is drawn only while the window is active; the triangle below is drawn
    // either way.
    if (isActiveWindow()) {
        gradient(g, x0, 0, w - 1, kBarHeight, QColor(0xC4, 0xCF, 0xDB), QColor(0x81, 0x93, 0xAE), QColor(0xC4, 0xCF, 0xDB));
        // One-pixel gradients shade the column's left edge (skipped for the first column) and
        // darken its right edge.
        if (o > 0)
            gradient(g, x0, 0, 0, kBarHeight, QColor(0xCD, 0xD6, 0xE0), QColor(0x94, 0xA3, 0xB9), QColor(0xCD, 0xD6, 0xE0));
        gradient(g, x0 + w - 1, 0, 0, kBarHeight, QColor(0x8F, 0x97, 0x9F), QColor(0x5E, 0x6B, 0x7E), QColor(0x8F, 0x97, 0x9F));
    }
    const int r = x0 + w;
    const int dir = m_target->ColumnSortDirection(o);
    QPolygon tri;
    // Direction 1 draws a triangle pointing down and -1 one pointing up, spanning 5 to 13 pixels
    // left of the column's right edge; any other direction draws none.
    if (dir == 1) tri << QPoint(r - 13, 6) << QPoint(r - 9, 13) << QPoint(r - 5, 6);
    else if (dir == -1) tri << QPoint(r - 13, 13) << QPoint(r - 9, 6) << QPoint(r - 5, 13);
    else return;
    g.setPen(QColor(0x33, 0x37, 0x3C));
    g.setBrush(QColor(0x33, 0x37, 0x3C));
    g.drawPolygon(tri);
    // The brush is cleared so later drawing with this painter is not filled.
    g.setBrush(Qt::NoBrush);
}

void QEDITitunesListHeader::gDrawTitles(QPainter& g) {
    const QFont f = smallSystemFont(true);
    g.setFont(f);
    const QFontMetrics fm(f);
    int e = 0;
    for (int i = 0; i < m_mHeader.size() && i < m_target->ColumnCount(); ++i) {
        const int w = m_target->WidthActual(i);
        // Columns of 2 pixels or less are skipped without adding to e, so e sums only the wider
        // columns.
        if (w <= 2) continue;
        e += w;
        // Titles are elided to the width less 20 pixels, which keeps them clear of the sort
        // triangle; a column 20 pixels wide or less gets no title.
        if (w - 20 <= 0) continue;
        const QString title = fm.elidedText(Header(i), Qt::ElideRight, w - 20);
        const int x = e - w + 5;
        g.setPen(QColor(0xC1, 0xBF, 0xBF));
        // A light copy one pixel lower, under the black text, gives an engraved look.
        g.drawText(x, 14, title);
        g.setPen(QColor(0x00, 0x00, 0x00));
        g.drawText(x, 13, title);
    }
}

void QEDITitunesListHeader::gDrawBorder(QPainter& g) {
    const int w = width(), h = height();
    g.setPen(m_target->BorderColor());
    if (m_target->LeftBorder()) g.drawLine(0, 0, 0, h);
    if (m_target->RightBorder()) g.drawLine(w - 1, 0, w - 1, h);
    if (m_target->TopBorder()) g.drawLine(0, 0, w, 0);
    if (m_target->BottomBorder()) g.drawLine(0, h - 1, w, h - 1);
    g.setPen(QColor(0x55, 0x55, 0x55));
    // The dark line at y = 18 separates the bar from the list below it.
    g.drawLine(1, kBarHeight, w - 2, kBarHeight);
}

void QEDITitunesListHeader::paintEvent(QPaintEvent*) {
    if (!m_target || width() <= 0 || height() <= 0) return;
    // Composed off screen and put on the screen in one draw.
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    // A fresh QImage is uninitialised, so it is cleared before any drawing.
    picture.fill(Qt::transparent);
    {
        QPainter g(&picture);
        // Paint order matters: the selection covers the dividers, titles go over the selection,
        // and borders come last.
        gDrawHeaderBar(g);
        gDrawDividers(g);
        gDrawSelected(g);
        gDrawTitles(g);
        gDrawBorder(g);
    }
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

// ---------------------------------------------------------------- mouse

bool QEDITitunesListHeader::Event_MouseDown(int x, int y, bool contextual) {
    if (!m_target) return false;
    // The pressed column is recorded first so that the release and any drag can compare against
    // it.
    m_downonHeader = headerAtX(x);
    if (contextual) {
        // In the bar this opens the column menu; below it, the list's host is told. Returning
        // false makes the release and any drag be ignored.
        if (y < kBarBottom) m_target->ContextualHeaderClick(headerAtX(x));
        else m_target->callContextualClick(headerAtX(x));
        return false;
    }
    // m_resizing was set by the last hover over a divider; the press only records where the drag
    // starts.
    if (m_resizing) {
        m_mouseDownX = x;
        return true;
    }
    // A plain press arms a sort only inside the bar and left of the last column's edge; returning
    // true lets the release reach Event_MouseUp.
    if (x > 0 && x < totalWidth() && y > 0 && y < kBarBottom) {
        m_downonHeader = headerAtX(x);
        return true;
    }
    return false;
}

void QEDITitunesListHeader::Event_MouseUp(int x, int) {
    if (!m_resizing) {
        // The sort runs only when press and release fall on the same column, so sliding off a
        // title cancels it; sorting the same column again flips its direction.
        if (headerAtX(x) == m_downonHeader) m_target->SortByColumn(m_downonHeader);
        update();
    }
    m_resizing = false;
    m_downonHeader = -1;
}

void QEDITitunesListHeader::Event_MouseMove(int x, int y) {
    if (!m_target || !m_target->ColumnsResizable()) return;
    // Only the dividers between columns count; the last column's right edge is left out. The hot
    // zone is the two pixels right of each edge: with widths 100, 80, x of 101 or 102 over the bar
    // arms a resize of column 0.
    for (int i = 0; i <= m_target->ColumnCount() - 2; ++i) {
        const int r = ColumnLeft(i);
        if (r < x && x < r + 3 && (y < kBarBottom || m_target->useVerticalDividers())) {
            setCursor(Qt::SplitHCursor);
            m_resizing = true;
            return;
        }
    }
    // Away from every divider, the state and the cursor are reset, so a press there sorts instead.
    m_resizing = false;
    setCursor(Qt::ArrowCursor);
}

void QEDITitunesListHeader::Event_MouseDrag(int x, int) {
    // The hot zone lies just inside the column right of the divider, so the press recorded that
    // column, and d is the column whose right edge was grabbed; a press at x 101 with widths 100,
    // 80 gives d = 0.
    const int d = m_downonHeader - 1;
    bool changed = false;
    // Column 0 starts at x 0, so its width becomes the pointer's x itself: dragging to 120 makes
    // it 120 wide.
    if (m_resizing && d == 0 && m_target->WidthActual(0) >= 0) {
        m_target->setWidthActual(0, x);
        changed = true;
    } else if (m_resizing && d > 0 && m_target->WidthActual(d) >= 0) {
        // A column is never dragged narrower than nothing.
        m_target->setWidthActual(d, std::max(0, m_target->WidthActual(d) + x - m_mouseDownX));
        changed = true;
    }
    if (changed) update();
    // The drag start moves with each step, so other columns change by each step's difference only.
    m_mouseDownX = x;
}

void QEDITitunesListHeader::Event_MouseExit() {
    if (m_target) setCursor(Qt::ArrowCursor);
}

void QEDITitunesListHeader::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Right-button presses are contextual; whether the press was taken decides if the release and
    // drag are handled.
    m_pressAccepted = Event_MouseDown(p.x(), p.y(), e->button() == Qt::RightButton);
}

void QEDITitunesListHeader::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressAccepted) return;
    m_pressAccepted = false;
    const QPoint p = e->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void QEDITitunesListHeader::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // With a button held, a move is a drag, handled only after an accepted press; without one it
    // is a hover that updates the resize state.
    if (e->buttons() != Qt::NoButton) {
        if (m_pressAccepted) Event_MouseDrag(p.x(), p.y());
        return;
    }
    Event_MouseMove(p.x(), p.y());
}

void QEDITitunesListHeader::leaveEvent(QEvent* e) {
    QEDITcontrol::leaveEvent(e);
    Event_MouseExit();
}
