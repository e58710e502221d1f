#pragma once
// The wrapper of a control's handle as its own class: the object attached
// to the window when it is one of that class, else a temporary of that
// class for the asking thread, deleted by the thread's idle time once its
// window is gone (SweepTypedWrappers).

#include "platform/afx/CWnd.h"
#include "platform/afx/detail/HandleWrapperMap.h"

namespace plat::detail {

// Deletes this thread's typed temporaries of windows that died.
void SweepTypedWrappers();
void AddTypedWrapperSweep(void (*sweep)());
bool IsLiveWindow(DWORD handle);

template <class Control>
Control* TypedWrapper(HWND hWnd) {
    static const bool swept = (AddTypedWrapperSweep([] {
                                   HandleWrapperMap<Control>::DeleteDeadTemporaries(IsLiveWindow);
                               }),
                               true);
    (void)swept;
    if (!hWnd) return nullptr;
    CWnd* permanent = CWnd::FromHandlePermanent(hWnd);
    if (permanent && permanent->IsKindOf(RUNTIME_CLASS(Control))) return static_cast<Control*>(permanent);
    return HandleWrapperMap<Control>::Find(hWnd.value, [hWnd] {
        auto* control = new Control;
        control->m_hWnd = hWnd;
        return control;
    });
}

}  // namespace plat::detail
