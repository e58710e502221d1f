/*
 * Shows a small text window for registered tools, which are areas of a window or whole windows.
 * Owners relay their mouse messages; Relay finds the tool under the pointer, makes it current_ and
 * starts a timer, and OnTimer calls Show if the pointer is still there. phase_ goes from idle to
 * waiting to shown, and to spent when the tip must stay away until the pointer leaves the tool.
 * Tracking tools skip this path: their owner shows, moves and hides them by message. current_ is
 * an index into tools_, so changes to the list have to keep it in step.
 */
#include "platform/controls/detail/ToolTipControl.h"

#include <algorithm>
#include <cstring>

#include "platform/core/StringTable.h"
#include "platform/controls/detail/ItemText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// Room between the frame and the text.
constexpr int kTipMargin = 3;
// How often a shown or pending tip looks whether the pointer left its tool.
constexpr UINT kLeaveCheckMs = 100;
// The longest text asked of a tool's window.
constexpr int kTipTextMax = 80;

}  // namespace

LRESULT ToolTipControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Together with HTTRANSPARENT below this keeps the tip passive: a click does not activate it,
    // and the mouse is passed on to the window beneath.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_TIMER: return OnTimer(wParam);
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    // Claims the background as erased, since Paint draws it; erasing first would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });

    case TTM_ACTIVATE:
        active_ = wParam != 0;
        if (!active_) Hide(Phase::kIdle);
        return 0;
    // The time is read as a signed 16-bit number so that a negative one can restore the default:
    // 0xFFFF becomes -1.
    case TTM_SETDELAYTIME: return SetDelay(static_cast<DWORD>(wParam), static_cast<short>(LOWORD(lParam)));
    case TTM_GETDELAYTIME: return Delay(static_cast<DWORD>(wParam));
    case TTM_ADDTOOL: return AddTool(reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_DELTOOL: return DeleteTool(reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_NEWTOOLRECT:
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        const int index = FindTool(info);
        if (index < 0) return 0;
        Tool& tool = tools_[static_cast<std::size_t>(index)];
        if (message == TTM_NEWTOOLRECT) {
            tool.rect = info->rect;
        } else if (message == TTM_UPDATETIPTEXT) {
            // Assign works on a copy so that only the text fields are carried over; the tool keeps
            // its rectangle and flags whatever the caller left in the record.
            Tool changed = tool;
            Assign(changed, *info);
            tool.text = changed.text;
            tool.callback = changed.callback;
            tool.stringId = changed.stringId;
        } else {
            Assign(tool, *info);
        }
        if (index == current_ && phase_ == Phase::kShown) Show(trackAt_, !tracking_);
        return 0;
    }
    case TTM_RELAYEVENT: return Relay(reinterpret_cast<const MSG*>(lParam));
    case TTM_GETTOOLINFO: {
        auto* info = reinterpret_cast<TOOLINFO*>(lParam);
        const int index = FindTool(info);
        if (index < 0) return FALSE;
        Fill(tools_[static_cast<std::size_t>(index)], *info);
        return TRUE;
    }
    case TTM_GETTEXT: return GetText(wParam, reinterpret_cast<TOOLINFO*>(lParam));
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tools_.size());
    case TTM_TRACKACTIVATE: return TrackActivate(static_cast<BOOL>(wParam), reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_TRACKPOSITION:
        // Remembered even when nothing is tracked, since TTM_TRACKACTIVATE later shows the tip at
        // this point.
        trackAt_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (tracking_ && phase_ == Phase::kShown) Show(trackAt_, false);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int old = maxWidth_;
        maxWidth_ = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return maxWidth_;
    case TTM_POP: Hide(Phase::kIdle); return 0;
    case TTM_UPDATE: Redraw(); return 0;
    default: return Default(message, wParam, lParam);
    }
}

// Tools.

