#pragma once
// The HTML document an information text is shown in: a head with the
// base font of "资讯浏览", the optional title, an empty body tag with the
// information colours, then the text unchanged (browsers show it with the
// head's colours and font).

#include "platform/base/CString.h"

// The font and colour items of "资讯浏览".
inline constexpr int kInfoFontId = 2009;
inline constexpr int kInfoBackColourId = 83;
inline constexpr int kInfoTextColourId = 84;

CString BuildInfoHtmlDocument(const CString& text, const CString& title);
// Whether the text is an HTML page of its own: longer than three
// characters and beginning "<P" or "<p".
bool IsInfoHtmlText(const CString& text);
// Whether the text is a web address ("http..." or "www..." of more than
// four characters).
bool IsInfoAddress(const CString& text);
