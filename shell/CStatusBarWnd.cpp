/*
 * Draws and runs the status strip: index quotes, a market breadth gauge, connection and prompt
 * icons, the clock and a caption. Relayout works out one rectangle per area, and painting, repaint
 * requests and mouse handling share those rectangles, so a change of layout has to go through it.
 * ShowIndexTickers feeds answers into the index data and the gauge, and the data's change listener
 * invalidates the index area. Painting measures the index groups, so it can itself ask for a new
 * layout. One timer drives the clock, another rotates the indexes, and both end in OnDestroy
 * before the object deletes itself.
 */
#include "shell/CStatusBarWnd.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <ctime>

#include "comm/ChannelServerSwitch.h"
#include "comm/CommDataManager.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "messages/StartupColours.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CKxDocManager.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/MarketCommandApi.h"
#include "shell/NewsTickerApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PromptListApi.h"
#include "shell/StatusIndexRequestApi.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CGifAnimStatic.h"
#include "widgets/CMemDC.h"
#include "widgets/CZelMenu.h"
#include "widgets/DataTipApi.h"

namespace {

// Any value but 0 shows the switch at the left end. The value also counts as pixels:
// FlipHypertextSize adds it to the line height for the large size.
constexpr LPCTSTR kHypertextOption = "是否使用超文本状态条_资讯浏览";
constexpr LPCTSTR kHypertextMaxOption = "是否使用超文本状态条_资讯浏览_MAX";
constexpr int kSwitchWidth = 52;
constexpr int kTickerTop = 4;
constexpr int kTickerBottomMargin = 5;
constexpr int kStatusTextColourItem = 75;
constexpr int kIconStep = 19;
constexpr int kIconSize = 16;  // pixels, not a packet
// Room for the connection icon and the prompt icon beside it, so that a
// click on the prompt icon reaches the prompt list.
constexpr int kIconAreaWidth = 2 + kIconStep + kIconSize + 1;
// The time "HH:MM:SS" has eight letters; the ninth leaves a margin round the centred text.
constexpr int kClockLetters = 9;
constexpr UINT kSharedImages = 28601;
constexpr COLORREF kSharedImageMask = RGB(0, 128, 128);
constexpr COLORREF kProgressColour = RGB(129, 129, 129);
constexpr int kImageOffline = 73;
constexpr int kImageConnected = 71;
constexpr int kImageReceiving = 72;
constexpr int kImagePartlyConnected = 104;
constexpr int kImageMessages = 9;
constexpr int kImageSwitch = 56;
constexpr UINT kAlarmListCommand = 29814;
constexpr UINT kConnectionSettingsCommand = 30022;
// The page frame's own log-in again (连接到行情...).
constexpr UINT kReconnectCommand = 30004;
constexpr WPARAM kOpenStockDrag = 0x1000;
constexpr int kQuotePageType = -1;

struct IconTip {
    const char* title;
    const char* text;
};
// Indexed by the number IconAt returns, which also takes its upper bound from this table, so the
// order must follow the icons on screen. A null text is replaced by the live connection status in
// OnMouseMove.
constexpr IconTip kIconTips[] = {
    {"连接/断开", nullptr},
    {"信息提示", "鼠标单击图标，打开信息提示列表。"},
    {"预警", "鼠标单击图标，打开当前预警信息。"},
};

// The list is made at the first call and then shared by later ones, so callers must not delete it.
CImageList* SharedStatusImages() {
    static CImageList* images = MakeResourceImageList(kSharedImages, kIconSize, 0, kSharedImageMask);
    return images;
}

// Black stands in when the colour table has no such item.
COLORREF StatusTextColour() {
    ColorItem* item = GetPublicData()->GetColorItem(kStatusTextColourItem);
    return item != nullptr ? item->GetColor() : RGB(0, 0, 0);
}

// Read from the options file at each call, so a value written by FlipHypertextSize shows at the
// next paint without a cached copy to refresh.
int HypertextOption(LPCTSTR key) {
    return IniReadInt(kOptionsSection, key, 0, GetOptionsFilePath());
}

// The bitmap keeps its own size and is not stretched. One wider than the area sticks out on both
// sides: 60 pixels in an area of 52 start at (52 - 60) / 2 = -4.
void DrawCentredBitmap(CDC* pDC, CBitmap& bitmap, const CRect& area) {
    BITMAP size{};
    bitmap.GetBitmap(&size);
    CDC source;
    source.CreateCompatibleDC(pDC);
    const HGDIOBJ old = source.SelectObject(bitmap.m_hObject);
    pDC->BitBlt(area.left + (area.Width() - size.bmWidth) / 2, area.top + (area.Height() - size.bmHeight) / 2,
                size.bmWidth, size.bmHeight, &source, 0, 0, SRCCOPY);
    // The old bitmap goes back in before the memory context is destroyed, because a bitmap still
    // selected into a context cannot be freed by its owner.
    source.SelectObject(old);
}

// Both edges get the same colour, which makes a flat one-pixel frame instead of a raised or sunken
// one.
void FrameStatusArea(CDC* pDC, const CRect& area) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(&area, shadow, shadow);
}

}  // namespace

