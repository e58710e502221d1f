/*
 * Shows a small box of labelled values beside a chart, as a popup or as a child window. SetRows
 * brings the texts, their owner and a kind; the kind's flag bits choose the labels, the number of
 * lines and thus the height, and OnPaint draws a label line above each value line. AdjustSize must
 * have measured the row height before SetKind can size the box, which CreateBox sees to. A press
 * in the corner square folds the box up or opens it, a press elsewhere drags it, and keys go on to
 * the active page.
 */
#include "chart/figure/CCutPageBox.h"

#include <algorithm>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "formula/PublicFormulaObjects.h"
#include "frame/CKxChildFrame.h"
#include "frame/ChildFrameApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/core/CResourceException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrameApi.h"
#include "widgets/CMemDC.h"
#include "widgets/CZelButton.h"

IMPLEMENT_DYNCREATE(CCutPageBox, CWnd)

BEGIN_MESSAGE_MAP(CCutPageBox, CWnd)
    ON_WM_CREATE()
    ON_COMMAND(CCutPageBox::kPinButtonId, &CCutPageBox::OnPinButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_SYSCOMMAND()
    ON_WM_MOVING()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr char kPageBoxClass[] = "CCutPageBox";
constexpr char kPinTip[] = "固定显示";
// AdjustSize measures this text for the least width of the values and for the row height.
constexpr char kNarrowestText[] = "19990909";
constexpr UINT kPinnedBitmap = 28594;
constexpr UINT kUnpinnedBitmap = 28595;
constexpr WORD kBoxCursor = 28541;
constexpr int kExpandImage = 99;
constexpr int kCollapseImage = 100;
constexpr int kTextCount = 9;
// Colour items of the settings.
constexpr int kBackgroundItem = 4;
constexpr int kFixedTextItem = 5;
constexpr int kLabelItem = 7;
constexpr int kVolumeItem = 13;
constexpr int kAmountItem = 14;
constexpr int kTimeItem = 15;
// The repeat word of keys the box hands on.
constexpr LPARAM kPassedKeyFlags = 0xFFFF0000;

// The order in each array is the order of the texts given to SetRows: text k is drawn under label
// k. KeepsSign and ValueColour count on these places too, so moving a label means changing them as
// well.
const char* const kIndexLabels[] = {"时间", "指数", "涨跌", "手数"};
const char* const kStockLabels[] = {"时间", "最新", "涨跌", "均价", "手数"};
const char* const kTickLabels[] = {"时间", "最新", "涨跌", "跳动量"};
const char* const kBarLabels[] = {"时间", "开盘", "最高", "最低", "收盘", "总量", "金额", "涨跌", "换手"};

HCURSOR BoxCursor() { return LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kBoxCursor)); }

}  // namespace

// IMPLEMENT_DYNCREATE needs a constructor without arguments.
CCutPageBox::CCutPageBox() : CCutPageBox(nullptr, FALSE) {}

CCutPageBox::CCutPageBox(CWnd* owner, BOOL childMode)
    : m_texts(kTextCount), m_pStock(std::make_unique<CStockInfo>()), m_bChildMode(childMode) {
    // In popup mode the owner passed here serves only to choose the background brush; SetKind sets
    // the owner later.
    if (childMode) m_pOwner = owner;
    RegisterWindowClass(owner, kPageBoxClass);
    m_dwFlags |= kPinned;
}

CCutPageBox::~CCutPageBox() = default;

// Null when the settings have no such font; the drawing and measuring code then keeps the font the
// dc already has.
CFont* CCutPageBox::BoxFont() {
    const FontItem* item = GetPublicData()->GetFontItem(kFontItem);
    return item != nullptr ? item->GetFont() : nullptr;
}

