/*
 * Lets the user pick one category name from a list filled once, when the dialog opens.
 * OnInitDialog loads the names and selects the first row, and OnOK copies the selected row into
 * m_chosen before the dialog closes. The caller reads ChosenCategory after DoModal returns IDOK;
 * after a cancel it is still empty, because OnOK is its only writer.
 */
#include "tools/blocks/CBlockSubTypeSelect.h"

#include <vector>

#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListViewConstants.h"
#include "tools/blocks/BlockListRows.h"

IMPLEMENT_DYNCREATE(CBlockSubTypeSelect, CZelBaseDialog)
REGISTER_CLASS_ROLE(CBlockSubTypeSelect, ClassRole::kBlockCategoryPicker);

BEGIN_MESSAGE_MAP(CBlockSubTypeSelect, CZelBaseDialog)
    ON_MESSAGE(kListNotify, &CBlockSubTypeSelect::OnListNotify)
END_MESSAGE_MAP()

namespace {

constexpr int kCategoryList = 10158;
constexpr BYTE kListType = 16;
constexpr char kDefaultCaption[] = "板块类型选择";

}  // namespace

CBlockSubTypeSelect::CBlockSubTypeSelect(CWnd* owner, const char* caption)
    : CZelBaseDialog(IDD, owner), m_caption(caption != nullptr ? caption : kDefaultCaption) {}

void CBlockSubTypeSelect::DoDataExchange(CDataExchange* pDX) { DDX_ControlEx(pDX, kCategoryList, m_list); }

BOOL CBlockSubTypeSelect::OnInitDialog() {
    // The base call comes first: in MFC it runs the data exchange, and m_list has no window to
    // fill before that.
    CZelBaseDialog::OnInitDialog();
    SetWindowText(m_caption);
    m_list.SetListType(kListType);
    AddFullWidthColumn(m_list);
    std::vector<CString> names{kAllBlocks};
    GetPublicData()->ReadSectionKeys(nullptr, names, GetBlockFolderFile(kSystemBlockDefinitions),
                                     GetBlockFolderFile(kUserBlockDefinitions));
    for (const CString& name : names) m_list.InsertItem(m_list.GetItemCount(), name);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void CBlockSubTypeSelect::OnOK() {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Leaving before the base call keeps both the dialog and m_chosen as they were.
    if (row < 0) return;
    m_chosen = m_list.GetItemText(row, 0);
    CZelBaseDialog::OnOK();
}

LRESULT CBlockSubTypeSelect::OnListNotify(WPARAM wParam, LPARAM) {
    if (wParam == kListDoubleClick) OnOK();
    return 0;
}
