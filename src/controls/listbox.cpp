/*
 * Implements a scrollable table of rows and columns that the widget draws itself, on top of
 * QAbstractScrollArea. Rows live in m_rows as cell lists that may be shorter than the column
 * count. Reads fill that gap with a shared default cell, and writes through the mutable cellPtr
 * pad the row. Every change ends in contentChanged, which asks for one repaint and queues one
 * scroll-bar update for the next event-loop pass. paintEvent draws the visible rows from the
 * scroll bar values and then the heading. The mouse and key handlers turn positions into rows and
 * columns, offer each action to the Event_* hooks first, and otherwise change the selection, the
 * sorting or the column widths themselves.
 */
#include "controls/listbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {
// Returned by reference from RowCells for rows out of range; as a namespace-scope constant it
// outlives every caller's reference.
const ListBox::RowData kNoCells;
// Stands in for cells a row does not store, and supplies the default field values in the
// accessors.
const ListBox::CellData kDefaultCell;
// Horizontal padding in pixels between a cell's edge and its text or check box, kept on both
// sides.
constexpr int kTextInset = 3;
// Half-width in pixels of the zone around a column's right edge that starts a resize: for width
// 100 and no scroll, x from 97 to 103 hits.
constexpr int kDividerGrab = 3;
} // namespace

ListBox::ListBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Mouse tracking lets mouseMoveEvent see moves with no button held, which the divider cursor
    // and Event_MouseMove depend on.
    viewport()->setMouseTracking(true);
    QFontMetrics fm(font());
    // Font height plus 4, never below 18: a 16-pixel font gives 20, a 12-pixel one gives 18; the
    // heading takes the same height.
    m_rowHeight = std::max(18, fm.height() + 4);
    m_headingHeight = m_rowHeight;
}

ListBox::~ListBox() = default;

// ---------------------------------------------------------------- rows

void ListBox::AddRow(const QString& text) {
    Row r;
    // With no columns the row stores no cells; otherwise only the first cell is stored and the
    // rest read as defaults.
    if (!m_columns.empty()) {
        r.cells.resize(1);
        r.cells[0].text = text;
    }
    m_rows.push_back(std::move(r));
    contentChanged();
}

void ListBox::AddRow(const QStringList& texts) {
    Row r;
    // Texts past the column count are dropped: 5 texts on a 3-column list store 3 cells, while
    // fewer texts leave the row short.
    const int n = std::min<int>(int(texts.size()), ColumnCount());
    r.cells.resize(n);
    CellData* cells = r.cells.data();
    for (int c = 0; c < n; ++c) cells[c].text = texts[c];
    m_rows.push_back(std::move(r));
    contentChanged();
}

void ListBox::AddRowCells(const RowData& cells, bool selected) {
    Row r;
    r.cells = cells;
    if (int(r.cells.size()) > ColumnCount()) r.cells.resize(ColumnCount());
    r.selected = selected;
    m_rows.push_back(std::move(r));
    contentChanged();
}

void ListBox::InsertRow(int row, const QString& text) {
    // Out-of-range positions clamp: -5 inserts at the top, and anything past the end appends.
    if (row < 0) row = 0;
    if (row > ListCount()) row = ListCount();
    Row r;
    if (!m_columns.empty()) {
        r.cells.resize(1);
        r.cells[0].text = text;
    }
    m_rows.insert(m_rows.begin() + row, std::move(r));
    contentChanged();
}

void ListBox::RemoveRow(int row) {
    if (row < 0 || row >= ListCount()) return;
    m_rows.erase(m_rows.begin() + row);
    contentChanged();
}

void ListBox::DeleteAllRows() {
    m_rows.clear();
    // The shift-click anchor is a row index, so it cannot outlive the rows.
    m_anchorRow = -1;
    contentChanged();
}

QVariant ListBox::RowTag(int row) const {
    return (row >= 0 && row < ListCount()) ? m_rows[size_t(row)].tag : QVariant();
}

void ListBox::setRowTag(int row, const QVariant& tag) {
    if (row >= 0 && row < ListCount()) m_rows[size_t(row)].tag = tag;
}

// ---------------------------------------------------------------- cells

