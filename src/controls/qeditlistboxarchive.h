#pragma once
// A snapshot of the whole content of a list box: every cell with all its
// attributes and, when asked, each row's selection. The list can be rebuilt
// from it whole, or single archived rows appended to any list box with
// enough columns. Row tags, headings, widths and sorting are not kept.
#include "controls/listbox.h"

#include <vector>

class QEDITlistboxArchive {
public:
    QEDITlistboxArchive() = default;
    // Takes the snapshot; the list is only read.
    QEDITlistboxArchive(const ListBox& list, bool recordSelection);

    // Replaces the list's whole content with the archived rows and gives it
    // the archived number of columns.
    void UnarchiveTo(ListBox& list) const;
    // Appends archived row `row` as the list's new last row; the caller keeps
    // row within 0..ListCount and gives a list of at least ColumnCount + 1 columns.
    void UnarchiveRow(int row, ListBox& list) const;

    // Index of the last archived column and row (-1 for none), as the list
    // counts them minus one.
    int ColumnCount = 0;
    int ListCount = 0;
    // Whether each row was selected; all false when selection was not recorded.
    std::vector<bool> Selected;
    // The cells, by row then column. A row shares its cells with the list
    // until either side changes them, and may hold fewer cells than
    // ColumnCount + 1: the missing ones are empty.
    std::vector<ListBox::RowData> Cells;

    QString Cell(int row, int column) const { return at(row, column).text; }
    const QString& CellText(int row, int column) const { return at(row, column).text; }
    QVariant CellTag(int row, int column) const { return at(row, column).tag; }
    int CellType(int row, int column) const { return at(row, column).type; }
    QVariant CellCheck(int row, int column) const { return QVariant(at(row, column).check); }
    int CellAlignment(int row, int column) const { return at(row, column).alignment; }
    int CellAlignmentOffset(int row, int column) const { return at(row, column).alignmentOffset; }
    bool CellBold(int row, int column) const { return at(row, column).bold; }
    bool CellItalic(int row, int column) const { return at(row, column).italic; }
    bool CellUnderline(int row, int column) const { return at(row, column).underline; }
    int CellBorderTop(int row, int column) const { return at(row, column).borderTop; }
    int CellBorderLeft(int row, int column) const { return at(row, column).borderLeft; }
    int CellBorderRight(int row, int column) const { return at(row, column).borderRight; }
    int CellBorderBottom(int row, int column) const { return at(row, column).borderBottom; }

private:
    void SetupArrays();
    const ListBox::CellData& at(int row, int column) const;
};
