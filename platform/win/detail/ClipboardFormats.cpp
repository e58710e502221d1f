/*
 * Translates clipboard data both ways between the program's handles and typed byte strings. Export
 * copies the bytes out and leaves the handle alone; import creates a new block or bitmap that the
 * receiver must release, for which FreeClipboardData picks the matching call. Text and HTML are
 * cut at their terminator on the way out and get one on the way in, while other registered formats
 * pass byte for byte.
 */
#include "platform/win/detail/ClipboardFormats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/GbkText.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageFileApi.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/detail/AtomTable.h"

namespace plat::detail {
namespace {

std::string ClipboardBlockBytes(DWORD handle) {
    const HGLOBAL block(handle);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (!data) return {};
    // Takes the whole block, including whatever follows a terminator; text callers cut that off
    // with UpToTerminator.
    std::string bytes(data, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

std::string UpToTerminator(std::string bytes) {
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

DWORD NewClipboardBlock(const std::string& bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (auto* data = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(data, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block.value;
}

// The number after a CF_HTML header field, or -1.
long HeaderNumber(std::string_view data, std::string_view field) {
    const auto at = data.find(field);
    if (at == std::string_view::npos) return -1;
    // Looks at no more than ten characters, and strtol stops at the first one that is not part of
    // a number: "StartHTML:0000000105" gives 105.
    return std::strtol(std::string(data.substr(at + field.size(), 10)).c_str(), nullptr, 10);
}

std::string HtmlOfCfHtml(std::string_view data) {
    const long start = HeaderNumber(data, "StartHTML:");
    const long end = HeaderNumber(data, "EndHTML:");
    // With offsets missing, reversed or past the end, the data is passed on whole instead of being
    // dropped.
    if (start < 0 || end < start || static_cast<std::size_t>(end) > data.size()) return std::string(data);
    return std::string(data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

// The CF_HTML description: offsets as ten-digit numbers, so its length
// does not depend on them.
std::string CfHtmlHeader(long start, long end) {
    std::string header = "Version:0.9\r\n";
    for (const char* name : {"StartHTML", "EndHTML", "StartFragment", "EndFragment"}) {
        const bool isStart = name[0] == 'S';
        char field[48];
        std::snprintf(field, sizeof field, "%s:%010ld\r\n", name, isStart ? start : end);
        header += field;
    }
    return header;
}

// A CF_HTML block whose fragment is the whole HTML.
std::string CfHtmlOf(std::string_view html) {
    // A header built with zeros has the final length, 105 bytes. For eight bytes of HTML, start is
    // 105 and end 113; the terminator at 113 is not counted.
    const long start = static_cast<long>(CfHtmlHeader(0, 0).size());
    const long end = start + static_cast<long>(html.size());
    return CfHtmlHeader(start, end) + std::string(html) + '\0';
}

}  // namespace

UINT HtmlClipboardFormat() {
    static const UINT format = RegisterClipboardFormat("HTML Format");
    return format;
}

std::string RegisteredFormatName(UINT format) {
    // The upper bound matters because of the cast: 0x1C000 would be cut to 0xC000 and find another
    // format's name.
    if (format < AtomTable::kFirst || format > 0xFFFF) return {};
    return RegisteredNames().Name(static_cast<ATOM>(format));
}

std::optional<ClipboardItem> ExportClipboardData(UINT format, DWORD handle) {
    if (format == CF_TEXT) {
        return ClipboardItem{std::string(kUtf8TextType), GbkToUtf8(UpToTerminator(ClipboardBlockBytes(handle)))};
    }
    if (format == CF_BITMAP) {
        auto bmp = SaveBmp(HBITMAP(handle));
        if (!bmp) return std::nullopt;
        return ClipboardItem{std::string(kBmpType), std::move(*bmp)};
    }
    // Tested before the general case, as this is a registered format too and would otherwise go
    // out as raw bytes with its header.
    if (format == HtmlClipboardFormat()) {
        return ClipboardItem{std::string(kHtmlType), HtmlOfCfHtml(UpToTerminator(ClipboardBlockBytes(handle)))};
    }
    const std::string name = RegisteredFormatName(format);
    // Formats without a registered name, apart from those handled above, are not exported.
    if (name.empty()) return std::nullopt;
    return ClipboardItem{std::string(kRegisteredFormatPrefix) + name, ClipboardBlockBytes(handle)};
}

std::optional<std::pair<UINT, DWORD>> ImportClipboardItem(const ClipboardItem& item) {
    if (item.type == kUtf8TextType) return std::pair{CF_TEXT, NewClipboardBlock(Utf8ToGbk(item.bytes) + '\0')};
    if (item.type == kHtmlType) return std::pair{HtmlClipboardFormat(), NewClipboardBlock(CfHtmlOf(item.bytes))};
    // Both picture types become a CF_BITMAP, which export writes back as BMP.
    if (item.type == kBmpType || item.type == kPngType) {
        const HBITMAP bitmap = DecodeImage(item.bytes);
        if (!bitmap) return std::nullopt;
        return std::pair{CF_BITMAP, bitmap.value};
    }
    if (!item.type.starts_with(kRegisteredFormatPrefix)) return std::nullopt;
    // The name behind the prefix is registered here if it was unknown, so the number may differ
    // from the one in the sending program.
    const UINT format = RegisterClipboardFormat(item.type.substr(kRegisteredFormatPrefix.size()).c_str());
    if (!format) return std::nullopt;
    return std::pair{format, NewClipboardBlock(item.bytes)};
}

void FreeClipboardData(UINT format, DWORD handle) {
    // A bitmap is a GDI object and not a memory block, so format must be the one the handle was
    // stored under.
    if (format == CF_BITMAP) {
        DeleteObject(HBITMAP(handle));
    } else {
        GlobalFree(HGLOBAL(handle));
    }
}

}  // namespace plat::detail
