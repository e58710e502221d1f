/*
 * Builds the editor's formatting bar, turns its clicks into editor commands and keeps its look in
 * step with the editor. CreateButtons lays out the positions and MakeCombos puts the two combo
 * boxes over the first two. A click goes through OnToolCommand to a code, to a menu whose choice
 * is a code, or to a colour picker that answers later through ApplyColor; these paths meet in
 * ExecuteCommand. In the other direction, UpdateButtonStates reacts to editor notifications. The
 * stored colours and the kind of the open picker link opening a picker with applying its colour.
 */
#include "info/htmledit/CHyperToolBar.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/HtmlEditText.h"
#include "info/htmledit/HyperPropertyText.h"
#include "messages/EditorMenus.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CColorDialog.h"
#include "platform/afx/ColorDialogApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "widgets/CFODropColorPaletteWnd.h"

namespace {

constexpr int kFontNameComboWidth = 150;
constexpr int kFontSizeComboWidth = 45;
constexpr int kFontNameListHeight = 200;
constexpr int kColorPickerWidth = 300;
constexpr int kColorPickerHeight = 200;
// Both limits are inclusive. OnTimer ignores a size outside them without a message.
constexpr int kSmallestPixelSize = 4;
constexpr int kLargestPixelSize = 99;
constexpr char kBarDefaultFont[] = "宋体";
constexpr char kBarDefaultSize[] = "16";
constexpr char kInvalidForCommand[] = "The selection or cursor position is invalid for this function!";
constexpr char kInvalidForFont[] = "The selection or cursor position is invalid!";
constexpr char kNoRightNeighbour[] = "You can only combine cells which have a right neighbour.";

// AddBarFontName lets only these faces into the name box, and then only if the system reports
// them.
constexpr const char* kBarFontNames[] = {"Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312",
                                          "黑体",  "楷体_GB2312",   "隶书",            "宋体"};
// The leading blank entry reads as 0 in OnTimer, so choosing it changes nothing.
constexpr const char* kBarFontSizes[] = {" ",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14",
                                          "15", "16", "17", "18", "20", "22", "24", "26", "28", "30", "32",
                                          "34", "36", "40", "45"};

// The bar's positions: command id (0: separator), check button, image or
// width.
struct HyperBarItem {
    // The ids of the two combo boxes stand here too, although CreateButtons makes plain gaps of
    // their positions.
    UINT id;
    bool check;
    // The image index for a button, the width in pixels for a separator or a combo box.
    int imageOrWidth;
};

// The order is the order on the bar, and other code counts on it: MakeCombos takes positions 0 and
// 1 for the boxes, and OnToolCommand passes 9, 10 and 11 as the positions of 33379, 33380 and
// 33381. An item put in before them shifts those numbers.
constexpr HyperBarItem kHyperBarItems[] = {
    {33372, false, kFontNameComboWidth}, {33373, false, kFontSizeComboWidth}, {0, false, 5}, {33374, false, 2},
    {0, false, 5},     {33375, true, 3},   {33376, true, 4},   {33377, true, 5},   {33378, true, 6},
    {33379, false, 7}, {33380, false, 8},  {33381, false, 9},  {33382, false, 10}, {0, false, 5},
    {33383, false, 11}, {33385, false, 12}, {33384, false, 13}, {33386, false, 14}, {0, false, 5},
    {33389, true, 15}, {33388, true, 16},  {33387, true, 17},  {33390, true, 18},  {33391, true, 19},
    {33392, false, 20}, {0, false, 5},     {33393, true, 21},  {33394, true, 22},  {33395, false, 23},
    {0, false, 5},     {33396, false, 24}, {33397, false, 25}, {33398, false, 26}, {33399, false, 27},
    {33400, false, 28}, {33401, false, 29}, {33402, false, 30},
};
// EnableButton turns a request to enable one of these into a disable, so they stay grey in each
// view mode.
constexpr UINT kUnavailableButtons[] = {33374, 33386, 33394, 33395};

// Buttons and the codes they run.
struct HyperButtonCode {
    // The key of the search. In kHyperExecCodes it holds a bar code and in kHyperCheckStates a
    // button id.
    UINT id;
    // What the key leads to: a bar code in kHyperButtonCodes, an editor command number in the
    // other two tables.
    UINT code;
};

// Buttons absent here open a menu or a colour picker and are handled in the switch of
// OnToolCommand. Example: 33382 gives code 12, which kHyperExecCodes turns into
// kHtmlCmdRemoveFormat.
constexpr HyperButtonCode kHyperButtonCodes[] = {
    {33375, 5},  {33376, 6},  {33377, 7},  {33378, 8},  {33382, 12}, {33383, 14}, {33385, 16},
    {33386, 17}, {33387, 19}, {33388, 20}, {33389, 21}, {33390, 22}, {33391, 23}, {33393, 26},
    {33394, 27}, {33396, 30}, {33397, 31}, {33398, 32}, {33399, 33}, {33400, 34}, {33401, 35},
    {33402, 36},
};

// Codes that run an editor command without an argument.
constexpr HyperButtonCode kHyperExecCodes[] = {
    {5, kHtmlCmdBold},           {6, kHtmlCmdItalic},           {7, kHtmlCmdUnderline},
    {8, kHtmlCmdStrikeThrough},  {12, kHtmlCmdRemoveFormat},    {14, kHtmlCmdHyperlink},
    {16, kHtmlCmdImage},         {19, kHtmlCmdJustifyRight},    {20, kHtmlCmdJustifyCenter},
    {21, kHtmlCmdJustifyLeft},   {22, kHtmlCmdOrderList},       {23, kHtmlCmdUnorderList},
    {24, kHtmlCmdHorizontalLine}, {30, kHtmlCmdUndo},           {31, kHtmlCmdRedo},
    {32, kHtmlCmdOpen},          {34, kHtmlCmdCut},             {36, kHtmlCmdPaste},
    {0x1000, kHtmlCmdHorizontalLine},
};

// The check buttons that follow the editor, and their commands.
constexpr HyperButtonCode kHyperCheckStates[] = {
    {33394, kHtmlCmdViewSource},   {33393, kHtmlCmdEditMode},    {33375, kHtmlCmdBold},
    {33376, kHtmlCmdItalic},       {33377, kHtmlCmdUnderline},   {33378, kHtmlCmdStrikeThrough},
    {33389, kHtmlCmdJustifyLeft},  {33388, kHtmlCmdJustifyCenter}, {33387, kHtmlCmdJustifyRight},
    {33390, kHtmlCmdOrderList},
};

// The buttons that edit, enabled in edit mode only.
constexpr UINT kHyperEditingButtons[] = {33374, 33375, 33376, 33377, 33378, 33379, 33380, 33381, 33382, 33383,
                                         33385, 33384, 33386, 33389, 33388, 33387, 33390, 33391, 33392};

// A linear search by id; null means the key is not in the table, which callers use to fall through
// to their switch.
template <std::size_t N>
const HyperButtonCode* FindHyperCode(const HyperButtonCode (&table)[N], UINT key) {
    for (const HyperButtonCode& entry : table) {
        if (entry.id == key) return &entry;
    }
    return nullptr;
}

// The comparison is exact, including case, so a face must be spelled as in the table.
bool IsBarFontName(const char* face) {
    for (const char* name : kBarFontNames) {
        if (std::strcmp(face, name) == 0) return true;
    }
    return false;
}

// Called by EnumFontFamilies for each font it reports; data carries the combo box to fill. The
// search before adding keeps a face from being listed twice.
int AddBarFontName(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
    auto* combo = reinterpret_cast<CComboBox*>(data);
    if (IsBarFontName(font->lfFaceName) && combo->FindStringExact(-1, font->lfFaceName) == CB_ERR) {
        combo->AddString(font->lfFaceName);
    }
    // A nonzero result keeps the enumeration going; 0 would end it at the first font.
    return 1;
}

}  // namespace

