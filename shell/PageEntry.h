#pragma once
// One page's entry in the page registry ("页面设置.cfg"): a value copied
// between the registry, the page dialogs and the page frames. The
// defaults are those of a page whose keys are absent, except the page
// type, which is the split page for a fresh entry (0 when "页面ID" is
// absent).

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shell/PageTypeApi.h"

struct PageEntry {
    // "所属组别" of the system pages, which stand in for each other per
    // stock and are never deleted; the intraday pages' own group.
    static constexpr std::int32_t kFirstSystemGroup = 1;
    static constexpr std::int32_t kLastSystemGroup = 20;
    static constexpr std::int32_t kTrendGroup = 1;

    // The parsed "打开类型": market-type patterns of the stocks the page is for.
    std::vector<std::int32_t> openTypes;
    std::int32_t pageType = kPageTypeSplit;
    CString name;
    CString keyboardCode;
    CString description;
    std::int32_t menuId = 0;
    std::int32_t mainMenuId = 0;
    std::int32_t toolbarId = 0;
    std::int32_t showInMainMenu = 1;
    // "打开代码": stock codes the page is for, matched as substrings.
    CString openCode;
    std::int32_t noSplitResizing = 0;
    std::int32_t autoZoom = 1;
    std::int32_t group = 0;
    bool IsSystemPage() const { return group >= kFirstSystemGroup && group <= kLastSystemGroup; }
    std::int32_t notOverwritable = 0;
    // "适用风格": the display styles the page applies to.
    std::int32_t styles = 0xFFFF;
    std::int32_t minWidth = 600;
    std::int32_t minHeight = 400;
    CString fixedTabName;
};
