#pragma once
// Chains of four value slots that chart code hangs on bars: each chain is a
// singly linked list {value, next} of four nodes, slot n being its n-th
// node. The list owns its chains; the values belong to the caller.

#include <array>
#include <memory>
#include <vector>

struct EventNode {
    void* value = nullptr;
    EventNode* next = nullptr;
};

class EventList {
public:
    static constexpr int kSlots = 4;

    // A new chain of empty slots, kept by this list; returns its head.
    EventNode* AddNode();
    // The n-th node of the chain (0 the head), or null past its end.
    static EventNode* GetAt(EventNode* head, int n);

    int GetCount() const { return static_cast<int>(m_chains.size()); }

private:
    std::vector<std::unique_ptr<std::array<EventNode, kSlots>>> m_chains;
};
