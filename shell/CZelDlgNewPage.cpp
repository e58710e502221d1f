/*
 * Runs the page-naming dialog, whose layout, exchanged fields and checks all branch on m_mode, so
 * the mode must be set before the dialog opens. OnInitDialog replaces the resource's name box with
 * one of the kind the mode needs; typing a name there proposes a keyboard code, and picking a
 * stored page shows its data. OnOK gathers the controls into m_entry and closes the dialog only
 * when the checks pass; creating, opening or renaming the page is left to the caller. Deleting is
 * offered in the open mode alone and works on the registry directly, whatever button ends the
 * dialog later.
 */
#include "shell/CZelDlgNewPage.h"

#include <cstring>
#include <vector>

#include "comm/PinyinInitials.h"
#include "foundation/IniFile.h"
#include "outside/compman/PageKeyRecord.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CPageRegistry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

IMPLEMENT_DYNAMIC(CZelDlgNewPage, CZelBaseDialog)

namespace {

constexpr int kNameBox = 10269;
constexpr int kKeyboardCode = 10151;
constexpr int kDescription = 10268;
constexpr int kIcon = 10272;
constexpr int kNotOverwritable = 10131;
constexpr int kNoSplitResizing = 10132;
constexpr int kFixedTabName = 10368;
constexpr int kDeleteButton = 3;

constexpr int kKeyboardCodeLength = 6;
// The height that hides the options group.
constexpr int kShortHeight = 148;
// The open mode's list drops this far below the box.
constexpr int kListDrop = 300;
constexpr char kCharactersNotInNames[] = "\\/:*\"<>|";

// The default covers both a new page and the properties.
UINT IconOfMode(int mode) {
    switch (mode) {
    case CZelDlgNewPage::kSaveAs: return 10112;
    case CZelDlgNewPage::kOpenPage: return 10113;
    default: return 10157;
    }
}

// Walks the children of the MDI client window and counts those that are page frames. Without an
// MDI main window the walk starts at a null handle and the count is 0.
int CountOpenPageFrames() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    int count = 0;
    for (HWND child = main ? GetWindow(main->m_hWndMDIClient, GW_CHILD) : HWND(); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // The permanent lookup gives null for a window that has no object of its own, so such
        // children are not counted.
        if (AsPageFrame(CWnd::FromHandlePermanent(child))) ++count;
    }
    return count;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZelDlgNewPage, CZelBaseDialog)
    ON_CONTROL(CBN_EDITCHANGE, kNameBox, &CZelDlgNewPage::OnNameChange)
    ON_CONTROL(CBN_SELCHANGE, kNameBox, &CZelDlgNewPage::OnNameSelect)
    ON_COMMAND(kDeleteButton, &CZelDlgNewPage::OnDelete)
END_MESSAGE_MAP()

CZelDlgNewPage::CZelDlgNewPage(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

// The name is missing here on purpose of order: its box is made only after the first exchange, so
// OnInitDialog fills it and OnOK reads it.
void CZelDlgNewPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kKeyboardCode, m_entry.keyboardCode);
    DDX_Text(pDX, kDescription, m_entry.description);
    if (!TakesOptions()) return;
    // The checks are exchanged through int copies that start with the entry's values. When the
    // controls are being filled, the copies return unchanged and the entry keeps its flags.
    int notOverwritable = m_entry.notOverwritable;
    int noSplitResizing = m_entry.noSplitResizing;
    DDX_Check(pDX, kNotOverwritable, notOverwritable);
    DDX_Check(pDX, kNoSplitResizing, noSplitResizing);
    DDX_Text(pDX, kFixedTabName, m_entry.fixedTabName);
    m_entry.notOverwritable = notOverwritable;
    m_entry.noSplitResizing = noSplitResizing;
}

BOOL CZelDlgNewPage::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (!m_title.IsEmpty()) SetWindowText(m_title);
    // The rectangle is taken before the box is destroyed, and turned from screen into client
    // coordinates, as the new box is placed relative to the dialog. The old box must go first,
    // since the new one takes over its control id and with it the message map entries.
    CWnd* resourceBox = GetDlgItem(kNameBox);
    CRect box;
    resourceBox->GetWindowRect(&box);
    ScreenToClient(&box);
    resourceBox->DestroyWindow();
    // Only the height shrinks. The options below the edge still exist as controls, so the exchange
    // for a new page still finds them.
    if (m_mode == kNewPage || m_mode == kOpenPage) {
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), kShortHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_icon.SubclassDlgItem(kIcon, this);
    m_icon.SetIcon(LoadIcon(HINSTANCE(), MAKEINTRESOURCE(IconOfMode(m_mode))));
    MakeNameBox(box);
    if (m_mode == kProperties) {
        m_nameBox.SetWindowText(m_entry.name);
        // Kept so that OnOK can tell an unchanged name from one that collides with another page.
        m_startName = m_entry.name;
    }
    if (m_mode == kOpenPage) ListPages();
    GotoDlgCtrl(&m_nameBox);
    // Selects the whole name, so typing replaces it.
    m_nameBox.SetEditSel(0, -1);
    SendDlgItemMessage(kKeyboardCode, EM_LIMITTEXT, kKeyboardCodeLength);
    // FALSE tells the dialog manager that the focus has been set already; TRUE would move it to
    // the first control.
    return FALSE;
}

