/*
 * Wraps information text in HTML that carries the user's configured font and colours, and tells by
 * its first characters whether a text is already a page or a web address. The text is appended as
 * it stands, without escaping.
 */
#include "info/InfoHtmlDocument.h"

#include <cstdlib>

#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CFont.h"

namespace {

// A missing colour item gives 0, which is black.
COLORREF InfoColour(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->GetColor() : 0;
}

CString BaseFontTag() {
    const FontItem* item = GetPublicData()->GetFontItem(kInfoFontId);
    LOGFONT font{};
    // Without a usable font the tag is left out and the browser's default applies.
    if (!item || !item->GetFont() || !item->GetFont()->GetLogFont(&font)) return CString();
    CString tag;
    // The height may be negative, so its absolute value counts: -16 gives size 4.
    tag.Format("<BASEFONT face=%s size=%d >", font.lfFaceName, std::abs(static_cast<int>(font.lfHeight)) - 12);
    return tag;
}

}  // namespace

CString BuildInfoHtmlDocument(const CString& text, const CString& title) {
    CString document = BaseFontTag() + "</HEAD>";
    if (!title.IsEmpty()) document += "<title>" + title + "</title>";
    const COLORREF fore = InfoColour(kInfoTextColourId);
    const COLORREF back = InfoColour(kInfoBackColourId);
    CString body;
    body.Format("<BODY text=RGB(%i,%i,%i) bgColor=RGB(%i,%i,%i) ></body>", GetRValue(fore), GetGValue(fore),
                GetBValue(fore), GetRValue(back), GetGValue(back), GetBValue(back));
    return document + body + text;
}

bool IsInfoHtmlText(const CString& text) {
    // The length test comes first and guards the indexing; "<P>" alone is too short.
    return text.GetLength() > 3 && text[0] == '<' && (text[1] == 'P' || text[1] == 'p');
}

bool IsInfoAddress(const CString& text) {
    // Only the prefix is compared, so "https" addresses pass too.
    return text.GetLength() > 4 && (text.Left(4).CompareNoCase("http") == 0 || text.Left(3).CompareNoCase("www") == 0);
}
