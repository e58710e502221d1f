/*
 * Stacks CZelCoolTab strips of different styles in one window, each with its own tabs and selected
 * tab. The shared data and formula objects are set up first, then the window, then the strips from
 * top to bottom. top_ carries the place of the next strip from one AddStrip call to the following
 * one.
 */
#include "app/SnapshotTabs.h"

#include "app/SnapshotWindowApi.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "views/CZelCoolTab.h"

namespace {

constexpr char kSnapshotTabsClass[] = "JolenStarTabSample";
constexpr int kStripLeft = 8;
constexpr int kStripWidth = 620;
constexpr int kStripGap = 10;

}  // namespace

SnapshotTabs::SnapshotTabs() {
    GetPublicData()->InitDefaultItems();
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    window_ = CreateSnapshotWindow(kSnapshotTabsClass, "标签", WS_OVERLAPPEDWINDOW, 640, 250, COLOR_3DFACE);
    if (!window_) return;
    AddStrip(0x88000 | CZelCoolTab::kListButton | CZelCoolTab::kCurrentTabButton,
             {"分时", "K线", "明细", "分价", "资金"}, 1, 24);
    strips_.back()->LoadMarketTabs(0x100061 | 0x1000);
    strips_.back()->LoadMarketTabs(0x4000 | 0x2000);
    AddStrip(0x80000 | 0x20308000, {"沪深A股", "上证A股", "深证A股", "中小板", "创业板"}, 0, 24);
    AddStrip(0x8C000, {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二", "十三", "十四"}, 9, 0);
    AddStrip(0xA8000, {"指标", "成交量", "MACD", "KDJ"}, 2, 24);
    AddStrip(0x80000, {"板块", "行业"}, 0, 24);
    for (const auto& strip : strips_) strip->Invalidate();
}

SnapshotTabs::~SnapshotTabs() {
    // The strips are children of the window, so they are deleted while it still exists.
    strips_.clear();
    if (IsWindow(window_)) DestroyWindow(window_);
}

// A height of 0: the strip's own.
void SnapshotTabs::AddStrip(unsigned long style, std::initializer_list<const char*> tabs, int current, int height) {
    CZelCoolTab* strip = CreateCoolTab(CWnd::FromHandle(window_), style);
    if (!strip) return;
    strips_.emplace_back(strip);
    for (const char* text : tabs) strip->InsertItem(0, strip->GetItemCount(), text);
    // Asked after the tabs are inserted, so the strip already holds its items when it works out
    // the height.
    if (height == 0) height = strip->CalcRowHeight().cy;
    strip->MoveWindow(kStripLeft, top_, kStripWidth, height);
    strip->SetCurSel(current, TRUE);
    // With top_ at 8, a strip 24 high moves it to 8 + 24 + 10 = 42. A strip that could not be made
    // returns earlier and leaves no gap.
    top_ += height + kStripGap;
}
