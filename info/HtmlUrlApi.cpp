/*
 * Picks pieces out of URL text by searching for separators; nothing is decoded, and a piece that
 * is not found comes back as an empty string.
 */
#include "info/HtmlUrlApi.h"

namespace {

// The text after the position, empty when there is none.
CString HtmlUrlTextAfter(const CString& url, int position) { return position < 0 ? CString() : url.Mid(position + 1); }

}  // namespace

// The separator '-' stands for the last '?' or, without one, the last '/'. With it and the name
// "CMD=", "page?cmd=5" gives "5"; an empty name gives the whole segment "cmd=5".
CString GetUrlCommandArg(const CString& url, LPCTSTR name, char separator) {
    int position = url.ReverseFind(separator == '-' ? '?' : separator);
    if (separator == '-' && position < 0) position = url.ReverseFind('/');
    const CString segment = HtmlUrlTextAfter(url, position);
    const CString command(name);
    if (command.IsEmpty()) return segment;
    if (segment.GetLength() < command.GetLength()) return CString();
    if (segment.Left(command.GetLength()).CompareNoCase(command) != 0) return CString();
    return segment.Mid(command.GetLength());
}

CString GetFirstQueryName(const CString& url) {
    const int ampersand = url.Find('&');
    // A result needs a first '&' with text after it, so "page?go=" and "page?go=&" both give an
    // empty string.
    if (ampersand < 0) return CString();
    CString next = url.Mid(ampersand + 1);
    if (const int end = next.Find('&'); end >= 0) next = next.Left(end);
    if (next.IsEmpty()) return CString();
    const CString first = url.Left(ampersand);
    const int question = first.Find('?');
    if (question < 0) return CString();
    CString parameter = first.Mid(question + 1);
    if (const int end = parameter.Find('?'); end >= 0) parameter = parameter.Left(end);
    // The last character is dropped: in "page?go=&x=1" the parameter is "go=" and the result "go".
    return parameter.Left(parameter.GetLength() - 1);
}

bool IsWebAddress(const CString& address) {
    CString lower = address;
    lower.MakeLower();
    return lower.Left(7) == "http://" || lower.Left(4) == "www.";
}
