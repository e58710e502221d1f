/*
 * Runs the action of a strip's side item. RunItemAction takes the active child frame and chooses
 * by item id: menu group, block and link ids are handled there, and other ids go on to
 * RunMarketItemAction, which shows the block and ranking menus. RunLinkItem splits its text into a
 * kind and a target, then either loads a page file into an HTML view or sends a record to the
 * active frame's window. Menu actions give back the result of the menu they call, and 0 stands for
 * an action that could not start.
 */
#include "grid/ReportTabItemActions.h"

#include <vector>

#include "comm/MarketTables.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/TextSplit.h"
#include "frame/CKxChildFrame.h"
#include "frame/LinkKindApi.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ReportTabItem.h"
#include "grid/TabMenuGroup.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/html/CHtmlView.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CoolTabItem.h"

namespace {

constexpr char kPageLink[] = "page";
constexpr WPARAM kLinkDragCode = 0x1009;
constexpr int kMarketMenuKind = 0;
constexpr int kSystemBlockMenuKind = 0x200;
constexpr int kUserBlockMenuKind = 0x300;

// The standard market buttons by id, and the market class of those that
// list the markets of a class.
enum MarketItemId : int {
    kShanghaiShenzhen = 1,
    kHongKong = 2,
    kFutures = 4,
    kForeign = 8,
    kExchange = 16,
    kBlocks = 32,
    kOwnBlocks = 64,
    kRanking = 128,
};

// 0 stands for an id without a class. RunMarketItemAction asks only for the four ids listed, so it
// does not meet the default.
WORD ClassOfItem(int id) {
    switch (id) {
    case kHongKong:
        return 0x2000;
    case kFutures:
        return 0x4000;
    case kForeign:
        return 0x5000;
    case kExchange:
        return 0x8000;
    default:
        return 0;
    }
}

// Searches depth first: the window itself, then each child with its whole subtree before the next
// sibling, so the first match in that order wins. Null when no class fills the role.
CHtmlView* FindHtmlView(CWnd* window) {
    const CRuntimeClass* wanted = ClassOfRole(ClassRole::kHtmlView);
    if (window == nullptr || wanted == nullptr) return nullptr;
    if (window->IsKindOf(wanted)) return dynamic_cast<CHtmlView*>(window);
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (CHtmlView* view = FindHtmlView(child)) return view;
    }
    return nullptr;
}

int ShowPageFile(const CString& fileName) {
    const CString file = GetAppPath(kPathSelfMenu) + fileName;
    PageFrame* page = FindOpenPageView(kPageTypeMainMenu, TRUE);
    CHtmlView* view = page != nullptr ? FindHtmlView(page->GetFrameWnd()) : nullptr;
    if (view == nullptr) return 0;
    // Nothing here checks that the file exists, so 1 means only that a view was found and asked to
    // load it.
    view->Navigate(file);
    return 1;
}

}  // namespace

ReportTabItemActions& ReportTabItemActions::Instance() {
    static ReportTabItemActions actions;
    return actions;
}

int ReportTabItemActions::RunItemAction(CoolTabItem& item, CPoint cursor) {
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    // The static_cast checks nothing at run time: items with the menu group or block id must carry
    // a ReportTabItem or null in data. The other cases do not use the record.
    auto* record = static_cast<ReportTabItem*>(item.data);
    switch (item.id) {
    case CoolTabItem::kMenuGroupId:
        return record != nullptr ? TabMenuGroup(frame, record->children).TrackMenu(cursor) : 0;
    case CoolTabItem::kBlockId: {
        if (record == nullptr) return 0;
        const std::vector<WORD> markets{record->MarketType()};
        const std::vector<DWORD> none;
        return CTableBaseWnd::ShowBlockMenu(kMarketMenuKind, cursor.x, cursor.y, frame, &markets, &none, CString());
    }
    case CoolTabItem::kLinkId:
        return RunLinkItem(item.secondText);
    default:
        return RunMarketItemAction(frame, cursor, item.id, item.flags, item.text);
    }
}

int ReportTabItemActions::RunMarketItemAction(CWnd* frame, CPoint cursor, int id, DWORD itemFlags,
                                              const CString& text) {
    switch (id) {
    case kShanghaiShenzhen: {
        const std::vector<WORD> markets{0x1100, 0x1200, 0x1140};
        // Without the flag the second list is passed empty, not as null as in the cases below.
        std::vector<DWORD> second;
        if (itemFlags & CoolTabItem::kLongMarketList) second = {0x40, 0x1100, 0x1200};
        return CTableBaseWnd::ShowBlockMenu(kMarketMenuKind, cursor.x, cursor.y, frame, &markets, &second, CString());
    }
    case kHongKong:
    case kFutures:
    case kForeign:
    case kExchange: {
        std::vector<WORD> markets;
        if (CollectMarketTypes(ClassOfItem(id), markets) == 0) return 0;
        return CTableBaseWnd::ShowBlockMenu(kMarketMenuKind, cursor.x, cursor.y, frame, &markets, nullptr, CString());
    }
    case kBlocks:
        return CTableBaseWnd::ShowBlockMenu(kSystemBlockMenuKind, cursor.x, cursor.y, frame, nullptr, nullptr, text);
    case kOwnBlocks:
        return CTableBaseWnd::ShowBlockMenu(kUserBlockMenuKind, cursor.x, cursor.y, frame, nullptr, nullptr, CString());
    case kRanking:
        return CTableBaseWnd::ShowRankingMenu(cursor.x, cursor.y, frame, nullptr, 0);
    default:
        return 0;
    }
}

int ReportTabItemActions::RunLinkItem(const CString& link) {
    std::vector<CString> parts;
    // This check must stay ahead of the reads of parts[1]. Parts after the second are not used.
    if (SplitString(link, ";", parts) < 2) return 0;
    if (parts[0].CompareNoCase(kPageLink) == 0) return ShowPageFile(parts[1]);
    const int kind = ParseLinkKind(parts[0]);
    PageFrame* active = GetActiveChildFrame();
    CWnd* frame = active != nullptr ? active->GetFrameWnd() : nullptr;
    if (kind > 0 && frame != nullptr) {
        DragDataRecord record;
        record.type = kind;
        record.SetName(parts[1]);
        // SendMessage returns only after the window has handled the message, which is what lets
        // the record live on the stack; a posted message would arrive when it is gone.
        frame->SendMessage(g_msgCompileDragData, kLinkDragCode, reinterpret_cast<LPARAM>(&record));
    }
    // Also reached for an unknown kind or without an active frame, so 1 does not prove that a
    // record was sent.
    return 1;
}
