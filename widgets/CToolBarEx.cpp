/*
 * Lays out, paints, customises and saves a dockable tool bar whose text and icon options are
 * shared by every bar in the program. Loading a resource fills a table of buttons and texts, and
 * that table, not the control, is what the options, the customise dialog and Reset work from. A
 * layout copies the control's present buttons, marks where rows end, measures them and hands back
 * the changed ones, then moves the child controls onto their placeholders. Table positions and
 * control positions part ways once the user has customised the bar, so the code goes from one to
 * the other by command id. The customise dialog is run with a hook in place, and its result is
 * saved through the control and then copied to the application profile.
 */
#include "widgets/CToolBarEx.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/ApplicationProfile.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/core/ProcessApi.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/BitmapColours.h"
#include "widgets/CToolBarCustomizeDialog.h"
#include "widgets/CZelMenu.h"
#include "widgets/WidgetServices.h"

IMPLEMENT_DYNCREATE(CToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
    ON_MESSAGE(TB_CUSTOMIZE, &CToolBarEx::OnCustomize)
    ON_WM_PAINT()
    ON_WM_NCPAINT()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(TBN_SAVE, &CToolBarEx::OnSave)
    ON_NOTIFY_REFLECT(TBN_RESTORE, &CToolBarEx::OnRestore)
    ON_NOTIFY_REFLECT(TBN_GETBUTTONINFO, &CToolBarEx::OnGetButtonInfo)
    ON_NOTIFY_REFLECT(TBN_QUERYDELETE, &CToolBarEx::OnQueryDelete)
    ON_NOTIFY_REFLECT(TBN_QUERYINSERT, &CToolBarEx::OnQueryInsert)
    ON_NOTIFY_REFLECT(TBN_INITCUSTOMIZE, &CToolBarEx::OnInitCustomize)
    ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, &CToolBarEx::OnToolBarChange)
    ON_NOTIFY_REFLECT(TBN_RESET, &CToolBarEx::OnReset)
    ON_NOTIFY_REFLECT(TBN_BEGINADJUST, &CToolBarEx::OnIgnoredNotify)
    ON_NOTIFY_REFLECT(TBN_ENDADJUST, &CToolBarEx::OnIgnoredNotify)
    ON_NOTIFY_REFLECT(TBN_CUSTHELP, &CToolBarEx::OnIgnoredNotify)
    ON_NOTIFY_REFLECT_EX(TBN_DROPDOWN, &CToolBarEx::OnDropDown)
END_MESSAGE_MAP()

namespace {

constexpr char kToolBarSection[] = "工具条";
constexpr char kTextOptionKey[] = "工具条-DispText";
constexpr char kSavedSection[] = "Toolbar Setting";
constexpr char kRegistryKey[] = "Software\\Brackwell Corp\\Client Software\\vtq股票分析软件\\Toolbar Settings";
constexpr CSize kSmallImage(16, 15);
constexpr CSize kLargeImage(24, 24);
// Height kept free at the foot of a vertical bar. It must stay at least as large as kOverflowZone,
// which is the part of it that takes the press and shows the chevrons.
constexpr int kVerticalReserve = 60;
constexpr int kOverflowZone = 50;
// Stands for "no limit" as a row width, and is the upper end of the width search in CalcLayout.
constexpr int kWideRow = 32767;
constexpr DWORD kSavedValueMax = 260;
constexpr UINT kChevronBitmap = 16129;
constexpr int kChevronWidth = 9;
// Pixels of this colour in the chevron strip become transparent.
constexpr COLORREF kChevronMask = RGB(255, 0, 255);
constexpr int kChevronDown = 18;
constexpr int kChevronUp = 19;
// Words of the two options in front of a saved layout.
constexpr UINT kOptionWords = 2;

// State common to all bars. A change of option through one bar is seen by the others when they
// next apply their options.
struct ToolBarShared {
    int textOption = CToolBarEx::kNoText;
    int iconOption = CToolBarEx::kSmallIcons;
    // The dialog object of the customise dialog running, and the hook
    // that puts it on the dialog's window.
    CToolBarCustomizeDialog* customizing = nullptr;
    // Kept here because the hook procedure gets no pointer of its own and must hand this to
    // CallNextHookEx.
    HHOOK hook;
    // The chevrons' images, kept while any bar lives.
    std::unique_ptr<CImageList> chevrons;
    // The first bar adds the flush hook; the last one to go removes it and frees the chevrons.
    int bars = 0;
    // Saves the text option should the process end with bars left.
    int flushHook = 0;
};

ToolBarShared& Shared() {
    // Built on first use, so a bar constructed before main still finds it ready.
    static ToolBarShared shared;
    return shared;
}

// The first window made while the hook is in puts the dialog object on.
LRESULT AttachCustomizeDialog(int code, WPARAM wParam, LPARAM lParam) {
    ToolBarShared& shared = Shared();
    // Subclassing sets m_hWnd, so the test fails for the windows made afterwards, such as the
    // dialog's own buttons and lists.
    if (code == HCBT_CREATEWND && shared.customizing && !shared.customizing->m_hWnd) {
        shared.customizing->SubclassWindow(HWND(static_cast<DWORD>(wParam)));
    }
    return CallNextHookEx(shared.hook, code, wParam, lParam);
}

bool IsSeparator(const TBBUTTON& button) { return (button.fsStyle & BTNS_SEP) != 0; }
// A separator that carries a command id keeps room for the child control with that id; a plain
// separator has id 0. For either, iBitmap holds the width in pixels and not an image.
bool IsControlPlaceholder(const TBBUTTON& button) { return IsSeparator(button) && button.idCommand != 0; }

// Compares the fields one by one, since padding bytes in the structure may differ between equal
// buttons.
bool SameButton(const TBBUTTON& a, const TBBUTTON& b) {
    return a.iBitmap == b.iBitmap && a.idCommand == b.idCommand && a.fsState == b.fsState &&
           a.fsStyle == b.fsStyle && a.dwData == b.dwData && a.iString == b.iString;
}

CString CommandText(UINT command) {
    CString text;
    plat::StringTable::Load(command, text);
    return text;
}

// A button's text: the part of its command string after the last "\n".
CString ButtonText(UINT command) {
    const CString text = CommandText(command);
    // "Open a file\nOpen" gives "Open"; a string without a line break is used whole.
    const int lineBreak = text.ReverseFind('\n');
    return lineBreak < 0 ? text : text.Mid(lineBreak + 1);
}

// What the overflow menu shows: the command string up to its first "\n".
CString MenuText(const CString& commandString) {
    const int lineBreak = commandString.Find('\n');
    return lineBreak < 0 ? commandString : commandString.Left(lineBreak);
}

// Called as each bar is destroyed and from the flush hook. Without a profile the option is simply
// not kept.
void WriteTextOption() {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileInt(kToolBarSection, kTextOptionKey, Shared().textOption);
    }
}

