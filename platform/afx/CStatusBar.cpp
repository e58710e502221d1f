/*
 * Keeps the panes in m_panes and pushes them to the status bar control: right edges with
 * SB_SETPARTS, texts and drawing flags with SB_SETTEXT. The setters change m_panes first and then
 * call UpdateAllPanes or UpdatePaneText, which send nothing while there is no window. Idle updates
 * reach the same setters through a small CCmdUI adapter, and the window text messages are answered
 * from m_panes too. SetIndicators belongs after creation, because text is measured with the
 * window's font and has width 0 without a window.
 */
#include "platform/afx/CStatusBar.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/StatusBarConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_WM_DRAWITEM_REFLECT()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// The bar places the control; the control draws the panes.
constexpr DWORD kStatusControlStyle = CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
// A pane's frame and the room between it and the text, on each side.
constexpr int kPaneMargin = 3;
// Lies between neighbours only, so n panes have n - 1 gaps.
constexpr int kPaneGap = 2;
constexpr int kPaneBorderY = 2;
constexpr int kPaneTextPad = 2;
// The style bits sent to the control with a pane's text. SBPS_DISABLED and SBPS_STRETCH are left
// out, since this class acts on them itself.
constexpr UINT kPaneDrawFlags = SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW;

// The update of one pane of a status bar (m_nIndex).
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar& bar) : bar_(bar) {}

    void Enable(BOOL bOn) override {
        // Recorded even when the style stays the same, so a handler that enables an enabled pane
        // still counts as having decided.
        m_bEnableChanged = TRUE;
        Restyle(SBPS_DISABLED, !bOn);
    }
    void SetCheck(int nCheck) override { Restyle(SBPS_POPOUT, nCheck != 0); }
    void SetText(LPCTSTR lpszText) override { bar_.SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    // Changes one bit and keeps the others, so disabling a pane does not cost it its stretch or
    // border style. Nothing is sent when the bit already has the wanted value, which is the usual
    // case at idle time.
    void Restyle(UINT bit, bool on) {
        const int index = static_cast<int>(m_nIndex);
        const UINT style = bar_.GetPaneStyle(index);
        const UINT wanted = on ? (style | bit) : (style & ~bit);
        if (wanted != style) bar_.SetPaneStyle(index, wanted);
    }

    CStatusBar& bar_;
};

}  // namespace