IMPLEMENT_DYNCREATE(CStatusBarWnd, CWnd)

BEGIN_MESSAGE_MAP(CStatusBarWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    ON_WM_GETDLGCODE()
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CStatusBarWnd::OnCompileData)
END_MESSAGE_MAP()

CStatusBarWnd::CStatusBarWnd(BYTE mode) : m_nMode(mode), m_data(std::make_unique<StatusIndexData>()) {
    // The listener keeps a bare pointer to the window; this holds because the window owns the
    // data. Changes that come before the window is created are dropped by InvalidateIndexArea.
    m_data->SetChangeListener([this] { InvalidateIndexArea(); });
}

CStatusBarWnd::~CStatusBarWnd() = default;

BOOL CStatusBarWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Without CS_DBLCLKS Windows sends the window no double clicks, and OnLButtonDblClk would not
    // run.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    return CWnd::PreCreateWindow(cs);
}

// The object goes with its window, so it has to be created with new, and nobody may use or delete
// it after the window is destroyed.
void CStatusBarWnd::PostNcDestroy() { delete this; }

int CStatusBarWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    SetWindowText("离线状态");
    // The clock and the caption belong to the main frame's strip; index rotation and the pictures
    // are set up in any mode.
    if (m_nMode == kMainFrameMode) {
        m_nClockTimer = SetTimer(ClockTimerId(), 1000, nullptr);
        if (const plat::AppProfile* profile = GetApplicationProfile())
            m_strCaption = profile->GetProfileString("CLIENT_TITLE", "状态条", "");
    }
    int interval = m_data->RotationInterval();
    // 0 means no rotation and stays 0. Any other interval under a second becomes two seconds, so
    // 500 turns into 2000 while 1000 is kept.
    if (interval != 0 && interval < 1000) interval = 2000;
    // The corrected value is written back because the settings dialog later takes its seconds from
    // the data, not from the timer.
    m_data->SetRotationInterval(interval);
    if (interval != 0) m_nRotationTimer = SetTimer(RotationTimerId(), static_cast<UINT>(interval), nullptr);
    StartAnimation();
    // A picture left without a handle is no error: DrawSwitchAndCaption then draws an icon of the
    // shared list.
    const CString settings = GetAppPath(kPathSetting);
    LoadBmpFile(&m_bmpLarge, settings + "status_InfoMax.bmp", nullptr);
    LoadBmpFile(&m_bmpSmall, settings + "status_InfoMin.bmp", nullptr);
    return 0;
}

// Puts the animation of "home.gif" over the left end of the strip, if the settings folder has one.
// While m_pAnimation is set, OnPaint leaves the switch and the caption out. With letters 8 pixels
// wide its right edge lies at 7 * 8 + 4 = 60.
void CStatusBarWnd::StartAnimation() {
    const CString path = GetAppPath(kPathSetting) + "home.gif";
    if (!plat::PathExists(path.GetString())) return;
    CRect client;
    GetClientRect(&client);
    const CRect place(client.left + 2, client.top + 5, 7 * LetterWidth() + 4, client.bottom + 1);
    m_pAnimation = std::make_unique<CGifAnimStatic>();
    // A control that could not be created is dropped at once, so that OnPaint goes on drawing the
    // switch and caption in its place.
    if (!m_pAnimation->Create("", WS_CHILD | WS_VISIBLE, place, this, 0xFFFF)) {
        m_pAnimation.reset();
        return;
    }
    if (m_pAnimation->LoadFile(path)) m_pAnimation->Draw();
}

