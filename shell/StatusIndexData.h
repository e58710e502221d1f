#pragma once
// The status bar's index tickers: four slots, each rotating through up to
// six indexes, their settings in "UserDefineIndex.dat" and the profile
// section "指数状态条", and the twenty text cells (name, price, change,
// percentage, amount per slot) that the status window and the news ticker
// draw. One object per process, made by the status window.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "shell/StatusIndexEntry.h"

class CArchive;
class CDC;
class CFont;

class StatusIndexData {
public:
    static constexpr int kSlots = 4;
    static constexpr int kRows = 6;
    static constexpr int kCellsPerSlot = 5;
    static constexpr int kCellCount = kSlots * kCellsPerSlot;
    static constexpr int kDefaultInterval = 5000;
    // Font item "指数条", which the status bar draws with.
    static constexpr int kTickerFontItem = 2001;

    // A text cell: the code of its index (name cells), its text, the mark
    // drawn beside it and a colour item (0 for none).
    struct Cell {
        StockCode code;
        CString text;
        BYTE mark = 0;
        int colourItem = 0;
    };

    // Defaults (row 0, 5000 ms, only the first index shown), then Load.
    StatusIndexData();

    // The settings file; 0 when it is missing or damaged (a damaged file is
    // deleted and the defaults stay), 1 when read or written.
    BOOL Load();
    BOOL Save();
    static BOOL LoadOrSave(StatusIndexData& data, const CString& path, BOOL load);
    static CString SettingsPath();
    // The font of font item 2001; null while the settings have none.
    static CFont* TickerFont();

    // The entries to request, row by row and slot 1 to 4 within a row,
    // with the default indexes filled in first when slot 1 of row 0 is
    // empty; their count.
    int CollectRequestEntries(std::vector<StockCode>& out);
    // Stores a quote of the index (null: keeps the stored one) in each of
    // its entries and writes the cells of the slots showing it.
    void UpdateTickerEntry(const StockCode* code, const int* quote);
    // Row 0-5 becomes current; any other value moves to the next row.
    void AdvanceRotation(int row);
    void BuildCells(int row);
    // Draws the cells in the area: its left field becomes 1 when the end
    // of the fourth group moved, else 0 (tickerMode: the x reached, and
    // the group ends stay).
    void DrawCells(CDC* dc, RECT* area, BOOL tickerMode);
    // The slot (0-2) whose name span holds the point, 3 left of the index
    // area, else -1.
    int HitTestName(CDC* dc, const RECT& indexArea, POINT point) const;

    StatusIndexEntry& Entry(int row, int slot) { return entries_[static_cast<std::size_t>(slot * kRows + row)]; }
    const std::vector<Cell>& Cells() const { return cells_; }
    short GroupEnd(int group) const { return groupEnds_[static_cast<std::size_t>(group)]; }
    int CurrentRow() const { return currentRow_; }
    // The row whose entry the slot shows: the current row's, else the
    // nearest row above it that holds an index (row 0 when none does).
    int ShownRow(int slot) const;
    void SetCurrentRow(int row) { currentRow_ = row; }
    int RotationInterval() const { return interval_; }
    void SetRotationInterval(int ms) { interval_ = ms; }
    BOOL IsShown(int slot) const { return show_[static_cast<std::size_t>(slot)]; }
    void SetShown(int slot, BOOL shown) { show_[static_cast<std::size_t>(slot)] = shown; }
    // Told whenever the cells change, so the status window repaints its
    // index area.
    void SetChangeListener(std::function<void()> listener) { onChanged_ = std::move(listener); }

private:
    void Serialize(CArchive& ar);
    void ReadShowFlags();
    void WriteShowFlags() const;
    void FillDefaultEntries();
    // The row the cells show: the current row, row 0 while it is negative.
    int CurrentRowShown() const { return currentRow_ >= 0 && currentRow_ < kRows ? currentRow_ : 0; }
    void WriteSlotCells(int slot, const StatusIndexEntry& entry, const CStockInfo& record);

    std::array<StatusIndexEntry, kSlots * kRows> entries_;
    int currentRow_ = 0;
    int interval_ = kDefaultInterval;
    std::array<BOOL, kSlots> show_{TRUE, FALSE, FALSE, FALSE};
    std::vector<Cell> cells_;
    std::array<short, kSlots> groupEnds_{};
    std::function<void()> onChanged_;
};
