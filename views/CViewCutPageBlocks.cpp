// The page's block and report commands: a market, a block, a ranking or
// a list of the report, shown in the quote report.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/SubMarketCommands.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/PageWord.h"
#include "frame/NamedDialogApi.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CRect.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CMainFrame.h"
#include "shell/PageTypeApi.h"
#include "views/BlockMenuApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabNotify.h"

namespace {

// Parameter words of block pages: a whole market, a block of "block.def",
// a block in use.
constexpr std::uint32_t kMarketBlock = 0x8100;
constexpr std::uint32_t kDefinedBlock = 0x8200;
constexpr std::uint32_t kUsedBlock = 0x8300;
constexpr std::uint32_t kSelectionParameter = 0x804A;
constexpr std::uint32_t kRankingParameter = 0x140;
constexpr WORD kAllMarkets = 0xFFFF;
constexpr WORD kForeignMarkets = 0x1400;

// The block manager of the user's blocks and of all blocks, and the
// modes it runs in for them; OK hands the chosen block to the view.
constexpr UINT kUserBlockManager = 26236;
constexpr UINT kBlockManager = 26264;
constexpr int kUserBlockManagerMode = 8;
constexpr int kBlockManagerMode = 4;
constexpr char kBlockManagerClass[] = "CDlgBlockManager";
constexpr WPARAM kBlockChosen = 2;
constexpr UINT kBigFontCommand = 27332;

constexpr char kSystemBlockFile[] = "block.def";
constexpr char kUserBlockFile[] = "UsrDefblock.def";
constexpr char kSpecialClassSection[] = "@股票特别分类@";

// Alternate command ranges and what they are moved back by.
struct AlternateRange {
    // Both ends belong to the range, and shift is subtracted, so each range lands on a block of
    // normal ids of the same length and order.
    UINT first;
    UINT last;
    UINT shift;
};
// The shifts differ because the normal ids are not one continuous run. 27475 - 1239 gives 26236,
// the user block manager, 27496 - 1232 gives 26264, the block manager, and 27818 - 1181 gives
// 26637.
constexpr AlternateRange kAlternateRanges[] = {
    {27475, 27495, 1239}, {27496, 27796, 1232}, {27797, 27817, 1221}, {27818, 27868, 1181}};

// The hypertext area of the main frame's status bar (when it has one)
// shows the address of the command that opened a page in the report.
void ShowBlockCommandAddress(UINT command) {
    // Without a main frame of this class, or without its status bar, the address is just not
    // shown; the page has opened already.
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    auto* status = main != nullptr ? dynamic_cast<CDlgToolBarStatus*>(main->GetBarTable().Find(CMainFrame::kStatusBarId))
                                   : nullptr;
    if (status != nullptr) status->ShowStatusInfo(static_cast<int>(command));
}

// Maps an alternate command to the id the handlers test for. An id outside the four ranges comes
// back unchanged, so normal ids can be passed too.
UINT NormalCommand(UINT command) {
    for (const AlternateRange& range : kAlternateRanges) {
        if (command >= range.first && command <= range.last) return command - range.shift;
    }
    return command;
}

bool InRange(UINT command, UINT first, UINT last) { return command >= first && command <= last; }

// The markets of 26202-26207 and 26211-26216, of 27293-27295 and 27302-27304.
constexpr std::array<WORD, 6> kShanghaiMarkets = {0x1100, 0x1101, 0x1102, 0x1104, 0x1105, 0x1103};
// Both six-entry tables are indexed by the command's distance from the first of its range, so
// their order must follow the command ids and not the market numbers: 26214 - 26211 = 3 gives
// 0x1204, while 0x1203 comes last, for 26216.
constexpr std::array<WORD, 6> kShenzhenMarkets = {0x1200, 0x1201, 0x1202, 0x1204, 0x1205, 0x1203};
constexpr std::array<WORD, 3> kShanghaiRankings = {0x1101, 0x1102, 0x1103};
constexpr std::array<WORD, 3> kShenzhenRankings = {0x1201, 0x1202, 0x1203};

// The stock-index list of a command ("上海黄金" and "现货黄金" have their
// own); 0 for none.
WORD StockIndexMarket(UINT command) {
    // Zero and negative lookup results both become 0, so callers have one value to test before the
    // type is narrowed to a WORD.
    const int type = FindSubMarketTypeByCommand(static_cast<int>(command));
    return type > 0 ? static_cast<WORD>(type) : 0;
}

}  // namespace

void CViewCutPage::RunReportCommand(UINT id) { OnBlockCommand(id); }

