/*
 * Builds a message box as a dialog template in memory, runs it modally and returns the id of the
 * button that ended it. Run measures the text, lays out icon, text and button row in dialog units,
 * and passes itself as the dialog's parameter; Procedure stores that pointer and hands
 * initialisation to OnInit and commands to OnCommand. The layout, the default button and the
 * accepted answers are each derived again from the same type flags, so these steps have to read
 * them alike.
 */
#include "platform/afx/detail/MessageBoxDialog.h"

#include <algorithm>

#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageStructs.h"
#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The box's font and its base units: 宋体 9 points.
constexpr int kFontPoints = 9;
constexpr char kFontFace[] = "宋体";

// Layout in dialog units.
constexpr short kMargin = 7;
constexpr short kIconSize = 21;  // 32 pixels
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;

constexpr int kIconId = 0x14;
constexpr int kTextId = 0xFFFF;

struct ButtonText {
    int id;
    const char* text;
};

// An id that Buttons can return needs an entry here, since TextOfButton gives an unlisted one an
// empty label.
constexpr ButtonText kButtonTexts[] = {
    {IDOK, "确定"},       {IDCANCEL, "取消"},   {IDABORT, "中止(&A)"}, {IDRETRY, "重试(&R)"},
    {IDIGNORE, "忽略(&I)"}, {IDYES, "是(&Y)"}, {IDNO, "否(&N)"},     {IDHELP, "帮助"},
};

const char* TextOfButton(int id) {
    const auto it = std::find_if(std::begin(kButtonTexts), std::end(kButtonTexts),
                                 [id](const ButtonText& button) { return button.id == id; });
    return it == std::end(kButtonTexts) ? "" : it->text;
}

