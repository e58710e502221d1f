/*
 * Runs a dialog of three linked lists: categories, the blocks of one category and the stocks of
 * one block. A selection arrives in OnListNotify and flows down through LoadBlocks and LoadStocks
 * to the name line and the column group. Edit commands change the block and definition files first
 * and then, for the most part, patch the rows in place. m_mode decides caption, layout, enabled
 * buttons and what OK does. m_currentCategory has to be set before blocks are loaded or buttons
 * updated, since both the edits and the button rules depend on it.
 */
#include "tools/blocks/CDlgBlockManager.h"

#include <algorithm>

#include "comm/BlockEdits.h"
#include "comm/BlockFileReaders.h"
#include "comm/BlockRename.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/CommServices.h"
#include "comm/SelfBlockCodeSet.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "frame/DialogKindApi.h"
#include "frame/DownloadKxApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "frame/NamedDialogApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/blocks/ActivePageStocksApi.h"
#include "tools/blocks/BlockListRows.h"
#include "tools/blocks/BlockNameRules.h"
#include "tools/blocks/CDlgNewName.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "tools/blocks/QORBlockWIZDlg.h"
#include "widgets/WindowFont.h"

IMPLEMENT_DYNCREATE(CDlgBlockManager, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgBlockManager, ClassRole::kBlockManager);
REGISTER_DIALOG_KIND(CDlgBlockManager, {.id = 29998, .mode = 2}, {.id = 30023, .mode = 8});

namespace {

constexpr int kManagerCategoryList = 10129;
constexpr int kManagerBlockList = 1038;
constexpr int kManagerCodeList = 1037;
constexpr int kManagerNameLine = 1309;
constexpr int kManagerColumnGroupCombo = 10178;
constexpr int kManagerKeyboardHint = 10316;
constexpr int kManagerNewBlockButton = 1517;
constexpr int kManagerRenameButton = 259;
constexpr int kManagerClearButton = 1291;
constexpr int kManagerDeleteBlockButton = 1031;
constexpr int kManagerAddCodeButton = 1011;
constexpr int kManagerDeleteCodeButton = 1010;
constexpr int kManagerWizardButton = 1012;
constexpr int kManagerMoveToButton = 10161;
constexpr int kManagerNewCategoryButton = 1520;
constexpr int kManagerDeleteCategoryButton = 1519;
// The nine edit commands the button update enables.
constexpr int kManagerEditButtons[] = {kManagerNewCategoryButton, kManagerDeleteCategoryButton, kManagerNewBlockButton,
                                kManagerRenameButton,      kManagerClearButton,          kManagerDeleteBlockButton,
                                kManagerMoveToButton,      kManagerAddCodeButton,        kManagerDeleteCodeButton};
constexpr int kManagerBlockImage = 9;
// These list types are also the codes the lists send: OnListNotify compares the low word of wParam
// with them to tell which list changed. They have to stay distinct, and the block list answers
// under 8 or, while screening, under 1.
constexpr BYTE kManagerCategoryListType = 16;
constexpr BYTE kManagerBlockListType = 8;
constexpr BYTE kManagerScreeningBlockListType = 1;
constexpr BYTE kManagerCodeListType = 2;
constexpr int kManagerListGap = 6;
constexpr int kManagerPickSeveral = 0x2000;
constexpr WPARAM kManagerBlockDoubleClickArg = 10;
constexpr WPARAM kManagerOpenStockCode = 0x1000;
constexpr WPARAM kManagerDragging = 0;
constexpr WPARAM kManagerDropped = 1;
constexpr char kManagerDefaultColumnGroup[] = "缺省";
constexpr char kManagerColumnGroupFile[] = "TableColGroup.cfg";
constexpr char kManagerTabHeaderSection[] = "报表TAB对应的抬头";
constexpr char kManagerNameLineFormat[] = "%s 股票数:%4d只";
constexpr char kManagerScreeningNameLineFormat[] = "%s 股票名称:%4d";
constexpr char kManagerHintTitle[] = "提示";
constexpr char kManagerQuestionTitle[] = "提示：";
constexpr char kManagerNewDuplicateText[] = "板块名重复，加入不起效，输入将被自动取消!";
constexpr char kManagerRenameDuplicateText[] = "板块名重复，改名不起效，输入将被自动取消!";
constexpr char kManagerRenameFailedText[] = "板块改名失败，输入将被自动取消!";
constexpr char kManagerNoSelfRenameText[] = "对不起,自选板块不能进行改名!";
constexpr char kManagerNoSelfDeleteText[] = "对不起,自选板块不能删除!";
constexpr char kManagerNoSelfDeleteTitle[] = "警告：";
constexpr char kManagerClearQuestion[] = "请确认是否清空 ？";
constexpr char kManagerDeleteQuestion[] = "请确认是否删除？";
constexpr int kManagerTitleButton = 10179;
constexpr char kManagerFieldChooserClass[] = "CDlgFieldChooser";
// Command ids of the move menu: 100 is the delete item and 101 to 200 are categories, so the menu
// holds at most 100 targets. The id 0 has to stay unused because TrackPopupMenu returns it when
// the menu is dismissed.
constexpr UINT kManagerMoveDelete = 100;
constexpr UINT kManagerFirstMoveTarget = 101;
constexpr UINT kManagerLastMoveTarget = 200;
constexpr int kManagerMoveColumnRows = 15;
constexpr char kManagerMoveDeleteText[] = "删除";
constexpr char kManagerMoveDeleteQuestion[] = "请确认是否移动到删除？";
constexpr int kManagerNewCategoryImage = 31;
constexpr char kManagerCategoryExistsFormat[] = "新建分类\"%s\"已经存在。";
constexpr char kManagerNoCategoryDeleteFormat[] = "对不起，\"%s\"分类不能删除！";
constexpr char kManagerCategoryDeleteFormat[] = "请确认是否删除 \"%s\" 分类？";
// The categories that are never deleted besides the system ones.
constexpr const char* kManagerKeptCategories[] = {"全部自定板块", "全部系统板块", "常用板块"};
constexpr const char* kManagerAllCategories[] = {"全部自定板块", "全部系统板块"};

struct ModeCaption {
    int mode;
    const char* caption;
};
// Captions are matched against the whole mode, not against its bits. A combined mode such as 12 (4
// and 8) finds no entry and gets the fallback caption, while the bit tests elsewhere still see
// both of its bits.
constexpr ModeCaption kModeCaptions[] = {{2, "添加到板块..."}, {4, "查看系统板块"}, {8, "自定义板块"},
                                         {16, "保存到板块..."}, {32, "选择板块..."}, {64, "选股至板块"}};
constexpr char kManagerOtherModeCaption[] = "板块设置";

CString ListText(const CListCtrl& list, int row) { return list.GetItemText(row, 0); }

// An empty result stands both for a block without an entry and for a missing profile; callers
// treat the two alike, as the default group.
CString ReadTabHeader(const CString& block) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile != nullptr ? profile->GetProfileString(kManagerTabHeaderSection, block, "") : CString();
}

