#pragma once
// The indicator set a technical-analysis region built last, as its text
// ("KLINE,MA;VOL;MACD;"). Stored as the text alone.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/core/CObject.h"

class AllindicatorSave : public CObject {
    DECLARE_SERIAL(AllindicatorSave)
public:
    void Serialize(CArchive& ar) override;

    CString text;
    // Cleared with the text when the region reloads.
    std::int32_t value = 0;
};
