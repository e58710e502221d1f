#include "platform/html/HeadlessHtmlControl.h"

#include <algorithm>

#include "platform/html/HtmlEvents.h"
#include "platform/html/detail/HtmlAddress.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WinStyles.h"

namespace plat {

namespace {

constexpr const char* kHeadlessHtmlClass = "JsHeadlessHtmlView";

const char* HeadlessHtmlClassName() {
    static const bool registered = [] {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = kHeadlessHtmlClass;
        return RegisterClass(&windowClass) != 0;
    }();
    return registered ? kHeadlessHtmlClass : nullptr;
}

std::string HeadlessHtmlLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return text;
}

}  // namespace

HeadlessHtmlControl::HeadlessHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events)
    : events_(events),
      window_(CreateWindowEx(0, HeadlessHtmlClassName(), "", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent,
                             HMENU(id), HINSTANCE{}, nullptr)),
      document_(std::make_unique<detail::HtmlDocument>("")) {}

HeadlessHtmlControl::~HeadlessHtmlControl() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool HeadlessHtmlControl::Navigate(const CString& url) {
    bool cancel = false;
    events_.BeforeNavigate(url, cancel);
    if (cancel) return false;
    return Load(url.str(), history_.empty() ? 0 : current_ + 1, true);
}

bool HeadlessHtmlControl::Load(const std::string& url, std::size_t entry, bool push) {
    const detail::HtmlAddress address = detail::ClassifyHtmlAddress(url);
    std::optional<std::string> bytes;
    if (address.kind == detail::HtmlAddressKind::Blank) bytes = std::string();
    if (address.kind == detail::HtmlAddressKind::LocalFile) bytes = ReadFileContents(address.path);
    if (!bytes) {
        events_.NavigateError(CString(url));
        return false;
    }
    if (push) {
        history_.resize(entry);
        history_.push_back(url);
    }
    current_ = entry;
    Show(url, *bytes);
    return true;
}

void HeadlessHtmlControl::Show(const std::string& url, std::string_view bytes) {
    document_ = std::make_unique<detail::HtmlDocument>(bytes);
    url_ = url;
    events_.NavigateComplete(CString(url_));
    const std::string title = document_->Title();
    events_.TitleChanged(CString(title.empty() ? url_ : title));
    events_.DocumentComplete(CString(url_));
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void HeadlessHtmlControl::LoadHtml(const CString& html) { Show("about:blank", html.str()); }

bool HeadlessHtmlControl::GoTo(std::size_t entry) {
    bool cancel = false;
    events_.BeforeNavigate(CString(history_[entry]), cancel);
    return !cancel && Load(history_[entry], entry, false);
}

bool HeadlessHtmlControl::GoBack() { return CanGoBack() && GoTo(current_ - 1); }

bool HeadlessHtmlControl::GoForward() { return CanGoForward() && GoTo(current_ + 1); }

bool HeadlessHtmlControl::CanGoBack() const { return !history_.empty() && current_ > 0; }

bool HeadlessHtmlControl::CanGoForward() const { return !history_.empty() && current_ + 1 < history_.size(); }

void HeadlessHtmlControl::Refresh() {
    if (!history_.empty() && history_[current_] == url_) Load(url_, current_, false);
}

CString HeadlessHtmlControl::Title() const { return CString(document_->Title()); }

std::vector<HtmlLink> HeadlessHtmlControl::Links() const { return document_->Links(); }

bool HeadlessHtmlControl::ClickLink(std::size_t index) {
    const std::vector<HtmlLink> links = document_->Links();
    if (index >= links.size()) return false;
    return Navigate(CString(detail::ResolveHtmlLink(url_, links[index].href.str())));
}

CString HeadlessHtmlControl::Text() const { return CString(document_->Text()); }

bool HeadlessHtmlControl::FindText(const CString& text) const {
    return !text.IsEmpty() &&
           HeadlessHtmlLower(document_->Text()).find(HeadlessHtmlLower(text.str())) != std::string::npos;
}

void HeadlessHtmlControl::SetZoom(int level) { zoom_ = std::clamp(level, 0, 4); }

CString HeadlessHtmlControl::DocumentHtml() const { return CString(document_->Html()); }

void HeadlessHtmlControl::SetDocumentHtml(const CString& html) {
    document_ = std::make_unique<detail::HtmlDocument>(html.str());
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

bool HeadlessHtmlControl::SelectText(const CString& text) { return document_->Select(text.str()); }

bool HeadlessHtmlControl::ExecCommand(const CString& command, const CString& value) {
    if (!editable_ || !document_->Exec(command.str(), value.str())) return false;
    if (window_) InvalidateRect(window_, nullptr, TRUE);
    return true;
}

void HeadlessHtmlControl::Focus() {
    if (window_) SetFocus(window_);
}

}  // namespace plat
