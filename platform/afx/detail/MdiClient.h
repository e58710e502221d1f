#pragma once
// The state of one MDI client window and what its WM_MDI* messages do
// (see MdiApi.h). A client lives from its WM_CREATE to its WM_NCDESTROY
// and is reached through its handle, or an MDI child's, on the thread
// that owns the windows.

#include <string>
#include <vector>

#include "platform/afx/MdiApi.h"
#include "platform/afx/detail/MdiMenus.h"

namespace plat::detail {

class MdiClient {
public:
    // The client of a client window or of an MDI child; null for others.
    static MdiClient* Of(HWND client);
    static MdiClient* OfChild(HWND child);
    static void Attach(HWND client, const CLIENTCREATESTRUCT& create);
    static void Detach(HWND client);

    HWND Handle() const { return hwnd_; }
    HWND Frame() const;

    HWND CreateChild(const MDICREATESTRUCT& create);
    // Destroys the child (WM_MDIDESTROY).
    void DestroyChild(HWND child);
    // The child is going (its WM_DESTROY): another child becomes active.
    void Leave(HWND child);
    void Activate(HWND child);
    // The child after (or before) child in the stacking order, which goes
    // to the bottom when moving forward.
    void Next(HWND child, bool previous);
    HWND Active() const { return active_; }
    // Whether a child is maximised (the active one, or the one a new,
    // still hidden active child takes over from).
    bool IsMaximized() const { return maximized_ != HWND(); }
    HWND ChildById(UINT id) const;
    HWND Maximized() const { return maximized_; }

    // WM_MDISETMENU: the frame's menu and window menu (null keeps each);
    // the frame menu before.
    HMENU SetMenu(HMENU frameMenu, HMENU windowMenu);
    HMENU RefreshMenu();

    // Notifications from DefMDIChildProc and DefFrameProc.
    void ChildSized(HWND child, UINT kind);
    void ChildRetitled(HWND child);
    void FrameRetitled(LPCSTR text);
    // Keeps the maximised child filling the client.
    void Resized();
    // WM_MDICASCADE, WM_MDITILE (MDITILE_VERTICAL: side by side) and
    // WM_MDIICONARRANGE: the shown children that are not minimised step
    // down from the top left or share the client, the minimised ones line
    // up along its bottom. A maximised child is restored first.
    void Cascade();
    void Tile(bool sideBySide);
    void ArrangeIcons();
    // A child shown or hidden enters or leaves the window list.
    void ChildShown();
    // The client window is being destroyed: its entries leave the menus.
    void Closing();

private:
    MdiClient(HWND hwnd, const CLIENTCREATESTRUCT& create);

    bool IsChild(HWND child) const;
    // The visible, enabled child after from in the stacking order (or the
    // last one before it, cyclically); null when there is none.
    HWND Neighbour(HWND from, bool previous) const;
    // Where the child of that index in a cascade goes.
    RECT DefaultChildRect(std::size_t index) const;
    // The shown children, minimised or not, bottom of the stacking order first.
    std::vector<HWND> ShownChildren(bool minimized) const;
    void RestoreMaximized();
    void Renumber();
    void ShowFrameTitle();
    void UpdateWindowList();
    void UpdateButtons();

    HWND hwnd_;
    HMENU windowMenu_;
    UINT firstId_;
    // In order of creation: the child at index i has id firstId_ + i.
    std::vector<HWND> children_;
    HWND active_;
    HWND maximized_;
    // The child being taken out, left alone by the maximised-state changes.
    HWND leaving_;
    std::string frameTitle_;
    bool closing_ = false;
    MdiMenus menus_;
};

}  // namespace plat::detail
