/*
 * Asks for one name and, unless the caller turned validation off, stays open until the name suits
 * its kind and the user agrees to overwrite a block file that already exists. m_name and the edit
 * are two copies of the same text: ShowName writes the member out, and OnOK reads the edit back
 * before it checks anything. The kind picks both the starting text and the prefix rule.
 */
#include "tools/blocks/CDlgNewName.h"

#include "platform/afx/CEdit.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "tools/blocks/BlockNameRules.h"
#include "tools/blocks/CDlgBlockManager.h"

BEGIN_MESSAGE_MAP(CDlgNewName, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, 10213, &CDlgNewName::OnSelfSelectKind)
    ON_CONTROL(BN_CLICKED, 10214, &CDlgNewName::OnBlockKind)
END_MESSAGE_MAP()

namespace {

constexpr int kNewNameEdit = 1177;
constexpr int kSelfSelectRadio = 10213;
constexpr int kBlockRadio = 10214;
constexpr char kSelfSelectPrefix[] = "自选";
constexpr char kBlockDefaultName[] = "板块";
constexpr char kNewNameCaption[] = "新建板块";
constexpr char kNewNameTitle[] = "提示";
constexpr char kNotSelfSelectText[] = "非自选板块不能以\"自选\"两字开头,\n请重新输入!";
constexpr char kSelfSelectText[] = "自选板块必须以\"自选\"两字开头,\n请重新输入!";
constexpr char kOverwriteFormat[] = " \"%s\" 已经存在，请确认是否覆盖？";
constexpr char kOverwriteTitle[] = "提示：";
// The block manager's mode of self-select blocks.
constexpr int kSelfSelectManagerMode = 241;

}  // namespace

CDlgNewName::CDlgNewName(CWnd* owner) : CZelBaseDialog(IDD, owner) {}

void CDlgNewName::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNewNameEdit, m_edit);
    DDX_Text(pDX, kNewNameEdit, m_name);
}

BOOL CDlgNewName::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    GetDlgItem(kSelfSelectRadio)->ShowWindow(SW_HIDE);
    GetDlgItem(kBlockRadio)->ShowWindow(SW_HIDE);
    m_edit.LimitText(kMaxBlockNameBytes);
    SetWindowText(kNewNameCaption);
    ChooseKind(kBlockKind, kBlockDefaultName);
    // FALSE keeps the focus that ShowName has just put in the edit; with TRUE the dialog would
    // move it to its first control.
    return FALSE;
}

void CDlgNewName::OnSelfSelectKind() { ChooseKind(kSelfSelectKind, kSelfSelectPrefix); }

void CDlgNewName::OnBlockKind() { ChooseKind(kBlockKind, kBlockDefaultName); }

void CDlgNewName::ChooseKind(int kind, const char* name) {
    m_kind = kind;
    ShowName(name);
}

void CDlgNewName::ShowName(const CString& name) {
    m_name = name;
    UpdateData(FALSE);
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
}

void CDlgNewName::OnOK() {
    UpdateData(TRUE);
    if (m_noValidation == 0) {
        if (!FollowsKindRule()) return;
        // The test uses the name the file would get, while the question shows the name as typed.
        // Any answer but Yes leaves the dialog open.
        if (BlockFileExists(FileBlockName())) {
            CString question;
            question.Format(kOverwriteFormat, m_name.GetString());
            if (::MessageBox(m_hWnd, question, kOverwriteTitle, MB_YESNO) != IDYES) return;
        }
    }
    CZelBaseDialog::OnOK();
}

bool CDlgNewName::FollowsKindRule() {
    // Left(4) counts bytes, so it covers the two prefix characters where each takes two bytes, as
    // in GBK. A shorter name simply counts as unprefixed.
    const bool prefixed = m_name.Left(4) == kSelfSelectPrefix;
    if (m_kind == kBlockKind && prefixed) {
        ::MessageBox(m_hWnd, kNotSelfSelectText, kNewNameTitle, MB_ICONEXCLAMATION);
        ShowName(m_name);
        return false;
    }
    if (m_kind == kSelfSelectKind && !prefixed) {
        ::MessageBox(m_hWnd, kSelfSelectText, kNewNameTitle, MB_ICONEXCLAMATION);
        ShowName(kSelfSelectPrefix + m_name);
        return false;
    }
    return true;
}

CString CDlgNewName::FileBlockName() const {
    // A parent that is null or no block manager gives null here, and the name is used unchanged.
    // In mode 241 "板块" becomes "自选板块", while a name that has the prefix does not get it twice.
    const auto* manager = dynamic_cast<const CDlgBlockManager*>(m_pParentWnd);
    const bool selfSelect = manager != nullptr && manager->GetMode() == kSelfSelectManagerMode;
    return selfSelect && m_name.Left(4) != kSelfSelectPrefix ? kSelfSelectPrefix + m_name : m_name;
}
