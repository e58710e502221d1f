/*
 * Copies and stores a scheme together with its groups, each of which handles its own content. The
 * archive holds the name, the number of groups, then the groups, and loading must read them in
 * that order.
 */
#include "formula/SelectionScheme.h"

#include "platform/core/CArchive.h"

void SelectionScheme::CopyFrom(const SelectionScheme& other) {
    // Without this test, copying a scheme onto itself would clear the very groups it is about to
    // read.
    if (&other == this) return;
    ClearGroups();
    name = other.name;
    for (const auto& group : other.groups) {
        auto copy = std::make_unique<ConditionGroup>();
        copy->CopyFrom(*group);
        groups.push_back(std::move(copy));
    }
}

void SelectionScheme::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << name << static_cast<LONG>(groups.size());
        for (const auto& group : groups) group->Serialize(ar);
        return;
    }
    LONG count = 0;
    ar >> name >> count;
    // A count of zero or less loads no groups.
    for (LONG i = 0; i < count; ++i) {
        auto group = std::make_unique<ConditionGroup>();
        group->Serialize(ar);
        groups.push_back(std::move(group));
    }
}