// The name box is made again in the mode's kind: an edit with its list
// below, or (open mode) a drop-down list of the pages.
void CZelDlgNewPage::MakeNameBox(const CRect& rect) {
    // The three modes in which a name is typed get the edit; opening allows only names from the
    // list.
    const bool editable = m_mode == kNewPage || m_mode == kSaveAs || m_mode == kProperties;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_SORT | CBS_UPPERCASE |
                        (editable ? CBS_SIMPLE : CBS_DROPDOWNLIST);
    CRect box = rect;
    // The height of a drop-down box includes its opened list: a box whose bottom is at 40 is made
    // with its bottom at 340.
    if (!editable) box.bottom += kListDrop;
    m_nameBox.Create(style, box, this, kNameBox);
    // A control created by hand starts with the system font, so it is given the dialog's.
    m_nameBox.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
}

// The stored pages of the main menu but the active one's, which cannot be
// deleted from here.
void CZelDlgNewPage::ListPages() {
    // In this mode code and description only show the stored page.
    SendDlgItemMessage(kKeyboardCode, EM_SETREADONLY, TRUE);
    SendDlgItemMessage(kDescription, EM_SETREADONLY, TRUE);
    const PageFrame* active = GetActiveChildFrame();
    const CString activeName = active ? active->GetPageEntry().name : CString();
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, GetPageRegistry()->GetIniPath());
    for (const CString& section : sections) {
        PageEntry entry;
        if (!GetPageRegistry()->ReadEntry(section, &entry) || !entry.showInMainMenu) continue;
        // Without an active page the name is empty and nothing is left out.
        if (!activeName.IsEmpty() && section.CompareNoCase(activeName) == 0) continue;
        m_nameBox.AddString(section);
    }
    // With nothing to open, OK is disabled and the delete button is not brought up.
    if (m_nameBox.GetCount() == 0) {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        return;
    }
    m_nameBox.SetCurSel(0);
    // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called directly to
    // fill the fields.
    OnNameSelect();
    GetDlgItem(kDeleteButton)->ShowWindow(SW_SHOW);
}

void CZelDlgNewPage::ShowPage(const CString& name) {
    PageEntry entry;
    // Unless the read returns 1, the fields keep what they showed before.
    if (GetPageRegistry()->ReadEntry(name, &entry) != 1) return;
    SetDlgItemText(kKeyboardCode, entry.keyboardCode);
    SetDlgItemText(kDescription, entry.description);
}

// Runs on each edit of the name and replaces the keyboard code, including one typed by hand. A
// drop-down list sends no such notification, so the open mode does not come here.
void CZelDlgNewPage::OnNameChange() {
    CString name;
    m_nameBox.GetWindowText(name);
    // The buffer starts zeroed, so a group of fewer than four initials ends at its zero. A name of
    // six characters that all have readings proposes a code of four letters.
    char initials[kPinyinInitialsLength] = {};
    BuildPinyinInitials(name, initials, name.GetLength());
    // The first group: one initial a character. A name none of whose
    // characters has a reading (Latin letters, digits) leaves the code as
    // it is rather than emptying it.
    const CString code(initials, static_cast<int>(strnlen(initials, 4)));
    if (!code.IsEmpty()) SetDlgItemText(kKeyboardCode, code);
}

void CZelDlgNewPage::OnNameSelect() {
    const int item = m_nameBox.GetCurSel();
    if (item < 0) return;
    CString name;
    m_nameBox.GetLBText(item, name);
    ShowPage(name);
}

void CZelDlgNewPage::Refuse(LPCTSTR text, int focusId) {
    ::MessageBox(m_hWnd, text, "提示", MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(focusId));
}

