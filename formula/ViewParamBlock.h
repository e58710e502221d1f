#pragma once
// The 72-byte page record that tells a page view which page, stock and
// text to show; chart views hold it as their page record and page files
// store it.

#include <cstdint>

#include "comm/StockCode.h"
#include "platform/base/CString.h"

class CArchive;

struct ViewParamBlock {
    static constexpr int kTextLength = 32;
    static constexpr int kWordCount = 12;

    void Clear();
    // At most 32 bytes; a text that long fills the field unterminated.
    void SetText(const CString& text);
    CString GetText() const;
    CString CodeText() const { return stockCode.GetCode(); }
    // pageVersion is the version of the page file being loaded: files of
    // version 0 hold no words, so loading them keeps the words held.
    void Serialize(CArchive& ar, int pageVersion);

    // The low 16 bits are the page type, the high bits flags.
    std::uint32_t pageWord = 0;
    std::uint32_t secondWord = 0;
    StockCode stockCode;
    char text[kTextLength] = {};
    std::uint16_t words[kWordCount] = {};
};
static_assert(sizeof(ViewParamBlock) == 72, "the page record is 72 bytes");
