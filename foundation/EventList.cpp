/*
 * Builds fixed-length node chains and registers each head in the shared object-id table, so that a
 * chain can be named by number. Chains are allocated one by one, so heads and ids stay valid while
 * the vector grows.
 */
#include "foundation/EventList.h"

#include "platform/base/ObjectIdTable.h"

EventList::~EventList() {
    // The ids go before the nodes are freed, so the table keeps no pointer to a dead chain.
    for (const auto& chain : m_chains) plat::ObjectIdTable::Instance().Remove(chain->id);
}

EventNode* EventList::AddNode() {
    auto chain = std::make_unique<Chain>();
    // Links nodes 0 to 2 to their successors; node 3 keeps its null next, which ends GetAt's walk.
    for (int i = 0; i + 1 < kSlots; ++i) chain->nodes[i].next = &chain->nodes[i + 1];
    EventNode* head = chain->nodes.data();
    chain->id = plat::ObjectIdTable::Instance().Add(head);
    m_chains.push_back(std::move(chain));
    return head;
}

DWORD EventList::GetId(const EventNode* head) const {
    // Newest first: callers ask for the chain they have just added.
    for (auto it = m_chains.rbegin(); it != m_chains.rend(); ++it) {
        if ((*it)->nodes.data() == head) return (*it)->id;
    }
    return 0;
}

EventNode* EventList::GetAt(EventNode* head, int n) {
    EventNode* node = n < 0 ? nullptr : head;
    for (; node != nullptr && n > 0; --n) node = node->next;
    return node;
}
