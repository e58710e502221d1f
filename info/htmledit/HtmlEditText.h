#pragma once
// The HTML editor's text functions: characters outside ASCII as numeric
// references (the editor hands the page to the control as pure ASCII, so
// no character set has to be declared), trimming of an outer tag and of
// affixes, "%XX" escapes, CSS lengths in pixels and the "HTML Format"
// clipboard text.

#include <string>

#include "platform/base/CString.h"

// Every character above 126 of the GBK text as "&#x%04X;" (UTF-16 units),
// every other one as its byte.
CString EncodeCharRefs(const CString& gbk);
// "&#xHHHH;" references back to characters (a surrogate pair to one),
// GBK; characters GBK lacks become "?". A character other than a
// hexadecimal digit in the four counts as 0.
CString DecodeCharRefs(const CString& text);
// The text trimmed of blanks and line ends; when it is then one element
// of the tag (any case), what lies between its start tag and its closing
// tag.
CString StripOuterTag(const CString& text, const CString& tag);
// The text without a leading (or, atEnd, trailing) copy of the affix (any
// case).
CString RemoveAffix(const CString& text, const CString& affix, BOOL atEnd);
// Every "%" with two hexadecimal digits as the byte they name.
CString UrlUnescape(const CString& text);
// A CSS length in pixels: the leading integer scaled by the first unit of
// pt, mm, cm, pc, in after the first character; other units count as
// pixels; 0 without a leading number.
int CssLengthToPixels(const CString& text);
// The "HTML Format" text of an HTML fragment (version 0.9 with its
// offsets filled in).
std::string HtmlClipboardText(const std::string& html);