void WriteTabHeader(const CString& block, const CString& group) {
    if (const plat::AppProfile* profile = GetApplicationProfile())
        profile->WriteProfileString(kManagerTabHeaderSection, block, group);
}

// A renamed block keeps its column group under its new name; a deleted one
// leaves none behind for a later block of its name.
void MoveTabHeader(const CString& from, const CString* to) {
    const plat::AppProfile* profile = GetApplicationProfile();
    // A block without a group of its own has nothing to move, so the entry under the new name is
    // left untouched in that case. A null "to" means deletion: the old key goes and no new one is
    // written.
    if (profile == nullptr || ReadTabHeader(from).IsEmpty()) return;
    if (to != nullptr) WriteTabHeader(*to, ReadTabHeader(from));
    profile->WriteProfileString(kManagerTabHeaderSection, from, nullptr);
}

// Block menus and tabs reload after a block is made, renamed or deleted.
void TellFrameBlocksChanged() {
    // SendMessage returns only after the frame has handled the reload, so callers must finish
    // their file changes before calling this. Without an active page frame it does nothing.
    PageFrame* frame = GetActiveChildFrame();
    if (CWnd* frameWnd = frame != nullptr ? frame->GetFrameWnd() : nullptr)
        frameWnd->SendMessage(g_msgDownloadKx, kReloadBlocksCode, 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgBlockManager, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kManagerNewBlockButton, &CDlgBlockManager::OnNewBlock)
    ON_CONTROL(BN_CLICKED, kManagerRenameButton, &CDlgBlockManager::OnRenameBlock)
    ON_CONTROL(BN_CLICKED, kManagerClearButton, &CDlgBlockManager::OnClearBlocks)
    ON_CONTROL(BN_CLICKED, kManagerDeleteBlockButton, &CDlgBlockManager::OnDeleteBlocks)
    ON_CONTROL(BN_CLICKED, kManagerAddCodeButton, &CDlgBlockManager::OnAddStocks)
    ON_CONTROL(BN_CLICKED, kManagerDeleteCodeButton, &CDlgBlockManager::OnDeleteStocks)
    ON_CONTROL(BN_CLICKED, kManagerWizardButton, &CDlgBlockManager::OnBlockWizard)
    ON_CONTROL(BN_CLICKED, kManagerTitleButton, &CDlgBlockManager::OnChooseTitles)
    ON_CONTROL(BN_CLICKED, kManagerMoveToButton, &CDlgBlockManager::OnMoveTo)
    ON_CONTROL(BN_CLICKED, kManagerNewCategoryButton, &CDlgBlockManager::OnNewCategory)
    ON_CONTROL(BN_CLICKED, kManagerDeleteCategoryButton, &CDlgBlockManager::OnDeleteCategory)
    ON_CONTROL(CBN_SELCHANGE, kManagerColumnGroupCombo, &CDlgBlockManager::OnColumnGroupChange)
    ON_NOTIFY(LVN_BEGINLABELEDIT, kManagerBlockList, &CDlgBlockManager::OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, kManagerBlockList, &CDlgBlockManager::OnEndLabelEdit)
    ON_MESSAGE(kListNotify, &CDlgBlockManager::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgBlockManager::OnCompileDragData)
END_MESSAGE_MAP()

CDlgBlockManager::CDlgBlockManager() : CZelBaseDialog(IDD, nullptr), m_ownerFromParent(true) {}

// An owner passed in here is used as it is, and OnOK sends it the chosen block. The default
// constructor leaves that choice to OnInitDialog, where the parent window is known.
CDlgBlockManager::CDlgBlockManager(int mode, CWnd* owner) : CZelBaseDialog(IDD, owner), m_mode(mode), m_owner(owner) {}

void CDlgBlockManager::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kManagerCategoryList, m_categories);
    DDX_ControlEx(pDX, kManagerBlockList, m_blocks);
    DDX_ControlEx(pDX, kManagerCodeList, m_codes);
    DDX_Control(pDX, kManagerColumnGroupCombo, m_columnGroups);
}

BOOL CDlgBlockManager::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // A page frame as parent does not count as an owner. OnOK then has nobody to ask, takes the
    // answer as 0 and may add the stock itself.
    if (m_ownerFromParent) m_owner = AsPageFrame(m_pParentWnd) != nullptr ? nullptr : m_pParentWnd;
    FillColumnGroups();
    PrepareLists();
    // The system categories are read once and kept for the life of the dialog. This has to happen
    // before FillCategories, which lists them, and IsSystemCategory later checks against the same
    // copy.
    GetPublicData()->ReadSectionKeys(nullptr, m_systemCategories, GetBlockFolderFile(kSystemBlockDefinitions));
    const auto caption = std::find_if(std::begin(kModeCaptions), std::end(kModeCaptions),
                                      [this](const ModeCaption& entry) { return entry.mode == m_mode; });
    SetWindowText(caption != std::end(kModeCaptions) ? caption->caption : kManagerOtherModeCaption);
    // The keyboard hint shows for the user block mode and for each mode that found no caption in
    // the table.
    const bool hinted = m_mode == kUserBlocks || caption == std::end(kModeCaptions);
    GetDlgItem(kManagerKeyboardHint)->ShowWindow(hinted ? SW_SHOW : SW_HIDE);
    FillCategories();
    // This has to follow FillCategories: the button rules read m_currentCategory and the row
    // counts of the lists it has just filled.
    UpdateButtons();
    EnsureSelfBlockFile();
    return TRUE;
}

