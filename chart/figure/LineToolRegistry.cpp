/*
 * Maps each tool kind to the function that constructs it; registering a kind again replaces its
 * maker.
 */
#include "chart/figure/LineToolRegistry.h"

#include <map>

namespace {

// Built on first use, so makers can register during static initialisation in any order.
std::map<int, LineToolMaker>& LineToolMakers() {
    static std::map<int, LineToolMaker> makers;
    return makers;
}

}  // namespace

void RegisterLineToolMaker(int type, LineToolMaker maker) {
    if (maker == nullptr) {
        LineToolMakers().erase(type);
    } else {
        LineToolMakers()[type] = maker;
    }
}

CDrawLineTool* MakeLineTool(int type, const RECT& rect, CKxMinuteFigure* owner) {
    const auto found = LineToolMakers().find(type);
    return found != LineToolMakers().end() ? found->second(type, rect, owner) : nullptr;
}
