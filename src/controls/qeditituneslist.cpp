/*
 * Gives the list its striped painting, its relevance bar, its value-based row comparison and the
 * operations its drawn header calls. Painting works through the base list box's hooks: the
 * background hook fills stripes, selection and dividers and then hands the cell to the host, and
 * the text hook draws the relevance bar or asks the host. Sorting runs beginSort, then
 * Event_SortKeys or Event_CompareRows, then endSort. beginSort caches each row's value key and
 * notes whether a host handles CompareRows, the middle hooks read that cache and flag, and endSort
 * clears both. Headings live in the paired header when there is one, otherwise in row 0.
 */
#include "controls/qeditituneslist.h"

#include "controls/qedititunesheader.h"
#include "framework/uiservice.h"

#include <QCursor>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <charconv>
#include <cmath>

namespace {
const QColor kDividerSelected(0x42, 0x6E, 0xB5);
const QColor kDivider(0xC9, 0xC9, 0xC9);
const QColor kBarSelected(0xFF, 0xFF, 0xFF);
const QColor kBar(0xC9, 0xC9, 0xC9);
const QColor kDefaultEvenRow(0xFF, 0xFF, 0xFF);
const QColor kDefaultOddRow(0xE6, 0xED, 0xF5);
const QColor kDefaultEvenRowInactive(0xFF, 0xFF, 0xFF);
const QColor kDefaultOddRowInactive(0xE8, 0xE8, 0xE8);
const QColor kDefaultSelected(0x2E, 0x75, 0xD8);
const QColor kDefaultBorder(0x3F, 0x3F, 0x3F);
// Width given to a column that is shown again from the column menu.
constexpr int kShownColumnWidth = 150;
// Menu items carry their check mark in front of the title.
const QString kCheckMark = QStringLiteral("\u2713 ");
const QString kNoCheckMark = QStringLiteral("\u2003 ");
} // namespace

QEDITitunesList::QEDITitunesList(QWidget* parent) : ListBox(parent) {}

// ---------------------------------------------------------------- properties

void QEDITitunesList::setUseAlternateRowColors(bool on) { m_useAlternateRowColors = on; viewport()->update(); }
// Each colour or option setter repaints the rows at once.
void QEDITitunesList::setEvenRowColor(const QColor& c) { m_EvenRowColor = c; viewport()->update(); }
void QEDITitunesList::setOddRowColor(const QColor& c) { m_OddRowColor = c; viewport()->update(); }
void QEDITitunesList::setEvenRowColorInactive(const QColor& c) { m_EvenRowColorInactive = c; viewport()->update(); }
void QEDITitunesList::setOddRowColorInactive(const QColor& c) { m_OddRowColorInactive = c; viewport()->update(); }
void QEDITitunesList::setSelectedColor(const QColor& c) { m_SelectedColor = c; viewport()->update(); }
void QEDITitunesList::setUseVerticalDividers(bool on) { m_useVerticalDividers = on; viewport()->update(); }
void QEDITitunesList::setRelevanceColumn(int column) { m_RelevanceColumn = column; viewport()->update(); }

void QEDITitunesList::setShowSearchRelevanceColumn(bool on) {
    m_ShowSearchRelevanceColumn = on;
    viewport()->update();
}

// ---------------------------------------------------------------- open

void QEDITitunesList::Event_Open() {
    // Opening puts the relevance column, the border colour and the row and
    // selection colours back to the list's own values, whatever they were
    // given before; the host changes them in its Open handler or later.
    m_RelevanceColumn = -1;
    m_BorderColor = kDefaultBorder;
    m_EvenRowColor = kDefaultEvenRow;
    m_OddRowColor = kDefaultOddRow;
    m_EvenRowColorInactive = kDefaultEvenRowInactive;
    m_OddRowColorInactive = kDefaultOddRowInactive;
    m_SelectedColor = kDefaultSelected;
    viewport()->update();
    emit Open();
}

// ---------------------------------------------------------------- headings

QString QEDITitunesList::Heading(int column) const {
    // A paired header holds the titles, since pairing removes row 0 from the list.
    if (m_header) return m_header->Header(column);
    if (ListCount() == 0) return QString();
    return Cell(0, column);
}

void QEDITitunesList::setHeading(int column, const QString& text) {
    if (m_header) {
        m_header->setHeader(column, text);
        return;
    }
    // Without rows there is nowhere to keep the heading, so the text is dropped.
    if (ListCount() == 0) return;
    setCell(0, column, text);
}