void CDlgBlockManager::FillColumnGroups() {
    m_columnGroups.ResetContent();
    // The default group goes in first so that it is row 0, the row that SelectColumnGroupOf and
    // OnNewBlock select by number.
    m_columnGroups.AddString(kManagerDefaultColumnGroup);
    std::vector<CString> groups;
    GetPublicData()->ReadSectionKeys(nullptr, groups, GetAppPath(kPathSetting) + kManagerColumnGroupFile);
    CClientDC dc(&m_columnGroups);
    // The text is measured in the combo's own font, because a fresh device context would measure
    // with the system font and give a wrong width. The old font is put back before the device
    // context goes away.
    CFont* oldFont = dc.SelectObject(WindowFont(&m_columnGroups));
    int widest = dc.GetTextExtent(kManagerDefaultColumnGroup).cx;
    for (const CString& group : groups) {
        m_columnGroups.AddString(group);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(group).cx));
    }
    dc.SelectObject(oldFont);
    // The dropped list needs room for its scroll bar and both borders besides the text. With a
    // widest name of 120 pixels, a 17 pixel scroll bar and 2 pixel edges the width becomes 120 +
    // 17 + 4 = 141.
    m_columnGroups.SetDroppedWidth(static_cast<UINT>(widest + GetSystemMetrics(SM_CXVSCROLL) +
                                                     2 * GetSystemMetrics(SM_CXEDGE)));
    m_columnGroups.SetCurSel(0);
}

void CDlgBlockManager::PrepareLists() {
    m_codes.SetListType(kManagerCodeListType);
    m_categories.SetListType(kManagerCategoryListType);
    // The sort style decides where InsertItem puts a row, so it is set before any block is
    // inserted. The system view sorts by name; the other modes keep the order in which the blocks
    // were read.
    if (m_mode & kViewSystemBlocks) {
        m_blocks.ModifyStyle(0, LVS_SORTASCENDING);
    } else {
        m_blocks.ModifyStyle(LVS_SORTASCENDING | LVS_SORTDESCENDING, 0);
    }
    m_blocks.ModifyStyle(0, LVS_EDITLABELS);
    m_blocks.SetListType(kManagerBlockListType);
    for (CZelListCtrlBase* list : {&m_categories, &m_blocks, &m_codes}) AddFullWidthColumn(*list);
}

void CDlgBlockManager::FillCategories() {
    m_categories.DeleteAllItems();
    // Any of the low seven mode bits brings in the user category, always as row 0, which makes it
    // the category shown first. Mode 0 lists the system categories alone.
    if (m_mode & 0x7F) m_categories.InsertItem(0, kUserBlockSection, kManagerBlockImage);
    for (const CString& category : m_systemCategories) {
        // The user category is skipped here because it has its own row above; a section of that
        // name in the system file would otherwise be listed twice.
        if (category.IsEmpty() || category == kUserBlockSection) continue;
        m_categories.InsertItem(m_categories.GetItemCount(), category, kManagerBlockImage);
    }
    SelectBlockListRow(m_categories, 0);
    // The category is set by hand and its blocks are loaded directly, so the first fill does not
    // depend on a notification from the list. With no categories at all the name is empty and the
    // lists below stay without a category.
    m_currentCategory = ListText(m_categories, 0);
    LoadBlocks(m_currentCategory);
}

void CDlgBlockManager::LoadBlocks(const CString& category) {
    const int selected = m_categories.GetNextItem(-1, LVNI_SELECTED);
    // An empty argument means the category selected in the list; if no row is selected either, the
    // name stays empty.
    const CString name = category.IsEmpty() && selected >= 0 ? ListText(m_categories, selected) : category;
    m_blocks.DeleteAllItems();
    std::vector<CString> blocks;
    if (name.CompareNoCase(kUserBlockSection) == 0) {
        // The mask 0x7B is the low seven bits without the bit for 4. Mode 4 alone gives false,
        // mode 8 gives true, and mode 12 gives true as well because its 8 bit remains.
        blocks = UserCategoryBlocks((m_mode & 0x7B) != 0);
    } else {
        GetPublicData()->ReadSectionKeys(name, blocks, GetBlockFolderFile(kSystemBlockDefinitions));
    }
    // A name the definition files hold that would name a file outside the
    // blocks folder is no block to clear, rewrite or delete.
    for (const CString& block : blocks) {
        if (!block.IsEmpty() && !IsUnsafeBlockName(block)) m_blocks.InsertItem(m_blocks.GetItemCount(), block, kManagerBlockImage);
    }
    // Row 0 has to be selected before the next call, because LoadStocks takes an empty name to
    // mean the selected block.
    SelectBlockListRow(m_blocks, 0);
    LoadStocks(CString());
}

void CDlgBlockManager::LoadStocks(const CString& block) {
    // OnListNotify passes the block it was told about, while LoadBlocks passes an empty name and
    // leaves the choice to the selection.
    const CString name = block.IsEmpty() ? SelectedBlock() : block;
    m_codes.DeleteAllItems();
    std::vector<CStockInfo*> stocks;
    std::vector<CString> names;
    // The two vectors run in parallel: names[i] is the text for stocks[i].
    ReadBlockFile(&stocks, name, FALSE, nullptr, &names);
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const int row = m_codes.InsertItem(m_codes.GetItemCount(), names[i]);
        // Each row carries its stock pointer as item data, and AppendStockRow and OnDeleteStocks
        // read it back. The list does not own the stock, so removing a row frees nothing.
        m_codes.SetItemData(row, reinterpret_cast<DWORD_PTR>(stocks[i]));
    }
    ShowNameLine(name, m_codes.GetItemCount());
    SelectBlockListRow(m_codes, 0);
    SelectColumnGroupOf(name);
}

void CDlgBlockManager::ShowNameLine(const CString& block, int count) {
    CString line;
    line.Format(kManagerNameLineFormat, block.GetString(), count);
    SetDlgItemText(kManagerNameLine, line);
}