std::unique_ptr<CImageList> MakeChevrons() {
    CBitmap strip;
    strip.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(kChevronBitmap))));
    // Returning null here is allowed for: OnNcPaint leaves the chevrons out when there is no list,
    // and the next bar constructed tries again.
    if (!strip.m_hObject) return nullptr;
    auto list = std::make_unique<CImageList>();
    const int height = SizeOfBitmap(HBITMAP(strip.m_hObject)).cy;
    if (!list->Create(kChevronWidth, height, ILC_COLOR | ILC_MASK, 0, 0) || list->Add(&strip, kChevronMask) < 0) {
        return nullptr;
    }
    return list;
}

CSize ImageSizeOfOption(int option) { return option == CToolBarEx::kLargeIcons ? kLargeImage : kSmallImage; }

}  // namespace

// Reads the text option from the profile and starts with small icons. As both are shared, this
// also sets them for bars that already exist, though it doesn't lay those out again.
CToolBarEx::CToolBarEx() : m_strRegistryKey(kRegistryKey) {
    int option = kNoText;
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        option = static_cast<int>(profile->GetProfileInt(kToolBarSection, kTextOptionKey, kNoText));
    }
    ToolBarShared& shared = Shared();
    // A stored -1 counts as no text.
    shared.textOption = option == -1 ? kNoText : option;
    shared.iconOption = kSmallIcons;
    // The count is tested before it goes up, so the hook is added for the first bar alone and
    // again if all bars have gone and a new one comes.
    if (shared.bars++ == 0) shared.flushHook = plat::AddFlushHook(WriteTextOption);
    if (!shared.chevrons) shared.chevrons = MakeChevrons();
    ResetBorderColours();
}

CToolBarEx::~CToolBarEx() {
    // Saved before the count drops, so the option is written even when other bars remain.
    WriteTextOption();
    // Done while this class is still whole, and before the shared chevrons go, because closing the
    // window can still call its handlers.
    DestroyWindow();
    ToolBarShared& shared = Shared();
    if (--shared.bars > 0) return;
    shared.chevrons.reset();
    plat::RemoveFlushHook(shared.flushHook);
}

int CToolBarEx::GetTextOption() { return Shared().textOption; }

int CToolBarEx::GetIconOption() { return Shared().iconOption; }


CSize CToolBarEx::GetImageSize() { return ImageSizeOfOption(Shared().iconOption); }

// Caches the face colour for the painting code, so it must be called again when the system colours
// change.
void CToolBarEx::ResetBorderColours() { m_crFace = GetSysColor(COLOR_BTNFACE); }

// Asked for each command when text stands on the right; a FALSE answer would leave that button
// with its image alone.
BOOL CToolBarEx::HasTextOnRight(UINT) const { return TRUE; }

// Reads the button as the control has it now. The index is a position on the bar, not one in
// m_buttons.
TBBUTTON CToolBarEx::LayoutButton(int nIndex) const {
    TBBUTTON button;
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    return button;
}

// Loading and the button table.

BOOL CToolBarEx::LoadToolBarEx(UINT nIDResource) {
    // The id serves three times: for the button resource, for the bitmap that ReloadImageWell
    // loads, and in the name of the saved value, such as "ToolBars-128" for id 128.
    m_nBarId = static_cast<int>(nIDResource);
    m_strValueName.Format("ToolBars-%i", m_nBarId);
    // A missing resource still leaves the table matching the buttons the
    // control holds, laid out.
    const BOOL loaded = LoadToolBar(nIDResource);
    RebuildButtons();
    UpdateBar();
    return loaded;
}