// The three size notifications share one handler, which merely restarts a timer, so several of
// them in quick succession end in one command. The palette's chosen and left messages share a
// handler as well.
BEGIN_MESSAGE_MAP(CHyperToolBar, CToolBar)
    ON_COMMAND_RANGE(CHyperToolBar::kFirstButton, CHyperToolBar::kLastButton, &CHyperToolBar::OnToolCommand)
    ON_CONTROL(CBN_SELCHANGE, CHyperToolBar::kFontNameCombo, &CHyperToolBar::OnFontNameChange)
    ON_CONTROL(CBN_SELCHANGE, CHyperToolBar::kFontSizeCombo, &CHyperToolBar::OnFontSizeChange)
    ON_CONTROL(CBN_EDITCHANGE, CHyperToolBar::kFontSizeCombo, &CHyperToolBar::OnFontSizeChange)
    ON_CONTROL(CBN_CLOSEUP, CHyperToolBar::kFontSizeCombo, &CHyperToolBar::OnFontSizeChange)
    ON_WM_TIMER()
    ON_MESSAGE(CHyperToolBar::kColorChosenMessage, &CHyperToolBar::OnColorChosen)
    ON_MESSAGE(CHyperToolBar::kColorLeftMessage, &CHyperToolBar::OnColorChosen)
    ON_MESSAGE(CHyperToolBar::kMoreColorsMessage, &CHyperToolBar::OnMoreColors)
