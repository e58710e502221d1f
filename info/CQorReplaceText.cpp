/*
 * Cuts tagged sections out of template text, replaces and splits strings, and fetches a document
 * over HTTP. GetTemplateSection is ReadTemplate followed by TemplateSectionOf, so a caller that
 * needs several sections can read the file once and cut repeatedly. GetFromWeb works apart from
 * these: it checks the address, performs the request, then returns the body, writes it to a file,
 * or both. Failures come back as an empty string or 0, and the functions keep no state between
 * calls.
 */
#include "info/CQorReplaceText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/net/HttpSession.h"
#include "platform/net/SystemProxyApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr char kSectionEnd[] = "[END]";
constexpr char kUrlPrefix[] = "URL:";
// One more than the four characters of the prefix, so the character after the colon, such as a
// blank, is dropped as well.
constexpr int kUrlPrefixSkip = 5;
constexpr int kShortestUrl = 4;
constexpr char kHttpScheme[] = "http://";
constexpr char kAcceptValue[] = "*/*   User-Agent:HttpClient";
constexpr char kUrlFormatText[] = "URL格式错误！";
constexpr char kUrlFaultText[] = "URL出错!";
constexpr char kFileFaultText[] = "无法创建文件,文件是否打开?";
constexpr char kFetchLogFile[] = "QorReplaceText";
constexpr int kFetchLogLine = 438;
constexpr char kFetchFailure[] = "CQorReplaceText::GetFromWeb other Exception: %s";

// The length is passed explicitly, so the text is not measured again up to its first zero byte.
// The view is good only while the CString is alive and unchanged.
std::string_view ViewOf(const CString& text) { return {text.GetString(), static_cast<std::size_t>(text.GetLength())}; }

bool IsHttpAddress(const CString& address) {
    const int scheme = static_cast<int>(sizeof kHttpScheme) - 1;
    return address.GetLength() > scheme && address.Left(scheme).CompareNoCase(kHttpScheme) == 0;
}

// The stated body length; none when missing or not a number.
std::optional<std::size_t> DeclaredLength(const plat::HttpResult& result) {
    const std::optional<std::string> header = result.Header("Content-Length");
    if (!header) return std::nullopt;
    std::size_t length = 0;
    const char* end = header->data() + header->size();
    const auto [stop, error] = std::from_chars(header->data(), end, length);
    // The whole header value must be digits: "120" gives 120, while "120 bytes", an empty value or
    // a number too large for size_t gives none.
    if (error != std::errc() || stop != end) return std::nullopt;
    return length;
}

// The body's figures to the progress window, as the download window
// takes them.
void TellFetchProgress(HWND window, const plat::HttpProgress& figures) {
    // A negative total stands for an unknown length, for which no progress can be shown.
    if (figures.total < 0) return;
    // Both figures must fit a LONG. A total of 3,000,000,000 is cut to 2,147,483,647, and the
    // received count is held to that total so it cannot pass the end.
    const auto total = static_cast<LONG>(std::min<std::int64_t>(figures.total, INT_MAX));
    const auto received = static_cast<LONG>(std::min<std::int64_t>(figures.received, total));
    ::SendMessage(window, g_msgProgressNotice, static_cast<WPARAM>(received), total);
}

void ShowFetchError(BOOL showErrors, LPCTSTR text) {
    if (showErrors) AfxMessageBox(text);
}

void LogFetchFailure(const std::string& reason) {
    CString description;
    description.Format(kFetchFailure, reason.c_str());
    WriteErrorLine(kLogModuleMain, kFetchLogFile, kFetchLogLine, description);
}

}  // namespace

CString CQorReplaceText::GetTemplateSection(LPCTSTR tag, const CString& file) {
    return TemplateSectionOf(ReadTemplate(file), tag);
}

CString CQorReplaceText::ReadTemplate(const CString& file) {
    const CString path = file.IsEmpty() ? GetAppPath(kPathSetting) + kTemplateFile : file;
    const std::optional<std::string> bytes = plat::ReadFileContents(ViewOf(path));
    // An unreadable file gives the same empty text as an empty one, and TemplateSectionOf turns
    // that into an empty section.
    return bytes ? CString(*bytes) : CString();
}

