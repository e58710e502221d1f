/*
 * Lets the user drag a rectangle over a frozen image of the screen, adjust it, label it and save
 * it as a bitmap. The constructor captures the screen before the window appears, and each repaint
 * draws that image first and the selection over it. The flags for drawing, button and selection
 * steer the mouse handlers, the help text and the painting, while m_tracker holds the rectangle. A
 * double click inside the selection shows the label controls, whose button composes the labelled
 * picture, offers it to the clipboard, writes the file and ends the dialog.
 */
#include "data/CCatchScreenDlg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/ClassRoleApi.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScreenCaptureApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/CZelFileDialogBase.h"

namespace {

constexpr WORD kCatchCursor = 135;
constexpr char kHelpIdle[] = "\r\n\r\n\r\n·按下鼠标左键不放选择截取\r\n 范围\r\n·按ESC键退出";
constexpr char kHelpDrawing[] = "\r\n\r\n\r\n·松开鼠标左键确定截取范围\r\n·按ESC键退出";
constexpr char kHelpSelected[] =
    "\r\n\r\n\r\n·用鼠标左键调整截取范围的\r\n 大小和位置\r\n·截取范围内双击鼠标左键保存\r\n 图像，结束操作\r\n·点击鼠标右键重新选择";
// How far the label controls stand from the selection.
constexpr int kCatchNearGap = 10;
constexpr int kCatchFarGap = 30;
constexpr COLORREF kInfoTextColour = RGB(147, 147, 147);
constexpr int kInfoBoxOffset = 3;
// The bitmap header fields the file leaves 0: from the image size to the
// important colours.
constexpr std::size_t kBmpZeroedFrom = 14 + 20;
// Both offsets count from the start of the file, 14 bytes of file header first, so bytes 34 to 53
// are cleared.
constexpr std::size_t kBmpZeroedTo = 14 + 40;

// A zero-size rectangle outside the window stands for no selection; whether there is one is told
// by m_hasSelection.
const CRect kNoSelection(-1, -1, -1, -1);

int DisplayBits() {
    const HDC screen = ::GetDC(HWND());
    // The colour depth is the bits per pixel of one plane times the planes.
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
    ::ReleaseDC(HWND(), screen);
    return bits;
}

// The depth a bitmap file of a display of that many bits takes.
int FileDepth(int displayBits) {
    // Displays of 16 and of 32 bits both end at 24, which needs no colour table.
    if (displayBits <= 1) return 1;
    if (displayBits <= 4) return 4;
    if (displayBits <= 8) return 8;
    return 24;
}

}  // namespace

IMPLEMENT_DYNCREATE(CCatchScreenDlg, CZelBaseDialog)
REGISTER_CLASS_ROLE(CCatchScreenDlg, ClassRole::kScreenCapture);

BEGIN_MESSAGE_MAP(CCatchScreenDlg, CZelBaseDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_CONTROL(BN_CLICKED, CCatchScreenDlg::kSaveButton, &CCatchScreenDlg::OnSave)
END_MESSAGE_MAP()

CCatchScreenDlg::CCatchScreenDlg() : CCatchScreenDlg(nullptr) {}

CCatchScreenDlg::CCatchScreenDlg(CWnd* pParent)
    : CZelBaseDialog(IDD, pParent),
      m_screenWidth(::GetSystemMetrics(SM_CXSCREEN)),
      m_screenHeight(::GetSystemMetrics(SM_CYSCREEN)),
      m_tracker(&kNoSelection, CRectTracker::solidLine | CRectTracker::resizeInside),
      m_cursor(::LoadCursor(HINSTANCE(), MAKEINTRESOURCE(kCatchCursor))) {
    // The menu that chose the command has gone: what lay below it is drawn
    // again before the screen is taken.
    if (CWnd* main = AfxGetMainWnd()) main->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The capture clips to m_screenWidth and m_screenHeight, so both must be set by now. Without
    // texts it takes the live screen and leaves the clipboard alone.
    m_screen.Attach(CaptureRectBitmap(CRect(0, 0, m_screenWidth, m_screenHeight), false));
}

void CCatchScreenDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHelpBox, m_help);
}

