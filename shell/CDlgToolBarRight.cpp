/*
 * Hosts a view in a side bar and remembers a bar size for each market class. The sizes live in
 * m_widths, read from the profile file by the constructor and written back by the flush hook and
 * the destructor. OnMarketChanged makes the stored size of the new class m_sizeDefault and lays
 * out the parent, while Widen and LayoutContent store m_sizeDefault under the current class. The
 * view is kept as a handle and looked up on each use, so the methods cope with its absence.
 */
#include "shell/CDlgToolBarRight.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/core/ProcessApi.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinStyles.h"
#include "shell/HostedWindowApi.h"
#include "shell/RightBarView.h"
#include "shell/SettingsColourApi.h"

IMPLEMENT_DYNAMIC(CDlgToolBarRight, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarRight, CDlgToolBarBase)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

namespace {

constexpr char kWidthSection[] = "右小图宽度";
constexpr int kLineFont = 2003;
// The page's commands that the view runs for the other page kinds.
constexpr UINT kFirstViewCommand = 40029;
constexpr UINT kLastViewCommand = 40035;

// The size as the profile keeps it: two 32-bit ints.
struct WidthRecord {
    // Fixed 32-bit fields keep the stored format independent of the field types of SIZE; changing
    // them would make saved records unreadable.
    std::int32_t width;
    std::int32_t height;
};
static_assert(sizeof(WidthRecord) == 8);

// Needs top digit 1, a second digit other than 0 and a last digit of 0 or E: 0x1100 and 0x110E
// pass, 0x1000 and 0x1101 do not.
bool IsStockIndex(WORD marketType) {
    const int kind = marketType & 0xF;
    return (marketType & 0xF000) == 0x1000 && (marketType & 0x0F00) != 0 && (kind == 0 || kind == 0xE);
}

}  // namespace

CDlgToolBarRight::CDlgToolBarRight() {
    m_sizeDefault = m_sizePrevious = CSize(kWidth, kHeight);
    LoadWidths();
    // The hook captures this, so the destructor has to remove it before the object goes.
    m_flushHook = plat::AddFlushHook([this] { SaveWidths(); });
}

CDlgToolBarRight::~CDlgToolBarRight() {
    plat::RemoveFlushHook(m_flushHook);
    SaveWidths();
}

CString CDlgToolBarRight::WidthTableFile() {
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pszProfileName) return app->m_pszProfileName;
    return GetApplicationIniName();
}

void CDlgToolBarRight::LoadWidths() {
    const CString file = WidthTableFile();
    std::vector<CString> keys;
    GetPublicData()->ReadSectionKeys(kWidthSection, keys, file);
    for (const CString& key : keys) {
        const int marketType = std::atoi(key);
        // Type 0 means "the current market" to SetWidthFor, which would ask a view that does not
        // exist yet. Keys that are no numbers also become 0 in atoi and are skipped here.
        if ((marketType & 0xFFFF) == 0) continue;
        WidthRecord record{};
        ReadIniStruct(kWidthSection, key, &record, sizeof record, file);
        const SIZE size{record.width, record.height};
        // The key is reduced to its class: 4352 (0x1100) is stored under 4096 (0x1000).
        SetWidthFor(marketType, &size);
    }
}

void CDlgToolBarRight::SaveWidths() const {
    const CString file = WidthTableFile();
    for (const auto& [marketClass, size] : m_widths) {
        CString key;
        key.Format("%d", marketClass);
        const WidthRecord record{size.cx, size.cy};
        WriteIniStruct(kWidthSection, key, &record, sizeof record, file);
    }
}

CWnd* CDlgToolBarRight::GetView() const { return m_hView ? CWnd::FromHandlePermanent(m_hView) : nullptr; }

void CDlgToolBarRight::LinkView(CWnd* owner) {
    if (RightBarView* view = View()) view->LinkOwnerView(owner);
}