void CCutPageBox::RegisterWindowClass(CWnd* owner, LPCTSTR className) {
    // Drops an earlier brush first, so that the function can be called again on the same box.
    m_background.DeleteObject();
    m_background.CreateSolidBrush(owner != nullptr ? CKxView::GetChartBackColor() : 0);
    WNDCLASS cls{};
    cls.lpfnWndProc = ::DefWindowProc;
    cls.hCursor = BoxCursor();
    cls.hbrBackground = static_cast<HBRUSH>(m_background.GetSafeHandle());
    cls.lpszClassName = className;
    // A failed registration throws out of the constructor, so no box is left without a window
    // class.
    if (!AfxRegisterClass(&cls)) AfxThrowResourceException();
}

BOOL CCutPageBox::CreateBox(CWnd* anchor, CWnd* owner, LPCTSTR className) {
    if (owner == nullptr) owner = CWnd::GetDesktopWindow();
    m_pParentWnd = owner;
    CRect place;
    // A child window is placed in its parent's client coordinates, a popup in screen coordinates,
    // hence the two rectangles.
    if (m_bChildMode) {
        anchor->GetClientRect(&place);
    } else {
        anchor->GetWindowRect(&place);
    }
    const DWORD style = m_bChildMode ? kChildStyle : kPopupStyle;
    const BOOL created = CreateEx(0, className, kPageBoxClass, style, place.left, place.top + kAnchorOffset,
                                  kCreatedWidth, place.Height() - kAnchorOffset, owner->GetSafeHwnd(), HMENU());
    if (!created) return FALSE;
    if (CFont* font = BoxFont()) SendMessage(WM_SETFONT, static_cast<WPARAM>(font->m_hObject.value), FALSE);
    // Comes after the font, and needs the window for its dc. FALSE lets the resize show the box as
    // well.
    AdjustSize(FALSE);
    return created;
}

CWnd* CCutPageBox::MakeFrameBox(CWnd* frame) {
    if (frame == nullptr) return nullptr;
    // The unique_ptr frees the box if its window can't be made; on success the box is released to
    // the caller.
    auto box = std::make_unique<CCutPageBox>(nullptr, TRUE);
    if (!box->CreateBox(frame, frame, kPageBoxClass)) return nullptr;
    return box.release();
}

int CCutPageBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_pPinButton = std::make_unique<CZelButton>();
    // The box is still created if the button fails, only without a pin.
    if (m_pPinButton->Create("", WS_CHILD | BS_OWNERDRAW, m_pinRect, this, kPinButtonId)) {
        LoadPinBitmap();
        m_pPinButton->SetTooltipText(kPinTip);
        m_pinBackColour = CChartPainter::ItemColor(kBackgroundItem, 0);
        // The button gets the address of a member, which stays valid as long as the box does.
        m_pPinButton->SetBackgroundColor(&m_pinBackColour);
        m_pPinButton->ShowWindow(SW_HIDE);
    }
    return 0;
}

void CCutPageBox::LoadPinBitmap() {
    if (m_pPinButton) m_pPinButton->LoadBitmaps((m_dwFlags & kPinned) != 0 ? kPinnedBitmap : kUnpinnedBitmap);
}

void CCutPageBox::OnPinButton() {
    m_dwFlags ^= kPinned;
    // Has to follow the toggle, since the picture is chosen by the new state of the flag.
    LoadPinBitmap();
}

void CCutPageBox::SetRows(const std::vector<CString>* texts, const CStockInfo* stock, int kind, CWnd* owner,
                          int extra) {
    RaiseIfCovered();
    if (texts == nullptr || texts->empty()) {
        if (IsWindowVisible()) ShowWindow(SW_HIDE);
        return;
    }
    CWnd* main = AfxGetMainWnd();
    // While the main window is hidden or minimised the call ends here, and the new texts are not
    // kept.
    if (main == nullptr || !main->IsWindowVisible() || main->IsIconic()) return;
    // The kind comes before ShowWindow, so the box already has its new height when it appears.
    SetKind(kind, owner, extra);
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    if (texts != &m_texts) m_texts = *texts;
    // Without a stock the data of the last one stays.
    if (stock != nullptr) m_pStock->Copy(stock);
    // No erase is asked for: OnPaint fills the whole client area itself.
    Invalidate(FALSE);
}

