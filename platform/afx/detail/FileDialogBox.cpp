/*
 * Runs the open and save dialogs on the caller's OPENFILENAME. The constructor lays out the
 * controls and splits the filters, and OnInitDialog picks the starting type, folder and name.
 * Every later change of folder goes through ShowFolder, which refills the folder combo and the
 * file list. List rows index listing_ and combo entries index folderChoices_, so each control must
 * be refilled together with its data. OnOK either moves to another folder or checks the typed
 * names and has WriteResult fill the caller's record.
 */
#include "platform/afx/detail/FileDialogBox.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/detail/TypedWrapper.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/ComboBoxExStructs.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/StaticConstants.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/ProgramPath.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"

BEGIN_MESSAGE_MAP(plat::detail::FileDialogBox, CommonDialogBox)
    ON_CONTROL(CBN_SELCHANGE, kFolderCombo, &FileDialogBox::OnFolderChosen)
    ON_CONTROL(CBN_SELCHANGE, kTypeCombo, &FileDialogBox::OnTypeChosen)
    ON_COMMAND(kUpButton, &FileDialogBox::OnUp)
    ON_NOTIFY(LVN_ITEMCHANGED, kFileList, &FileDialogBox::OnSelectionChanged)
    ON_NOTIFY(NM_DBLCLK, kFileList, &FileDialogBox::OnDoubleClick)
    ON_NOTIFY(LVN_COLUMNCLICK, kFileList, &FileDialogBox::OnColumnClick)
END_MESSAGE_MAP()

namespace plat::detail {
namespace {

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Rounds up to whole kilobytes: 1 byte shows as 1 KB and 1025 bytes as 2 KB, while an empty file
// shows 0 KB.
std::string SizeText(ULONGLONG size) { return std::to_string((size + 1023) / 1024) + " KB"; }

std::string DateText(std::time_t time) { return static_cast<LPCTSTR>(CTime(time).Format("%Y-%m-%d %H:%M")); }

CListCtrl& ListOf(const CWnd* dialog) { return *TypedWrapper<CListCtrl>(::GetDlgItem(dialog->m_hWnd, FileDialogBox::kFileList)); }

CComboBox& ComboOf(const CWnd* dialog, int id) { return *TypedWrapper<CComboBox>(::GetDlgItem(dialog->m_hWnd, id)); }

}  // namespace

FileDialogBox::FileDialogBox(OPENFILENAME& ofn, bool open)
    : CommonDialogBox(ofn.lpstrTitle ? ofn.lpstrTitle : (open ? "打开" : "另存为"), 280, 186), ofn_(ofn),
      open_(open), title_(ofn.lpstrTitle ? ofn.lpstrTitle : (open ? "打开" : "另存为")) {
    const DWORD listStyle = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP |
                            ((ofn.Flags & OFN_ALLOWMULTISELECT) ? 0 : LVS_SINGLESEL);
    AddItem(WC_STATIC, -1, open ? "查找范围(&I):" : "保存在(&I):", SS_LEFT, {7, 9, 58, 19});
    AddItem(WC_COMBOBOXEX, kFolderCombo, "", CBS_DROPDOWNLIST | WS_TABSTOP, {60, 7, 228, 107});
    AddItem(WC_BUTTON, kUpButton, "向上(&U)", BS_PUSHBUTTON | WS_TABSTOP, {232, 6, 273, 20});
    AddItem(WC_LISTVIEW, kFileList, "", listStyle, {7, 25, 273, 140});
    AddItem(WC_STATIC, -1, "文件名(&N):", SS_LEFT, {7, 149, 60, 159});
    AddItem(WC_EDIT, kNameEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {62, 147, 210, 159});
    AddItem(WC_BUTTON, IDOK, open ? "打开(&O)" : "保存(&S)", BS_DEFPUSHBUTTON | WS_TABSTOP, {216, 146, 273, 160});
    AddItem(WC_STATIC, -1, "文件类型(&T):", SS_LEFT, {7, 167, 60, 177});
    AddItem(WC_COMBOBOX, kTypeCombo, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {62, 165, 210, 225});
    AddItem(WC_BUTTON, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, {216, 164, 273, 178});

    // The filter text is a run of name and pattern strings, each ended by a zero, with an empty
    // string at the end. A last name without patterns leaves the pointer on the closing zero
    // instead of stepping past it, so the loop ends there.
    for (LPCSTR filter = ofn.lpstrFilter; filter && *filter;) {
        const std::string name = filter;
        filter += name.size() + 1;
        const std::string patterns = filter;
        filter += patterns.size() + (*filter ? 1 : 0);
        filters_.emplace_back(name, patterns);
    }
}

BOOL FileDialogBox::OnInitDialog() {
    CommonDialogBox::OnInitDialog();
    CListCtrl& list = ListOf(this);
    list.InsertColumn(0, "名称", LVCFMT_LEFT, 190);
    list.InsertColumn(1, "大小", LVCFMT_RIGHT, 70);
    list.InsertColumn(2, "修改日期", LVCFMT_LEFT, 120);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);

