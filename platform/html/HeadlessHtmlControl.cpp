/*
 * Shows HTML pages in a child window as wrapped text drawn with GDI calls, and lets the user
 * follow links, fill in fields and edit. A navigation asks the events object first, then goes
 * through Load; web addresses pass through Fetch and Fetched, others are read at once, and both
 * end in Commit, which updates the history and calls Show. Paint lays the page out and keeps the
 * pieces in drawn_, which the mouse handlers search. Pieces and focused_ point at nodes of page_,
 * so whatever replaces the document must drop them. Stop advances fetches_, which makes late
 * answers to earlier requests count for nothing.
 */
#include "platform/html/HeadlessHtmlControl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/PrintApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/html/HtmlEvents.h"
#include "platform/html/detail/HtmlAddress.h"
#include "platform/html/detail/HtmlClipboard.h"
#include "platform/html/detail/HtmlCommands.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/html/detail/HtmlErrorPage.h"
#include "platform/html/detail/HtmlHeaderLines.h"
#include "platform/html/detail/HtmlPageFields.h"
#include "platform/html/detail/HtmlPopupWindow.h"
#include "platform/html/detail/HtmlWindowClass.h"
#include "platform/html/detail/HtmlZoom.h"
#include "platform/net/HttpResult.h"
#include "platform/net/HttpSession.h"
#include "platform/net/HttpWorkerPool.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat {

namespace {

constexpr const char* kHeadlessHtmlClass = "JsHeadlessHtmlView";

// Pixels on the screen; Print works out its own margin from the printer's resolution.
constexpr int kHeadlessHtmlMargin = 4;
// The height at 96 pixels per inch and a zoom factor of 1; ZoomedFont scales it.
constexpr int kHeadlessHtmlFontHeight = 12;
constexpr COLORREF kHeadlessHtmlLinkColor = RGB(0, 0, 255);

// ASCII letters in lower case; the trail bytes of GBK characters, which
// may look like letters, stay as they are.
std::string HeadlessHtmlLower(std::string text) {
    for (std::size_t i = 0; i < text.size(); i += GbkCharLength(text, i)) {
        // The cast matters: tolower is undefined for negative values, and bytes from 0x80 up are
        // negative where char is signed.
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
    return text;
}

// Web pages share one set of cookies, as in a browser.
std::shared_ptr<HttpSession> HeadlessHtmlWebSession() {
    // Made at the first request and kept until the program ends, so cookies outlive the single
    // control.
    static const auto session = std::make_shared<HttpSession>();
    return session;
}

// The request of a web navigation: a form's body goes as a POST.
HttpRequest HeadlessHtmlRequest(const HtmlNavigation& navigation) {
    HttpRequest request;
    request.url = navigation.url.str();
    request.followRedirects = true;
    for (auto& [name, value] : detail::SplitHtmlHeaderLines(navigation.headers.str())) {
        // The content type has a field of its own in the request and is kept out of the general
        // headers. Header names are compared without regard to case.
        if (HeadlessHtmlLower(name) == "content-type") {
            request.contentType = value;
        } else {
            request.headers.push_back({name, value});
        }
    }
    if (!navigation.postData.empty()) {
        request.method = HttpRequest::Method::Post;
        request.body = navigation.postData;
    }
    return request;
}

// The charset a server names in its content type.
std::string HeadlessHtmlCharset(const HttpResult& result) {
    const std::string type = HeadlessHtmlLower(result.Header("Content-Type").value_or(""));
    const std::size_t at = type.find("charset=");
    if (at == std::string::npos) return {};
    // Skips the 8 characters of "charset=". For text/html; charset="GB2312"; x the steps give
    // "gb2312"; x, then gb2312; x without the quotes, then gb2312. When no semicolon or space
    // follows, find_first_of gives npos and the whole rest is kept.
    std::string charset = type.substr(at + 8);
    charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
    return charset.substr(0, charset.find_first_of("; "));
}

// A link or form naming another window opens a new one; these name the
// view itself.
bool HeadlessHtmlNamesOtherWindow(const CString& target) {
    const std::string name = HeadlessHtmlLower(target.str());
    // An empty target stays in this view, and so does _SELF, since case is ignored. Anything else,
    // such as _blank or a frame's name, counts as another window.
    return !name.empty() && name != "_self" && name != "_top" && name != "_parent";
}

}  // namespace

HeadlessHtmlControl::HeadlessHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events)
    : events_(events),
      window_(CreateWindowEx(0, detail::HtmlWindowClass(kHeadlessHtmlClass, &HeadlessHtmlControl::WindowProc), "",
                             WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                             parent, HMENU(id), HINSTANCE{}, nullptr)),
      dom_(page_, [this] { return url_; }) {
    // Set only once CreateWindowEx has returned, so messages sent during creation find no object
    // and go to DefWindowProc.
    if (window_) SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HeadlessHtmlControl::~HeadlessHtmlControl() {
    // Cancels the transfer and makes its answer stale before the members go away.
    Stop();
    // The parent may already have destroyed this child window. The pointer is cleared before
    // DestroyWindow so that the messages it sends don't reach an object that is being destroyed.
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtr(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT HeadlessHtmlControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HeadlessHtmlControl*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    return self ? self->OnMessage(message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT HeadlessHtmlControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Has a meaning only for the mouse messages. The macros keep the sign, as coordinates can be
    // negative while the mouse is captured.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {  // also WM_PRINTCLIENT's DC, through DefWindowProc
        PAINTSTRUCT ps;
        Paint(BeginPaint(window_, &ps));
        EndPaint(window_, &ps);
        return 0;
    }
    // Asks a surrounding dialog to leave Tab, Enter and the arrow keys to this window; otherwise
    // its keyboard handling would take them before KeyDown could move the focus or activate a
    // field.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    // The focus rectangle is drawn only while the window has the focus, so a change either way
    // needs a repaint.
    case WM_KILLFOCUS: Redraw(); break;
    case WM_LBUTTONDOWN: Pressed(point); return 0;
    case WM_LBUTTONUP:
        // The node pointer is passed, not the piece: activating a link can load a page at once,
        // which clears drawn_ and the piece with it.
        if (const DrawnPiece* piece = PieceAt(point)) Activate(piece->field);
        return 0;
    case WM_RBUTTONDOWN: {
        POINT screen = point;
        // The handler gets screen coordinates, while the message carries client ones.
        ClientToScreen(window_, &screen);
        events_.ShowContextMenu(screen);
        return 0;
    }
    case WM_MOUSEMOVE: MouseMoved(point); return 0;
    case WM_KEYDOWN: KeyDown(static_cast<int>(wParam)); return 0;
    case WM_CHAR: Typed(static_cast<char>(wParam)); return 0;
    default: break;
    }
    return DefWindowProc(window_, message, wParam, lParam);
}

// Lines of text from the left margin, wrapped at `width`, one character
// at a time (pages mix Chinese without spaces and ASCII).
std::vector<HeadlessHtmlControl::DrawnPiece> HeadlessHtmlControl::LayOut(HDC hdc, int width, int margin) const {
    std::vector<DrawnPiece> pieces;
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    // With a width of 100 and a margin of 4 the text ends at 96. In a window too narrow for both
    // margins one pixel remains, so each character gets a line of its own.
    const int right = std::max(width - margin, margin + 1);
    int x = margin;
    int y = margin;
    for (const detail::HtmlTextRun& run : detail::HtmlPageRuns(page_)) {
        if (run.newLine) {
            x = margin;
            y += metrics.tmHeight;
        }
        // A piece starts with no width and grows to the right with each character. All pieces of a
        // wrapped run carry the same field, so every line of a long link can be clicked.
        DrawnPiece piece{{x, y, x, y + metrics.tmHeight}, {}, run.field};
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t length = GbkCharLength(run.text, i);
            SIZE size{};
            GetTextExtentPoint32(hdc, run.text.data() + i, static_cast<int>(length), &size);
            // The test for x > margin lets a character wider than the whole line stand at the
            // line's start instead of leaving an empty line above it.
            if (x + size.cx > right && x > margin) {
                // Empty when the run's first character already fails to fit on the line; such a
                // piece is dropped.
                if (!piece.text.empty()) pieces.push_back(piece);
                x = margin;
                y += metrics.tmHeight;
                piece = {{x, y, x, y + metrics.tmHeight}, {}, run.field};
            }
            piece.text.append(run.text, i, length);
            x += size.cx;
            piece.rect.right = x;
            i += length;
        }
        if (!piece.text.empty()) pieces.push_back(piece);
    }
    return pieces;
}