// The width of "A" in the ticker font is the unit for the caption, the clock and the animation. It
// needs an existing window, since it measures on the window's own device context.
int CStatusBarWnd::LetterWidth() {
    CClientDC dc(this);
    CFont* font = StatusIndexData::TickerFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    const int width = dc.GetTextExtent(CString("A")).cx;
    if (old != nullptr) dc.SelectObject(old);
    return width;
}

void CStatusBarWnd::OnSize(UINT, int, int) {
    Relayout();
}

// Lays the switch, caption and index area out from the left, the clock and icons from the right,
// and gives the news ticker what remains. It does nothing before the window exists or outside the
// main frame mode, which leaves the rectangles as they were.
void CStatusBarWnd::Relayout() {
    if (m_nMode != kMainFrameMode || m_hWnd == nullptr) return;
    CRect r;
    GetClientRect(&r);
    r.top += 2;
    r.bottom += 1;
    const int cx = LetterWidth();
    const int switchWidth = HypertextOption(kHypertextOption) != 0 ? kSwitchWidth : 0;
    if (m_strCaption.IsEmpty()) {
        m_rcCaption.SetRectEmpty();
        m_rcSwitch = CRect(r.left, r.top, r.left + switchWidth, r.bottom);
    } else {
        // The caption first spans the switch as well, then its left edge moves past it. With 10
        // letters of 8 pixels and a switch of 52, the whole runs from 0 to 136, the switch to 52
        // and the caption from there.
        m_rcCaption = CRect(r.left, r.top, r.left + m_strCaption.GetLength() * cx + switchWidth + 4, r.bottom);
        m_rcSwitch.SetRectEmpty();
        if (switchWidth != 0) {
            m_rcSwitch = CRect(m_rcCaption.left, r.top, m_rcCaption.left + switchWidth, r.bottom);
            m_rcCaption.left += switchWidth;
        }
    }
    // The two widths add up to the left edge because the client area starts at 0. The right edge
    // is the end of the last group, which is why OnPaint calls for a new layout when the groups
    // move.
    m_rcIndex = CRect(m_rcCaption.Width() + m_rcSwitch.Width(), r.top - 2, m_data->GroupEnd(3), r.bottom);
    const bool tickerShown = IsNewsTickerShown();
    m_rcBreadth = tickerShown ? CRect()
                              : CRect(m_rcIndex.right, r.top + 3, m_rcIndex.right + MarketBreadth::kGaugeWidth + 1,
                                      r.bottom);
    // In a strip 1000 pixels wide with letters of 8, the clock starts at 1000 - 72 = 928, the
    // icons run from 890 to 927 and the news ticker ends at 888.
    m_rcTime = CRect(r.right - kClockLetters * cx, r.top - 3, r.right, r.bottom);
    m_rcIcon = CRect(m_rcTime.left - kIconAreaWidth, r.top + 1, m_rcTime.left - 1, r.bottom);
    // With the first group hidden the ticker takes over the index area and starts right after the
    // switch and caption.
    const int tickerLeft = m_data->IsShown(0) ? m_rcIndex.right : m_rcCaption.Width() + m_rcSwitch.Width();
    m_rcTicker = CRect(tickerLeft, kTickerTop, m_rcIcon.left - 2, r.bottom - kTickerBottomMargin);
    // The program's one news ticker may sit in another window; it is moved only while it is a
    // child of this one, as the coordinates are this window's.
    CWnd* ticker = ProgramNewsTicker();
    if (ticker != nullptr && ticker->GetParent() == this) ticker->MoveWindow(&m_rcTicker);
    Invalidate(FALSE);
}

// Reports the background as erased. OnPaint fills the whole client area itself, and erasing first
// would make the strip flicker.
BOOL CStatusBarWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CStatusBarWnd::OnPaint() {
    // Made before the mode is tested: constructing it validates the update region, without which
    // Windows would send WM_PAINT again and again.
    CPaintDC paint(this);
    if (m_nMode != kMainFrameMode) return;
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(&client, StatusBarFaceColour);
    CFont* font = StatusIndexData::TickerFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;

    // The tickers may reach up to the icons; their groups' ends lay the
    // index area out.
    RECT tickers{m_rcIndex.left, m_rcIndex.top, m_rcIcon.left, m_rcIndex.bottom};
    m_data->DrawCells(&dc, &tickers, FALSE);
    // DrawCells gets the rectangle by pointer, and its left edge is read back as an answer:
    // anything but 0 asks for a new layout. That waits until the end, because Relayout changes the
    // rectangles which the drawing below still uses.
    const bool moved = tickers.left != 0;
    DrawGroupFrames(&dc);
    DrawConnectionIcon(&dc);
    DrawClock(&dc);
    if (!m_pAnimation) DrawSwitchAndCaption(&dc);
    if (old != nullptr) dc.SelectObject(old);
    if (moved) Relayout();
}

