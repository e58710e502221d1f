/*
 * Builds message boxes from an in-memory dialog template, with an optional check box that stops
 * them from appearing again. ShowMessageBoxEx first looks for a stored choice, then lets ModalHook
 * answer, and only then calls RunBox. RunBox creates a MessageBoxExState, has LayOutBox measure
 * the text and fill in the state, and starts the dialog, whose procedure finds that state through
 * DWLP_USER. The button id, joined with the check bit when ticked, travels back the same way and
 * is stored if asked for.
 */
#include "widgets/MessageBoxEx.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/AppPath.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "widgets/CMsgBoxTemplate.h"
#include "widgets/CTimedMessageBox.h"

namespace {

constexpr int kIconControl = 1000;
constexpr int kTextControl = 1001;
constexpr UINT kAgainBits = kMessageBoxAskAgain | kMessageBoxTellAgain;
constexpr UINT kAppTitleString = 57344;

// Layout in pixels.
constexpr int kTextMargin = 16;
constexpr int kMinHeight = 70;
constexpr int kIconMargin = 8;
constexpr SIZE kButtonSize{75, 23};
// From one left edge to the next: 75 pixels of button and 6 of gap.
constexpr int kButtonPitch = 81;
constexpr int kRowGap = 8;
constexpr int kRowSideMargin = 32;
// The vertical values count from the top of the button row: 23 pixels of button, then 12 of gap.
constexpr RECT kCheckBoxPlace{17, 35, 17 + 120, 35 + 16};
// The right edge of kCheckBoxPlace, 17 + 120.
constexpr int kCheckBoxMinWidth = 137;

struct BoxButton {
    int id;
    const char* text;
};

struct BoxButtons {
    std::vector<BoxButton> buttons;
    // False makes InitBox grey the Close command and OnBoxCommand ignore IDCANCEL, so one of the
    // buttons must be pressed.
    bool cancelAllowed = false;
};

BoxButtons ButtonsOfType(UINT type) {
    const BoxButton ok{IDOK, "OK"}, cancel{IDCANCEL, "Cancel"}, abort{IDABORT, "&Abort"}, retry{IDRETRY, "&Retry"},
        ignore{IDIGNORE, "&Ignore"}, yes{IDYES, "&Yes"}, no{IDNO, "&No"}, resume{IDCONTINUE, "&Continue"};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{ok, cancel}, true};
    case MB_ABORTRETRYIGNORE: return {{abort, retry, ignore}, false};
    case MB_YESNOCANCEL: return {{yes, no, cancel}, true};
    case MB_YESNO: return {{yes, no}, false};
    case MB_RETRYCANCEL: return {{retry, cancel}, true};
    case 8: return {{resume, abort}, false};
    // Covers MB_OK and any type value not listed above.
    default: return {{ok}, false};
    }
}

LPCSTR SystemIconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    // Null makes LayOutBox leave out the icon control and keep the text at the left margin.
    default: return nullptr;
    }
}

// What the box's dialog procedure needs; owned by the box's caller, or
// by a modeless box's window.
struct MessageBoxExState {
    // WM_SETFONT hands the controls only a handle, so the font has to live as long as they do.
    CFont font;
    // Set by LayOutBox when the type names an icon; only then is there an icon control whose
    // painting reads it.
    HICON icon;
    // The icon control's own procedure, which PaintBoxIcon calls for everything but painting.
    WNDPROC iconProcedure = nullptr;
    int defaultButton = IDOK;
    bool cancelAllowed = false;
    // The flag a tick adds to the result; 0 when the box has no check box.
    UINT checkBit = 0;
    DWORD helpContext = 0;
    bool modeless = false;
};

// Null until WM_INITDIALOG has stored the pointer, so callers test it.
MessageBoxExState* StateOf(HWND dialog) {
    return reinterpret_cast<MessageBoxExState*>(GetWindowLongPtr(dialog, DWLP_USER));
}

