#pragma once
// The subclass MakeDragList puts on a list box: it turns presses, moves,
// the release, Esc and a lost capture into the drag list notifications
// to the parent (DragListApi.h), and keeps the list box's own handling
// for everything else. While a drag runs the list box does not see the
// moves, so its selection stays on the item pressed.

#include <memory>

#include "platform/controls/DragListApi.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {

class DragListBox {
public:
    // False when the list already is a drag list.
    static bool Make(HWND list);
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    DragListBox(HWND list, WNDPROC previous) : list_(list), previous_(previous) {}

private:
    static DragListBox* Find(HWND list);
    static void Forget(HWND list);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Original(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT OnButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonUp(WPARAM wParam, LPARAM lParam);
    // Stops the drag (the timer, the capture) without telling anyone.
    void Stop();
    void Cancel();
    void Drag();
    // The notification to the parent with the pointer's place; its answer.
    LRESULT Tell(UINT notification) const;

    const HWND list_;
    const WNDPROC previous_;
    bool dragging_ = false;
};

}  // namespace plat::detail