const ListBox::CellData* ListBox::cellPtr(int row, int column) const {
    // Null only for a row or column outside the list; a column inside the list but past the row's
    // stored cells yields the shared default cell, so readers get defaults without the row
    // growing.
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount()) return nullptr;
    const RowData& cells = m_rows[size_t(row)].cells;
    return column < cells.size() ? &cells.at(column) : &kDefaultCell;
}

ListBox::CellData* ListBox::cellPtr(int row, int column) {
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount()) return nullptr;
    RowData& cells = m_rows[size_t(row)].cells;
    // Pads the row with default cells up to the column: a row storing 2 cells that is written at
    // column 4 grows to 5. The repaint is requested before the caller writes; painting runs later.
    if (column >= cells.size()) cells.resize(column + 1);
    contentChanged();
    return &cells[column];
}

// Each expansion makes a getter that reads one CellData field through the const lookup (the
// default value when out of range), and a setter that writes it through the mutable lookup,
// converting the argument to the field's own type, qint8 for type, alignment and borders.
#define LISTBOX_CELL_ACCESSORS(Name, setName, Type, field)                          \
    Type ListBox::Name(int row, int column) const {                                 \
        const CellData* c = cellPtr(row, column);                                   \
        return c ? Type(c->field) : Type(kDefaultCell.field);                       \
    }                                                                               \
    void ListBox::setName(int row, int column, Type value) {                        \
        if (CellData* c = cellPtr(row, column)) c->field = decltype(c->field)(value); \
    }

LISTBOX_CELL_ACCESSORS(CellType, setCellType, int, type)
LISTBOX_CELL_ACCESSORS(CellCheck, setCellCheck, bool, check)
LISTBOX_CELL_ACCESSORS(CellAlignment, setCellAlignment, int, alignment)
LISTBOX_CELL_ACCESSORS(CellAlignmentOffset, setCellAlignmentOffset, int, alignmentOffset)
LISTBOX_CELL_ACCESSORS(CellBold, setCellBold, bool, bold)
LISTBOX_CELL_ACCESSORS(CellItalic, setCellItalic, bool, italic)
LISTBOX_CELL_ACCESSORS(CellUnderline, setCellUnderline, bool, underline)
LISTBOX_CELL_ACCESSORS(CellBorderTop, setCellBorderTop, int, borderTop)
LISTBOX_CELL_ACCESSORS(CellBorderLeft, setCellBorderLeft, int, borderLeft)
LISTBOX_CELL_ACCESSORS(CellBorderRight, setCellBorderRight, int, borderRight)
LISTBOX_CELL_ACCESSORS(CellBorderBottom, setCellBorderBottom, int, borderBottom)
#undef LISTBOX_CELL_ACCESSORS

QString ListBox::Cell(int row, int column) const {
    const CellData* c = cellPtr(row, column);
    return c ? c->text : QString();
}

void ListBox::setCell(int row, int column, const QString& text) {
    if (CellData* c = cellPtr(row, column)) c->text = text;
}

QVariant ListBox::CellTag(int row, int column) const {
    const CellData* c = cellPtr(row, column);
    return c ? c->tag : QVariant();
}

void ListBox::setCellTag(int row, int column, const QVariant& tag) {
    if (CellData* c = cellPtr(row, column)) c->tag = tag;
}

ListBox::CellData ListBox::CellAll(int row, int column) const {
    const CellData* c = cellPtr(row, column);
    // Out of range gives a newly built default cell, with the same values as kDefaultCell.
    return c ? *c : CellData();
}

void ListBox::setCellAll(int row, int column, const CellData& cell) {
    if (CellData* c = cellPtr(row, column)) *c = cell;
}

const ListBox::RowData& ListBox::RowCells(int row) const {
    return (row >= 0 && row < ListCount()) ? m_rows[size_t(row)].cells : kNoCells;
}

// ---------------------------------------------------------------- selection

bool ListBox::Selected(int row) const {
    return row >= 0 && row < ListCount() && m_rows[size_t(row)].selected;
}

void ListBox::setSelected(int row, bool on) {
    if (row < 0 || row >= ListCount()) return;
    // Change fires only on a real flip; the shift-click anchor is left as it was.
    if (m_rows[size_t(row)].selected == on) return;
    m_rows[size_t(row)].selected = on;
    contentChanged();
    emit Change();
}

int ListBox::ListIndex() const {
    // A linear scan, so with several rows selected it reports the topmost.
    for (int r = 0; r < ListCount(); ++r)
        if (m_rows[size_t(r)].selected) return r;
    return -1;
}