// Turns a command into a page record and opens it. The work is done on a copy of the page's
// record, so a branch that returns early leaves the page's own record as it was. Branches either
// finish the command themselves or fill in the copy and fall through to the common opening at the
// end. The result is 0 when nothing was opened or the command is not handled here.
int CViewCutPage::OnBlockCommand(UINT command) {
    PageInfo record = *CKxBaseView::GetPageInfo();
    CPageTableWnd::CheckSpecialMarketRecord(record);
    // This has to come before the range tests, which know only the normal ids.
    command = NormalCommand(command);
    // Fills in the copy for a block page. A condition list keeps its page word and only changes
    // block and market; any other page, the star field included, becomes a quote table.
    const auto blockPage = [&record](std::uint32_t parameter, WORD market) {
        if ((record.pageWord & 0xFFFF) != pageword::kConditionList) record.pageWord = pageword::kQuoteTable;
        record.secondWord = parameter;
        record.stockCode.marketType = market;
    };
    if (command == kBigFontCommand) {
        if (HasOwnTableWindow()) m_pTableWnd->ToggleActiveGridBigFont();
        return 1;
    }
    if (command == 26217 || command == 26234 || command == 26235 || InRange(command, 27221, 27280)) {
        if (HasOwnTableWindow()) m_pTableWnd->OnTableCommand(command);
        return 1;
    }
    if (InRange(command, 27281, 27291)) return 0;
    // An empty name means no block was chosen, and the command ends with nothing changed. A name
    // already in use opens as 0x8300, any other as 0x8200; the market stays the current page's.
    if (command == kUserBlockManager || command == kBlockManager) {
        const CString chosen = ChooseBlockInManager(command == kUserBlockManager ? kUserBlockManagerMode : kBlockManagerMode);
        if (chosen.IsEmpty()) return 0;
        record.SetText(chosen);
        blockPage(GetPublicData()->IsBlockNameUsed(chosen) ? kUsedBlock : kDefinedBlock, record.stockCode.marketType);
    } else if (InRange(command, kUserBlockCommand, kUserBlockCommand + kMaxUserBlockItems - 1) ||
        InRange(command, kSystemBlockCommand, kLastSystemBlockCommand)) {
        const bool user = command < kSystemBlockCommand;
        // With a record and no menu, the menu builder is used to look a command up: it puts the
        // block into the copy, or returns 0 when the command has none.
        if (!BuildBlockMenu(&record, nullptr, static_cast<int>(command), nullptr,
                            user ? kResolveUserBlock : kResolveSystemBlock, FALSE, nullptr, nullptr,
                            kSystemBlockFile)) {
            return 0;
        }
        blockPage(user ? kUsedBlock : kDefinedBlock, record.stockCode.marketType);
    } else if (InRange(command, 26576, 27037)) {
        const WORD market = StockIndexMarket(command);
        if (market == 0) return 0;
        // Here only the market changes. Going through blockPage would replace the star field's
        // page word, and the test near the end would then open the report instead.
        if ((record.pageWord & 0xFFFF) == pageword::kStarField && command >= 26637) {
            record.stockCode.marketType = market;
        } else if (command == 26871 || command == 26857) {
            blockPage(kMarketBlock, command == 26871 ? 0x5903 : 0x5C00);
            CPageTableWnd::ConvertSpecialMarketRecord(record);
        } else {
            blockPage(kMarketBlock, market);
            CPageTableWnd::CheckSpecialMarketRecord(record);
        }
    } else if (InRange(command, 27038, 27107)) {
        std::vector<CString> classes;
        GetPublicData()->ReadSectionKeys(kSpecialClassSection, classes, GetBlockFolderFile(kUserBlockFile));
        const std::size_t index = command - 27037;
        // The section may hold fewer classes than there are commands, so an index past its end
        // opens nothing.
        if (index >= classes.size()) return 0;
        record.SetText(classes[index]);
        blockPage(GetPublicData()->IsBlockNameUsed(classes[index]) ? kUsedBlock : kDefinedBlock,
                  record.stockCode.marketType);
    } else if (InRange(command, 27108, 27188)) {
        if ((record.pageWord & 0xFFFF) != pageword::kConditionList) record.pageWord = pageword::kRankingTable;
        record.secondWord = kSelectionParameter;
        // Moving back by 471 reuses the stock-index commands' lookup: 27108 becomes 26637 and
        // 27188 becomes 26717. The selection is opened by its own call, so the common opening
        // below is skipped.
        record.stockCode.marketType = StockIndexMarket(command - 471);
        return ShowStockSelection(record);
    } else if (InRange(command, 27209, 27219)) {
        const CMarketTable* table = GetMarketTable(kForeignMarkets);
        // The entry is added to 0x1400 to form the market, so 27212 gives entry 3 and 0x1403.
        // Entries beyond the table's sub-markets are refused.
        const int entry = static_cast<int>(command - 27209);
        if (table == nullptr || entry >= table->GetSubMarketCount()) return 0;
        blockPage(kMarketBlock, static_cast<WORD>(kForeignMarkets + entry));
    } else if (InRange(command, 27321, 27331)) {
        // The eleven commands give the words 0x40 to 0x4A; 27325, for example, gives 0x44.
        const DWORD word = 0x40 + (command - 27321);
        ShowTableStockPage(&word);
        return 1;
    } else if (InRange(command, 26202, 26207) || InRange(command, 26211, 26216)) {
        blockPage(kMarketBlock, command < 26211 ? kShanghaiMarkets[command - 26202] : kShenzhenMarkets[command - 26211]);
    } else if (InRange(command, 26221, 26226)) {
        blockPage(kMarketBlock, kAllMarkets);
    } else if (InRange(command, 26229, 26232)) {
        record.pageWord = pageword::kSecondQuoteTable;
        // The four commands step the high byte: 0x8A00, 0x8B00, 0x8C00 and 0x8D00.
        record.secondWord = 0x8A00 + 0x100 * (command - 26229);
        record.stockCode.marketType = 0x1101;
    } else if (command == 26233) {
        // The detail page needs the stock of the active grid, so without a table or a stock there
        // the command does nothing.
        const PageInfo* current = HasOwnTableWindow() ? m_pTableWnd->GetActiveGridStock() : nullptr;
        if (current == nullptr) return 0;
        record.pageWord = pageword::kOrderDetail;
        record.stockCode = current->stockCode;
        return OpenRecordInPage(record, kPageTypeDetail, TRUE);
    } else if (InRange(command, 27293, 27295) || InRange(command, 27302, 27304)) {
        record.pageWord = pageword::kRankingTable;
        record.secondWord = kRankingParameter;
        record.stockCode.marketType =
            command < 27302 ? kShanghaiRankings[command - 27293] : kShenzhenRankings[command - 27302];
    } else if (command != 27292 && command != 27296 && command != 27297) {
        return 0;
    }
    // The changed record is stored before the frame gets its command, so that the new market is
    // already in place when the frame handles it.
    if ((record.pageWord & 0xFFFF) == pageword::kStarField) {
        SetPageInfo(record);
        if (CWnd* frame = GetParentFrame()) frame->SendMessage(WM_COMMAND, syscmd::kStarField, 0);
        return 1;
    }
    const int opened = OpenRecordInReport(record, 0, TRUE);
    // The command is the normal id by now, so an alternate command shows the same address as its
    // normal one.
    if (opened != 0) ShowBlockCommandAddress(command);
    return opened;
}

