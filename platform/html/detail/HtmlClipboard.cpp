/*
 * Moves HTML between the view and the system clipboard, converting between the view's GBK and the
 * UTF-8 of "HTML Format". Putting wraps the fragment in a small page with a header of byte
 * offsets, and adds the plain text beside it. Getting cuts the fragment out by those offsets and
 * falls back to plain text. The helpers that put and get data need the clipboard open, which the
 * two public functions see to.
 */
#include "platform/html/detail/HtmlClipboard.h"

#include <cstdio>
#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/html/detail/HtmlXml.h"
#include "platform/win/ClipboardApi.h"

namespace plat::detail {

namespace {

constexpr const char* kHtmlClipboardFormat = "HTML Format";
constexpr const char* kHtmlClipStart = "<!--StartFragment-->";
constexpr const char* kHtmlClipEnd = "<!--EndFragment-->";

// The format's header with its four offsets, then the fragment.
std::string HtmlClipboardText(std::string_view utf8Fragment) {
    // The offsets start as eight zeros and are overwritten by eight digits, so filling them in
    // moves nothing.
    const std::string header =
        "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\nEndFragment:00000000\r\n";
    std::string text = header + "<html><body>\r\n" + kHtmlClipStart + std::string(utf8Fragment) + kHtmlClipEnd +
                       "\r\n</body>\r\n</html>";
    const auto fill = [&text](const char* name, std::size_t value) {
        // Eight digits and the closing null.
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08zu", value);
        text.replace(text.find(name) + std::strlen(name), 8, digits);
    };
    // The header is 97 bytes long, so StartHTML becomes 00000097; StartFragment, after the 14
    // bytes of opening tags and the 20 of the marker, becomes 00000131.
    fill("StartHTML:", header.size());
    fill("EndHTML:", text.size());
    fill("StartFragment:", text.find(kHtmlClipStart) + std::strlen(kHtmlClipStart));
    fill("EndFragment:", text.find(kHtmlClipEnd));
    return text;
}

void HtmlClipboardPut(UINT format, std::string_view bytes) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    auto* data = static_cast<char*>(GlobalLock(memory));
    if (!data) return;
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    // The clipboard takes the block over, so it is unlocked before this and not freed here.
    SetClipboardData(format, memory);
}

std::optional<std::string> HtmlClipboardGet(UINT format) {
    const HGLOBAL memory = HGLOBAL(GetClipboardData(format).value);
    // When the format is not on the clipboard the handle is null, and so is the locked pointer.
    const auto* data = static_cast<const char*>(GlobalLock(memory));
    if (!data) return std::nullopt;
    // GlobalSize can exceed the length of the text, so the text ends at the first null, or at the
    // block's end if there is none.
    std::string bytes(data, strnlen(data, GlobalSize(memory)));
    GlobalUnlock(memory);
    return bytes;
}

// The fragment between the offsets the header names; nullopt when they
// do not lie in the text.
std::optional<std::string> HtmlClipboardFragment(const std::string& text) {
    const auto offset = [&text](const char* name) -> std::size_t {
        const std::size_t at = text.find(name);
        return at == std::string::npos ? std::string::npos
                                       : std::strtoul(text.c_str() + at + std::strlen(name), nullptr, 10);
    };
    const std::size_t begin = offset("StartFragment:");
    const std::size_t end = offset("EndFragment:");
    // Equal offsets are accepted and give an empty fragment.
    if (begin == std::string::npos || end == std::string::npos || begin > end || end > text.size()) return std::nullopt;
    return text.substr(begin, end - begin);
}

}  // namespace

bool PutHtmlOnClipboard(HWND owner, std::string_view gbkHtml, std::string_view gbkText) {
    // With nothing to put, the clipboard is left as it was.
    if ((gbkHtml.empty() && gbkText.empty()) || !OpenClipboard(owner)) return false;
    EmptyClipboard();
    HtmlClipboardPut(RegisterClipboardFormat(kHtmlClipboardFormat), HtmlClipboardText(GbkToUtf8(gbkHtml)));
    HtmlClipboardPut(CF_TEXT, gbkText);
    CloseClipboard();
    return true;
}

std::optional<std::string> HtmlFromClipboard(HWND owner) {
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::string> html;
    if (const auto text = HtmlClipboardGet(RegisterClipboardFormat(kHtmlClipboardFormat))) {
        // The offsets count UTF-8 bytes, so the fragment is cut out before the conversion to GBK.
        if (const auto fragment = HtmlClipboardFragment(*text)) html = Utf8ToGbk(*fragment);
    }
    // Also reached when the HTML is there but its offsets are unusable. Escaping makes a copied
    // "<b>" paste as those characters, not as a tag.
    if (!html) {
        if (const auto text = HtmlClipboardGet(CF_TEXT)) html = HtmlEscaped(*text);
    }
    CloseClipboard();
    return html;
}

}  // namespace plat::detail
