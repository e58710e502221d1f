#include "frame/KeyboardSpiritText.h"

namespace {

CString& SpiritTextSlot() {
    static CString text;
    return text;
}

}  // namespace

const CString& GetKeyboardSpiritText() { return SpiritTextSlot(); }

void SetKeyboardSpiritText(const CString& text) { SpiritTextSlot() = text; }
