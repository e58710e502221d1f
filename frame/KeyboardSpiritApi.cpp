/*
 * Passes typed keys to the CompMan library, which opens the keyboard spirit, and tells that
 * library in which order to offer the markets. The opening functions each load the library, fill a
 * KeyboardSpiritInput and end in OpenSpirit; the two Trigger functions first check the message and
 * the modifier keys. LoadKeyboardOrder gathers the markets from the market tables, arranges them
 * by the positions in a settings file, adds missing ones to that file and sends the result. The
 * library gets pointers to local data, so that data must last until the call returns.
 */
#include "frame/KeyboardSpiritApi.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/StockVisibility.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "formula/CompManRequest.h"
#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/CompManEntries.h"
#include "outside/compman/KeyboardMarketEntry.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CCompManLib.h"
#include "shell/MenuFilterApi.h"

namespace {

// A key typed in a page window: the spirit offers pages, periods and
// indicators besides the securities.
constexpr std::uint8_t kPageSpiritFlags = 0x0C;
constexpr WPARAM kKeypadZero = 0x60;
constexpr WPARAM kKeypadNine = 0x69;
constexpr char kKeyboardOrderFile[] = "KeyboardOrder.ini";
// Sub-markets the spirit never lists.
constexpr WORD kUnlistedSubMarkets[] = {0x210B, 0x210C, 0x2302, 0x2303, 0x510B, 0x5207, 0x5403, 0x5903};

// GetKeyState returns a negative value while a key is down. Alt, Shift or Ctrl held keeps both
// Trigger functions from opening the spirit.
bool IsModifierHeld() { return GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0; }

bool MayStartSpirit(const CWnd* window, const MSG* message) {
    if (window == nullptr || message == nullptr) return false;
    if (message->message != WM_CHAR && message->message != WM_KEYDOWN) return false;
    if (IsModifierHeld() || !IsKeyboardSpiritKey(message->wParam)) return false;
    // Loading comes last, so keys that are refused anyway do not cause the library to be loaded.
    return GetCompManLib()->Load() != FALSE;
}

char SpiritCharOf(WPARAM key) {
    // Keypad key 0x65 becomes '0' + 5, the character '5'. Other keys pass on as their low byte.
    if (key >= kKeypadZero && key <= kKeypadNine) return static_cast<char>('0' + (key - kKeypadZero));
    return static_cast<char>(key);
}

HWND OpenSpirit(KeyboardSpiritInput& input, char key) {
    // A one-character string on the stack; the request points to it, so it is valid only during
    // the OpenExpress call.
    char typed[2] = {key, '\0'};
    CompManRequest request(kCompManKeyboardSpirit);
    request.first = typed;
    request.second = &input;
    return HWND(static_cast<DWORD>(GetCompManLib()->OpenExpress(kCompManSpiritCode, &request)));
}

// A market the tables offer, and whether it is a table's own market.
struct SpiritMarket {
    KeyboardMarketEntry entry;
    // Decides in OrderMarkets whether a market without a name is written to the file.
    bool own = false;
};

// Either test is enough to hide a market.
bool IsHiddenMarket(WORD type) { return LookupMarketSetting(type) || IsFilteredByCheckParams(type, nullptr); }

bool IsUnlistedSubMarket(WORD type) {
    return std::find(std::begin(kUnlistedSubMarkets), std::end(kUnlistedSubMarkets), type) != std::end(kUnlistedSubMarkets);
}

// The type is passed separately because a table's own market goes by the table's type, not by the
// type in its record.
SpiritMarket MarketOf(const SubMarketRecord& record, WORD type, bool own) {
    SpiritMarket market;
    market.entry.marketType = type;
    market.entry.firstIndex = record.firstIndex;
    market.entry.stockCount = record.stockCount;
    // Copies the whole field without a terminator check, so the entry's name must be at least as
    // long as the record's.
    std::copy(std::begin(record.name), std::end(record.name), market.entry.name);
    market.own = own;
    return market;
}

// The table's sub-markets from the second record on, then its own market.
void CollectTableMarkets(const CMarketTable& table, std::vector<SpiritMarket>& markets) {
    const int count = table.GetSubMarketCount();
    // Starts at 1 because record 0 describes the table's own market, which is added after the
    // loop.
    for (int i = 1; i < count; ++i) {
        const SubMarketRecord& record = table.marketImage.subMarkets[i];
        const WORD type = record.subMarketType;
        if (record.stockCount < 1 || IsHiddenMarket(type) || IsUnlistedSubMarket(type)) continue;
        markets.push_back(MarketOf(record, type, false));
    }
    // The own market is not tested for its stock count or against the unlisted types, so it can be
    // offered while empty. The count check guards the access to record 0.
    if (count >= 1 && !IsHiddenMarket(table.marketType)) {
        markets.push_back(MarketOf(table.marketImage.subMarkets[0], table.marketType, true));
    }
}

CString MarketKey(WORD type) {
    CString key;
    // Capital hex digits without prefix or leading zeros: type 0x210B is the key "210B".
    // ReadPositions turns the file's keys to capitals so that "210b" matches too.
    key.Format("%X", static_cast<unsigned>(type));
    return key;
}

// The position of each key of the section that has a value; the first
// occurrence of a key wins.
std::map<CString, int> ReadPositions(LPCTSTR section, LPCTSTR file) {
    std::vector<CString> keys;
    IniReadSectionKeys(section, keys, file);
    std::map<CString, int> positions;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        CString key = keys[static_cast<std::size_t>(i)];
        key.MakeUpper();
        if (positions.count(key) != 0 || IniReadLongString(section, keys[static_cast<std::size_t>(i)], "", file).IsEmpty()) continue;
        // The position is the index among all keys, so skipped ones still use up a number. Of
        // three keys where the second has no value, the first gets 0 and the third gets 2.
        positions.emplace(key, i);
    }
    return positions;
}

