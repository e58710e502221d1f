/*
 * Runs a tool bar control as a bar along a frame's edge. The buttons live in the control and are
 * read and written by message; the class itself adds just the image size and whether the buttons
 * stand in a column. Loading sets the buttons, then the sizes, then the bitmap, which is cut at
 * the stored image size. A layout request first wraps the buttons to suit the bar's orientation,
 * then measures them and adds the borders. For command updates one CToolCmdUI walks the buttons
 * and turns the handlers' answers into messages to the control.
 */
#include "platform/afx/CToolBar.h"

#include <algorithm>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/ToolBarResources.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageResources.h"
#include "platform/win/MessageApi.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
// The control lays itself out; the bar places it.
constexpr DWORD kBarControlStyle = CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
// A button is this much larger than its image.
constexpr int kButtonPadX = 7;
constexpr int kButtonPadY = 7;

// The update of one button of a tool bar (m_nIndex).
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CToolBar& bar) : bar_(bar) {}

    // The flag records that the enabled state has been decided, which in MFC's scheme keeps the
    // update from applying its default for commands without a handler.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        ChangeState(TB_ENABLEBUTTON, bOn);
    }
    // 1 checks the button, 2 shows it indeterminate.
    void SetCheck(int nCheck) override {
        // Both messages go out for every value, so the state left from an earlier update is
        // cleared: 2 sends unchecked then indeterminate, and 0 turns both off.
        ChangeState(TB_CHECKBUTTON, nCheck == 1);
        ChangeState(TB_INDETERMINATE, nCheck == 2);
    }
    // A handler that also serves a menu item may set a text; the button keeps its own.
    void SetText(LPCTSTR) override {}

private:
    // The control finds the button by its command id, not by m_nIndex, so m_nID must be set before
    // an update runs. The flag travels in the low word.
    void ChangeState(UINT message, BOOL bOn) {
        bar_.SendMessage(message, m_nID, MAKELONG(bOn ? TRUE : FALSE, 0));
    }

    CToolBar& bar_;
};
}  // namespace

CToolBar::CToolBar() {
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    // The borders add to those already set rather than replacing them: a top of 3 on the
    // constructor's 2 gives 5.
    m_cxLeftBorder += rcBorders.left;
    m_cyTopBorder += rcBorders.top;
    m_cxRightBorder += rcBorders.right;
    m_cyBottomBorder += rcBorders.bottom;
    SetBarStyle(dwStyle & CBRS_ALL);
    // The CBRS_ bits stay with the bar and are masked out here, since the control would read the
    // same bits as styles of its own. The wish for tips is therefore translated separately into
    // TBSTYLE_TOOLTIPS.
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | kBarControlStyle | WS_CHILD;
    if (dwStyle & CBRS_TOOLTIPS) windowStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, windowStyle, CRect(), pParentWnd, nID)) return FALSE;
    // The control must know the size of TBBUTTON before it is given any buttons, so this comes
    // straight after creation.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
    // The resources are looked up by number, so a resource given by a string name is refused.
    if (!lpszResourceName || !IS_INTRESOURCE(lpszResourceName)) return FALSE;
    const plat::ToolBarResources::ToolBar* toolBar =
        plat::ToolBarResources::Find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszResourceName)));
    if (!toolBar) return FALSE;
    // A failure from here on can leave the bar changed: when the bitmap is missing the result is
    // FALSE, but the new buttons and sizes are already in place.
    if (!SetButtons(toolBar->items, static_cast<int>(toolBar->count))) return FALSE;
    const CSize image(toolBar->width, toolBar->height);
    // Sizes must be set before the bitmap is loaded, because SetBitmap divides by the image width
    // stored here. An image of 16 by 15 gives a button of 23 by 22.
    SetSizes(CSize(image.cx + kButtonPadX, image.cy + kButtonPadY), image);
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
    const HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), lpszResourceName);
    if (!bitmap) return FALSE;
    const BOOL added = SetBitmap(bitmap);
    ::DeleteObject(bitmap);
    return added;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    BITMAP info{};
    if (!::GetObject(hbmImageWell, sizeof info, &info)) return FALSE;
    // A null instance tells the control that the second field is a bitmap handle and not a
    // resource id.
    TBADDBITMAP bitmap{HINSTANCE(), hbmImageWell.value};
    // A bitmap 160 wide with images 16 wide holds 10 images. The inner max keeps a zero image
    // width from dividing by zero; the outer one counts a bitmap narrower than one image as one.
    const int count = std::max(1, info.bmWidth / std::max<int>(1, m_sizeImage.cx));
    return SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&bitmap)) >= 0;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeImage = sizeImage;
    // Each size is packed into one long, width low and height high; the WORD casts keep one half
    // from spilling into the other.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(sizeImage.cx), static_cast<WORD>(sizeImage.cy)));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(static_cast<WORD>(sizeButton.cx), static_cast<WORD>(sizeButton.cy)));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    // Checked before the old buttons are removed, so a refused call leaves the bar as it was.
    if (!lpIDArray || nIDCount < 0) return FALSE;
    while (GetCount() > 0) SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(nIDCount));
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& button = buttons[static_cast<std::size_t>(i)];
        button.idCommand = static_cast<int>(lpIDArray[i]);
        if (lpIDArray[i] == ID_SEPARATOR) {
            button.fsStyle = BTNS_SEP;
        } else {
            // Only real buttons use up an image. A list of a command, a separator and a command
            // gives the commands images 0 and 1, so the bitmap needs no gap for the separator.
            button.iBitmap = image++;
            button.fsState = TBSTATE_ENABLED;
        }
    }
    // An empty list is a success: the bar has been cleared and there is nothing to send.
    return buttons.empty() ||
           SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != FALSE;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    TBBUTTONINFO info;
    // TBIF_BYINDEX makes the control read the message's first parameter as a position; without it
    // the number would be taken for a command id.
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = const_cast<LPSTR>(lpszText ? lpszText : "");
    return SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)) != FALSE;
}

