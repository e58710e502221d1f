/*
 * Carries report commands from the frame to a page view, keeps their menu items up to date and
 * adds stocks to blocks. Run first takes the commands that need no page view, then the ranking
 * orders, and only then asks TargetPageView, which can open the report page; adding to a block
 * ends in AddToBlock, and the remaining commands go to the view. The two update handlers look at
 * the active page view alone and open nothing. Run leaves its id in m_lastCommand, from which
 * Update checks the star field items.
 */
#include "frame/ReportCommands.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "comm/BlockEdits.h"
#include "comm/SelfBlockCodeSet.h"
#include "comm/StockCode.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "foundation/TextSplit.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/NamedDialogApi.h"
#include "frame/PageViewCommands.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/FileSystem.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxDocManager.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "widgets/CZelFileDialogBase.h"
#include "widgets/ToolkitChangesApi.h"

namespace {

constexpr UINT kStartPageCommand = 27192;
constexpr UINT kScreenCaptureCommand = 27191;
constexpr UINT kNoActionCommand = 26227;
// The server's stock selection ("系统选股") and its pool, and the ranking
// menu's field chooser: windows of other layers, by name.
constexpr UINT kServerSelectionCommand = 27189;
constexpr UINT kSelectionPoolCommand = 27190;
constexpr UINT kFieldChooserCommand = 27220;
// The ranking orders of "排名菜单": the report page sorts by them.
constexpr UINT kFirstRankingOrderCommand = 27221;
constexpr UINT kLastRankingOrderCommand = 27280;
constexpr char kServerSelectionDialog[] = "QorDlgSrvCondition";
constexpr char kSelectionPool[] = "系统股票池";
constexpr int kRankingFieldChooserTemplate = 30842;
// The "常用板块" entries by index, 26258 the first.
constexpr UINT kFirstCommonBlockCommand = 26257;
constexpr UINT kLastCommonBlockCommand = 26262;
// One above the first command of the range, so 26257 gives index -1, which AddToCommonBlock turns
// away, and 26262 gives 4.
constexpr UINT kCommonBlockBase = 26258;
// A second listing of "block.def" in other menus.
constexpr UINT kFirstDefinedBlockCommand = 26565;
constexpr UINT kLastDefinedBlockCommand = 26575;
// The placeholder the blocks of "block.def" replace, and their commands.
constexpr UINT kBlockListPlaceholder = 26263;
constexpr int kBlockListBase = 26265;
constexpr UINT kFirstStarFieldCommand = 27818;
constexpr UINT kLastStarFieldCommand = 27868;
constexpr UINT kFirstRankingCommand = 27321;
// The same id as kSelectStockCommand: Run opens it as a menu action, while Update still gives it a
// ranking's radio mark.
constexpr UINT kLastRankingCommand = 27331;
// "选择股票": the comprehensive ranking as the main menu opens it.
constexpr UINT kSelectStockCommand = 27331;
constexpr char kSelectStockAction[] = "272;74";
constexpr UINT kBigFontCommand = 27332;
constexpr UINT kOrderDetailCommand = 26233;

constexpr char kCommonBlockSection[] = "常用板块";
constexpr char kUserBlockFileName[] = "UsrDefblock.def";
constexpr char kSystemBlockFileName[] = "block.def";
constexpr char kImportedBlock[] = "自选股";

// The page view of the frame that takes the frame's page questions.
PageViewCommands* PageViewOf(CWnd* view) { return dynamic_cast<PageViewCommands*>(view); }

// One line of a block text file: a decimal market type, a space, the code.
std::optional<StockCode> ParseBlockLine(const CString& line) {
    // The line "4353 600000" gives market type 4353 (0x1101) and code "600000"; fields after the
    // second are ignored.
    std::vector<CString> fields;
    if (SplitString(line, " ", fields) < 2) return std::nullopt;
    StockCode code;
    code.marketType = static_cast<WORD>(std::strtoul(fields[0], nullptr, 10));
    code.SetCode(std::string_view(fields[1]).substr(0, StockCode::kCodeLength));
    return code;
}

// The known stocks of the file's lines, in file order.
std::vector<CStockInfo*> StocksOfBlockText(const std::string& text) {
    std::vector<CString> lines;
    SplitString(CString(text), "\r\n", lines);
    std::vector<CStockInfo*> stocks;
    for (const CString& line : lines) {
        const std::optional<StockCode> code = ParseBlockLine(line);
        if (!code) continue;
        // A line whose lookup finds nothing is skipped; a stock listed twice is not filtered out
        // here.
        if (CStockInfo* stock = FindStockOrCurrent(&*code, FALSE)) stocks.push_back(stock);
    }
    return stocks;
}

}  // namespace

// The last range runs from the first placeholder to the last listed block's command, 41223 to
// 41437, so UpdateBlockGroup has to pick out the three placeholders itself.
BEGIN_MESSAGE_MAP(ReportCommands, CCmdTarget)
    ON_COMMAND_RANGE(kFirstCommand, kLastCommand, &ReportCommands::Run)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kLastCommand, &ReportCommands::Update)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstBlockGroupItem, kLastBlockGroupCommand, &ReportCommands::UpdateBlockGroup)