// Replaces the icon control's procedure and draws the icon itself. BeginPaint also validates the
// area; without it WM_PAINT would keep coming.
LRESULT PaintBoxIcon(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageBoxExState* state = StateOf(GetParent(control));
    if (message != WM_PAINT || !state) return CallWindowProc(state ? state->iconProcedure : DefWindowProc, control, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC hdc = BeginPaint(control, &paint);
    DrawIcon(hdc, 0, 0, state->icon);
    EndPaint(control, &paint);
    return 0;
}

CString HelpFileName() {
    CString file = GetProgramFilePath();
    // A dot counts only after the last backslash: "C:\App\Tool.exe" gives "C:\App\Tool.hlp", while
    // "C:\v1.2\Tool" just gets ".hlp" added.
    const int dot = file.ReverseFind('.');
    return (dot > file.ReverseFind('\\') ? file.Left(dot) : file) + ".hlp";
}

// EndDialog serves only modal dialogs. For a modeless box DestroyWindow brings WM_NCDESTROY, which
// deletes the state, so the state must not be used after this call.
void EndBox(HWND dialog, const MessageBoxExState& state, int result) {
    if (state.modeless) {
        DestroyWindow(dialog);
    } else {
        EndDialog(dialog, result);
    }
}

void InitBox(HWND dialog, MessageBoxExState& state) {
    const auto font = static_cast<WPARAM>(state.font.m_hObject.value);
    // Most boxes have just a few of these ids; for an id without a control the message goes
    // nowhere.
    for (int id = 1; id <= 10; ++id) SendDlgItemMessage(dialog, id, WM_SETFONT, font, FALSE);
    for (int id : {kTextControl, kMessageBoxHelpButton, kMessageBoxCheckBox}) {
        SendDlgItemMessage(dialog, id, WM_SETFONT, font, FALSE);
    }
    CheckDlgButton(dialog, kMessageBoxCheckBox, BST_UNCHECKED);
    SetFocus(GetDlgItem(dialog, state.defaultButton));
    if (!state.cancelAllowed) EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    if (const HWND icon = GetDlgItem(dialog, kIconControl)) {
        state.iconProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(icon, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintBoxIcon)));
    }
}

void OnBoxCommand(HWND dialog, const MessageBoxExState& state, int id) {
    // Esc and the Close command arrive as IDCANCEL even when the box has no such button.
    if (id == IDCANCEL && !state.cancelAllowed) return;
    // Ticking the check box is a command too and must not end the box.
    if (id == IDCLOSE || id == kMessageBoxCheckBox) return;
    if (id == kMessageBoxHelpButton) {
        if (state.helpContext) {
            WinHelp(dialog, HelpFileName(), HELP_CONTEXT, state.helpContext);
        } else {
            WinHelp(dialog, HelpFileName(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
        }
        // Help leaves the box open for the real answer.
        return;
    }
    const bool ticked = IsDlgButtonChecked(dialog, kMessageBoxCheckBox) == BST_CHECKED;
    // With a tick the result is the button id plus the check bit. ShowMessageBoxEx tests that bit
    // and passes it on to its caller as well.
    EndBox(dialog, state, id | (ticked ? static_cast<int>(state.checkBit) : 0));
}

INT_PTR MessageBoxExProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Stored before InitBox, which installs PaintBoxIcon, because that procedure finds the
        // state through this slot.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        InitBox(dialog, *reinterpret_cast<MessageBoxExState*>(lParam));
        // FALSE keeps the focus InitBox has set; TRUE would let the dialog manager choose the
        // control.
        return FALSE;
    case WM_COMMAND:
        if (MessageBoxExState* state = StateOf(dialog)) OnBoxCommand(dialog, *state, LOWORD(wParam));
        return TRUE;
    case WM_NCDESTROY:
        // The last message a window gets, so nothing reads the state afterwards. A modal box's
        // state belongs to RunBox and is left alone.
        if (MessageBoxExState* state = StateOf(dialog); state && state->modeless) delete state;
        return FALSE;
    default: return FALSE;
    }
}

