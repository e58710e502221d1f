/*
 * Turns a key typed in a dialog into a request to the formula library, which opens the keyboard
 * spirit placed by that dialog's window rectangle. OpenStockSpirit checks the key with IsSpiritKey
 * itself, so a caller may pass on any key code and gets 0 when it starts no search.
 */
#include "tools/blocks/StockSpiritApi.h"

#include "comm/MarketType.h"
#include "formula/CompManRequest.h"
#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "shell/CCompManLib.h"

namespace {

constexpr std::uint8_t kTypedKeySpirit = 0x0C;

}  // namespace

bool IsSpiritKey(UINT nChar) {
    return (nChar >= '0' && nChar <= '9') || (nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z');
}

LRESULT OpenStockSpirit(CWnd* pOwner, UINT nChar, WORD marketFilter) {
    if (pOwner == nullptr || !IsSpiritKey(nChar)) return 0;
    KeyboardSpiritInput input;
    CRect place;
    pOwner->GetWindowRect(&place);
    input.popup = place;
    input.window = pOwner->m_hWnd;
    input.flags = kTypedKeySpirit;
    for (std::size_t i = 0; i < std::size(KeyboardSpiritInput::kFilterClasses); ++i) {
        const std::uint16_t marketClass = KeyboardSpiritInput::kFilterClasses[i];
        // A filter of 0 leaves the slots at their defaults. Otherwise a slot is set just where its
        // class equals the filter's own class.
        if (marketFilter != 0 && MarketClassOf(marketFilter) == marketClass) input.classFilter[i] = marketClass;
    }
    char typed[2] = {static_cast<char>(nChar), '\0'};
    CompManRequest request(kCompManKeyboardSpirit);
    request.first = typed;
    request.second = &input;
    return GetCompManLib()->OpenExpress(kCompManSpiritCode, &request);
}