int ToolTipControl::FindTool(const TOOLINFO* info) const {
    // A tool is identified by window and id together, so two windows may use the same ids. A null
    // record gives -1, which lets callers test just the index before they read from the record.
    if (!info) return -1;
    const auto found = std::find_if(tools_.begin(), tools_.end(), [info](const Tool& tool) {
        return tool.hwnd == info->hwnd && tool.id == info->uId;
    });
    return found == tools_.end() ? -1 : static_cast<int>(found - tools_.begin());
}

// The tool under a client point of a window that relayed a message.
int ToolTipControl::ToolAt(HWND hwnd, POINT client) const {
    // Where rectangles overlap, the tool added first wins.
    for (std::size_t index = 0; index < tools_.size(); ++index) {
        if (Contains(tools_[index], hwnd, client)) return static_cast<int>(index);
    }
    return -1;
}

// Tracking tools are never found by the pointer. With TTF_IDISHWND the id is a window handle and
// the whole window counts, whatever the rectangle says. Otherwise the right and bottom edges are
// outside: a tool from 0 to 10 contains 9 but not 10, so neighbours sharing an edge never both
// match.
bool ToolTipControl::Contains(const Tool& tool, HWND hwnd, POINT client) const {
    if (tool.flags & TTF_TRACK) return false;
    if (tool.flags & TTF_IDISHWND) return HWND(static_cast<DWORD>(tool.id)) == hwnd;
    const RECT& r = tool.rect;
    return tool.hwnd == hwnd && client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom;
}

// The text comes in one of three forms: a callback mark (ask the owner when it is needed), a
// resource id when there is a module and the pointer is really a small number, or a string, which
// is copied. stringId 0 means the text is not a resource.
void ToolTipControl::Assign(Tool& tool, const TOOLINFO& info) const {
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.instance = info.hinst;
    tool.data = info.lParam;
    tool.callback = IsTextCallback(info.lpszText);
    tool.stringId = info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)
                        ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText))
                        : 0;
    tool.text = tool.stringId ? std::string() : ItemTextFrom(info.lpszText);
}

// The text is written only when the caller passed a buffer, which must have room for kTipTextMax
// characters. It is the stored text; the owner is not asked for one here.
void ToolTipControl::Fill(const Tool& tool, TOOLINFO& info) const {
    info.uFlags = tool.flags;
    info.rect = tool.rect;
    info.hinst = tool.instance;
    info.lParam = tool.data;
    if (info.lpszText && !IsTextCallback(info.lpszText)) CopyItemText(tool.text, info.lpszText, kTipTextMax);
}

// Refuses a second tool with the same window and id, as FindTool could never reach it.
LRESULT ToolTipControl::AddTool(const TOOLINFO* info) {
    if (!info || FindTool(info) >= 0) return FALSE;
    Tool tool;
    Assign(tool, *info);
    tools_.push_back(std::move(tool));
    return TRUE;
}

LRESULT ToolTipControl::DeleteTool(const TOOLINFO* info) {
    const int index = FindTool(info);
    if (index < 0) return 0;
    // Hide comes before the erase because it sends TTN_POP to the tool at current_.
    if (index == current_) {
        Hide(Phase::kIdle);
        current_ = -1;
    } else if (current_ > index) {
        // The tools behind the deleted one move down by one: with tool 3 current and tool 1
        // deleted, current_ becomes 2.
        --current_;
    }
    tools_.erase(tools_.begin() + index);
    return 0;
}

// The size of the caller's buffer in wParam (0: the classic 80 bytes).
LRESULT ToolTipControl::GetText(WPARAM size, TOOLINFO* info) {
    const int index = FindTool(info);
    if (index < 0 || !info->lpszText) return 0;
    const int room = size ? static_cast<int>(size) : kTipTextMax;
    return CopyItemText(ToolText(tools_[static_cast<std::size_t>(index)]), info->lpszText, room);
}

