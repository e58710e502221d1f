/*
 * Shows information text in a read-only rich edit pane and hands on what belongs to the page or
 * frame around it, such as function keys and layout commands. Server answers come in through
 * OnAnswer, which checks them and either gives the text to the surrounding information page or
 * shows it here. ApplyForeColor fills a character format shared by all panes, and VisibleLineCount
 * and IsAtEdge take their line height from it, so colours must be applied before scrolling is
 * measured; OnCreate does this. Automatic scrolling is a signed line step in m_nScrollStep,
 * applied by each timer tick until an edge is reached.
 */
#include "info/CInfoTextCtrl.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "chart/core/PageInfo.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketReader.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoIndexApi.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "foundation/SystemUtilities.h"
#include "foundation/TextSplit.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "frame/WindowMenusApi.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CMemoInfoDataBrowseDlg.h"
#include "info/CViewInfo.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/MainFrameApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"
#include "views/CZelCoolTab.h"
#include "views/SystemPageApi.h"
#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/CXPMenu.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelMenu.h"

IMPLEMENT_DYNCREATE(CInfoTextCtrl, CRichEditView)
REGISTER_CLASS_ROLE(CInfoTextCtrl, ClassRole::kRichTextPane);

BEGIN_MESSAGE_MAP(CInfoTextCtrl, CRichEditView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_MESSAGE(0xBC19, &CInfoTextCtrl::OnReturnZero)
    ON_MESSAGE(0x2B12, &CInfoTextCtrl::OnReturnZero)
    ON_MESSAGE(CInfoTextCtrl::kPageMessage, &CInfoTextCtrl::OnPageMessage)
    ON_COMM_ANSWER(&CInfoTextCtrl::OnAnswer)
    ON_COMMAND(CInfoTextCtrl::ID_INFO_BACK, &CInfoTextCtrl::OnBack)
    ON_COMMAND(CInfoTextCtrl::ID_INFO_SELECT_ALL, &CInfoTextCtrl::OnSelectAll)
    ON_COMMAND(CInfoTextCtrl::ID_INFO_COPY, &CInfoTextCtrl::OnCopy)
    ON_COMMAND(CInfoTextCtrl::ID_INFO_FORE_COLOR, &CInfoTextCtrl::OnForeColor)
    ON_COMMAND(CInfoTextCtrl::ID_INFO_BACK_COLOR, &CInfoTextCtrl::OnBackColor)
    ON_COMMAND_RANGE(CInfoTextCtrl::ID_SCROLL_STOP, CInfoTextCtrl::ID_SCROLL_LINE_DOWN, &CInfoTextCtrl::OnAutoScroll)
    ON_COMMAND_RANGE(CInfoTextCtrl::ID_SCROLL_PAGE_UP, CInfoTextCtrl::ID_SCROLL_PAGE_DOWN, &CInfoTextCtrl::OnAutoScroll)
    ON_COMMAND(CInfoTextCtrl::ID_INFO_MEMO, &CInfoTextCtrl::OnMemo)
    ON_COMMAND_RANGE(29996, 29996, &CInfoTextCtrl::OnActiveFrameCommand)
    ON_COMMAND_RANGE(29982, 29986, &CInfoTextCtrl::OnPageLayoutCommand)
    ON_COMMAND_RANGE(40500, 40820, &CInfoTextCtrl::OnPageLayoutCommand)
    ON_COMMAND(ID_FILE_PRINT, &CInfoTextCtrl::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CInfoTextCtrl::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CInfoTextCtrl::OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// Left, top, right, bottom in twips, 1440 to the inch: 612 is 0.425 inch and 1440 is one inch.
constexpr RECT kDefaultPageMargin{612, 1440, 1179, 1440};
// The margins as the profile keeps them.
constexpr std::size_t kMarginBytes = sizeof(RECT);
constexpr DWORD kInfoTextBorder = 0x00800000;
constexpr DWORD kInfoTextClientEdge = 0x200;
constexpr int kInfoFont = 2009;
constexpr int kInfoBackColor = 83;
constexpr int kInfoForeColor = 84;
constexpr std::int32_t kPageTurnOption = 26165;
constexpr UINT kLineScrollMs = 1000;
// The page step used when VisibleLineCount has no line height to work with and returns 0.
constexpr int kZeroLinesStep = 10;
constexpr UINT kTradeCommand = 28912;
constexpr UINT kTextMenuTrackFlags = 0x801;
// The browser dialog embedded in an information tree display answers
// 0x40A with its template id.
constexpr UINT kDialogQuery = 0x40A;
constexpr WPARAM kEmbeddedBrowser = 30872;
constexpr int kStockNameTab = 4096;
constexpr char kHelpKey[] = "[个股资料]";
// Characters the text view hands on are marked as forwarded.

bool InfoTextKeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The flag lives in the public data and not in this pane, so the mode holds for other users of
// that data too; OnLButtonUp ends it.
bool InfoTextHelpMode() { return (GetPublicData()->ChartFlags()[0] & chartflag::kContextHelp) != 0; }

CWnd* InfoTextActiveFrame() {
    PageFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetFrameWnd() : nullptr;
}

// Rounds to the nearest whole number, halves away from zero, with a 64-bit product so that large
// values do not overflow. For 612 * 96 / 1440 the product is 58752; adding 720 and dividing gives
// 41, where plain division would give 40. A zero denominator gives 0.
int InfoTextMulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return 0;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = (denominator > 0 ? denominator : -denominator) / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

}  // namespace

CInfoTextCtrl::CInfoTextCtrl() { LoadMargins(); }

// Each pane writes its margins when it is destroyed, so the last one to go decides what the next
// pane loads.
CInfoTextCtrl::~CInfoTextCtrl() { SaveMargins(); }

// One object for the whole program: a change of font or colour in one pane also changes the line
// height the other panes calculate with.
CHARFORMAT& CInfoTextCtrl::SharedCharFormat() {
    static CHARFORMAT format;
    return format;
}

void CInfoTextCtrl::LoadMargins() {
    // The defaults go in first, so each early return below leaves usable margins.
    m_rectMargin = kDefaultPageMargin;
    CWinApp* app = AfxGetApp();
    if (!app) return;
    const CString text = app->GetProfileString(kMarginSection, kMarginKey);
    // An INI profile keeps binary data as two characters per byte, so empty text or an odd length
    // cannot be a stored rectangle.
    if (text.IsEmpty() || text.GetLength() % 2 != 0) return;
    BYTE* data = nullptr;
    UINT size = 0;
    app->GetProfileBinary(kMarginSection, kMarginKey, &data, &size);
    // GetProfileBinary allocates the buffer with new[] and leaves it to the caller; the owner
    // frees it on the size mismatch path as well.
    const std::unique_ptr<BYTE[]> owned(data);
    // Guards the copy below: a value of another size, or a failed read with size 0, keeps the
    // defaults.
    if (size != kMarginBytes) return;
    RECT margins;
    std::memcpy(&margins, data, kMarginBytes);
    m_rectMargin = margins;
}

void CInfoTextCtrl::SaveMargins() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    RECT margins = m_rectMargin;
    BYTE bytes[kMarginBytes];
    std::memcpy(bytes, &margins, kMarginBytes);
    app->WriteProfileBinary(kMarginSection, kMarginKey, bytes, kMarginBytes);
}