// Frames the leading groups up to the first hidden one, then the free stretch up to the icons, and
// last the breadth gauge if there is room for it.
void CStatusBarWnd::DrawGroupFrames(CDC* pDC) {
    const int top = 3;
    // For a client height of 24 the index area is 25 high, as Relayout adds a pixel at the bottom,
    // and the frames run from 3 to 24.
    const int bottom = top + m_rcIndex.Height() - 4;
    int left = m_rcIndex.left;
    for (int group = 0; group < StatusIndexData::kSlots && m_data->IsShown(group); ++group) {
        const int end = m_data->GroupEnd(group);
        FrameStatusArea(pDC, CRect(left, top, end - 1, bottom));
        left = end;
    }
    // Groups 2 and 3 need the room of the gauge, so with either of them shown the free stretch
    // reaches up to the icons and no gauge is drawn.
    const bool manyIndexes = m_data->IsShown(2) || m_data->IsShown(3);
    const int gap = manyIndexes ? 0 : MarketBreadth::kGaugeWidth + 4 + (IsNewsTickerChild() ? 2 : 0);
    FrameStatusArea(pDC, CRect(m_data->GroupEnd(3) + 1, top, m_rcIcon.left - 1 - gap, bottom));
    // The gauge's rectangle is still the earlier one here. For a shown news ticker Relayout has
    // left it empty, with a right edge of 0, so any group end of 0 or more returns at this point.
    if (manyIndexes || m_data->GroupEnd(2) >= m_rcBreadth.right) return;
    // The final place beside the icons is stored in the member, so that InvalidateIndexArea
    // repaints the gauge where it was drawn.
    m_rcBreadth.left = m_rcIcon.left - MarketBreadth::kGaugeWidth - 4;
    m_rcBreadth.right = m_rcBreadth.left + MarketBreadth::kGaugeWidth + 1;
    m_breadth.Draw(pDC, m_rcBreadth);
    FrameStatusArea(pDC, CRect(m_rcBreadth.left, top, m_rcBreadth.right, bottom));
}

int CStatusBarWnd::ConnectionImage() const {
    int configured = 0;
    const int connected = GetCommDataManager().CountConnected(&configured);
    if (connected == 0) return kImageOffline;
    if (m_fProgress > 0 && m_fProgress != 1.0F)
        return static_cast<int>(m_fProgress * 10) % 2 != 0 ? kImageConnected : kImageReceiving;
    return configured > 0 ? kImagePartlyConnected : kImageConnected;
}

// The icons stand kIconStep apart, the same step by which IconAt turns a point back into an icon;
// both have to change together.
void CStatusBarWnd::DrawConnectionIcon(CDC* pDC) {
    CImageList* images = SharedStatusImages();
    const int y = m_rcIcon.top + (m_rcIcon.Height() - kIconSize) / 2;
    images->Draw(pDC, ConnectionImage(), CPoint(m_rcIcon.left + 2, y), ILD_TRANSPARENT);
    images->Draw(pDC, kImageMessages, CPoint(m_rcIcon.left + 2 + kIconStep, y), ILD_TRANSPARENT);
    FrameStatusArea(pDC, m_rcIcon);
}

