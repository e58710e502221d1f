#include "shell/MenuBuilderApi.h"

#include <atomic>

namespace {

std::atomic<SubMarketMenuBuilder>& SubMarketMenuSlot() {
    static std::atomic<SubMarketMenuBuilder> builder{nullptr};
    return builder;
}

std::atomic<BlockMenuBuilder>& BlockMenuSlot() {
    static std::atomic<BlockMenuBuilder> builder{nullptr};
    return builder;
}

}  // namespace

void SetSubMarketMenuBuilder(SubMarketMenuBuilder builder) { SubMarketMenuSlot().store(builder); }

void SetBlockMenuBuilder(BlockMenuBuilder builder) { BlockMenuSlot().store(builder); }

bool CallSubMarketMenuBuilder(CMenu* menu, WORD marketType, WORD marked, const std::vector<DWORD>* exclude) {
    const SubMarketMenuBuilder builder = SubMarketMenuSlot().load();
    return builder != nullptr && builder(menu, marketType, marked, exclude);
}

int CallBlockMenuBuilder(ViewParamBlock* record, CMenu* menu, int baseCommand,
                         std::vector<std::unique_ptr<CMenu>>* subMenus, int listKind, BOOL alternate,
                         LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName) {
    const BlockMenuBuilder builder = BlockMenuSlot().load();
    if (builder == nullptr) return 0;
    return builder(record, menu, baseCommand, subMenus, listKind, alternate, checkName, category, fileName);
}