BOOL CInfoTextCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CRichEditView::PreCreateWindow(cs)) return FALSE;
    // Adds the strip at the left edge where a click selects whole lines.
    cs.style |= ES_SELECTIONBAR;
    return TRUE;
}

int CInfoTextCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRichEditView::OnCreate(lpCreateStruct) == -1) return -1;
    // Stops typing only; SetWindowText still replaces the text.
    SendMessage(EM_SETREADONLY, 1);
    ModifyStyle(0, kInfoTextBorder);
    // The present extended style is passed as the part to remove, so the client edge is the only
    // extended style left afterwards.
    ModifyStyleEx(GetExStyle(), kInfoTextClientEdge);
    // Needs the window to exist, as colours and font are set by messages to it.
    ApplyColors();
    CXPMenu::SetXPLook(this, TRUE);
    return 0;
}

void CInfoTextCtrl::OnDestroy() {
    CRichEditView::OnDestroy();
    SetAutoScroll(0);
}

void CInfoTextCtrl::OnSize(UINT, int cx, int cy) {
    // Passes the message straight to the control, bypassing CRichEditView's own handling.
    Default();
    // Right and bottom are coordinates, not a width and height: a client area of 400 by 300 leaves
    // text 390 wide and 295 high, with a gap at the left and top.
    const RECT format{10, 5, cx, cy};
    // Sent twice, as the control may move its scroll bar after the first.
    SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

BOOL CInfoTextCtrl::OnEraseBkgnd(CDC* pDC) {
    if (!IsWindowsPlatform(2)) return static_cast<BOOL>(Default());
    CRect clip;
    pDC->GetClipBox(&clip);
    pDC->FillSolidRect(0, 0, clip.Width(), clip.Height(), 0);
    return TRUE;
}

void CInfoTextCtrl::ShowText(const CString& text) {
    // An answer or page message may ask for text when there is no window, and is then ignored.
    if (!::IsWindow(m_hWnd)) return;
    SetWindowText(text);
    // Puts the caret at the start, so new text is read from its beginning.
    GetRichEditCtrl().SetSel(0, 0);
}

// The profile colour counts only when the frame is a live child frame whose page is of the
// information type; elsewhere the default is returned. The stored text is "red,green,blue", and
// missing parts are 0, so "255,128" gives RGB(255, 128, 0).
COLORREF CInfoTextCtrl::GetInfoPageColor(CWnd* pFrame, LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF crDefault) {
    const auto* frame = dynamic_cast<CKxChildFrame*>(pFrame);
    CWinApp* app = AfxGetApp();
    if (!frame || !::IsWindow(frame->m_hWnd) || frame->GetPageEntry().pageType != kPageTypeInfo || !app) {
        return crDefault;
    }
    const CString text = app->GetProfileString(lpszSection, lpszKey, "");
    if (text.IsEmpty()) return crDefault;
    std::vector<CString> parts;
    const int count = SplitString(text, ",", parts);
    if (count < 1) return crDefault;
    BYTE rgb[3] = {};
    // Each number is cut to a byte, so 256 becomes 0.
    for (int i = 0; i < 3 && i < count; ++i) rgb[i] = static_cast<BYTE>(std::atoi(parts[static_cast<std::size_t>(i)]));
    return RGB(rgb[0], rgb[1], rgb[2]);
}

void CInfoTextCtrl::ApplyForeColor(int bPrint) {
    FontItem* font = GetPublicData()->GetFontItem(kInfoFont);
    const HFONT handle = font && font->GetFont() ? HFONT(font->GetFont()->GetSafeHandle().value) : HFONT();
    // The font goes in before the default format is read, so that the height kept in the shared
    // format is the new font's. A null handle selects the system font.
    SendMessage(WM_SETFONT, static_cast<WPARAM>(handle.value), TRUE);
    CHARFORMAT& format = SharedCharFormat();
    format = CHARFORMAT();
    GetRichEditCtrl().GetDefaultCharFormat(format);
    // With CFM_BOLD in the mask this turns bold off. It also clears the automatic colour flag,
    // without which crTextColor would be ignored.
    format.dwEffects = 0;
    if (bPrint) {
        // Printing uses black text, matched by the white background in ApplyBackColor.
        format.crTextColor = 0;
    } else {
        const ColorItem* item = GetPublicData()->GetColorItem(kInfoForeColor);
        format.crTextColor =
            GetInfoPageColor(GetParentFrame(), "system", "F10前景颜色", item ? item->GetColor() : COLORREF(0));
    }
    // Limits the change to colour and bold; the typeface and size stay those of the font set
    // above.
    format.dwMask = CFM_COLOR | CFM_BOLD;
    GetRichEditCtrl().SetDefaultCharFormat(format);
    CString text;
    GetWindowText(text);
    // Setting the text again makes the text already shown take the new default format.
    SetWindowText(text);
}

void CInfoTextCtrl::ApplyBackColor(int bPrint) {
    COLORREF colour = 0xFFFFFF;
    if (!bPrint) {
        const ColorItem* item = GetPublicData()->GetColorItem(kInfoBackColor);
        colour = GetInfoPageColor(GetParentFrame(), "system", "F10背景颜色", item ? item->GetColor() : COLORREF(0));
    }
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colour));
}

