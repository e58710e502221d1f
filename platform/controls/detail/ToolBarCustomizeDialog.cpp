/*
 * Runs the dialog in which a user rearranges a tool bar's buttons. The bar stays the only model:
 * an edit is sent to it as a message, then Fill reads the bar and the parent's offer again into
 * current_ and available_ and refills both lists. Row i of a list stands for element i of its
 * vector, and drawing, adding, removing and moving rely on that match. Adding and removing ask the
 * parent first. Notifications go to notify_ in the bar's name, so the parent sees the bar as their
 * sender.
 */
#include "platform/controls/detail/ToolBarCustomizeDialog.h"

#include <algorithm>

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

constexpr char kCustomizeCaption[] = "自定义工具栏";
// Label of a separator row, both as the list's string and as the text Draw puts on it.
constexpr char kSeparatorText[] = "分隔符";
constexpr int kFontPoints = 9;
constexpr char kFontFace[] = "宋体";
// Room around a row's image and between it and the text.
constexpr int kRowPad = 6;
constexpr int kImageGap = 4;
// Least content height of a row, so that text still fits when the images are lower or there are
// none.
constexpr int kTextRowHeight = 12;
// Buffer size for a button's text, its terminating zero included, so a label has at most 127
// bytes.
constexpr int kTextLength = 128;

// Adds the styles shared by every control here, so the table below names only what differs.
// Without WS_VISIBLE a control would exist but not show.
DialogItemTemplate CustomizeItem(const char* className, int id, const char* text, DWORD style, short x, short y,
                                 short cx, short cy) {
    DialogItemTemplate item;
    item.className = className;
    item.id = id;
    item.text = text;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

// The order of the items is the tab order. Each label must stand directly before its list, because
// a static's mnemonic (&V, &T) moves the focus to the next control that can take it.
DialogTemplate CustomizeTemplate() {
    // LBS_NOTIFY makes the lists send the LBN_ codes OnCommand waits for, and LBS_OWNERDRAWFIXED
    // brings the drawing to Draw. LBS_SORT must stay out: sorted rows would no longer match the
    // indexes of available_ and current_.
    constexpr DWORD kList = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                            WS_BORDER | WS_TABSTOP;
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    dialog.caption = kCustomizeCaption;
    dialog.pointSize = kFontPoints;
    dialog.faceName = kFontFace;
    dialog.cx = 357;
    dialog.cy = 125;
    dialog.items = {
        CustomizeItem(WC_STATIC, -1, "可用工具栏按钮(&V):", SS_LEFT, 4, 5, 120, 10),
        CustomizeItem(WC_LISTBOX, IDC_TBCUSTOMIZE_AVAILABLE, "", kList | WS_GROUP, 4, 17, 120, 100),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_ADD, "添加(&A) ->", kButton, 131, 42, 44, 14),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_REMOVE, "<- 删除(&R)", kButton, 131, 62, 44, 14),
        CustomizeItem(WC_STATIC, -1, "当前工具栏按钮(&T):", SS_LEFT, 182, 5, 120, 10),
        CustomizeItem(WC_LISTBOX, IDC_TBCUSTOMIZE_BUTTONS, "", kList, 182, 17, 120, 100),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_CLOSE, "关闭(&C)", BS_DEFPUSHBUTTON | WS_TABSTOP, 308, 6, 44, 14),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_RESET, "重置(&E)", kButton, 308, 23, 44, 14),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_HELP, "帮助(&H)", kButton, 308, 40, 44, 14),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_UP, "上移(&U)", kButton, 308, 74, 44, 14),
        CustomizeItem(WC_BUTTON, IDC_TBCUSTOMIZE_DOWN, "下移(&D)", kButton, 308, 91, 44, 14),
    };
    return dialog;
}

bool IsSeparatorButton(const TBBUTTON& button) { return (button.fsStyle & BTNS_SEP) != 0; }

}  // namespace