    CComboBox& types = ComboOf(this, kTypeCombo);
    for (const auto& filter : filters_) types.AddString(filter.first.c_str());
    // nFilterIndex counts from 1. With three filters, 0 selects the first, 2 the second and 9 the
    // last; with no filters the result is 0 and is not used.
    const int type = std::clamp(static_cast<int>(ofn_.nFilterIndex), 1, std::max<int>(1, filters_.size())) - 1;
    types.SetCurSel(filters_.empty() ? -1 : type);
    patterns_ = filters_.empty() ? "*.*" : filters_[static_cast<std::size_t>(type)].second;

    // The initial name may carry its folder.
    std::string name = ofn_.lpstrFile ? ofn_.lpstrFile : "";
    std::string folder = ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir ? ofn_.lpstrInitialDir : "";
    const std::size_t nameStart = ProgramPath::NameStart(name);
    if (nameStart > 0) {
        // An explicit initial folder wins over the one in the name, but the name loses its folder
        // part in both cases.
        if (folder.empty()) folder = name.substr(0, nameStart);
        name.erase(0, nameStart);
    }
    // A starting folder that does not exist is replaced by the current directory, so the dialog
    // does not open on a missing folder.
    if (folder.empty() || !FolderListing::IsFolder(FolderListing::Resolve(ProgramPath::CurrentDirectory().ToString(), folder))) {
        folder = ProgramPath::CurrentDirectory().ToString();
    }
    SetDlgItemText(kNameEdit, name.c_str());
    ShowFolder(FolderListing::Resolve(ProgramPath::CurrentDirectory().ToString(), folder));
    GotoDlgCtrl(GetDlgItem(kNameEdit));
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control.
    return FALSE;
}

void FileDialogBox::ShowFolder(const std::string& folder) {
    // This must come first: OnFolderChosen passes a reference into folderChoices_, which
    // FillFolders clears. Other methods append names directly to folder_, and WriteResult cuts off
    // its last character, so it has to end with a backslash.
    folder_ = FolderListing::AsFolder(folder);
    FillFolders();
    FillList();
}

// The starting folders, the one holding the folder shown with the folders
// down to it indented below it.
void FileDialogBox::FillFolders() {
    const HWND combo = ::GetDlgItem(m_hWnd, kFolderCombo);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    folderChoices_.clear();
    const auto add = [&](const std::string& path, const std::string& label, int indent) {
        COMBOBOXEXITEM item;
        item.mask = CBEIF_TEXT | CBEIF_INDENT;
        // An index of -1 appends, which keeps combo positions equal to those in folderChoices_.
        item.iItem = -1;
        item.pszText = const_cast<LPSTR>(label.c_str());
        item.iIndent = indent;
        ::SendMessage(combo, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        folderChoices_.push_back(path);
    };
    const std::string holder = FolderListing::RootOf(folder_);
    for (const std::string& root : FolderListing::Roots()) {
        add(root, root, 0);
        if (root != holder) continue;
        const std::vector<std::string> names = ProgramPath::Parse(folder_).Components();
        const std::size_t depth = ProgramPath::Parse(root).Components().size();
        std::string path = root;
        for (std::size_t i = depth; i < names.size(); ++i) {
            path += names[i] + "\\";
            add(path, names[i], static_cast<int>(i - depth + 1));
        }
    }
    // If no entry matches, the index equals the list's size, and CB_SETCURSEL past the end leaves
    // nothing selected. Setting the selection by message sends no CBN_SELCHANGE, so this does not
    // come back through OnFolderChosen.
    const auto shown = std::find_if(folderChoices_.begin(), folderChoices_.end(),
                                    [this](const std::string& path) { return FolderListing::SamePath(path, folder_); });
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(shown - folderChoices_.begin()), 0);
}

void FileDialogBox::FillList() {
    listing_ = FolderListing(folder_, patterns_);
    // Sorting has to precede the insertion, because the handlers use a row number as an index into
    // Entries().
    listing_.Sort(order_, ascending_);
    CListCtrl& list = ListOf(this);
    list.DeleteAllItems();
    int row = 0;
    for (const auto& entry : listing_.Entries()) {
        list.InsertItem(row, entry.name.c_str());
        if (!entry.folder) list.SetItemText(row, 1, SizeText(entry.size).c_str());
        list.SetItemText(row, 2, DateText(entry.modified).c_str());
        ++row;
    }
}

