/*
 * Scrolls a strip of items, stock quotes among them, through a ticker window that is docked in an
 * owner or floats topmost. Relayout measures the items and has DrawStrip render them once into
 * m_bmpStrip; after that a scroll tick only moves m_nPos, and PaintView copies the strip from that
 * position, going on with its start where it ends. HitTest maps the mouse with the same
 * arithmetic, so clicks and hovering find the item that is painted there. Settings, font, images
 * and the pause and scroll flags come from GetDynNewsSettings and GetDynNewsShared rather than
 * from the window, so ticker windows share them. A change of items, fields, font or view size has
 * to go through Relayout, or positions and picture no longer match.
 */
#include "info/CDynNewsWnd.h"

#include <algorithm>

#include "comm/CommAnswerEntries.h"
#include "foundation/ClassRoleApi.h"
#include "info/DynNewsAnnouncements.h"
#include "info/DynNewsApi.h"
#include "info/DynNewsSettings.h"
#include "messages/RegisteredMessages.h"
#include "frame/NamedDialogApi.h"
#include "frame/PushReceivers.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "widgets/BitmapLoading.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

constexpr UINT kTickerIcon = 10111;
constexpr UINT kMenuButtonBitmap = 10105;
constexpr UINT kTickerMenu = 115;
constexpr UINT kAnnouncementCommand = 1080;
constexpr int kTickerIconSize = 16;
constexpr int kCaptionSquare = 30;
constexpr int kCentreProbeDepth = 3;
constexpr DWORD kDragOpensNothingMs = 100;
constexpr int kFloatingLines = 4;
constexpr int kFloatingWidth = 400;
constexpr char kMenuButtonTip[] = "操作";
constexpr char kAnnouncementPopup[] = "查看当前实时公告";

// Menu commands.
constexpr UINT kCmdToggleCustom = 1;
constexpr UINT kCmdToggleBlock = 2;
constexpr UINT kCmdToggleStored = 3;
constexpr UINT kCmdOrientation = 4;
constexpr UINT kCmdFloating = 5;
constexpr UINT kCmdSettings = 20;
constexpr UINT kCmdActivateMain = 6;
constexpr UINT kCmdHideMain = 7;
constexpr UINT kCmdCloseMain = 8;
constexpr UINT kCmdAnnouncements = 30;
// A quote field's id is itself its menu command, so this range limits which fields can be offered
// and has to stay clear of the other commands here.
constexpr UINT kCmdFirstField = 10000;
constexpr UINT kCmdLastField = 10100;
constexpr UINT kMainWindowPopup = 1;
// "Compile Data" to the main window.
constexpr WPARAM kSourcesChanged = 43;
constexpr WPARAM kChooseBlock = 1;

// The ticker's own switches offered in its menu, each checked while on.
struct TickerSwitch {
    UINT command;
    const char* text;
};
constexpr TickerSwitch kTickerSwitches[] = {
    {kCmdToggleCustom, "显示自定义信息"}, {kCmdToggleBlock, "显示板块行情"}, {kCmdAnnouncements, "显示实时公告"},
    {kCmdOrientation, "竖排显示"},      {kCmdFloating, "浮动显示"},
};
// The quote fields offered, those of "股票行情字段" but for these titles.
constexpr char kQuoteFieldGroup[] = "股票行情字段";
constexpr const char* kUnofferedFields[] = {"名称", "代码", "涨速", "序", "指标排序数据项"};
constexpr char kFieldPopup[] = "显示字段";

DynNewsSettings& Settings() { return GetDynNewsSettings(); }

// A command without a case of its own gets the floating state, so a new entry in kTickerSwitches
// needs a case here or its check mark follows the wrong switch.
bool IsSwitchOn(UINT command) {
    const DynNewsSettings& settings = Settings();
    switch (command) {
        case kCmdToggleCustom: return settings.Shows(DynNewsSettings::kShowCustom);
        case kCmdToggleBlock: return settings.Shows(DynNewsSettings::kShowBlock);
        case kCmdAnnouncements: return settings.Shows(DynNewsSettings::kShowAnnouncements);
        case kCmdOrientation: return settings.IsVertical();
        default: return settings.IsFloating();
    }
}

// The fields of the quote group, each checked while the ticker shows it.
void AppendFieldMenu(CMenu& menu) {
    const ColumnGroup* group = FindColumnGroup(kQuoteFieldGroup);
    CMenu fields;
    if (group == nullptr || !fields.CreatePopupMenu()) return;
    const std::vector<UINT>& shown = GetDynNewsFieldIds();
    for (const WORD id : group->GetFieldIds()) {
        const ColumnDef* def = group->Find(id);
        // Ids outside the command range are left out because the message map would not route them
        // to OnMenuCommand.
        if (def == nullptr || id < kCmdFirstField || id > kCmdLastField ||
            std::ranges::any_of(kUnofferedFields, [&](const char* title) { return def->title == title; })) {
            continue;
        }
        const bool on = std::find(shown.begin(), shown.end(), UINT{id}) != shown.end();
        fields.AppendMenu(MF_STRING | (on ? MF_CHECKED : MF_UNCHECKED), id, def->title);
    }
    // Once appended, the popup belongs to the parent menu, which destroys it. Detach keeps the
    // destructor of fields from destroying it a second time; a popup left empty is not appended
    // and goes with fields.
    if (fields.GetMenuItemCount() > 0) menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(fields.Detach().value), kFieldPopup);
}