void ListBox::setListIndex(int row) {
    bool changed = false;
    for (int r = 0; r < ListCount(); ++r) {
        // Any row outside 0..ListCount-1, such as -1, clears every selection and the anchor.
        const bool on = (r == row);
        if (m_rows[size_t(r)].selected != on) {
            m_rows[size_t(r)].selected = on;
            changed = true;
        }
    }
    m_anchorRow = (row >= 0 && row < ListCount()) ? row : -1;
    // Reselecting the row that is already the only one selected flips nothing and stays silent.
    if (changed) {
        contentChanged();
        emit Change();
    }
}

int ListBox::SelCount() const {
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; }));
}

// ---------------------------------------------------------------- columns

void ListBox::setColumnCount(int count) {
    count = std::max(0, count);
    if (count == ColumnCount()) return;
    // Growing adds columns with the Column defaults (width 100, left aligned). Shrinking also cuts
    // each row's stored cells to the new count, and forgets a sorted column that no longer exists.
    m_columns.resize(size_t(count));
    for (Row& r : m_rows)
        if (int(r.cells.size()) > count) r.cells.resize(count);
    if (m_sortedColumn >= count) m_sortedColumn = -1;
    contentChanged();
}

int ListBox::WidthActual(int column) const {
    return (column >= 0 && column < ColumnCount()) ? m_columns[size_t(column)].width : 0;
}

void ListBox::setWidthActual(int column, int width) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].width = std::max(0, width);
    contentChanged();
}

void ListBox::setColumnWidths(const QList<int>& widths) {
    // Extra widths are ignored, and columns without a given width keep theirs. Negative widths
    // become 0, which hides the column from painting and hit tests.
    for (int c = 0; c < ColumnCount() && c < widths.size(); ++c) m_columns[size_t(c)].width = std::max(0, widths[c]);
    contentChanged();
}

int ListBox::ColumnAlignment(int column) const {
    return (column >= 0 && column < ColumnCount()) ? m_columns[size_t(column)].alignment : AlignLeft;
}

void ListBox::setColumnAlignment(int column, int alignment) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].alignment = alignment;
    contentChanged();
}

void ListBox::setHasHeading(bool on) {
    // Toggling the heading changes HeadingHeight, which moves every row's y and the number of
    // visible rows.
    m_hasHeading = on;
    contentChanged();
}

QString ListBox::Heading(int column) const {
    return (column >= 0 && column < ColumnCount()) ? m_columns[size_t(column)].heading : QString();
}

void ListBox::setHeading(int column, const QString& text) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].heading = text;
    contentChanged();
}

void ListBox::setHeadings(const QStringList& titles) {
    for (int c = 0; c < ColumnCount() && c < titles.size(); ++c) m_columns[size_t(c)].heading = titles[c];
    contentChanged();
}

void ListBox::setInitialValue(const QString& value) {
    DeleteAllRows();
    // Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF text. Example with a
    // heading: "A\tB\nx\ty\n" gives the lines "A\tB", "x\ty" and "".
    const QStringList lines = value.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The first line becomes the headings and each later line a row. Only the empty last line
        // left by a final newline is skipped; an empty line elsewhere still adds a row. Titles and
        // cells past ColumnCount are dropped, because the column count is not changed here.
        if (i == 0 && m_hasHeading) setHeadings(cells);
        else if (!(i == lines.size() - 1 && line.isEmpty())) AddRow(cells);
    }
}

// ---------------------------------------------------------------- sorting

int ListBox::ColumnSortDirection(int column) const {
    return (column >= 0 && column < ColumnCount()) ? m_columns[size_t(column)].sortDirection : 0;
}

void ListBox::setColumnSortDirection(int column, int direction) {
    if (column >= 0 && column < ColumnCount()) m_columns[size_t(column)].sortDirection = direction;
}