// The box laid out around its measured text.
CMsgBoxTemplate LayOutBox(LPCTSTR text, const CString& caption, UINT type, MessageBoxExState& state) {
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    // Measured in the font the controls will use, otherwise the text could be cut off.
    CFont* old = screen.SelectObject(&state.font);
    // The widest a line may get before it wraps: 1010 pixels on a screen 1920 wide.
    const int square = GetSystemMetrics(SM_CXSCREEN) / 2 + 50;
    CRect textPlace(0, 0, square, square);
    screen.DrawText(text, -1, &textPlace, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    screen.SelectObject(old);
    // Text measured as 200 by 30 gets a control reaching to x = 228 and y = 51, with 12 and 5
    // pixels to spare.
    textPlace = CRect(kTextMargin, kTextMargin, kTextMargin + textPlace.Width() + 12,
                      kTextMargin + textPlace.Height() + 5);

    DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME;
    if (type & MB_SYSTEMMODAL) style |= DS_SYSMODAL;
    CMsgBoxTemplate box(style, caption);

    int contentBottom = textPlace.bottom;
    if (LPCSTR iconName = SystemIconOf(type)) {
        state.icon = LoadIcon(HINSTANCE(), iconName);
        const SIZE icon{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
        box.AddStatic(kIconControl, "", CRect(kIconMargin, kIconMargin, kIconMargin + icon.cx + 2, kIconMargin + icon.cy + 2));
        // Moves the text right only, so its bottom stays valid. A 32-pixel icon shifts it by 40,
        // from a right edge of 228 to 268.
        textPlace.OffsetRect(icon.cx + kIconMargin, 0);
        contentBottom = std::max<int>(contentBottom, kIconMargin + icon.cy + 2);
    }
    box.AddStatic(kTextControl, text, textPlace);

    BoxButtons row = ButtonsOfType(type);
    state.cancelAllowed = row.cancelAllowed;
    if (type & MB_HELP) row.buttons.push_back({kMessageBoxHelpButton, "&Help"});
    const int count = static_cast<int>(row.buttons.size());
    // MB_DEFBUTTON2 (0x100) gives index 1. The Help button counts as well, and an index beyond the
    // row falls back to the first button.
    const int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    state.defaultButton = row.buttons[defaultIndex < count ? defaultIndex : 0].id;

    // Two buttons take 81 + 75 = 156 pixels. With the text ending at 268 the box is 284 wide, so
    // the buttons start at 64 and 145.
    const int rowWidth = (count - 1) * kButtonPitch + kButtonSize.cx;
    int width = std::max<int>(textPlace.right + kTextMargin, rowWidth + kRowSideMargin);
    if (state.checkBit) width = std::max(width, kCheckBoxMinWidth);
    const int rowTop = contentBottom + kRowGap;
    int left = (width - rowWidth) / 2;
    for (const BoxButton& button : row.buttons) {
        box.AddPushButton(button.id, button.text, CRect(CPoint(left, rowTop), kButtonSize),
                          button.id == state.defaultButton);
        left += kButtonPitch;
    }
    // With the content ending at 51 the row starts at 59 and the height is 92; a check box then
    // spans 94 to 110 and makes it 118.
    int height = rowTop + kButtonSize.cy + 10;
    if (state.checkBit) {
        CRect check(kCheckBoxPlace);
        check.OffsetRect(0, rowTop);
        box.AddCheckBox(kMessageBoxCheckBox,
                        state.checkBit == kMessageBoxAskAgain ? "下次不再询问!" : "下次不再提示!", check);
        height = check.bottom + 8;
    }
    box.SetSize({width, std::max(height, kMinHeight)});
    return box;
}

CString AgainFile() { return GetAppPath(kPathSetting) + "again.ini"; }

// Keeps only bits 24 to 27 of the type, so buttons and icon do not matter: 0x1000023 gives
// "16777216". Reading and writing pass the same type and so meet at one key.
CString AgainKey(UINT bits) {
    CString key;
    key.Format("%d", static_cast<int>(bits & 0xF000000));
    return key;
}

int RunBox(HWND hParent, LPCTSTR text, const CString& caption, UINT type, DWORD helpContext, BOOL bModeless) {
    auto state = std::make_unique<MessageBoxExState>();
    state->font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, VARIABLE_PITCH, "宋体");
    // There is room for one check box, so the asking flag wins when both are given.
    state->checkBit = (type & kMessageBoxAskAgain) ? kMessageBoxAskAgain : (type & kMessageBoxTellAgain);
    state->helpContext = helpContext;
    state->modeless = bModeless != FALSE;
    const CMsgBoxTemplate box = LayOutBox(text, caption, type, *state);
    if (!bModeless) {
        // Returns only once the box has closed, so the state and the template can stay local to
        // this function.
        return static_cast<int>(DialogBoxIndirectParam(HINSTANCE(), &box.Template(), hParent, &MessageBoxExProcedure,
                                                       reinterpret_cast<LPARAM>(state.get())));
    }
    const HWND window = CreateDialogIndirectParam(HINSTANCE(), &box.Template(), hParent, &MessageBoxExProcedure,
                                                  reinterpret_cast<LPARAM>(state.get()));
    // The window now owns the state and deletes it in WM_NCDESTROY; release keeps the pointer here
    // from deleting it too.
    if (window) state.release();
    return static_cast<int>(window.value);
}

}  // namespace