END_MESSAGE_MAP()

CHyperToolBar::CHyperToolBar()
    : m_colorTexts{"red", "#AAFFBB", "#FFDDAA", "#CC8855"}, m_colors{0x0000FF, 0xAAFFBB, 0xFFDDAA, 0xCC8855} {}

CHyperToolBar::~CHyperToolBar() {
    // The window has to go while its object still exists; the unique_ptr frees the object only
    // after this body has run.
    if (m_pColorPicker && m_pColorPicker->GetSafeHwnd()) m_pColorPicker->DestroyWindow();
}

// Works in a fixed order: load the resource, reroute the commands, set the buttons, set their
// styles and widths, then make the boxes, which need the final item rectangles. Editor and address
// window are kept as plain pointers and not deleted by the bar. Any failing step gives FALSE.
BOOL CHyperToolBar::CreateButtons(UINT nIDResource, CHtmlEditor* pEditor, CWnd* pAddressWnd, BOOL) {
    if (!LoadToolBar(nIDResource) || !pEditor || !GetSafeHwnd() || !pAddressWnd || !pAddressWnd->GetSafeHwnd()) {
        return FALSE;
    }
    m_pEditor = pEditor;
    m_pAddressWnd = pAddressWnd;
    // Its buttons' commands come to the bar itself.
    SendMessage(TB_SETPARENT, m_hWnd.value);
    std::vector<UINT> ids;
    std::vector<Layout> layout;
    for (const HyperBarItem& item : kHyperBarItems) {
        // A combo box needs an empty stretch of the bar beneath it, so its position becomes a
        // separator whose number is a width. Example: {33372, false, 150} goes into ids as
        // ID_SEPARATOR and into layout as a 150 pixel gap that still carries id 33372.
        const bool separator = item.id == 0 || item.id == kFontNameCombo || item.id == kFontSizeCombo;
        layout.push_back({item.id, separator ? TBBS_SEPARATOR : (item.check ? TBBS_CHECKBOX : TBBS_BUTTON),
                            item.imageOrWidth});
        ids.push_back(separator ? ID_SEPARATOR : item.id);
        if (!separator) m_available[static_cast<WORD>(item.id)] = TRUE;
    }
    // Has to follow the loop, which marks each real button as available.
    for (const UINT id : kUnavailableButtons) m_available[static_cast<WORD>(id)] = FALSE;
    // SetButtons creates the positions that the loop below then refines; SetButtonInfo addresses
    // them by index, so ids and layout must have the same length and order.
    if (!SetButtons(ids.data(), static_cast<int>(ids.size()))) return FALSE;
    for (int i = 0; i < static_cast<int>(layout.size()); ++i) {
        SetButtonInfo(i, layout[i].id, layout[i].style, layout[i].imageOrWidth);
    }
    return MakeCombos();
}