std::string ToolTipControl::ToolText(const Tool& tool) {
    if (tool.stringId) {
        // Starts zeroed, so a string that cannot be loaded gives an empty text and Show displays
        // nothing.
        char text[256] = {};
        LoadString(tool.instance, tool.stringId, text, sizeof text);
        return text;
    }
    if (!tool.callback) return tool.text;
    // The owner may answer with a resource id and module, with a pointer to its own text, or by
    // filling szText, and they are tried in that order. The result is copied at once, so the
    // owner's buffer need not outlive the call.
    NMTTDISPINFO info;
    info.lParam = tool.data;
    info.uFlags = tool.flags;
    SendToolNotify(tool, info.hdr, TTN_NEEDTEXT);
    if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        char text[256] = {};
        LoadString(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), text, sizeof text);
        return text;
    }
    if (info.lpszText && !IsTextCallback(info.lpszText)) return info.lpszText;
    // szText may be full to its last byte without a terminating zero, so the length is bounded.
    return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
}

// Delays: the initial delay is the double-click time unless set; the
// others follow from it.

UINT ToolTipControl::Delay(DWORD kind) const {
    // With a double-click time of 500 ms and nothing set, the first tip waits 500 ms, the next one
    // 100 ms, and a tip stays for 5000 ms. Setting only the initial delay moves the other two
    // along with it.
    const UINT initial = initial_.value_or(GetDoubleClickTime());
    switch (kind) {
    case TTDT_RESHOW: return reshow_.value_or(initial / 5);
    case TTDT_AUTOPOP: return autoPop_.value_or(initial * 10);
    default: return initial;
    }
}

// A negative time restores the default.
LRESULT ToolTipControl::SetDelay(DWORD kind, int milliseconds) {
    const std::optional<UINT> value =
        milliseconds < 0 ? std::nullopt : std::optional<UINT>(static_cast<UINT>(milliseconds));
    switch (kind) {
    // Sets all three from one number, so 300 gives 300, 60 and 3000. A negative one clears all
    // three and Delay computes them again.
    case TTDT_AUTOMATIC:
        initial_ = value;
        reshow_ = value ? std::optional<UINT>(*value / 5) : std::nullopt;
        autoPop_ = value ? std::optional<UINT>(*value * 10) : std::nullopt;
        break;
    case TTDT_RESHOW: reshow_ = value; break;
    case TTDT_AUTOPOP: autoPop_ = value; break;
    case TTDT_INITIAL: initial_ = value; break;
    default: break;
    }
    return 0;
}

// Showing.

LRESULT ToolTipControl::Relay(const MSG* message) {
    if (!message || !active_ || tracking_) return 0;
    switch (message->message) {
    case WM_MOUSEMOVE: {
        const int tool = ToolAt(message->hwnd, {GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)});
        // Moves within one tool change nothing. This is what keeps a spent tip from coming back
        // while the pointer stays.
        if (tool == current_) return 0;
        // Hidden before current_ changes, so that TTN_POP goes to the tool whose tip was shown.
        if (phase_ == Phase::kShown) Hide(Phase::kIdle);
        KillTimer(hwnd_, kShowTimer);
        current_ = tool;
        if (tool < 0) {
            phase_ = Phase::kIdle;
            // Leaving for a place without a tool ends the quick succession: the next tip waits the
            // initial delay again, while going straight from tool to tool uses the shorter reshow
            // delay.
            recentlyShown_ = false;
            return 0;
        }
        phase_ = Phase::kWaiting;
        SetTimer(hwnd_, kShowTimer, Delay(recentlyShown_ ? TTDT_RESHOW : TTDT_INITIAL), nullptr);
        // Started after Hide, which stops this timer when it goes to idle.
        SetTimer(hwnd_, kLeaveTimer, kLeaveCheckMs, nullptr);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // A click means the tip is no longer wanted. Spent, unlike idle, leaves the leave timer
        // running, so the end of the stay is still noticed.
        if (current_ >= 0) Hide(Phase::kSpent);
        return 0;
    default: return 0;
    }
}