int ListBox::textCompare(const QString& a, const QString& b) {
    // Case-insensitive ordinal comparison; Sort's own fallback compares case-folded copies
    // instead.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

void ListBox::Sort() {
    const int column = m_sortedColumn;
    // Without a valid sorted column, or with fewer than two rows, nothing happens and beginSort is
    // not called.
    if (column < 0 || column >= ColumnCount() || m_rows.size() < 2) return;
    const bool descending = ColumnSortDirection(column) < 0;
    // The sort permutes row indices, not rows. Hooks and keys keep addressing rows by their index
    // before the sort, because m_rows is untouched until every comparison is done.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    beginSort(column);
    // The plain text comparison ignores case: the texts are folded once.
    std::vector<QString> folded(m_rows.size());
    std::vector<char> isFolded(m_rows.size(), 0);
    // Folding is lazy: only rows that actually reach a text comparison are folded, and each one
    // only once. A cell the row does not store folds as the default empty text.
    auto foldedText = [&](int r) -> const QString& {
        if (!isFolded[size_t(r)]) {
            folded[size_t(r)] = std::as_const(*this).cellPtr(r, column)->text.toCaseFolded();
            isFolded[size_t(r)] = 1;
        }
        return folded[size_t(r)];
    };
    std::vector<SortKey> keys;
    // Keys are used only when the hook answers true with exactly one key per row; otherwise the
    // per-pair path below runs.
    if (Event_SortKeys(column, keys) && keys.size() == m_rows.size()) {
        auto compare = [&](int a, int b) {
            const SortKey& ka = keys[size_t(a)];
            const SortKey& kb = keys[size_t(b)];
            // Example: keys (2.0, rank 1) and (2.0, rank 3) put the rank-1 row first. Two rank-3
            // rows with equal values compare equal and keep their order. Two rank-1 rows fall back
            // to their folded texts.
            if (ka.value != kb.value) return ka.value < kb.value ? -1 : 1;
            if (ka.rank != kb.rank) return ka.rank < kb.rank ? -1 : 1;
            if (ka.rank != 1) return 0;
            return foldedText(a).compare(foldedText(b));
        };
        // A stable merge sort over a strict weak ordering: equal rows keep their order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int r = compare(a, b);
            // Descending flips the result of each comparison rather than reversing the sorted
            // list, so equal rows keep their original order in both directions.
            return descending ? r > 0 : r < 0;
        });
    } else {
        auto compare = [&](int a, int b) {
            int result = 0;
            // The hook gets row indices from before the sort, and its answer wins whenever it
            // returns true.
            if (Event_CompareRows(a, b, column, result)) return result;
            return foldedText(a).compare(foldedText(b));
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int r = compare(a, b);
            return descending ? r > 0 : r < 0;
        });
    }
    // endSort runs after all comparisons but before the rows move.
    endSort();
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // Rows are moved into their new order, and their selection flags and tags travel with them.
    // The anchor is dropped because its index no longer names the same row.
    for (int i : order) sorted.push_back(std::move(m_rows[size_t(i)]));
    m_rows.swap(sorted);
    m_anchorRow = -1;
    contentChanged();
}

// The default hooks do nothing and claim nothing, so a plain ListBox sorts and paints by itself.
void ListBox::beginSort(int) {}
bool ListBox::Event_SortKeys(int, std::vector<SortKey>&) { return false; }
void ListBox::endSort() {}

// ---------------------------------------------------------------- hooks

bool ListBox::Event_CellBackgroundPaint(QPainter&, int, int) { return false; }
bool ListBox::Event_CellTextPaint(QPainter&, int, int, int, int) { return false; }
bool ListBox::Event_CompareRows(int, int, int, int&) { return false; }
bool ListBox::Event_HeaderPressed(int) { return false; }
bool ListBox::Event_CellClick(int, int, int, int) { return false; }
bool ListBox::Event_MouseDown(int, int) { return false; }
void ListBox::Event_MouseMove(int, int) {}
void ListBox::Event_MouseDrag(int, int) {}
void ListBox::Event_Open() {}

void ListBox::ensureOpened() {
    if (m_opened) return;
    // The flag is set before the hook, so a call back into ensureOpened from Event_Open does not
    // run the hook twice.
    m_opened = true;
    Event_Open();
}

// ---------------------------------------------------------------- geometry

void ListBox::setDefaultRowHeight(int h) {
    // The minimum of 1 keeps the divisions by m_rowHeight in visibleRows and RowFromXY away from
    // zero.
    m_rowHeight = std::max(1, h);
    m_headingHeight = m_rowHeight;
    contentChanged();
}

int ListBox::totalWidth() const {
    int w = 0;
    for (const Column& c : m_columns) w += c.width;
    return w;
}

