/*
 * Shows an HTML page in a view and turns addresses that hold command words into actions of the
 * program. With a notify window the view is a nested page, and that window is asked first about
 * links; without one it is the main menu, which loads the home page and handles keys in its own
 * way. OnBeforeNavigate2 sorts the addresses: requests to the server are packed into records and
 * sent to the active page frame, and links go through RunLinkCommand. RunPageLink is a separate
 * way in, which builds a page record from a short argument text and opens it in a suitable page.
 * Create has to succeed first, as it attaches the host window that receives focus, size and
 * navigation events.
 */
#include "info/CKxHtmlView.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/PageWord.h"
#include "foundation/TextSplit.h"
#include "info/CKxBrowseWnd.h"
#include "info/HtmlUrlApi.h"
#include "info/PageLinkPickerApi.h"
#include "info/UrlParamList.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxDocManager.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageRecordView.h"
#include "shell/PageTypeApi.h"

// Set by OnInitialUpdate of a view without a notify window, so it holds the address that the
// latest such view started with.
CString g_strHomeUrl;
CString g_strBrowseUrl;
BOOL g_bFirstNavigationSeen = FALSE;

namespace {

// The range up to kLastPageCommand takes in kBackCommand, 30009, which is why OnPageCommand has to
// single that one out.
constexpr UINT kFirstPageCommand = 29794;
constexpr UINT kLastPageCommand = 30294;
constexpr UINT kBackCommand = 30009;
constexpr UINT kConnectInfoCommand = 30034;
constexpr WPARAM kLinkDragCommand = 0x1013;
constexpr WORD kCategoryMarket = 0x1101;
constexpr std::size_t kExpressSlot = 260;
constexpr std::size_t kExpressHeader = kPayloadAt;

// The active page frame's window, or null.
CWnd* ActiveFrameWindow() {
    PageFrame* page = GetActiveChildFrame();
    return page ? reinterpret_cast<CWnd*>(page->GetFrameWnd()) : nullptr;
}

// Hands a request record to the active page frame, which sends it.
void SendInfoRequest(const std::string& record) {
    // SendMessage returns only after the frame has handled the message, so the pointer into record
    // holds for just that long and the receiver must not keep it. Without an active frame the
    // request is dropped.
    if (CWnd* frame = ActiveFrameWindow()) {
        frame->SendMessage(g_msgZiXunDataRequest, record.size(), reinterpret_cast<LPARAM>(record.data()));
    }
}

// The text of a letter-pair piece of an express command, up to its first
// zero byte.
std::string ExpressPieceText(const CString& name) {
    constexpr std::string_view kExpress = "ZelExpressCommand";
    const int prefix = static_cast<int>(kExpress.size());
    // The prefix is optional and matched without regard to case: a piece that starts with these 17
    // letters loses them, another is decoded as it stands.
    CString letters = name;
    if (letters.Left(prefix).CompareNoCase(std::string(kExpress).c_str()) == 0) letters = letters.Mid(prefix);
    const std::string bytes = DecodeLetterPairText(std::string_view(letters, letters.GetLength()));
    // Without a zero byte find returns npos, and substr then keeps the whole text.
    return bytes.substr(0, bytes.find('\0'));
}

void RunExpressRequest(const CString& argument) {
    const UrlParamList pieces(argument);
    const std::size_t count = pieces.Entries().size();
    RequestHeader header;
    header.type = kPacketFormulaDownload;
    header.requestIndex = InfoRequestSequence++;
    PacketWriter writer(header);
    // Counts all pieces of the argument, including those that decode to an empty text and are not
    // written below.
    writer.Put(kWideCountAt, static_cast<std::uint32_t>(count));
    for (const UrlParamList::Entry& piece : pieces.Entries()) {
        const std::string text = ExpressPieceText(piece.name);
        if (!text.empty()) writer.Text(text, kExpressSlot);
    }
    // The record is filled up to one slot more than the count, whatever the texts took: two pieces
    // give the header and 3 * 260 = 780 bytes.
    writer.PadTo(kExpressHeader + (count + 1) * kExpressSlot);
    SendInfoRequest(writer.Data());
}

// The value of the named parameter as an 8-bit number: `missing` without a
// value, 0 when the name does not occur.
std::uint8_t AccountNumber(const UrlParamList& query, LPCTSTR name, std::uint8_t missing) {
    const UrlParamList::Entry* entry = query.Find(name);
    if (!entry) return 0;
    if (!entry->value) return missing;
    // Cut to the low 8 bits: 300 becomes 44. Text that is not a number gives 0.
    return static_cast<std::uint8_t>(std::atoi(*entry->value));
}

// The value of the named parameter as a fixed field, cut at its size.
template <std::size_t N>
void AccountText(char (&field)[N], const UrlParamList& query, LPCTSTR name) {
    const UrlParamList::Entry* entry = query.Find(name);
    const CString value = entry && entry->value ? *entry->value : CString();
    // Cut at N bytes so that the copy stays inside the field.
    const std::string_view text = std::string_view(value, value.GetLength()).substr(0, N);
    // A text of N bytes or more fills the field without a closing zero byte. A shorter one leaves
    // the rest as it was, which is zero because RunAccountRequest clears the record first.
    std::memcpy(field, text.data(), text.size());
}

void RunAccountRequest(const CString& queryText) {
    const UrlParamList query(queryText);
    RequestHeader header;
    header.type = kPacketAddAccount;
    header.requestIndex = ++InfoRequestSequence;
    header.count = 1;
    AccountRequestRecord record{};
    // The last argument applies to a name that is present without a value, while an absent name
    // gives 0. So a bare "limit" means 1 and a bare "overtime" means 5, but leaving them out means
    // 0 for both.
    record.command = AccountNumber(query, "ZelAddUsrCommand", 255);
    AccountText(record.user, query, "user");
    AccountText(record.password, query, "password");
    record.limit = AccountNumber(query, "limit", 1);
    record.overtime = AccountNumber(query, "overtime", 5);
    AccountText(record.comment, query, "comment");
    PacketWriter writer(header);
    writer.Put(accountrequestlayout::kRecordAt, record);
    SendInfoRequest(writer.Data());
}

// An address of a link command: full-width question marks made ASCII.
CString LinkAddress(CString argument) {
    argument.Replace("？", "?");
    return argument;
}

// The record lives on the stack, so the frame may use it only while it handles the message.
void SendLinkDragRecord(CWnd* frame, int type, const CString& name) {
    DragDataRecord record;
    record.SetName(name);
    record.type = type;
    frame->SendMessage(g_msgCompileDragData, kLinkDragCommand, reinterpret_cast<LPARAM>(&record));
}

// The active page view of the page type's page, opened when needed, as a
// view that opens page records; null when there is none.
PageRecordView* PageRecordViewOfType(int pageType) {
    PageFrame* page = FindOpenPageView(pageType, TRUE);
    return page ? dynamic_cast<PageRecordView*>(page->GetActivePageView()) : nullptr;
}

PageRecordView* MultiStockInnerView() {
    PageRecordView* view = PageRecordViewOfType(kPageTypeMulti);
    return view ? view->GetInnerView() : nullptr;
}

// The report page shows the market of the hexadecimal argument, with the
// text of a fourth field.
int RunReportLink(const std::vector<CString>& fields) {
    PageRecordView* report = PageRecordViewOfType(kPageTypeReport);
    if (!report) return 0;
    ViewParamBlock record;
    record.Clear();
    record.pageWord = 0x82;
    record.secondWord = 0x8100;
    // Read in base 16: "1101" gives 0x1101. Text that does not start with a hexadecimal digit
    // gives 0. The caller has made sure that a third field exists.
    record.stockCode.marketType = static_cast<WORD>(std::strtoul(fields[2], nullptr, 16));
    if (fields.size() > 3) {
        record.SetText(fields[3]);
        // The same word with 0x0200 added, set only when the record carries a text.
        record.secondWord = 0x8300;
    }
    report->OpenPageRecord(record);
    return 1;
}

// Where a category picked for a main-menu link opens: the multi-stock
// page's inner view (null when it is missing) or the report page.
PageRecordView* CategoryLinkTarget(int code, ViewParamBlock& record, bool& failed) {
    // Code 256 goes to the inner view in any case, 272 only when the low byte of the second word
    // is 'J', and other codes go to the report page. failed is set for a missing inner view alone;
    // a missing report page gives null with failed left as it was, and RunPageLink then turns to
    // the quote page.
    const bool inner = code == 256 || (code == 272 && (record.secondWord & 0xFF) == 'J');
    if (!inner) return PageRecordViewOfType(kPageTypeReport);
    // Only the code's text is cleared; the market stays in the record.
    if (code == 256) std::memset(record.stockCode.code, 0, sizeof record.stockCode.code);
    PageRecordView* view = MultiStockInnerView();
    failed = !view;
    return view;
}

bool IsFunctionKey(WPARAM key) { return key >= VK_F1 && key <= VK_F12; }

}  // namespace