LRESULT ToolTipControl::OnTimer(UINT_PTR timer) {
    switch (timer) {
    case kShowTimer:
        // Window timers repeat until they are killed; this one is meant to fire once.
        KillTimer(hwnd_, kShowTimer);
        // The pointer may have gone elsewhere during the delay without a message being relayed, so
        // its place is checked again.
        if (phase_ == Phase::kWaiting && PointerInCurrent() &&
            MayShow(tools_[static_cast<std::size_t>(current_)])) {
            POINT pointer;
            GetCursorPos(&pointer);
            Show(pointer, true);
        }
        return 0;
    case kPopTimer: Hide(Phase::kSpent); return 0;
    case kLeaveTimer:
        // A window gets no mouse moves once the pointer is outside it, so leaving has to be found
        // by looking. Hide needs current_ for TTN_POP, hence it is cleared afterwards.
        if (!PointerInCurrent()) {
            Hide(Phase::kIdle);
            current_ = -1;
            recentlyShown_ = false;
        }
        return 0;
    default: return 0;
    }
}

bool ToolTipControl::PointerInCurrent() const {
    if (current_ < 0) return false;
    const Tool& tool = tools_[static_cast<std::size_t>(current_)];
    const HWND window = (tool.flags & TTF_IDISHWND) ? HWND(static_cast<DWORD>(tool.id)) : tool.hwnd;
    POINT point;
    GetCursorPos(&point);
    // Another window lying over the tool counts as having left it.
    if (WindowFromPoint(point) != window) return false;
    ScreenToClient(window, &point);
    return Contains(tool, window, point);
}

// Without TTS_ALWAYSTIP tips appear only in the active window or its descendants. GetActiveWindow
// gives null when this thread has no active window, and then none appears.
bool ToolTipControl::MayShow(const Tool& tool) const {
    if (Style() & TTS_ALWAYSTIP) return true;
    const HWND active = GetActiveWindow();
    return active && (active == tool.hwnd || IsChild(active, tool.hwnd));
}

