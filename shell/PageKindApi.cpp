/*
 * Searches the registered page kinds for the one that fits a view class or a page type. View
 * classes are matched along their chain of base classes, page types against each kind's template
 * list. Both searches give null when nothing fits, and PageTypesWithoutKind collects the system
 * page types for which that happens.
 */
#include "shell/PageKindApi.h"

#include <algorithm>

#include "platform/core/CRuntimeClass.h"

namespace {

// How many steps the class lies below its base; -1 when it does not
// derive from it.
int DerivationDepth(const CRuntimeClass* derived, const CRuntimeClass* base) {
    int depth = 0;
    for (const CRuntimeClass* each = derived; each != nullptr; each = each->m_pBaseClass, ++depth) {
        if (each == base) return depth;
    }
    return -1;
}

}  // namespace

const PageKind* FindPageKindOfView(const CRuntimeClass* viewClass) {
    const PageKind* best = nullptr;
    int bestDepth = -1;
    for (const PageKind& kind : PageKinds::Instance().Kinds()) {
        // When FromName gives null, the depth is -1, because the walk ends before it could compare
        // with null.
        const int depth = DerivationDepth(viewClass, CRuntimeClass::FromName(kind.className));
        // The smallest depth wins: a kind for the class itself (0) beats one for its grandparent
        // (2). On a tie the earlier kind stays.
        if (depth >= 0 && (best == nullptr || depth < bestDepth)) {
            best = &kind;
            bestDepth = depth;
        }
    }
    return best;
}

const PageKind* FindPageKindOfTemplate(int pageType) {
    return PageKinds::Instance().FindLatest(
        [pageType](const PageKind& kind) { return std::ranges::find(kind.templates, pageType) != kind.templates.end(); });
}

std::vector<int> PageTypesWithoutKind() {
    std::vector<int> missing;
    for (const PageTypeName& page : SystemPageTypes()) {
        if (FindPageKindOfTemplate(page.id) == nullptr) missing.push_back(page.id);
    }
    return missing;
}