BOOL CCatchScreenDlg::OnInitDialog() {
    // The base initialisation runs the data exchange that attaches m_help, so it has to come
    // before m_help is used.
    CZelBaseDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, m_screenWidth, m_screenHeight, SWP_SHOWWINDOW);
    m_help.SetWindowPos(nullptr, CCatchHelpEdit::kCornerMargin, CCatchHelpEdit::kCornerMargin, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateHelpText();
    SetDlgItemText(kTitleEdit, m_title);
    SetDlgItemText(kSourceEdit, m_source);
    ShowLabelControls(false);
    return TRUE;
}

// Only stores the texts. OnInitDialog copies them into the edits, so a later call does not reach
// the controls, and OnSave overwrites both members with what the edits hold.
void CCatchScreenDlg::SetTexts(const CString& title, const CString& source) {
    m_title = title;
    m_source = source;
}

int CCatchScreenDlg::BandHeight(const CString& text, int width) {
    return width > 0 ? text.GetLength() / width * kBandLineHeight + kBandLineHeight : kBandLineHeight;
}

// Answers a null bitmap when nothing of the rectangle lies on the screen. The caller owns the
// result and deletes it, unless onClipboard comes back true: then the system owns it and the
// caller must leave it alone.
HBITMAP CCatchScreenDlg::CaptureRectBitmap(CRect rect, bool withTexts, bool* onClipboard) {
    if (onClipboard != nullptr) *onClipboard = false;
    // A drag to the upper left leaves the sides reversed, which would count as empty below: (301,
    // 201, 100, 80) first becomes (100, 80, 301, 201).
    rect.NormalizeRect();
    rect.left = std::max<LONG>(0, rect.left);
    rect.top = std::max<LONG>(0, rect.top);
    rect.right = std::min<LONG>(m_screenWidth, rect.right);
    rect.bottom = std::min<LONG>(m_screenHeight, rect.bottom);
    if (rect.IsRectEmpty()) return HBITMAP();
    if (!withTexts) return plat::CaptureScreen(rect);
    const int width = rect.Width();
    const int titleHeight = BandHeight(m_title, width);
    const int sourceHeight = BandHeight(m_source, width);
    // The screen part stands between the bands: the title band starts at 0, the screen part at
    // titleHeight and the source band at height - sourceHeight.
    const int height = rect.Height() + titleHeight + sourceHeight;
    CDC screen;
    screen.Attach(::GetDC(HWND()));
    CDC picture;
    picture.CreateCompatibleDC(&screen);
    CBitmap labelled;
    // Made compatible with the screen, because a fresh memory device context holds a monochrome
    // bitmap and would give a monochrome picture.
    labelled.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* previous = picture.SelectObject(&labelled);
    picture.FillSolidRect(0, 0, width, titleHeight, RGB(255, 255, 255));
    CDC frozen;
    frozen.CreateCompatibleDC(&screen);
    // The pixels come from the image taken at the start, since the live screen now shows this
    // dialog with its tracker and label controls.
    CBitmap* frozenPrevious = frozen.SelectObject(&m_screen);
    picture.BitBlt(0, titleHeight, width, rect.Height(), &frozen, rect.left, rect.top, SRCCOPY);
    // A bitmap can be selected into only one device context at a time, so m_screen is released
    // here for the next OnPaint.
    frozen.SelectObject(frozenPrevious);
    picture.FillSolidRect(0, height - sourceHeight, width, sourceHeight, RGB(255, 255, 255));
    picture.SetBkMode(TRANSPARENT);
    picture.SetTextColor(RGB(0, 0, 0));
    CRect band(0, 0, width, titleHeight);
    picture.DrawText(m_title, &band, DT_LEFT | DT_TOP);
    band.SetRect(0, height - sourceHeight, width, height);
    picture.DrawText(m_source, &band, DT_LEFT | DT_TOP);
    // The bitmap must be out of the device context before it is handed to the clipboard.
    picture.SelectObject(previous);
    ::ReleaseDC(HWND(), screen.Detach());
    // Detached so that the destructor of labelled does not delete the bitmap being returned.
    const HBITMAP result = static_cast<HBITMAP>(labelled.Detach());
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        // On success the system takes over the bitmap. If this call fails or the clipboard cannot
        // be opened, the flag stays false and the caller keeps ownership.
        const bool taken = static_cast<bool>(::SetClipboardData(CF_BITMAP, result));
        ::CloseClipboard();
        if (onClipboard != nullptr) *onClipboard = taken;
    }
    return result;
}