int ListBox::visibleRows() const {
    // Example: a 200-pixel viewport with a 20-pixel heading and 20-pixel rows holds 9 full rows.
    // At least 1 is reported, even when the viewport is smaller than a row.
    return std::max(1, (viewport()->height() - HeadingHeight()) / m_rowHeight);
}

// The vertical scroll bar counts rows, not pixels: its value is the index of the top visible row.
int ListBox::ScrollPosition() const { return verticalScrollBar()->value(); }

void ListBox::setScrollPosition(int row) {
    // Refreshes the range first because a queued update may still be pending after rows were
    // added; setValue would otherwise clamp to the old range.
    updateScrollBars();
    verticalScrollBar()->setValue(row);
}

bool ListBox::Active() const {
    const QWidget* w = window();
    return w && w->isActiveWindow();
}

QRect ListBox::CellRect(int row, int column) const {
    if (column < 0 || column >= ColumnCount()) return QRect();
    // Example: widths 100 and 80 with a horizontal scroll of 30 put column 1 at x 70. Row 12, with
    // top row 10, a 20-pixel heading and 20-pixel rows, lands at y 60. Off-screen rows get a
    // computed rectangle too; only a bad column gives an empty one.
    int x = -horizontalScrollBar()->value();
    for (int c = 0; c < column; ++c) x += m_columns[size_t(c)].width;
    const int y = HeadingHeight() + (row - ScrollPosition()) * m_rowHeight;
    return QRect(x, y, m_columns[size_t(column)].width, m_rowHeight);
}

int ListBox::RowFromXY(int, int y) const {
    if (y < HeadingHeight()) return -1;
    // Example: y 65, heading 20, rows 20, top row 10 gives 10 + 45/20 = 12; the result is -1 if
    // that lies past the last row.
    const int row = ScrollPosition() + (y - HeadingHeight()) / m_rowHeight;
    return row < ListCount() ? row : -1;
}

int ListBox::ColumnFromXY(int x, int) const {
    int edge = -horizontalScrollBar()->value();
    for (int c = 0; c < ColumnCount(); ++c) {
        edge += m_columns[size_t(c)].width;
        // Zero-width columns can never be hit: with widths 100, 0 and 80 and no scroll, x 150
        // gives column 2.
        if (x < edge && m_columns[size_t(c)].width > 0) return c;
    }
    return -1;
}

void ListBox::Refresh() {
    updateScrollBars();
    // Unlike contentChanged, this repaints at once and updates the scroll bars without waiting for
    // the queue.
    viewport()->repaint();
}

void ListBox::contentChanged() {
    // Many changes in a row become one update request, until paintEvent clears the flag.
    if (!m_updatePending) {
        m_updatePending = true;
        viewport()->update();
    }
    scheduleLayout();
}

void ListBox::scheduleLayout() {
    if (m_layoutPending) return;
    // The scroll bars are brought up to date once the filling is over.
    m_layoutPending = true;
    // updateScrollBars clears the flag itself, so its direct calls from resize, show or
    // setScrollPosition also let the next change queue a fresh update.
    QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

void ListBox::updateScrollBars() {
    m_layoutPending = false;
    const int rows = visibleRows();
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // Example: 50 rows with 9 visible give a vertical range of 0 to 41, so the last page shows
    // rows 41 to 49. The horizontal range is in pixels: columns 600 wide in a 400-pixel viewport
    // scroll from 0 to 200.
    verticalScrollBar()->setRange(0, std::max(0, ListCount() - rows));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth() - viewport()->width()));
}

// ---------------------------------------------------------------- painting