// Placed under the pointer (or centred under a TTF_CENTERTIP tool), kept
// on the screen, unless the tool's window placed it on TTN_SHOW.
void ToolTipControl::Show(POINT at, bool atPointer) {
    // current_ must name a tool here. The text is fetched anew at each showing, so a callback tool
    // can answer differently every time.
    Tool& tool = tools_[static_cast<std::size_t>(current_)];
    shownText_ = ToolText(tool);
    if (shownText_.empty()) {
        // Spent rather than idle, so an owner without a text is not asked again until the pointer
        // has left and come back.
        Hide(Phase::kSpent);
        return;
    }
    const SIZE size = TipSize(shownText_);
    if (atPointer && (tool.flags & TTF_CENTERTIP)) {
        RECT area = tool.rect;
        if (tool.flags & TTF_IDISHWND) GetClientRect(HWND(static_cast<DWORD>(tool.id)), &area);
        POINT centre{(area.left + area.right) / 2, area.bottom};
        ClientToScreen((tool.flags & TTF_IDISHWND) ? HWND(static_cast<DWORD>(tool.id)) : tool.hwnd, &centre);
        // Half the tip's width to the left of the centre: a centre at 100 and a tip 60 wide put
        // its left edge at 70.
        at = {centre.x - size.cx / 2, centre.y + 2};
    } else if (atPointer) {
        // Moves the tip clear of the pointer: 18 pixels down for a cursor 32 high.
        at.y += GetSystemMetrics(SM_CYCURSOR) / 2 + 2;
    }
    // On a screen 1920 wide, a tip 100 wide asked for at 1900 moves to 1820. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow, when the tip is
    // larger than the screen.
    at.x = std::clamp(static_cast<int>(at.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
    at.y = std::clamp(static_cast<int>(at.y), 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    // Sized before TTN_SHOW, so an owner that places the tip itself can read its final size. A
    // nonzero answer says it did so, and SWP_NOMOVE then leaves the position alone.
    SetWindowPos(hwnd_, HWND(), 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    NMHDR header;
    const bool placed = SendToolNotify(tool, header, TTN_SHOW) != 0;
    const UINT keep = placed ? SWP_NOMOVE : 0;
    SetWindowPos(hwnd_, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, keep | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Redraw();
    phase_ = Phase::kShown;
    recentlyShown_ = true;
    // A tracked tip stays until its owner ends it. Otherwise setting the same timer again restarts
    // the full time.
    if (!tracking_) SetTimer(hwnd_, kPopTimer, Delay(TTDT_AUTOPOP), nullptr);
}

// `next` is kSpent when the tip must not come back before the pointer
// leaves the tool.
void ToolTipControl::Hide(Phase next) {
    KillTimer(hwnd_, kShowTimer);
    KillTimer(hwnd_, kPopTimer);
    // Read before phase_ is overwritten; only a tip that was really visible is hidden and reported
    // with TTN_POP.
    const bool shown = phase_ == Phase::kShown;
    phase_ = next;
    // After a spent tip the timer goes on, as it is what notices the pointer leaving and brings
    // the phase back to idle.
    if (next == Phase::kIdle) KillTimer(hwnd_, kLeaveTimer);
    if (!shown) return;
    SetWindowPos(hwnd_, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (current_ >= 0) {
        NMHDR header;
        SendToolNotify(tools_[static_cast<std::size_t>(current_)], header, TTN_POP);
    }
}

LRESULT ToolTipControl::TrackActivate(BOOL activate, const TOOLINFO* info) {
    const int index = FindTool(info);
    if (index < 0 || !(tools_[static_cast<std::size_t>(index)].flags & TTF_TRACK)) return 0;
    if (!activate) {
        if (index == current_) Hide(Phase::kIdle);
        tracking_ = false;
        return 0;
    }
    // Another tool's tip is closed while current_ still names it, so its owner gets the TTN_POP.
    if (phase_ == Phase::kShown && index != current_) Hide(Phase::kIdle);
    current_ = index;
    tracking_ = true;
    Show(trackAt_, false);
    return 0;
}

// One line, or with a maximum width set lines broken at it and at "\n".
SIZE ToolTipControl::TipSize(const std::string& text) const {
    const RECT bounds = WithFontDC([this, &text](HDC hdc) {
        // DT_CALCRECT only measures and adjusts the rectangle. The format is the one Paint uses,
        // so lines break in the same places; a text measuring 80 by 12 makes a tip of 86 by 18.
        RECT rect{0, 0, maxWidth_ >= 0 ? maxWidth_ : 0, 0};
        DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rect, TextFormat() | DT_CALCRECT);
        return rect;
    });
    return {bounds.right - bounds.left + 2 * kTipMargin, bounds.bottom - bounds.top + 2 * kTipMargin};
}

UINT ToolTipControl::TextFormat() const {
    // A negative maximum width means no limit and a single line.
    const UINT lines = maxWidth_ >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    return lines | DT_LEFT | DT_EXPANDTABS | ((Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0);
}

// Notifications go to the tool's window, naming the tool.
LRESULT ToolTipControl::SendToolNotify(const Tool& tool, NMHDR& header, UINT code) const {
    // The header may be the start of a larger record, as in ToolText, where the owner's answer is
    // read from it afterwards.
    header.hwndFrom = hwnd_;
    header.idFrom = tool.id;
    header.code = code;
    return SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

// Draws the text Show stored, so repainting does not ask the owner again. The margin taken off
// here has to match the one TipSize adds, or the text would be cut off.
void ToolTipControl::Paint(HDC hdc) {
    CRect client = Client();
    const COLORREF text = LookPainter::ToolTip(hdc, client);
    client.DeflateRect(kTipMargin, kTipMargin);
    const COLORREF oldColor = SetTextColor(hdc, text);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, shownText_.c_str(), static_cast<int>(shownText_.size()), &client, TextFormat());
    SetBkMode(hdc, oldMode);
    SetTextColor(hdc, oldColor);
}

}  // namespace plat::detail