// Expects the separators at positions 0 and 1 to have their final widths, since each box takes its
// rectangle from one of them.
BOOL CHyperToolBar::MakeCombos() {
    CRect rect;
    GetItemRect(0, &rect);
    // The height given to a drop-down combo box includes its opened list. With an item 22 pixels
    // high the rectangle becomes 222 high, of which 200 are for the list.
    rect.bottom = rect.top + rect.Height() + kFontNameListHeight;
    // A drop-down list allows choosing only; the size box below is a plain drop-down, so a size
    // can also be typed.
    if (!m_fontNames.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL, rect,
                            this, kFontNameCombo)) {
        return FALSE;
    }
    CClientDC dc(this);
    // Without a family name the enumeration covers the installed families. The box must already
    // exist, because the callback adds straight to it.
    EnumFontFamilies(dc.GetSafeHdc(), nullptr, &AddBarFontName, reinterpret_cast<LPARAM>(&m_fontNames));
    m_fontNames.SelectString(-1, kBarDefaultFont);
    GetItemRect(1, &rect);
    rect.bottom = rect.top + rect.Height() + kFontNameListHeight;
    if (!m_fontSizes.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, rect, this,
                            kFontSizeCombo)) {
        return FALSE;
    }
    for (const char* size : kBarFontSizes) m_fontSizes.AddString(size);
    m_fontSizes.SelectString(-1, kBarDefaultSize);
    // A font given to SetComboFont before the boxes existed is applied now; otherwise they take
    // the bar's own.
    const WPARAM font = m_pBarFont ? m_pBarFont->GetSafeHandle().value : static_cast<WPARAM>(SendMessage(WM_GETFONT));
    m_fontNames.SendMessage(WM_SETFONT, font, TRUE);
    m_fontSizes.SendMessage(WM_SETFONT, font, TRUE);
    // From here on SetComboFont may send messages to the boxes.
    m_bCombosMade = TRUE;
    return TRUE;
}

// May come before or after the boxes are made: the pointer is kept for MakeCombos, and existing
// boxes are updated at once. WM_SETFONT does not copy the font, so pFont must outlive its use by
// the bar and boxes. Null sends handle 0, which selects the system font.
void CHyperToolBar::SetComboFont(CFont* pFont, BOOL bRedraw) {
    m_pBarFont = pFont;
    const WPARAM font = pFont ? pFont->GetSafeHandle().value : 0;
    SendMessage(WM_SETFONT, font, bRedraw);
    if (!m_bCombosMade) return;
    m_fontNames.SendMessage(WM_SETFONT, font, bRedraw);
    m_fontSizes.SendMessage(WM_SETFONT, font, bRedraw);
}

// An id missing from m_available follows bEnable alone. Example: EnableButton(33386, TRUE) finds
// FALSE in the map and sends FALSE.
void CHyperToolBar::EnableButton(UINT nID, BOOL bEnable) {
    const auto found = m_available.find(static_cast<WORD>(nID));
    const BOOL enable = bEnable && (found == m_available.end() || found->second);
    SendMessage(TB_ENABLEBUTTON, nID, MAKELPARAM(enable ? TRUE : FALSE, 0));
}

// A check button has already toggled when its command arrives, so this gives the state after the
// click.
BOOL CHyperToolBar::IsPressed(UINT nID) { return SendMessage(TB_ISBUTTONCHECKED, nID) != 0; }

void CHyperToolBar::ShowError(LPCTSTR text) { ::MessageBox(GetSafeHwnd(), text, "Error", MB_OK | MB_ICONERROR); }

// An empty value is sent as no argument rather than as an empty text. Needs m_pEditor;
// ExecuteCommand has checked it.
void CHyperToolBar::ExecEditor(int cmd, const CString& value) {
    const HtmlCommandArg arg = value.IsEmpty() ? HtmlCommandArg() : HtmlCommandArg(value);
    if (!m_pEditor->ExecCommand(cmd, arg, TRUE)) ShowError(kInvalidForCommand);
}