// Null means no icon. Run reserves room by this result and OnInit loads the icon by it, so both
// follow the one mapping.
LPCSTR IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// The text's size in dialog units, wrapped at half the screen's width.
SIZE MeasureText(const CString& text, SIZE baseUnits) {
    const HDC hdc = CreateCompatibleDC(HDC());
    // The height of -12 pixels is 9 points at 96 dpi (9 * 96 / 72); it has to change together with
    // kFontPoints, or the text is measured in another size than it is shown in.
    const HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, kFontFace);
    const HGDIOBJ old = SelectObject(hdc, font);
    RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    // DT_CALCRECT draws nothing: it sets the rectangle's bottom, and its right edge to the widest
    // line. DT_NOPREFIX matches the SS_NOPREFIX of the text item, so an ampersand is measured as
    // the character it shows.
    DrawText(hdc, text, -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    // The font must be out of the device context before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(font);
    DeleteDC(hdc);
    // Rounds up so that the item is never smaller than the text: 100 pixels at a base width of 6
    // give (400 + 5) / 6 = 67 units, and the return adds one to spare.
    const auto units = [](int pixels, int perUnit, int base) { return (pixels * perUnit + base - 1) / base; };
    return {units(rect.right, 4, baseUnits.cx) + 1, units(std::max<int>(rect.bottom, 12), 8, baseUnits.cy)};
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(HWND owner, const CString& text, const CString& caption, UINT type)
    : owner_(owner), text_(text), caption_(caption.IsEmpty() ? CString("错误") : caption), type_(type) {}

// Help is left out here, as it gives no answer; Run appends it for display only. An unlisted type
// gets OK alone.
std::vector<int> MessageBoxDialog::Buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

// The default-button bits hold an index from bit 8 up: MB_DEFBUTTON2 is 0x100, so index 1. An
// index past the row falls back to the first button, as with MB_YESNO and MB_DEFBUTTON3 (index 2
// of 2 buttons), which gives Yes.
int MessageBoxDialog::DefaultButton(UINT type) {
    const std::vector<int> buttons = Buttons(type);
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

bool MessageBoxDialog::HasButton(int id) const {
    const std::vector<int> buttons = Buttons(type_);
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

int MessageBoxDialog::Run() {
    DialogTemplate box;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    if (type_ & MB_SYSTEMMODAL) box.style |= DS_SYSMODAL;
    if (type_ & MB_TOPMOST) box.exStyle |= WS_EX_TOPMOST;
    box.caption = static_cast<LPCTSTR>(caption_);
    box.pointSize = kFontPoints;
    box.faceName = kFontFace;
    const SIZE baseUnits = DialogBaseUnits(box);

    const bool icon = IconOf(type_) != nullptr;
    const SIZE text = MeasureText(text_, baseUnits);
    const short textLeft = icon ? kMargin * 2 + kIconSize : kMargin;
    if (icon) box.items.push_back(CommonDialogBox::Item(WC_STATIC, kIconId, "", SS_ICON, {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize}));
    // Text lower than the icon is centred beside it: a height of 8 gives 7 + (21 - 8) / 2 = 13.
    // Taller text starts at the margin.
    const int textTop = icon && text.cy < kIconSize ? kMargin + (kIconSize - text.cy) / 2 : kMargin;
    box.items.push_back(CommonDialogBox::Item(WC_STATIC, kTextId, text_, SS_LEFT | SS_NOPREFIX,
                             {textLeft, textTop, textLeft + text.cx, textTop + text.cy}));

    std::vector<int> buttons = Buttons(type_);
    if (type_ & MB_HELP) buttons.push_back(IDHELP);
    const int count = static_cast<int>(buttons.size());
    const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    // The wider of text and button row decides. Yes and No take 2 * 50 + 4 = 104 units, so the box
    // is at least 118 wide, and a row narrower than the box is centred.
    const int width = std::max(textLeft + text.cx + kMargin, rowWidth + 2 * kMargin);
    const int rowTop = std::max(textTop + text.cy, icon ? kMargin + kIconSize : 0) + kMargin;
    const int defaultId = DefaultButton(type_);
    int left = (width - rowWidth) / 2;
    for (const int id : buttons) {
        DWORD style = WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (id == buttons.front()) style |= WS_GROUP;
        box.items.push_back(CommonDialogBox::Item(WC_BUTTON, id, TextOfButton(id), style,
                                 {left, rowTop, left + kButtonWidth, rowTop + kButtonHeight}));
        left += kButtonWidth + kButtonGap;
    }
    box.cx = static_cast<short>(width);
    box.cy = static_cast<short>(rowTop + kButtonHeight + kMargin);
    // Must come before the dialog is created, or the box would be among the windows it disables.
    const std::vector<HWND> disabled = DisableThreadWindows();
    const auto answer = static_cast<int>(DialogBoxIndirectParam(HINSTANCE(), &box, owner_, &MessageBoxDialog::Procedure,
                                                                reinterpret_cast<LPARAM>(this)));
    for (const HWND window : disabled) EnableWindow(window, TRUE);
    return answer;
}

// A task-modal box without an owner holds every top-level window of its
// thread while it is up.
std::vector<HWND> MessageBoxDialog::DisableThreadWindows() const {
    std::vector<HWND> windows;
    if (!(type_ & MB_TASKMODAL) || owner_) return windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            // Only windows enabled now are listed, so those already disabled stay so when Run
            // enables the list again.
            if (IsWindowEnabled(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (const HWND window : windows) EnableWindow(window, FALSE);
    return windows;
}

INT_PTR MessageBoxDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Messages arriving before WM_INITDIALOG find no pointer here and are left to the default
        // handling.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return reinterpret_cast<const MessageBoxDialog*>(lParam)->OnInit(dialog);
    }
    const auto* box = reinterpret_cast<const MessageBoxDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (!box || message != WM_COMMAND) return FALSE;
    box->OnCommand(dialog, LOWORD(wParam));
    return TRUE;
}

BOOL MessageBoxDialog::OnInit(HWND dialog) const {
    if (const LPCSTR icon = IconOf(type_)) SendDlgItemMessage(dialog, kIconId, STM_SETICON, LoadIcon(HINSTANCE(), icon).value, 0);
    const int defaultId = DefaultButton(type_);
    SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
    // Moves the focus through the dialog manager, which keeps the default button's look in step
    // with it. The FALSE returned below stops the manager from setting its own initial focus.
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, defaultId).value, TRUE);
    return FALSE;
}

// Cancel (Esc, the Close box) answers only a box that can be cancelled,
// or one with OK alone.
void MessageBoxDialog::OnCommand(HWND dialog, int id) const {
    // Help leaves the box open: the owner, if there is one, gets WM_HELP with the mouse position.
    if (id == IDHELP && (type_ & MB_HELP)) {
        HELPINFO help;
        help.iContextType = HELPINFO_WINDOW;
        help.hItemHandle = HANDLE(dialog.value);
        GetCursorPos(&help.MousePos);
        if (owner_) SendMessage(owner_, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return;
    }
    // Without a Cancel button, Esc answers OK in a plain OK box and does nothing in a Yes/No one,
    // which has to be answered by a button.
    if (id == IDCANCEL && !HasButton(IDCANCEL)) {
        if ((type_ & MB_TYPEMASK) == MB_OK) EndDialog(dialog, IDOK);
        return;
    }
    // Commands from ids that aren't answers, such as the icon's, end here without effect.
    if (HasButton(id)) EndDialog(dialog, id);
}

}  // namespace plat::detail