void CDlgBlockManager::SelectColumnGroupOf(const CString& block) {
    // A block without a group of its own shows the default columns.
    const CString group = block.IsEmpty() ? CString() : ReadTabHeader(block);
    // A stored group that the combo does not hold gives -1, which leaves the combo without a
    // selection; OnColumnGroupChange ignores that state. SetCurSel raises no change notification,
    // so showing a block's group does not write it back.
    m_columnGroups.SetCurSel(group.IsEmpty() ? 0 : m_columnGroups.FindString(0, group));
}

// Recomputes the state of the buttons from the mode, the current category and the row counts, so
// it can be called after any change. Everything starts disabled and later steps override earlier
// ones, which makes their order matter: the user category enables all nine commands, then the
// rules below switch off those that lack a block or a stock.
void CDlgBlockManager::UpdateButtons() {
    GetDlgItem(kManagerNewCategoryButton)->ShowWindow(SW_HIDE);
    GetDlgItem(kManagerDeleteCategoryButton)->ShowWindow(SW_HIDE);
    for (int id : kManagerEditButtons) GetDlgItem(id)->EnableWindow(FALSE);
    if (m_mode != 0) {
        m_blocks.ModifyStyle(0, LVS_SINGLESEL);
        GetDlgItem(kManagerNewCategoryButton)->EnableWindow(TRUE);
        GetDlgItem(kManagerDeleteCategoryButton)->EnableWindow(TRUE);
        const bool hasBlocks = m_blocks.GetItemCount() > 0;
        if (IsUserCategory()) {
            for (int id : kManagerEditButtons) GetDlgItem(id)->EnableWindow(TRUE);
        }
        // Clearing needs listed stocks, and in the user category also a block row. For a user
        // category with 3 blocks whose selected block is empty, listed is true but the stock count
        // is 0, so Clear is off while Rename and Add stay on.
        const bool listed = !IsUserCategory() || hasBlocks;
        GetDlgItem(kManagerClearButton)->EnableWindow(listed && m_codes.GetItemCount() > 0);
        for (int id : {kManagerRenameButton, kManagerAddCodeButton, kManagerDeleteCodeButton}) GetDlgItem(id)->EnableWindow(hasBlocks);
        GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
        GetDlgItem(IDOK)->EnableWindow(TRUE);
    }
    // The layout depends on the mode alone and is harmless to repeat, since the stock list it
    // measures from is never moved.
    LayoutLists();
    for (CZelListCtrlBase* list : {&m_categories, &m_blocks, &m_codes}) {
        // This has the last word on label editing: PrepareLists turned it on for the blocks, and
        // the system view takes it away from all three lists again.
        if (m_mode & kViewSystemBlocks) {
            list->ModifyStyle(LVS_EDITLABELS, 0);
        } else {
            list->ModifyStyle(0, LVS_EDITLABELS);
        }
    }
    // OK stays available in mode 0 too, where the block above is skipped.
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CDlgBlockManager::LayoutLists() {
    CRect codes;
    m_codes.GetWindowRect(&codes);
    // MoveWindow expects a child's position in client coordinates of the dialog, while
    // GetWindowRect gives screen coordinates, so both rectangles are converted.
    ScreenToClient(&codes);
    CRect blocks;
    m_blocks.GetWindowRect(&blocks);
    ScreenToClient(&blocks);
    const bool screening = (m_mode & kScreenToBlock) != 0;
    // Screening hides the stock list and stretches the blocks over its place. With the stock list
    // from 200 to 300, the block list ends at 300 while screening and at 194 otherwise.
    blocks.bottom = screening ? codes.bottom : codes.top - kManagerListGap;
    m_blocks.MoveWindow(&blocks);
    const int show = screening ? SW_HIDE : SW_SHOW;
    for (int id : {kManagerCodeList, kManagerAddCodeButton, kManagerDeleteCodeButton}) GetDlgItem(id)->ShowWindow(show);
    // The new type also changes the code the list sends from 8 to 1, which OnListNotify uses to
    // pick the other name line format. The comparison keeps the type from being set again at each
    // button update.
    if (screening && m_blocks.GetListType() != kManagerScreeningBlockListType) m_blocks.SetListType(kManagerScreeningBlockListType);
}

void CDlgBlockManager::EnsureSelfBlockFile() {
    const CString path = GetBlockStockFilePath(kSelfBlockName);
    // Any failure to read the attributes counts as a missing file. If creating it fails too, the
    // user is told and the dialog still opens.
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) return;
    if (!CreateEmptyFile(path)) AfxMessageBox(CString("Open file : ") + path + " fail...", MB_ICONEXCLAMATION);
}

CString CDlgBlockManager::SelectedBlock() const {
    // The search starts before row 0, so with several rows selected the topmost one counts as the
    // selected block.
    const int row = m_blocks.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? ListText(m_blocks, row) : CString();
}

bool CDlgBlockManager::IsUserCategory() const { return m_currentCategory == kUserBlockSection; }

bool CDlgBlockManager::IsSystemCategory(const CString& name) const {
    // The match is exact and uses the list read when the dialog opened, so a category added during
    // the session is not a system category.
    return std::find(m_systemCategories.begin(), m_systemCategories.end(), name) != m_systemCategories.end();
}

// The row in "except" is left out of the search, which lets a block being renamed ignore its own
// row. Passing -1 leaves out none, because rows count from 0.
bool CDlgBlockManager::HasBlockRow(const CString& name, int except) const {
    for (int row = 0; row < m_blocks.GetItemCount(); ++row) {
        if (row != except && ListText(m_blocks, row) == name) return true;
    }
    return false;
}

