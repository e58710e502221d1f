/*
 * Keeps index records in rows and slots, stores them in a settings file, and turns their quotes
 * into coloured text cells. UpdateTickerEntry puts a quote into each matching entry and rewrites
 * the cells of the slots showing it. DrawCells paints those cells and records where the groups
 * end, which HitTestName needs to find a name. Entries lie slot by slot, at slot * kRows + row,
 * and each slot owns kCellsPerSlot neighbouring cells.
 */
#include "shell/StatusIndexData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/RunLog.h"
#include "foundation/ValueText.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CException.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

// The section and key names are part of the saved profile: a changed name would make ReadShowFlags
// miss the user's choice and take the default.
constexpr LPCTSTR kTickerSection = "指数状态条";
constexpr LPCTSTR kShowKeys[StatusIndexData::kSlots] = {"是否显示第一个指数", "是否显示第二个指数",
                                                        "是否显示第三个指数", "是否显示第四个指数"};
// The special indexes slots 1 to 4 of row 0 start with.
constexpr int kDefaultIndexKinds[StatusIndexData::kSlots] = {18, 27, 16, 27};
constexpr int kTickerTextColourItem = 75;
constexpr COLORREF kTickerFall = RGB(0, 128, 0);
constexpr COLORREF kTickerRise = RGB(255, 0, 0);
constexpr COLORREF kTickerPlain = RGB(0, 0, 0);
// Positions inside a slot's group of cells, and so also the order in which DrawCells goes through
// them.
constexpr int kNameCell = 0;
constexpr int kPriceCell = 1;
constexpr int kChangeCell = 2;
constexpr int kPercentCell = 3;
constexpr int kAmountCell = 4;

// The settings record of the index bar stored ahead of the entries.
constexpr DWORD kIndexBarSettings[4] = {0, 1, 0, 0};

char DirectionOf(double change) {
    return change < 0 ? '-' : change == 0 ? '=' : '+';
}

// Overwrites the first character, so texts passed in must begin with a placeholder sign: "+0.50"
// with '-' becomes "-0.50". CellColour later reads that character.
CString WithDirection(CString text, char direction) {
    if (!text.IsEmpty()) text.SetAt(0, direction);
    return text;
}

// Keeps about five significant digits: 7.1234 gets four decimals, 151.23 gets two and 12345 none.
int ForexDecimals(double price) {
    const double whole = std::trunc(price);
    if (whole >= 10000) return 0;
    if (whole >= 1000) return 1;
    if (whole >= 100) return 2;
    if (whole >= 10) return 3;
    return 4;
}

CString PriceText(WORD marketType, double price) {
    const int decimals = MarketClassOf(marketType) == kMarketClassForex ? ForexDecimals(price) : 2;
    CString text;
    text.Format("+%.*lf ", decimals, price);
    return text;
}

CString AmountText(WORD marketType, float amount) {
    const WORD marketClass = MarketClassOf(marketType);
    if (marketClass != kMarketClassStock && marketClass != kMarketClassHongKong) return " ";
    CString text;
    // The two kinds are scaled differently: 2500000 reads 2.50亿 for an index and 250.00万 for
    // another code.
    if (IsIndexCodeType(marketType)) {
        text.Format(" %.2lf亿", amount * 0.000001);
    } else {
        text.Format(" %.2lf万", amount * 0.0001);
    }
    return text;
}

// The change in hundredths of the previous close; a value too large for
// the formatter is cut to its range.
CString PercentText(std::int32_t price, std::int32_t previousClose) {
    if (previousClose == 0) return FormatIntText(0, 0, 0, 2, kValueTextPercent);
    // The sum is done in 64 bits because a difference above about 21 million times 100 no longer
    // fits an int. A price of 10500 against 10000 gives 50000, passed on together with the 10000.
    const long long hundredfold = (static_cast<long long>(price) - previousClose) * 100;
    const long long limit = std::numeric_limits<int>::max();
    const int value = static_cast<int>(hundredfold > limit ? limit : hundredfold < -limit ? -limit : hundredfold);
    return FormatIntText(value, 0, previousClose, 2, kValueTextPercent);
}

COLORREF CellColour(const StatusIndexData::Cell& cell) {
    // A leading minus wins over the cell's own colour item. An item that is not registered falls
    // through to the sign, where anything but '+' is plain.
    if (cell.text.Left(1) == "-") return kTickerFall;
    if (cell.colourItem != 0) {
        if (ColorItem* item = GetPublicData()->GetColorItem(cell.colourItem)) return item->GetColor();
    }
    return cell.text.Left(1) == "+" ? kTickerRise : kTickerPlain;
}

}  // namespace