std::vector<int> FileDialogBox::SelectedEntries() const {
    std::vector<int> rows;
    const CListCtrl& list = ListOf(this);
    // The search starts before the first row and GetNextItem returns -1 after the last selected
    // one, so rows come out in ascending order.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

void FileDialogBox::OnFolderChosen() {
    const auto chosen = SendDlgItemMessage(kFolderCombo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when nothing is selected.
    if (chosen >= 0 && chosen < static_cast<LRESULT>(folderChoices_.size())) {
        ShowFolder(folderChoices_[static_cast<std::size_t>(chosen)]);
    }
}

void FileDialogBox::OnTypeChosen() {
    const int type = ComboOf(this, kTypeCombo).GetCurSel();
    // Without filters the pattern set at the start stays in force. Choosing a type also replaces a
    // wildcard typed by the user.
    if (type >= 0 && type < static_cast<int>(filters_.size())) patterns_ = filters_[static_cast<std::size_t>(type)].second;
    FillList();
}

void FileDialogBox::OnUp() { ShowFolder(FolderListing::Parent(folder_)); }

// Choosing files in the list names them in the edit; folders stay out.
void FileDialogBox::OnSelectionChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The notice comes for each changed item and for deselection as well; only an item that
    // becomes selected updates the edit, so deselecting leaves the name standing.
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED)) return;
    std::vector<std::string> names;
    for (const int row : SelectedEntries()) {
        const auto& entry = listing_.Entries()[static_cast<std::size_t>(row)];
        if (!entry.folder) names.push_back(entry.name);
    }
    // With only folders selected, the name already in the edit is kept.
    if (names.empty()) return;
    std::string text = names.size() == 1 ? names.front() : std::string();
    if (names.size() > 1) {
        // Several names are quoted and parted by blanks, as in "a.txt" "b.txt", the form
        // TypedNames takes apart.
        for (const auto& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
    }
    SetDlgItemText(kNameEdit, text.c_str());
}

void FileDialogBox::OnDoubleClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
    // A double click beside the items reports row -1.
    if (row < 0 || row >= static_cast<int>(listing_.Entries().size())) return;
    const auto& entry = listing_.Entries()[static_cast<std::size_t>(row)];
    if (entry.folder) {
        // The path is joined before the call, as ShowFolder replaces listing_ and leaves entry
        // dangling; entry must not be used after it.
        ShowFolder(folder_ + entry.name);
    } else {
        SetDlgItemText(kNameEdit, entry.name.c_str());
        OnOK();
    }
}

// A click on a column sorts by it; a second click turns the order round.
void FileDialogBox::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    const auto order = column == 1 ? FolderListing::Order::Size
                                   : (column == 2 ? FolderListing::Order::Date : FolderListing::Order::Name);
    // The comparison needs the previous order_, so the direction is settled before order_ is
    // changed. A newly chosen column starts ascending.
    ascending_ = order == order_ ? !ascending_ : true;
    order_ = order;
    FillList();
}

std::vector<std::string> FileDialogBox::TypedNames() const {
    const std::string text = static_cast<LPCTSTR>(ItemText(kNameEdit));
    // Quotes matter only when several files are allowed; otherwise the whole text is one name,
    // possibly an empty one.
    if (!(ofn_.Flags & OFN_ALLOWMULTISELECT) || text.find('"') == std::string::npos) return {text};
    std::vector<std::string> names;
    // Takes what stands between pairs of quotes and ignores the rest, so blanks inside a name
    // survive. Empty pairs are skipped and a quote without a partner ends the search, so the
    // result may have no names.
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return names;
}

void FileDialogBox::OnOK() {
    // Enter on a folder of the list opens it.
    const std::vector<int> selected = SelectedEntries();
    if (::GetFocus() == ::GetDlgItem(m_hWnd, kFileList) && selected.size() == 1 &&
        listing_.Entries()[static_cast<std::size_t>(selected.front())].folder) {
        ShowFolder(folder_ + listing_.Entries()[static_cast<std::size_t>(selected.front())].name);
        return;
    }
    const std::vector<std::string> names = TypedNames();
    // Nothing usable was typed, so the dialog just stays open.
    if (names.empty() || names.front().empty()) return;
    if (names.size() == 1) {
        const std::string& name = names.front();
        const std::string full = FolderListing::Resolve(folder_, name);
        // A pattern filters instead of naming a file: D:\x\*.txt sets the pattern *.txt and shows
        // D:\x\. patterns_ must be set before ShowFolder, which reads it to fill the list.
        if (HasWildcard(name)) {
            const std::size_t start = ProgramPath::NameStart(full);
            patterns_ = full.substr(start);
            ShowFolder(full.substr(0, start));
            return;
        }
        if (FolderListing::IsFolder(full)) {
            SetDlgItemText(kNameEdit, "");
            ShowFolder(full);
            return;
        }
    }
    std::vector<std::string> paths;
    for (const auto& name : names) {
        paths.push_back(WithDefaultExtension(FolderListing::Resolve(folder_, name)));
        // The first refused name returns to the dialog; the caller's record has not been touched
        // yet.
        if (!MayTake(paths.back())) return;
    }
    // A result that does not fit closes the dialog as cancelled, with the reason left in
    // LastError.
    EndDialog(WriteResult(paths) ? IDOK : IDCANCEL);
}