void CInfoTextCtrl::ApplyColors() {
    ApplyBackColor(0);
    ApplyForeColor(0);
}

// Null when the direct parent does not belong to a page view; the pane can also stand alone, so
// callers test the result.
CViewCutPage* CInfoTextCtrl::ParentPageView() const { return ViewOfPage(PageOfWindow(GetParent())); }

void CInfoTextCtrl::FocusOwnPage() {
    PageFrame* frame = GetActiveChildFrame();
    CViewCutPage* page = ParentPageView();
    if (!frame || !page) return;
    // The information browser's content pane is no view of the frame: the
    // page that hosts the browser stays the frame's view.
    if (CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::OfContentPane(page)) {
        if (browser->m_pHost) frame->SetFocusView(browser->m_pHost);
        // Returns even without a host, so the content pane itself is never made the frame's view
        // from here.
        return;
    }
    frame->SetFocusView(page);
}

LRESULT CInfoTextCtrl::OnReturnZero(WPARAM, LPARAM) { return 0; }

LRESULT CInfoTextCtrl::OnPageMessage(WPARAM wParam, LPARAM lParam) {
    // Handled first because it needs neither a page nor an lParam; the other messages read lParam
    // as a pointer.
    if (wParam == kClearText) {
        ShowText("");
        return 0;
    }
    CViewCutPage* page = ParentPageView();
    CZelCoolTab* strip = page ? dynamic_cast<CZelCoolTab*>(page->GetTitleBar()) : nullptr;
    if (!lParam || !strip) return 0;
    if (wParam == kStockCode) {
        // The code is copied into the title strip, so the sender's object need not outlive the
        // message.
        std::memcpy(&strip->GetStockCode(), reinterpret_cast<const void*>(lParam), sizeof(StockCode));
        return 0;
    }
    // Any wParam other than the two above is taken as the stock name. The member keeps the plain
    // name; only the strip's text gets the "^".
    m_strStockName = reinterpret_cast<LPCTSTR>(lParam);
    strip->SetItemTextById(kStockNameTab, m_strStockName + "^");
    return 1;
}