// Returns once the dialog has ended. The template and this object therefore only have to live
// through the call, which is why a plain pointer to each is enough.
void ToolBarCustomizeDialog::Run() {
    const HWND owner = GetAncestor(bar_, GA_ROOT);
    ModalRequest request;
    request.kind = ModalKind::Dialog;
    request.owner = owner;
    request.templateId = IDD_TBCUSTOMIZE;
    if (ModalHook::Answer(request)) return;
    const DialogTemplate dialog = CustomizeTemplate();
    DialogBoxIndirectParam(HINSTANCE(), &dialog, owner, &ToolBarCustomizeDialog::Procedure,
                           reinterpret_cast<LPARAM>(this));
}

// WM_INITDIALOG brings the object in lParam, and it is kept in DWLP_USER for the later messages.
// Messages that come earlier find no pointer there and get FALSE, so the dialog treats them as not
// handled.
INT_PTR ToolBarCustomizeDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return reinterpret_cast<ToolBarCustomizeDialog*>(lParam)->OnInit(dialog);
    }
    auto* self = reinterpret_cast<ToolBarCustomizeDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND: self->OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_MEASUREITEM: self->Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    default: return FALSE;
    }
}

BOOL ToolBarCustomizeDialog::OnInit(HWND dialog) {
    // Set before anything else, since Fill and the selection helpers reach the lists through
    // dialog_.
    dialog_ = dialog;
    NMTBCUSTOMIZEDLG init;
    init.hDlg = dialog;
    // The answer is a set of bits: the parent may hide the Help button, end the dialog before it
    // is used, or do neither.
    const LRESULT answer = Notify(init.hdr, TBN_INITCUSTOMIZE);
    if (answer & TBNRF_HIDEHELP) ShowWindow(GetDlgItem(dialog, IDC_TBCUSTOMIZE_HELP), SW_HIDE);
    if (answer & TBNRF_ENDCUSTOMIZE) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    // The lists measured their rows before the dialog knew the bar; they
    // are measured again through the dialog's window, where a window the
    // program put on the dialog may answer first.
    for (const int list : {IDC_TBCUSTOMIZE_AVAILABLE, IDC_TBCUSTOMIZE_BUTTONS}) {
        MEASUREITEMSTRUCT row;
        row.CtlType = ODT_LISTBOX;
        row.CtlID = static_cast<UINT>(list);
        SendMessage(dialog, WM_MEASUREITEM, row.CtlID, reinterpret_cast<LPARAM>(&row));
        // Rows of a fixed owner-drawn list share one height, so setting it at index 0 sets it for
        // the whole list.
        SendDlgItemMessage(dialog, list, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(row.itemHeight));
    }
    Fill();
    return TRUE;
}

void ToolBarCustomizeDialog::OnCommand(int id, WORD code) {
    switch (id) {
    case IDC_TBCUSTOMIZE_AVAILABLE:
    case IDC_TBCUSTOMIZE_BUTTONS:
        // A double click is a shortcut for the button between the lists: it adds from the left
        // list and removes from the right one.
        if (code == LBN_DBLCLK) (id == IDC_TBCUSTOMIZE_AVAILABLE) ? Add() : Remove();
        if (code == LBN_SELCHANGE) UpdateButtons();
        return;
    case IDC_TBCUSTOMIZE_ADD: Add(); return;
    case IDC_TBCUSTOMIZE_REMOVE: Remove(); return;
    case IDC_TBCUSTOMIZE_UP: Move(-1); return;
    case IDC_TBCUSTOMIZE_DOWN: Move(1); return;
    case IDC_TBCUSTOMIZE_RESET: Reset(); return;
    case IDC_TBCUSTOMIZE_HELP: {
        NMHDR header;
        Notify(header, TBN_CUSTHELP);
        return;
    }
    case IDC_TBCUSTOMIZE_CLOSE: EndDialog(dialog_, IDCANCEL); return;
    default: return;
    }
}