// Lends the address of a local string to OnCompileData while the dialog runs, and takes it back
// before returning, since the string ends with this call. The dialog must therefore hand over its
// choice before RunNamedDialog returns. With no choice the result is empty.
CString CViewCutPage::ChooseBlockInManager(int mode) {
    CString chosen;
    m_pChosenBlock = &chosen;
    RunNamedDialog(kBlockManagerClass, this, mode);
    m_pChosenBlock = nullptr;
    return chosen;
}

// Takes the block name from the manager, with lParam pointing to a CString. It is accepted only
// while ChooseBlockInManager is waiting; at other times the pointer is null and the message
// answers 0.
LRESULT CViewCutPage::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam != kBlockChosen || m_pChosenBlock == nullptr || lParam == 0) return 0;
    *m_pChosenBlock = *reinterpret_cast<const CString*>(lParam);
    return 1;
}

// The page asks for its data as it opens: a table for its rows' quotes, a
// chart (a page link's K-line on the open technical page) for its bars.
void CViewCutPage::OpenPageRecord(const ViewParamBlock& record) {
    ShowRecord(record, TRUE);
    RequestPageAgain();
}

void CViewCutPage::RestartPageLayout() {
    LayoutRegions(CRect(), -1);
    CZelCoolTab* strip = BottomTabs().Strip();
    if (strip == nullptr || !::IsWindow(strip->m_hWnd)) return;
    strip->SetCurSel(0, FALSE);
    CoolTabNotify notify{-1, nullptr};
    // SendMessage returns only after the owner has handled the notice, which is why a local
    // structure can be passed; a posted message would outlive it.
    if (CWnd* owner = strip->GetParent()) owner->SendMessage(g_msgChangeActiveTab, 0, reinterpret_cast<LPARAM>(&notify));
}

// Looks up a system block's name in a scratch record, so the page's record is untouched. An
// unknown id gives an empty string.
CString CViewCutPage::ResolveBlockCommand(UINT id) {
    PageInfo record{};
    if (!BuildBlockMenu(&record, nullptr, static_cast<int>(id), nullptr, kResolveSystemBlock, FALSE, nullptr, nullptr,
                        kSystemBlockFile)) {
        return CString();
    }
    return record.GetText();
}

// The reverse use of the same builder: a menu and no record, so items are added and nothing is
// looked up.
int CViewCutPage::AppendBlockMenu(CMenu* menu, int baseCommand, LPCTSTR fileName) {
    return BuildBlockMenu(nullptr, menu, baseCommand, nullptr, 0, FALSE, nullptr, nullptr, fileName);
}

// Only the low word is returned, which for a whole-market page is 0x8100.
int CViewCutPage::GetPageRecordFlags() { return static_cast<int>(GetPageInfo()->secondWord & 0xFFFF); }

BOOL CViewCutPage::IsTableInBigFont() { return HasOwnTableWindow() && m_pTableWnd->ActiveGridInBigFont(); }

CString CViewCutPage::GetReportTabName() {
    return HasOwnTableWindow() ? m_pTableWnd->GetSelectedTabText() : CString();
}

// Linked views are shown the stock first, then their requests and this page's go out together
// under one index. With a null stock RequestPageData sends nothing.
void CViewCutPage::ShowPageStock(CStockInfo* stock) { RequestPageData(kRequestLinkedAndOwn, stock, &kSendRequests); }