// Tests a trimmed name for length, for characters that could leave the blocks folder and then for
// duplicates; the first failed test shows its message and ends the check. The folder test has to
// come before BlockFileExists, so that no file is looked up under a name it rejects.
bool CDlgBlockManager::AcceptsNewName(const CString& name, const char* duplicateText, int except) {
    if (name.GetLength() > kMaxBlockNameBytes) {
        CString text;
        text.Format(kBlockNameTooLongFormat, kMaxBlockNameBytes);
        ::MessageBox(m_hWnd, text, kManagerHintTitle, MB_ICONEXCLAMATION);
        return false;
    }
    if (IsUnsafeBlockName(name)) {
        ::MessageBox(m_hWnd, kUnsafeBlockNameText, kManagerHintTitle, MB_ICONEXCLAMATION);
        return false;
    }
    // A block file of the name in any category, or of another case, is
    // the same block on disk: making or renaming onto it would lose its
    // stocks.
    const bool sameBlock = except >= 0 && name.CompareNoCase(ListText(m_blocks, except)) == 0;
    if (HasBlockRow(name, except) || (!sameBlock && BlockFileExists(name))) {
        ::MessageBox(m_hWnd, duplicateText, kManagerHintTitle, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CDlgBlockManager::OnNewBlock() {
    CDlgNewName dialog(this);
    dialog.m_noValidation = 1;
    if (dialog.DoModal() != IDOK) return;
    CString name = dialog.m_name;
    // Trimming comes before the checks so that they test the name that is stored, and a name of
    // blanks alone counts as empty.
    name.Trim();
    if (name.IsEmpty() || !AcceptsNewName(name, kManagerNewDuplicateText, -1)) return;
    const int row = m_blocks.InsertItem(m_blocks.GetItemCount(), name, kManagerBlockImage);
    // The old selection is cleared so that the new block is the only one selected. SelectedBlock
    // takes the topmost selected row, and a row left selected above the new one would receive its
    // stocks instead.
    for (int selected : SelectedListRows(m_blocks)) m_blocks.SetItemState(selected, 0, LVIS_SELECTED);
    SelectBlockListRow(m_blocks, row);
    // Despite its name this call carries out the edit given as its second argument, here creating
    // the block within the current category. It comes before the frame is told, because the frame
    // reloads at once.
    ReadBlockDefinition(name, BlockEdit::CreateBlock, {}, m_currentCategory, false);
    TellFrameBlocksChanged();
    for (int id : {kManagerClearButton, kManagerDeleteBlockButton, IDOK}) GetDlgItem(id)->EnableWindow(TRUE);
    m_columnGroups.SetCurSel(0);
    // The default group is written out rather than left absent, so an entry still stored under
    // this name cannot give the new block other columns.
    WriteTabHeader(name, kManagerDefaultColumnGroup);
}

void CDlgBlockManager::OnRenameBlock() {
    // A list view starts a label edit only while it has the focus, and the click on the button has
    // just taken the focus away.
    m_blocks.SetFocus();
    const int row = m_blocks.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    if (ListText(m_blocks, row).CompareNoCase(kSelfBlockName) == 0) {
        ::MessageBox(m_hWnd, kManagerNoSelfRenameText, kManagerHintTitle, MB_ICONWARNING);
        return;
    }
    // This only opens the edit box. The rename itself happens in OnEndLabelEdit, which also serves
    // edits started by clicking the label.
    m_blocks.EditLabel(row);
}

void CDlgBlockManager::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const LVITEM& item = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR)->item;
    // The old name is kept for OnEndLabelEdit, which needs it to find the block on disk. Setting
    // the result to TRUE stops the edit, so the self-select block cannot be renamed by clicking
    // its label either.
    m_oldName = ListText(m_blocks, item.iItem);
    *pResult = m_oldName == kSelfBlockName ? TRUE : FALSE;
}

void CDlgBlockManager::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    // The row text is set here when the name is taken; the list's own
    // change is always refused.
    *pResult = FALSE;
    const LVITEM& item = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR)->item;
    // A null text means that the user cancelled the edit.
    if (item.pszText == nullptr) return;
    CString name = item.pszText;
    name.Trim();
    // An unchanged name ends here quietly; it is no rename and needs no message.
    if (name.IsEmpty() || name == m_oldName || !AcceptsNewName(name, kManagerRenameDuplicateText, item.iItem)) return;
    // The definition file follows the category: the user category and each category not read from
    // the system file use the user definitions, the rest the system ones.
    const bool userFile = IsUserCategory() || !IsSystemCategory(m_currentCategory);
    // The files are renamed before anything on screen changes, so a failure leaves the row, the
    // column group and the frame with the old name.
    if (!RenameBlock(m_oldName, name, userFile ? kUserBlockDefinitions : kSystemBlockDefinitions)) {
        ::MessageBox(m_hWnd, kManagerRenameFailedText, kManagerHintTitle, MB_ICONEXCLAMATION);
        return;
    }
    m_blocks.SetItemText(item.iItem, 0, name);
    // The name line names the block whose stocks are listed.
    if (m_blocks.GetNextItem(-1, LVNI_SELECTED) == item.iItem) ShowNameLine(name, m_codes.GetItemCount());
    MoveTabHeader(m_oldName, &name);
    TellFrameBlocksChanged();
}

void CDlgBlockManager::OnClearBlocks() {
    const std::vector<int> rows = SelectedListRows(m_blocks);
    if (rows.empty() || ::MessageBox(m_hWnd, kManagerClearQuestion, kManagerQuestionTitle, MB_YESNO) != IDYES) return;
    // Clearing reuses CreateBlock with an empty item and no category, so the block keeps its row
    // and its place in the categories.
    for (int row : rows) ReadBlockDefinition(ListText(m_blocks, row), BlockEdit::CreateBlock, {}, nullptr, false);
    ShowNameLine(SelectedBlock(), 0);
    m_codes.DeleteAllItems();
}

void CDlgBlockManager::OnDeleteBlocks() {
    const std::vector<int> rows = SelectedListRows(m_blocks);
    if (rows.empty() || ::MessageBox(m_hWnd, kManagerDeleteQuestion, kManagerQuestionTitle, MB_YESNO) != IDYES) return;
    DeleteBlockRows(rows);
}

