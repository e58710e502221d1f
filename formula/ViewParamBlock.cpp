/*
 * Holds a page record's text in a fixed-width field and moves the record through an archive field
 * by field, so storing and loading must keep the same order and widths.
 */
#include "formula/ViewParamBlock.h"

#include <cstring>

#include "comm/FixedText.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"

void ViewParamBlock::Clear() {
    pageWord = 0;
    secondWord = 0;
    stockCode.Clear();
    text[0] = '\0';
    std::memset(words, 0, sizeof words);
}

void ViewParamBlock::SetText(const CString& value) { CopyFixedText(text, kTextLength, value.str()); }

CString ViewParamBlock::GetText() const { return CString(FixedTextView(text, kTextLength)); }

void ViewParamBlock::Serialize(CArchive& ar, int pageVersion) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(pageWord) << static_cast<DWORD>(secondWord) << stockCode.marketType
           << stockCode.GetCode();
        ar.Write(text, kTextLength);
        for (std::uint16_t word : words) ar << static_cast<WORD>(word);
        return;
    }
    CString code;
    ar >> pageWord >> secondWord >> stockCode.marketType >> code;
    stockCode.SetCode(code.str());
    // The text is stored as all 32 bytes without a length, so a shorter read means the archive has
    // ended early.
    if (ar.Read(text, kTextLength) != kTextLength) AfxThrowArchiveException(CArchiveException::endOfFile);
    if (pageVersion <= 0) return;
    for (std::uint16_t& word : words) ar >> word;
}