CString CToolBar::GetButtonText(int nIndex) const {
    // Zeroed first, so the result is empty when the control writes nothing. There is room for 255
    // characters and the terminator.
    char text[256] = {};
    TBBUTTONINFO info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = sizeof text;
    SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
    return CString(text);
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind, 0));
}

int CToolBar::GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT, 0, 0)); }

TBBUTTON CToolBar::Button(int nIndex) const {
    TBBUTTON button;
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    return button;
}

UINT CToolBar::GetItemID(int nIndex) const { return static_cast<UINT>(Button(nIndex).idCommand); }

// The state's enabled bit turns into TBBS_DISABLED.
UINT CToolBar::GetButtonStyle(int nIndex) const {
    const TBBUTTON button = Button(nIndex);
    // Flipping the enabled bit makes a plain enabled button read as 0. State 0x05, checked and
    // enabled, becomes 0x01 and is returned as TBBS_CHECKED; state 0 becomes TBBS_DISABLED.
    return button.fsStyle | (static_cast<UINT>(button.fsState ^ TBSTATE_ENABLED) << 16);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    TBBUTTONINFO info;
    info.dwMask = TBIF_STYLE | TBIF_STATE | TBIF_BYINDEX;
    info.fsStyle = LOBYTE(nStyle);
    // The reverse of GetButtonStyle: TBBS_CHECKED gives 0x01 ^ 0x04 = 0x05, checked and enabled.
    // The whole state is replaced, so start from GetButtonStyle to keep bits such as TBBS_WRAPPED.
    info.fsState = static_cast<BYTE>(LOBYTE(nStyle >> 16) ^ TBSTATE_ENABLED);
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    const TBBUTTON button = Button(nIndex);
    nID = static_cast<UINT>(button.idCommand);
    nStyle = GetButtonStyle(nIndex);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    TBBUTTONINFO info;
    info.dwMask = TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE | TBIF_BYINDEX;
    info.idCommand = static_cast<int>(nID);
    info.fsStyle = LOBYTE(nStyle);
    info.fsState = static_cast<BYTE>(LOBYTE(nStyle >> 16) ^ TBSTATE_ENABLED);
    info.iImage = iImage;
    // For a separator iImage is a width: 100 makes a gap 100 pixels wide, which the control takes
    // only with TBIF_SIZE in the mask.
    if (nStyle & TBBS_SEPARATOR) {
        info.dwMask |= TBIF_SIZE;
        info.cx = static_cast<WORD>(iImage);
    }
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

// Along a vertical edge every button ends its row: the buttons stand in
// a column. The layout of the bar's own orientation wraps its buttons so;
// the other one is worked out from the buttons as they lie.
CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    const bool horz = bHorz != FALSE;
    // Wraps only for the orientation the bar has now, so asking for the size of the other one does
    // not disturb the buttons on screen.
    if (m_hWnd && horz == (IsHorz() != FALSE)) WrapButtons(!horz);
    const SIZE content = ContentSize(horz);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // CalcInsideRect shrinks the empty rectangle, so its width and height turn negative and
    // subtracting them adds the borders. With 2 above and 2 below the height is -4, and content 22
    // high becomes 26.
    CSize size(content.cx - inside.Width(), content.cy - inside.Height());
    if (bStretch) Stretch(size, bHorz);
    return size;
}