void CDlgBlockManager::DeleteBlockRows(const std::vector<int>& rows) {
    std::vector<int> deleted;
    // The self-select block ends the loop instead of being skipped. With rows 2, 4 and 6 selected
    // and that block in row 4, only row 2 is deleted; row 6 is not reached.
    for (int row : rows) {
        const CString block = ListText(m_blocks, row);
        if (block == kSelfBlockName) {
            ::MessageBox(m_hWnd, kManagerNoSelfDeleteText, kManagerNoSelfDeleteTitle, MB_ICONEXCLAMATION | MB_OKCANCEL);
            break;
        }
        ReadBlockDefinition(block, BlockEdit::DeleteBlock, {}, nullptr, false);
        MoveTabHeader(block, nullptr);
        deleted.push_back(row);
    }
    // Rows are removed from the last to the first, which relies on ascending row numbers. With
    // rows 1 and 3, removing 3 first leaves 1 valid, while removing 1 first would turn row 3 into
    // row 2.
    for (auto row = deleted.rbegin(); row != deleted.rend(); ++row) m_blocks.DeleteItem(*row);
    // The name line and the stocks are emptied before row 0 is selected, so stocks listed in
    // answer to that selection are not wiped again.
    SetDlgItemText(kManagerNameLine, "");
    m_codes.DeleteAllItems();
    SelectBlockListRow(m_blocks, 0);
    UpdateButtons();
    TellFrameBlocksChanged();
}

void CDlgBlockManager::OnAddStocks() {
    std::vector<CStockInfo*> picked;
    CDlgSelectStock picker(this);
    picker.m_wOptions = kManagerPickSeveral;
    // The picker fills this local vector through the pointer, so the vector has to outlive
    // DoModal.
    picker.m_pResultList = &picked;
    if (picker.DoModal() != IDOK || picked.empty() || SelectedBlock().IsEmpty()) return;
    AddStocksToSelectedBlock(picked);
}

void CDlgBlockManager::AddStocksToSelectedBlock(const std::vector<CStockInfo*>& stocks) {
    const CString block = SelectedBlock();
    if (block.IsEmpty()) return;
    // The item holds the address of the caller's vector, not a copy, so the vector must stay alive
    // until the edit below returns. A temporary built in the call, as OnCompileDragData passes,
    // lives long enough.
    const BlockEditItem item{.stocks = &stocks};
    ReadBlockDefinition(block, BlockEdit::AddStockList, item, nullptr, false);
    for (CStockInfo* stock : stocks) AppendStockRow(stock);
    UpdateButtons();
    ShowNameLine(block, m_codes.GetItemCount());
}

void CDlgBlockManager::AppendStockRow(CStockInfo* stock) {
    if (stock == nullptr) return;
    // Rows are told apart by their stock: two stocks may share a name.
    for (int row = 0; row < m_codes.GetItemCount(); ++row) {
        // A stock already listed ends the call without moving the selection to its row.
        if (m_codes.GetItemData(row) == reinterpret_cast<DWORD_PTR>(stock)) return;
    }
    const int row = m_codes.InsertItem(m_codes.GetItemCount(), stock->GetName());
    m_codes.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
    m_codes.SetSelectionMark(row);
    m_codes.SetHotItem(row);
    SelectBlockListRow(m_codes, row);
}

void CDlgBlockManager::OnDeleteStocks() {
    const std::vector<int> rows = SelectedListRows(m_codes);
    const CString block = SelectedBlock();
    if (rows.empty() || block.IsEmpty()) return;
    // The rows go first because the block file is rewritten from what is left in the list; the
    // stock pointers in the item data are the source, not the names shown.
    DeleteListRows(m_codes, rows);
    // The selection moves to the row that took the place of the first deleted one, or to the last
    // row. From 5 rows with rows 3 and 4 deleted, min(3, 2) selects row 2; with nothing left the
    // result is -1.
    SelectBlockListRow(m_codes, std::min(rows.front(), m_codes.GetItemCount() - 1));
    std::vector<CStockInfo*> remaining;
    for (int row = 0; row < m_codes.GetItemCount(); ++row)
        remaining.push_back(reinterpret_cast<CStockInfo*>(m_codes.GetItemData(row)));
    RewriteBlockKeepingUnknown(block, remaining);
    ShowNameLine(block, m_codes.GetItemCount());
    UpdateButtons();
}

void CDlgBlockManager::OnBlockWizard() {
    QORBlockWIZDlg wizard(this);
    const int category = m_categories.GetNextItem(-1, LVNI_SELECTED);
    wizard.m_category = category >= 0 ? ListText(m_categories, category) : CString();
    wizard.m_blockName = SelectedBlock();
    // The wizard may have changed any category, so everything is read again, which also puts the
    // selection back on the first category.
    if (wizard.DoModal() == IDOK) FillCategories();
}

void CDlgBlockManager::OnChooseTitles() { RunNamedDialog(kManagerFieldChooserClass, this); }

bool CDlgBlockManager::IsAllCategory() const {
    return std::any_of(std::begin(kManagerAllCategories), std::end(kManagerAllCategories),
                       [this](const char* name) { return m_currentCategory == name; });
}

void CDlgBlockManager::OnMoveTo() {
    std::vector<CString> targets;
    GetPublicData()->ReadSectionKeys(nullptr, targets, GetBlockFolderFile(kSystemBlockDefinitions),
                                     GetBlockFolderFile(kUserBlockDefinitions));
    CMenu menu;
    menu.CreatePopupMenu();
    // The delete item removes a block from the current category, so it is greyed in the two
    // categories named as holding all blocks.
    menu.AppendMenu(MF_STRING | (IsAllCategory() ? MF_GRAYED : 0), kManagerMoveDelete, kManagerMoveDeleteText);
    menu.AppendMenu(MF_SEPARATOR);
    // The count is capped at 200 - 101 + 1 = 100 so that target ids stay within their range; later
    // categories are left out of the menu.
    const std::size_t count = std::min<std::size_t>(targets.size(), kManagerLastMoveTarget - kManagerFirstMoveTarget + 1);
    // Item 16 (i = 15) and item 31 (i = 30) leave a remainder of 1 and start a column. Item 1 does
    // as well, and the test for 16 keeps it from opening an empty column. The current category is
    // shown grey, as the blocks are already there.
    for (std::size_t i = 0; i < count; ++i) {
        // Every 15th item from the 16th on starts a new column.
        const UINT column = i + 1 >= 16 && (i + 1) % kManagerMoveColumnRows == 1 ? MF_MENUBREAK : 0;
        const UINT grey = targets[i] == m_currentCategory ? MF_GRAYED : 0;
        menu.AppendMenu(MF_STRING | column | grey, kManagerFirstMoveTarget + i, targets[i]);
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command message. A
    // dismissed menu returns 0, which matches neither branch below.
    const UINT chosen = menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, this);
    if (chosen == kManagerMoveDelete) {
        if (::MessageBox(m_hWnd, kManagerMoveDeleteQuestion, kManagerQuestionTitle, MB_YESNO) == IDYES)
            MoveSelectedBlocks(CString());
    } else if (chosen >= kManagerFirstMoveTarget && chosen < kManagerFirstMoveTarget + count) {
        // Ids map straight back to the vector: id 103 is targets[2].
        MoveSelectedBlocks(targets[chosen - kManagerFirstMoveTarget]);
    }
}

