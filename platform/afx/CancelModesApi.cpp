/*
 * Finds the focused combo box by window class name, stepping up from its edit if need be, and
 * closes its list by message.
 */
#include "platform/afx/CancelModesApi.h"

#include <cstring>

#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat {
namespace {

bool IsComboBox(HWND hwnd) {
    char name[16] = {};
    return hwnd && GetClassName(hwnd, name, sizeof name) && std::strcmp(name, WC_COMBOBOX) == 0;
}

}  // namespace
}  // namespace plat

void AfxCancelModes(HWND hWndRcvr) {
    HWND focus = GetFocus();
    if (!focus || focus == hWndRcvr) return;
    if (!plat::IsComboBox(focus)) focus = GetParent(focus);
    // The second class test also rejects a null parent, and a receiver inside the combo box leaves
    // its list open.
    if (!plat::IsComboBox(focus) || focus == hWndRcvr || IsChild(focus, hWndRcvr)) return;
    if (SendMessage(focus, CB_GETDROPPEDSTATE, 0, 0)) SendMessage(focus, CB_SHOWDROPDOWN, FALSE, 0);
}