// The modulo of a strip position, never negative.
int WrapPosition(int value, int length) {
    // In C++ the remainder takes the sign of the dividend: -30 % 500 is -30, which becomes 470.
    // The length must not be 0; TrackPress checks that before it calls.
    const int wrapped = value % length;
    return wrapped < 0 ? wrapped + length : wrapped;
}

}  // namespace

// Menu commands arrive through ranges, so a new command value has to fall into one of them as well
// as get a case in OnMenuCommand. The menu button sends its own id and goes to OnMenuButton.
BEGIN_MESSAGE_MAP(CDynNewsWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(kMenuButtonId, &CDynNewsWnd::OnMenuButton)
    ON_COMMAND_RANGE(kCmdToggleCustom, kCmdFloating, &CDynNewsWnd::OnMenuCommand)
    ON_COMMAND_RANGE(kCmdActivateMain, kCmdCloseMain, &CDynNewsWnd::OnMenuCommand)
    ON_COMMAND_RANGE(kCmdSettings, kCmdSettings, &CDynNewsWnd::OnMenuCommand)
    ON_COMMAND_RANGE(kCmdAnnouncements, kCmdAnnouncements, &CDynNewsWnd::OnMenuCommand)
    ON_COMMAND_RANGE(kAnnouncementCommand, kAnnouncementCommand + kDynNewsAnnouncementCount - 1,
                     &CDynNewsWnd::OnMenuCommand)
    ON_COMMAND_RANGE(kCmdFirstField, kCmdLastField, &CDynNewsWnd::OnMenuCommand)
    ON_COMM_ANSWER(&CDynNewsWnd::OnAnswer)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDynNewsWnd::OnCompileData)
END_MESSAGE_MAP()

CDynNewsWnd::CDynNewsWnd() {
    LoadDynNewsSettings();
    // Set after the load, so scrolling starts at one pixel a tick whatever the loaded settings
    // hold.
    Settings().step = 1;
    DynNewsShared& shared = GetDynNewsShared();
    // The shared font is built from the settings loaded above, so the load has to come first. A
    // later window finds the handle and keeps the existing font.
    if (shared.font.GetSafeHandle() == HGDIOBJ()) shared.font.CreateFontIndirect(&Settings().font);
    // The first window loads the shared images and the field ids; the flag spares later windows
    // both, so field choices made meanwhile are not initialised again.
    if (!shared.imagesLoaded) {
        shared.imagesLoaded = true;
        CreateResourceImageList(shared.images, 28601, kTickerIconSize, 0, RGB(0, 128, 128));
        InitDynNewsFieldIds();
    }
    m_icons.Create(kTickerIconSize, kTickerIconSize, ILC_COLOR32 | ILC_MASK, 1, 1);
    const HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kTickerIcon));
    if (icon) m_icons.Add(icon);
}

CDynNewsWnd::~CDynNewsWnd() {
    m_items.clear();
    // Pending announcements are written back only if they were loaded, so a window that never
    // loaded them does not save its empty list.
    if (m_pendingLoaded) SaveDynNewsAnnouncements(m_pending);
}

// The last call the window gets: it leaves the shared list before it deletes itself, so the list
// keeps no dangling pointer. A ticker therefore has to be made with new, and nobody may use or
// delete it after its window is gone.
void CDynNewsWnd::PostNcDestroy() {
    auto& windows = GetDynNewsShared().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    delete this;
}

// A floating ticker is created as a popup without WS_VISIBLE, so it stays hidden until it is
// shown, and OnTimer does not scroll it while hidden. A docked one is a visible child of the
// owner.
BOOL CDynNewsWnd::CreateTicker(CWnd* owner, CWnd* hiddenParent, const CRect& rect, BOOL floating) {
    DynNewsShared& shared = GetDynNewsShared();
    shared.arrowCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    shared.handCursor = LoadCursor(HINSTANCE(), IDC_HAND);
    const LPCTSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    const BOOL made = floating
                          ? CreateEx(WS_EX_TOPMOST, windowClass, "", WS_POPUP | WS_THICKFRAME, rect, hiddenParent, 0)
                          : CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE, rect, owner, 0);
    // With no items yet this sets no timer but marks the ticker as running, which is enough for
    // the next Relayout to start it once there are items.
    if (made) StartScrollTimer();
    return made;
}

int CDynNewsWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The rectangle is only a placeholder; OnSize moves the button to its place.
    m_btnMenu.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(1, 0, 16, 16), this, kMenuButtonId);
    m_btnMenu.LoadBitmaps(kMenuButtonBitmap);
    m_btnMenu.SetTooltipText(kMenuButtonTip);
    return 0;
}