// Takes the higher of the image and the least text height, plus the padding. Images 16 high give
// max(16, 12) + 6 = 22; without an image list the height counts as 0 and the row gets 18.
void ToolBarCustomizeDialog::Measure(MEASUREITEMSTRUCT& item) const {
    const auto images = HIMAGELIST(static_cast<DWORD>(SendMessage(bar_, TB_GETIMAGELIST, 0, 0)));
    int width = 0;
    int height = 0;
    if (!ImageList_GetIconSize(images, &width, &height)) height = 0;
    item.itemHeight = static_cast<UINT>(std::max(height, kTextRowHeight) + kRowPad);
}

void ToolBarCustomizeDialog::Draw(const DRAWITEMSTRUCT& item) const {
    const bool availableList = item.CtlID == static_cast<UINT>(IDC_TBCUSTOMIZE_AVAILABLE);
    const std::vector<Entry>& entries = availableList ? available_ : current_;
    // An empty list that has the focus asks for item -1, which as an unsigned number is beyond any
    // size and ends here too.
    if (item.itemID >= entries.size()) return;
    const Entry& entry = entries[item.itemID];
    RECT row = item.rcItem;
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (item.itemState & ODS_SELECTED) {
        text = LookPainter::SelectedItem(item.hDC, row, GetFocus() == item.hwndItem);
    } else {
        FillRect(item.hDC, &row, GetSysColorBrush(COLOR_WINDOW));
    }
    const auto images = HIMAGELIST(static_cast<DWORD>(SendMessage(bar_, TB_GETIMAGELIST, 0, 0)));
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images, &width, &height);
    // A negative iBitmap names no image in the list, so nothing is drawn for it.
    if (!IsSeparatorButton(entry.button) && entry.button.iBitmap >= 0) {
        ImageList_Draw(images, entry.button.iBitmap, item.hDC, row.left + kRowPad / 2,
                       row.top + (row.bottom - row.top - height) / 2, ILD_TRANSPARENT);
    }
    // The text starts after the image column even on rows without an image, which keeps the labels
    // aligned. With images 16 wide that is 3 + 16 + 4 = 23 from the left edge.
    row.left += kRowPad / 2 + width + kImageGap;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, text);
    const std::string label = IsSeparatorButton(entry.button) ? std::string(kSeparatorText) : entry.text;
    LookPainter::Text(item.hDC, label, row, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX, 0);
    if (item.itemState & ODS_FOCUS) LookPainter::FocusRect(item.hDC, item.rcItem);
}