IMPLEMENT_DYNCREATE(CKxHtmlView, CHtmlView)
REGISTER_CLASS_ROLE(CKxHtmlView, ClassRole::kHtmlView);
REGISTER_PAGE_KIND(CKxHtmlView, .frameType = kPageTypeMainMenu, .menuBar = 24101, .popupMenu = 26021, .templates = {kPageTypeMainMenu});

BEGIN_MESSAGE_MAP(CKxHtmlView, CHtmlView)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND_RANGE(kFirstPageCommand, kLastPageCommand, &CKxHtmlView::OnPageCommand)
END_MESSAGE_MAP()

CKxHtmlView::CKxHtmlView() { m_LastPageInfo.Clear(); }

CKxHtmlView::~CKxHtmlView() {
    // The control tells the host window its events until it is gone.
    m_pBrowserApp.reset();
    // The view owns the host window object, which Create makes.
    delete m_pBrowseWnd;
}

// Makes the view's window, then puts a host window object over the browser control's window by
// subclassing. Both have to work, and a failure of the second undoes the first. The border style
// is taken off whatever the caller asks for.
BOOL CKxHtmlView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CHtmlView::Create(lpszClassName, lpszWindowName, dwStyle & ~WS_BORDER, rect, pParentWnd, nID, pContext)) {
        return FALSE;
    }
    m_pBrowseWnd = new CKxBrowseWnd;
    if (m_pBrowseWnd->SubclassWindow(m_pBrowserApp->Window())) return TRUE;
    m_pBrowserApp.reset();
    // The view deletes itself when its window goes, so no member may be touched after this call.
    DestroyWindow();
    return FALSE;
}

