#pragma once
// The reflected messages through which an owner-drawn list or combo box
// draws, measures, orders and lets go of its items itself.

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/win/WinMessages.h"

namespace plat::detail {

// Calls the control's DrawItem, MeasureItem, CompareItem or DeleteItem
// for the message; false for any other message.
template <class Control>
bool ReflectOwnerDrawnItem(Control& control, UINT message, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_DRAWITEM: control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return true;
    case WM_MEASUREITEM: control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return true;
    case WM_COMPAREITEM: {
        const int order = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        if (pResult) *pResult = order;
        return true;
    }
    case WM_DELETEITEM: control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); return true;
    default: return false;
    }
}

}  // namespace plat::detail