// The timer and the push registration end while the window handle is still valid. The program's
// ticker pointer is cleared only if it names this window, so destroying another ticker leaves it
// alone.
void CDynNewsWnd::OnDestroy() {
    StopScrollTimer();
    UnregisterPushReceiver(this);
    if (ProgramNewsTicker() == this) ProgramNewsTicker() = nullptr;
    m_btnMenu.DestroyWindow();
    CWnd::OnDestroy();
}

bool CDynNewsWnd::IsFloating() const { return Settings().IsFloating(); }

// Stops first, so a changed interval takes effect and no second timer runs. m_bScrolling records
// the wish to scroll and turns true even when an interval of 0 or an empty item list means no
// timer is set.
void CDynNewsWnd::StartScrollTimer() {
    StopScrollTimer();
    m_bScrolling = true;
    if (Settings().interval != 0 && !m_items.empty()) {
        m_nTimer = SetTimer(ScrollTimerId(), static_cast<UINT>(Settings().interval));
    }
}

// Clears m_bScrolling too, so a caller that wants to resume afterwards has to read the flag before
// calling this, as Relayout and TrackPress do.
void CDynNewsWnd::StopScrollTimer() {
    if (m_nTimer != 0) KillTimer(m_nTimer);
    m_nTimer = 0;
    m_bScrolling = false;
}

// Splits the client area into the view and the menu button. Only a floating vertical ticker has a
// caption bar on top, with the button at its right end; otherwise the button takes the right edge
// over the full height. The size is read from the window and not from cx and cy, which is why
// other methods can send a bare WM_SIZE to force a new layout.
void CDynNewsWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    m_rcView = client;
    CRect button;
    if (IsFloating() && Settings().IsVertical()) {
        m_rcView.top += kCaptionHeight;
        button = CRect(client.right - kButtonWidth, 0, client.right, kCaptionHeight);
    } else {
        m_rcView.right -= kButtonWidth;
        button = CRect(m_rcView.right, 0, client.right, client.bottom);
    }
    if (m_btnMenu.GetSafeHwnd()) {
        m_btnMenu.MoveWindow(&button);
        m_btnMenu.ShowWindow(SW_SHOW);
    }
    Relayout(CentreItem());
}

// Finds the item that Relayout should keep in sight. The probe sits in the middle of the view's
// width and just below its top, so a horizontal ticker gives its centre item and a vertical one
// its topmost. Null when the point falls into a gap or there are no items.
const DynNewsItem* CDynNewsWnd::CentreItem() const {
    const int index = HitTest(m_rcView.CenterPoint().x, m_rcView.top + kCentreProbeDepth);
    return index >= 0 ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

// Corrects the rectangle while the user drags the border: a horizontal ticker is held at exactly
// one line, a vertical one at one line or more, and both at kMinFloatingWidth or wider.
void CDynNewsWnd::OnSizing(UINT nSide, LPRECT lpRect) {
    CWnd::OnSizing(nSide, lpRect);
    if (!IsFloating()) return;
    const int line = GetDynNewsLineHeight(this);
    const int height = lpRect->bottom - lpRect->top;
    const int wanted = Settings().IsVertical() ? std::max(height, line) : line;
    // The correction goes to the edge being dragged, so the opposite edge stays put; adjusting the
    // wrong one would make the window wander across the screen.
    const bool fromTop = nSide == WMSZ_TOP || nSide == WMSZ_TOPLEFT || nSide == WMSZ_TOPRIGHT;
    if (fromTop) {
        lpRect->top = lpRect->bottom - wanted;
    } else {
        lpRect->bottom = lpRect->top + wanted;
    }
    if (lpRect->right - lpRect->left >= kMinFloatingWidth) return;
    const bool fromLeft = nSide == WMSZ_LEFT || nSide == WMSZ_TOPLEFT || nSide == WMSZ_BOTTOMLEFT;
    if (fromLeft) {
        lpRect->left = lpRect->right - kMinFloatingWidth;
    } else {
        lpRect->right = lpRect->left + kMinFloatingWidth;
    }
}

void CDynNewsWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CWnd::OnWindowPosChanged(lpwndpos);
    // A docked ticker's place is not recorded, so floatingRect keeps the last floating place for
    // the next ToggleFloating.
    if (!IsFloating()) return;
    CRect rect;
    GetWindowRect(&rect);
    const std::int32_t stored[4] = {rect.left, rect.top, rect.right, rect.bottom};
    std::copy(std::begin(stored), std::end(stored), Settings().floatingRect);
}