void CKxHtmlView::BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) {
    // Until the host window is made and attached, a navigation goes ahead with cancel left as it
    // was.
    if (m_pBrowseWnd && m_pBrowseWnd->m_hWnd) m_pBrowseWnd->OnBeforeNavigate2(navigation, cancel);
}

// Which role the view plays is decided here, so a notify window has to be set before the call. A
// nested page loads its start address and leaves the shared home address alone. The main menu
// takes the first that is not empty of the start address, the profile entry and webmenu.htm in the
// menu folder.
void CKxHtmlView::OnInitialUpdate() {
    if (m_pNotifyWnd) {
        if (!m_strStartUrl.IsEmpty()) Navigate(m_strStartUrl);
        return;
    }
    if (!m_strStartUrl.IsEmpty()) {
        g_strHomeUrl = m_strStartUrl;
    } else {
        CWinApp* app = AfxGetApp();
        g_strHomeUrl = app ? app->GetProfileString("首页超文本", "首页超文本", "") : CString();
        if (g_strHomeUrl.IsEmpty()) g_strHomeUrl.Format("%swebmenu.htm", static_cast<LPCTSTR>(GetAppPath(kPathSelfMenu)));
    }
    Navigate(g_strHomeUrl);
    m_bHomeShown = TRUE;
}