// The order matters: white field, progress bar over it, then the time, which would otherwise be
// hidden. At a fraction of 0.5 a clock 72 pixels wide gets a bar of 36; a negative fraction leaves
// the bar at full width.
void CStatusBarWnd::DrawClock(CDC* pDC) {
    CRect clock = m_rcTime;
    clock.top = 0;
    pDC->FillSolidRect(&clock, RGB(255, 255, 255));
    CRect bar = clock;
    if (m_fProgress >= 0) bar.right = bar.left + static_cast<int>(m_fProgress * static_cast<float>(clock.Width()));
    pDC->FillSolidRect(&bar, kProgressColour);
    pDC->DrawText(m_strTime, &clock, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    FrameStatusArea(pDC, clock);
}

void CStatusBarWnd::DrawSwitchAndCaption(CDC* pDC) {
    // Relayout leaves this rectangle empty while the option for the switch is 0.
    if (!m_rcSwitch.IsRectEmpty()) {
        CBitmap& picture = HypertextOption(kHypertextMaxOption) != 0 ? m_bmpLarge : m_bmpSmall;
        if (picture.m_hObject != nullptr) {
            DrawCentredBitmap(pDC, picture, m_rcSwitch);
        } else {
            const CPoint at(m_rcSwitch.left + (m_rcSwitch.Width() - kIconSize) / 2,
                            m_rcSwitch.top + (m_rcSwitch.Height() - kIconSize) / 2);
            SharedStatusImages()->Draw(pDC, kImageSwitch, at, ILD_TRANSPARENT);
        }
    }
    CRect caption = m_rcCaption;
    caption.InflateRect(1, 0);
    pDC->SetTextColor(StatusTextColour());
    pDC->DrawText(m_strCaption, &caption, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

// A stored id of 0 means that the timer is not running, so an event numbered 0 matches neither
// branch.
void CStatusBarWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == m_nClockTimer && m_nClockTimer != 0) {
        TickClock();
    } else if (nIDEvent == m_nRotationTimer && m_nRotationTimer != 0) {
        m_data->AdvanceRotation(-1);
    }
}

// Besides the time, the icons are repainted every second: the connection image is worked out only
// while painting, so this brings a lost or regained connection to the screen.
void CStatusBarWnd::TickClock() {
    const std::tm now = plat::Clock::LocalTime();
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &now);
    m_strTime = text;
    InvalidateRect(&m_rcTime, FALSE);
    InvalidateRect(&m_rcIcon, FALSE);
    FollowMarketClass();
}

// A page of another market class has its bars take that class's sizes.
void CStatusBarWnd::FollowMarketClass() {
    // A class of 0 changes nothing and is not remembered, so returning to the class seen before
    // does not resize the bars again.
    const int marketClass = ResolveMarketType(-1);
    if (marketClass == 0 || marketClass == m_lastMarketClass) return;
    if (auto* host = dynamic_cast<FrameBarHost*>(GetActiveChildFrame())) {
        FrameBarTable& bars = host->GetBarTable();
        for (const UINT id : bars.Ids()) bars.Find(id)->OnMarketChanged(marketClass);
    }
    // Remembered even when the active frame has no bars, so a change is handled once and not at
    // every tick of the clock.
    m_lastMarketClass = marketClass;
}

void CStatusBarWnd::SetProgress(float fraction) {
    // Every answer reports its fraction: only a change repaints.
    if (fraction == m_fProgress) return;
    // Stored before the window is checked, so a fraction reported early still shows in the first
    // paint.
    m_fProgress = fraction;
    if (m_rcIcon.IsRectEmpty() || m_hWnd == nullptr) return;
    CRect third = m_rcIcon;
    third.right = third.left + third.Width() / 3;
    InvalidateRect(&third, FALSE);
    InvalidateRect(&m_rcTime, FALSE);
}

// Takes one answer with index records and breadth figures. The record count comes from the packet,
// so it is checked against the packet's length before anything is read; if the records do not fit,
// none of them is used. The breadth gauge gets the same answer in either case and repaints only
// when it reports a change.
void CStatusBarWnd::ShowIndexTickers(const void* packet, int length) {
    const PacketReader answer(packet, length);
    const int count = answer.Count();
    if (count > 0 && answer.HoldsEntries(indextickerlayout::kRecordsAt, count, sizeof(IndexTickerRecord))) {
        for (int i = 0; i < count; ++i) {
            const std::size_t at =
                indextickerlayout::kRecordsAt + sizeof(IndexTickerRecord) * static_cast<std::size_t>(i);
            const StockCode code = answer.CodeAt(at);
            // The last price, volume and amount and the six values after them.
            int quote[StatusIndexEntry::kQuoteValues];
            // The nine values are copied as one block from the field "last" to the end of the
            // record. The check stops the build if a changed record no longer matches the array.
            static_assert(sizeof quote == sizeof(IndexTickerRecord) - offsetof(IndexTickerRecord, last));
            answer.Copy(at + offsetof(IndexTickerRecord, last), quote, sizeof quote);
            m_data->UpdateTickerEntry(&code, quote);
        }
    }
    if (m_breadth.Update(answer)) InvalidateIndexArea();
}