// Tries the direct table first; what is left needs a choice from the user before there is anything
// to run.
void CHyperToolBar::OnToolCommand(UINT nID) {
    if (!m_pEditor) return;
    if (const HyperButtonCode* code = FindHyperCode(kHyperButtonCodes, nID)) return ExecuteCommand(code->code);
    switch (nID) {
    case 33374:
    case 33392:
    // The menu's result is itself a code for ExecuteCommand. A dismissed menu gives 0, which
    // matches no code and so does nothing.
    case 33395: ExecuteCommand(TrackMenu(nID)); break;
    case 33379: OpenColorPicker(kColorText, 9); break;
    case 33380: OpenColorPicker(kColorTextBackground, 10); break;
    case 33381: OpenColorPicker(kColorPage, 11); break;
    case 33384: {
        const UINT choice = TrackMenu(nID);
        // The cell colour needs a colour before it can run, so this choice opens the picker, and
        // ApplyColor runs the code later.
        if (choice == kColorCell) {
            OpenColorPicker(kColorCell, 15);
        } else {
            ExecuteCommand(choice);
        }
        break;
    }
    default: break;
    }
}

// The view mode takes part in choosing the menu, so one button can offer different items in
// different modes, or none at all, which counts as 0.
UINT CHyperToolBar::TrackMenu(UINT button) {
    const auto items = EditorMenuFor(button, m_pEditor->GetViewMode());
    return items ? TrackMenuTable(m_hWnd, *items) : 0;
}

// The common end of buttons, menus and colour pickers. Plain editor commands are found in
// kHyperExecCodes; the switch holds what needs an argument, a dialog or the document itself.
// Unknown codes are ignored.
void CHyperToolBar::ExecuteCommand(UINT code) {
    if (!m_pEditor) return;
    CHtmlDocument& document = m_pEditor->GetDocument();
    if (const HyperButtonCode* exec = FindHyperCode(kHyperExecCodes, code)) {
        return ExecEditor(static_cast<int>(exec->code));
    }
    switch (code) {
    // Codes 9, 10 and 11 use colour slots 0, 1 and 2, which ApplyColor has filled just before when
    // a colour was picked.
    case 9: ExecEditor(kHtmlCmdForeColor, m_colorTexts[0]); break;
    case 10: ExecEditor(kHtmlCmdBackColor, m_colorTexts[1]); break;
    case 11: document.GetBody(TRUE).SetAttribute("bgcolor", m_colorTexts[2]); break;
    case 15:
    case 0x1002: InsertTable(); break;
    case 26:
    // Both view buttons are read afresh, so it does not matter which of the two was clicked.
    case 27: m_pEditor->SetViewMode(IsPressed(33394), IsPressed(33393)); break;
    case 33:
        // Filtering comes first so that SaveAs works on the filtered document.
        document.FilterDocument();
        m_pEditor->SaveAs();
        break;
    case 35: m_pEditor->CopySelection(); break;
    case 0x1001: EditRuleProperties(); break;
    case 0x1003: EditTableProperties(); break;
    case 0x1004:
    // The two codes differ only in the flag: 0x1004 passes false and 0x1005 true. The column pair
    // below works the same way.
    case 0x1005: document.InsertRowAtCell(code == 0x1005); break;
    case 0x1006:
    case 0x1007: document.InsertColumnAtCell(code == 0x1007); break;
    case 0x1008:
    case 0x1009:
    case 0x100A:
    case 0x100B:
    case 0x100C: RunTableCellCommand(code); break;
    case 0x100D: m_pEditor->NewPage(); break;
    case 0x1010: document.WrapSelection("<Nobr>", "</Nobr>"); break;
    case 0x1011: m_pEditor->GoBack(); break;
    case 0x1012: m_pEditor->GoForward(); break;
    case 0x1013: EditParagraphProperties(); break;
    default: break;
    }
}

// Acts on the cell at the cursor. Without a valid cell in a valid table it returns without a
// message; only a failed merge is reported.
void CHyperToolBar::RunTableCellCommand(UINT code) {
    const CHtmlTableCell cell = m_pEditor->GetDocument().GetCurrentCell();
    if (!cell.IsValid()) return;
    const CHtmlTable table = cell.GetParentTable();
    if (!table.IsValid()) return;
    switch (code) {
    case 0x1008: table.DeleteRow(cell.GetRowIndex()); break;
    case 0x1009: table.DeleteColumn(cell.GetColumnIndex()); break;
    case 0x100A: cell.Split(); break;
    case 0x100B:
        if (!cell.MergeRight()) ShowError(kNoRightNeighbour);
        break;
    // ExecuteCommand passes 0x1008 to 0x100C, so this branch is 0x100C, the cell colour from slot
    // 3.
    default: cell.SetBgColor(m_colorTexts[3]); break;
    }
}