void CKxHtmlView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD, LPCTSTR, const std::string&, LPCTSTR, BOOL* pbCancel) {
    const CString url = lpszURL ? lpszURL : "";
    // The start page is not reported, so the notify window cannot turn down the page it was given
    // to show. A nonzero answer to any other address cancels the navigation, and none of the
    // commands below is tried.
    if (m_pNotifyWnd && lpszURL && url.CompareNoCase(m_strStartUrl) != 0 &&
        m_pNotifyWnd->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(lpszURL))) {
        *pbCancel = TRUE;
        return;
    }
    // The page commands come before the link commands: their queries have
    // three or more '&' fields too, and would be taken for links.
    const CString express = GetUrlCommandArg(url, "ZelExpressCommand", '-');
    // The navigation is cancelled with or without a notify window, but the request is sent only
    // when there is one.
    if (!express.IsEmpty()) {
        if (m_pNotifyWnd) RunExpressRequest(express);
        *pbCancel = TRUE;
        return;
    }
    const CString command = GetFirstQueryName(url);
    // This name is compared with its "=", the two below without one.
    if (command.CompareNoCase("ZelAddUsrCommand=") == 0) {
        const CString query = GetUrlCommandArg(url, "", '?');
        if (!query.IsEmpty() && m_pNotifyWnd) RunAccountRequest(query);
        *pbCancel = TRUE;
    } else if (command.CompareNoCase("ZelHttpConnectCommand") == 0) {
        if (CWnd* frame = ActiveFrameWindow()) frame->SendMessage(WM_COMMAND, kConnectInfoCommand, 0);
        *pbCancel = TRUE;
    } else {
        *pbCancel = command.CompareNoCase("ZelDownIndexCommand") == 0 || RunLinkCommand(url);
    }
}

CWnd* CKxHtmlView::MakeSmallChartPage(CWnd* parent) {
    static constexpr char kFolder[] = "右边小图htm";
    static constexpr UINT kSmallChartPageId = 10163;
    if (parent == nullptr) return nullptr;
    // The folder name does double duty: it is the key in the options file and the directory below
    // the program's own folder. Without an entry the page is right.htm.
    const CString page = IniGetString("选项", kFolder, "right.htm", GetOptionsFilePath());
    auto* view = new CKxHtmlView;
    return view->NestInto(parent, kSmallChartPageId, GetAppPath(kPathSelfDir) + kFolder + "\\" + page) ? view : nullptr;
}

BOOL CKxHtmlView::NestInto(CWnd* host, UINT id, const CString& pageFile) {
    // A view whose window could not be made has deleted itself.
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), host, id)) return FALSE;
    // Both members are set before OnInitialUpdate, which would otherwise take the view for the
    // main menu and overwrite the shared home address.
    m_pNotifyWnd = host;
    m_strStartUrl = pageFile;
    OnInitialUpdate();
    // The window is left with an empty rectangle, so the page takes up no room until it is given a
    // size.
    MoveWindow(CRect());
    return TRUE;
}

// The result tells OnBeforeNavigate2 whether to cancel: 0 lets the address load as an ordinary
// page, which happens without an active frame, with fewer than three fields or when the report
// page is missing. In "x&page&30" the kind is "page" and the argument "30". An unknown kind with
// three fields does nothing and still returns 1.
int CKxHtmlView::RunLinkCommand(const CString& url) {
    CWnd* frame = ActiveFrameWindow();
    if (!frame) return 0;
    std::vector<CString> fields;
    if (SplitString(url, "&", fields) < 3) return 0;
    const CString& kind = fields[1];
    const CString& argument = fields[2];
    if (kind.CompareNoCase("report") == 0) return RunReportLink(fields);
    if (kind.CompareNoCase("page") == 0) {
        if (!argument.IsEmpty()) OpenStartPage(argument, nullptr);
        return 1;
    }
    if (kind.CompareNoCase("file") == 0) {
        SendLinkDragRecord(frame, 1, GetAppFolder() + LinkAddress(argument));
        return 1;
    }
    if (const int code = ParseLinkKind(kind); code > 0) {
        // The scheme is put in front here, so the link has to give its address without one; a file
        // link gets the program's folder instead.
        SendLinkDragRecord(frame, code, "http://" + LinkAddress(argument));
    }
    return 1;
}

void CKxHtmlView::OnNavigateComplete2(LPCTSTR) {}

void CKxHtmlView::OnTitleChange(LPCTSTR) {}

void CKxHtmlView::OnCommandStateChange(long, BOOL) {}

void CKxHtmlView::OnNewWindow2(LPCTSTR, BOOL* pbCancel) { *pbCancel = FALSE; }

