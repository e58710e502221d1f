#pragma once
// Chains of four value slots that chart code hangs on bars: each chain is a
// singly linked list {value, next} of four nodes, slot n being its n-th
// node. The list owns its chains; the values belong to the caller. Bars name
// a chain by its id in the object-id table, which lives as long as the list.

#include <array>
#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

struct EventNode {
    void* value = nullptr;
    EventNode* next = nullptr;
};

class EventList {
public:
    static constexpr int kSlots = 4;

    EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    ~EventList();

    // A new chain of empty slots, kept by this list; returns its head.
    EventNode* AddNode();
    // The object id of a chain of this list (0 for any other node).
    DWORD GetId(const EventNode* head) const;
    // The n-th node of the chain (0 the head), or null past its end.
    static EventNode* GetAt(EventNode* head, int n);

    int GetCount() const { return static_cast<int>(m_chains.size()); }

private:
    struct Chain {
        std::array<EventNode, kSlots> nodes;
        DWORD id = 0;
    };
    std::vector<std::unique_ptr<Chain>> m_chains;
};
