#pragma once
// The plain drawn list box on which every list of the program is built: rows
// of text cells with their attributes, columns with widths and a heading row,
// row selection and sorting through a row-comparison hook. Subclasses take
// part in painting and sorting by overriding the Event_* hooks; hosts listen
// to the signals.
#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariant>
#include <vector>

class QPainter;

class ListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Cell type codes.
    enum CellTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3 };
    // Alignment codes (cells: 0 takes the column's alignment).
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    // Everything a cell holds.
    struct CellData {
        QString text;
        QVariant tag;
        int alignmentOffset = 0;
        qint8 type = TypeDefault;
        qint8 alignment = AlignDefault;
        bool check = false;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        qint8 borderTop = 0;
        qint8 borderLeft = 0;
        qint8 borderRight = 0;
        qint8 borderBottom = 0;
    };

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // --- rows
    int ListCount() const { return int(m_rows.size()); }
    // Appends a row whose first cells take the given texts.
    void AddRow(const QString& text);
    void AddRow(const QStringList& texts);
    // The cells of a row; implicitly shared, so that copies cost nothing
    // until one of them changes. A row may hold fewer cells than the list
    // has columns: the missing ones are empty.
    using RowData = QList<CellData>;
    // Appends a row of whole cells (extra cells beyond ColumnCount are dropped).
    void AddRowCells(const RowData& cells, bool selected = false);
    void InsertRow(int row, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int LastIndex() const { return ListCount() - 1; }

    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);

    // --- cells (out-of-range reads give the default, writes are ignored)
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    int CellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    bool CellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool check);
    int CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, int alignment);
    int CellAlignmentOffset(int row, int column) const;
    void setCellAlignmentOffset(int row, int column, int offset);
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool on);
    bool CellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool on);
    bool CellUnderline(int row, int column) const;
    void setCellUnderline(int row, int column, bool on);
    int CellBorderTop(int row, int column) const;
    void setCellBorderTop(int row, int column, int style);
    int CellBorderLeft(int row, int column) const;
    void setCellBorderLeft(int row, int column, int style);
    int CellBorderRight(int row, int column) const;
    void setCellBorderRight(int row, int column, int style);
    int CellBorderBottom(int row, int column) const;
    void setCellBorderBottom(int row, int column, int style);
    // The whole cell; a default cell outside the rows or columns.
    CellData CellAll(int row, int column) const;
    void setCellAll(int row, int column, const CellData& cell);
    // All cells of a row as stored (may be shorter than ColumnCount).
    const RowData& RowCells(int row) const;

    // --- selection
    bool Selected(int row) const;
    void setSelected(int row, bool on);
    // The first selected row, -1 for none; setting it selects that row alone.
    int ListIndex() const;
    void setListIndex(int row);
    int SelCount() const;
    // 0 single, 1 multiple.
    int SelectionType() const { return m_selectionType; }
    void setSelectionType(int type) { m_selectionType = type; }

    // --- columns
    int ColumnCount() const { return int(m_columns.size()); }
    void setColumnCount(int count);
    int WidthActual(int column) const;
    void setWidthActual(int column, int width);
    void setColumnWidths(const QList<int>& widths);
    int ColumnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    bool ColumnsResizable() const { return m_columnsResizable; }
    void setColumnsResizable(bool on) { m_columnsResizable = on; }

    // The heading row of the list itself.
    bool HasHeading() const { return m_hasHeading; }
    void setHasHeading(bool on);
    virtual QString Heading(int column) const;
    virtual void setHeading(int column, const QString& text);
    // Sets the heading row's titles at once.
    void setHeadings(const QStringList& titles);
    // Fills the list the way a laid-out list is filled: the first line gives
    // the headings, every further line a row, cells separated by tabs.
    void setInitialValue(const QString& value);

    // --- sorting
    int SortedColumn() const { return m_sortedColumn; }
    void setSortedColumn(int column) { m_sortedColumn = column; }
    // 1 ascending, -1 descending, 0 none.
    int ColumnSortDirection(int column) const;
    void setColumnSortDirection(int column, int direction);
    // Sorts the rows by SortedColumn in that column's direction; rows that
    // compare equal keep their order.
    virtual void Sort();

    // --- geometry and look
    int DefaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int h);
    int HeadingHeight() const { return m_hasHeading ? m_headingHeight : 0; }
    int ScrollPosition() const;
    void setScrollPosition(int row);
    // True while the window that holds the list is the active window.
    virtual bool Active() const;
    // The rectangle of a cell in viewport coordinates (rows past the data
    // included), or an empty one when it is not on screen.
    QRect CellRect(int row, int column) const;
    // The row under a viewport position (-1 above the rows or below the data)
    // and the column (-1 right of the last column).
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    // The size of the cell being painted; valid inside the paint hooks.
    QSize PaintingCellSize() const { return m_paintCell; }
    void Refresh();
    // Opens the list if it has not been opened (done by the first show).
    void ensureOpened();
    bool isOpened() const { return m_opened; }

signals:
    void Change();
    void DoubleClick();
    void CellAction(int row, int column);
    void SortColumn(int column);

protected:
    // Hooks for subclasses. Background: answer true to suppress the list's own
    // selection highlight. Text: answer true when the text has been drawn.
    // Compare: answer true and set result (<0, 0, >0) when compared.
    virtual bool Event_CellBackgroundPaint(QPainter& g, int row, int column);
    virtual bool Event_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    virtual bool Event_CompareRows(int row1, int row2, int column, int& result);
    virtual bool Event_HeaderPressed(int column);
    virtual bool Event_CellClick(int row, int column, int x, int y);
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseMove(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_Open();
    // Called around a sort, so that subclasses can prepare sort keys.
    virtual void beginSort(int column);
    virtual void endSort();
    // A subclass whose comparison of a column is fully given by a key per row
    // fills one key per row and answers true: rows are then ordered by
    // value, then rank, then (rank 1) by their texts without regard to case,
    // without a call to Event_CompareRows.
    struct SortKey {
        double value = 0;
        int rank = 1;
    };
    virtual bool Event_SortKeys(int column, std::vector<SortKey>& keys);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;

    // Plain text comparison used when no hook compares: case does not count.
    static int textCompare(const QString& a, const QString& b);

private:
    struct Row {
        RowData cells;
        QVariant tag;
        bool selected = false;
    };
    struct Column {
        int width = 100;
        int alignment = AlignLeft;
        int sortDirection = 0;
        QString heading;
    };

    CellData* cellPtr(int row, int column);
    const CellData* cellPtr(int row, int column) const;
    void contentChanged();
    void scheduleLayout();
    void updateScrollBars();
    int totalWidth() const;
    int visibleRows() const;
    void paintHeading(QPainter& p);
    void selectRowByClick(int row, Qt::KeyboardModifiers mods);
    int headingDividerAt(int x) const;

    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    int m_sortedColumn = -1;
    int m_selectionType = 0;
    bool m_columnsResizable = false;
    bool m_hasHeading = true;
    int m_rowHeight = 18;
    int m_headingHeight = 18;
    bool m_layoutPending = false;
    bool m_updatePending = false;
    bool m_opened = false;
    int m_anchorRow = -1;
    int m_resizeColumn = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    bool m_dragging = false;
    QSize m_paintCell;
};