// Also the target of the data's change listener, so it must cope with being called before the
// window exists.
void CStatusBarWnd::InvalidateIndexArea() {
    if (m_hWnd == nullptr) return;
    InvalidateRect(&m_rcIndex, FALSE);
    InvalidateRect(&m_rcBreadth, FALSE);
}

bool CStatusBarWnd::IsNewsTickerChild() const {
    const CWnd* ticker = ProgramNewsTicker();
    return ticker != nullptr && ticker->GetSafeHwnd() && ticker->GetParent() == this && ticker->IsWindowVisible();
}

// Groups 2 and 3 cover the ticker's place, so a visible ticker counts as shown only while both are
// hidden.
bool CStatusBarWnd::IsNewsTickerShown() const {
    return IsNewsTickerChild() && !m_data->IsShown(2) && !m_data->IsShown(3);
}

// Returns the icon under the point, or -1 for the gaps and anything outside. An offset of 20 gives
// icon 1 with 1 pixel left over, a hit; an offset of 17 gives icon 0 with 17 left over, past its
// 16 pixels, so -1.
int CStatusBarWnd::IconAt(CPoint point) const {
    if (!m_rcIcon.PtInRect(point)) return -1;
    const int offset = point.x - m_rcIcon.left;
    const int icon = offset / kIconStep;
    return offset - icon * kIconStep < kIconSize && icon < static_cast<int>(std::size(kIconTips)) ? icon : -1;
}

// Only the index names are tested here; m_rcCaption plays no part. The device context is for the
// hit test, which gives -1 when no name lies under the point.
bool CStatusBarWnd::IsOnNameOrCaption(CPoint point) {
    CClientDC dc(this);
    return m_data->HitTestName(&dc, m_rcIndex, point) != -1;
}

void CStatusBarWnd::OnMouseMove(UINT, CPoint point) {
    const int icon = IconAt(point);
    if (icon < 0 || IsOnNameOrCaption(point)) return;
    // The tip's corner lies 3 pixels above the icon area, at the icon's own step, and is turned
    // into screen coordinates before it is handed on.
    CPoint corner(m_rcIcon.left + icon * kIconStep, m_rcIcon.top - 3);
    ClientToScreen(&corner);
    const IconTip& tip = kIconTips[icon];
    const CString text = tip.text != nullptr ? CString(tip.text) : GetCommDataManager().GetStatusText();
    ShowDataTip(corner.x, corner.y, tip.title, text, 0, this, FALSE);
}

void CStatusBarWnd::OnLButtonDown(UINT, CPoint point) {
    PageFrame* frame = GetActiveChildFrame();
    // With an active page, a click on the switch or caption ends here. Without one it is treated
    // like a click anywhere else on the strip.
    if (frame != nullptr) {
        if (m_rcSwitch.PtInRect(point)) FlipHypertextSize();
        if (m_rcCaption.PtInRect(point) || m_rcSwitch.PtInRect(point)) return;
    }
    const int icon = IconAt(point);
    // The connection menu opens even without a page and greys what needs one, whereas the alarm
    // list is a command to the page's frame and is skipped then.
    if (icon == 0) RunConnectionMenu(frame, point);
    if (icon == 1) RunPromptList(this);
    if (icon == 2 && frame != nullptr) frame->GetFrameWnd()->SendMessage(WM_COMMAND, kAlarmListCommand, 0);
    if (!IsOnNameOrCaption(point)) Default();
}