void ListBox::paintHeading(QPainter& p) {
    const int h = m_headingHeight;
    const int vw = viewport()->width();
    QLinearGradient grad(0, 0, 0, h);
    grad.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
    grad.setColorAt(1, QColor(0xDC, 0xDC, 0xDC));
    p.fillRect(0, 0, vw, h, grad);
    p.setPen(QColor(0xA5, 0xA5, 0xA5));
    p.drawLine(0, h - 1, vw, h - 1);
    int x = -horizontalScrollBar()->value();
    QFontMetrics fm(p.font());
    // Centres text vertically: height 20, ascent 12 and descent 3 give baseline 14.
    const int baseline = (h + fm.ascent() - fm.descent()) / 2;
    for (int c = 0; c < ColumnCount(); ++c) {
        const int w = m_columns[size_t(c)].width;
        if (w > 0) {
            p.setPen(QColor(0xB8, 0xB8, 0xB8));
            p.drawLine(x + w - 1, 2, x + w - 1, h - 3);
            // 12 pixels beyond the insets are kept free for the sort triangle.
            QString title = fm.elidedText(m_columns[size_t(c)].heading, Qt::ElideRight, std::max(0, w - 2 * kTextInset - 12));
            p.setPen(Qt::black);
            p.drawText(x + kTextInset, baseline, title);
            if (c == m_sortedColumn) {
                const int dir = m_columns[size_t(c)].sortDirection;
                const int r = x + w - 5;
                QPolygon tri;
                // For direction 0 or 1 the triangle has a flat top and points down; for -1 it
                // points up.
                if (dir >= 0) tri << QPoint(r - 8, h / 2 - 2) << QPoint(r, h / 2 - 2) << QPoint(r - 4, h / 2 + 3);
                else tri << QPoint(r - 8, h / 2 + 3) << QPoint(r, h / 2 + 3) << QPoint(r - 4, h / 2 - 2);
                p.setBrush(QColor(0x55, 0x55, 0x55));
                p.setPen(Qt::NoPen);
                p.drawPolygon(tri);
                p.setBrush(Qt::NoBrush);
            }
        }
        x += w;
    }
}

void ListBox::paintEvent(QPaintEvent*) {
    m_updatePending = false;
    QPainter p(viewport());
    const int vw = viewport()->width();
    const int vh = viewport()->height();
    // The whole viewport is filled first, so space without cells shows the Base colour.
    p.fillRect(0, 0, vw, vh, palette().color(QPalette::Base));

    const int hx = horizontalScrollBar()->value();
    const QFont baseFont = font();
    QFontMetrics fm(baseFont);
    const int baseline = (m_rowHeight + fm.ascent() - fm.descent()) / 2;
    const QColor textColor = palette().color(QPalette::Text);
    const QColor selText = palette().color(QPalette::HighlightedText);
    const QColor highlight = palette().color(QPalette::Highlight);
    const int count = ListCount();

    int y = HeadingHeight();
    // Painting runs from the top visible row down to the viewport's bottom, including rows past
    // the data, so the background hook also sees empty rows.
    for (int row = ScrollPosition(); y < vh; ++row, y += m_rowHeight) {
        int x = -hx;
        const bool isData = row < count;
        const bool selected = isData && m_rows[size_t(row)].selected;
        for (int c = 0; c < ColumnCount(); ++c) {
            const int w = m_columns[size_t(c)].width;
            const int cx = x;
            x += w;
            if (w <= 0 || cx >= vw || cx + w <= 0) continue;
            // Hooks read this through PaintingCellSize; it is reset to empty after the loop.
            m_paintCell = QSize(w, m_rowHeight);
            // Each cell is painted translated to its own origin and clipped to it. save/restore
            // keeps a hook's pen, brush or font changes from reaching the next cell.
            p.save();
            p.translate(cx, y);
            p.setClipRect(0, 0, w, m_rowHeight);
            p.setPen(textColor);
            // The background hook runs for every cell, with data or not, before the highlight;
            // answering true only suppresses the highlight.
            const bool suppress = Event_CellBackgroundPaint(p, row, c);
            if (selected && !suppress) p.fillRect(0, 0, w, m_rowHeight, highlight);
            if (isData) {
                // The const lookup keeps painting from padding rows; it is non-null here because
                // row and column are in range.
                const CellData& cell = *std::as_const(*this).cellPtr(row, c);
                QFont f = baseFont;
                if (cell.bold || cell.italic || cell.underline) {
                    f.setBold(cell.bold);
                    f.setItalic(cell.italic);
                    f.setUnderline(cell.underline);
                }
                p.setFont(f);
                p.setPen(selected ? selText : textColor);
                int tx = kTextInset + cell.alignmentOffset;
                int boxSpace = 0;
                if (cell.type == TypeCheckbox) boxSpace = 16;
                const int align = cell.alignment != AlignDefault ? cell.alignment : m_columns[size_t(c)].alignment;
                const int avail = w - 2 * kTextInset - boxSpace;
                QFontMetrics cfm(f);
                const QString shown = cell.text.isEmpty() ? cell.text : cfm.elidedText(cell.text, Qt::ElideRight, std::max(0, avail));
                const int tw = cfm.horizontalAdvance(shown);
                // Example: width 100, no check box, text 40 wide gives avail 94. Left gives tx 3,
                // centre 3 + 27 = 30, and right 3 + 54 = 57, so right-aligned text ends 3 pixels
                // before the edge. alignmentOffset shifts all three.
                if (align == AlignCenter) tx += boxSpace + (avail - tw) / 2 + kTextInset - kTextInset;
                else if (align == AlignRight) tx += boxSpace + avail - tw;
                else tx += boxSpace;
                // A hook that answers true skips both the check box and the text; it gets tx and
                // the baseline so it can draw where the list would.
                if (!Event_CellTextPaint(p, row, c, tx, baseline)) {
                    if (cell.type == TypeCheckbox) {
                        const QPen keep = p.pen();
                        p.setPen(QColor(0x70, 0x70, 0x70));
                        p.setBrush(Qt::white);
                        // In a 20-pixel row the 10-pixel box starts at y 4; the 16 pixels of
                        // boxSpace keep the text to its right.
                        const int top = (m_rowHeight - 11) / 2;
                        p.drawRect(kTextInset, top, 10, 10);
                        if (cell.check) {
                            p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
                            p.drawLine(kTextInset + 2, top + 5, kTextInset + 4, top + 8);
                            p.drawLine(kTextInset + 4, top + 8, kTextInset + 9, top + 2);
                        }
                        p.setBrush(Qt::NoBrush);
                        p.setPen(keep);
                    }
                    if (!shown.isEmpty()) p.drawText(tx, baseline, shown);
                }
            }
            p.restore();
        }
        // Past the data, once the columns' right edge is at or left of the viewport's left edge,
        // no later row could paint a cell, so the loop ends.
        if (!isData && x <= 0) break;
    }
    m_paintCell = QSize();
    // The heading is drawn last with the widget font, into the top strip that the rows leave free.
    if (m_hasHeading) {
        p.setFont(baseFont);
        paintHeading(p);
    }
}

