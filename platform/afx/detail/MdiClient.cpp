/*
 * Manages the child windows of an MDI client: their creation, activation, arrangement, and their
 * effect on the frame's menu and title. A per-thread map leads from a client's handle to its
 * object, and window events reach the object through calls such as ChildSized and Leave. The list
 * of children is kept in creation order and determines the menu ids, while the windows' stacking
 * order decides which child comes next. Activation and resizing send messages whose handlers can
 * call back in, so state is changed before messages go out and checked again afterwards. Once
 * Closing has run, the menus are no longer updated.
 */
#include "platform/afx/detail/MdiClient.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/afx/MenuApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// Clients and their windows live on one thread.
std::unordered_map<HWND, std::unique_ptr<MdiClient>>& Clients() {
    // The map is per thread, so a lookup from another thread finds no client.
    thread_local std::unordered_map<HWND, std::unique_ptr<MdiClient>> clients;
    return clients;
}

std::string TextOf(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    // The extra character makes room for the terminator, and the resize then cuts the string to
    // the length actually copied.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), length + 1)));
    return text;
}

bool HoldsFocus(HWND hwnd) {
    const HWND focus = GetFocus();
    return focus == hwnd || ::IsChild(hwnd, focus);
}

bool IsEligible(HWND child) { return IsWindowVisible(child) && IsWindowEnabled(child); }

}  // namespace

// Frame() reads hwnd_, so hwnd_ has to be initialised before frameTitle_.
MdiClient::MdiClient(HWND hwnd, const CLIENTCREATESTRUCT& create)
    : hwnd_(hwnd), windowMenu_(create.hWindowMenu), firstId_(create.idFirstChild), frameTitle_(TextOf(Frame())) {}

MdiClient* MdiClient::Of(HWND client) {
    auto it = Clients().find(client);
    return it == Clients().end() ? nullptr : it->second.get();
}

// Yields null for a window whose parent is a client but which is not in children_, as is the case
// while CreateChild is still inside CreateWindowEx.
MdiClient* MdiClient::OfChild(HWND child) {
    MdiClient* client = Of(GetParent(child));
    return client && client->IsChild(child) ? client : nullptr;
}

void MdiClient::Attach(HWND client, const CLIENTCREATESTRUCT& create) {
    Clients()[client] = std::unique_ptr<MdiClient>(new MdiClient(client, create));
}

void MdiClient::Detach(HWND client) { Clients().erase(client); }

HWND MdiClient::Frame() const { return GetParent(hwnd_); }

bool MdiClient::IsChild(HWND child) const {
    return child && std::find(children_.begin(), children_.end(), child) != children_.end();
}

RECT MdiClient::DefaultChildRect(std::size_t index) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int width = client.right * 3 / 4;
    const int height = client.bottom * 3 / 4;
    // New children step down and right by a caption, starting over near the bottom.
    const int spacing = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // With a client of 800 by 600 a child is 600 by 450. If the spacing is 27 there are 16 steps,
    // so child 15 sits at 405 and child 16 is back at 0. The max calls prevent a division or
    // remainder by zero.
    const int steps = std::max(1, height / std::max(1, spacing));
    const int offset = static_cast<int>(index % static_cast<std::size_t>(steps)) * spacing;
    return {offset, offset, offset + width, offset + height};
}