// Measures the items end to end, redraws the strip and restarts the timer if it was running. With
// no item to keep, m_nPos is left as it is and may lie beyond a strip that became shorter;
// PaintView clamps it.
void CDynNewsWnd::Relayout(const DynNewsItem* keep) {
    // Read before StopScrollTimer clears it; otherwise the ticker would stand still after its
    // first layout.
    const bool running = m_bScrolling;
    StopScrollTimer();
    const bool vertical = Settings().IsVertical();
    CClientDC dc(this);
    // Items have to be measured in the same font DrawStrip uses, or their texts would not fit
    // their rectangles.
    CFont* oldFont = GetDynNewsShared().font.GetSafeHandle() ? dc.SelectObject(&GetDynNewsShared().font) : nullptr;
    const int fieldCount = static_cast<int>(GetDynNewsFieldIds().size());
    const int gap = Settings().gap;
    int length = 0;
    int lastHeight = 0;
    for (const auto& item : m_items) {
        const CRect area = vertical ? CRect(0, length, m_rcView.Width(), length + kMeasureExtent)
                                    : CRect(length, 0, length + kMeasureExtent, m_rcView.Height());
        // Measure leaves the item's rectangle in item->rect, and the next item starts behind it.
        // Items 100 and 80 wide with a gap of 10 start at 0 and 110 and bring the length to 200,
        // before the end gap is added.
        item->Measure(&dc, area, &GetDynNewsShared().images, fieldCount);
        length += (vertical ? item->rect.Height() : item->rect.Width()) + gap;
        lastHeight = item->rect.Height();
        if (item.get() == keep) m_nPos = length;
    }
    if (!m_items.empty()) length += kStripEndGap;
    if (oldFont) dc.SelectObject(oldFont);
    // An empty strip is one pixel long so that positions wrap.
    m_nLength = std::max(length, 1);
    // Centres the line in a horizontal view, going by the last item's height: a view 30 high and
    // an item 18 high give an offset of 6. PaintView applies it when copying, so the rectangles in
    // the strip still start at 0.
    m_nTextOffset = static_cast<short>(vertical ? 0 : (m_rcView.Height() - lastHeight) / 2);
    DrawStrip();
    if (running) StartScrollTimer();
    Invalidate(FALSE);
}

// Renders the whole strip into a new bitmap, as long as the strip and as wide or high as the view.
// If the view has no extent the old bitmap is gone and none replaces it; PaintView and
// DrawItemInStrip both check for that.
void CDynNewsWnd::DrawStrip() {
    const bool vertical = Settings().IsVertical();
    m_bmpStrip.DeleteObject();
    CClientDC screen(this);
    const int width = vertical ? m_rcView.Width() : m_nLength;
    const int height = vertical ? m_nLength : m_rcView.Height();
    if (width <= 0 || height <= 0) return;
    m_bmpStrip.CreateCompatibleBitmap(&screen, width, height);
    CDC strip;
    strip.CreateCompatibleDC(&screen);
    CBitmap* oldBitmap = strip.SelectObject(&m_bmpStrip);
    strip.FillSolidRect(0, 0, width, height, Settings().scrollBackground);
    CFont* oldFont = GetDynNewsShared().font.GetSafeHandle() ? strip.SelectObject(&GetDynNewsShared().font) : nullptr;
    strip.SetBkMode(TRANSPARENT);
    for (const auto& item : m_items) {
        item->Draw(&strip, item->rect, &GetDynNewsShared().images, Settings().textColour, vertical,
                   GetDynNewsFieldIds());
    }
    if (oldFont) strip.SelectObject(oldFont);
    // GDI lets a bitmap be selected into one device context at a time and does not delete a
    // selected one, so m_bmpStrip has to be released here before PaintView selects it or the next
    // DrawStrip deletes it.
    strip.SelectObject(oldBitmap);
}

// Repaints one item in the existing strip without a new layout, which only works while its
// rectangle is unchanged. It does not invalidate the window, so the new picture shows with the
// next paint.
void CDynNewsWnd::DrawItemInStrip(const DynNewsItem& item) {
    if (m_bmpStrip.GetSafeHandle() == HGDIOBJ()) return;
    CClientDC screen(this);
    CDC strip;
    strip.CreateCompatibleDC(&screen);
    CBitmap* oldBitmap = strip.SelectObject(&m_bmpStrip);
    strip.FillSolidRect(&item.rect, Settings().scrollBackground);
    CFont* oldFont = GetDynNewsShared().font.GetSafeHandle() ? strip.SelectObject(&GetDynNewsShared().font) : nullptr;
    strip.SetBkMode(TRANSPARENT);
    item.Draw(&strip, item.rect, &GetDynNewsShared().images, Settings().textColour, Settings().IsVertical(),
              GetDynNewsFieldIds());
    if (oldFont) strip.SelectObject(oldFont);
    strip.SelectObject(oldBitmap);
}

// Reports the background as erased, since PaintView fills the view itself; erasing first would
// make the scrolling text flicker.
BOOL CDynNewsWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CDynNewsWnd::OnPaint() {
    CPaintDC dc(this);
    const DynNewsShared& shared = GetDynNewsShared();
    if (IsFloating() && Settings().IsVertical() && shared.painterSet) {
        CRect client;
        GetClientRect(&client);
        RECT caption{0, 0, client.right - kTickerIconSize, kCaptionHeight};
        dc.FillSolidRect(&caption, GetSysColor(COLOR_BTNFACE));
        shared.captionPainter(&dc, &caption, TRUE);
    }
    PaintView(&dc);
}