void CKxHtmlView::OnDocumentComplete(LPCTSTR lpszURL) {
    CHtmlView::OnDocumentComplete(lpszURL);
    // The message's own number in wParam tells this notice from a click, which sends 0 there.
    // lParam holds the number too and not a pointer, so a receiver has to test wParam before it
    // reads lParam as an address.
    if (m_pNotifyWnd) m_pNotifyWnd->SendMessage(g_msgHtmlClickUrl, g_msgHtmlClickUrl, g_msgHtmlClickUrl);
}

void CKxHtmlView::SetMainMenuTitle() {
    if (CDocument* document = GetDocument()) document->SetTitle("主菜单");
}

// Tests the window as well as the object, because the object can outlast its window.
bool CKxHtmlView::HostWindowExists() const { return m_pBrowseWnd && ::IsWindow(m_pBrowseWnd->m_hWnd); }

void CKxHtmlView::FocusBrowser() {
    if (HostWindowExists()) m_pBrowseWnd->SetFocus();
}

void CKxHtmlView::OnSetFocus(CWnd*) { FocusBrowser(); }

void CKxHtmlView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    if (!HostWindowExists()) return;
    // The host is made larger than the client area by its own edge, so that the edge falls outside
    // what is seen. With an edge of 2 pixels, a width of 400 becomes 404 starting at -2.
    CRect rect(0, 0, cx, cy);
    ::AdjustWindowRectEx(&rect, static_cast<DWORD>(m_pBrowseWnd->GetStyle()), FALSE, WS_EX_CLIENTEDGE);
    m_pBrowseWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKxHtmlView::OnPageCommand(UINT nID) {
    PageFrame* page = GetActiveChildFrame();
    if (!page) return;
    // Back is not a command for the page: it brings the next MDI child forward. page is then the
    // page being left, which is why the active frame is asked for again after the switch.
    if (nID != kBackCommand) {
        page->RunPageCommand(nID);
        return;
    }
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) {
        ::SendMessage(main->m_hWndMDIClient, WM_MDINEXT, 0, 0);
    }
    // The page that came forward shows its data as of now.
    if (PageFrame* next = GetActiveChildFrame()) next->OnAfterLoad();
}

// The order of the tests matters. Function keys come first, so they are forwarded from the main
// menu too. The main menu then takes all its keyboard messages, and what is left applies to nested
// pages, except for the right button, which is swallowed in both roles so that no click of it
// reaches the control.
BOOL CKxHtmlView::PreTranslateMessage(MSG* pMsg) {
    if (m_bForwardFnKeys && pMsg->message == WM_KEYDOWN && IsFunctionKey(pMsg->wParam)) {
        RunFunctionKey(pMsg);
        // The browser gets the key as well, whether or not a page view took it.
        return CHtmlView::PreTranslateMessage(pMsg);
    }
    if (!m_pNotifyWnd && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        return TranslateMainMenuKey(pMsg);
    }
    if (pMsg->message == WM_CHAR) return ForwardCharacter(pMsg);
    if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP) return TRUE;
    return CHtmlView::PreTranslateMessage(pMsg);
}

BOOL CKxHtmlView::RunFunctionKey(const MSG* pMsg) {
    PageFrame* page = GetActiveChildFrame();
    CWnd* view = page ? page->GetActivePageView() : nullptr;
    if (!view) return FALSE;
    view->SetActiveWindow();
    // Sent and not posted, so the page view is done with the key before the browser sees it.
    view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

BOOL CKxHtmlView::TranslateMainMenuKey(MSG* pMsg) {
    if (pMsg->message == WM_CHAR) {
        const WPARAM ch = pMsg->wParam;
        // In WM_CHAR the values 0x25 to 0x28 are the characters % & ' and (. They stay with the
        // browser, like Enter and Escape; other characters go on to the frame.
        if (ch == '\r' || ch == VK_ESCAPE || (ch >= 0x25 && ch <= 0x28)) return CHtmlView::PreTranslateMessage(pMsg);
        return ForwardCharacter(pMsg);
    }
    if (pMsg->message != WM_KEYDOWN) return CHtmlView::PreTranslateMessage(pMsg);
    switch (pMsg->wParam) {
    // Goes back in the page history first, and the key then still takes its usual way.
    case VK_ESCAPE: GoBack(); return CHtmlView::PreTranslateMessage(pMsg);
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // The focus moves between links as Tab and Shift+Tab move it.
        const bool back = pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP;
        BYTE keys[256];
        ::GetKeyboardState(keys);
        const BYTE shift = keys[VK_SHIFT];
        // The message itself does not say whether Shift is held; that is read from the thread's
        // key state. The high bit marks the key as down, so the Tab dispatched below moves
        // backwards.
        if (back) keys[VK_SHIFT] |= 0x80;
        ::SetKeyboardState(keys);
        pMsg->wParam = VK_TAB;
        ::DispatchMessage(pMsg);
        // Without putting the old byte back, Shift would seem to be held for the keys that follow.
        keys[VK_SHIFT] = shift;
        ::SetKeyboardState(keys);
        // The message has been dispatched above, so TRUE keeps the caller from dispatching it a
        // second time.
        return TRUE;
    }
    default: return CHtmlView::PreTranslateMessage(pMsg);
    }
}