int CCatchScreenDlg::SaveBitmapFile(HBITMAP bitmap, LPCTSTR path) { return SaveBitmapFile(bitmap, path, DisplayBits()); }

int CCatchScreenDlg::SaveBitmapFile(HBITMAP bitmap, LPCTSTR path, int displayBits) {
    std::optional<std::string> bytes = plat::SaveBmp(bitmap, FileDepth(displayBits));
    // A file too short to hold the fields cleared below counts as a failure, as does a bitmap that
    // could not be converted.
    if (!bytes || bytes->size() < kBmpZeroedTo) return 0;
    std::memset(bytes->data() + kBmpZeroedFrom, 0, kBmpZeroedTo - kBmpZeroedFrom);
    // A picture saved over an older one replaces it whole or leaves it.
    return plat::ReplaceFileContents(path, *bytes) ? 1 : 0;
}

void CCatchScreenDlg::UpdateHelpText() {
    // During the first drag both flags are set, so m_drawing is asked first.
    const char* text = m_drawing ? kHelpDrawing : m_hasSelection ? kHelpSelected : kHelpIdle;
    CString shown;
    m_help.GetWindowText(shown);
    // Each mouse move comes through here, so an unchanged text is not set again and the box is not
    // redrawn for nothing.
    if (shown != text) m_help.SetWindowText(text);
}