HWND MdiClient::CreateChild(const MDICREATESTRUCT& create) {
    // Children overlap: each is clipped by the ones above it, or a child
    // restored below a maximised one paints over it.
    DWORD style = (create.style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_POPUP;
    if (!(GetWindowLong(hwnd_, GWL_STYLE) & MDIS_ALLCHILDSTYLES)) style |= WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
    // A child shown while another is maximised starts maximised.
    if ((style & WS_VISIBLE) && maximized_) style |= WS_MAXIMIZE;
    const RECT fallback = DefaultChildRect(children_.size());
    const bool defaultPlace = create.x == CW_USEDEFAULT;
    const bool defaultSize = create.cx == CW_USEDEFAULT;
    const int x = defaultPlace ? fallback.left : create.x;
    const int y = defaultPlace ? fallback.top : create.y;
    const int cx = defaultSize ? fallback.right - fallback.left : create.cx;
    const int cy = defaultSize ? fallback.bottom - fallback.top : create.cy;
    MDICREATESTRUCT params = create;
    // Ids run without gaps from firstId_, so the count of children gives the next free one: with
    // firstId_ 100 and three children it is 103.
    const HMENU id(firstId_ + static_cast<UINT>(children_.size()));
    const HWND child = CreateWindowEx(WS_EX_MDICHILD, create.szClass, create.szTitle, style, x, y, cx, cy, hwnd_, id,
                                      HINSTANCE(create.hOwner.value), &params);
    // A handler may already have destroyed the window during its creation.
    if (!child || !IsWindow(child)) return HWND();
    children_.push_back(child);
    // ChildSized ignores windows not yet in children_, so a child that was created maximised is
    // reported here, once it is listed.
    if (IsZoomed(child)) ChildSized(child, SIZE_MAXIMIZED);
    Activate(child);
    UpdateWindowList();
    return child;
}

void MdiClient::DestroyChild(HWND child) {
    if (!IsChild(child)) return;
    // Leaving comes first, while the window still has its place in the stacking order from which
    // the next child is chosen.
    Leave(child);
    DestroyWindow(child);
}

void MdiClient::Leave(HWND child) {
    if (!IsChild(child)) return;
    // While leaving_ names this child, ChildSized will not restore it when the maximised state
    // passes to the next one. The earlier value is put back at the end, so nested calls work.
    const HWND leaving = std::exchange(leaving_, child);
    if (!closing_ && child == active_) {
        HWND next = Neighbour(child, false);
        Activate(next);
    }
    // Still true when the client is closing, since no other child was activated then.
    if (active_ == child) active_ = HWND();
    children_.erase(std::find(children_.begin(), children_.end(), child));
    if (maximized_ == child) {
        maximized_ = HWND();
        if (!closing_) {
            UpdateButtons();
            ShowFrameTitle();
        }
    }
    if (!closing_) {
        // Erasing a child shifts the index of those after it, and their ids must follow before the
        // window list is rebuilt from them.
        Renumber();
        UpdateWindowList();
    }
    leaving_ = leaving;
}

HWND MdiClient::Neighbour(HWND from, bool previous) const {
    // The eligible children in stacking order, starting after from.
    std::vector<HWND> stack;
    for (HWND hwnd = GetWindow(hwnd_, GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) stack.push_back(hwnd);
    auto at = std::find(stack.begin(), stack.end(), from);
    // With the stack A, B, C, D and from B, the rotation gives C, D, A, B. After B is filtered
    // out, the next child is C and the previous one A. Null comes back if no other child is
    // visible and enabled.
    if (at != stack.end()) std::rotate(stack.begin(), at + 1, stack.end());
    std::erase_if(stack, [&](HWND hwnd) { return hwnd == from || !IsChild(hwnd) || !IsEligible(hwnd); });
    if (stack.empty()) return HWND();
    return previous ? stack.back() : stack.front();
}

// A null child just deactivates the current one. active_ changes before any message is sent, so a
// handler that asks for the same child again returns at once.
void MdiClient::Activate(HWND child) {
    if ((child && !IsChild(child)) || child == active_) return;
    const HWND old = std::exchange(active_, child);
    // The maximised state passes on to the child activated.
    const bool carryMaximize =
        maximized_ && maximized_ == old && child && IsWindowVisible(child) && !IsZoomed(child);
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, old.value, child.value);
    }
    // A handler may have activated another child meanwhile.
    if (child && active_ == child && IsWindow(child)) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const bool frameActive = GetActiveWindow() == GetAncestor(hwnd_, GA_ROOT);
        SendMessage(child, WM_NCACTIVATE, frameActive, 0);
        SendMessage(child, WM_MDIACTIVATE, old.value, child.value);
        // Focus is moved only when the frame's top-level window is the active one, and not when it
        // already lies within the child.
        if (frameActive && active_ == child && !HoldsFocus(child)) SetFocus(child);
        if (carryMaximize && active_ == child) ShowWindow(child, SW_SHOWMAXIMIZED);
    }
    UpdateWindowList();
}

