/*
 * Builds a window of standard controls in fixed states, so that a picture of it needs no input.
 * The constructor works through two helpers: Add makes a visible child from a rectangle, and Fill
 * sends strings to a control that holds items. The children's handles are not kept, since
 * destroying the parent destroys them too.
 */
#include "app/SnapshotStandardControls.h"

#include <initializer_list>

#include "app/SnapshotWindowApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/ScrollBarConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr char kControlsClass[] = "JolenStarStandardControls";

// The rectangle holds edges, while CreateWindowEx takes a size: {12, 14, 92, 32} becomes 80 by 18
// at (12, 14).
HWND Add(HWND parent, LPCSTR className, LPCSTR text, DWORD style, RECT rect) {
    return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, HMENU(), HINSTANCE(), nullptr);
}

void Fill(HWND control, UINT message, std::initializer_list<const char*> items) {
    for (const char* item : items) SendMessage(control, message, 0, reinterpret_cast<LPARAM>(item));
}

}  // namespace

SnapshotStandardControls::SnapshotStandardControls() {
    window_ =
        CreateSnapshotWindow(kControlsClass, "控件", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 470, 330, COLOR_BTNFACE);
    if (!window_) return;
    Add(window_, WC_STATIC, "页面名称：", SS_LEFT, {12, 14, 92, 32});
    const HWND edit = Add(window_, WC_EDIT, "行情分析", WS_BORDER | ES_AUTOHSCROLL, {96, 10, 236, 32});
    SendMessage(edit, EM_SETSEL, 2, 4);
    // The height of a drop-down combo box includes its opened list, so 150 is not the height of
    // the closed box.
    const HWND combo = Add(window_, WC_COMBOBOX, "", WS_VSCROLL | CBS_DROPDOWNLIST, {248, 10, 448, 160});
    Fill(combo, CB_ADDSTRING, {"日线", "周线", "月线"});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    const HWND list = Add(window_, WC_LISTBOX, "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {12, 44, 212, 164});
    Fill(list, LB_ADDSTRING, {"000001 平安银行", "000002 万科Ａ", "600000 浦发银行", "600036 招商银行", "600519 贵州茅台",
                              "601318 中国平安", "601398 工商银行", "601988 中国银行"});
    // The index counts from 0 in the order of adding, as the list has no LBS_SORT: 2 selects
    // 600000.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    Add(window_, WC_SCROLLBAR, "", SBS_VERT, {216, 44, 232, 164});
    // The group box is only a frame: the controls inside it are its siblings, placed in the
    // window's coordinates.
    Add(window_, WC_BUTTON, "其他选项：", BS_GROUPBOX, {248, 44, 448, 164});
    const HWND check = Add(window_, WC_BUTTON, "关闭时不自动保存", BS_AUTOCHECKBOX, {258, 66, 440, 86});
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    // WS_GROUP starts the radio group. The next button lacks the style and so joins it, and
    // checking one clears the other.
    const HWND radio = Add(window_, WC_BUTTON, "日线", BS_AUTORADIOBUTTON | WS_GROUP, {258, 94, 340, 114});
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    Add(window_, WC_BUTTON, "分时", BS_AUTORADIOBUTTON, {348, 94, 430, 114});
    Add(window_, WC_BUTTON, "禁用", WS_DISABLED | BS_AUTOCHECKBOX, {258, 122, 440, 142});
    // CBS_SIMPLE keeps the list open below the edit field, so the height of 104 covers both.
    const HWND simple = Add(window_, WC_COMBOBOX, "", CBS_SIMPLE | CBS_UPPERCASE, {12, 176, 212, 280});
    Fill(simple, CB_ADDSTRING, {"KDJ", "MACD", "RSI"});
    Add(window_, WC_BUTTON, "确定", BS_DEFPUSHBUTTON, {268, 248, 348, 272});
    Add(window_, WC_BUTTON, "取消", BS_PUSHBUTTON, {358, 248, 438, 272});
}

SnapshotStandardControls::~SnapshotStandardControls() {
    if (window_) DestroyWindow(window_);
}