CStatusBar::CStatusBar() { SetBorders(0, 0, 0, 0); }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The CBRS_ bits are kept as the bar's style and masked out of the window style below, where
    // they would be read as something else.
    SetBarStyle(dwStyle & CBRS_ALL);
    // A frame that can be sized gets a grip in the corner.
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME)) dwCtrlStyle |= SBARS_SIZEGRIP;
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | kStatusControlStyle | WS_CHILD;
    // Created with an empty rectangle; the height the bar asks for comes from CalcFixedLayout.
    return CWnd::Create(STATUSCLASSNAME, nullptr, windowStyle, CRect(), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // Checked before anything changes, so a bad call leaves the old panes in place. A null array
    // is accepted with a count of 0.
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
    m_panes.assign(static_cast<std::size_t>(nIDCount), Pane{});
    BOOL result = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = m_panes[static_cast<std::size_t>(i)];
        pane.nID = lpIDArray[i];
        if (pane.nID != ID_SEPARATOR) {
            // A missing string only changes the result: the loop goes on, so the pane still exists
            // and later indexes stay in step with the id array.
            if (!plat::StringTable::Load(pane.nID, pane.strText)) result = FALSE;
            pane.cxText = Measure(pane.strText);
        } else {
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            // Only index 0 stretches. A separator further on keeps its fixed quarter, 480 on a
            // screen 1920 wide, and its border.
            if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    UpdateAllPanes(true, true);
    return result;
}

// The first match wins, so of several ID_SEPARATOR panes the leftmost holds the window text.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<std::size_t>(i)].nID == nIDFind) return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const { return Valid(nIndex) ? m_panes[nIndex].nID : 0; }

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    // Asks the control, so the rectangle reflects the edges last sent with SB_SETPARTS.
    SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

CString CStatusBar::GetPaneText(int nIndex) const { return Valid(nIndex) ? m_panes[nIndex].strText : CString(); }

// Changes the text but not cxText, so a longer text does not widen its pane; SetPaneInfo does
// that. A null text counts as empty. With bUpdate FALSE the control goes on showing the old text
// until the pane is next updated.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (!Valid(nIndex)) return FALSE;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    const CString text(lpszNewText ? lpszNewText : "");
    if (pane.strText == text) return TRUE;
    pane.strText = text;
    if (bUpdate) UpdatePaneText(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    // On a bad index the three outputs keep the values the caller gave them.
    if (!Valid(nIndex)) return;
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (!Valid(nIndex)) return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = std::max(0, cxWidth);
    UpdateAllPanes(true, true);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const { return Valid(nIndex) ? m_panes[nIndex].nStyle : 0; }

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (!Valid(nIndex) || m_panes[nIndex].nStyle == nStyle) return;
    // XOR leaves the bits that differ. Of these only SBPS_STRETCH moves edges, and it can move
    // those of other panes, because the spare room may pass to another one.
    const bool stretchChanged = ((m_panes[nIndex].nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    m_panes[static_cast<std::size_t>(nIndex)].nStyle = nStyle;
    if (stretchChanged) UpdateAllPanes(true, false);
    // Needed after any style change, since the drawing flags travel with the text.
    UpdatePaneText(nIndex);
}

void CStatusBar::DrawItem(DRAWITEMSTRUCT*) {}

// As high as the text with its pane around it; as long as the edge.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) {
    TEXTMETRIC metrics{};
    Measure(CString(), &metrics);
    // A font 13 high gives 13 + 4 + 4 = 21. Before the window exists the metrics stay zero, which
    // leaves 8, and m_sizeDefault.cy below is the lower limit in either case.
    CSize size(32767, metrics.tmHeight + 2 * kPaneTextPad + 2 * kPaneBorderY);
    size.cy = std::max<int>(size.cy, m_sizeDefault.cy);
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // One adapter serves all panes: index and id are set before each DoUpdate, and the handler's
    // calls come back as Enable, SetCheck or SetText on that pane.
    CStatusCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[static_cast<std::size_t>(i)].nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // Only the edges depend on the new width, so the texts are not sent again.
    UpdateAllPanes(true, false);
}

LRESULT CStatusBar::OnNcHitTest(CPoint) {
    const LRESULT hit = Default();
    // Keeping HTBOTTOMRIGHT lets a drag on the grip size the frame; every other result is turned
    // into client area.
    return hit == HTBOTTOMRIGHT ? hit : HTCLIENT;
}

// The window text is the text of the pane with id 0.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    const int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0) return -1;
    return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : -1;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    // Without such a pane the index is -1, which GetPaneText answers with an empty string.
    const CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
    const auto size = static_cast<std::size_t>(wParam);
    if (size == 0 || !lParam) return 0;
    // One place is kept for the terminator: "Ready" into a buffer of 4 copies "Rea" and returns 3.
    const std::size_t length = std::min(static_cast<std::size_t>(text.GetLength()), size - 1);
    std::memcpy(reinterpret_cast<LPSTR>(lParam), static_cast<LPCTSTR>(text), length);
    reinterpret_cast<LPSTR>(lParam)[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength(); }

// Each pane is its text's width wide, with its frame; the first
// stretching pane takes the room left over.
void CStatusBar::UpdateAllPanes(bool bUpdateRects, bool bUpdateText) {
    if (!m_hWnd || m_panes.empty()) return;
    if (bUpdateRects) {
        CRect client;
        GetClientRect(&client);
        if (GetStyle() & SBARS_SIZEGRIP) client.right -= plat::LookPainter::kSizeGripSize;
        int used = 0;
        for (const Pane& pane : m_panes) used += pane.cxText + 2 * kPaneMargin + kPaneGap;
        // The loop added a gap after the last pane too; this takes it back.
        used -= kPaneGap;
        // With text widths 100 and 30 in a client width of 300, used is 108 + 38 - 2 = 144 and
        // extra 156. If the first pane stretches, the edges are 262 and 300. When the panes need
        // more than there is, extra is 0 and they run past the right side.
        const int extra = std::max(0, client.Width() - used);
        bool stretched = false;
        std::vector<int> rights;
        int right = 0;
        for (const Pane& pane : m_panes) {
            if (!rights.empty()) right += kPaneGap;
            right += pane.cxText + 2 * kPaneMargin;
            if (!stretched && (pane.nStyle & SBPS_STRETCH)) {
                right += extra;
                stretched = true;
            }
            rights.push_back(right);
        }
        SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    }
    if (bUpdateText) {
        for (int i = 0; i < GetCount(); ++i) UpdatePaneText(i);
    }
}

// A disabled pane shows no text; an owner-drawn one gets its text as
// the data of its drawing.
void CStatusBar::UpdatePaneText(int nIndex) {
    if (!m_hWnd) return;
    // The index is not checked here; callers pass one that is in range.
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    const bool shown = !(pane.nStyle & SBPS_DISABLED);
    const LPCTSTR text = shown ? static_cast<LPCTSTR>(pane.strText) : "";
    // The index sits in the low byte with the flags above it: pane 1 with SBPS_POPOUT gives
    // 0x0201. An index of 256 or more would run into SBPS_NOBORDERS.
    const WPARAM which = static_cast<WPARAM>(nIndex) | (pane.nStyle & kPaneDrawFlags);
    SendMessage(SB_SETTEXT, which, reinterpret_cast<LPARAM>(text));
}

int CStatusBar::Measure(const CString& text, TEXTMETRIC* metrics) const {
    // Without a window the caller's metrics are left untouched.
    if (!m_hWnd) return 0;
    const HDC hdc = ::GetDC(m_hWnd);
    const HFONT font(HGDIOBJ(static_cast<DWORD>(SendMessage(WM_GETFONT))));
    // Without a font set, the DC's own font is measured and there is nothing to put back.
    const HGDIOBJ old = font ? ::SelectObject(hdc, font) : HGDIOBJ();
    SIZE extent{};
    ::GetTextExtentPoint32(hdc, text, text.GetLength(), &extent);
    if (metrics) ::GetTextMetrics(hdc, metrics);
    // The font belongs to the window, so it is selected out again before the DC is released.
    if (old) ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    return extent.cx;
}
