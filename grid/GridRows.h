#pragma once
// The rows of a grid control's cells, which the control reads by index.
// Rows cut off by a shrink are kept apart until the control frees them, so
// a row or cell obtained before the cut stays valid meanwhile.
//
// A table writes the values its answers carry with SetText and its client
// (the control) is told which cells changed: at once, or row by row when
// the outermost update ends, so a row of new values is drawn once.

#include <memory>
#include <utility>
#include <vector>

#include "grid/GridRow.h"
#include "grid/GridRowsClient.h"
#include "platform/base/CString.h"

class GridRows {
public:
    // Holds the notices of what is written while it lives.
    class Update {
    public:
        explicit Update(GridRows& rows) : m_rows(rows) { ++m_rows.m_updates; }
        ~Update() { m_rows.EndUpdate(); }
        Update(const Update&) = delete;
        Update& operator=(const Update&) = delete;

    private:
        GridRows& m_rows;
    };

    int Count() const { return static_cast<int>(m_rows.size()); }
    // Null outside the rows.
    GridRow* Row(int row) const;
    // Null outside the rows or the row's cells.
    GridCell* Cell(int row, int column) const;

    // New rows come from makeRow(index); rows cut off wait in the pending
    // rows, which replace any that waited before.
    template <class Maker>
    void Resize(int count, Maker makeRow) {
        const int old = Count();
        if (count < old) {
            m_pending.clear();
            for (int row = count; row < old; ++row) m_pending.push_back(std::move(m_rows[static_cast<std::size_t>(row)]));
        }
        m_rows.resize(static_cast<std::size_t>(count));
        for (int row = old; row < count; ++row) m_rows[static_cast<std::size_t>(row)] = makeRow(row);
    }
    void FreePending() { m_pending.clear(); }
    // At position, or at the end for -1.
    void Insert(int position, std::unique_ptr<GridRow> row);
    void Erase(int row);
    void Swap(int a, int b);
    void Clear() { m_rows.clear(); }

    // None by default.
    void SetClient(GridRowsClient* client) { m_client = client; }
    // Both texts of the cell; false outside the cells or when the cell
    // shows the text already, which tells nothing.
    bool SetText(int row, int column, const CString& text);

private:
    void EndUpdate();
    // Tells the client of the cells written, a run of one row at a time.
    void Notify();

    GridRowsClient* m_client = nullptr;
    int m_updates = 0;
    // Row and column of each cell written and not told yet.
    std::vector<std::pair<int, int>> m_changed;
    std::vector<std::unique_ptr<GridRow>> m_rows;
    std::vector<std::unique_ptr<GridRow>> m_pending;
};