// The page's font at the view's zoom, for a device of that resolution.
HFONT HeadlessHtmlControl::ZoomedFont(int pixelsPerInch) const {
    // At a zoom factor of 1 this gives 12 pixels on a 96 dpi screen and 12 * 600 / 96 = 75 on a
    // 600 dpi printer, so the text keeps its physical size.
    const double pixels = kHeadlessHtmlFontHeight * detail::kHtmlZoomFactors[zoom_] * pixelsPerInch / 96.0;
    // A negative height asks for the character height without the internal leading. The caller
    // owns the font and must delete it.
    return CreateFont(-static_cast<int>(std::lround(pixels)), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                      0, 0, 0, 0, "宋体");
}

// A piece in the colour of what it shows, a link underlined and a field
// framed, `shift` pixels up.
void HeadlessHtmlControl::DrawPiece(HDC hdc, const DrawnPiece& piece, const std::vector<detail::HtmlField>& fields,
                                    int shift) const {
    // A piece whose node is not among the fields is plain text: black, with neither line nor
    // frame.
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&piece](const detail::HtmlField& f) { return f.node == piece.field; });
    const bool link = field != fields.end() && field->kind == detail::HtmlFieldKind::Link;
    const COLORREF color = link ? kHeadlessHtmlLinkColor : RGB(0, 0, 0);
    CRect rect(piece.rect);
    rect.OffsetRect(0, -shift);
    SetTextColor(hdc, color);
    TextOut(hdc, rect.left, rect.top, piece.text.data(), static_cast<int>(piece.text.size()));
    const HBRUSH brush = CreateSolidBrush(color);
    if (link) {
        // The underline is a filled rectangle one pixel high along the bottom edge of the piece.
        const RECT line{rect.left, rect.bottom - 1, rect.right, rect.bottom};
        FillRect(hdc, &line, brush);
    } else if (field != fields.end()) {
        rect.InflateRect(2, 1);
        FrameRect(hdc, &rect, brush);
    }
    DeleteObject(brush);
}

void HeadlessHtmlControl::Paint(HDC hdc) {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HFONT font = ZoomedFont(96);
    const HGDIOBJ oldFont = SelectObject(hdc, font);
    // Kept for PieceAt. Nothing is scrolled or shifted on the screen, so these rectangles are also
    // the client coordinates of the mouse. They must be measured with the zoomed font selected,
    // hence the order.
    drawn_ = LayOut(hdc, client.right, kHeadlessHtmlMargin);
    SetBkMode(hdc, TRANSPARENT);
    const std::vector<detail::HtmlField> fields = detail::HtmlPageFields(page_);
    for (const DrawnPiece& piece : drawn_) {
        DrawPiece(hdc, piece, fields, 0);
        if (piece.field && piece.field == focused_ && GetFocus() == window_) DrawFocusRect(hdc, &piece.rect);
    }
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(hdc, oldFont);
    DeleteObject(font);
}

bool HeadlessHtmlControl::SaveAs(const CString& path) { return ReplaceFileContents(path.str(), page_.SavedHtml()); }

