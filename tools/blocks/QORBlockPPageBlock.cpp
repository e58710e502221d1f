/*
 * Lets the user pick a category in one list and a block in the other, or type a new block's name,
 * and leaves the result in public fields for the wizard. A category row refills the block list; a
 * block row copies its name into the edit box. Both lists report through the same message and are
 * told apart by the type word given to them in OnInitDialog. Typed text reaches m_blockName only
 * when the wizard calls UpdateData(TRUE).
 */
#include "tools/blocks/QORBlockPPageBlock.h"

#include <algorithm>

#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "tools/blocks/BlockListRows.h"

namespace {

constexpr int kPageCategoryList = 10129;
constexpr int kPageBlockList = 1038;
constexpr int kPageNameEdit = 10370;
constexpr int kPageNewBlockButton = 10371;
constexpr BYTE kPageCategoryType = 16;
constexpr BYTE kPageBlockType = 8;
constexpr int kPageBlockImage = 9;
constexpr char kPageNewBlockText[] = "新建板块";

// The first row whose text equals the given one exactly, or -1, which callers turn into row 0.
int RowOf(const CListCtrl& list, const CString& text) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, 0) == text) return row;
    }
    return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(QORBlockPPageBlock, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kPageNewBlockButton, &QORBlockPPageBlock::OnNewBlock)
    ON_NOTIFY(LVN_ENDLABELEDIT, kPageBlockList, &QORBlockPPageBlock::OnBlockRowChanged)
    ON_MESSAGE(kListNotify, &QORBlockPPageBlock::OnListNotify)
END_MESSAGE_MAP()

QORBlockPPageBlock::QORBlockPPageBlock() : CZelBaseDialog(IDD, nullptr) {}

void QORBlockPPageBlock::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kPageCategoryList, m_categories);
    DDX_ControlEx(pDX, kPageBlockList, m_blocks);
    DDX_Text(pDX, kPageNameEdit, m_blockName);
}

BOOL QORBlockPPageBlock::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_categories.SetListType(kPageCategoryType);
    // The list places rows by their text as they are inserted, so the index FillBlocks passes
    // doesn't decide the final row; a block has to be looked up by its text afterwards.
    m_blocks.ModifyStyle(0, LVS_SORTASCENDING);
    m_blocks.SetListType(kPageBlockType);
    for (CZelListCtrlBase* list : {&m_categories, &m_blocks}) AddFullWidthColumn(*list);
    ReadKnownBlocks();
    FillCategories();
    GetDlgItem(kPageNameEdit)->EnableWindow(FALSE);
    return TRUE;
}

void QORBlockPPageBlock::ReadKnownBlocks() {
    m_knownBlocks.clear();
    GetPublicData()->FillBlockList(BlockFiles, &m_knownBlocks);
    std::erase_if(m_knownBlocks, [](const CString& name) { return name.IsEmpty() || name == kSelfBlockName; });
}

void QORBlockPPageBlock::FillCategories() {
    m_categories.DeleteAllItems();
    m_categories.InsertItem(0, kUserBlockSection, kPageBlockImage);
    m_categories.InsertItem(1, kAllBlocks, kPageBlockImage);
    std::vector<CString> sections;
    GetPublicData()->ReadSectionKeys(nullptr, sections, GetBlockFolderFile(kSystemBlockDefinitions));
    for (const CString& section : sections) {
        // The first two rows are already there; a section of the same name in the file would
        // otherwise be listed twice.
        if (section.IsEmpty() || section == kUserBlockSection || section == kAllBlocks) continue;
        m_categories.InsertItem(m_categories.GetItemCount(), section, -1);
    }
    const int row = RowOf(m_categories, m_category);
    SelectBlockListRow(m_categories, row >= 0 ? row : 0);
    // Takes the row really selected, because a category handed in by the wizard may no longer
    // exist. Then row 0 is selected, m_category becomes kUserBlockSection, and FillBlocks lists
    // the blocks that belong to the highlighted row.
    m_category = m_categories.GetItemText(row >= 0 ? row : 0, 0);
    FillBlocks();
}

void QORBlockPPageBlock::FillBlocks() {
    // Remembered so that a block which is also in the new category stays selected; if it isn't
    // there, row 0 is selected.
    const CString chosen = m_blockName;
    m_blocks.DeleteAllItems();
    std::vector<CString> blocks;
    if (m_category == kUserBlockSection) {
        blocks = UserCategoryBlocks(true);
    } else if (m_category == kAllBlocks) {
        ReadKnownBlocks();
        blocks = m_knownBlocks;
    } else {
        GetPublicData()->ReadSectionKeys(m_category, blocks, GetBlockFolderFile(kSystemBlockDefinitions));
    }
    for (const CString& block : blocks) m_blocks.InsertItem(m_blocks.GetItemCount(), block, kPageBlockImage);
    const int row = RowOf(m_blocks, chosen);
    SelectBlockListRow(m_blocks, row >= 0 ? row : 0);
}

void QORBlockPPageBlock::OnNewBlock() {
    GetDlgItem(kPageNameEdit)->EnableWindow(TRUE);
    SetDlgItemText(kPageNameEdit, kPageNewBlockText);
    // Only the control holds the proposed name at this point; m_blockName keeps its old value.
    // Picking a block row takes the new-block state back.
    m_newBlock = true;
    GetDlgItem(kPageNameEdit)->SetFocus();
}

void QORBlockPPageBlock::OnBlockRowChanged(NMHDR*, LRESULT* pResult) {
    // A label edited in place changes nothing.
    *pResult = FALSE;
}

LRESULT QORBlockPPageBlock::OnListNotify(WPARAM wParam, LPARAM lParam) {
    // The whole wParam is compared with the double-click code before its low word is read as a
    // list type, and a null lParam is turned away because it is dereferenced as a CString below.
    if (wParam == kListDoubleClick || lParam == 0) return 0;
    const CString& text = *reinterpret_cast<const CString*>(lParam);
    const WORD type = LOWORD(wParam);
    if (type == kPageCategoryType) {
        GetDlgItem(kPageNameEdit)->EnableWindow(FALSE);
        m_category = text;
        FillBlocks();
    } else if (type == kPageBlockType) {
        GetDlgItem(kPageNameEdit)->EnableWindow(FALSE);
        m_blockName = text;
        m_newBlock = false;
        // Writes m_blockName to the edit box, so it has to follow the assignment above; this also
        // replaces a name typed but not yet taken over.
        UpdateData(FALSE);
    }
    return 0;
}