// ---------------------------------------------------------------- header operations

void QEDITitunesList::SortByColumn(int column) {
    // Clicking the sorted column flips 1 to -1 and any other direction to 1; a new column starts
    // at 1. Sort is then called with the new column and direction in place.
    if (column == SortedColumn()) {
        setColumnSortDirection(column, ColumnSortDirection(column) == 1 ? -1 : 1);
    } else {
        setColumnSortDirection(column, 1);
        setSortedColumn(column);
    }
    Sort();
}

void QEDITitunesList::ContextualHeaderClick(int) {
    if (!m_header) return;
    QStringList items;
    QStringList titles;
    // Each menu item is a title behind the check mark for a visible column, or behind the blank
    // mark for a hidden one.
    for (int c = 0; c < ColumnCount(); ++c) {
        const QString title = m_header->Header(c);
        titles << title;
        items << ((WidthActual(c) > 0 ? kCheckMark : kNoCheckMark) + title);
    }
    const int picked = fw::ui().popupMenu(items, QCursor::pos());
    // A negative result, or one past the titles, means nothing was chosen.
    if (picked < 0 || picked >= titles.size()) return;
    // Visibility is read from the picked item before the column is looked up again by its title.
    const bool wasVisible = WidthActual(picked) > 0;
    int chosen = -1;
    // The match ignores case, and with equal titles the first column wins.
    for (int c = 0; c < titles.size(); ++c) {
        if (QString::compare(titles[c], titles[picked], Qt::CaseInsensitive) == 0) {
            chosen = c;
            break;
        }
    }
    if (chosen < 0) return;
    const int last = ColumnCount() - 1;
    if (wasVisible) {
        // Hiding sets the width to 0; when the last column is hidden, its width goes to the column
        // before it so the columns fill the same span: widths 200, 100 become 300, 0.
        if (chosen == last && chosen > 0) setWidthActual(chosen - 1, WidthActual(chosen - 1) + WidthActual(chosen));
        setWidthActual(chosen, 0);
    } else {
        // Showing gives the column 150 pixels; for the last column, the one before gives up those
        // 150, so widths 300, 0 become 150, 150.
        if (chosen == last && chosen > 0) setWidthActual(chosen - 1, WidthActual(chosen - 1) - kShownColumnWidth);
        setWidthActual(chosen, kShownColumnWidth);
    }
    // Both the rows and the header repaint, since both draw from the widths.
    viewport()->update();
    m_header->update();
}

void QEDITitunesList::callContextualClick(int column) { emit ContextualClickOnList(column); }

void QEDITitunesList::assignHeader(QEDITitunesListHeader* h) { m_header = h; }

void QEDITitunesList::refreshHeaders() {
    if (m_header) m_header->update();
}

// ---------------------------------------------------------------- painting

bool QEDITitunesList::Event_CellBackgroundPaint(QPainter& g, int row, int column) {
    const QSize cell = PaintingCellSize();
    const bool selected = Selected(row);
    if (m_useAlternateRowColors) {
        QColor fill;
        // Selection wins over stripes. Rows alternate by index, odd indexes taking the odd colour,
        // and each colour has an active and an inactive form.
        if (selected) fill = m_SelectedColor;
        else if (row % 2 != 0) fill = Active() ? m_OddRowColor : m_OddRowColorInactive;
        else fill = Active() ? m_EvenRowColor : m_EvenRowColorInactive;
        g.fillRect(0, 0, cell.width(), cell.height(), fill);
    } else if (selected) {
        // Without stripes the list still owns the selection highlight.
        g.fillRect(0, 0, cell.width(), cell.height(), m_SelectedColor);
    }
    // A divider goes on the right edge of each visible cell except the last column's, and only
    // when there are two or more columns; the pen is restored so the host's handler gets it
    // unchanged.
    if (m_useVerticalDividers && ColumnCount() > 1 && column != ColumnCount() - 1 && WidthActual(column) > 0) {
        const QPen keep = g.pen();
        g.setPen(selected ? kDividerSelected : kDivider);
        g.drawLine(cell.width() - 1, 0, cell.width() - 1, cell.height());
        g.setPen(keep);
    }
    // The host paints after the list, so it can draw over the stripes and dividers.
    emit CellBackgroundPaint(g, row, column);
    return selected;
}