int CInfoTextCtrl::OnAnswer(const PacketReader& answer) {
    // The size is checked before any header field is read. An answer whose request index is no
    // longer the current one is dropped, so a late reply cannot overwrite newer text.
    if (!answer.Holds(0, infolayout::kAnswerData) || answer.RequestIndex() != GetCurrentRequestIndex()) return 0;
    const DWORD length = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    // The length comes from the packet itself and is checked against the bytes really present
    // before the text is taken.
    if (!answer.Holds(infolayout::kAnswerData, length)) return 0;
    const CString text(answer.BytesFrom(infolayout::kAnswerData).substr(0, length));
    const DWORD key = answer.Key();
    CViewCutPage* page = ParentPageView();
    switch (answer.Type()) {
    case kPacketInfoIndex:
        // Another key is an index answer, which only the information page takes.
        if (key == kPacketInfoIndex) {
            ShowAnswerText(page, text);
        } else if (auto* info = dynamic_cast<CViewInfo*>(page)) {
            info->OnIndexAnswer(kInfoPathF10, answer);
        }
        break;
    case kPacketInfoContent:
        // The key of a content answer is the window handle of the page that asked, so text for
        // another page is ignored. A pane without a page accepts key 0 only.
        if (page ? key == static_cast<DWORD>(page->m_hWnd.value) : key == 0) ShowAnswerText(page, text);
        break;
    // Shown in this pane whatever page surrounds it, unlike the two kinds above, which go through
    // ShowAnswerText.
    case kPacketInfoUserDefined: ShowText(text); break;
    default: break;
    }
    return 0;
}

// The information page writes the text in its own panes; without one the
// text view shows it.
void CInfoTextCtrl::ShowAnswerText(CViewCutPage* pPage, const CString& text) {
    if (auto* info = dynamic_cast<CViewInfo*>(pPage)) {
        // WriteInfoHtml gets a copy of its own, since the text passed in is const.
        CString content = text;
        info->WriteInfoHtml(content, -1, nullptr);
    } else if (!pPage) {
        ShowText(text);
    }
}