// Replaces a picker that is still open. The kind is stored because the palette's messages are read
// for a colour only; ApplyColor needs it to know where the colour goes.
void CHyperToolBar::OpenColorPicker(UINT kind, int position) {
    m_nColorKind = kind;
    // The old window is destroyed before its object is replaced further down.
    if (m_pColorPicker && m_pColorPicker->GetSafeHwnd()) m_pColorPicker->DestroyWindow();
    CRect button;
    GetItemRect(position, &button);
    // The popup is placed in screen coordinates, while GetItemRect gives those of the bar.
    ClientToScreen(&button);
    // The three consecutive kinds map by subtraction, 9 to 0, 10 to 1 and 11 to 2; the cell kind
    // 0x100C lies far away and gets slot 3 by hand.
    const int slot = kind == kColorCell ? 3 : static_cast<int>(kind - kColorText);
    m_pColorPicker = std::make_unique<CFODropColorPaletteWnd>();
    if (m_pColorPicker->CreatePopup(0, button, this, m_colors[slot], kColorPickerWidth, kColorPickerHeight)) {
        m_pColorPicker->ShowWindow(SW_SHOW);
        return;
    }
    m_pColorPicker.reset();
    // If the palette cannot be created, the system's colour dialog takes its place, starting at
    // red.
    OnMoreColors(0x0000FF, 0);
}

// Also receives the palette's left message, whose colour is applied in the same way as a chosen
// one.
LRESULT CHyperToolBar::OnColorChosen(WPARAM wParam, LPARAM) {
    ApplyColor(static_cast<COLORREF>(wParam));
    return 0;
}

// The dialog opens with the colour passed in. Cancelling it leaves both the stored colour and the
// document as they were.
LRESULT CHyperToolBar::OnMoreColors(WPARAM wParam, LPARAM) {
    CColorDialog dialog(static_cast<COLORREF>(wParam), CC_FULLOPEN, this);
    if (dialog.DoModal() == IDOK) ApplyColor(dialog.GetColor());
    return 0;
}

// Stores the colour before running the command, because ExecuteCommand reads it back from
// m_colorTexts. The number is kept too, so the next picker of this kind opens with it.
void CHyperToolBar::ApplyColor(COLORREF color) {
    const int slot = m_nColorKind == kColorCell ? 3 : static_cast<int>(m_nColorKind) - static_cast<int>(kColorText);
    // m_nColorKind starts at 0xFFFF, which gives slot 65526; the test keeps that out of the
    // arrays, and ExecuteCommand ignores the kind.
    if (slot >= 0 && slot < 4) {
        m_colors[slot] = color;
        m_colorTexts[slot] = ColorToHtml(color);
    }
    ExecuteCommand(m_nColorKind);
}

void CHyperToolBar::OnFontNameChange() {
    CString name;
    const int selected = m_fontNames.GetCurSel();
    if (selected == CB_ERR) return;
    m_fontNames.GetLBText(selected, name);
    if (!m_pEditor->ExecCommand(kHtmlCmdFontName, name, TRUE)) ShowError(kInvalidForFont);
}

// Setting a timer with the same id restarts it, so the size is applied only after 200 ms without a
// change. Typing 24 quickly applies 24 and not first 2.
void CHyperToolBar::OnFontSizeChange() { SetTimer(kFontSizeTimer, kFontSizeDelayMs, nullptr); }

void CHyperToolBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kFontSizeTimer) return CToolBar::OnTimer(nIDEvent);
    // A window timer repeats until it is killed; this makes it fire once per change.
    KillTimer(kFontSizeTimer);
    CString text;
    // A choice from the list is not in the edit yet.
    const int selected = m_fontSizes.GetCurSel();
    if (selected != CB_ERR && m_fontSizes.GetDroppedState()) {
        m_fontSizes.GetLBText(selected, text);
    } else {
        m_fontSizes.GetWindowText(text);
    }
    // Text that does not start with a number gives 0 and is dropped by the range test, as is a
    // half-typed size such as 2.
    const int px = std::atoi(text);
    if (px < kSmallestPixelSize || px > kLargestPixelSize) return;
    if (!m_pEditor->ExecCommand(kHtmlCmdPixelFontSize, px, TRUE)) ShowError(kInvalidForFont);
}