// Null when there is no view or when the hosted window is not a RightBarView.
RightBarView* CDlgToolBarRight::View() const { return dynamic_cast<RightBarView*>(GetView()); }

// Keeps the top four of the low 16 bits, so 0x1101 and 0x1200 share class 0x1000. Type 0 stands
// for the view's current market; -1 means that none is known.
int CDlgToolBarRight::MarketClassOf(int marketType) const {
    if ((marketType & 0xFFFF) == 0) {
        RightBarView* view = View();
        const WORD current = view ? view->GetCurrentMarketType() : 0;
        if (current == 0) return -1;
        marketType = current;
    }
    return marketType & 0xF000;
}

int CDlgToolBarRight::SetWidthFor(int marketType, const SIZE* size) {
    const int marketClass = MarketClassOf(marketType);
    // Without a known market the size goes under key 0. SaveWidths writes that key too, but
    // LoadWidths passes over it.
    const auto key = static_cast<WORD>(marketClass < 0 ? 0 : marketClass);
    try {
        m_widths[key] = *size;
    } catch (const std::bad_alloc&) {
        WriteErrorLine("Oriel", ".\\DlgToolBarBase", 1738, "出错了");
        return 0;
    }
    return 1;
}

CSize CDlgToolBarRight::GetWidthFor(int marketType) {
    const int marketClass = MarketClassOf(marketType);
    if (marketClass < 0) return m_sizeDefault;
    const auto found = m_widths.find(static_cast<WORD>(marketClass));
    if (found != m_widths.end()) return found->second;
    // A class asked for the first time takes over the present size, and from then on has its own
    // entry.
    SetWidthFor(marketClass, &m_sizeDefault);
    return m_sizeDefault;
}

void CDlgToolBarRight::OnMarketChanged(int marketType) {
    const int marketClass = MarketClassOf(marketType);
    // Markets of the same class share a size, so changing between them causes no layout.
    if (marketClass < 0 || marketClass == m_wMarketClass) return;
    m_wMarketClass = static_cast<WORD>(marketClass);
    const CSize size = GetWidthFor(marketClass);
    if (size == m_sizeDefault) return;
    // The old size must be saved before the next line replaces it.
    m_sizePrevious = m_sizeDefault;
    m_sizeDefault = size;
    RelayoutParent();
}

void CDlgToolBarRight::Widen(int pixels) {
    // A bar at most 1 pixel across is left as it is.
    if (pixels <= 0 || SizeAcross() <= 1) return;
    m_sizeDefault.cx += pixels;
    // Type 0 files the new size under the class of the view's current market.
    SetWidthFor(0, &m_sizeDefault);
    RelayoutParent();
}

// The bar.

int CDlgToolBarRight::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    CWnd* view = CreateHostedWindow(ClassRole::kRightView, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    if (!view) return -1;
    // Stored before the message below, so that code run by it can already reach the view through
    // GetView.
    m_hView = view->m_hWnd;
    // A frame normally sends this to its views; here the bar is the host and has to send it.
    view->SendMessage(WM_INITIALUPDATE);
    return 0;
}

// The client area is excluded from the device context first, so the fill colours just the border
// around it.
void CDlgToolBarRight::OnNcPaint() {
    CWindowDC dc(this);
    const CRect window = dc.ExcludeClientArea();
    dc.FillSolidRect(&window, SettingsColour(kBackgroundColourItem));
}

