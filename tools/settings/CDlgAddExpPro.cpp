/*
 * Keeps a working copy of the external program entries while the user edits them, and hands it to
 * SaveExternalPrograms when the page is confirmed. The list box holds the titles and m_items the
 * entries behind them, matched by row number alone, so adding, deleting and moving must change
 * both alike. Texts go from the selected entry to the edits through ShowSelected and come back
 * through StoreEdits as the user types. m_showing keeps the first direction from setting off the
 * second. OnApply stores the last edits and then looks for titles it must refuse.
 */
#include "tools/settings/CDlgAddExpPro.h"

#include <set>

#include "foundation/ExternalProgramProfileApi.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"

IMPLEMENT_DYNAMIC(CDlgAddExpPro, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CDlgAddExpPro, CKxPropertyPageBase)
    ON_CONTROL(LBN_SELCHANGE, CDlgAddExpPro::kProgramList, &CDlgAddExpPro::OnSelectProgram)
    ON_CONTROL(EN_CHANGE, CDlgAddExpPro::kTitleEdit, &CDlgAddExpPro::OnEditChange)
    ON_CONTROL(EN_CHANGE, CDlgAddExpPro::kCommandEdit, &CDlgAddExpPro::OnEditChange)
    ON_CONTROL(EN_CHANGE, CDlgAddExpPro::kStartEdit, &CDlgAddExpPro::OnEditChange)
    ON_CONTROL(EN_CHANGE, CDlgAddExpPro::kParametersEdit, &CDlgAddExpPro::OnEditChange)
    ON_COMMAND(CDlgAddExpPro::kAddButton, &CDlgAddExpPro::OnAdd)
    ON_COMMAND(CDlgAddExpPro::kDeleteButton, &CDlgAddExpPro::OnDelete)
    ON_COMMAND(CDlgAddExpPro::kUpButton, &CDlgAddExpPro::OnUp)
    ON_COMMAND(CDlgAddExpPro::kDownButton, &CDlgAddExpPro::OnDown)
    ON_COMMAND(CDlgAddExpPro::kBrowseButton, &CDlgAddExpPro::OnBrowse)
END_MESSAGE_MAP()

namespace {

constexpr char kUntitled[] = "[无标题]";
constexpr char kNone[] = "无";
constexpr char kDeleteQuestionStart[] = "您确定要删除条目“";
constexpr char kDeleteQuestionEnd[] = "”吗？";
constexpr char kTitleBreakers[] = "=[;";
// 48 is the two bits 16 and 32, which are set or cleared together.
constexpr DWORD kProgramKindBits = 48;
constexpr int kDllSuffixLength = 4;

// A title naming a plug-in library ("x.dll") marks the entry as one.
bool NamesLibrary(const CString& title) {
    // The length must exceed the suffix, so "a.dll" (5) counts as a library and a bare ".dll" (4)
    // does not. Case is ignored.
    return title.GetLength() > kDllSuffixLength && title.Right(kDllSuffixLength).CompareNoCase(".dll") == 0;
}

// The placeholders count as not given, so OnBrowse may replace them as it would an empty text.
bool IsUnsetText(const CString& text) { return text.IsEmpty() || text == kUntitled || text == kNone; }

}  // namespace

CDlgAddExpPro::CDlgAddExpPro(CWnd* pOwner) : CKxPropertyPageBase(IDD, pOwner) {}

void CDlgAddExpPro::DoDataExchange(CDataExchange* pDX) {
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, kProgramList, m_programs);
    DDX_Text(pDX, kTitleEdit, m_title);
    DDX_Text(pDX, kCommandEdit, m_commandLine);
    DDX_Text(pDX, kStartEdit, m_startDirectory);
    DDX_Text(pDX, kParametersEdit, m_parameters);
    DDX_Text(pDX, kTagEdit, m_tag);
}

BOOL CDlgAddExpPro::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    for (const CString& key : ExternalProgramKeys()) {
        auto item = std::make_unique<ExternalProgramItem>();
        const CString title = LoadExternalPrograms(key, item.get());
        // Both adds below are skipped together, which keeps rows and entries in step. The match
        // also needs a list box that does not sort its strings.
        if (title.IsEmpty() || static_cast<int>(m_items.size()) >= kMaxExternalPrograms) continue;
        m_programs.AddString(title);
        m_items.push_back(std::move(item));
    }
    ShowSelected();
    return TRUE;
}

ExternalProgramItem* CDlgAddExpPro::Selected() {
    const int row = m_programs.GetCurSel();
    // GetCurSel gives a negative row when nothing is selected, which ends as nullptr here; callers
    // have to test for it.
    return row >= 0 && row < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(row)].get() : nullptr;
}

void CDlgAddExpPro::ShowSelected() {
    if (const ExternalProgramItem* item = Selected()) {
        m_title = item->title;
        m_commandLine = item->commandLine;
        m_parameters = item->parameters;
        m_startDirectory = item->startDirectory;
        m_tag = item->tag;
    }
    // Filling an edit can raise EN_CHANGE. Without the flag, StoreEdits would then read the edits
    // not yet filled back into the members and put the old texts into the newly selected entry.
    m_showing = true;
    UpdateData(FALSE);
    m_showing = false;
}

void CDlgAddExpPro::OnSelectProgram() {
    ShowSelected();
    m_programs.SetFocus();
}

void CDlgAddExpPro::OnEditChange() {
    if (!m_showing) StoreEdits();
}

// A list box cannot change a row's text in place, so the row is replaced. That loses the
// selection, which Selected depends on, so it is set again; SetCurSel sends no LBN_SELCHANGE.
void CDlgAddExpPro::SetRowText(int row, const CString& text) {
    m_programs.DeleteString(static_cast<UINT>(row));
    m_programs.InsertString(row, text);
    m_programs.SetCurSel(row);
}