// While a text input has the focus, the character belongs to the page. Otherwise it goes to the
// active frame and is used up, even when there is no frame to take it.
BOOL CKxHtmlView::ForwardCharacter(MSG* pMsg) {
    if (m_pBrowserApp && m_pBrowserApp->FocusInTextInput()) return CHtmlView::PreTranslateMessage(pMsg);
    if (CWnd* frame = ActiveFrameWindow()) frame->SendMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

// Takes "code;option", where the option may be missing, and opens the record built from it.
// Example: "272;74" gives the option 0x4A and the second word 0x14A; its low byte is 'J', so the
// chosen category opens in the multi-stock page's inner view if the picker leaves the word alone.
BOOL CKxHtmlView::RunPageLink(LPCTSTR lpszArgs) {
    const CString args = lpszArgs ? lpszArgs : "";
    if (args.IsEmpty() || !GetActiveChildFrame()) return FALSE;
    std::vector<CString> fields;
    SplitString(args, ";", fields);
    const int code = std::atoi(fields[0]);
    const bool hasOption = fields.size() > 1;
    const auto option = static_cast<std::uint32_t>(hasOption ? std::atoi(fields[1]) : 0);
    ViewParamBlock record;
    record.Clear();
    record.pageWord = static_cast<std::uint32_t>(code);
    bool selected = false;
    PageRecordView* target = nullptr;
    switch (code) {
    case 36:
    case 96:
    case 105:
        record.secondWord = static_cast<WORD>(hasOption ? option : 0x30);
        selected = RunPageLinkPicker(this, kPageLinkPickStock, record);
        break;
    case 80:
        // This code has no picker: the option alone decides. Without one, the index lookup below
        // is tried.
        record.secondWord = option;
        selected = hasOption;
        break;
    case 130:
    case 256:
    case 272: {
        const std::uint32_t flag = code == 272 ? 0x100 : 0x8000;
        // Without an option the word is 0x140 for code 272 and 0x8100 for 130 and 256. A given
        // option keeps its own bits and gains the flag.
        record.secondWord = hasOption ? option | flag : flag | (code == 272 ? 0x40 : 0x100);
        record.stockCode.marketType = kCategoryMarket;
        selected = RunPageLinkPicker(this, kPageLinkPickCategory, record);
        bool failed = false;
        if (selected) target = CategoryLinkTarget(code, record, failed);
        // Leaves before m_LastPageInfo is set, so a link without its inner view does not replace
        // the last record.
        if (failed) return FALSE;
        break;
    }
    default: break;
    }
    // Reached after a cancelled picker, for code 80 without an option and for codes without a
    // case. The link then works only if the code names an index that can be found, whose stock
    // goes into the record.
    if (!selected) {
        CStockInfo* index = pageword::NamesItsIndex(static_cast<std::uint32_t>(code)) ? FindIndexStock(code) : nullptr;
        if (!index) return FALSE;
        record.stockCode = index->code;
    }
    // Stored before the target is certain, so the record is kept even when no page can be found
    // and the result is FALSE.
    m_LastPageInfo = record;
    // Stock links and index links have no target so far and open in the quote page, as does a
    // category whose report page was not found.
    if (!target) target = PageRecordViewOfType(kPageTypeQuote);
    if (!target) return FALSE;
    target->OpenPageRecord(record);
    return TRUE;
}