// Makes the table anew from what the control holds. Entries in pExtra are added behind the bar's
// own: the customise dialog can offer them, but they don't count as images of the bar's bitmap.
void CToolBarEx::RebuildButtons(const std::vector<ButtonEntry>* pExtra) {
    m_buttons.clear();
    ApplyListStyle();
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        const TBBUTTON button = LayoutButton(index);
        // The text is stored whatever the option is, so a later change to showing text needs no
        // second load.
        m_buttons.push_back({button, ButtonText(static_cast<UINT>(button.idCommand)), TRUE});
        // Works on the entry just pushed and may replace the button in the control, but at the
        // same index, so the loop's count holds.
        ApplyTextOption(m_buttons.size() - 1);
    }
    // Taken before the extras are appended; ReloadImageWell relies on it to count the images.
    m_nOwnButtons = static_cast<int>(m_buttons.size());
    if (pExtra) m_buttons.insert(m_buttons.end(), pExtra->begin(), pExtra->end());
    m_buttons.shrink_to_fit();
    // Lets the user change the bar and makes the control answer the customise message.
    ModifyStyle(0, CCS_ADJUSTABLE);
    SetMaxTextRows();
}

// The list style puts text beside the images. With mixed buttons on, a button shows its text only
// if it has BTNS_SHOWTEXT, which is how single buttons can be left without; both are taken off for
// the other options.
void CToolBarEx::ApplyListStyle() {
    const bool onRight = Shared().textOption == kTextOnRight;
    ModifyStyle(onRight ? 0 : TBSTYLE_LIST, onRight ? TBSTYLE_LIST : 0);
    const auto extended = static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE));
    SendMessage(TB_SETEXTENDEDSTYLE, 0,
                onRight ? extended | TBSTYLE_EX_MIXEDBUTTONS : extended & ~TBSTYLE_EX_MIXEDBUTTONS);
}

void CToolBarEx::SetMaxTextRows() { SendMessage(TB_SETMAXTEXTROWS, Shared().textOption == kNoText ? 0 : 1); }

// Gives the control's index for a text, adding it on first use. The map avoids adding the same
// text again at each option change, as the control has no message to take a string out.
int CToolBarEx::StringIndex(const CString& text) {
    if (const auto known = m_stringIndices.find(text); known != m_stringIndices.end()) return known->second;
    // The control expects a list of strings closed by an extra null, so "Open" needs six bytes:
    // four letters and two nulls from the zero fill.
    std::vector<char> strings(static_cast<std::size_t>(text.GetLength()) + 2, '\0');
    std::memcpy(strings.data(), text.GetString(), static_cast<std::size_t>(text.GetLength()));
    const auto index = static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strings.data())));
    // A failed add isn't remembered, so the next call tries again.
    if (index != -1) m_stringIndices[text] = index;
    return index;
}

// Sets string and style of one table entry for the present option, then passes the button to the
// control. A button that isn't on the bar keeps its old entry; OnToolBarChange goes through the
// table again once it may have come back.
void CToolBarEx::ApplyTextOption(std::size_t entry) {
    ButtonEntry& item = m_buttons[entry];
    TBBUTTON& button = item.button;
    const int index = CommandToIndex(static_cast<UINT>(button.idCommand));
    if (IsSeparator(button) || index < 0) return;
    const int option = Shared().textOption;
    const int text = option == kNoText ? -1 : StringIndex(item.text);
    // Autosize is kept in each case, so the button's width follows its image and text.
    const BYTE withoutText = static_cast<BYTE>((button.fsStyle & ~BTNS_SHOWTEXT) | BTNS_AUTOSIZE);
    if (option == kTextBelow) {
        // No show-text flag is needed here: mixed buttons are off, so having a string is enough.
        button.iString = text;
        button.fsStyle = withoutText;
    } else if (option == kTextOnRight && text != -1 && HasTextOnRight(static_cast<UINT>(button.idCommand))) {
        button.iString = text;
        button.fsStyle = static_cast<BYTE>(button.fsStyle | BTNS_SHOWTEXT | BTNS_AUTOSIZE);
    } else if (option == kTextOnRight) {
        // The string index stays as it was; without the show-text flag in mixed mode the text
        // isn't drawn.
        button.fsStyle = withoutText;
    } else {
        button.iString = -1;
        button.fsStyle = withoutText;
    }
    ReplaceButton(index, button);
}

// The control is told only of real changes; the bar stays hidden while
// the button is taken out and put back.
void CToolBarEx::ReplaceButton(int nIndex, const TBBUTTON& button) {
    const TBBUTTON current = LayoutButton(nIndex);
    // Without this test each layout would delete and insert every button, since CommitLayout
    // passes all of them here.
    if (SameButton(current, button)) return;
    const bool visible = (GetStyle() & WS_VISIBLE) != 0;
    // Changing the style bit doesn't hide the window on screen; it keeps the control from drawing
    // the moment in which the button is missing.
    if (visible) ModifyStyle(WS_VISIBLE, 0);
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex));
    TBBUTTON inserted = button;
    SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&inserted));
    if (visible) ModifyStyle(0, WS_VISIBLE);
    // A separator's width is in iBitmap, so a change there moves whatever follows it and the whole
    // bar must be drawn; for other buttons their own rectangle is redrawn.
    const bool separatorChanged =
        (IsSeparator(current) || IsSeparator(button)) &&
        (current.fsStyle != button.fsStyle || current.iBitmap != button.iBitmap);
    if (separatorChanged) {
        Invalidate();
        return;
    }
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect);
}