// Called with each editor notification; codes without a case are ignored.
void CHyperToolBar::UpdateButtonStates(WPARAM code) {
    if (!m_pEditor) return;
    switch (code) {
    case CHtmlEditor::kNotifyUpdateUi: FollowViewMode(); break;
    case CHtmlEditor::kNotifyFiltered: {
        CHtmlDocument& document = m_pEditor->GetDocument();
        // After filtering, the page gets the bar's default size and font for body and tables, and
        // small margins if there is a body.
        for (const char* selector : {"BODY", "TABLE"}) {
            document.SetStyleRule(selector, CHtmlStyle::kFontSize, "16");
            document.SetStyleRule(selector, CHtmlStyle::kFontFamily, kBarDefaultFont);
        }
        const CHtmlElement body = document.GetBody(FALSE);
        if (body.IsValid()) {
            body.SetAttribute("topMargin", "2");
            body.SetAttribute("leftMargin", "3");
        }
        break;
    }
    case CHtmlEditor::kNotifyPolled:
        // The address is shown with its %XX sequences decoded.
        if (m_pAddressWnd) m_pAddressWnd->SetWindowText(UrlUnescape(m_pEditor->GetDocument().GetUrl()));
        break;
    default: break;
    }
}

// The enabling part runs only when the mode has changed; the check buttons are compared each time,
// since they also depend on the selection.
void CHyperToolBar::FollowViewMode() {
    const int mode = m_pEditor->GetViewMode();
    // m_nLastViewMode starts at 0, which is none of the mode commands, so the first real mode sets
    // up the whole bar.
    if (mode != m_nLastViewMode) {
        m_nLastViewMode = mode;
        const BOOL edit = mode == kHtmlCmdEditMode;
        m_fontNames.EnableWindow(edit);
        m_fontSizes.EnableWindow(edit);
        // Goes through EnableButton, so a button marked unavailable stays disabled even in edit
        // mode.
        for (const UINT id : kHyperEditingButtons) EnableButton(id, edit);
        EnableButton(33395, TRUE);
        EnableButton(33394, TRUE);
        // Relies on 33396 to kLastButton being consecutive ids: undo, redo, open, save and the
        // clipboard.
        for (UINT id = 33396; id <= kLastButton; ++id) EnableButton(id, edit);
        EnableButton(33393, mode != kHtmlCmdViewSource);
    }
    for (const HyperButtonCode& check : kHyperCheckStates) {
        // Reduced to TRUE or FALSE so that it can be compared with the cached value. A message is
        // sent only for a button not yet cached or whose state differs.
        const BOOL pressed = m_pEditor->QueryCommandState(static_cast<int>(check.code), kHtmlCmdLatched) != 0;
        const auto cached = m_pressed.find(check.id);
        if (cached != m_pressed.end() && cached->second == pressed) continue;
        m_pressed[check.id] = pressed;
        SendMessage(TB_CHECKBUTTON, check.id, MAKELPARAM(pressed, 0));
    }
    if (mode == kHtmlCmdEditMode) FollowSelection();
}

// The last values reported by the editor are remembered, and a box is touched only when the report
// changes. A repeated report therefore does not overwrite what the user is typing, and an open
// list is left alone.
void CHyperToolBar::FollowSelection() {
    CString name;
    if (m_pEditor->QueryCommandValue(kHtmlCmdFontName, name) && !name.IsEmpty() && name != m_strShownFont) {
        m_strShownFont = name;
        if (!m_fontNames.GetDroppedState()) m_fontNames.SelectString(-1, name);
    }
    CString size;
    if (m_pEditor->QueryCommandValue(kHtmlCmdPixelFontSize, size) && !size.IsEmpty() && size != m_strShownSize) {
        m_strShownSize = size;
        if (!m_fontSizes.GetDroppedState()) m_fontSizes.SetWindowText(size);
    }
}