void QEDITitunesList::drawRelevanceBar(QPainter& g, int row, int column) {
    const QSize cell = PaintingCellSize();
    const QString text = Cell(row, column);
    // The cell reads as hits/tested, with anything after a second slash ignored: "3/12" gives 3
    // hits of 12; without a slash, tested stays 0.
    const int slash = text.indexOf(QLatin1Char('/'));
    const int hits = int(leadingNumber(slash < 0 ? QStringView(text) : QStringView(text).left(slash), false));
    int tested = 0;
    if (slash >= 0) {
        QStringView rest = QStringView(text).mid(slash + 1);
        const int second = int(rest.indexOf(QLatin1Char('/')));
        if (second >= 0) rest = rest.left(second);
        tested = int(leadingNumber(rest, false));
    }
    // The maximum only grows while rows are painted, so bars are scaled to the largest tested
    // count met so far.
    m_max_relevance = std::max(m_max_relevance, tested);
    const QColor colour = Selected(row) ? kBarSelected : kBar;
    // For a cell 18 high, the bar starts at y 6 and is 6 pixels tall; it spans the cell less 5
    // pixels on each side.
    const int y = int(cell.height() / 2.0 - 3);
    const int width = cell.width() - 10;
    if (width <= 0) return;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(colour);
    g.setBrush(Qt::NoBrush);
    // The outline covers exactly width x 6 pixels.
    g.drawRect(5, y, width - 1, 5);
    // The bar is full when hits reach the maximum, which also covers a maximum of 0.
    if (hits >= m_max_relevance) {
        g.fillRect(5, y, width, 6, colour);
    } else if (m_max_relevance > 0 && hits > 0) {
        // Otherwise each hit fills one segment of width / maximum: a 110-pixel bar with maximum 12
        // has 9-pixel segments, so 3 hits fill 27 pixels.
        const int s = width / m_max_relevance;
        for (int i = 0; i < hits; ++i) g.fillRect(5 + s * i, y, s, 6, colour);
    }
    g.restore();
}

bool QEDITitunesList::Event_CellTextPaint(QPainter& g, int row, int column, int x, int y) {
    // Returning true tells the base that the text is drawn, so a relevance cell shows only its
    // bar.
    if (column == m_RelevanceColumn) {
        drawRelevanceBar(g, row, column);
        return true;
    }
    bool handled = false;
    // The host may draw the text and set handled; if it leaves handled false, the base draws the
    // text.
    emit CellTextPaint(g, row, column, x, y, handled);
    return handled;
}

// ---------------------------------------------------------------- comparison

double QEDITitunesList::leadingNumber(QStringView text, bool keepFraction) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    bool digits = false;
    // Only ASCII digits count, since isDigit alone also accepts digits of other scripts.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + (text[i].unicode() - '0');
        digits = true;
        ++i;
    }
    // The fraction is read only when kept: "12.75" gives 12.75 with the fraction kept and 12
    // without it.
    if (keepFraction && i < n && text[i] == QLatin1Char('.')) {
        ++i;
        double scale = 0.1;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            value += (text[i].unicode() - '0') * scale;
            scale /= 10;
            ++i;
        }
    }
    // With no digit before any point the result is 0, so "-" and ".5" both give 0.
    if (!digits) return 0;
    return negative ? -value : value;
}

namespace {
// Reads a whole text as a plain decimal number (digits, one point, an
// optional sign and exponent); false for anything else.
bool parsePlainNumber(QStringView text, double* value) {
    text = text.trimmed();
    // Texts over 64 characters are refused, which keeps the copy inside the fixed buffer.
    if (text.isEmpty() || text.size() > 64) return false;
    char buf[65];
    qsizetype n = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Any character other than a digit, a point, a sign or an exponent letter refuses the
        // text, so "12,5", "1 000" and "inf" are not numbers.
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E')) return false;
        buf[n++] = char(u);
    }
    const char* begin = buf;
    // A leading plus is skipped because from_chars does not take one; a second sign after it, as
    // in "+-3", is refused.
    if (*begin == '+') ++begin;
    if (begin < buf + n && (*begin == '+' || *begin == '-') && begin != buf) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(begin, buf + n, v);
    // The whole text must be consumed and the value must be finite: "1e3" gives 1000, while
    // "1e999" is out of range and refused.
    if (ec != std::errc() || end != buf + n || !std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}
} // namespace