// The options.

void CToolBarEx::SetTextOptions(int nOption, BOOL bUpdate) {
    Shared().textOption = nOption;
    // The bar's style comes before the buttons, because what their flags mean depends on whether
    // mixed buttons are on.
    ApplyListStyle();
    for (std::size_t entry = 0; entry < m_buttons.size(); ++entry) ApplyTextOption(entry);
    SetMaxTextRows();
    if (bUpdate) UpdateBar();
}

void CToolBarEx::SetIconOptions(int nOption, BOOL bUpdate) {
    // Without a window the call does nothing at all: the shared option keeps its value too.
    if (!m_hWnd) return;
    Shared().iconOption = nOption;
    ReloadImageWell();
    if (bUpdate) UpdateBar();
}

// Builds the image list for the present icon size by stretching the bar's bitmap. Any failure on
// the way returns early, and the control keeps the images it had.
void CToolBarEx::ReloadImageWell() {
    const CSize size = ImageSizeOfOption(Shared().iconOption);
    int images = 0;
    // Counts the images in the strip: one for each own entry with a command. Plain separators have
    // none.
    for (int entry = 0; entry < m_nOwnButtons; ++entry) images += m_buttons[entry].button.idCommand != 0 ? 1 : 0;
    CBitmap loaded;
    loaded.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(m_nBarId))));
    if (!loaded.m_hObject || images == 0) return;
    CBitmap remapped;
    // The colours of the strip are matched to the current system colours, which is why a colour
    // change has to come through here again.
    remapped.Attach(CopyWithButtonColours(HBITMAP(loaded.m_hObject)));
    BITMAP info{};
    ::GetObject(remapped.m_hObject, sizeof info, &info);
    CClientDC screen(this);
    CDC from;
    CDC to;
    CBitmap well;
    if (!remapped.m_hObject || !from.CreateCompatibleDC(&screen) || !to.CreateCompatibleDC(&screen) ||
        !well.CreateCompatibleBitmap(&screen, images * size.cx, size.cy)) {
        return;
    }
    CBitmap* oldFrom = from.SelectObject(&remapped);
    CBitmap* oldTo = to.SelectObject(&well);
    // The whole strip is scaled in one go: five images of 16 by 15 are 80 by 15 and become 120 by
    // 24 for large icons.
    to.StretchBlt(0, 0, images * size.cx, size.cy, &from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // Both bitmaps must leave their contexts before use elsewhere; the image list can't take in a
    // bitmap that is still selected.
    from.SelectObject(oldFrom);
    to.SelectObject(oldTo);
    CImageList list;
    if (!list.Create(size.cx, size.cy, ILC_COLOR | ILC_MASK, images, 0) ||
        list.Add(&well, GetSysColor(COLOR_BTNFACE)) < 0) {
        return;
    }
    // The control gets the new list before the old one is deleted, so it doesn't hold a dead
    // handle in between.
    SendMessage(TB_SETIMAGELIST, 0, static_cast<LPARAM>(list.GetSafeHandle().value));
    m_imageWell.DeleteImageList();
    // Detaching hands the list over to the member; otherwise the local object would destroy it on
    // return.
    m_imageWell.Attach(list.Detach());
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

// The control settles its button sizes first, then the frame places its bars by them, and last the
// command states are refreshed, as replaced buttons carry the state stored in the table.
void CToolBarEx::UpdateBar() {
    SendMessage(TB_AUTOSIZE);
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RecalcLayout();
        // FALSE means that buttons without a command handler aren't disabled.
        OnUpdateCmdUI(frame, FALSE);
    }
}

// Layout.

bool CToolBarEx::IsDockedVertically() const { return (m_dwStyle & CBRS_ORIENT_VERT) != 0 && !IsFloating(); }

void CToolBarEx::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    CToolBar::CalcInsideRect(rect, bHorz);
    // Remembered for OnLButtonDown, which takes a value above 0 as the sign that the last
    // calculation was for a vertical bar.
    m_nRightBorder = bHorz ? 0 : kVerticalReserve;
    rect.bottom -= m_nRightBorder;
}

CSize CToolBarEx::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // A length of -1 stands for "none given": one row when horizontal, one button per row when
    // vertical.
    CSize size = CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
    size.cy += 1;
    return size;
}

CSize CToolBarEx::CalcDynamicLayout(int nLength, DWORD dwMode) {
    // A docked bar that is merely asked for its size takes the fixed layout; a given length, the
    // last used width, a commit or a bar that isn't docked needs the full one.
    const bool full = nLength != -1 || (dwMode & (LM_MRUWIDTH | LM_COMMIT)) || !(dwMode & (LM_HORZDOCK | LM_VERTDOCK));
    if (!full) return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
    return CalcLayout(dwMode, nLength);
}

