/*
 * Fills a page view's bottom tab strip and acts on the tab selected there. The Fill methods turn
 * formulas, a list of names or a menu resource into entries through AddItem, which puts the kind
 * in the entry's id and the formula or command in its data. OnItemSelected reads these two back to
 * decide what to run, so kind and data must match. The strip is made on first need and handed to
 * the view, which then owns it.
 */
#include "views/PageBottomTabs.h"

#include <memory>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "foundation/InfoTreeSections.h"
#include "formula/PublicFormulaObjects.h"
#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/base/CPoint.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabViewStrip.h"
#include "views/CoolTabNotify.h"
#include "views/TabFormulaGroupApi.h"

namespace {

constexpr char kMoreIndicatorsTab[] = "其他指标...";
constexpr char kMoreListTab[] = "更多...";
// The command that opens the indicator choice.
constexpr UINT kChooseIndicatorCommand = 29862;
constexpr WPARAM kFormulaTabDrag = 0x1002;
constexpr WPARAM kFormulaGroupTabDrag = 0x1007;
constexpr int kTabItemTechnicalFormula = 1;
// A menu item's text is read up to this length; a "^" in it makes the
// tab open the menu of its id.
constexpr int kMenuTabTextLength = 128;
constexpr char kMenuTabMarker = '^';
// "网上F10", offered only with online stock pages.
constexpr UINT kOnlineStockInfoItem = 28696;

// Menu item ids are 16-bit: the formula and group kinds -3, -4 and -5
// stand there as 65533, 65532 and 65531.
int TabKindOfMenuItem(UINT id) {
    // The cast to short gives 65533 its sign back as -3; an id such as 28696 falls outside the
    // range of kinds and is returned whole.
    const auto word = static_cast<short>(id & 0xFFFF);
    return word >= PageBottomTabs::kHiddenGroupTab && word <= PageBottomTabs::kFormulaTab ? word : static_cast<int>(id);
}

// The style of a page view's bottom strip.
constexpr DWORD kBottomStripStyle = 0x88000;

bool IsIgnoredTabNotice(int code) {
    return code == CoolTabNotify::kHover || code == CoolTabNotify::kItemRightPress ||
           code == CoolTabNotify::kItemPress || code == CoolTabNotify::kDoubleClick;
}

}  // namespace

CZelCoolTab* PageBottomTabs::Strip() {
    // A strip of another class is left in place and answered with null; a new one is made only
    // while the view has no strip and its window exists.
    if (auto* strip = dynamic_cast<CoolTabViewStrip*>(m_view.GetTabStrip())) return strip->Strip();
    if (m_view.GetTabStrip() != nullptr || !::IsWindow(m_view.m_hWnd)) return nullptr;
    CZelCoolTab* strip = CreateCoolTab(&m_view, kBottomStripStyle);
    if (strip) m_view.SetTabStrip(std::make_unique<CoolTabViewStrip>(strip));
    return strip;
}

LRESULT PageBottomTabs::OnItemSelected(WPARAM wParam, LPARAM lParam) {
    CZelCoolTab* strip = Strip();
    if (strip == nullptr) return 0;
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    const int code = notify != nullptr ? notify->code : 0;
    const int index = static_cast<int>(wParam);
    // Side entries send their own address in wParam instead of an index, so their codes must be
    // dropped before index is used.
    if (IsIgnoredTabNotice(code) || index == -1) return 0;
    // A click may come from the linked strip, and its index then counts that strip's entries. The
    // code is kClick only when notify is not null, since a null record gives 0.
    if (code == CoolTabNotify::kClick && notify->strip != nullptr) strip = notify->strip;
    const CoolTabItem* item = strip->GetItemRecord(index);
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    if (item == nullptr || frame == nullptr) return 0;
    // The focus moves to this view first, because the commands and formula messages below go to
    // the frame.
    CKxChildFrame::SwitchFocusView(frame, &m_view);
    switch (item->id) {
    case kCommandTab: RunCommandTab(*item, frame); break;
    case kFormulaTab:
        frame->SendMessage(g_msgCompileDragData, kFormulaTabDrag, reinterpret_cast<LPARAM>(item->data));
        break;
    case kGroupTab:
    case kHiddenGroupTab: SelectFormulaGroups(*item, strip); break;
    default: break;
    }
    return 0;
}

void PageBottomTabs::RunCommandTab(const CoolTabItem& item, CWnd* frame) {
    // The data pointer holds a number, not an address: a command, or a menu resource id when
    // kMenuTabFlag is set.
    const auto command = static_cast<UINT>(reinterpret_cast<UINT_PTR>(item.data));
    if ((item.flags & kMenuTabFlag) == 0) {
        frame->SendMessage(WM_COMMAND, command, 0);
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(command)) return;
    CMenu* popup = menu.GetSubMenu(0);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_view.TrackContextMenu(&m_view, cursor, popup != nullptr ? popup : &menu, frame);
}

