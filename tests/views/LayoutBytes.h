#pragma once
// Page files and layout records written out by hand, byte by byte, as the
// fixtures the page views' records are compared with.

#include <cstring>
#include <string>
#include <string_view>

#include "chart/core/PageInfo.h"
#include "platform/base/WinTypes.h"

namespace viewstest {

class LayoutBytes {
public:
    LayoutBytes& U8(BYTE value) { return Put(value); }
    LayoutBytes& U16(WORD value) { return Put(value); }
    LayoutBytes& U32(DWORD value) { return Put(value); }
    // An archive string below 255 bytes: its length byte, then its bytes.
    LayoutBytes& Text(std::string_view text) {
        U8(static_cast<BYTE>(text.size()));
        bytes_.append(text);
        return *this;
    }
    // A page record: type and flags, market type, code, the 32 text bytes
    // and the twelve words.
    LayoutBytes& Record(const PageInfo& page) {
        U32(page.pageWord).U32(page.secondWord).U16(page.stockCode.marketType);
        Text(std::string(page.stockCode.CodeView()));
        bytes_.append(page.text, sizeof page.text);
        for (const std::uint16_t word : page.words) U16(word);
        return *this;
    }
    // The header of a layout record: page kind, split kind, page record.
    LayoutBytes& Header(DWORD pageKind, DWORD splitKind, const PageInfo& page) {
        return U32(pageKind).U32(splitKind).Record(page);
    }
    // The content of a leaf without chart object or table window.
    LayoutBytes& PlainContent(DWORD contentId = 0xFFFFFFFF) { return U8(0).U32(contentId).U8(0); }
    LayoutBytes& Append(const LayoutBytes& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    const std::string& Str() const { return bytes_; }

private:
    template <class T>
    LayoutBytes& Put(T value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes_.append(raw, sizeof value);
        return *this;
    }

    std::string bytes_;
};

}  // namespace viewstest