std::string FileDialogBox::WithDefaultExtension(std::string path) const {
    std::string extension = ofn_.lpstrDefExt ? ofn_.lpstrDefExt : "";
    extension.erase(0, extension.find_first_not_of("*."));
    if (extension.empty() || path.find('.', ProgramPath::NameStart(path)) != std::string::npos) return path;
    return path + "." + extension;
}

bool FileDialogBox::MayTake(const std::string& path) const {
    const auto ask = [&](const std::string& text, UINT type) {
        return ::MessageBox(m_hWnd, text.c_str(), title_, type);
    };
    // True for folders as well as files, since both have attributes.
    const bool exists = GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!FolderListing::IsFolder(FolderListing::Parent(path))) {
        ask(path + "\n路径不存在。\n请检查路径是否正确。", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Comes before the offer to create the file, so with both flags set a missing file is refused
    // without a question.
    if (open_ && !exists && (ofn_.Flags & OFN_FILEMUSTEXIST)) {
        ask(path + "\n找不到文件。\n请检查文件名是否正确。", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (open_ && !exists && (ofn_.Flags & OFN_CREATEPROMPT)) {
        return ask(path + "\n该文件不存在。\n要创建它吗?", MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (!open_ && exists && (ofn_.Flags & OFN_OVERWRITEPROMPT)) {
        // The second button, No, is the default, so a hasty Enter does not replace the file.
        return ask(path + " 已存在。\n要替换它吗?", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
    }
    return true;
}

// One path whole; several as their folder and names, each ended by a
// zero, with a last zero.
bool FileDialogBox::WriteResult(const std::vector<std::string>& paths) {
    std::string result;
    const std::size_t nameStart = ProgramPath::NameStart(paths.front());
    if (paths.size() == 1) {
        result = paths.front();
    } else {
        result = folder_.substr(0, folder_.size() - 1) + '\0';
        for (const auto& path : paths) result += path.substr(ProgramPath::NameStart(path)) + '\0';
    }
    // The size is checked before anything is copied, counting the closing zero.
    if (!ofn_.lpstrFile || result.size() + 1 > ofn_.nMaxFile) {
        if (ofn_.lpstrFile && ofn_.nMaxFile >= 2) {
            // The caller learns the size it needs from the first two bytes of its own buffer,
            // capped at 0xFFFF to fit a WORD; hence the buffer must hold at least two.
            const auto needed = static_cast<WORD>(std::min<std::size_t>(result.size() + 1, 0xFFFF));
            std::memcpy(ofn_.lpstrFile, &needed, sizeof needed);
        }
        SetLastError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    // Copied by length, because a string copy would stop at the first zero inside a list of
    // several names.
    std::memcpy(ofn_.lpstrFile, result.c_str(), result.size() + 1);
    const std::string name = paths.front().substr(nameStart);
    // For several files the first name follows the folder's zero: D:\pics is 7 long, its zero has
    // index 7 and the name starts at 8, which is the size of folder_ with its backslash.
    ofn_.nFileOffset = static_cast<WORD>(paths.size() == 1 ? nameStart : folder_.size());
    const std::size_t dot = name.rfind('.');
    // Points behind the last dot: for D:\pics\a.bmp it is 8 + 2 = 10. Without a dot it points at
    // the closing zero, and for several files it is 0.
    ofn_.nFileExtension = static_cast<WORD>(paths.size() > 1 ? 0 : nameStart + (dot == std::string::npos ? name.size() : dot + 1));
    if (ofn_.lpstrFileTitle && ofn_.nMaxFileTitle > name.size()) std::memcpy(ofn_.lpstrFileTitle, name.c_str(), name.size() + 1);
    // Turned back into the record's count from 1, the reverse of the step in OnInitDialog.
    if (!filters_.empty()) ofn_.nFilterIndex = static_cast<DWORD>(ComboOf(this, kTypeCombo).GetCurSel() + 1);
    // Moves the whole process to the folder shown, so relative paths elsewhere resolve differently
    // afterwards unless the caller sets OFN_NOCHANGEDIR.
    if (!(ofn_.Flags & OFN_NOCHANGEDIR)) ::SetCurrentDirectory(folder_.c_str());
    return true;
}

}  // namespace plat::detail