// Builds the view in a memory bitmap and copies it to the window in one go, so no half-drawn state
// is seen.
void CDynNewsWnd::PaintView(CDC* dc) {
    const int width = m_rcView.Width();
    const int height = m_rcView.Height();
    if (width <= 0 || height <= 0) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(dc, width, height);
    CBitmap* oldPicture = memory.SelectObject(&picture);
    memory.FillSolidRect(0, 0, width, height, Settings().scrollBackground);
    if (m_bmpStrip.GetSafeHandle() != HGDIOBJ()) {
        CDC strip;
        strip.CreateCompatibleDC(dc);
        CBitmap* oldStrip = strip.SelectObject(&m_bmpStrip);
        const int position = std::clamp(m_nPos, 0, m_nLength);
        if (Settings().IsVertical()) {
            // The first copy runs to the end of the strip, the second goes on with its start. The
            // horizontal branch does the same: for a length of 500, position 450 and a view 300
            // wide, 50 pixels come from the end and 250 from the start. The second copy is at most
            // one strip long, and what is left of the view keeps the background.
            const int first = std::min(m_nLength - position, height);
            memory.BitBlt(0, 0, width, first, &strip, 0, position, SRCCOPY);
            if (first < height) memory.BitBlt(0, first, width, std::min(height - first, m_nLength), &strip, 0, 0, SRCCOPY);
        } else {
            const int first = std::min(m_nLength - position, width);
            memory.BitBlt(0, m_nTextOffset, first, height, &strip, position, 0, SRCCOPY);
            if (first < width) {
                memory.BitBlt(first, m_nTextOffset, std::min(width - first, m_nLength), height, &strip, 0, 0, SRCCOPY);
            }
        }
        strip.SelectObject(oldStrip);
    }
    // A horizontal floating ticker has no caption bar, so the icon is drawn over the text at the
    // left, within the square InCaptionArea treats as the handle for moving the window.
    if (IsFloating() && !Settings().IsVertical()) m_icons.Draw(&memory, 0, CPoint(0, 0), ILD_TRANSPARENT);
    dc->BitBlt(m_rcView.left, m_rcView.top, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldPicture);
}

// The pause timer fires once for each pause: it is killed here after it lets scrolling go on. The
// scroll timer keeps ticking during a pause, but Scroll then does not move the strip.
void CDynNewsWnd::OnTimer(UINT_PTR nIDEvent) {
    DynNewsShared& shared = GetDynNewsShared();
    if (nIDEvent == PauseTimerId()) {
        shared.paused = false;
        shared.scrollingAllowed = true;
        KillTimer(nIDEvent);
        return;
    }
    if (nIDEvent != ScrollTimerId() || !IsWindowVisible()) return;
    Scroll();
}

// One tick: move, test for a pause, look at the cursor. Moving comes first so that after a pause
// the strip has left the stopping edge before PauseAtEdge tests it again; in the other order the
// same item would stop it over and over.
void CDynNewsWnd::Scroll() {
    DynNewsShared& shared = GetDynNewsShared();
    const int step = Settings().step;
    if (shared.scrollingAllowed) {
        if (Settings().direction == DynNewsSettings::kTowardsStart) {
            m_nPos += step;
            if (m_nPos > m_nLength) m_nPos = 1;
        } else {
            m_nPos -= step;
            if (m_nPos < 1) m_nPos = m_nLength;
        }
    }
    if (!shared.paused && !Settings().IsVertical()) PauseAtEdge();
    TrackHover(true);
}

// Stops the horizontal strip when an item is about to reach the view's edge, for the configured
// number of seconds.
void CDynNewsWnd::PauseAtEdge() {
    const int step = Settings().step;
    const bool towardsStart = Settings().direction == DynNewsSettings::kTowardsStart;
    const int width = m_rcView.Width();
    const bool atEdge = std::any_of(m_items.begin(), m_items.end(), [&](const auto& item) {
        // True when the next step brings the item's left edge to the view's left edge or past it:
        // for an item at 120 and a step of 2, at positions 118 and 119. Each step of the strip
        // thus meets the range once.
        if (towardsStart) return item->rect.left - step <= m_nPos && m_nPos < item->rect.left;
        // Moving the other way, the item's right edge is compared with the view's: with a view 300
        // wide, an item ending at 420 and a step of 1, it matches at position 121, one pixel
        // before the item starts to leave.
        const int before = width + m_nPos - item->rect.right;
        return before > 0 && before <= step;
    });
    if (!atEdge) return;
    DynNewsShared& shared = GetDynNewsShared();
    shared.paused = true;
    shared.scrollingAllowed = false;
    SetTimer(PauseTimerId(), static_cast<UINT>(GetDynNewsPauseSeconds() * 1000));
}

