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
        const auto& cells = list.RowCells(r);
        auto& dest = Cells[size_t(r)];
        const size_t n = std::min(cells.size(), dest.size());
        for (size_t c = 0; c < n; ++c) dest[c] = cells[c];
    }
}

void QEDITlistboxArchive::SetupArrays() {
    const size_t rows = size_t(std::max(0, ListCount + 1));
    const size_t columns = size_t(std::max(0, ColumnCount + 1));
    Selected.assign(rows, false);
    Cells.assign(rows, std::vector<ListBox::CellData>(columns));
}

const ListBox::CellData& QEDITlistboxArchive::at(int row, int column) const {
    if (row < 0 || row > ListCount || column < 0 || column > ColumnCount) return kEmptyCell;
    return Cells[size_t(row)][size_t(column)];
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