CFont* StatusIndexData::TickerFont() {
    FontItem* item = GetPublicData()->GetFontItem(kTickerFontItem);
    return item != nullptr ? item->GetFont() : nullptr;
}

StatusIndexData::StatusIndexData() {
    // The result is not needed: if the load fails, the entries stay as constructed and the default
    // indexes are placed on first use.
    Load();
}

CString StatusIndexData::SettingsPath() {
    return GetAppPath(kPathUserDefineIndexFile);
}

BOOL StatusIndexData::Load() {
    return LoadOrSave(*this, SettingsPath(), TRUE);
}

BOOL StatusIndexData::Save() {
    return LoadOrSave(*this, SettingsPath(), FALSE);
}

BOOL StatusIndexData::LoadOrSave(StatusIndexData& data, const CString& path, BOOL load) {
    if (load) {
        const std::optional<std::string> bytes = plat::ReadFileContents(path.GetString());
        // A missing file returns before ReadShowFlags, so the show flags keep their present values
        // too.
        if (!bytes) return FALSE;
        CMemFile file(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
        try {
            CArchive ar(&file, CArchive::load);
            data.Serialize(ar);
        } catch (CException* error) {
            // The exception was thrown as a pointer and has to be freed here. The file is deleted
            // so that the next start doesn't trip over it again.
            error->Delete();
            CString line;
            line.Format("The index bar settings file %s is damaged and was deleted", path.GetString());
            WriteRunLog(line);
            DeleteFile(path);
            return FALSE;
        }
        data.ReadShowFlags();
        return TRUE;
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        data.Serialize(ar);
        // The archive buffers its output, so it must be closed before the memory file's length is
        // taken.
        ar.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!plat::ReplaceFileContents(path.GetString(), bytes)) return FALSE;
    // The flags go to the profile only once the file has been replaced, so a failed save changes
    // neither.
    data.WriteShowFlags();
    return TRUE;
}

void StatusIndexData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The order written here must match the reading below value for value: four settings, the
        // interval, then the records row by row.
        for (DWORD value : kIndexBarSettings) ar << value;
        ar << static_cast<DWORD>(interval_);
        for (int row = 0; row < kRows; ++row) {
            for (int slot = 0; slot < kSlots; ++slot) Entry(row, slot).record.Serialize(ar);
        }
        return;
    }
    // Read whole before anything is taken, so a damaged file leaves the
    // defaults.
    DWORD value = 0;
    // The leading settings are read only to step over them; the next read overwrites the last one
    // with the interval.
    for (std::size_t i = 0; i < std::size(kIndexBarSettings); ++i) ar >> value;
    ar >> value;
    std::array<CStockInfo, kSlots * kRows> records;
    for (int row = 0; row < kRows; ++row) {
        // The file runs row by row but the array slot by slot, so row 1 of slot 2 lands at 2 *
        // kRows + 1, the same place as in entries_.
        for (int slot = 0; slot < kSlots; ++slot) records[static_cast<std::size_t>(slot * kRows + row)].Serialize(ar);
    }
    interval_ = static_cast<int>(value);
    for (std::size_t i = 0; i < records.size(); ++i) entries_[i].record.Copy(&records[i]);
}

void StatusIndexData::ReadShowFlags() {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Without a saved value only the first slot is shown.
        show_[static_cast<std::size_t>(slot)] =
            static_cast<BOOL>(profile->GetProfileInt(kTickerSection, kShowKeys[slot], slot == 0 ? 1 : 0));
    }
}

void StatusIndexData::WriteShowFlags() const {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return;
    for (int slot = 0; slot < kSlots; ++slot)
        profile->WriteProfileInt(kTickerSection, kShowKeys[slot], show_[static_cast<std::size_t>(slot)]);
}

void StatusIndexData::FillDefaultEntries() {
    for (int slot = 0; slot < kSlots; ++slot) {
        // An index that is not found leaves its slot as it was, so row 0 may be filled in part.
        if (const CStockInfo* record = FindIndexStock(kDefaultIndexKinds[slot])) Entry(0, slot).record.Copy(record);
    }
}

int StatusIndexData::CollectRequestEntries(std::vector<StockCode>& out) {
    // Only the first slot of row 0 is tested; when it is empty, the whole row gets the defaults.
    if (Entry(0, 0).record.code.marketType == 0) FillDefaultEntries();
    const std::size_t before = out.size();
    for (int row = 0; row < kRows; ++row) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const StockCode& code = Entry(row, slot).record.code;
            if (code.marketType != 0) out.push_back(code);
        }
    }
    // Counts only what was added here, since out may already hold codes. An index held by several
    // entries is added once for each.
    return static_cast<int>(out.size() - before);
}