// Works out the rows on a copy of the control's buttons, then measures, commits and adds the
// borders. The commit happens on each call, whether or not dwMode has LM_COMMIT, so asking for a
// size can change the bar.
CSize CToolBarEx::CalcLayout(DWORD dwMode, int nLength) {
    const bool horz = (dwMode & (LM_HORZ | LM_HORZDOCK)) != 0;
    std::vector<TBBUTTON> buttons;
    for (int index = 0; index < GetCount(); ++index) buttons.push_back(LayoutButton(index));
    const bool hideControls = m_bHideControlsWhenVertical && !horz;
    for (TBBUTTON& button : buttons) {
        if (!IsControlPlaceholder(button)) continue;
        // The flag is cleared as well as set, so controls hidden while the bar was vertical return
        // when it is horizontal again.
        button.fsState = static_cast<BYTE>(hideControls ? button.fsState | TBSTATE_HIDDEN
                                                        : button.fsState & ~TBSTATE_HIDDEN);
    }
    // With a fixed size the row ends already in the buttons are kept.
    if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
        if (nLength == -1) {
            // With width 0 no button fits beside another, so each gets a row of its own.
            WrapButtons(buttons, horz ? kWideRow : 0);
        } else if (dwMode & LM_LENGTHY) {
            // The narrowest wrapping whose height fits the length.
            int low = 0;
            int high = kWideRow;
            // Halves the range until one width is left. A wider bar isn't taken to be higher than
            // a narrower one, so when the middle is too high all smaller widths are ruled out as
            // well.
            while (low < high) {
                const int middle = low + (high - low) / 2;
                WrapButtons(buttons, middle);
                if (SizeOf(buttons).cy > nLength) low = middle + 1;
                else high = middle;
            }
            WrapButtons(buttons, low);
        } else {
            // The narrowest width giving as few rows as the length does.
            const int rows = WrapButtons(buttons, nLength);
            int low = 0;
            int high = nLength;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (WrapButtons(buttons, middle) > rows) low = middle + 1;
                else high = middle;
            }
            WrapButtons(buttons, low);
            // A button or control wider than the limit makes its row wider than low. Wrapping
            // again at the widest row's real width lets the other rows use that room.
            WrapButtons(buttons, SizeOf(buttons).cx);
        }
    }
    CSize size = SizeOf(buttons);
    CommitLayout(buttons, hideControls);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horz);
    // The rectangle started empty, so taking off the borders made its width and height negative,
    // and subtracting them adds the borders. For a vertical bar this also adds the 60 pixels kept
    // at the bottom.
    size.cx -= inside.Width();
    size.cy -= inside.Height();
    const CSize plain = CControlBar::CalcFixedLayout((dwMode & LM_STRETCH) != 0, horz);
    // The bar doesn't get smaller than the base class asks, even with no buttons.
    size.cx = std::max<int>(size.cx, plain.cx);
    size.cy = std::max<int>(size.cy, plain.cy);
    if (dwMode & LM_STRETCH) Stretch(size, horz);
    return size;
}

// A row that would pass nWidth ends at its last plain separator, or else
// after its last button that is neither hidden nor a control.
int CToolBarEx::WrapButtons(std::vector<TBBUTTON>& buttons, int nWidth) const {
    int rows = 1;
    int x = 0;
    const auto wrapped = [&](std::size_t i) { return (buttons[i].fsState & TBSTATE_WRAP) != 0; };
    // Old flags go first, so the result depends on the width alone; the searches in CalcLayout
    // wrap the same list many times.
    for (TBBUTTON& button : buttons) button.fsState = static_cast<BYTE>(button.fsState & ~TBSTATE_WRAP);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].fsState & TBSTATE_HIDDEN) continue;
        CRect rect;
        GetItemRect(static_cast<int>(i), &rect);
        const int width = rect.Width();
        if (x + width <= nWidth) {
            x += width;
            continue;
        }
        std::optional<std::size_t> at;
        // Begins at button i itself, so a separator that doesn't fit can end the row. It stops at
        // the previous wrap, because rows already closed aren't split again.
        for (std::size_t j = i + 1; j-- > 0 && !wrapped(j);) {
            if (IsSeparator(buttons[j]) && buttons[j].idCommand == 0 && !(buttons[j].fsState & TBSTATE_HIDDEN)) {
                at = j;
                break;
            }
        }
        // Begins one before i, as the row has to end ahead of the button that doesn't fit. A
        // control placeholder isn't chosen as a row's end.
        for (std::size_t j = i; !at && j-- > 0 && !wrapped(j);) {
            if (!(buttons[j].fsState & TBSTATE_HIDDEN) && !IsControlPlaceholder(buttons[j])) at = j;
        }
        // There is no place to break, as when the button is alone in its row, so it stays and the
        // row runs over the width.
        if (!at) {
            x += width;
            continue;
        }
        buttons[*at].fsState = static_cast<BYTE>(buttons[*at].fsState | TBSTATE_WRAP);
        ++rows;
        // Counting goes on behind the break, so buttons between it and the old i are measured
        // again as part of the new row.
        i = *at;
        x = 0;
    }
    return rows;
}