void CDlgAddExpPro::StoreEdits() {
    UpdateData(TRUE);
    ExternalProgramItem* item = Selected();
    if (item == nullptr) return;
    item->title = m_title;
    item->commandLine = m_commandLine;
    item->parameters = m_parameters;
    item->startDirectory = m_startDirectory;
    item->tag = m_tag;
    CString shown;
    m_programs.GetText(m_programs.GetCurSel(), shown);
    // The row is replaced only when its text differs, so typing in the other edits leaves the list
    // alone. An emptied title keeps the row's former text, so the row never goes blank.
    if (!m_title.IsEmpty() && m_title != shown) SetRowText(m_programs.GetCurSel(), m_title);
    // The kind follows the title each time: "x.dll" clears both bits, any other title sets them. A
    // kind of 0 titled "calc" becomes 48, and the other bits stay as they were.
    item->kind = NamesLibrary(item->title) ? item->kind & ~kProgramKindBits : item->kind | kProgramKindBits;
}

void CDlgAddExpPro::FocusTitle() {
    if (CWnd* title = GetDlgItem(kTitleEdit)) {
        title->SetFocus();
        title->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CDlgAddExpPro::OnAdd() {
    UpdateData(TRUE);
    if (static_cast<int>(m_items.size()) >= kMaxExternalPrograms) {
        CString text;
        text.Format(kLimitText, kMaxExternalPrograms);
        AfxMessageBox(text);
        return;
    }
    // The entry must be there before ShowSelected runs, because Selected checks the new row
    // against the size of m_items.
    m_items.push_back(std::make_unique<ExternalProgramItem>());
    m_programs.SetCurSel(m_programs.AddString(kUntitled));
    ShowSelected();
    FocusTitle();
}

void CDlgAddExpPro::OnDelete() {
    UpdateData(TRUE);
    const int row = m_programs.GetCurSel();
    const ExternalProgramItem* item = Selected();
    if (item == nullptr) return;
    // The question is built while the entry exists; item must not be used after the erase below.
    const CString question = kDeleteQuestionStart + item->title + kDeleteQuestionEnd;
    // An entry that is not valid goes without a question.
    if (item->IsValid() && AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_programs.DeleteString(static_cast<UINT>(row));
    m_items.erase(m_items.begin() + row);
    const int count = m_programs.GetCount();
    // Selects the row that moved up into the gap, or the new last one: deleting row 2 of 3 leaves
    // 2 rows and selects row 1.
    if (count > 0) m_programs.SetCurSel(row < count ? row : count - 1);
    ShowSelected();
}

void CDlgAddExpPro::MoveSelected(int step) {
    const int row = m_programs.GetCurSel();
    const int target = row + step;
    // The row needs its own test: with nothing selected, row -1 and step 1 would give target 0,
    // which looks valid.
    if (row < 0 || target < 0 || target >= m_programs.GetCount()) return;
    std::swap(m_items[static_cast<std::size_t>(row)], m_items[static_cast<std::size_t>(target)]);
    CString moved;
    m_programs.GetText(row, moved);
    m_programs.DeleteString(static_cast<UINT>(row));
    m_programs.InsertString(target, moved);
    m_programs.SetCurSel(target);
    ShowSelected();
}

void CDlgAddExpPro::OnUp() { MoveSelected(-1); }

void CDlgAddExpPro::OnDown() { MoveSelected(1); }

void CDlgAddExpPro::OnBrowse() {
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    if (dialog.DoModal() != IDOK) return;
    CString path = dialog.GetPathName();
    path.Replace('/', '\\');
    m_commandLine = path;
    const int slash = path.ReverseFind('\\');
    const bool titled = slash >= 0 && IsUnsetText(m_title);
    // "C:\Tools\calc.exe" gives the title "calc.exe" and the start folder "C:\Tools". The
    // extension stays, so picking a ".dll" also makes StoreEdits treat the entry as a library.
    if (titled) m_title = path.Mid(slash + 1);
    if (slash >= 0 && IsUnsetText(m_startDirectory)) m_startDirectory = path.Left(slash);
    m_showing = true;
    UpdateData(FALSE);
    m_showing = false;
    if (titled) FocusTitle();
    // The guarded UpdateData above kept OnEditChange from storing, so the new texts are stored
    // here.
    StoreEdits();
}

// Goes through the entries in row order and stops at the first refusal. Entries that are not valid
// are passed over in both tests. A repeated title shows when insert reports that the set already
// holds it.
CString CDlgAddExpPro::RefusedTitle() const {
    std::set<CString> titles;
    CString text;
    for (const auto& item : m_items) {
        if (!item->IsValid()) continue;
        if (item->title.FindOneOf(kTitleBreakers) >= 0) {
            text.Format(kBadTitleText, static_cast<LPCTSTR>(item->title));
            return text;
        }
        if (!titles.insert(item->title).second) {
            text.Format(kSameTitleText, static_cast<LPCTSTR>(item->title));
            return text;
        }
    }
    return text;
}

BOOL CDlgAddExpPro::OnApply() {
    // A page that has no window has no edits to read.
    if (GetSafeHwnd()) StoreEdits();
    const CString refused = RefusedTitle();
    if (!refused.IsEmpty()) {
        AfxMessageBox(refused);
        return FALSE;
    }
    return CKxPropertyPageBase::OnApply();
}

void CDlgAddExpPro::OnOK() {
    std::vector<ExternalProgramItem> items;
    for (const auto& item : m_items) items.push_back(*item);
    SaveExternalPrograms(items);
    CKxPropertyPageBase::OnOK();
}