void StatusIndexData::UpdateTickerEntry(const StockCode* code, const int* quote) {
    if (code == nullptr || code->marketType == 0 || code->CodeView().empty()) return;
    // Quotes may come before the first request (the offline summary at
    // start-up): with nothing placed yet, the default indexes are placed
    // for them as for a request.
    const bool placed = std::any_of(entries_.begin(), entries_.end(),
                                    [](const StatusIndexEntry& entry) { return entry.record.code.marketType != 0; });
    if (!placed) FillDefaultEntries();
    // WriteSlotCells indexes into cells_ without a check, so the cells must exist before the loop
    // below.
    if (cells_.empty()) BuildCells(0);
    const CStockInfo* record = FindStockByCode(code, FALSE);
    if (record == nullptr) return;
    // Every entry of the index keeps the quote; the cells show the slots
    // whose current row holds it (an index may stand in several slots and
    // rows).
    bool held = false;
    for (int row = 0; row < kRows; ++row) {
        for (int slot = 0; slot < kSlots; ++slot) {
            StatusIndexEntry& entry = Entry(row, slot);
            if (!(entry.record.code == *code)) continue;
            held = true;
            // A null quote redraws from the numbers kept earlier, as AdvanceRotation does.
            // Otherwise the caller must supply as many bytes as entry.quote holds.
            if (quote != nullptr) std::memcpy(entry.quote.data(), quote, sizeof entry.quote);
            if (row == ShownRow(slot)) WriteSlotCells(slot, entry, *record);
        }
    }
    // Runs once per call however many entries matched, even when they are all in rows not shown.
    if (held && onChanged_) onChanged_();
}

int StatusIndexData::ShownRow(int slot) const {
    // A slot with no code in the current row falls back to a lower one: with row 2 current and
    // only rows 0 and 1 filled, it shows row 1. Row 0 is the last resort, empty or not.
    int row = CurrentRowShown();
    while (row > 0 && entries_[static_cast<std::size_t>(slot * kRows + row)].record.code.CodeView().empty()) --row;
    return row;
}

void StatusIndexData::WriteSlotCells(int slot, const StatusIndexEntry& entry, const CStockInfo& record) {
    Cell* group = &cells_[static_cast<std::size_t>(slot * kCellsPerSlot)];
    group[kNameCell].code = record.code;
    const CString name = record.GetName();
    group[kNameCell].text.Format(" %s", (name.IsEmpty() ? StockInfo::GetCodeText(record) : name).GetString());

    int divisor = GetPriceUnit(&record.code);
    // A unit below 1 can't serve as a divisor, so 1000 is used.
    if (divisor < 1) divisor = 1000;
    const std::int32_t price = entry.quote[0];
    const std::int32_t previousClose = record.referencePrice;
    // Without a positive price and previous close the change counts as 0 and the sign as '='. With
    // a divisor of 1000, 10500 against 10000 gives a change of 0.50 and '+'.
    const double change = price > 0 && previousClose > 0 ? static_cast<double>(price - previousClose) / divisor : 0;
    const char direction = DirectionOf(change);
    group[kPriceCell].text = WithDirection(PriceText(record.code.marketType, static_cast<double>(price) / divisor), direction);
    CString changeText;
    // The amount is formatted without its own sign, because WithDirection puts it in the first
    // place.
    changeText.Format("+%.2lf", std::fabs(change));
    group[kChangeCell].text = WithDirection(changeText, direction);
    float amount = 0;
    // The third quote value holds the bits of a float, so they are copied and not converted as an
    // integer.
    std::memcpy(&amount, &entry.quote[2], sizeof amount);
    group[kAmountCell].text = AmountText(record.code.marketType, amount);
    group[kPercentCell].text = WithDirection(PercentText(price, previousClose), direction);
}

void StatusIndexData::AdvanceRotation(int row) {
    if (row >= 0 && row < kRows) {
        currentRow_ = row;
    } else {
        // A row out of range means the next one, and after the last row it starts again at 0.
        currentRow_ = currentRow_ < 0 || currentRow_ >= kRows - 1 ? 0 : currentRow_ + 1;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const StockCode code = Entry(currentRow_, slot).record.code;
        // For an empty code UpdateTickerEntry returns at once, and the slot's cells stay as they
        // were.
        UpdateTickerEntry(&code, nullptr);
    }
}