// Moves the selected blocks to the target category; an empty target only takes them out of the
// current one. DeleteBlock is not used here, unlike in OnDeleteBlocks, so this is a change of
// category and not of the block.
void CDlgBlockManager::MoveSelectedBlocks(const CString& target) {
    const std::vector<int> rows = SelectedListRows(m_blocks);
    for (int row : rows) {
        const CString name = ListText(m_blocks, row);
        // Removal comes before adding. If source and target were the same category, the opposite
        // order would leave the block in neither.
        ReadBlockDefinition(name, BlockEdit::RemoveFromCategory, {}, m_currentCategory, false);
        if (!target.IsEmpty()) ReadBlockDefinition(name, BlockEdit::AddToCategory, {}, target, false);
    }
    // The list rows go only after the loop, because the loop still reads the names from them by
    // row number.
    DeleteListRows(m_blocks, rows);
    if (!target.IsEmpty()) {
        SetDlgItemText(kManagerNameLine, "");
        m_codes.DeleteAllItems();
    }
    SelectBlockListRow(m_blocks, 0);
}

void CDlgBlockManager::OnNewCategory() {
    CDlgNewName dialog(this);
    if (dialog.DoModal() != IDOK) return;
    CString name = dialog.m_name;
    name.Trim();
    if (name.IsEmpty()) return;
    std::vector<CString> sections;
    GetPublicData()->ReadSectionKeys(nullptr, sections, GetBlockFolderFile(kSystemBlockDefinitions),
                                     GetBlockFolderFile(kUserBlockDefinitions));
    // Both definition files are searched without regard to case, since INI section names ignore
    // case: "abc" and "ABC" would be one section.
    if (std::any_of(sections.begin(), sections.end(), [&](const CString& section) { return section.CompareNoCase(name) == 0; })) {
        CString text;
        text.Format(kManagerCategoryExistsFormat, name.GetString());
        ::MessageBox(m_hWnd, text, kManagerHintTitle, MB_ICONINFORMATION);
        return;
    }
    m_categories.InsertItem(m_categories.GetItemCount(), name, kManagerNewCategoryImage);
}

void CDlgBlockManager::OnDeleteCategory() {
    const int row = m_categories.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const CString category = ListText(m_categories, row);
    CString text;
    // System categories and the fixed names are refused before the question is asked, so the user
    // never confirms a deletion that cannot happen.
    const bool kept = IsSystemCategory(category) ||
                      std::any_of(std::begin(kManagerKeptCategories), std::end(kManagerKeptCategories),
                                  [&](const char* name) { return category == name; });
    if (kept) {
        text.Format(kManagerNoCategoryDeleteFormat, category.GetString());
        ::MessageBox(m_hWnd, text, kManagerQuestionTitle, MB_ICONINFORMATION);
        return;
    }
    text.Format(kManagerCategoryDeleteFormat, category.GetString());
    if (::MessageBox(m_hWnd, text, kManagerQuestionTitle, MB_YESNO) != IDYES) return;
    m_categories.DeleteItem(row);
    m_blocks.DeleteAllItems();
    m_codes.DeleteAllItems();
    // A null key name deletes the whole section. It is done before FillCategories, which reads the
    // blocks again.
    if (category == kUserBlockSection)
        WritePrivateProfileString(kUserBlockSection, nullptr, nullptr, GetBlockFolderFile(kUserBlockDefinitions));
    FillCategories();
}

void CDlgBlockManager::OnColumnGroupChange() {
    const int row = m_columnGroups.GetCurSel();
    const CString block = SelectedBlock();
    // Without a selected block there is no name to store the group under, so the change has no
    // effect beyond the combo.
    if (row < 0 || block.IsEmpty()) return;
    CString group;
    m_columnGroups.GetLBText(row, group);
    if (!group.IsEmpty()) WriteTabHeader(block, group);
}

// The meaning of lParam depends on the sender: a text pointer from the category and block lists, a
// stock pointer from the stock list. A double click is recognised by the whole of wParam and has
// to be handled before the low word is read as a list type.
LRESULT CDlgBlockManager::OnListNotify(WPARAM wParam, LPARAM lParam) {
    const WORD code = LOWORD(wParam);
    if (wParam == kListDoubleClick) {
        const int low = m_mode & 0xFFFF;
        // A double click on a block works as OK only in modes with the add bit. Mode -1 has each
        // bit set and would pass that test, so it is excluded by name; 241 and 242 are compared on
        // the low 16 bits, whatever the upper bits hold.
        if (lParam == kManagerBlockDoubleClickArg && (m_mode & kAddToBlock) && m_mode != -1 && low != 241 && low != 242) OnOK();
        return 0;
    }
    if (code == kManagerCategoryListType) {
        // The text is copied before the calls below, because UpdateButtons and all later edits
        // read the category from this member.
        m_currentCategory = *reinterpret_cast<const CString*>(lParam);
        LoadBlocks(m_currentCategory);
        UpdateButtons();
    } else if (code == kManagerBlockListType || code == kManagerScreeningBlockListType) {
        const CString block = *reinterpret_cast<const CString*>(lParam);
        LoadStocks(block);
        // LoadStocks has already written the usual name line, so the screening format has to be
        // set after it to stay visible.
        if (code == kManagerScreeningBlockListType) {
            CString line;
            line.Format(kManagerScreeningNameLineFormat, block.GetString(), m_codes.GetItemCount());
            SetDlgItemText(kManagerNameLine, line);
        }
        // Clearing needs a block with stocks.
        UpdateButtons();
    } else if (code == kManagerCodeListType) {
        const auto* stock = reinterpret_cast<const CStockInfo*>(lParam);
        PageFrame* frame = GetActiveChildFrame();
        CWnd* frameWnd = frame != nullptr ? frame->GetFrameWnd() : nullptr;
        if (stock == nullptr || frameWnd == nullptr) return 0;
        // The record lives on the stack and is passed by address. That works because SendMessage
        // returns only when the frame is done with it; a posted message would find it gone.
        DragDataRecord record;
        record.SetStockCode(&stock->code);
        frameWnd->SendMessage(g_msgCompileDragData, kManagerOpenStockCode, reinterpret_cast<LPARAM>(&record));
    } else {
        UpdateButtons();
    }
    return 0;
}