void ListBox::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The scroll ranges depend on the viewport size, so they are recomputed at once rather than
    // through the queue.
    updateScrollBars();
}

void ListBox::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    // The first show opens the list, firing Event_Open once.
    ensureOpened();
    updateScrollBars();
}

// Nothing is copied across: painting derives every offset from the scroll bar values, so a full
// repaint is enough.
void ListBox::scrollContentsBy(int, int) { viewport()->update(); }

bool ListBox::viewportEvent(QEvent* e) {
    // During a column resize the split cursor stays, even when the pointer leaves the viewport.
    if (e->type() == QEvent::Leave && m_resizeColumn < 0) viewport()->unsetCursor();
    return QAbstractScrollArea::viewportEvent(e);
}

// ---------------------------------------------------------------- mouse and keys

int ListBox::headingDividerAt(int x) const {
    int edge = -horizontalScrollBar()->value();
    for (int c = 0; c < ColumnCount(); ++c) {
        edge += m_columns[size_t(c)].width;
        if (m_columns[size_t(c)].width > 0 && x >= edge - kDividerGrab && x <= edge + kDividerGrab) return c;
    }
    return -1;
}

void ListBox::selectRowByClick(int row, Qt::KeyboardModifiers mods) {
    if (row < 0) return;
    // Ctrl toggles one row and moves the anchor. Shift selects exactly anchor..row and keeps the
    // anchor, so repeated shift-clicks pivot on the same row. Any other click, and every click in
    // single mode, selects the row alone. Change is emitted after each click, whether or not the
    // selection differs.
    if (m_selectionType == 1 && (mods & Qt::ControlModifier)) {
        m_rows[size_t(row)].selected = !m_rows[size_t(row)].selected;
        m_anchorRow = row;
    } else if (m_selectionType == 1 && (mods & Qt::ShiftModifier) && m_anchorRow >= 0) {
        const int a = std::min(m_anchorRow, row), b = std::max(m_anchorRow, row);
        for (int r = 0; r < ListCount(); ++r) m_rows[size_t(r)].selected = (r >= a && r <= b);
    } else {
        for (int r = 0; r < ListCount(); ++r) m_rows[size_t(r)].selected = (r == row);
        m_anchorRow = row;
    }
    contentChanged();
    emit Change();
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    m_dragging = false;
    // Every press goes to the hook first; a claimed press is the claimer's.
    if (Event_MouseDown(pos.x(), pos.y())) {
        // A claimed press counts as a drag: later moves go to Event_MouseDrag instead of hover
        // handling until release.
        m_dragging = true;
        return;
    }
    if (m_hasHeading && pos.y() < m_headingHeight) {
        if (e->button() != Qt::LeftButton) return;
        // Near a divider the press starts a resize instead of a sort. The start x and width are
        // kept so that moves apply the difference.
        const int divider = m_columnsResizable ? headingDividerAt(pos.x()) : -1;
        if (divider >= 0) {
            m_resizeColumn = divider;
            m_resizeStartX = pos.x();
            m_resizeStartWidth = m_columns[size_t(divider)].width;
            return;
        }
        const int column = ColumnFromXY(pos.x(), pos.y());
        if (column < 0 || Event_HeaderPressed(column)) return;
        // Clicking the sorted column turns 1 into -1 and anything else (-1 or 0) into 1. A new
        // column always starts ascending, and the previous column keeps its stored direction.
        if (column == m_sortedColumn)
            setColumnSortDirection(column, ColumnSortDirection(column) == 1 ? -1 : 1);
        else {
            setColumnSortDirection(column, 1);
            m_sortedColumn = column;
        }
        Sort();
        emit SortColumn(column);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const int row = RowFromXY(pos.x(), pos.y());
    const int column = ColumnFromXY(pos.x(), pos.y());
    if (row < 0) return;
    if (Event_CellClick(row, column, pos.x(), pos.y())) return;
    // The check box toggles before the selection changes, so CellAction fires before Change. A
    // click right of the last column (column -1) still selects the row, and a hook claiming the
    // click skips both.
    if (column >= 0 && CellType(row, column) == TypeCheckbox) {
        setCellCheck(row, column, !CellCheck(row, column));
        emit CellAction(row, column);
    }
    selectRowByClick(row, e->modifiers());
}

void ListBox::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (m_resizeColumn >= 0) {
        // Example: a resize begun at x 200 on a 100-wide column and moved to x 170 sets width 70;
        // setWidthActual clamps at 0.
        setWidthActual(m_resizeColumn, m_resizeStartWidth + pos.x() - m_resizeStartX);
        return;
    }
    if (m_dragging) {
        Event_MouseDrag(pos.x(), pos.y());
        return;
    }
    // Hover cursor updates and Event_MouseMove run only while the left button is up.
    if (!(e->buttons() & Qt::LeftButton)) {
        const bool onDivider = m_columnsResizable && m_hasHeading && pos.y() < m_headingHeight && headingDividerAt(pos.x()) >= 0;
        if (onDivider) viewport()->setCursor(Qt::SplitHCursor);
        else viewport()->unsetCursor();
        Event_MouseMove(pos.x(), pos.y());
    }
}

