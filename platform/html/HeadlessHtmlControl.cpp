#include "platform/html/HeadlessHtmlControl.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/html/HtmlEvents.h"
#include "platform/html/detail/HtmlAddress.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WinStyles.h"

namespace plat {

namespace {

constexpr const char* kHeadlessHtmlClass = "JsHeadlessHtmlView";

constexpr int kHeadlessHtmlMargin = 4;
constexpr COLORREF kHeadlessHtmlLinkColor = RGB(0, 0, 255);

// ASCII letters in lower case; the trail bytes of GBK characters, which
// may look like letters, stay as they are.
std::string HeadlessHtmlLower(std::string text) {
    for (std::size_t i = 0; i < text.size(); i += GbkCharLength(text, i)) {
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
    return text;
}

}  // namespace

const char* HeadlessHtmlControl::ClassName() {
    static const bool registered = [] {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &HeadlessHtmlControl::WindowProc;
        windowClass.lpszClassName = kHeadlessHtmlClass;
        return RegisterClass(&windowClass) != 0;
    }();
    return registered ? kHeadlessHtmlClass : nullptr;
}

HeadlessHtmlControl::HeadlessHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events)
    : events_(events),
      window_(CreateWindowEx(0, ClassName(), "", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent,
                             HMENU(id), HINSTANCE{}, nullptr)),
      document_(std::make_unique<detail::HtmlDocument>("")) {
    if (window_) SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HeadlessHtmlControl::~HeadlessHtmlControl() {
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtr(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT HeadlessHtmlControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HeadlessHtmlControl*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {  // also WM_PRINTCLIENT's DC, through DefWindowProc
        PAINTSTRUCT ps;
        self->Paint(BeginPaint(hwnd, &ps));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_LBUTTONUP:
        self->ClickAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Lines of text from the left margin, wrapped at the window's width, one
// character at a time (pages mix Chinese without spaces and ASCII).
void HeadlessHtmlControl::LayOut(HDC hdc) {
    drawn_.clear();
    RECT client{};
    GetClientRect(window_, &client);
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    const int right = std::max<int>(client.right - kHeadlessHtmlMargin, kHeadlessHtmlMargin + 1);
    int x = kHeadlessHtmlMargin;
    int y = kHeadlessHtmlMargin;
    for (const detail::HtmlTextRun& run : document_->Runs()) {
        if (run.newLine) {
            x = kHeadlessHtmlMargin;
            y += metrics.tmHeight;
        }
        DrawnPiece piece{{x, y, x, y + metrics.tmHeight}, {}, run.link};
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t length = GbkCharLength(run.text, i);
            SIZE size{};
            GetTextExtentPoint32(hdc, run.text.data() + i, static_cast<int>(length), &size);
            if (x + size.cx > right && x > kHeadlessHtmlMargin) {
                if (!piece.text.empty()) drawn_.push_back(piece);
                x = kHeadlessHtmlMargin;
                y += metrics.tmHeight;
                piece = {{x, y, x, y + metrics.tmHeight}, {}, run.link};
            }
            piece.text.append(run.text, i, length);
            x += size.cx;
            piece.rect.right = x;
            i += length;
        }
        if (!piece.text.empty()) drawn_.push_back(piece);
    }
}

void HeadlessHtmlControl::Paint(HDC hdc) {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LayOut(hdc);
    SetBkMode(hdc, TRANSPARENT);
    for (const DrawnPiece& piece : drawn_) {
        const COLORREF color = piece.link >= 0 ? kHeadlessHtmlLinkColor : RGB(0, 0, 0);
        SetTextColor(hdc, color);
        TextOut(hdc, piece.rect.left, piece.rect.top, piece.text.data(), static_cast<int>(piece.text.size()));
        if (piece.link >= 0) {
            // The underline of a link.
            const RECT line{piece.rect.left, piece.rect.bottom - 1, piece.rect.right, piece.rect.bottom};
            const HBRUSH brush = CreateSolidBrush(color);
            FillRect(hdc, &line, brush);
            DeleteObject(brush);
        }
    }
}

void HeadlessHtmlControl::ClickAt(POINT point) {
    for (const DrawnPiece& piece : drawn_) {
        if (piece.link >= 0 && CRect(piece.rect).PtInRect(point)) {
            ClickLink(static_cast<std::size_t>(piece.link));
            return;
        }
    }
}

void HeadlessHtmlControl::Redraw() const {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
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
    Redraw();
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
    Redraw();
}

bool HeadlessHtmlControl::SelectText(const CString& text) { return document_->Select(text.str()); }

bool HeadlessHtmlControl::ExecCommand(const CString& command, const CString& value) {
    if (!editable_ || !document_->Exec(command.str(), value.str())) return false;
    Redraw();
    return true;
}

void HeadlessHtmlControl::Focus() {
    if (window_) SetFocus(window_);
}

}  // namespace plat