// Reads the bar first, because the offered buttons are filtered against current_. A bar with
// commands 10 and 20 and a parent offering 10, 20 and 30 leaves the separator and 30 available.
// Separators on the bar are skipped in the comparison, and the one in available_ is put there each
// time, so it can be added again and again.
void ToolBarCustomizeDialog::Fill() {
    current_.clear();
    const auto count = static_cast<int>(SendMessage(bar_, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) current_.push_back(BarButton(i));
    Entry separator;
    separator.button.fsStyle = BTNS_SEP;
    available_.assign(1, separator);
    for (const Entry& offered : Offered()) {
        const bool onBar = std::any_of(current_.begin(), current_.end(), [&](const Entry& entry) {
            return !IsSeparatorButton(entry.button) && entry.button.idCommand == offered.button.idCommand;
        });
        if (!onBar) available_.push_back(offered);
    }
    FillList(IDC_TBCUSTOMIZE_AVAILABLE, available_);
    FillList(IDC_TBCUSTOMIZE_BUTTONS, current_);
    UpdateButtons();
}

void ToolBarCustomizeDialog::FillList(int listId, const std::vector<Entry>& entries) const {
    // Read before LB_RESETCONTENT, which clears the selection.
    const int selected = Selected(listId);
    SendDlgItemMessage(dialog_, listId, LB_RESETCONTENT, 0, 0);
    for (const Entry& entry : entries) {
        const std::string label = IsSeparatorButton(entry.button) ? std::string(kSeparatorText) : entry.text;
        const LRESULT row = SendDlgItemMessage(dialog_, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        SendDlgItemMessage(dialog_, listId, LB_SETITEMDATA, static_cast<WPARAM>(row),
                           static_cast<LPARAM>(entry.button.idCommand));
    }
    // Keeps the same row selected, or the last one if the list became shorter: with row 4 of five
    // selected and one button gone, min(4, 3) selects row 3.
    Select(listId, std::min(selected, static_cast<int>(entries.size()) - 1));
}

// Asks for index 0, 1, 2 and so on until the parent says no or the limit is reached. Separators,
// command 0 and repeated commands are passed over without ending the search, so an entry's offer
// may differ from its place in the result: for 10, a separator and 20 the offers are 0 and 2.
std::vector<ToolBarCustomizeDialog::Entry> ToolBarCustomizeDialog::Offered() const {
    std::vector<Entry> offered;
    for (int index = 0; index < kMaxOfferedButtons; ++index) {
        char text[kTextLength] = {};
        NMTOOLBAR record;
        record.iItem = index;
        record.pszText = text;
        record.cchText = sizeof text;
        if (!Notify(record.hdr, TBN_GETBUTTONINFO)) break;
        // The parent may have filled the buffer to its end without a terminating zero.
        text[sizeof text - 1] = '\0';
        const int command = record.tbButton.idCommand;
        const bool known = std::any_of(offered.begin(), offered.end(),
                                       [command](const Entry& entry) { return entry.button.idCommand == command; });
        if (IsSeparatorButton(record.tbButton) || command == 0 || known) continue;
        Entry entry;
        entry.button = record.tbButton;
        entry.text = text;
        entry.offer = index;
        offered.push_back(entry);
    }
    return offered;
}

// Asks by index, since a separator has no command of its own to be found by. The text is fetched
// separately because iString may be just an index into the bar's string pool.
ToolBarCustomizeDialog::Entry ToolBarCustomizeDialog::BarButton(int index) const {
    Entry entry;
    SendMessage(bar_, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&entry.button));
    char text[kTextLength] = {};
    TBBUTTONINFO info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = sizeof text;
    SendMessage(bar_, TB_GETBUTTONINFO, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    entry.text = text;
    return entry;
}

// Before the selected button of the bar, or at its end.
void ToolBarCustomizeDialog::Add() {
    // LB_GETCURSEL gives -1 when nothing is selected, so the checks cover an empty list as well.
    const int from = Selected(IDC_TBCUSTOMIZE_AVAILABLE);
    if (from < 0 || from >= static_cast<int>(available_.size())) return;
    const int selected = Selected(IDC_TBCUSTOMIZE_BUTTONS);
    const int at = selected < 0 ? static_cast<int>(current_.size()) : selected;
    // A copy, since Fill rebuilds available_. It also owns the text that iString may point to
    // until TB_INSERTBUTTON has returned.
    Entry entry = available_[static_cast<std::size_t>(from)];
    if (!Query(TBN_QUERYINSERT, at, entry.button)) return;
    TBBUTTON button = entry.button;
    // An iString of -1 means the button has no string; a text the parent gave through the buffer
    // then takes its place as a pointer.
    if (button.iString == -1 && !entry.text.empty()) button.iString = reinterpret_cast<INT_PTR>(entry.text.c_str());
    if (!SendMessage(bar_, TB_INSERTBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&button))) return;
    Fill();
    // Keeps the button that was selected before selected, so that further additions line up in
    // front of it. Inserting at 2 pushes it to 3; after an addition at the end there is no at + 1
    // and the new button is selected.
    Select(IDC_TBCUSTOMIZE_BUTTONS, at + 1 < static_cast<int>(current_.size()) ? at + 1 : at);
    Changed();
}

// The parent may refuse through TBN_QUERYDELETE, and the bar through its result; either way the
// lists stay as they are. Fill then leaves the selection on the button that moved up into the gap.
void ToolBarCustomizeDialog::Remove() {
    const int at = Selected(IDC_TBCUSTOMIZE_BUTTONS);
    if (at < 0 || at >= static_cast<int>(current_.size())) return;
    if (!Query(TBN_QUERYDELETE, at, current_[static_cast<std::size_t>(at)].button)) return;
    if (!SendMessage(bar_, TB_DELETEBUTTON, static_cast<WPARAM>(at), 0)) return;
    Fill();
    Changed();
}

// `by` is -1 for up and 1 for down. Unlike Add and Remove this sends no query first.
void ToolBarCustomizeDialog::Move(int by) {
    const int from = Selected(IDC_TBCUSTOMIZE_BUTTONS);
    const int to = from + by;
    // `from` needs its own test: with nothing selected it is -1, and moving down would give 0, a
    // valid target.
    if (from < 0 || to < 0 || to >= static_cast<int>(current_.size())) return;
    SendMessage(bar_, TB_MOVEBUTTON, static_cast<WPARAM>(from), to);
    Fill();
    // Fill keeps the old row selected, so the selection has to follow the button to its new place.
    Select(IDC_TBCUSTOMIZE_BUTTONS, to);
    Changed();
}

// The parent changes the bar while it handles TBN_RESET; Fill must come afterwards to show the
// result.
void ToolBarCustomizeDialog::Reset() {
    NMHDR header;
    Notify(header, TBN_RESET);
    Fill();
}

// Allows only what the selection permits. With three buttons on the bar, row 0 can only go down,
// row 2 only up and row 1 both ways.
void ToolBarCustomizeDialog::UpdateButtons() const {
    const int available = Selected(IDC_TBCUSTOMIZE_AVAILABLE);
    const int current = Selected(IDC_TBCUSTOMIZE_BUTTONS);
    const int last = static_cast<int>(current_.size()) - 1;
    EnableWindow(GetDlgItem(dialog_, IDC_TBCUSTOMIZE_ADD), available >= 0);
    EnableWindow(GetDlgItem(dialog_, IDC_TBCUSTOMIZE_REMOVE), current >= 0);
    EnableWindow(GetDlgItem(dialog_, IDC_TBCUSTOMIZE_UP), current > 0);
    EnableWindow(GetDlgItem(dialog_, IDC_TBCUSTOMIZE_DOWN), current >= 0 && current < last);
}

int ToolBarCustomizeDialog::Selected(int listId) const {
    return static_cast<int>(SendDlgItemMessage(dialog_, listId, LB_GETCURSEL, 0, 0));
}

// Setting the selection by message sends no LBN_SELCHANGE, so the buttons are updated here.
void ToolBarCustomizeDialog::Select(int listId, int index) const {
    SendDlgItemMessage(dialog_, listId, LB_SETCURSEL, static_cast<WPARAM>(std::max(index, 0)), 0);
    UpdateButtons();
}

// `header` may be the first member of a larger record such as NMTOOLBAR. The receiver gets its
// address and casts it back, so the whole record must live until SendMessage returns, and what the
// parent wrote can be read afterwards.
LRESULT ToolBarCustomizeDialog::Notify(NMHDR& header, UINT code) const {
    header.hwndFrom = bar_;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(bar_));
    header.code = code;
    return SendMessage(notify_, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Only a nonzero answer is consent: a parent that leaves the query to default handling, which
// gives 0, refuses it.
bool ToolBarCustomizeDialog::Query(UINT code, int index, const TBBUTTON& button) const {
    NMTOOLBAR record;
    record.iItem = index;
    record.tbButton = button;
    return Notify(record.hdr, code) != FALSE;
}

void ToolBarCustomizeDialog::Changed() {
    NMHDR header;
    Notify(header, TBN_TOOLBARCHANGE);
}

}  // namespace plat::detail