END_MESSAGE_MAP()

PageViewCommands* ReportCommands::TargetPageView() {
    CWnd* view = m_frame.GetActivePageView();
    if (view == nullptr || CKxChildFrame::IsLiveWindowOfRole(view, ClassRole::kInfoView)) {
        PageFrame* report = FindOpenPageView(kPageTypeReport, TRUE);
        view = report ? report->GetActivePageView() : nullptr;
    }
    // Null without a view, and also when the view is no PageViewCommands; in that second case an
    // active page of another kind does not make the report page open.
    return PageViewOf(view);
}

void ReportCommands::Run(UINT id) {
    // Kept before any early return, so a command that ends up doing nothing still becomes the last
    // one.
    m_lastCommand = id;
    if (id == kStartPageCommand) {
        OpenStartPage();
        return;
    }
    if (id == kNoActionCommand) return;
    if (RunWindowCommand(id)) return;
    if (id >= kFirstRankingOrderCommand && id <= kLastRankingOrderCommand) {
        // Handled before TargetPageView, which would choose the active page instead of the report
        // page.
        RunInReportPage(id);
        return;
    }
    // The field chooser needs this view too, although its dialog is not given it: without a page
    // view it does not open.
    PageViewCommands* view = TargetPageView();
    if (view == nullptr) return;
    if (id == kFieldChooserCommand) {
        RunNamedDialog(ClassRole::kFieldChooser, &m_frame, kRankingFieldChooserTemplate);
    } else if (id >= kFirstCommonBlockCommand && id <= kLastCommonBlockCommand) {
        AddToCommonBlock(static_cast<int>(id) - static_cast<int>(kCommonBlockBase));
    } else if (id >= kFirstAddToBlockCommand && id <= kLastAddToBlockCommand) {
        AddToUserBlock(static_cast<int>(id - kFirstAddToBlockCommand));
    } else if (id >= kFirstDefinedBlockCommand && id <= kLastDefinedBlockCommand) {
        // An id that stands for no block resolves to an empty name and adds nothing.
        const CString block = view->ResolveBlockCommand(id);
        if (!block.IsEmpty()) AddToBlock(block);
    } else {
        view->RunReportCommand(id);
    }
}

void ReportCommands::RunInReportPage(UINT id) {
    PageFrame* report = FindOpenPageView(kPageTypeReport, TRUE);
    if (report == nullptr) return;
    PageViewCommands* view = PageViewOf(report->GetActivePageView());
    // A report page opened for the order shows no table until it starts.
    if (view == nullptr || view->GetActiveTableGrid() == nullptr) {
        report->RunPageCommand(PageFrame::kReportStartCommand);
        // Asked again, because the start command can change which view is active; the earlier
        // pointer may be null or out of date.
        view = PageViewOf(report->GetActivePageView());
    }
    if (view != nullptr) view->RunReportCommand(id);
}

bool ReportCommands::RunWindowCommand(UINT id) {
    switch (id) {
    case kSelectStockCommand: GetFrameServices().openMenuAction(kSelectStockAction); return true;
    case kScreenCaptureCommand: RunNamedDialog(ClassRole::kScreenCapture, &m_frame); return true;
    case kServerSelectionCommand:
        // One selection window at a time: while it lives the command does nothing.
        if (!IsNamedSingletonShown(kServerSelectionDialog)) ShowNamedSingleton(kServerSelectionDialog, &m_frame);
        return true;
    case kSelectionPoolCommand:
        RunNamedPoolOperation(kServerSelectionDialog, kSelectionPool);
        m_frame.OpenBlock(kSelectionPool);
        return true;
    default: return false;
    }
}

void ReportCommands::OpenStartPage() {
    // The leading "::" is needed: inside the class the plain name finds this member, which takes
    // no arguments. When the page does not open, neither the layout reset nor OnAfterLoad runs.
    if (!::OpenStartPage("", nullptr)) return;
    PageFrame* active = GetActiveChildFrame();
    if (PageViewCommands* view = active ? PageViewOf(active->GetActivePageView()) : nullptr) {
        view->RestartPageLayout();
    }
    m_frame.MainLink().OnAfterLoad();
}

void ReportCommands::AddToCommonBlock(int index) {
    std::vector<CString> blocks;
    GetPublicData()->ReadSectionKeys(kCommonBlockSection, blocks, GetBlockFolderFile(kUserBlockFileName),
                                     GetBlockFolderFile(kSystemBlockFileName));
    // Command 26259 arrives as index 1 and takes the second key; an index past the section's keys
    // does nothing.
    if (index < 0 || index >= static_cast<int>(blocks.size())) return;
    AddToBlock(blocks[static_cast<std::size_t>(index)]);
}