BOOL CDlgToolBarRight::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // Used when the settings have no font for the item; the patch below is then 16 + 8 = 24 pixels
    // high.
    int lineHeight = 16;
    if (const FontItem* font = GetPublicData()->GetFontItem(kLineFont); font && font->GetFont()) {
        CFont* old = pDC->SelectObject(font->GetFont());
        TEXTMETRIC metrics{};
        pDC->GetTextMetrics(&metrics);
        lineHeight = metrics.tmHeight;
        pDC->SelectObject(old);
    }
    pDC->FillSolidRect(client.right - 1, client.bottom - (lineHeight + 8), 1, lineHeight + 8,
                       SettingsColour(kBackgroundColourItem));
    const COLORREF line = SettingsColour(kVerticalLineColourItem);
    // The line runs along the side opposite the docking edge: a bar docked right gets it on its
    // left. It is drawn last, so for a bar docked left it covers the patch.
    switch (GetEdge()) {
    case kEdgeTop: pDC->FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, line); break;
    case kEdgeLeft: pDC->FillSolidRect(client.right - 1, client.top, 1, client.Height(), line); break;
    case kEdgeRight: pDC->FillSolidRect(client.left, client.top, 1, client.Height(), line); break;
    case kEdgeBottom: pDC->FillSolidRect(client.left, client.top, client.Width(), 1, line); break;
    default: break;
    }
    return TRUE;
}

int CDlgToolBarRight::ToggleBar(int mode) {
    const int result = CDlgToolBarBase::ToggleBar(mode);
    // Read after the base class has switched the bar, so the flag is the opposite of the new
    // state.
    SetRightBarChartFlag(!IsBarOpen());
    return result;
}

void CDlgToolBarRight::ShowForPageKind(int mode, int kind, const StockCode* stock) {
    // Mode 2 passes the stock to the view and neither shows nor hides the bar. Without a stock the
    // market type is 0x1000 and the index flag is false.
    if (mode == 2) {
        if (RightBarView* view = View()) {
            const WORD marketType = stock ? stock->marketType : 0x1000;
            view->OnPageStock(stock && IsStockIndex(stock->marketType), kind, marketType);
        }
        return;
    }
    CDlgToolBarBase::ShowForPageKind(mode, kind, stock);
    const bool chartsBeside = (GetPublicData()->ChartFlags()[0] & chartflag::kChartsBeside) != 0;
    // For these kinds the flag is set by any mode but 0, or by the charts-beside setting; for kind
    // 8 the setting alone decides.
    if (kind == 3 || kind == 4 || kind == 15) {
        SetRightBarChartFlag(mode != 0 || chartsBeside);
    } else if (kind == 8) {
        SetRightBarChartFlag(chartsBeside);
    } else if (RightBarView* view = View()) {
        for (UINT command = kFirstViewCommand; command <= kLastViewCommand; ++command) {
            // The commands are tried in ascending order, and the first one the view refuses ends
            // the run.
            if (!view->RunViewCommand(command)) break;
        }
    }
}

void CDlgToolBarRight::OnDestroyContent() {
    if (CWnd* view = GetView()) view->DestroyWindow();
    // Cleared so that GetView gives null and later layouts skip the view.
    m_hView = HWND();
}

HCURSOR CDlgToolBarRight::GetEdgeRect(RECT* rect, int margin, int kind) {
    if (kind == 1) return CDlgToolBarBase::GetEdgeRect(rect, margin, kind);
    if (kind == 0) {
        // Kind 0 leaves the square in the lower right corner: 200 by 300 with margin 10 becomes
        // 190, 290 to 200, 300.
        rect->left = rect->right - margin;
        rect->top = rect->bottom - margin;
    } else {
        InsetSizingSide(rect);
    }
    return HCURSOR();
}

void CDlgToolBarRight::LayoutContent() {
    if (CWnd* view = GetView()) {
        CRect content;
        GetClientRect(&content);
        GetEdgeRect(&content, 0, 2);
        view->MoveWindow(&content);
    }
    if (SizeAcross() <= 1) SetRightBarChartFlag(false);
    // Runs on every layout, so whatever changed m_sizeDefault is remembered for the current class.
    SetWidthFor(0, &m_sizeDefault);
}

SIZE* CDlgToolBarRight::GetDefaultSize(SIZE* out) {
    *out = SIZE{kWidth, kHeight};
    return out;
}