CSize CToolBar::CalcDynamicLayout(int, DWORD dwMode) {
    // The length is ignored: the bar is one row or one column and is not broken to fit a given
    // length.
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & (LM_HORZ | LM_HORZDOCK)) != 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state(*this);
    state.m_pOther = this;
    const int count = GetCount();
    state.m_nIndexMax = static_cast<UINT>(count);
    for (int i = 0; i < count; ++i) {
        const TBBUTTON button = Button(i);
        // A separator has no command state to update, and its id may be that of a child control,
        // which UpdateDialogControls reaches below.
        if (button.fsStyle & BTNS_SEP) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(button.idCommand);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// Returns the command id of the button under the point, not its index, or -1. Separators and
// buttons without a rectangle never match; pTI may be null and is filled only on a hit.
INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CRect rect;
        const TBBUTTON button = Button(i);
        if ((button.fsStyle & BTNS_SEP) || !SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i),
                                                          reinterpret_cast<LPARAM>(&rect))) {
            continue;
        }
        if (!rect.PtInRect(point)) continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = static_cast<UINT_PTR>(button.idCommand);
            pTI->rect = rect;
        }
        return button.idCommand;
    }
    return -1;
}

void CToolBar::WrapButtons(bool bColumn) {
    // Layout is asked for often; the remembered flag avoids sending a message per button when
    // nothing changes.
    if (m_bColumn == bColumn) return;
    m_bColumn = bColumn;
    for (int i = 0; i < GetCount(); ++i) {
        const TBBUTTON button = Button(i);
        // TB_SETSTATE replaces the whole state, so the other bits are carried over: 0x04 becomes
        // 0x24 in a column and 0x04 again in a row.
        const BYTE state = bColumn ? (button.fsState | TBSTATE_WRAP) : (button.fsState & ~TBSTATE_WRAP);
        SendMessage(TB_SETSTATE, static_cast<WPARAM>(button.idCommand), MAKELONG(state, 0));
    }
}

SIZE CToolBar::ContentSize(bool bHorz) const {
    SIZE content{0, 0};
    // True when the wanted orientation is how the buttons lie now: a row asked for and no column,
    // or a column asked for and a column set. The control can then measure itself.
    if (bHorz != m_bColumn) {
        SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&content));
        return content;
    }
    // The other orientation, from the buttons' sizes: a row of them, or a
    // column.
    for (int i = 0; i < GetCount(); ++i) {
        CRect item;
        if (!SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
        const bool separator = (Button(i).fsStyle & BTNS_SEP) != 0;
        if (bHorz) {
            // In a row widths add up and the tallest item sets the height: two buttons of 23 by 22
            // and a separator of 8 by 22 give 54 by 22.
            content.cx += item.Width();
            content.cy = std::max<LONG>(content.cy, item.Height());
        } else {
            // A separator widened to hold a child control must not set the width of the column;
            // its height still counts.
            if (!separator) content.cx = std::max<LONG>(content.cx, item.Width());
            content.cy += item.Height();
        }
    }
    return content;
}