void PageBottomTabs::SelectFormulaGroups(const CoolTabItem& item, CZelCoolTab* strip) {
    // kHiddenGroupTab hides the linked strip. This and the new layout take effect even when the
    // text yields no groups.
    strip->SetLinkedStripVisible(item.id == kGroupTab, nullptr);
    m_view.LayoutTabStrip();
    std::vector<IndicatorGroupEntry> groups;
    if (ParseTabFormulaGroups(kTabFormulaGroupSection, item.text, groups) == 0) return;
    if (CZelCoolTab* linked = strip->GetLinkedStrip()) {
        // The last group is the one marked in the linked strip; a nonzero parse result must mean
        // at least one group, as back() needs one.
        const int at = linked->FindItemByText(groups.back().first);
        if (at >= 0) linked->SetCurSel(at);
        linked->Invalidate();
    }
    // The message carries the address of a local vector, so a receiver must copy what it wants to
    // keep.
    m_view.NotifyActiveRegion(kFormulaGroupTabDrag, reinterpret_cast<LPARAM>(&groups));
}

int PageBottomTabs::AddItem(const CString& text, void* data, int kind, BOOL select, DWORD flags,
                            CZelCoolTab* strip) {
    if (strip == nullptr) strip = Strip();
    if (strip == nullptr) return 0;
    strip->InsertItem(flags, strip->GetItemCount(), text, kind, data);
    if (select) strip->SetCurSel(strip->GetItemCount() - 1);
    return 1;
}

void PageBottomTabs::MarkFormula(const CExpression* formula) {
    // Strip() would create a missing strip; here a view without one is left alone.
    auto* held = dynamic_cast<CoolTabViewStrip*>(m_view.GetTabStrip());
    CZelCoolTab* strip = held != nullptr ? held->Strip() : nullptr;
    if (strip == nullptr) return;
    strip->SetCurSel(formula != nullptr ? strip->FindItemByData(formula) : -1);
}

// Without formulas no tab is added, not even the one for more indicators, and the result is 0.
int PageBottomTabs::FillIndicators(const std::vector<CValue*>* formulas, CZelCoolTab* strip) {    if (formulas == nullptr || formulas->empty()) return 0;
    for (CValue* entry : *formulas) {
        CExpression* formula = entry != nullptr ? entry->GetExpression() : nullptr;
        if (formula == nullptr || formula->GetName().IsEmpty()) continue;
        CString text;
        text.Format("%s", static_cast<LPCTSTR>(formula->GetName()));
        // The tab holds the formula's bare address, which a later selection sends to the frame, so
        // the formula has to outlive the tab.
        AddItem(text, formula, kFormulaTab, FALSE, kStripItemFlags, strip);
    }
    AddItem(kMoreIndicatorsTab, reinterpret_cast<void*>(static_cast<UINT_PTR>(kChooseIndicatorCommand)),
               kCommandTab, FALSE, kStripItemFlags, strip);
    return 1;
}

int PageBottomTabs::FillList(const CString& list, CZelCoolTab* strip) {
    int added = 0;
    int at = 0;
    // Tokenize makes at negative only when it finds no further name, so the last name still gets
    // its pass: "A;B" runs twice.
    for (CString name = list.Tokenize(";", at); at >= 0; name = list.Tokenize(";", at)) {
        CExpression* formula = GetPublicFormulaObjects().FindFormula(name, kTabItemTechnicalFormula);
        if (formula == nullptr) continue;
        added += AddItem(name, formula, kFormulaTab, FALSE, kStripItemFlags, strip);
    }
    // The closing tab is counted too: with a strip at hand, three names of which two are known
    // give 3, and an empty list gives 1.
    added += AddItem(kMoreListTab, reinterpret_cast<void*>(static_cast<UINT_PTR>(kChooseIndicatorCommand)),
                        kCommandTab, FALSE, kStripItemFlags, strip);
    return added;
}

int PageBottomTabs::FillFromMenu(UINT menuId, CZelCoolTab* strip) {
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return 0;
    // A resource that wraps its items in one popup lists the popup's.
    CMenu* items = menu.GetSubMenu(0) != nullptr ? menu.GetSubMenu(0) : &menu;
    const int count = static_cast<int>(items->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        CString text;
        items->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        text = text.Left(kMenuTabTextLength);
        if (text.IsEmpty()) continue;
        const int id = TabKindOfMenuItem(items->GetMenuItemID(i));
        if (id == static_cast<int>(kOnlineStockInfoItem) && HasOnlineStockInfo() == 0) continue;
        const DWORD flags = kStripItemFlags | (text.Find(kMenuTabMarker) >= 0 ? kMenuTabFlag : 0);
        switch (id) {
        case kFormulaTab:
            AddItem(text, GetPublicFormulaObjects().FindFormula(text, kTabItemTechnicalFormula), kFormulaTab, FALSE,
                       flags, strip);
            break;
        case kGroupTab:
        case kHiddenGroupTab: AddItem(text, nullptr, id, FALSE, flags, strip); break;
        default:
            AddItem(text, reinterpret_cast<void*>(static_cast<UINT_PTR>(static_cast<UINT>(id))), kCommandTab, FALSE,
                       flags, strip);
            break;
        }
    }
    // The result says whether the menu has items, so it is 1 even when all of them were skipped.
    return count > 0 ? 1 : 0;
}
