#pragma once
// The list box of every list window: striped rows, its own selection colour,
// optional vertical dividers, numeric ("natural") comparison of number
// cells, a relevance column drawn as a bar for the search module, and the
// operations that a paired drawn column header calls.
#include "controls/listbox.h"
#include "controls/qedititunesheader.h"

#include <QColor>
#include <QPointer>
#include <vector>

class QEDITitunesList : public ListBox {
    Q_OBJECT
public:
    explicit QEDITitunesList(QWidget* parent = nullptr);

    bool useAlternateRowColors() const { return m_useAlternateRowColors; }
    void setUseAlternateRowColors(bool on);
    QColor EvenRowColor() const { return m_EvenRowColor; }
    void setEvenRowColor(const QColor& c);
    QColor OddRowColor() const { return m_OddRowColor; }
    void setOddRowColor(const QColor& c);
    QColor EvenRowColorInactive() const { return m_EvenRowColorInactive; }
    void setEvenRowColorInactive(const QColor& c);
    QColor OddRowColorInactive() const { return m_OddRowColorInactive; }
    void setOddRowColorInactive(const QColor& c);
    QColor SelectedColor() const { return m_SelectedColor; }
    void setSelectedColor(const QColor& c);
    bool useVerticalDividers() const { return m_useVerticalDividers; }
    void setUseVerticalDividers(bool on);
    QColor BorderColor() const { return m_BorderColor; }
    void setBorderColor(const QColor& c) { m_BorderColor = c; }
    bool LeftBorder() const { return m_LeftBorder; }
    void setLeftBorder(bool on) { m_LeftBorder = on; }
    bool RightBorder() const { return m_RightBorder; }
    void setRightBorder(bool on) { m_RightBorder = on; }
    bool TopBorder() const { return m_TopBorder; }
    void setTopBorder(bool on) { m_TopBorder = on; }
    bool BottomBorder() const { return m_BottomBorder; }
    void setBottomBorder(bool on) { m_BottomBorder = on; }
    bool NaturalSortOrder() const { return m_NaturalSortOrder; }
    void setNaturalSortOrder(bool on) { m_NaturalSortOrder = on; }
    QEDITitunesListHeader* header() const { return m_header; }
    int RelevanceColumn() const { return m_RelevanceColumn; }
    void setRelevanceColumn(int column);
    int max_relevance() const { return m_max_relevance; }
    void setMax_relevance(int value) { m_max_relevance = value; }
    bool ShowSearchRelevanceColumn() const { return m_ShowSearchRelevanceColumn; }
    void setShowSearchRelevanceColumn(bool on);

    // With a paired header its titles; otherwise the cells of row 0 (nothing
    // on a list without rows).
    QString Heading(int column) const override;
    void setHeading(int column, const QString& text) override;

    // Sorts by the column, toggling the direction when it is already sorted.
    void SortByColumn(int column);
    // The menu that shows and hides columns (needs a paired header).
    void ContextualHeaderClick(int column);
    void callContextualClick(int column);
    void assignHeader(QEDITitunesListHeader* h);
    void refreshHeaders();

    // The three-way comparison of two rows in a column as used by the sort:
    // true when the list compared them itself (or its host did).
    bool compareRows(int row1, int row2, int column, int& result) { return Event_CompareRows(row1, row2, column, result); }

    // The number at the start of a text ("3/12" gives 3, "12,50" gives 12,
    // no leading number gives 0); fractions kept or dropped.
    static double leadingNumber(QStringView text, bool keepFraction = true);
    // True when the whole text reads as a number.
    static bool readsAsNumber(QStringView text);

signals:
    void Open();
    // Raised for every cell background after the list's own painting; the
    // painter is translated and clipped to the cell (PaintingCellSize()).
    // Rows past the last one (the empty area below the rows) are painted
    // too: row may be ListCount() or more.
    void CellBackgroundPaint(QPainter& g, int row, int column);
    // Set handled when the text has been drawn; otherwise the text is drawn
    // with the painter's pen as the host leaves it.
    void CellTextPaint(QPainter& g, int row, int column, int x, int y, bool& handled);
    // Set result (<0 row1 first, >0 row1 after, 0 equal) and handled.
    void CompareRows(int row1, int row2, int column, int& result, bool& handled);
    void MouseDown(int x, int y, bool& handled);
    void ContextualClickOnList(int column);

protected:
    bool Event_CellBackgroundPaint(QPainter& g, int row, int column) override;
    void Event_Open() override;
    bool Event_HeaderPressed(int column) override;
    bool Event_CellTextPaint(QPainter& g, int row, int column, int x, int y) override;
    bool Event_CompareRows(int row1, int row2, int column, int& result) override;
    bool Event_CellClick(int row, int column, int x, int y) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void beginSort(int column) override;
    bool Event_SortKeys(int column, std::vector<ListBox::SortKey>& keys) override;
    void endSort() override;

private:
    struct ValueKey {
        bool numeric = false;
        double value = 0;
    };
    ValueKey sortKey(int row, int column) const;
    void drawRelevanceBar(QPainter& g, int row, int column);

    bool m_useAlternateRowColors = false;
    QColor m_EvenRowColor{0xFF, 0xFF, 0xFF};
    QColor m_OddRowColor{0xE6, 0xED, 0xF5};
    QColor m_EvenRowColorInactive{0xFF, 0xFF, 0xFF};
    QColor m_OddRowColorInactive{0xE8, 0xE8, 0xE8};
    QColor m_SelectedColor{0x2E, 0x75, 0xD8};
    bool m_useVerticalDividers = false;
    QColor m_BorderColor{0x3F, 0x3F, 0x3F};
    bool m_LeftBorder = false;
    bool m_RightBorder = false;
    bool m_TopBorder = false;
    bool m_BottomBorder = false;
    bool m_NaturalSortOrder = false;
    QPointer<QEDITitunesListHeader> m_header;
    int m_RelevanceColumn = -1;
    int m_max_relevance = 0;
    bool m_ShowSearchRelevanceColumn = false;

    int m_sortKeyColumn = -1;
    bool m_hostCompares = true;
    std::vector<ValueKey> m_sortKeys;
};