// Works on m_entry, so OnOK must have filled name and code before. The first failed test shows its
// message and ends the check.
BOOL CZelDlgNewPage::CheckName() {
    const CString& name = m_entry.name;
    if (name.IsEmpty()) {
        Refuse("页面名称不能为空，请输入。", kNameBox);
        return FALSE;
    }
    // FindOneOf returns the position of the first hit or -1, so 0 is a hit too: "*A" is refused.
    if (name.FindOneOf(kCharactersNotInNames) >= 0) {
        Refuse("页面名称不能包含下列任何字符之一:\r\\/:*\"<>|", kNameBox);
        return FALSE;
    }
    if (m_entry.keyboardCode.IsEmpty()) {
        Refuse("键盘精灵不能为空，请输入。", kKeyboardCode);
        return FALSE;
    }
    CString systemNames;
    // The call also fills systemNames, which becomes the second paragraph of the message.
    if (IsSystemPageName(name, &systemNames)) {
        CString text;
        text.Format("\r\n1、抱歉！\" %s \"是系统页面名称，请换一个名称。\r\n\r\n2、%s", name.GetString(),
                    systemNames.GetString());
        Refuse(text, kNameBox);
        return FALSE;
    }
    return TRUE;
}

void CZelDlgNewPage::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_nameBox.GetWindowText(m_entry.name);
    // A name picked from the list of stored pages needs no check.
    if (m_mode != kOpenPage && !CheckName()) return;
    if (m_mode == kProperties) {
        PageEntry existing;
        // Keeping the name, or changing only its letter case, is allowed; any other name must not
        // be in the registry yet.
        if (m_entry.name.CompareNoCase(m_startName) != 0 && GetPageRegistry()->ReadEntry(m_entry.name, &existing)) {
            CString text;
            text.Format("页面 [%s] 已经存在,请换个名称。", m_entry.name.GetString());
            AfxMessageBox(text);
            return;
        }
    } else if (m_mode != kOpenPage && FindOpenPageFrame(m_entry.name)) {
        Refuse("该页面已经打开,无法产生", kNameBox);
        return;
    }
    EndDialog(IDOK);
}

// A page that is not open passes at once.
BOOL CZelDlgNewPage::ClosePageForDelete(const CString& name) {
    PageFrame* page = FindOpenPageFrame(name);
    if (!page) return TRUE;
    if (CountOpenPageFrames() == 1) {
        ::MessageBox(m_hWnd, "当前页面不能删除!", "提示", MB_ICONWARNING);
        return FALSE;
    }
    const PageEntry entry = page->GetPageEntry();
    // The frame's current entry goes to the registry while the frame still exists; a page marked
    // as not overwritable is not written.
    if (!entry.notOverwritable) GetPageRegistry()->WriteEntry(&entry, FALSE);
    if (CDocument* document = page->GetFrameWnd()->GetActiveDocument()) {
        // Saving comes before closing, because closing the document takes its frame along; page
        // must not be used after that.
        document->DoFileSave();
        document->OnCloseDocument();
    }
    return TRUE;
}

// An open page is saved and closed before the question, and stays closed
// when the answer is no.
void CZelDlgNewPage::OnDelete() {
    const int item = m_nameBox.GetCurSel();
    if (item < 0) return;
    CString name;
    m_nameBox.GetLBText(item, name);
    if (!ClosePageForDelete(name)) return;
    CString question;
    question.Format("您确定删除页面\" %s \"吗？", name.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
    PageEntry entry;
    // The entry is read before the deletion, as the flag, the code and the name below all come
    // from it.
    const int read = GetPageRegistry()->ReadEntry(name, &entry);
    if (entry.notOverwritable) {
        ::MessageBox(m_hWnd, "系统页面，不能删除!", "提示", MB_ICONWARNING);
        return;
    }
    // The keyboard code is passed on only when the read returned 1 and the entry is filled.
    if (read == 1) {
        PageKeyRecord record{entry.keyboardCode, entry.name, 0};
        RegisterPageKeyboardCode(record, 1);
    }
    // When the registry does not delete the page, its row stays in the list.
    if (!GetPageRegistry()->DeletePageByName(name)) return;
    m_nameBox.DeleteString(static_cast<UINT>(item));
    // After the last page nothing can be selected, so the fields are cleared by hand and both
    // buttons are disabled.
    if (m_nameBox.GetCount() == 0) {
        m_nameBox.Invalidate();
        GetDlgItem(kDeleteButton)->EnableWindow(FALSE);
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        SetDlgItemText(kKeyboardCode, "");
        SetDlgItemText(kDescription, "");
        return;
    }
    // The first remaining page takes the selection, and its data replaces that of the deleted one.
    m_nameBox.SetCurSel(0);
    OnNameSelect();
}
