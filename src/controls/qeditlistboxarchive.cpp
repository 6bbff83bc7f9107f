/*
 * Copies a list box's rows and selections into vectors indexed 0..ListCount. It then reads single
 * cells back through a bounds check, or replays rows into a list box. SetupArrays must size the
 * vectors before any row is stored.
 */
#include "controls/qeditlistboxarchive.h"

namespace {
const ListBox::CellData kEmptyCell;
} // namespace

QEDITlistboxArchive::QEDITlistboxArchive(const ListBox& list, bool recordSelection) {
    ListCount = list.ListCount() - 1;
    ColumnCount = list.ColumnCount() - 1;
    SetupArrays();
    for (int r = 0; r <= ListCount; ++r) {
        if (recordSelection) Selected[size_t(r)] = list.Selected(r);
        Cells[size_t(r)] = list.RowCells(r);
    }
}

void QEDITlistboxArchive::SetupArrays() {
    const size_t rows = size_t(std::max(0, ListCount + 1));
    Selected.assign(rows, false);
    Cells.assign(rows, ListBox::RowData());
}

const ListBox::CellData& QEDITlistboxArchive::at(int row, int column) const {
    // Any row or column outside the snapshot, and any column beyond a short row, reads as the
    // shared empty cell, so callers always get a reference and never an exception.
    if (row < 0 || row > ListCount || column < 0 || column > ColumnCount) return kEmptyCell;
    const ListBox::RowData& cells = Cells[size_t(row)];
    return column < cells.size() ? cells.at(column) : kEmptyCell;
}

void QEDITlistboxArchive::UnarchiveTo(ListBox& list) const {
    list.DeleteAllRows();
    list.setColumnCount(ColumnCount + 1);
    for (int r = 0; r <= ListCount; ++r) list.AddRowCells(Cells[size_t(r)], Selected[size_t(r)]);
}

void QEDITlistboxArchive::UnarchiveRow(int row, ListBox& list) const {
    if (row < 0 || row > ListCount) return;
    list.AddRowCells(Cells[size_t(row)], Selected[size_t(row)]);
}