UINT CInfoTextCtrl::VisibleLineCount() const {
    RECT format{};
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const CHARFORMAT& shared = SharedCharFormat();
    // A tenth of the character height in twips stands for the line height in pixels. With yHeight
    // 240 and no offset that is 24, so a text area 480 high counts as 20 lines.
    const auto lineHeight = static_cast<UINT>(shared.yHeight + shared.yOffset) / 10;
    // A height sum below 10 would make the division below divide by zero.
    if (lineHeight == 0) return 0;
    return static_cast<UINT>(format.bottom - format.top) / lineHeight;
}

UINT CInfoTextCtrl::ScrollInterval(int nStep) {
    // Line steps run at a fixed second; the option applies to page steps and to a step of 0.
    if (nStep == 1 || nStep == -1) return kLineScrollMs;
    OptionItem* option = GetPublicData()->GetOptionByKey(kPageTurnOption);
    // The option holds seconds as text: "2.5" gives 2500 ms.
    const double milliseconds = option ? std::atof(option->value) * 1000 : 0;
    if (milliseconds >= 1) return static_cast<UINT>(milliseconds);
    // A value that is not a number, or is below one millisecond, is replaced in the option itself,
    // so later readers see "1" as well.
    if (option) option->value = "1";
    return kLineScrollMs;
}

// A negative step scrolls up and a positive one down. The timer is replaced on each call, so a new
// speed takes effect at once.
void CInfoTextCtrl::SetAutoScroll(int nStep) {
    m_nScrollStep = nStep;
    const UINT interval = ScrollInterval(nStep);
    ::KillTimer(m_hWnd, TimerId());
    ::SetTimer(m_hWnd, TimerId(), interval, nullptr);
}

void CInfoTextCtrl::OnAutoScroll(UINT nID) {
    const UINT lines = VisibleLineCount();
    // A page step is one line more than VisibleLineCount gives: 20 visible lines make a step of
    // 21.
    const int page = lines == 0 ? kZeroLinesStep : static_cast<int>(lines + 1);
    switch (nID) {
    case ID_SCROLL_LINE_UP: SetAutoScroll(-1); break;
    case ID_SCROLL_LINE_DOWN: SetAutoScroll(1); break;
    case ID_SCROLL_PAGE_UP: SetAutoScroll(-page); break;
    case ID_SCROLL_PAGE_DOWN: SetAutoScroll(page); break;
    // ID_SCROLL_STOP ends here, as does any other id in the mapped ranges without a case of its
    // own.
    default: SetAutoScroll(0); break;
    }
}

void CInfoTextCtrl::OnTimer(UINT_PTR nIDEvent) {
    // While the pane is hidden the ticks scroll nothing, but step and timer stay, so scrolling
    // goes on when it is shown again.
    if (!IsWindowVisible() || nIDEvent != TimerId()) {
        Default();
        return;
    }
    GetRichEditCtrl().LineScroll(m_nScrollStep, 0);
    if (GetRichEditCtrl().GetFirstVisibleLine() == 0 || IsAtEdge(0)) {
        m_nScrollStep = 0;
        ::KillTimer(m_hWnd, TimerId());
    }
}

BOOL CInfoTextCtrl::IsAtEdge(int bTop) {
    const int first = GetRichEditCtrl().GetFirstVisibleLine();
    if (bTop) return first == 0;
    const CHARFORMAT& shared = SharedCharFormat();
    const int rest = (shared.yHeight + shared.yOffset) * (GetRichEditCtrl().GetLineCount() - first) / 16;
    CRect client;
    GetClientRect(&client);
    return rest < client.Height();
}

// Looks through the whole chain of parents, as the split view need not be the direct one.
BOOL CInfoTextCtrl::IsInSplitView() {
    for (CWnd* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->IsKindOf(RUNTIME_CLASS(CKxSplitViewBase))) return TRUE;
    }
    return FALSE;
}

BOOL CInfoTextCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= 0x109) {
        if (InfoTextKeyHeld(VK_CONTROL) && (pMsg->wParam == 'A' || pMsg->wParam == 'C')) {
            // Sent directly to this window, so that an accelerator of a surrounding frame cannot
            // take Ctrl+A or Ctrl+C first; OnKeyDown then gives the key to the control.
            SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            OnBack();
            return TRUE;
        }
    }
    return CRichEditView::PreTranslateMessage(pMsg);
}

void CInfoTextCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (InfoTextKeyHeld(VK_CONTROL) && (nChar == 'A' || nChar == 'C')) {
        Default();
        return;
    }
    switch (nChar) {
    case VK_RETURN:
        if (CWnd* parent = GetParent()) {
            // Rebuilds lParam from its split parts, flags in the high word and repeat count in the
            // low: flags 0x1C with count 1 give 0x1C0001.
            parent->SendMessage(WM_KEYDOWN, VK_RETURN, static_cast<LPARAM>(nFlags) * 65536 + nRepCnt);
        }
        return;
    // Catches an Escape that was sent to the window directly and so did not pass
    // PreTranslateMessage.
    case VK_ESCAPE: OnBack(); return;
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F4:
    case VK_F6: ForwardFunctionKey(nChar); return;
    case VK_F5: ShowIntradayPage(); return;
    case VK_F12:
        if (CWnd* frame = InfoTextActiveFrame()) frame->SendMessage(WM_COMMAND, kTradeCommand);
        return;
    default: Default(); return;
    }
}

// The current page frame's content view takes the page's stock and the key.
void CInfoTextCtrl::ForwardFunctionKey(UINT nChar) {
    auto* frame = dynamic_cast<CKxChildFrame*>(FindOpenPageView(-1, TRUE));
    if (!frame) return;
    CViewCutPage* page = ParentPageView();
    CStockInfo* stock = page ? page->GetCurrentStockInfo() : nullptr;
    CWnd* content = frame->GetActiveContentView();
    CViewCutPage* target = ViewOfPage(PageOfWindow(content));
    // Without a stock the key is dropped too, as the target would act on whatever stock it already
    // shows.
    if (!target || !stock) return;
    // The stock must change before the key arrives, so that the key acts on the new one.
    target->ChangePageStock(stock, 1, 0, 0);
    target->SendMessage(WM_KEYDOWN, nChar, 0);
}

// The stock's intraday system page, which the page's 分时走势 opens for
// the stock on its intraday chart (a chart page left on the K-line too);
// without one the current page frame's page view shows the stock.
void CInfoTextCtrl::ShowIntradayPage() {
    CViewCutPage* page = ParentPageView();
    CStockInfo* stock = page ? page->GetCurrentStockInfo() : nullptr;
    if (!stock) return;
    CString name;
    // Only whether such a page exists for the stock's market matters here; the name returned is
    // not used.
    if (GetSystemPageName(&stock->code.marketType, syscmd::kTrendPage, name)) {
        page->OpenStockTrendPage();
        return;
    }
    auto* frame = dynamic_cast<CKxChildFrame*>(FindOpenPageView(-1, TRUE));
    if (CViewCutPage* target = frame != nullptr ? ViewOfPage(ActivePage(frame)) : nullptr) {
        target->ChangePageStock(stock, 1, 0, 0);
    }
}

void CInfoTextCtrl::OnChar(UINT nChar, UINT, UINT) {
    if (nChar == VK_TAB) {
        // A Tab goes to the page and then to the frame as well. The control itself gets no
        // character.
        if (CViewCutPage* page = ParentPageView()) page->SendMessage(WM_CHAR, VK_TAB, CViewInfo::kForwardedChar);
    }
    if (CWnd* frame = InfoTextActiveFrame()) frame->SendMessage(WM_CHAR, nChar, CViewInfo::kForwardedChar);
}

void CInfoTextCtrl::OnLButtonDown(UINT, CPoint) {
    // In help mode the press is swallowed, so it neither moves the focus nor changes the
    // selection; the release shows the help.
    if (InfoTextHelpMode()) return;
    FocusOwnPage();
    Default();
}

void CInfoTextCtrl::OnLButtonUp(UINT, CPoint point) {
    if (!InfoTextHelpMode()) {
        Default();
        return;
    }
    const CString help = GetPublicData()->GetHelpText(kHelpKey);
    if (!help.IsEmpty()) {
        ClientToScreen(&point);
        ShowDialogTip(point, kHelpKey, help, 0);
    }
    // Cleared even when there is no help text, so a single click always ends the mode.
    GetPublicData()->ClearChartFlags(chartflag::kContextHelp, 0);
}

void CInfoTextCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CViewCutPage* page = ParentPageView();
    // The text of a title list shown in full goes back to the titles.
    if (auto* info = dynamic_cast<CViewInfo*>(page); info && info->LayoutPanes(0)) return;
    // The page is asked first, and 0 means that it has handled the double click. Any other answer,
    // or no page, leaves the click to the control.
    if (!page || page->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y)) != 0) Default();
}

void CInfoTextCtrl::OnMouseMove(UINT, CPoint) {
    // The control sets its own cursor while handling the move, so ours must be set afterwards.
    Default();
    ::SetCursor(::LoadCursor(HINSTANCE(), InfoTextHelpMode() ? IDC_HELP : IDC_ARROW));
}

int CInfoTextCtrl::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    // Unless the window handed in is a view, the base class is kept from making this pane the
    // frame's active view.
    if (!pDesktopWnd || !pDesktopWnd->IsKindOf(RUNTIME_CLASS(CView))) return 0;
    return CRichEditView::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CInfoTextCtrl::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    // The base class brings the item states up to date before the menu is prepared for its own
    // drawing style.
    CRichEditView::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    CXPMenu::OnInitMenuPopup(this, pPopupMenu, CXPMenu::HasXPLook(this), FALSE);
}

void CInfoTextCtrl::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
        CXPMenu::MeasureItem(lpMeasureItemStruct);
        return;
    }
    CRichEditView::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CInfoTextCtrl::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The base class draws whatever CXPMenu does not accept as its own item.
    if (!CXPMenu::DrawItem(lpDrawItemStruct, this)) CRichEditView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

LRESULT CInfoTextCtrl::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    if (CXPMenu::IsOwnerDrawMenu(pMenu)) return CXPMenu::OnMenuChar(pMenu, nChar, nFlags);
    return CRichEditView::OnMenuChar(nChar, nFlags, pMenu);
}

// Tracks the menu itself and returns a null handle on every path, so CRichEditView has no menu
// left to show or destroy. The local menu object may then go away on return, as tracking is
// already finished.
HMENU CInfoTextCtrl::GetContextMenu(WORD, CHARRANGE*) {
    CZelMenu menu;
    if (!menu.LoadMenu(IDR_TEXT_MENU)) return HMENU();
    FocusOwnPage();
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup || !::IsMenu(popup->m_hMenu)) return HMENU();
    // The split units, as the split permission allows.
    AppendWindowMenus(popup, nullptr, IsInSplitView());
    const auto grey = [popup](UINT id, bool off) { popup->EnableMenuItem(id, off ? MF_DISABLED | MF_GRAYED : MF_ENABLED); };
    // The low word of the selection type is 0 when nothing is selected.
    grey(ID_INFO_COPY, (GetRichEditCtrl().GetSelectionType() & 0xFFFF) == 0);
    const bool atTop = GetRichEditCtrl().GetFirstVisibleLine() == 0;
    grey(ID_SCROLL_LINE_UP, atTop);
    grey(ID_SCROLL_PAGE_UP, atTop);
    // Relies on the same estimate that ends automatic scrolling, so the downward commands are grey
    // where the timer would stop.
    const bool atEnd = IsAtEdge(0) != FALSE;
    grey(ID_SCROLL_LINE_DOWN, atEnd);
    grey(ID_SCROLL_PAGE_DOWN, atEnd);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The toolkit's tracking hands the choice back instead of sending it.
    if (const UINT chosen = TrackFramePopupMenu(m_hWnd, popup->m_hMenu, cursor.x, cursor.y, kTextMenuTrackFlags)) {
        // Goes to this window, so the choice runs through the message map above, including the
        // ranges that pass commands on to the frame.
        SendMessage(WM_COMMAND, chosen);
    }
    return HMENU();
}

// A negative result refuses the data, so neither paste nor drop can change the text, whatever the
// format.
HRESULT CInfoTextCtrl::QueryAcceptData(UINT, DWORD, BOOL) { return -1; }