BOOL CDlgBlockManager::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
        const HWND focus = ::GetFocus();
        // The focus must be on the list window itself. During a label edit it is on the edit box
        // inside the list, so Delete falls through to the base class and removes a character
        // instead of a block.
        if (focus == m_blocks.m_hWnd && !SelectedListRows(m_blocks).empty()) {
            OnDeleteBlocks();
            return TRUE;
        }
        if (focus == m_categories.m_hWnd && m_categories.GetNextItem(-1, LVNI_SELECTED) >= 0) {
            OnDeleteCategory();
            return TRUE;
        }
        if (focus == m_codes.m_hWnd && m_codes.GetNextItem(-1, LVNI_SELECTED) >= 0) {
            OnDeleteStocks();
            return TRUE;
        }
    } else if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
        const HWND focus = ::GetFocus();
        // Typing in the block and category lists is left to them, and IsChild also covers their
        // label edit boxes, so a new name can be typed there. Keys pressed elsewhere, the stock
        // list included, are offered to TriggerKeyboardSpirit first.
        const bool inLists = focus == m_blocks.m_hWnd || ::IsChild(m_blocks.m_hWnd, focus) ||
                             focus == m_categories.m_hWnd || ::IsChild(m_categories.m_hWnd, focus);
        if (!inLists && TriggerKeyboardSpirit(this, pMsg) != HWND()) return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

// One message carries three things: a cursor position while dragging, one on dropping, or a stock
// record. wParam has to be checked before lParam is cast, as it alone tells a point from a record.
LRESULT CDlgBlockManager::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    if (wParam == kManagerDragging) {
        DragOverCategory(*reinterpret_cast<const CPoint*>(lParam));
    } else if (wParam == kManagerDropped) {
        DropOnCategory(*reinterpret_cast<const CPoint*>(lParam));
    } else if (CarriesDragRecord(wParam) && GetActiveChildFrame() != nullptr) {
        const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
        // The stock is looked up again by its code, and a code without a match adds nothing.
        if (CStockInfo* stock = FindStockByCode(&record->stockCode, FALSE)) AddStocksToSelectedBlock({stock});
    }
    return 0;
}

int CDlgBlockManager::CategoryRowAt(const CPoint& screen) {
    CPoint client = screen;
    // HitTest works in client coordinates of the list, while drag positions arrive in screen
    // coordinates. The result is -1 when the point is over no row.
    m_categories.ScreenToClient(&client);
    return m_categories.HitTest(client);
}

void CDlgBlockManager::DragOverCategory(const CPoint& screen) {
    m_categories.SetFocus();
    // All highlights are cleared first so that only the row under the cursor is marked, or none
    // once the cursor leaves the rows.
    for (int row = 0; row < m_categories.GetItemCount(); ++row) m_categories.SetItemState(row, 0, LVIS_DROPHILITED);
    const int row = CategoryRowAt(screen);
    if (row >= 0) m_categories.SetItemState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
}

void CDlgBlockManager::DropOnCategory(const CPoint& screen) {
    const int row = CategoryRowAt(screen);
    const CString target = row >= 0 ? ListText(m_categories, row) : CString();
    // Drops outside the rows and on system categories are ignored, so dragging cannot change the
    // contents of a system category.
    if (target.IsEmpty() || IsSystemCategory(target)) return;
    for (int block : SelectedListRows(m_blocks)) {
        const CString name = ListText(m_blocks, block);
        // Remove before add matters here, because a block can be dropped on its own category: it
        // is taken out and put back, while the opposite order would lose it from there.
        ReadBlockDefinition(name, BlockEdit::RemoveFromCategory, {}, m_currentCategory, false);
        ReadBlockDefinition(name, BlockEdit::AddToCategory, {}, target, false);
    }
    m_categories.SetItemState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
}

void CDlgBlockManager::OnOK() {
    CString block = SelectedBlock();
    if (!block.IsEmpty()) {
        // The owner receives a pointer to the local name and has to use it during the call. An
        // answer of 1 means the owner took care of the block, which stops the edit below; without
        // an owner the answer is 0.
        const LRESULT answer =
            m_owner != nullptr ? m_owner->SendMessage(g_msgCompileData, kBlockChosen, reinterpret_cast<LPARAM>(&block))
                               : 0;
        // The mode has to equal kAddToBlock exactly, so a mode that combines it with other bits
        // only reports the chosen block.
        if (!(m_mode & kScreenToBlock) && m_mode == kAddToBlock && answer != 1) {
            // Without a frame that hands over its page's selection, the
            // page's current stock (a report's current row) goes in.
            const BlockEditItem item{.stock = GetCommServices().blockEditFrame == nullptr ? ActivePageStock() : nullptr};
            ReadBlockDefinition(block, BlockEdit::AddStocks, item, nullptr, false);
        }
    }
    // The set is reloaded after the edit above, so a stock just added to the self-select block is
    // already in it when the dialog closes.
    ReloadSelfSelectedSet();
    CZelBaseDialog::OnOK();
}

void CDlgBlockManager::OnCancel() {
    // "关闭" after an edit of the self-select block: its marks follow too.
    ReloadSelfSelectedSet();
    CZelBaseDialog::OnCancel();
}