void StatusIndexData::BuildCells(int row) {
    if (cells_.empty()) cells_.resize(kCellCount);
    // Every cell is cleared first so that no mark, colour item or text of an earlier row remains;
    // dashes stand in until a quote comes.
    for (Cell& cell : cells_) cell = Cell();
    for (int slot = 0; slot < kSlots; ++slot) {
        Cell* group = &cells_[static_cast<std::size_t>(slot * kCellsPerSlot)];
        const CStockInfo& record = Entry(row, slot).record;
        group[kNameCell].code = record.code;
        group[kNameCell].text.Format(" %s", CString(record.NameView()).GetString());
        group[kPriceCell].text = "     —";
        group[kChangeCell].text = "    —";
        group[kChangeCell].mark = 1;
        group[kAmountCell].text = "    —";
        group[kAmountCell].colourItem = kTickerTextColourItem;
        group[kPercentCell].text = "   —%";
    }
}

void StatusIndexData::DrawCells(CDC* dc, RECT* area, BOOL tickerMode) {
    // The first slot's flag switches the whole display: without it nothing is drawn, whatever the
    // others say.
    if (cells_.empty() || !show_[0]) {
        area->left = 0;
        return;
    }
    int drawn = kCellCount;
    for (int slot = 1; slot < kSlots; ++slot) {
        if (!show_[static_cast<std::size_t>(slot)]) {
            // Drawing ends at the first slot switched off, so flags 1, 1, 0, 1 show two slots and
            // not three.
            drawn = slot * kCellsPerSlot;
            break;
        }
    }
    const int top = area->top - 2;
    int x = area->left + 3;
    CPublicData* settings = GetPublicData();
    for (int i = 0; i < drawn; ++i) {
        const Cell& cell = cells_[static_cast<std::size_t>(i)];
        const int position = i % kCellsPerSlot;
        // The percent cell is filled but not painted, and takes no room.
        if (position != kPercentCell) {
            const int width =
                settings->DrawMarkedText(dc, cell.text, x, top, CellColour(cell), cell.mark, TRUE, FALSE, FALSE,
                                         area->right, area->bottom, DT_SINGLELINE | DT_VCENTER, CPublicData::kNoBackground);
            x += width + (position == kNameCell ? 2 : 7);
        }
        if (!tickerMode && position == kAmountCell && i / kCellsPerSlot < kSlots - 1) {
            // The ends are stored only outside ticker mode, and HitTestName takes them as the
            // starts of the second and third names.
            groupEnds_[static_cast<std::size_t>(i / kCellsPerSlot)] = static_cast<short>(x);
            x += 3;
        }
    }
    if (tickerMode) {
        // area->left carries the result back: here the x after the last text, below 1 if the last
        // group's end moved and 0 if not.
        area->left = x;
        return;
    }
    const bool moved = groupEnds_[kSlots - 1] != static_cast<short>(x);
    groupEnds_[kSlots - 1] = static_cast<short>(x);
    area->left = moved ? 1 : 0;
}

int StatusIndexData::HitTestName(CDC* dc, const RECT& indexArea, POINT point) const {
    // The band leaves out 2 pixels above and 4 below: from top 0 to bottom 20, y counts from 2 to
    // 15.
    if (point.y < indexArea.top + 2 || point.y >= indexArea.bottom - 4) return -1;
    // 3 stands for the strip left of the indexes, while 0 to 2 are the names themselves.
    if (point.x >= 0 && point.x < indexArea.left) return 3;
    CFont* font = TickerFont();
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    const int cx = dc->GetTextExtent(CString("设置")).cx;
    const int starts[3] = {indexArea.left, groupEnds_[0], groupEnds_[1]};
    int found = -1;
    for (int slot = 0; slot < 3 && found < 0; ++slot) {
        const std::size_t cell = static_cast<std::size_t>(slot * kCellsPerSlot);
        const int textWidth = cell < cells_.size() ? dc->GetTextExtent(cells_[cell].text).cx : 0;
        // A name no wider than the reference text gets twice that text's width, so a short or
        // empty one can still be hit: with cx 24, a width of 20 becomes 48 and 60 stays 60.
        const int width = textWidth > cx ? textWidth : 2 * cx;
        if (point.x >= starts[slot] && point.x < starts[slot] + width) found = slot;
    }
    // The caller's font goes back into the DC on this single way out after the selection.
    if (old != nullptr) dc->SelectObject(old);
    return found;
}