// Holds the strip while the cursor is over an item and releases it afterwards. It runs on each
// scroll tick as well as on mouse moves, because a cursor that has left the window sends it no
// more moves and only the timer can then notice.
void CDynNewsWnd::TrackHover(bool fromTimer) {
    DynNewsShared& shared = GetDynNewsShared();
    CPoint cursor;
    GetCursorPos(&cursor);
    CPoint client = cursor;
    ScreenToClient(&client);
    const bool over = m_rcView.PtInRect(client) && CWnd::WindowFromPoint(cursor) == this && !InCaptionArea(client);
    if (over) {
        const int index = HitTest(client.x, client.y);
        if (index < 0) {
            // Between items the strip may run, but not while an edge pause lasts; the pause timer
            // ends that.
            shared.scrollingAllowed = !shared.paused;
            ::SetCursor(shared.arrowCursor);
        } else {
            shared.scrollingAllowed = false;
            ::SetCursor(shared.handCursor);
            m_rcHover = m_items[static_cast<std::size_t>(index)]->rect;
        }
        if (fromTimer && shared.scrollingAllowed) InvalidateRect(&m_rcView, FALSE);
        return;
    }
    // Off the view, only a tick releases the strip, and not during a pause, which would otherwise
    // be cut short by the cursor being elsewhere.
    if (!fromTimer || shared.paused) return;
    shared.scrollingAllowed = true;
    InvalidateRect(&m_rcView, FALSE);
}

int CDynNewsWnd::HitTest(int x, int y) const {
    const bool vertical = Settings().IsVertical();
    // Client points map to the strip as they are painted, the strip
    // continuing with its start where it ends inside the view.
    int along = vertical ? y - m_rcView.top + m_nPos : x - m_rcView.left + m_nPos;
    // One subtraction brings a point behind the strip's end back to its start: with length 500 and
    // position 450, a point 100 pixels into the view is 550 along and so 50.
    if (along >= m_nLength) along -= m_nLength;
    const int gap = Settings().gap;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const CRect& r = m_items[i]->rect;
        const bool hit = vertical ? along >= r.top && along < r.bottom - gap : along >= r.left && along < r.right - gap;
        if (hit) return static_cast<int>(i);
    }
    return -1;
}

// The area that moves a floating window: the bar beside the button when vertical, a square at the
// top left when horizontal. A docked ticker has none.
bool CDynNewsWnd::InCaptionArea(CPoint point) const {
    if (!IsFloating()) return false;
    CRect client;
    GetClientRect(&client);
    const CRect caption = Settings().IsVertical() ? CRect(0, 0, client.right - kButtonWidth, kCaptionHeight)
                                                  : CRect(0, 0, kCaptionSquare, kCaptionSquare);
    return caption.PtInRect(point) != FALSE;
}

void CDynNewsWnd::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
    if (InCaptionArea(point)) {
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_SIZEALL));
        return;
    }
    const int extent = Settings().IsVertical() ? m_rcView.Height() : m_rcView.Width();
    // A strip longer than the view leaves hovering to the scroll ticks; one that fits is also
    // checked on each move.
    if (m_nLength <= extent) {
        TrackHover(false);
    } else if (m_nTimer == 0) {
        ::SetCursor(GetDynNewsShared().arrowCursor);
    }
}

void CDynNewsWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (InCaptionArea(point)) {
        // Passing the press on as one on a title bar lets Windows run its own window move, though
        // the window has no caption.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        return;
    }
    (void)nFlags;
    TrackPress(point);
}

// The press runs its own loop; the release ends it there.
void CDynNewsWnd::OnLButtonUp(UINT, CPoint) {}