// A stand-alone dialog around the page closes; the embedded browser and
// other windows hear Escape.
void CInfoTextCtrl::OnBack() {
    CWnd* parent = GetParent();
    if (!parent) return;
    CWnd* grandparent = parent->GetParent();
    if (grandparent && grandparent->SendMessage(kDialogQuery, kEmbeddedBrowser) != static_cast<LRESULT>(kEmbeddedBrowser) &&
        grandparent->IsKindOf(RUNTIME_CLASS(CZelBaseDialog))) {
        // Closing may destroy this pane along with the dialog, so nothing of the object is touched
        // afterwards.
        grandparent->SendMessage(WM_CLOSE);
        return;
    }
    parent->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

void CInfoTextCtrl::OnSelectAll() { OnEditSelectAll(); }

void CInfoTextCtrl::OnCopy() { OnEditCopy(); }

// Chooses no colour itself; it applies the one the settings hold at this moment.
void CInfoTextCtrl::OnForeColor() { ApplyForeColor(0); }

void CInfoTextCtrl::OnBackColor() { ApplyBackColor(0); }

// The memo browser opens for the page's stock; selected text becomes a
// new memo there.
void CInfoTextCtrl::OnMemo() {
    CViewCutPage* page = ParentPageView();
    const PageInfo* record = page ? page->GetPageInfo() : nullptr;
    if (!record) return;
    // Read before the browser opens, so that opening it cannot affect which text is taken.
    const CString selected = GetRichEditCtrl().GetSelText();
    CMemoBrowseDialogBase* browser = OpenMemoBrowseDialog(this, &record->stockCode, 0, FALSE);
    auto* memos = dynamic_cast<CMemoInfoDataBrowseDlg*>(browser);
    // The cast gives null both when no browser was opened and when it is of another kind; no memo
    // is added then.
    if (!selected.IsEmpty() && memos) memos->AddMemoFromText("", selected);
}

void CInfoTextCtrl::OnActiveFrameCommand(UINT nID) {
    if (CWnd* frame = InfoTextActiveFrame()) frame->SendMessage(WM_COMMAND, nID);
}

// The frame is not told which page view the command acts on; it acts on
// its own choice.
void CInfoTextCtrl::OnPageLayoutCommand(UINT nID) {
    CWnd* frame = InfoTextActiveFrame();
    if (frame && ParentPageView()) frame->SendMessage(WM_COMMAND, nID);
}

BOOL CInfoTextCtrl::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CInfoTextCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CRichEditView::OnPrint(pDC, pInfo);
    // Guides are drawn over the finished page, and in the preview only, so they do not appear on
    // paper.
    if (pInfo && pInfo->m_bPreview) DrawMarginGuides(pDC);
}

void CInfoTextCtrl::DrawMarginGuides(CDC* pDC) {
    if (!pDC || !pDC->m_hAttribDC) return;
    // In a preview the output device is the screen while the attribute device is the printer, so
    // the resolution is taken from the latter.
    const int dpiX = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSY);
    // Margins and paper size are in twips and become device units: a left margin of 612 at 600 dpi
    // gives 612 * 600 / 1440 = 255.
    const int x1 = InfoTextMulDiv(m_rectMargin.left, dpiX, 1440);
    // Right and bottom margins are measured from the far edge of the paper: width 11906 with
    // margin 1179 at 600 dpi puts the guide at 4470.
    const int x2 = InfoTextMulDiv(m_sizePaper.cx - m_rectMargin.right, dpiX, 1440);
    const int y1 = InfoTextMulDiv(m_rectMargin.top, dpiY, 1440);
    const int y2 = InfoTextMulDiv(m_sizePaper.cy - m_rectMargin.bottom, dpiY, 1440);
    CPen pen(PS_DOT, 0, pDC->GetTextColor());
    CPen* previous = pDC->SelectObject(&pen);
    for (const int y : {y1, y2}) {
        // The guides have a fixed length that does not follow the paper size.
        pDC->MoveTo(0, y);
        pDC->LineTo(10000, y);
    }
    for (const int x : {x1, x2}) {
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, 10000);
    }
    // The pen must be out of the device context before its destructor deletes it at the end of
    // this method.
    pDC->SelectObject(previous);
}