// The markets placed by the file's positions where free, the others in
// slots of their own (appended to the file); then, slot by slot, the
// market placed there or else the slot's own, the slots not taken, and the
// markets placed beyond the slots.
std::vector<KeyboardMarketEntry> OrderMarkets(const std::vector<SpiritMarket>& markets, LPCTSTR section, LPCTSTR file) {
    // Example: markets 1100, 1200, 1300 and a file that lists only 1300, at position 0. 1300 is
    // placed at 0, the others keep slots 0 and 1. The pass over the slots gives 1300 and 1200,
    // then the displaced 1100 follows, so the order is 1300, 1200, 1100. Each market ends up
    // either placed or in a slot, so none is lost or doubled.
    const std::map<CString, int> positions = ReadPositions(section, file);
    std::map<int, KeyboardMarketEntry> placed;
    std::vector<std::pair<bool, KeyboardMarketEntry>> slots(markets.size());
    std::vector<std::pair<CString, CString>> added;
    for (std::size_t i = 0; i < markets.size(); ++i) {
        const SpiritMarket& market = markets[i];
        const CString key = MarketKey(market.entry.marketType);
        const auto position = positions.find(key);
        // The position may be taken already when two tables offer the same type; the second one
        // then gets a slot.
        if (position != positions.end() && placed.count(position->second) == 0) {
            placed.emplace(position->second, market.entry);
            continue;
        }
        slots[i] = {true, market.entry};
        const CString name(FixedTextView(market.entry.name, KeyboardMarketEntry::kNameLength));
        // An own market without a name is not written to the file, while a sub-market is written
        // even then.
        if (!market.own || !name.IsEmpty()) added.emplace_back(key, name);
    }
    if (!added.empty()) IniWriteSectionValues(section, added, file);
    std::vector<KeyboardMarketEntry> order;
    const int slotCount = static_cast<int>(slots.size());
    for (int i = 0; i < slotCount; ++i) {
        const auto at = placed.find(i);
        auto& slot = slots[static_cast<std::size_t>(i)];
        if (at != placed.end()) {
            order.push_back(at->second);
            // Erasing leaves in the map only the positions beyond the slots, which the last loop
            // appends in ascending order. The slot's own market, if there is one, waits for the
            // loop before it.
            placed.erase(at);
        } else if (slot.first) {
            order.push_back(slot.second);
            slot.first = false;
        }
    }
    for (const auto& slot : slots) {
        if (slot.first) order.push_back(slot.second);
    }
    for (const auto& [position, entry] : placed) order.push_back(entry);
    return order;
}

}  // namespace