// Runs its own message loop from press to release. Escape or the right button's release ends it
// without opening an item. Other messages are still dispatched, so timers and painting go on
// during the press.
void CDynNewsWnd::TrackPress(CPoint point) {
    const DWORD pressTime = static_cast<DWORD>(GetMessageTime());
    const bool vertical = Settings().IsVertical();
    const bool dragToScroll = Settings().dragToScroll != 0;
    // Taken before StopScrollTimer clears the flag, so the scrolling can be resumed after the
    // loop.
    const bool wasRunning = m_bScrolling;
    const int pressed = vertical ? point.y : point.x;
    const int extent = vertical ? m_rcView.Height() : m_rcView.Width();
    int origin = 0;
    if (dragToScroll) {
        StopScrollTimer();
        // The sum of cursor and strip position stays constant while dragging, so the text follows
        // the cursor. Pressing at 80 with position 40 gives 120; dragging to 150 gives -30, which
        // wraps to 470 for a length of 500.
        origin = m_nLength > extent ? pressed + m_nPos : 0;
        Invalidate(FALSE);
    }
    SetCapture();
    CPoint last = point;
    bool released = false;
    DWORD releaseTime = pressTime;
    MSG msg;
    while (true) {
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            // The quit belongs to the loop outside.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            last = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            const bool leftOnly = (msg.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON;
            if (leftOnly && dragToScroll && m_nLength > 0) {
                m_nPos = WrapPosition(origin - (vertical ? last.y : last.x), m_nLength);
                Invalidate(FALSE);
                UpdateWindow();
            }
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONUP) break;
        if (msg.message == WM_LBUTTONUP) {
            released = true;
            releaseTime = msg.time;
            last = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ReleaseCapture();
    if (wasRunning) StartScrollTimer();
    const int moved = (vertical ? last.y : last.x) - pressed;
    if (last != point) {
        // The drag also sets the direction for further scrolling: right or down means towards the
        // end, left or up towards the start. A move purely across the strip counts as towards the
        // end when horizontal and towards the start when vertical.
        const bool towardsEnd = vertical ? moved > 0 : moved >= 0;
        Settings().direction = towardsEnd ? DynNewsSettings::kTowardsEnd : DynNewsSettings::kTowardsStart;
    }
    if (released) FinishPress(last, pressTime, releaseTime, dragToScroll);
}

// Opens the item under the release point. With click mode 0 only every second release gets that
// far, the toggle being shared between tickers. With drag scrolling on, a press of 100 ms or more
// counts as a drag and opens nothing, while one of 60 ms still opens the item.
void CDynNewsWnd::FinishPress(CPoint point, DWORD pressTime, DWORD releaseTime, bool dragged) {
    DynNewsShared& shared = GetDynNewsShared();
    if (Settings().clickMode == 0) {
        shared.clickToggle = !shared.clickToggle;
        if (shared.clickToggle) return;
    }
    if (dragged && releaseTime - pressTime >= kDragOpensNothingMs) return;
    const int index = HitTest(point.x, point.y);
    if (index < 0) return;
    m_items[static_cast<std::size_t>(index)]->Activate(shared.mainWindow, IsFloating());
}

void CDynNewsWnd::OnRButtonDown(UINT, CPoint) { ShowMenu(); }

void CDynNewsWnd::OnMenuButton() { ShowMenu(); }

// Completes the first popup of the menu resource with the switches, the fields and the pending
// announcements, so check marks show the state at this moment. The popup about the main window is
// offered only while floating.
void CDynNewsWnd::ShowMenu() {
    CMenu resource;
    if (!resource.LoadMenu(kTickerMenu)) return;
    CMenu* menu = resource.GetSubMenu(0);
    if (menu == nullptr) return;
    if (!IsFloating()) menu->RemoveMenu(kMainWindowPopup, MF_BYPOSITION);
    menu->AppendMenu(MF_SEPARATOR);
    for (const TickerSwitch& item : kTickerSwitches) {
        menu->AppendMenu(MF_STRING | (IsSwitchOn(item.command) ? MF_CHECKED : MF_UNCHECKED), item.command, item.text);
    }
    AppendFieldMenu(*menu);
    CMenu announcements;
    if (!m_pending.empty() && announcements.CreatePopupMenu()) {
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            // The command carries the index into m_pending, which OnMenuCommand subtracts again.
            announcements.AppendMenu(MF_STRING, kAnnouncementCommand + i, m_pending[i].record.Title());
        }
        menu->AppendMenu(MF_POPUP, static_cast<UINT_PTR>(announcements.Detach().value), kAnnouncementPopup);
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CDynNewsWnd::OnMenuCommand(UINT nID) {
    CWnd* main = GetDynNewsShared().mainWindow;
    // Checked against the current size, as m_pending may have changed since the menu was built.
    // Opening an announcement changes no setting, so it returns before the save at the end.
    if (nID >= kAnnouncementCommand && nID < kAnnouncementCommand + m_pending.size()) {
        OpenTickerAnnouncement(main, m_pending[nID - kAnnouncementCommand]);
        return;
    }
    DynNewsSettings& settings = Settings();
    switch (nID) {
        case kCmdActivateMain: ActivateDynNewsMainWindow(main); break;
        case kCmdHideMain:
            if (main) {
                main->ShowWindow(SW_MINIMIZE);
                main->ShowWindow(SW_HIDE);
            }
            break;
        case kCmdCloseMain:
            if (main) main->PostMessage(WM_CLOSE);
            break;
        case kCmdToggleCustom: ToggleSource(DynNewsSettings::kShowCustom); break;
        case kCmdAnnouncements: ToggleSource(DynNewsSettings::kShowAnnouncements); break;
        case kCmdToggleBlock: ToggleSource(DynNewsSettings::kShowBlock); break;
        case kCmdToggleStored:
            settings.Toggle(DynNewsSettings::kToggledOnly);
            NotifySourcesChanged();
            break;
        case kCmdFloating: ToggleFloating(); break;
        case kCmdSettings:
            if (RunNamedDialog(ClassRole::kTickerAppearance, this) == IDOK) FitToAppearance();
            break;
        case kCmdOrientation:
            // The old orientation bits are cleared before the new one is set, so the two never
            // stand together. A floating window then changes height: with a line of 18, to 72 when
            // vertical and 18 when horizontal.
            settings.flags = static_cast<WORD>((settings.flags & ~DynNewsSettings::kOrientationMask) |
                                               (settings.IsVertical() ? DynNewsSettings::kHorizontal
                                                                      : DynNewsSettings::kVertical));
            if (IsFloating())
                FitFloatingHeight(GetDynNewsLineHeight(this) * (settings.IsVertical() ? kFloatingLines : 1));
            // Sent by hand because a docked ticker keeps its size and would get no WM_SIZE, yet
            // view, button and strip depend on the orientation.
            SendMessage(WM_SIZE);
            break;
        default:
            if (nID >= kCmdFirstField && nID <= kCmdLastField && ToggleDynNewsFieldId(nID)) {
                for (const auto& item : m_items) {
                    // Stock items get a placeholder for the field, so there is an entry to show
                    // until a value arrives; values already there are kept.
                    if (item->stock != nullptr && !item->fields.count(nID)) item->fields[nID] = DynNewsItem::kNoValue;
                }
                Relayout(CentreItem());
            }
            break;
    }
    SaveDynNewsSettings();
}

// The block's stocks come back from the main window's block chooser.
void CDynNewsWnd::ToggleSource(WORD source) {
    DynNewsSettings& settings = Settings();
    settings.Toggle(source);
    CWnd* main = GetDynNewsShared().mainWindow;
    // Switching the block on needs the user's choice first, so the main window gets this ticker's
    // pointer and the items are not rebuilt here. In the other cases the items can be rebuilt at
    // once.
    if (source == DynNewsSettings::kShowBlock && settings.Shows(source)) {
        if (main) main->SendMessage(g_msgCompileData, kChooseBlock, reinterpret_cast<LPARAM>(this));
    } else {
        RebuildItems();
        Relayout();
    }
    NotifySourcesChanged();
}

void CDynNewsWnd::NotifySourcesChanged() {
    CWnd* main = GetDynNewsShared().mainWindow;
    if (main) main->SendMessage(g_msgCompileData, kSourcesChanged, 0);
}

// A docked ticker floats as a topmost window with a sizing border, one
// line (four when vertical) tall; a floating one goes back into its first
// owner, which lays itself out again with or without it.
void CDynNewsWnd::ToggleFloating() {
    DynNewsShared& shared = GetDynNewsShared();
    CWnd* owner = shared.firstOwner;
    if (owner == nullptr || !::IsWindow(owner->m_hWnd)) return;
    DynNewsSettings& settings = Settings();
    if (IsFloating()) {
        // Cleared before the window is moved, so OnWindowPosChanged does not overwrite the stored
        // floating place with the docked one.
        settings.flags = static_cast<WORD>(settings.flags & ~DynNewsSettings::kFloating);
        ModifyStyle(WS_POPUP | WS_THICKFRAME, WS_CHILD);
        ModifyStyleEx(WS_EX_TOPMOST, 0);
        SetParent(owner);
        ShowWindow(SW_SHOW);
        LayOutOwner(*owner);
        ActivateDynNewsMainWindow(shared.mainWindow);
        return;
    }
    const std::int32_t* stored = settings.floatingRect;
    const bool placed = !CRect(stored[0], stored[1], stored[2], stored[3]).IsRectNull();
    CRect rect;
    if (placed) {
        // Copied before the floating flag is set: from then on each move or resize makes
        // OnWindowPosChanged write to the very array stored points to. Only the top left corner is
        // reused; height and width are set anew below.
        rect = CRect(stored[0], stored[1], stored[2], stored[3]);
    } else {
        GetWindowRect(&rect);
    }
    rect.bottom = rect.top + GetDynNewsLineHeight(this) * (settings.IsVertical() ? kFloatingLines : 1);
    rect.right = rect.left + kFloatingWidth;
    settings.flags = static_cast<WORD>(settings.flags | DynNewsSettings::kFloating);
    // Sized first: the screen makes a window of the size it has when it
    // leaves its owner.
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyStyle(WS_CHILD, WS_POPUP | WS_THICKFRAME);
    SetParent(nullptr);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    // A rectangle of four zeros means the ticker has no stored floating place yet, so it is
    // centred instead of staying over its docked position.
    if (!placed) CenterWindow();
    SendMessage(WM_SIZE);
    SetForegroundWindow();
    LayOutOwner(*owner);
}

// Makes the owner arrange its children again by sending it a WM_SIZE with its present client size,
// since gaining or losing the ticker does not resize it.
void CDynNewsWnd::LayOutOwner(CWnd& owner) {
    CRect client;
    owner.GetClientRect(&client);
    owner.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

// Keeps the top left corner and sets the height, widening a window narrower than
// kMinFloatingWidth.
void CDynNewsWnd::FitFloatingHeight(int height) {
    CRect rect;
    GetWindowRect(&rect);
    rect.bottom = rect.top + height;
    rect.right = rect.left + std::max(rect.Width(), kMinFloatingWidth);
    MoveWindow(&rect);
}

// A floating ticker keeps at least one line of the new font (a horizontal
// one exactly one); the strip is measured again.
void CDynNewsWnd::FitToAppearance() {
    if (IsFloating()) {
        CRect rect;
        GetWindowRect(&rect);
        const int line = GetDynNewsLineHeight(this);
        FitFloatingHeight(Settings().IsVertical() ? std::max(rect.Height(), line) : line);
    }
    // Needed even after the resize above: if the new font leaves the window size as it was, no
    // WM_SIZE comes and the strip would keep its old picture.
    Relayout(CentreItem());
}