// The page laid out across the printer's width within half-inch margins,
// a new page where a line would cross the bottom margin.
bool HeadlessHtmlControl::Print(const CString& output) {
    if (output.IsEmpty()) return false;
    const HDC printer = CreatePrinterDC(output.str());
    if (!printer) return false;
    // Held in a local because info keeps only a pointer to its characters, which must last through
    // StartDoc.
    const std::string title = page_.Title();
    DOCINFO info;
    info.lpszDocName = title.c_str();
    info.lpszOutput = output;
    bool printed = StartDoc(printer, &info) > 0;
    if (printed) {
        // LOGPIXELSY is the number of dots in an inch, so half of it is half an inch.
        const int margin = GetDeviceCaps(printer, LOGPIXELSY) / 2;
        const int bottom = GetDeviceCaps(printer, VERTRES) - margin;
        const HFONT font = ZoomedFont(GetDeviceCaps(printer, LOGPIXELSY));
        const HGDIOBJ oldFont = SelectObject(printer, font);
        SetBkMode(printer, TRANSPARENT);
        const std::vector<detail::HtmlField> fields = detail::HtmlPageFields(page_);
        int shift = 0;
        StartPage(printer);
        for (const DrawnPiece& piece : LayOut(printer, GetDeviceCaps(printer, HORZRES), margin)) {
            if (piece.rect.bottom - shift > bottom) {
                EndPage(printer);
                StartPage(printer);
                // Moves the piece to the top margin of the new page. With a margin of 300 and a
                // bottom of 6300, a piece from 6290 to 6365 crosses the edge; shift becomes 5990
                // and the piece is drawn at 300. Later pieces on the same line have the same top
                // and stay on that page.
                shift = piece.rect.top - margin;
            }
            DrawPiece(printer, piece, fields, shift);
        }
        EndPage(printer);
        SelectObject(printer, oldFont);
        DeleteObject(font);
        printed = EndDoc(printer) > 0;
    }
    DeleteDC(printer);
    return printed;
}

void HeadlessHtmlControl::Redraw() const {
    // Only marks the window for painting; drawn_ keeps the former layout until WM_PAINT is
    // handled.
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

const HeadlessHtmlControl::DrawnPiece* HeadlessHtmlControl::PieceAt(POINT point) const {
    for (const DrawnPiece& piece : drawn_) {
        // Plain text has no field and is never hit. The pointer returned goes into drawn_ and is
        // good only until the next paint or page change.
        if (piece.field && CRect(piece.rect).PtInRect(point)) return &piece;
    }
    return nullptr;
}

void HeadlessHtmlControl::MouseMoved(POINT point) {
    const DrawnPiece* piece = PieceAt(point);
    // Stays empty when the mouse is over no link, which clears the address shown before.
    std::string text;
    for (const detail::HtmlField& field : detail::HtmlPageFields(page_)) {
        if (piece && field.node == piece->field && field.kind == detail::HtmlFieldKind::Link) {
            // field.link is the link's position in Links(); the address shown is the resolved one
            // that a click would follow.
            text = detail::ResolveHtmlLink(url_, Links()[static_cast<std::size_t>(field.link)].href.str());
        }
    }
    SetStatusText(text);
}

void HeadlessHtmlControl::SetStatusText(const std::string& text) {
    // The mouse handler calls this for every move, so the events object hears only of real
    // changes.
    if (text == statusText_) return;
    statusText_ = text;
    events_.StatusTextChanged(CString(text));
}

void HeadlessHtmlControl::Pressed(POINT point) {
    // Keys reach the window only after it has the focus. A press outside all fields leaves
    // focused_ as it was.
    SetFocus(window_);
    if (const DrawnPiece* piece = PieceAt(point)) {
        for (const detail::HtmlField& field : detail::HtmlPageFields(page_)) {
            if (field.node == piece->field) focused_ = field.node;
        }
        Redraw();
    }
}

void HeadlessHtmlControl::MoveFocus(int step) {
    const std::vector<detail::HtmlField> fields = detail::HtmlPageFields(page_);
    if (fields.empty()) return;
    const auto at = std::find_if(fields.begin(), fields.end(),
                                 [this](const detail::HtmlField& field) { return field.node == focused_; });
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    // With nothing focused, Tab starts at the first field and Shift+Tab at the last. Stepping past
    // either end focuses nothing: of 3 fields, Tab on index 2 gives 3 and so null, and the next
    // Tab gives 0.
    std::ptrdiff_t next = at == fields.end() ? (step > 0 ? 0 : count - 1) : (at - fields.begin()) + step;
    focused_ = next >= 0 && next < count ? fields[static_cast<std::size_t>(next)].node : nullptr;
    Redraw();
}

void HeadlessHtmlControl::KeyDown(int vk) {
    switch (vk) {
    // A negative key state has its high bit set, meaning Shift is down.
    case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); break;
    case VK_RETURN:
        if (focused_) Activate(focused_);
        break;
    case VK_BACK:
        if (FocusInTextInput()) {
            std::string value = detail::HtmlFieldValue(focused_);
            std::size_t last = 0;
            // Finds the start of the last whole character, which can only be done from the front
            // in GBK. For one ASCII letter followed by a two-byte character, last ends at 1 and
            // both bytes of the second go.
            for (std::size_t i = 0; i < value.size(); i += GbkCharLength(value, i)) last = i;
            value.resize(value.empty() ? 0 : last);
            detail::SetHtmlFieldValue(page_, focused_, value);
            Redraw();
        }
        break;
    default: break;
    }
}