void MdiClient::Next(HWND child, bool previous) {
    const HWND from = child ? child : active_;
    if (!IsChild(from)) return;
    const HWND to = Neighbour(from, previous);
    if (!to) return;
    Activate(to);
    // Without this, from would stay second in the stack and the next step would return to it. With
    // A, B, C the step from A leaves B, C, A, so repeated steps visit all the eligible children.
    if (!previous) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND MdiClient::ChildById(UINT id) const {
    // For an id below firstId_ the unsigned subtraction wraps round, so the id itself is compared
    // as well.
    const std::size_t index = id - firstId_;
    return id >= firstId_ && index < children_.size() ? children_[index] : HWND();
}

HMENU MdiClient::SetMenu(HMENU frameMenu, HMENU windowMenu) {
    const HWND frame = Frame();
    const HMENU old = GetMenu(frame);
    // The buttons and the window list are taken out while the old menus are still in place, then
    // added again to the new ones. A null menu argument keeps the current menu.
    menus_.RemoveChildButtons();
    menus_.RemoveWindowList();
    if (frameMenu && frameMenu != old) ::SetMenu(frame, frameMenu);
    if (windowMenu) windowMenu_ = windowMenu;
    UpdateWindowList();
    UpdateButtons();
    return old;
}

HMENU MdiClient::RefreshMenu() {
    UpdateWindowList();
    UpdateButtons();
    return GetMenu(Frame());
}

void MdiClient::ChildSized(HWND child, UINT kind) {
    if (!IsChild(child) || closing_) return;
    // The icons line up along the bottom.
    if (kind == SIZE_MINIMIZED) ArrangeIcons();
    if (kind == SIZE_MAXIMIZED) {
        if (maximized_ == child) return;
        // One child is maximised at a time.
        const HWND previous = std::exchange(maximized_, child);
        if (previous && previous != leaving_ && IsWindow(previous) && IsZoomed(previous))
            ShowWindow(previous, SW_SHOWNOACTIVATE);
    } else if (maximized_ == child) {
        maximized_ = HWND();
    } else {
        return;
    }
    UpdateButtons();
    ShowFrameTitle();
}

void MdiClient::ChildRetitled(HWND child) {
    if (!IsChild(child) || closing_) return;
    if (child == maximized_) ShowFrameTitle();
    UpdateWindowList();
}

void MdiClient::FrameRetitled(LPCSTR text) {
    // Only the frame's own text is stored; the maximised child's title is joined to it at display
    // time.
    frameTitle_ = text ? text : "";
    ShowFrameTitle();
}

void MdiClient::Resized() {
    if (!maximized_ || !IsWindow(maximized_)) return;
    RECT rect;
    GetClientRect(hwnd_, &rect);
    // The rectangle grows by the child's borders and caption, so its client area fills the MDI
    // client and the borders fall outside.
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLong(maximized_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(maximized_, GWL_EXSTYLE)));
    SetWindowPos(maximized_, HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<HWND> MdiClient::ShownChildren(bool minimized) const {
    std::vector<HWND> shown;
    for (HWND hwnd = GetWindow(hwnd_, GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (IsChild(hwnd) && IsWindowVisible(hwnd) && (IsIconic(hwnd) != FALSE) == minimized) shown.push_back(hwnd);
    }
    // The windows were gathered from the top down. Reversed, the topmost child comes last, so
    // Cascade gives it the last step.
    std::reverse(shown.begin(), shown.end());
    return shown;
}

void MdiClient::RestoreMaximized() {
    if (maximized_ && IsWindow(maximized_)) ShowWindow(maximized_, SW_RESTORE);
}

void MdiClient::Cascade() {
    RestoreMaximized();
    const std::vector<HWND> children = ShownChildren(false);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RECT rect = DefaultChildRect(i);
        SetWindowPos(children[i], HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MdiClient::Tile(bool sideBySide) {
    RestoreMaximized();
    const std::vector<HWND> children = ShownChildren(false);
    if (children.empty()) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    // The icons keep their row along the bottom.
    if (!ShownChildren(true).empty()) client.bottom = std::max(0, client.bottom - GetSystemMetrics(SM_CYMINIMIZED));
    const int count = static_cast<int>(children.size());
    for (int i = 0; i < count; ++i) {
        RECT rect = client;
        if (sideBySide) {
            // Multiplying before dividing spreads the remainder and makes neighbours share an
            // edge: 1000 across three children gives 0 to 333, 333 to 666 and 666 to 1000.
            rect.left = client.right * i / count;
            rect.right = client.right * (i + 1) / count;
        } else {
            rect.top = client.bottom * i / count;
            rect.bottom = client.bottom * (i + 1) / count;
        }
        SetWindowPos(children[static_cast<std::size_t>(i)], HWND(), rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MdiClient::ArrangeIcons() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int width = GetSystemMetrics(SM_CXMINIMIZED);
    const int height = GetSystemMetrics(SM_CYMINIMIZED);
    const int perRow = std::max(1, static_cast<int>(client.right) / std::max(1, width));
    const std::vector<HWND> icons = ShownChildren(true);
    for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
        const int x = (i % perRow) * width;
        // Rows fill from the bottom up. With a width of 500 and icons 160 wide there are three per
        // row, so the fourth icon starts the second row from the bottom.
        const int y = client.bottom - (i / perRow + 1) * height;
        SetWindowPos(icons[static_cast<std::size_t>(i)], HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MdiClient::ChildShown() { UpdateWindowList(); }

void MdiClient::Closing() {
    // Set for good: a later Leave only drops the child from the records, without activating
    // another or touching the menus.
    closing_ = true;
    menus_.RemoveWindowList();
    menus_.RemoveChildButtons();
}

// Restores the rule ChildById depends on, that a child's id is firstId_ plus its index.
void MdiClient::Renumber() {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SetWindowLongPtr(children_[i], GWLP_ID, static_cast<LONG_PTR>(firstId_ + i));
    }
}

void MdiClient::ShowFrameTitle() {
    std::string text = frameTitle_;
    if (maximized_) {
        const std::string child = TextOf(maximized_);
        if (!child.empty()) text += " - [" + child + "]";
    }
    // Calling DefWindowProc directly bypasses the frame's own window procedure, so the combined
    // title does not come back as a new frame title.
    DefWindowProc(Frame(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MdiClient::UpdateWindowList() {
    if (closing_) return;
    std::vector<MdiMenus::Entry> entries;
    for (HWND child : children_) {
        // Hidden children are left out of the list but keep their ids, so the listed ids can have
        // gaps.
        if (IsWindowVisible(child)) entries.push_back({static_cast<UINT>(GetDlgCtrlID(child)), child});
    }
    menus_.ShowWindowList(windowMenu_, entries, active_);
}

void MdiClient::UpdateButtons() {
    if (closing_) return;
    const HWND frame = Frame();
    // maximized_ may be null here, when no child is maximised. The menu bar is redrawn explicitly
    // because changing a menu does not repaint it.
    menus_.ShowChildButtons(GetMenu(frame), maximized_);
    DrawMenuBar(frame);
}

}  // namespace plat::detail