void CCatchScreenDlg::ShowLabelControls(bool show) {
    for (const int id : {kTitleEdit, kSourceEdit, kPrompt, kSaveButton}) {
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

// The prompt and the title above the selection, the source and "确定"
// below it, each the given distance from its edge.
void CCatchScreenDlg::PlaceLabelControls() {
    CRect selection = m_tracker.m_rect;
    selection.NormalizeRect();
    struct Place {
        int id;
        bool above;
        int gap;
    };
    static constexpr std::array<Place, 4> kPlaces{{
        {kPrompt, true, kCatchFarGap},
        {kTitleEdit, true, kCatchNearGap},
        {kSourceEdit, false, kCatchNearGap},
        {kSaveButton, false, kCatchFarGap},
    }};
    for (const Place& place : kPlaces) {
        CWnd* control = GetDlgItem(place.id);
        if (control == nullptr) continue;
        CRect bounds;
        control->GetWindowRect(&bounds);
        // With the selection's top at 200, a control 20 high and a gap of 10, y is 170. Only the
        // height of bounds is used, so its screen coordinates do not matter.
        const int y = place.above ? selection.top - place.gap - bounds.Height() : selection.bottom + place.gap;
        control->SetWindowPos(nullptr, selection.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Requests a repaint of the window without erasing. While the button is up, the help box is cut
// out of the region, so the frozen image is not drawn over it.
void CCatchScreenDlg::InvalidatePicture() {
    CRect client;
    GetClientRect(&client);
    CRgn region;
    region.CreateRectRgnIndirect(&client);
    if (!m_buttonDown && ::IsWindow(m_help.m_hWnd)) {
        CRect help;
        m_help.GetWindowRect(&help);
        // The update region is in client coordinates, while GetWindowRect answers in screen
        // coordinates.
        ScreenToClient(&help);
        CRgn helpRegion;
        helpRegion.CreateRectRgnIndirect(&help);
        region.CombineRgn(&region, &helpRegion, RGN_DIFF);
    }
    ::InvalidateRgn(m_hWnd, static_cast<HRGN>(region.GetSafeHandle()), FALSE);
}

// Does not repaint: OnLButtonUp and OnRButtonDown invalidate the picture after calling it.
void CCatchScreenDlg::ClearSelection() {
    m_tracker.m_rect = kNoSelection;
    m_hasSelection = false;
    ShowLabelControls(false);
}

// OnPaint covers the whole window with the frozen image, so erasing first would only add flicker.
BOOL CCatchScreenDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CCatchScreenDlg::OnPaint() {
    CPaintDC dc(this);
    CDC frozen;
    frozen.CreateCompatibleDC(&dc);
    CBitmap* previous = frozen.SelectObject(&m_screen);
    // Drawing the full image first also wipes the tracker and the information box of the previous
    // paint.
    dc.BitBlt(0, 0, m_screenWidth, m_screenHeight, &frozen, 0, 0, SRCCOPY);
    frozen.SelectObject(previous);
    if (!m_hasSelection) return;
    if (m_buttonDown) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        DrawInfoBox(dc, cursor);
    }
    // Drawn last, so the selection frame stays visible over the information box.
    m_tracker.Draw(&dc);
}

void CCatchScreenDlg::DrawInfoBox(CDC& dc, CPoint cursor) const {
    CFont font;
    // The size is in tenths of a point, so 90 is 9 points.
    font.CreatePointFont(90, "宋体", &dc);
    CFont* previous = dc.SelectObject(&font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    CRect selection = m_tracker.m_rect;
    selection.NormalizeRect();
    CString lines[6];
    lines[0] = " 顶点位置 ";
    lines[1].Format(" (%d,%d)", static_cast<int>(selection.left), static_cast<int>(selection.top));
    lines[2] = " 矩形大小 ";
    lines[3].Format(" (%d,%d)", static_cast<int>(selection.Width()), static_cast<int>(selection.Height()));
    lines[4] = " 光标坐标 ";
    lines[5].Format(" (%d,%d)", static_cast<int>(cursor.x), static_cast<int>(cursor.y));
    // Measured after the font is selected, since the extent depends on it; one label's width
    // serves for all the lines.
    const int width = dc.GetTextExtent("顶点位置  ").cx + kInfoBoxOffset;
    const int height = lineHeight * 6;
    CRect box(cursor.x + kInfoBoxOffset, cursor.y - kInfoBoxOffset - height, cursor.x + kInfoBoxOffset + width,
              cursor.y - kInfoBoxOffset);
    // The box normally stands up and to the right of the cursor and flips at an edge. On a screen
    // 1000 wide with the cursor at 980 and a box 90 wide, 983-1073 moves by 96 to 887-977, again 3
    // from the cursor.
    if (box.right > m_screenWidth) box.OffsetRect(-(width + 2 * kInfoBoxOffset), 0);
    if (box.top < 0) box.OffsetRect(0, height + 2 * kInfoBoxOffset);
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInfoTextColour);
    for (int line = 0; line < 6; ++line) {
        dc.TextOut(box.left, box.top + line * lineHeight, lines[line]);
    }
    // The local font is deleted on return, so it must no longer be selected by then.
    dc.SelectObject(previous);
}

// A press starts a new rectangle only when there is no selection; on an existing selection it
// moves or resizes it. A press outside an existing selection changes nothing but the repaint, so
// the user must clear it first.
void CCatchScreenDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    m_buttonDown = true;
    const int hit = m_tracker.HitTest(point);
    if (hit == CRectTracker::hitNothing && !m_hasSelection) {
        m_start = point;
        m_drawing = true;
    } else if (hit != CRectTracker::hitNothing && m_hasSelection) {
        // Track runs its own message loop until the button is released and consumes that message.
        // The button-up is therefore sent by hand, or m_buttonDown would stay set and the
        // rectangle would not be put in order.
        m_tracker.Track(this, point, TRUE);
        SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    InvalidatePicture();
}

void CCatchScreenDlg::OnLButtonUp(UINT, CPoint) {
    m_buttonDown = false;
    m_drawing = false;
    m_tracker.m_rect.NormalizeRect();
    // Pressing at (100, 100) and releasing at (101, 150) gives left and right both 101, an empty
    // rectangle that is dropped. A click without a move made no selection, so there is nothing to
    // clear.
    if (m_hasSelection && m_tracker.m_rect.IsRectEmpty()) ClearSelection();
    UpdateHelpText();
    InvalidatePicture();
}

void CCatchScreenDlg::OnMouseMove(UINT, CPoint point) {
    if (m_drawing) {
        // During the drag the sides may be reversed. They are put in order when the button goes
        // up, and DrawInfoBox normalises a copy of its own.
        m_tracker.m_rect.SetRect(m_start.x + 1, m_start.y + 1, point.x, point.y);
        m_hasSelection = true;
    }
    UpdateHelpText();
    if (m_buttonDown) InvalidatePicture();
}

void CCatchScreenDlg::OnRButtonDown(UINT, CPoint) {
    if (!m_hasSelection) return;
    ClearSelection();
    UpdateHelpText();
    InvalidatePicture();
}

void CCatchScreenDlg::OnLButtonDblClk(UINT, CPoint point) {
    // Only the inside of the selection counts; a double click on a resize handle or outside is
    // ignored.
    if (!m_hasSelection || m_tracker.HitTest(point) != CRectTracker::hitMiddle) return;
    // Placed while still hidden, so the controls do not appear at their old position first.
    PlaceLabelControls();
    ShowLabelControls(true);
    InvalidatePicture();
}

BOOL CCatchScreenDlg::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
    // The tracker sets the move and resize cursors over the selection; elsewhere the capture
    // cursor is used. TRUE keeps the default handling from replacing it.
    if (m_hasSelection && m_tracker.SetCursor(this, nHitTest)) return TRUE;
    ::SetCursor(m_cursor);
    return TRUE;
}

void CCatchScreenDlg::OnSave() {
    // The edits are read back first, because CaptureRectBitmap draws m_title and m_source and
    // sizes the bands by them.
    GetDlgItemText(kTitleEdit, m_title);
    GetDlgItemText(kSourceEdit, m_source);
    bool onClipboard = false;
    const HBITMAP picture = CaptureRectBitmap(m_tracker.m_rect, true, &onClipboard);
    // The picture is taken: the full-screen window goes, so that it covers
    // neither the file dialog nor the message after it.
    ShowWindow(SW_HIDE);
    // This window is hidden by now, so the main window owns the file dialog and the message; this
    // dialog serves only when there is none.
    CWnd* owner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : this;
    CZelFileDialogBase dialog(FALSE, "*.bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "*.bmp|*.bmp||", owner);
    // Cancelling the file dialog skips only the file: the picture may already be on the clipboard,
    // and the capture still ends below.
    if (picture && dialog.DoModal() == IDOK) {
        // A file that could not be written is no saved picture.
        const bool saved = SaveBitmapFile(picture, dialog.GetPathName()) != 0;
        ::MessageBox(owner->m_hWnd, saved ? "保存完毕！" : "保存失败！", "提示",
                     MB_OK | (saved ? MB_ICONINFORMATION : MB_ICONWARNING));
    }
    // Deleting a bitmap the clipboard has taken would destroy the system's copy, so only an
    // untaken one is deleted.
    if (picture && !onClipboard) ::DeleteObject(picture);
    EndDialog(IDOK);
}