void HeadlessHtmlControl::Typed(char c) {
    // Tab, Enter and Backspace also arrive as characters below 0x20; KeyDown has dealt with them,
    // so they are dropped here.
    if (!FocusInTextInput() || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return;
    // A GBK character comes as two WM_CHAR messages. The first byte waits in leadByte_ and is
    // added together with the second, so the field's value never ends in half a character.
    if (!leadByte_ && IsGbkLeadByte(static_cast<unsigned char>(c))) {
        leadByte_ = c;
        return;
    }
    std::string typed = leadByte_ ? std::string{leadByte_, c} : std::string(1, c);
    leadByte_ = 0;
    detail::SetHtmlFieldValue(page_, focused_, detail::HtmlFieldValue(focused_) + typed);
    Redraw();
}

// Looks the node up among the page's present fields, so one that is not there gives false. The
// matching case returns at once, since following a link may replace the page whose nodes are being
// walked.
bool HeadlessHtmlControl::Activate(const xmlNode* node) {
    for (const detail::HtmlField& field : detail::HtmlPageFields(page_)) {
        if (field.node != node) continue;
        focused_ = field.node;
        switch (field.kind) {
        case detail::HtmlFieldKind::Link: {
            const std::string href = Links()[static_cast<std::size_t>(field.link)].href.str();
            // Script addresses are not run; the click has no effect beyond the focus.
            if (detail::ClassifyHtmlAddress(href).kind == detail::HtmlAddressKind::Script) return false;
            return Follow({CString(detail::ResolveHtmlLink(url_, href)), CString(detail::HtmlLinkTarget(node))});
        }
        case detail::HtmlFieldKind::Text:
        case detail::HtmlFieldKind::Submit: return Submit(node);
        }
    }
    return false;
}

bool HeadlessHtmlControl::Submit(const xmlNode* field) {
    const std::optional<detail::HtmlFormSubmission> form = detail::HtmlFormSubmissionOf(field);
    if (!form) return false;
    // A form without an action goes to the address of the page it stands on.
    std::string action = form->action.empty() ? url_ : detail::ResolveHtmlLink(url_, form->action);
    HtmlNavigation navigation{{}, CString(form->target)};
    if (form->post) {
        navigation.postData = form->data;
        // HeadlessHtmlRequest turns this line into the request's content type.
        navigation.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    } else {
        // The form's data replaces any query the action had: find?a=1 with the data q=2 becomes
        // find?q=2. Without a question mark, find gives npos and the whole action is kept.
        action = action.substr(0, action.find('?')) + "?" + form->data;
    }
    navigation.url = CString(action);
    return Follow(std::move(navigation));
}

bool HeadlessHtmlControl::Follow(HtmlNavigation navigation) {
    if (HeadlessHtmlNamesOtherWindow(navigation.targetFrame)) {
        return detail::HtmlPopupWindow::Open(events_, window_, std::move(navigation));
    }
    return Navigate(navigation);
}

bool HeadlessHtmlControl::Navigate(const HtmlNavigation& navigation) {
    bool cancel = false;
    events_.BeforeNavigate(navigation, cancel);
    if (cancel) return false;
    // The entry after the present one, or 0 for the first page. The history itself changes only in
    // Commit, so a load that never arrives leaves it as it was.
    return Load(navigation, history_.empty() ? 0 : current_ + 1, true);
}

// True for a web address means only that the request was started; its outcome comes later through
// Fetched. With push false the page takes the place of an existing history entry.
bool HeadlessHtmlControl::Load(const HtmlNavigation& navigation, std::size_t entry, bool push) {
    const PendingLoad pending{navigation.url.str(), entry, push};
    const detail::HtmlAddress address = detail::ClassifyHtmlAddress(pending.url);
    switch (address.kind) {
    case detail::HtmlAddressKind::Script: return false;
    // With no error page given, the present page stays and only the event is raised.
    case detail::HtmlAddressKind::Refused: Failed(pending, kHtmlErrorUnknownProtocol, nullptr); return false;
    case detail::HtmlAddressKind::Web: Fetch(navigation, pending); return true;
    default: break;
    }
    const std::optional<detail::HtmlPageBytes> page = detail::ReadHtmlAddress(address);
    if (!page) {
        const std::string errorPage = detail::HtmlErrorPage(pending.url, kHtmlErrorObjectNotFound);
        Failed(pending, kHtmlErrorObjectNotFound, &errorPage);
        return false;
    }
    // Without this, a web page still on its way could arrive later and replace the one shown now.
    Stop();
    Commit(pending, page->bytes, page->encoding);
    return true;
}

void HeadlessHtmlControl::Fetch(const HtmlNavigation& navigation, PendingLoad pending) {
    // Leaves at most one transfer running for the control.
    Stop();
    // The view may be gone, or on its way to another page, by the time
    // the answer comes.
    const unsigned fetch = ++fetches_;
    // The callback holds the window handle and the fetch number rather than this. The destructor
    // clears the window's pointer and Stop changes fetches_, so an answer for a closed view or an
    // abandoned page returns without touching anything.
    transfer_ = HttpWorkerPool::Instance().Start(
        HeadlessHtmlRequest(navigation), window_, {},
        [window = window_, fetch, pending](const HttpResult& result) {
            auto* self = reinterpret_cast<HeadlessHtmlControl*>(GetWindowLongPtr(window, GWLP_USERDATA));
            if (!IsWindow(window) || !self || self->fetches_ != fetch) return;
            // The transfer is over, so a later Stop has nothing to cancel.
            self->transfer_ = 0;
            self->Fetched(pending, result);
        },
        HeadlessHtmlWebSession());
}

void HeadlessHtmlControl::Fetched(const PendingLoad& pending, const HttpResult& result) {
    switch (result.outcome) {
    case HttpResult::Outcome::Cancelled: return;
    case HttpResult::Outcome::TimedOut: {
        const std::string page = detail::HtmlErrorPage(pending.url, kHtmlErrorTimeout);
        return Failed(pending, kHtmlErrorTimeout, &page);
    }
    case HttpResult::Outcome::Failed: {
        const long code = result.status >= 400 ? result.status : kHtmlErrorCannotConnect;
        // The server's own error text is preferred; the built-in page stands in when there is none
        // or the connection failed.
        const std::string page =
            result.status >= 400 && !result.body.empty() ? result.body : detail::HtmlErrorPage(pending.url, code);
        return Failed(pending, code, &page);
    }
    case HttpResult::Outcome::Done: break;
    }
    // A finished transfer can still carry an HTTP error status, which counts as a failed
    // navigation but shows the body that came with it.
    if (result.status >= 400) {
        const std::string page = result.body.empty() ? detail::HtmlErrorPage(pending.url, result.status) : result.body;
        return Failed(pending, result.status, &page);
    }
    Commit(pending, result.body, HeadlessHtmlCharset(result));
}

void HeadlessHtmlControl::Failed(const PendingLoad& pending, long code, const std::string* page) {
    bool cancel = false;
    events_.NavigateError(CString(pending.url), code, cancel);
    // The handler can refuse the error page by setting cancel. Otherwise it is committed under the
    // requested address, so Refresh tries that address again.
    if (!cancel && page) Commit(pending, *page);
}

void HeadlessHtmlControl::Commit(const PendingLoad& pending, std::string_view bytes, const std::string& encoding) {
    if (pending.push) {
        // Drops the forward entries. With A, B, C and current_ at 1, a new page D has entry 2: the
        // list shrinks to A, B and becomes A, B, D.
        history_.resize(pending.entry);
        history_.push_back(pending.url);
    }
    current_ = pending.entry;
    Show(pending.url, bytes, encoding);
    // Comes after current_ is set, as both answers depend on it.
    commandStates_.Update(events_, CanGoBack(), CanGoForward());
}

void HeadlessHtmlControl::Show(const std::string& url, std::string_view bytes, const std::string& encoding) {
    ReplaceDocument(bytes, encoding);
    // Set before the events, so a handler that asks for the address gets that of the new page. A
    // page without a title is announced under its address.
    url_ = url;
    events_.NavigateComplete(CString(url_));
    const std::string title = page_.Title();
    events_.TitleChanged(CString(title.empty() ? url_ : title));
    events_.DocumentComplete(CString(url_));
}

void HeadlessHtmlControl::ReplaceDocument(std::string_view bytes, const std::string& encoding) {
    page_.Load(bytes, encoding);
    // Snapshots belong to the former document, and focused_ and drawn_ point at its nodes; none of
    // them may outlive it. Until the next paint no click hits anything.
    undo_.clear();
    redo_.clear();
    focused_ = nullptr;
    drawn_.clear();
    SetStatusText({});
    Redraw();
}

void HeadlessHtmlControl::LoadHtml(const CString& html) {
    Stop();
    // Shown without a history entry, so back and forward still work from the last entry that was
    // loaded.
    Show("about:blank", html.str());
}

// The entry must exist; GoBack and GoForward check this first. The history stores addresses only,
// so a page that came from a posted form is requested without its data.
bool HeadlessHtmlControl::GoTo(std::size_t entry) {
    bool cancel = false;
    events_.BeforeNavigate(HtmlNavigation{CString(history_[entry])}, cancel);
    return !cancel && Load(HtmlNavigation{CString(history_[entry])}, entry, false);
}

bool HeadlessHtmlControl::GoBack() { return CanGoBack() && GoTo(current_ - 1); }

bool HeadlessHtmlControl::GoForward() { return CanGoForward() && GoTo(current_ + 1); }

bool HeadlessHtmlControl::CanGoBack() const { return !history_.empty() && current_ > 0; }

bool HeadlessHtmlControl::CanGoForward() const { return !history_.empty() && current_ + 1 < history_.size(); }

void HeadlessHtmlControl::Refresh() {
    // Only a page that is the current history entry can be loaded again; HTML set through LoadHtml
    // has no source to read. BeforeNavigate is not raised for a reload.
    if (!history_.empty() && history_[current_] == url_) Load(HtmlNavigation{CString(url_)}, current_, false);
}

void HeadlessHtmlControl::Stop() {
    // Cancelling alone is not relied on: advancing fetches_ also shuts out an answer that is
    // already on its way.
    if (transfer_) HttpWorkerPool::Instance().Cancel(transfer_);
    transfer_ = 0;
    ++fetches_;
}

CString HeadlessHtmlControl::Title() const { return CString(page_.Title()); }

std::vector<HtmlLink> HeadlessHtmlControl::Links() const { return page_.Links(); }

bool HeadlessHtmlControl::ClickLink(std::size_t index) {
    for (const detail::HtmlField& field : detail::HtmlPageFields(page_)) {
        if (field.kind == detail::HtmlFieldKind::Link && static_cast<std::size_t>(field.link) == index) {
            // Takes the same path as a mouse click, including script addresses and links to other
            // windows.
            return Activate(field.node);
        }
    }
    return false;
}

CString HeadlessHtmlControl::Text() const { return CString(page_.Text()); }

bool HeadlessHtmlControl::FindText(const CString& text) const {
    // Both sides are lowered, so ASCII case is ignored. An empty text is never found, although
    // find would report it at 0.
    return !text.IsEmpty() && HeadlessHtmlLower(page_.Text()).find(HeadlessHtmlLower(text.str())) != std::string::npos;
}

void HeadlessHtmlControl::SetZoom(int level) {
    // zoom_ is an index into the table of factors, which ZoomedFont reads without a check.
    zoom_ = std::clamp(level, 0, detail::kHtmlZoomLevels - 1);
    Redraw();
}

CString HeadlessHtmlControl::DocumentHtml() const { return CString(page_.Html()); }

// Changes the content only: address, history and a running transfer stay, and no navigation events
// are raised.
void HeadlessHtmlControl::SetDocumentHtml(const CString& html) { ReplaceDocument(html.str()); }

bool HeadlessHtmlControl::SelectText(const CString& text) { return page_.SelectText(text.str()); }

bool HeadlessHtmlControl::ExecCommand(const CString& command, const CString& value) {
    const std::string name = HeadlessHtmlLower(command.str());
    // Also guarantees that the undo or redo list used below is not empty.
    if (!QueryCommandEnabled(command)) return false;
    if (name == "copy" || name == "cut") {
        // Cut copies first and stops if the clipboard fails, so the selection is not deleted
        // without a copy of it.
        if (!detail::PutHtmlOnClipboard(window_, detail::SelectedHtml(page_), detail::SelectedText(page_)))
            return false;
        if (name == "copy") return true;
    }
    if (name == "undo" || name == "redo") {
        auto& from = name == "undo" ? undo_ : redo_;
        auto& to = name == "undo" ? redo_ : undo_;
        // The present state goes to the opposite list before the restore overwrites it, so each
        // undo can be redone and the reverse.
        to.push_back(page_.Snapshot());
        page_.Restore(from.back());
        from.pop_back();
        focused_ = nullptr;
        Redraw();
        return true;
    }
    // Taken before the edit but stored only if the edit succeeds, so a failed command adds no undo
    // step and keeps the redo list.
    std::string snapshot = page_.Snapshot();
    bool done = false;
    if (name == "paste") {
        const std::optional<std::string> html = detail::HtmlFromClipboard(window_);
        done = html && detail::PasteHtmlAtSelection(page_, *html);
    } else {
        done = detail::ExecHtmlCommand(page_, name == "cut" ? "delete" : name, value.str());
    }
    if (!done) return false;
    undo_.push_back(std::move(snapshot));
    // A new edit makes the undone states unreachable.
    redo_.clear();
    // The edit may have removed the node that had the focus.
    focused_ = nullptr;
    Redraw();
    return true;
}

bool HeadlessHtmlControl::QueryCommandState(const CString& command) {
    return detail::HtmlCommandState(page_, command.str());
}

bool HeadlessHtmlControl::QueryCommandEnabled(const CString& command) {
    const std::string name = HeadlessHtmlLower(command.str());
    if (!detail::IsHtmlCommand(name)) return false;
    // Copying changes nothing, so it is allowed before the editable_ test; the commands after it
    // need an editable page.
    if (name == "copy") return !detail::SelectedHtml(page_).empty();
    if (!editable_) return false;
    if (name == "undo") return !undo_.empty();
    if (name == "redo") return !redo_.empty();
    if (name == "cut") return !detail::SelectedHtml(page_).empty();
    // Paste and the remaining commands act at the selection and need a node to work on.
    return page_.Selection().node != nullptr;
}

CString HeadlessHtmlControl::QueryCommandValue(const CString& command) {
    return CString(detail::HtmlCommandValue(page_, command.str()));
}

void HeadlessHtmlControl::Focus() {
    if (window_) SetFocus(window_);
}

bool HeadlessHtmlControl::FocusInTextInput() const {
    // A focused field takes typing only while the window itself has the keyboard focus.
    if (!focused_ || GetFocus() != window_) return false;
    for (const detail::HtmlField& field : detail::HtmlPageFields(page_)) {
        if (field.node == focused_) return field.kind == detail::HtmlFieldKind::Text;
    }
    return false;
}

}  // namespace plat