// The size the control gives the buttons: rows end after a wrap.
CSize CToolBarEx::SizeOf(const std::vector<TBBUTTON>& buttons) const {
    CRect first;
    GetItemRect(0, &first);
    const int rowHeight = buttons.empty() ? 0 : first.Height();
    CSize size(0, buttons.empty() ? 0 : rowHeight);
    int x = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].fsState & TBSTATE_HIDDEN) continue;
        CRect rect;
        GetItemRect(static_cast<int>(i), &rect);
        x += rect.Width();
        size.cx = std::max<int>(size.cx, x);
        // A wrap on the last button opens no further row, so it adds no height.
        if ((buttons[i].fsState & TBSTATE_WRAP) && i + 1 < buttons.size()) {
            x = 0;
            size.cy += rowHeight;
        }
    }
    return size;
}

// Passes the worked-out buttons to the control, then places the child controls. The list must have
// one entry per button of the control, in the same order.
void CToolBarEx::CommitLayout(std::vector<TBBUTTON>& buttons, bool bHideControls) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        TBBUTTON& button = buttons[i];
        if (IsControlPlaceholder(button)) {
            if (CWnd* control = GetDlgItem(button.idCommand)) {
                CRect rect;
                control->GetWindowRect(&rect);
                // The separator is made as wide as the control that will stand on it.
                button.iBitmap = rect.Width();
            }
        }
        ReplaceButton(static_cast<int>(i), button);
    }
    // Runs after all buttons are in, because a changed width or wrap moves the items behind it and
    // the rectangles would be out of date.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        const int index = CommandToIndex(static_cast<UINT>(child->GetDlgCtrlID()));
        const bool placed = index >= 0 && IsControlPlaceholder(buttons[static_cast<std::size_t>(index)]);
        if (!placed || bHideControls) {
            // A control whose placeholder has been taken off the bar is hidden too. Children with
            // id 0 can't be matched to a button and are left alone.
            if (placed || child->GetDlgCtrlID() != 0) child->ShowWindow(SW_HIDE);
            continue;
        }
        CRect item;
        GetItemRect(index, &item);
        CRect rect;
        child->GetWindowRect(&rect);
        // Centres the control in its row: 18 pixels in a row of 22 start 2 lower. One taller than
        // the row starts at the row's top.
        const int top = item.top + std::max<int>(0, (item.Height() - rect.Height()) / 2);
        child->SetWindowPos(nullptr, item.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// Painting: the dividers behind controls are covered in the face colour.
void CToolBarEx::OnPaint() {
    // The control paints first, dividers included; what follows is drawn over it.
    Default();
    CClientDC dc(this);
    for (int index = 0; index < GetCount(); ++index) {
        if (!IsControlPlaceholder(LayoutButton(index))) continue;
        CRect item;
        GetItemRect(index, &item);
        // A divider is taken to be two pixels wide in the middle of its item: for an item from 100
        // to 200 columns 149 and 150 are filled.
        const int middle = (item.left + item.right) / 2;
        dc.FillSolidRect(middle - 1, item.top, 2, item.Height(), m_crFace);
    }
}

// A flat bar gets a plain background without edge lines. The rectangle still shrinks by a pixel
// for each border flag, so the caller goes on with the area inside the borders.
void CToolBarEx::DrawBorders(CDC* pDC, CRect& rect) {
    if (!(GetStyle() & TBSTYLE_FLAT)) {
        CToolBar::DrawBorders(pDC, rect);
        return;
    }
    pDC->FillSolidRect(&rect, m_crFace);
    if (m_dwStyle & CBRS_BORDER_LEFT) ++rect.left;
    if (m_dwStyle & CBRS_BORDER_TOP) ++rect.top;
    if (m_dwStyle & CBRS_BORDER_RIGHT) --rect.right;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) --rect.bottom;
}

// Draws dotted lines four pixels long on every second pixel along the bar's end. On a horizontal
// bar 26 high they start at 4 and end before 18, which makes seven lines.
void CToolBarEx::DrawGripper(CDC* pDC, const CRect& rect) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const bool horz = IsHorz() != FALSE;
    const int end = (horz ? rect.bottom : rect.right) - 8;
    for (int along = (horz ? rect.top : rect.left) + 4; along < end; along += 2) {
        for (int across = 3; across <= 6; ++across) {
            if (horz) {
                pDC->SetPixel(rect.left + across, along, shadow);
            } else {
                pDC->SetPixel(along, rect.top + across, shadow);
            }
        }
    }
}

void CToolBarEx::OnNcPaint() {
    CToolBar::OnNcPaint();
    CImageList* chevrons = Shared().chevrons.get();
    // The chevrons belong to the room that only a vertical docked layout keeps free; elsewhere
    // they would cover buttons.
    if (!m_pDockSite || !IsDockedVertically() || !chevrons || chevrons->GetImageCount() == 0) return;
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    // A window context has its origin at the window's corner, so the screen rectangle is moved to
    // 0, 0.
    window.OffsetRect(-window.left, -window.top);
    chevrons->Draw(&dc, kChevronUp, CPoint(window.left, window.bottom - kOverflowZone), ILD_TRANSPARENT);
    // With images 9 wide, starting 13 from the right leaves 4 pixels beside the chevron.
    chevrons->Draw(&dc, kChevronDown, CPoint(window.right - 13, window.bottom - kOverflowZone), ILD_TRANSPARENT);
}