bool QEDITitunesList::readsAsNumber(QStringView text) { return parsePlainNumber(text, nullptr); }

QEDITitunesList::ValueKey QEDITitunesList::sortKey(int row, int column) const {
    // During a sort, the cached key for the sorted column is used instead of reading the cell.
    if (column == m_sortKeyColumn && row >= 0 && size_t(row) < m_sortKeys.size()) return m_sortKeys[size_t(row)];
    const QString text = Cell(row, column);
    ValueKey k;
    // The relevance column is always numeric, keyed by its leading hits count ("3/12" sorts as 3);
    // natural order makes a cell numeric only when all of it reads as a number.
    if (column == m_RelevanceColumn) {
        k.numeric = true;
        k.value = leadingNumber(text);
    } else if (m_NaturalSortOrder) {
        k.numeric = parsePlainNumber(text, &k.value);
    }
    return k;
}

void QEDITitunesList::beginSort(int column) {
    static const QMetaMethod compareSignal = QMetaMethod::fromSignal(&QEDITitunesList::CompareRows);
    // A host with any slot on CompareRows is asked during the sort; without one, the list may
    // supply the keys itself.
    m_hostCompares = isSignalConnected(compareSignal);
    m_sortKeyColumn = -1;
    m_sortKeys.clear();
    // Keys are cached only where they can be numeric; in any other column every key would be
    // non-numeric.
    if (column != m_RelevanceColumn && !m_NaturalSortOrder) return;
    m_sortKeys.reserve(size_t(ListCount()));
    for (int r = 0; r < ListCount(); ++r) m_sortKeys.push_back(sortKey(r, column));
    // The column is set only after the loop, so sortKey reads the cells while the cache is being
    // filled.
    m_sortKeyColumn = column;
}

bool QEDITitunesList::Event_SortKeys(int column, std::vector<ListBox::SortKey>& keys) {
    // A host that compares rows itself is asked pair by pair.
    if (m_hostCompares) return false;
    keys.resize(size_t(ListCount()));
    for (int r = 0; r < ListCount(); ++r) {
        const ValueKey k = sortKey(r, column);
        keys[size_t(r)].value = k.numeric ? k.value : 0;
        // A number sorts after a text of the same value (texts count as 0).
        keys[size_t(r)].rank = k.numeric ? 2 : 1;
    }
    return true;
}

void QEDITitunesList::endSort() {
    // Outside a sort the flag is true again, so compareRows called by other code still reaches the
    // host.
    m_hostCompares = true;
    m_sortKeyColumn = -1;
    m_sortKeys.clear();
}

// Cells that read as numbers are ordered by value, equal values being equal;
// against a number, a cell that does not read as one counts as 0 (and sorts
// before a number of value 0), so that the order is consistent whichever row
// comes first. Two cells that do not read as numbers go to the host's
// CompareRows, then to the plain text comparison.
bool QEDITitunesList::Event_CompareRows(int row1, int row2, int column, int& result) {
    // Under natural order, "10" against "9" gives 1 by value, where text comparison would put "10"
    // first; "abc" against "0" gives -1.
    const bool byValue = column == m_RelevanceColumn || m_NaturalSortOrder;
    if (byValue) {
        const ValueKey a = sortKey(row1, column);
        const ValueKey b = sortKey(row2, column);
        if (a.numeric || b.numeric) {
            const double va = a.numeric ? a.value : 0;
            const double vb = b.numeric ? b.value : 0;
            if (va > vb) result = 1;
            else if (va < vb) result = -1;
            else if (a.numeric == b.numeric) result = 0;
            else result = a.numeric ? 1 : -1;
            return true;
        }
    }
    if (!m_hostCompares) return false;
    bool handled = false;
    emit CompareRows(row1, row2, column, result, handled);
    return handled;
}

// ---------------------------------------------------------------- mouse

bool QEDITitunesList::Event_HeaderPressed(int) { return false; }
bool QEDITitunesList::Event_CellClick(int, int, int, int) { return false; }

bool QEDITitunesList::Event_MouseDown(int x, int y) {
    bool handled = false;
    // Whatever the host sets in handled is returned, deciding whether the press counts as handled
    // by the list.
    emit MouseDown(x, y, handled);
    return handled;
}

void QEDITitunesList::Event_MouseMove(int, int) {}
void QEDITitunesList::Event_MouseDrag(int, int) {}