void ReportCommands::AddToUserBlock(int index) {
    std::vector<CString> blocks;
    GetPublicData()->FillBlockList(UserBlocks, &blocks);
    // No test for a negative index: Run subtracts the first command of a range it has checked, so
    // the index is 0 to 19. Command 27335 gives 2, the third block.
    if (index < static_cast<int>(blocks.size())) AddToBlock(blocks[static_cast<std::size_t>(index)]);
}

void ReportCommands::AddToBlock(const CString& block) {
    // Without a stock the edit takes the stocks selected in the active page.
    ReadBlockDefinition(block, BlockEdit::AddStocks, BlockEditItem(), nullptr, false);
    // The self-selected stocks are also held as a code set, reloaded after the edit so that it can
    // include the new stocks. Case is ignored in comparing the names.
    if (block.CompareNoCase(SelfSelectBlockName()) == 0) ReloadSelfSelectedSet();
}

void ReportCommands::Update(CCmdUI* pCmdUI) {
    PageViewCommands* view = PageViewOf(m_frame.GetActivePageView());
    if (view == nullptr) return;
    const UINT id = pCmdUI->m_nID;
    if (id >= kFirstStarFieldCommand && id <= kLastStarFieldCommand) {
        // On other page kinds the item's check mark is left as it was.
        if (view->GetPageKind() == viewkind::kStarField) pCmdUI->SetCheck(id == m_lastCommand);
    } else if (id == kBlockListPlaceholder) {
        if (pCmdUI->m_pMenu == nullptr) return;
        view->AppendBlockMenu(pCmdUI->m_pMenu, kBlockListBase, kSystemBlockFileName);
        // The placeholder goes even when the file added no block, unlike in UpdateBlockGroup. It
        // must follow the append, which still works on the same menu.
        pCmdUI->m_pMenu->DeleteMenu(kBlockListPlaceholder, MF_BYCOMMAND);
    } else if (id >= kFirstRankingCommand && id <= kLastRankingCommand) {
        if ((view->GetPageRecordType() & 0xFFFF) == static_cast<int>(pageword::kRankingTable)) {
            // Each id of this range has bit 0x100 clear, and the page's flags carry it set: 27321
            // (0x6AB9) is marked when the flags are 0x6BB9.
            pCmdUI->SetRadio(static_cast<UINT>(view->GetPageRecordFlags()) == (id | 0x100));
        }
    } else if (id == kBigFontCommand) {
        pCmdUI->SetCheck(view->IsTableInBigFont());
    } else if (id == kOrderDetailCommand) {
        if ((view->GetPageRecordType() & 0xFFFF) == pageword::kBlockReport) pCmdUI->Enable(FALSE);
    }
}

void ReportCommands::UpdateBlockGroup(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    if (pCmdUI->m_pMenu == nullptr || id < kFirstBlockGroupItem || id > kLastBlockGroupItem) return;
    PageViewCommands* view = PageViewOf(m_frame.GetActivePageView());
    if (view == nullptr) return;
    CString file;
    // Placeholder 41223 reads "block.1" and 41225 reads "block.3".
    file.Format("block.%u", id - kFirstBlockGroupItem + 1);
    if (view->AppendBlockMenu(pCmdUI->m_pMenu, static_cast<int>(id), file) > 0) {
        // Kept when nothing was appended, so that a later update of the menu can try again.
        pCmdUI->m_pMenu->DeleteMenu(id, MF_BYCOMMAND);
    }
}

LRESULT ReportCommands::OnAllMenuMessage(WPARAM id, LPARAM item) {
    const auto* record = reinterpret_cast<const MenuCommandRecord*>(item);
    // The id only shows that the item belongs to a block group; the block's name comes from the
    // record, which is tested for null before its text is read.
    if (id < kFirstBlockGroupCommand || id > kLastBlockGroupCommand || record == nullptr || record->text.IsEmpty()) {
        return 0;
    }
    m_frame.OpenBlock(record->text);
    return 1;
}

void ReportCommands::ImportBlockFromText() {
    CString block = kImportedBlock;
    if (PageViewCommands* view = PageViewOf(m_frame.GetActivePageView())) {
        const CString tab = view->GetReportTabName();
        if (!tab.IsEmpty()) block = tab;
    }
    CZelFileDialogBase dialog(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                              "文本文件(*.txt)|*.txt||", &m_frame);
    if (dialog.DoModal() != IDOK) return;
    const std::optional<std::string> text = plat::ReadFileContents(std::string(dialog.GetPathName()));
    if (!text) {
        AfxMessageBox("导入板块失败, 请重试!");
        return;
    }
    const std::vector<CStockInfo*> stocks = StocksOfBlockText(*text);
    // A readable file without a known stock ends here with no message; only a failed read reports
    // an error.
    if (stocks.empty()) return;
    BlockEditItem item;
    // The item points at the local list, which therefore has to live until the edit below returns.
    item.stocks = &stocks;
    ReadBlockDefinition(block, BlockEdit::AddStockList, item, nullptr, false);
}