CString CQorReplaceText::TemplateSectionOf(const CString& text, LPCTSTR tag) {
    if (text.IsEmpty() || tag == nullptr || *tag == '\0') return CString();
    const int start = text.Find(tag);
    if (start < 0) return CString();
    const int from = start + static_cast<int>(std::string_view(tag).size());
    // The search for the end starts behind the tag, so the ends of earlier sections are passed
    // over. For "[A]body[END]" and the tag "[A]", from is 3 and end is 7, which yields "body". A
    // section without an end yields nothing.
    const int end = text.Find(kSectionEnd, from);
    if (end < 0) return CString();
    return text.Mid(from, end - from);
}

CString CQorReplaceText::ReplaceText(const CString& text, LPCTSTR oldText, LPCTSTR newText) {
    if (text.IsEmpty() || oldText == nullptr || *oldText == '\0') return text;
    CString replaced = text;
    // A null replacement deletes the old text. The work is done on a copy, so the caller's text is
    // unchanged.
    replaced.Replace(oldText, newText == nullptr ? "" : newText);
    return replaced;
}

int CQorReplaceText::SplitString(const CString& text, const CString& separator, std::vector<CString>& items) {
    items.clear();
    // Text without the separator gives 0 and an empty list, not one item holding the whole text; a
    // caller who wants that text must handle 0 itself. With "," the text "a,b" gives 2 and "ab"
    // gives 0.
    if (separator.IsEmpty() || text == separator || separator.GetLength() >= text.GetLength()) return 0;
    if (text.Find(separator) < 0) return 0;
    ::SplitString(text, separator, items);
    // A last separator ends the last item rather than starting another.
    if (text.Right(separator.GetLength()) == separator) items.pop_back();
    return static_cast<int>(items.size());
}

// Returns the body, or "1" when withText is off; empty means failure. An empty body fetched with
// withText on also returns empty.
CString CQorReplaceText::GetFromWeb(const CString& url, const CString& file, BOOL showErrors, HWND progress,
                                    BOOL withText) {
    if (url.GetLength() <= kShortestUrl) {
        ShowFetchError(showErrors, kUrlFormatText);
        return CString();
    }
    const CString address = url.Left(kShortestUrl).CompareNoCase(kUrlPrefix) == 0 ? url.Mid(kUrlPrefixSkip) : url;
    if (!IsHttpAddress(address)) {
        ShowFetchError(showErrors, kUrlFaultText);
        return CString();
    }
    plat::HttpRequest request;
    request.url = address.GetString();
    request.headers.push_back({"Accept", kAcceptValue});
    // The proxy is chosen for the address, so the URL has to be set before this line.
    request.proxy = plat::SystemProxyFor(request.url);
    plat::HttpProgressHandler onProgress;
    // A null or already destroyed window leaves the handler empty, and the fetch runs without
    // progress messages.
    if (::IsWindow(progress)) onProgress = [progress](const plat::HttpProgress& figures) { TellFetchProgress(progress, figures); };
    const plat::HttpResult result = plat::HttpSession().Perform(request, onProgress);
    if (!result.Succeeded()) {
        // A failed transfer goes to the log and raises no message box, even with showErrors on.
        LogFetchFailure(result.error);
        return CString();
    }
    // Redirects and refusals give nothing, and so does an error page.
    if (result.status < 200 || result.status > 299) return CString();
    const std::optional<std::size_t> length = DeclaredLength(result);
    // An answer that states no usable length counts as a failure, whatever body came with it.
    if (!length) return CString();
    // Anything beyond the stated length is cut off: 120 bytes received with 100 stated leaves 100.
    // The view refers to result, which must stay alive until the return.
    const std::string_view body = std::string_view(result.body).substr(0, *length);
    if (!file.IsEmpty() && !plat::ReplaceFileContents(ViewOf(file), body)) {
        ShowFetchError(showErrors, kFileFaultText);
        return CString();
    }
    return withText ? CString(body) : CString("1");
}

int SaveTextToFile(const CString& text, const CString& path) {
    return plat::ReplaceFileContents(ViewOf(path), ViewOf(text)) ? 1 : 0;
}
