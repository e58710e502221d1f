#pragma once
// The standard pages the terminal ships: the pages its commands open by
// name for a stock (its trend and technical pages by market, its
// information page, its tick details and price table) and the quote
// report, under the names of every page style, in the order
// their sections stand in the page registry. A style's own names come before the plain ones, and in one
// group a page of particular markets before the page of their class, so
// that the first page of a group found for a stock is its most particular.

#include <cstdint>
#include <span>

#include "chart/core/PageInfo.h"
#include "platform/base/WinTypes.h"

// What a page shows; the pages of a layout differ only in their names
// and in the stocks and styles they are for.
enum class StandardPageLayout {
    kTrend,
    kTechnical,
    kInformation,
    kReport,
    kTickDetails,
    kPriceTable,
    kMultiStock,
    kMultiPeriod,
    kMainMenu,
    kArbitrage
};

struct StandardPage {
    LPCTSTR name;
    StandardPageLayout layout;
    // "打开类型": the market-type patterns of the stocks it is for, empty
    // for every stock.
    LPCTSTR openTypes;
    // "适用风格": the page styles it serves.
    std::int32_t styles;
    // "快键": typed in the keyboard spirit to open it; empty for none.
    LPCTSTR keyboardCode;
};

// How the pages of a layout are made and entered in the registry.
struct LayoutSpec {
    // The page type whose template makes the page.
    int pageType;
    // The view's page record and page kind.
    PageInfo record;
    int pageKind;
    // "所属组别": pages of one group stand in for each other per stock.
    std::int32_t group;
    // "描述".
    LPCTSTR description;
    // A split page's one unit holds a tab of this view class showing the
    // record, as the unit's content of that id and title puts it there, so
    // that the tab's table lives in the page rather than in the system
    // page of its type; none for a page of the view itself.
    LPCSTR contentClass = nullptr;
    int contentId = -1;
    LPCTSTR contentTitle = "";
    // A multi-chart page's grid, built by this command for the record;
    // 0 for none.
    UINT paneGrid = 0;
};

std::span<const StandardPage> StandardPages();
const LayoutSpec& SpecOf(StandardPageLayout layout);