void CCutPageBox::RaiseIfCovered() {
    // Raising the box when nothing lies above it would repaint it whole on
    // every cursor move.
    if (::GetWindow(m_hWnd, GW_HWNDPREV) != HWND()) BringWindowToTop();
}

void CCutPageBox::SetKind(int kind, CWnd* owner, int) {
    if (owner != m_pOwner) m_pOwner = owner;
    // A kind with no known bit changes the owner alone and leaves labels and height as they are.
    if ((kind & kKnownKinds) == 0) return;
    // Replaces the low byte and keeps the state flags above it: 0x1204 with the kind 0x02 becomes
    // 0x1202.
    m_dwFlags = (m_dwFlags & ~0xFFu) | static_cast<DWORD>(kind & 0xFF);
    const int height = m_nRowHeight * SizedLines() + 2;
    if (m_pOwner == nullptr || m_hWnd == HWND()) return;
    CRect window;
    GetWindowRect(&window);
    // Only the height follows the kind; the width stays as AdjustSize set it.
    if (window.Height() != height) {
        SetWindowPos(nullptr, 0, 0, window.Width(), height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void CCutPageBox::Show(BOOL show) {
    const BOOL visible = IsWindowVisible();
    int action = kNoAction;
    if (show && !visible) {
        ShowWindow(SW_SHOW);
        BringWindowToTop();
        action = kShownAction;
    } else if (!show && visible) {
        ShowWindow(SW_HIDE);
        BringWindowToTop();
        action = kHiddenAction;
    }
    // The window has been switched by now, and this decides only about the extra repaint. A second
    // call in the same state gives kNoAction, which is stored but repaints nothing.
    if (action == m_nLastShow) return;
    m_nLastShow = action;
    if (action != kNoAction) Invalidate();
}

void CCutPageBox::AdjustSize(BOOL keepHidden) {
    CClientDC dc(this);
    // Texts must be measured in the font DrawRows uses, or the width would not fit them.
    CFont* previous = BoxFont() != nullptr ? dc.SelectObject(BoxFont()) : nullptr;
    int width = 0;
    for (const CString& text : m_texts) width = std::max(width, static_cast<int>(dc.GetTextExtent(text).cx));
    const CSize narrowest = dc.GetTextExtent(CString(kNarrowestText));
    if (previous != nullptr) dc.SelectObject(previous);
    m_nTextWidth = std::max(width, static_cast<int>(narrowest.cx));
    m_nRowHeight = narrowest.cy;
    // With none of the three kinds below the box is one line high until SetKind gets a known kind.
    int lines = 1;
    if (m_dwFlags & kBarKind) {
        lines = 18;
    } else if (m_dwFlags & kStockKind) {
        lines = 10;
    } else if (m_dwFlags & kIndexKind) {
        lines = 8;
    }
    const int height = m_nRowHeight * lines;
    CRect window;
    GetWindowRect(&window);
    const int boxWidth = m_nTextWidth + kTextPadding;
    // Leaves early when the size is right, and then does not show a hidden box either.
    if (window.Width() == boxWidth && window.Height() == height + 2) return;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (!keepHidden || IsWindowVisible()) flags |= SWP_SHOWWINDOW;
    SetWindowPos(nullptr, 0, 0, boxWidth, height + 2, flags);
}

bool CCutPageBox::IsBarKind() const { return (m_dwFlags & (kBarKind | kNetValueBarKind | kInterestBarKind)) != 0; }

// Each field takes two lines, so the nine bar labels need 18, the five stock labels 10 and the
// four index or tick labels 8. The net value and interest kinds have a tenth field and need 20.
int CCutPageBox::SizedLines() const {
    if (m_dwFlags & kBarKind) return 18;
    if (m_dwFlags & kStockKind) return 10;
    if (m_dwFlags & (kNetValueBarKind | kInterestBarKind)) return 20;
    return 8;
}

// Has to agree with SizedLines for each kind, because DrawRows spreads this many lines over the
// height that SizedLines led to.
int CCutPageBox::PaintedLines() const {
    if (m_dwFlags & kBarKind) return 18;
    if (m_dwFlags & kIndexKind) return 8;
    if (m_dwFlags & (kNetValueBarKind | kInterestBarKind)) return 20;
    if (m_dwFlags & kTickKind) return 8;
    return 10;
}

CString CCutPageBox::LabelOf(int field) const {
    auto pick = [field](const auto& labels) {
        return field < static_cast<int>(std::size(labels)) ? CString(labels[field]) : CString();
    };
    if (IsBarKind()) {
        if (field < static_cast<int>(std::size(kBarLabels))) return kBarLabels[field];
        // Fields 0 to 8 have been answered from the array. Field 9 goes on to the extra label of
        // the net value and interest kinds, and anything beyond it is empty.
        if (field > static_cast<int>(std::size(kBarLabels))) return CString();
        if (m_dwFlags & kNetValueBarKind) return "净值";
        return (m_dwFlags & kInterestBarKind) ? CString("利息") : CString();
    }
    if (m_dwFlags & kIndexKind) return pick(kIndexLabels);
    if (m_dwFlags & kTickKind) return pick(kTickLabels);
    return pick(kStockLabels);
}

bool CCutPageBox::KeepsSign(int field) const {
    // The place of 涨跌, the change: 7 in kBarLabels and 2 in the other three arrays.
    const int change = IsBarKind() ? 7 : 2;
    return field == change;
}

COLORREF CCutPageBox::ValueColour(int line) const {
    switch (line) {
    case 7: return (m_dwFlags & kIndexKind) ? CChartPainter::ItemColor(kVolumeItem, 0) : CPublicData::kColourBySign;
    case 9: return IsBarKind() ? CPublicData::kColourBySign : CChartPainter::ItemColor(kVolumeItem, 0);
    case 11: return CChartPainter::ItemColor(kVolumeItem, 0);
    case 13: return CChartPainter::ItemColor(kAmountItem, 0);
    case 17:
    case 19: return CChartPainter::ItemColor(kFixedTextItem, 0);
    default: return CPublicData::kColourBySign;
    }
}

void CCutPageBox::DrawRows(CDC* dc, int left, int top, int right, int bottom, int, int lines, int) {
    if (lines <= 0) return;
    // A fractional row height spreads the remainder over all lines: 185 pixels for 18 lines put
    // the last one at 174, where whole rows of 10 would put it at 170.
    const float height = static_cast<float>(bottom - top) / static_cast<float>(lines);
    CFont* previous = BoxFont() != nullptr ? dc->SelectObject(BoxFont()) : nullptr;
    for (int line = 0; line < lines; ++line) {
        const int y = top + 2 + static_cast<int>(static_cast<float>(line) * height);
        const int field = line / 2;
        if (line % 2 == 0) {
            dc->SetTextColor(CChartPainter::ItemColor(kLabelItem, 0xFFFFFF));
            // The first label moves right by the width of the pin button, which would otherwise
            // cover it.
            dc->TextOut(left + 1 + (line == 0 ? m_pinRect.Width() : 0), y, LabelOf(field));
            continue;
        }
        // A missing or empty text leaves its label standing alone, so fewer texts than fields are
        // allowed.
        if (field >= static_cast<int>(m_texts.size()) || m_texts[field].IsEmpty()) continue;
        if (line == 1) {
            DrawTime(dc, m_texts[field], right, y);
        } else {
            GetPublicData()->DrawMarkedText(dc, m_texts[field], right, y, ValueColour(line), FALSE, TRUE,
                                            KeepsSign(field), TRUE, right, 0, 0, CPublicData::kNoBackground);
        }
    }
    if (previous != nullptr) dc->SelectObject(previous);
}

void CCutPageBox::DrawTime(CDC* dc, const CString& text, int right, int y) {
    // The first character is not drawn, but atol below reads the text with it.
    const CString shown = text.Mid(1);
    const int width = dc->GetTextExtent(shown).cx;
    const COLORREF timeColour = CChartPainter::ItemColor(kTimeItem, 0xFFFFFF);
    const long number = std::atol(text);
    dc->SetTextColor(timeColour);
    // Splitting suits only the bar kinds, and there only numbers up to kLastSplitTime; other times
    // are written in one piece.
    if (!IsBarKind() || number > kLastSplitTime) {
        dc->TextOut(right - width, y, shown);
        return;
    }
    CString part;
    // The number 3051430 is split into 0305 and 1430, the leading zero coming from the format.
    part.Format("%04d", static_cast<int>(number / 10000));
    dc->TextOut(right - width + 2, y, part);
    part.Format("%04d", static_cast<int>(number % 10000));
    // The time of day in the labels' colour, which every scheme keeps readable.
    dc->SetTextColor(CChartPainter::ItemColor(kLabelItem, 0x00FFFF));
    dc->TextOut(right - width / 2 + 2, y, part);
}

void CCutPageBox::OnPaint() {
    CPaintDC paint(this);
    // Built on paint, so it must be declared after it and is destroyed before it.
    CMemDC dc(&paint);
    CRect r;
    GetClientRect(&r);
    auto* view = dynamic_cast<CKxView*>(m_pOwner);
    // A chart view with a live window paints the background itself; for any other owner the
    // background colour of the settings is used.
    if (view != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd())) {
        view->DrawViewBackground(&dc, r);
    } else {
        dc.FillSolidRect(&r, CChartPainter::ItemColor(kBackgroundItem, 0));
    }
    const ColorItem* background = GetPublicData()->GetColorItem(kBackgroundItem);
    // The inverse of the background keeps the frame visible in any colour scheme; without a colour
    // item it is white.
    const COLORREF frame = background != nullptr ? background->GetInverseColor() : 0xFFFFFF;
    dc.Draw3dRect(&r, frame, frame);
    dc.SetBkMode(TRANSPARENT);
    const bool collapsed = (m_dwFlags & kCollapsed) != 0;
    if (!collapsed) {
        // Changes r for the image below as well, which an open box draws 4 pixels further left and
        // 3 lower than a collapsed one.
        r.DeflateRect(3, 3);
        r.OffsetRect(-1, 0);
        DrawRows(&dc, r.left, r.top, r.right - 1, r.bottom - 1, 1, PaintedLines(), 0);
    }
    // The list may be missing or empty, and then the corner stays without an image though it can
    // still be pressed.
    if (CImageList* images = GetPublicFormulaObjects().GetImageList(); images != nullptr && images->GetImageCount() > 0) {
        images->Draw(&dc, collapsed ? kCollapseImage : kExpandImage, CPoint(r.right - kCornerSize, r.top), ILD_NORMAL);
    }
}

CRect CCutPageBox::CornerSquare() const {
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - kCornerSize, client.top, client.right, client.top + kCornerSize);
}

void CCutPageBox::ToggleCollapsed() {
    CRect window;
    GetWindowRect(&window);
    if ((m_dwFlags & kCollapsed) == 0) {
        // Only the size of this rectangle is used when the box opens again, so a box dragged while
        // collapsed opens where it now lies.
        m_savedRect = window;
        if (m_bChildMode && GetParent() != nullptr) GetParent()->ScreenToClient(&m_savedRect);
        SetWindowPos(nullptr, 0, 0, kCollapsedWidth, kCollapsedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(nullptr, 0, 0, m_savedRect.Width(), m_savedRect.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The flag turns only after the resize, so the box is invalidated once more to be painted in
    // its new state.
    m_dwFlags ^= kCollapsed;
    Invalidate();
}

void CCutPageBox::PressAt(CPoint point) {
    if (CornerSquare().PtInRect(point)) {
        ToggleCollapsed();
        return;
    }
    Default();
    CPoint screen = point;
    ClientToScreen(&screen);
    // The box has no caption of its own to hold. A posted caption press makes Windows run its own
    // move loop, which wants screen coordinates and starts once this handler has returned.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CCutPageBox::OnLButtonDown(UINT, CPoint point) { PressAt(point); }

// The right button does the same as the left: it folds or drags.
void CCutPageBox::OnRButtonDown(UINT, CPoint point) { PressAt(point); }

// Finds the page view that input meant for the chart belongs to. It is null when the active child
// frame is of another class or has no page view, so callers have to check it.
CWnd* CCutPageBox::ActivePageView(bool activate) {
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    if (frame == nullptr) return nullptr;
    CWnd* view = frame->GetActivePageView();
    if (view != nullptr && activate) frame->SetActiveView(dynamic_cast<CView*>(view), TRUE);
    return view;
}

// A click has activated the box; releasing the button makes the page view active again.
void CCutPageBox::OnLButtonUp(UINT, CPoint) { ActivePageView(true); }

void CCutPageBox::OnChar(UINT nChar, UINT, UINT) {
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    if (frame == nullptr) return;
    // The handler gets only the character, so the message is put together again, with the box as
    // its window, for the keyboard spirit.
    MSG message{};
    message.hwnd = m_hWnd;
    message.message = WM_CHAR;
    message.wParam = nChar;
    TriggerKeyboardSpirit(frame, &message);
}

void CCutPageBox::OnKeyDown(UINT nChar, UINT, UINT) {
    if (CWnd* view = ActivePageView(true)) view->SendMessage(WM_KEYDOWN, nChar, kPassedKeyFlags);
}

void CCutPageBox::OnSysKeyDown(UINT nChar, UINT, UINT) {
    // A system key reaches the view as a plain WM_KEYDOWN, and unlike OnKeyDown this does not
    // activate the view first.
    if (CWnd* view = ActivePageView(false)) view->SendMessage(WM_KEYDOWN, nChar, kPassedKeyFlags);
}

void CCutPageBox::OnSysCommand(UINT nID, LPARAM) {
    // Windows uses the low four bits of the command itself, so they are masked off before
    // comparing. A restore maximises the main window in place of restoring the box.
    if ((nID & 0xFFF0) == SC_RESTORE) {
        if (CWnd* main = AfxGetMainWnd()) main->ShowWindow(SW_MAXIMIZE);
        return;
    }
    Default();
}

void CCutPageBox::OnMoving(UINT, LPRECT pRect) {
    Default();
    // A child box is not held inside the free area, only repainted at each step.
    if (m_bChildMode) {
        Invalidate();
        return;
    }
    CRect free;
    GetMainClientFreeRect(&free);
    // An empty area sets no limit.
    if (free.IsRectEmpty()) return;
    CRect moving(*pRect);
    // In an area from 0 to 1000, a box from 950 to 1070 is shifted by -70 to 880 to 1000. The left
    // and top edges are tested first, so they win when the box is larger than the area.
    const int dx = moving.left < free.left ? free.left - moving.left
                   : moving.right > free.right ? free.right - moving.right : 0;
    const int dy = moving.top < free.top ? free.top - moving.top
                   : moving.bottom > free.bottom ? free.bottom - moving.bottom : 0;
    // A shift keeps the size. Windows moves the box to whatever rectangle the handler leaves in
    // pRect, which holds it back during the drag itself.
    moving.OffsetRect(dx, dy);
    *pRect = moving;
}

void CCutPageBox::OnMouseMove(UINT, CPoint point) {
    // Without a pin button window the cursor is left to the default handling below.
    if (m_pPinButton && m_pPinButton->GetSafeHwnd() != HWND()) {
        ::SetCursor(CornerSquare().PtInRect(point) ? LoadCursor(HINSTANCE(), IDC_ARROW) : BoxCursor());
    }
    Default();
}

void CCutPageBox::OnSize(UINT, int, int) {
    Default();
    // The row spacing depends on the height, so the whole box is painted again and not just the
    // part uncovered.
    Invalidate();
}

void CCutPageBox::OnDestroy() {
    // The timer's id is the address of the box; killing a timer that does not exist does no harm.
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    Default();
}

// Timer messages end here and are not passed on to Default.
void CCutPageBox::OnTimer(UINT_PTR) {}