void CToolBarEx::OnSysColorChange() {
    ResetBorderColours();
    // Sets the option it already has, for the sake of the reload: the images contain the old face
    // and button colours.
    SetIconOptions(Shared().iconOption, TRUE);
}

// Handled and dropped, so a right click on the bar isn't passed on to the base class.
void CToolBarEx::OnContextMenu(CWnd*, CPoint) {}

// A press in the bottom zone of a vertical bar lists the buttons that do
// not fit.
void CToolBarEx::OnLButtonDown(UINT nFlags, CPoint point) {
    CRect window;
    GetWindowRect(&window);
    CPoint screen(point);
    ClientToScreen(&screen);
    // The zone is measured from the bottom of the whole window, outside the inside rectangle, so
    // the point is compared in screen coordinates.
    const bool overflow = m_pDockSite && !IsFloating() && m_nRightBorder > 0 && GetParent() &&
                          screen.y >= window.bottom - kOverflowZone;
    if (!overflow) {
        CToolBar::OnLButtonDown(nFlags, point);
        return;
    }
    ShowOverflowMenu(screen);
}

void CToolBarEx::ShowOverflowMenu(CPoint screen) {
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    // From here on client coordinates are used, to match the item rectangles.
    const int zoneTop = window.bottom - kOverflowZone;
    CZelMenu menu;
    if (!menu.CreatePopupMenu()) return;
    // Goes from the last button backwards and inserts each at the top of the menu, so the menu
    // reads in the order of the bar.
    for (int index = GetCount() - 1; index >= 0; --index) {
        const TBBUTTON button = LayoutButton(index);
        CRect item;
        GetItemRect(index, &item);
        // A button counts as cut off once its bottom passes the top of the zone. With the zone at
        // 250, one ending at 251 is listed and one ending at 250 ends the search, since those
        // before it don't lie lower.
        if (item.bottom <= zoneTop) break;
        if (IsSeparator(button)) {
            menu.InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR);
            continue;
        }
        // Buttons with a drop-down are left out: a plain menu line would send their command and
        // not open their list.
        if (button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) continue;
        CString text;
        if (!plat::StringTable::Load(static_cast<UINT>(button.idCommand), text)) continue;
        menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(button.idCommand), MenuText(text));
    }
    CWnd* owner = AfxGetMainWnd();
    // The chosen command goes to the main window, or to the bar's top-level parent if there is
    // none.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, owner ? owner : GetTopLevelParent());
}

// Customising.

LRESULT CToolBarEx::OnCustomize(WPARAM, LPARAM) {
    ToolBarShared& shared = Shared();
    const CustomizeDialogMaker maker = GetWidgetServices().makeToolBarCustomizer;
    std::unique_ptr<CToolBarCustomizeDialog> dialog =
        maker ? maker(this, shared.textOption, shared.iconOption) : nullptr;
    shared.customizing = dialog.get();
    // Limited to this thread, so windows made by other threads don't come by. The object is
    // published in the line before, because the hook can be called as soon as it is in.
    if (dialog) shared.hook = SetWindowsHookEx(WH_CBT, AttachCustomizeDialog, HINSTANCE(), GetCurrentThreadId());
    // Doesn't return until the dialog is closed, so the local dialog object outlives the window it
    // is attached to.
    const LRESULT result = Default();
    // The hook is removed before the object goes, so that the procedure can't meet a deleted one.
    if (shared.hook) UnhookWindowsHookEx(shared.hook);
    shared.hook = HHOOK();
    shared.customizing = nullptr;
    dialog.reset();
    SaveCustomizedState();
    return result;
}