int ShowMessageBoxEx(HWND hParent, LPCTSTR text, LPCTSTR caption, UINT type, DWORD helpContext, BOOL bModeless,
                     LPCTSTR section) {
    const bool remembered = (type & kAgainBits) && section && *section;
    // A missing entry counts as 1, so the box appears. A stored 0 gives IDCANCEL whichever button
    // was pressed back then, even for types without a Cancel button.
    if (remembered && GetPrivateProfileInt(section, AgainKey(type), 1, AgainFile()) == 0) return IDCANCEL;
    CString title = caption && *caption ? CString(caption) : CString();
    if (title.IsEmpty() && !plat::StringTable::Load(kAppTitleString, title)) title = "Error";
    // Goes straight to the system's box, so neither the hook nor the check box takes part.
    if ((type & MB_ICONHAND) && (type & MB_SYSTEMMODAL)) return MessageBox(hParent, text, title, type);

    plat::ModalRequest request;
    request.kind = plat::ModalKind::MessageBox;
    request.owner = hParent;
    // From here on a null text is an empty one, for the hook and for RunBox alike.
    request.text = text ? text : "";
    request.caption = title;
    request.style = type;
    int result = 0;
    if (const auto answer = plat::ModalHook::Answer(request)) {
        // The hook's answer replaces the box but still passes the test below, so a check bit in it
        // is stored too.
        result = static_cast<int>(*answer);
    } else {
        result = RunBox(hParent, request.text, title, type, helpContext, bModeless);
        // A modeless box answers later; its result is its window.
        if (bModeless) return result;
    }
    // Only a modal box or the hook gets this far; a tick in a modeless box is not stored.
    if (remembered && (static_cast<UINT>(result) & kAgainBits)) {
        WritePrivateProfileString(section, AgainKey(type), "0", AgainFile());
    }
    return result;
}

int ShowTimedMessageBox(UINT type, LPCTSTR text, LPCTSTR caption, int timeoutMs, UINT command,
                        LPCTSTR countdownFormat, HWND owner, BOOL* pAnswered) {
    // Looks up no stored choice, unlike ShowMessageBoxEx; the box object lasts just for the
    // DoModal call.
    CTimedMessageBox box(type, text, caption, timeoutMs, command, countdownFormat, owner);
    return box.DoModal(pAnswered);
}