void ListBox::mouseReleaseEvent(QMouseEvent*) {
    m_resizeColumn = -1;
    m_dragging = false;
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Only a double click on a data row below the heading emits DoubleClick.
    if (m_hasHeading && pos.y() < m_headingHeight) return;
    if (RowFromXY(pos.x(), pos.y()) >= 0) emit DoubleClick();
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    // With no selection ListIndex is -1: Up gives max(0, -2) = 0 and Down gives min(count-1, 0) =
    // 0, so either key selects the first row. On an empty list every result fails the range check
    // below.
    int row = ListIndex();
    switch (e->key()) {
    case Qt::Key_Up: row = std::max(0, row - 1); break;
    case Qt::Key_Down: row = std::min(ListCount() - 1, row + 1); break;
    case Qt::Key_PageUp: row = std::max(0, row - visibleRows()); break;
    case Qt::Key_PageDown: row = std::min(ListCount() - 1, row + visibleRows()); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = ListCount() - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and Return act like a double click, but only while a row is selected.
        if (row >= 0) emit DoubleClick();
        return;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    // Scrolls just enough to keep the row visible: with 9 visible rows, moving to row 20 below the
    // view sets the top row to 12, so row 20 is the last one shown.
    if (row < 0 || row >= ListCount()) return;
    setListIndex(row);
    if (row < ScrollPosition()) setScrollPosition(row);
    else if (row >= ScrollPosition() + visibleRows()) setScrollPosition(row - visibleRows() + 1);
}
