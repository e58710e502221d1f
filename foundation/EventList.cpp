#include "foundation/EventList.h"

EventNode* EventList::AddNode() {
    auto chain = std::make_unique<std::array<EventNode, kSlots>>();
    for (int i = 0; i + 1 < kSlots; ++i) (*chain)[i].next = &(*chain)[i + 1];
    EventNode* head = chain->data();
    m_chains.push_back(std::move(chain));
    return head;
}

EventNode* EventList::GetAt(EventNode* head, int n) {
    EventNode* node = n < 0 ? nullptr : head;
    for (; node != nullptr && n > 0; --n) node = node->next;
    return node;
}