bool IsKeyboardSpiritKey(WPARAM key) {
    const auto value = static_cast<std::uint32_t>(key);
    // Backspace, Tab, Escape and the two Windows keys.
    if (value == 0x08 || value == 0x09 || value == 0x1B || value == 0x5B || value == 0x5C) return false;
    // The first range holds Enter, the modifiers and Caps Lock, the second the paging, arrow,
    // Insert and Delete keys. Space, 0x20, lies between them and is accepted.
    if ((value >= 0x0C && value <= 0x14) || (value >= 0x21 && value <= 0x2F)) return false;
    // Refuses the function keys F1 to F24.
    return value < 0x70 || value > 0x87;
}

bool IsKeyboardSpiritCharacterKey(WPARAM key) {
    // Narrower than the test above: Space, for example, passes there but not here.
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= kKeypadZero && key <= kKeypadNine);
}

HWND TriggerKeyboardSpirit(CWnd* window, const MSG* message) {
    if (!MayStartSpirit(window, message)) return HWND();
    KeyboardSpiritInput input;
    CRect place;
    window->GetWindowRect(&place);
    // Reduces the rectangle to the window's bottom edge: 100, 50, 900, 650 becomes 100, 650, 900,
    // 650.
    place.top = place.bottom;
    input.popup = place;
    input.flags = kPageSpiritFlags;
    input.window = window->m_hWnd;
    return OpenSpirit(input, SpiritCharOf(message->wParam));
}

HWND TriggerKeyboardSpiritFor(CWnd* window, const MSG* message, KeyboardSpiritInput* input) {
    if (input == nullptr || !MayStartSpirit(window, message)) return HWND();
    // Only the window is set here; the popup rectangle and the flags must come from the caller.
    input->window = window->m_hWnd;
    return OpenSpirit(*input, SpiritCharOf(message->wParam));
}

HWND OpenKeyboardSpiritForChar(CWnd* frame, UINT nChar) {
    // Neither the modifiers nor the key are checked, so the caller decides which characters open
    // the spirit.
    if (frame == nullptr || !GetCompManLib()->Load()) return HWND();
    KeyboardSpiritInput input;
    CRect place;
    frame->GetWindowRect(&place);
    // The full window rectangle, not just its bottom edge as in TriggerKeyboardSpirit.
    input.popup = place;
    input.flags = kPageSpiritFlags;
    input.window = frame->m_hWnd;
    return OpenSpirit(input, static_cast<char>(nChar));
}

void LoadKeyboardOrder() {
    if (!GetCompManLib()->Load()) return;
    // Has to run before the walk, in which IsHiddenMarket decides which markets are left out.
    ApplyMarketFilter();
    std::vector<SpiritMarket> markets;
    WalkMarketTables([&](CMarketTable& table) {
        CollectTableMarkets(table, markets);
        return false;
    });
    const CString file = GetAppPath(kPathSetting) + kKeyboardOrderFile;
    // The section is named after the current style, so each style keeps its own order.
    const CString section = GetPublicData()->GetStyleName();
    std::vector<KeyboardMarketEntry> order = OrderMarkets(markets, section, file);
    std::int32_t count = static_cast<std::int32_t>(order.size());
    CompManRequest request(kCompManKeyboardCodes);
    // The number is passed by address and must match the array in second. With no markets it is 0
    // and the array pointer may be null.
    request.first = &count;
    request.second = order.data();
    GetCompManLib()->OpenExpress(kCompManMarketOrderCode, &request);
}
