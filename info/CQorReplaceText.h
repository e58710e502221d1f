#pragma once
// The text helpers of the consulting service's pages: sections of the HTML
// template file "Style_HTML.dat", placeholder replacement, splitting at a
// separator, and a text fetched over HTTP from the report server.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CQorReplaceText {
public:
    // The template file of the settings folder.
    static constexpr char kTemplateFile[] = "Style_HTML.dat";
    // The text between the end of the tag and the first "[END]" after it;
    // empty when the file, the tag or the end is missing. An empty file
    // name is the template file.
    static CString GetTemplateSection(LPCTSTR tag, const CString& file = CString());
    // The template file's text (an empty name is the template file), and
    // a section of such a text, for callers taking several sections.
    static CString ReadTemplate(const CString& file = CString());
    static CString TemplateSectionOf(const CString& text, LPCTSTR tag);
    // Every occurrence of oldText replaced; unchanged for an empty text or
    // an empty oldText.
    static CString ReplaceText(const CString& text, LPCTSTR oldText, LPCTSTR newText);
    // The items of the text cut at every separator, empty ones kept (a
    // missing last separator is supplied); 0 items when the separator does
    // not occur, equals the text or is not shorter than it.
    static int SplitString(const CString& text, const CString& separator, std::vector<CString>& items);

    // GETs an http address (a leading "URL:" and the blank after it are
    // dropped) without following redirects. The body of a 2xx answer that
    // states its length: kept in the named file (written whole) and
    // returned (withText) or "1". Anything else gives an empty text; with
    // showErrors a malformed address or an unwritable file says so in a
    // message box. A progress window hears of the body as it arrives
    // ("ZEL Progress Notice": wParam the bytes received, lParam the total).
    // Blocks the calling thread: workers only.
    static CString GetFromWeb(const CString& url, const CString& file, BOOL showErrors, HWND progress,
                              BOOL withText);
};

// Writes the text as the whole file (through a temporary file, so a
// failure leaves the old one): 1 when written, else 0.
int SaveTextToFile(const CString& text, const CString& path);