// Shows the channel menu at the click and carries the choice out itself. The frame may be null:
// the two commands that are sent to it are greyed out, and tested again after the choice.
void CStatusBarWnd::RunConnectionMenu(PageFrame* frame, CPoint point) {
    CommDataManager& manager = GetCommDataManager();
    CMenu channels;
    manager.BuildChannelMenu(&channels, 0, TRUE);
    if (channels.m_hMenu == nullptr) return;
    if (frame == nullptr) {
        channels.EnableMenuItem(CommDataManager::kSettingsCommand, MF_BYCOMMAND | MF_GRAYED);
        channels.EnableMenuItem(CommDataManager::kReconnectAllCommand, MF_BYCOMMAND | MF_GRAYED);
    }
    CMenu menu;
    menu.CreatePopupMenu();
    // Detach hands the handle over to the outer menu, which destroys its submenus with itself.
    // Otherwise the local object would destroy the same handle a second time.
    menu.AppendMenu(MF_POPUP, channels.Detach().value, "__");
    ClientToScreen(&point);
    // With TPM_RETURNCMD the chosen id comes back as the result instead of as a WM_COMMAND
    // message; 0 means the menu was closed without a choice.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, this));
    CString server;
    // The item's text names the server for RunChannelMenuChoice and has to be fetched before the
    // menu is destroyed.
    menu.GetMenuString(chosen, server, MF_BYCOMMAND);
    menu.DestroyMenu();
    switch (chosen) {
        case 0: break;
        case CommDataManager::kSettingsCommand:
            if (frame != nullptr) frame->GetFrameWnd()->SendMessage(WM_COMMAND, kConnectionSettingsCommand, 0);
            break;
        case CommDataManager::kReconnectAllCommand:
            if (frame != nullptr) frame->GetFrameWnd()->SendMessage(WM_COMMAND, kReconnectCommand, 0);
            break;
        default: RunChannelMenuChoice(manager, chosen, server); break;
    }
}

// Switches between the small and the large strip. The option is written first because the repaint
// reads it from the file to choose the picture.
void CStatusBarWnd::FlipHypertextSize() {
    const bool large = HypertextOption(kHypertextMaxOption) != 0;
    IniWriteString(kOptionsSection, kHypertextMaxOption, large ? "0" : "1", GetOptionsFilePath());
    // "large" is the state before the click, so a large strip goes back to one line. A small one
    // grows by the option's value: 40 there means one line plus 40 pixels.
    const int height = large ? CDlgToolBarStatus::kLineHeight
                             : HypertextOption(kHypertextOption) + CDlgToolBarStatus::kLineHeight;
    if (auto* bar = dynamic_cast<CDlgToolBarStatus*>(GetParent())) bar->m_sizeDefault.cy = height;
    // The frame asks its bars for their sizes here, so the new default height must already be set.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    Relayout();
}

// Copies a menu item by item, calling itself for submenus. Only text and command ids are carried
// over, not check marks or greyed states. FALSE means that a menu or its handle was missing and
// nothing was copied.
BOOL CStatusBarWnd::CopyMenuItems(std::vector<UINT>* pIds, CMenu* pDst, CMenu* pSrc, int nMode, BOOL bKeepFutures) {
    if (pDst == nullptr || pSrc == nullptr || pDst->m_hMenu == nullptr || pSrc->m_hMenu == nullptr) return FALSE;
    if (nMode == -1 && pIds != nullptr) pIds->clear();
    const bool programMenu = dynamic_cast<CZelMenu*>(pSrc) != nullptr;
    const UINT count = pSrc->GetMenuItemCount();
    for (UINT i = 0; i < count; ++i) {
        CString text;
        pSrc->GetMenuString(i, text, MF_BYPOSITION);
        // Items with the word inside their text are left out of the program's own menus unless
        // asked for. A text that begins with it is found at 0 and stays.
        if (programMenu && !bKeepFutures && text.Find("期货") > 0) continue;
        const UINT state = pSrc->GetMenuState(i, MF_BYPOSITION);
        // The popup test must come first. For a submenu GetMenuState puts the number of items into
        // the high byte, so one with 8 items gives 0x0800, the very value of MF_SEPARATOR.
        if ((state & MF_POPUP) != 0) {
            CMenu copy;
            copy.CreatePopupMenu();
            CopyMenuItems(pIds, &copy, pSrc->GetSubMenu(static_cast<int>(i)), nMode, bKeepFutures);
            // Detached so that the new submenu outlives the local object; from here on the
            // destination menu owns it.
            pDst->AppendMenu(MF_POPUP, copy.Detach().value, text);
        } else if ((state & MF_SEPARATOR) != 0) {
            pDst->AppendMenu(MF_SEPARATOR);
        } else {
            pDst->AppendMenu(MF_STRING, pSrc->GetMenuItemID(static_cast<int>(i)), text);
        }
    }
    return TRUE;
}

void CStatusBarWnd::OnLButtonDblClk(UINT, CPoint point) {
    if (GetActiveChildFrame() != nullptr) OpenIndexPage(point);
}