// Lets the control write its layout to the registry, reads that value back and copies it to the
// profile together with the options. An empty registry key turns saving off.
void CToolBarEx::SaveCustomizedState() {
    if (m_strRegistryKey.IsEmpty()) return;
    TBSAVEPARAMS params{HKEY_CURRENT_USER, m_strRegistryKey.GetString(), m_strValueName.GetString()};
    SendMessage(TB_SAVERESTORE, TRUE, reinterpret_cast<LPARAM>(&params));
    // The control has finished with the buffer OnSave gave it by the time the message returns, and
    // not before.
    m_saveBlock.clear();
    Sleep(100);
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, m_strRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    BYTE data[kSavedValueMax];
    DWORD size = sizeof data;
    DWORD type = 0;
    // A value longer than the buffer makes the query fail; the layout is then not copied, but the
    // two options are still written.
    const bool read = RegQueryValueEx(key, m_strValueName, nullptr, &type, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    const plat::AppProfile* profile = GetApplicationProfile();
    if (!profile) return;
    if (read) profile->WriteProfileBinary(kSavedSection, m_strValueName, data, size);
    profile->WriteProfileInt(kSavedSection, "TextOptions", Shared().textOption);
    profile->WriteProfileInt(kSavedSection, "IconOptions", Shared().iconOption);
}

// The saved layout starts with the two options.
void CToolBarEx::OnSave(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* save = reinterpret_cast<NMTBSAVE*>(pNMHDR);
    // Item -1 is the first call, which sets up the buffer; the later calls, one per button, have
    // nothing to add.
    if (save->iItem != -1) return;
    save->cbData += kOptionWords * sizeof(DWORD);
    // Rounded up to whole words: if the control asks for 42 bytes, the options make it 50, and 13
    // words are reserved.
    m_saveBlock.assign((save->cbData + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    m_saveBlock[0] = static_cast<DWORD>(Shared().textOption);
    m_saveBlock[1] = static_cast<DWORD>(Shared().iconOption);
    save->pData = m_saveBlock.data();
    // The control writes its own data from here on, behind the options.
    save->pCurrent = save->pData + kOptionWords;
}

void CToolBarEx::OnRestore(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* restore = reinterpret_cast<NMTBRESTORE*>(pNMHDR);
    // As in OnSave, the options are handled once, ahead of the buttons.
    if (restore->iItem != -1) return;
    // A value too short for the options is refused whole.
    if (restore->cbData < kOptionWords * sizeof(DWORD) || restore->cbBytesPerRecord <= 0) {
        *pResult = 1;
        return;
    }
    // The control would count the options as buttons, so the number is worked out without them: 88
    // bytes at 8 per record are 10 buttons.
    restore->cButtons = static_cast<int>((restore->cbData - kOptionWords * sizeof(DWORD)) /
                                         static_cast<UINT>(restore->cbBytesPerRecord));
    Shared().textOption = static_cast<int>(restore->pCurrent[0]);
    Shared().iconOption = static_cast<int>(restore->pCurrent[1]);
    // Moves past the options, so the control finds its own data where it expects it.
    restore->pCurrent += kOptionWords;
}

void CToolBarEx::OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* info = reinterpret_cast<NMTOOLBAR*>(pNMHDR);
    // The dialog counts up from 0 until it hears FALSE, so this ends its list. Indexes are table
    // positions, which lets it offer buttons that aren't on the bar at the moment.
    if (info->iItem < 0 || info->iItem >= static_cast<int>(m_buttons.size())) {
        *pResult = FALSE;
        return;
    }
    const ButtonEntry& entry = m_buttons[static_cast<std::size_t>(info->iItem)];
    info->tbButton = entry.button;
    if (info->pszText && info->cchText > 0) {
        // Cuts the text to leave room for the null: a buffer of 10 takes at most 9 characters.
        const int copied = std::min(entry.text.GetLength(), info->cchText - 1);
        std::memcpy(info->pszText, entry.text.GetString(), static_cast<std::size_t>(copied));
        info->pszText[copied] = '\0';
    }
    *pResult = TRUE;
}

// A hidden button with a command can't be removed. This covers controls hidden by a vertical
// layout, which the user couldn't see to choose.
void CToolBarEx::OnQueryDelete(NMHDR* pNMHDR, LRESULT* pResult) {
    const TBBUTTON& button = reinterpret_cast<NMTOOLBAR*>(pNMHDR)->tbButton;
    *pResult = (button.idCommand != 0 && (button.fsState & TBSTATE_HIDDEN)) ? FALSE : TRUE;
}

void CToolBarEx::OnQueryInsert(NMHDR*, LRESULT* pResult) { *pResult = TRUE; }

// Leaves the Help button out of the dialog, in line with TBN_CUSTHELP being ignored.
void CToolBarEx::OnInitCustomize(NMHDR*, LRESULT* pResult) { *pResult = TBNRF_HIDEHELP; }

void CToolBarEx::OnToolBarChange(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // A button that was off the bar during an option change comes back with its old text setting,
    // so the whole table is applied again; ReplaceButton skips those already right.
    for (std::size_t entry = 0; entry < m_buttons.size(); ++entry) ApplyTextOption(entry);
    UpdateBar();
}

// Back to the buttons of the resource, in its order, with no text and
// small icons.
void CToolBarEx::OnReset(NMHDR*, LRESULT* pResult) {
    // From the end to the front, so the indexes still to be deleted don't shift.
    for (int index = GetCount() - 1; index >= 0; --index) SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
    for (ButtonEntry& entry : m_buttons) {
        // Table order is the order of the resource, and the flag keeps out extras that aren't
        // meant to show at the start.
        if (entry.bInitiallyVisible) SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&entry.button));
    }
    ToolBarShared& shared = Shared();
    if (shared.customizing) {
        shared.customizing->SelectTextOption(shared.textOption);
        shared.customizing->SelectIconOption(shared.iconOption);
    }
    // No layout yet; the single UpdateBar below covers both text and icons.
    SetTextOptions(kNoText, FALSE);
    shared.iconOption = kSmallIcons;
    ReloadImageWell();
    UpdateBar();
    *pResult = TRUE;
}

// Shared by notices that need no action.
void CToolBarEx::OnIgnoredNotify(NMHDR*, LRESULT* pResult) { *pResult = 0; }

// FALSE hands the notice on to the parent, which can open the list for the button.
BOOL CToolBarEx::OnDropDown(NMHDR*, LRESULT*) { return FALSE; }