// Opens the quote page for the index under the point. Only the horizontal position counts: with
// the index area starting at 136 and groups ending at 300 and 460, a click at 350 falls into slot
// 1.
void CStatusBarWnd::OpenIndexPage(CPoint point) {
    int slot = -1;
    int left = m_rcIndex.left;
    for (int group = 0; group < StatusIndexData::kSlots; ++group) {
        if (group == 3 && m_data->GroupEnd(2) == 0) break;
        const int end = m_data->GroupEnd(group);
        if (point.x >= left && point.x < end) slot = group;
        left = end;
    }
    if (slot < 0) return;
    const StockCode& shown = m_data->Entry(m_data->ShownRow(slot), slot).record.code;
    // A slot without a stock code has nothing to open.
    const StockCode* code = shown.CodeView().empty() ? nullptr : &shown;
    auto* manager = dynamic_cast<CKxDocManager*>(AfxGetApp() != nullptr ? AfxGetApp()->m_pDocManager : nullptr);
    if (code == nullptr || manager == nullptr) return;
    PageFrame* page = manager->FindPageView(kQuotePageType, TRUE, nullptr, nullptr);
    if (page == nullptr || page->GetFrameWnd() == nullptr) return;
    // The record lives on the stack and travels as a bare pointer. That works because SendMessage
    // returns only after the page has handled it; a posted message would find it gone.
    DragDataRecord record;
    record.SetStockCode(code);
    page->GetFrameWnd()->SendMessage(g_msgCompileDragData, kOpenStockDrag, reinterpret_cast<LPARAM>(&record));
}

// The area is cut by 2 pixels at the top and 4 at the bottom, so clicks on the rim do not open the
// settings.
void CStatusBarWnd::OnRButtonDown(UINT, CPoint point) {
    CRect area = m_rcIndex;
    area.top += 2;
    area.bottom -= 4;
    if (area.PtInRect(point)) EditIndexBarSettings();
    Default();
}

// Lets the user choose the indexes and the rotation time, then restarts the rotation. The dialog
// works on whole seconds, so an interval of 2500 is offered as 2. Leaving it other than by OK
// returns before the timer, layout or saved settings are touched.
void CStatusBarWnd::EditIndexBarSettings() {
    int seconds = m_data->RotationInterval() / 1000;
    IndexBarSettingsRequest request;
    request.data = m_data.get();
    request.seconds = &seconds;
    for (int slot = 0; slot < StatusIndexData::kSlots; ++slot)
        request.shown[static_cast<std::size_t>(slot)] = m_data->IsShown(slot);
    if (RunIndexBarSettings(this, request) != IDOK) return;
    // The old timer ends before a new one starts, and its id is cleared so that OnTimer ignores it
    // if no new one follows.
    if (m_nRotationTimer != 0) KillTimer(m_nRotationTimer);
    m_nRotationTimer = 0;
    // Seconds past what a timer takes are held at the longest timer.
    const int interval = static_cast<int>(std::clamp(seconds * 1000LL, static_cast<long long>(INT_MIN),
                                                     static_cast<long long>(INT_MAX)));
    m_data->SetRotationInterval(interval);
    // A negative row makes the next advance start again at row 0.
    m_data->SetCurrentRow(m_data->CurrentRow() % StatusIndexData::kRows - StatusIndexData::kRows);
    // Without a usable interval no timer will advance the row, so it is advanced once by hand.
    if (interval < 1) {
        m_data->AdvanceRotation(0);
    } else {
        m_nRotationTimer = SetTimer(RotationTimerId(), static_cast<UINT>(interval), nullptr);
    }
    m_data->Save();
    // The cells are rebuilt before the layout reads the group ends, and the quote requests go out
    // last, when the new choice is in place.
    m_data->BuildCells(0);
    Relayout();
    SendStatusIndexRequests();
}

// Saves the index choice and stops both timers while the window handle is still valid;
// PostNcDestroy deletes the object afterwards.
void CStatusBarWnd::OnDestroy() {
    m_data->Save();
    if (m_nClockTimer != 0) KillTimer(m_nClockTimer);
    if (m_nRotationTimer != 0) KillTimer(m_nRotationTimer);
    m_nClockTimer = m_nRotationTimer = 0;
    CWnd::OnDestroy();
}

// 0 asks for no keys, so a dialog around the strip keeps its own keyboard handling.
UINT CStatusBarWnd::OnGetDlgCode() { return 0; }

// The message is accepted and answered with 0, without any effect on the strip.
LRESULT CStatusBarWnd::OnCompileData(WPARAM, LPARAM) { return 0; }
