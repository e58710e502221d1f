/*
 * Walks the chains an EventList hands out and checks how long their ids stay valid. AddNode
 * returns the head of a new chain, and GetAt follows it by index, giving null for a null head or
 * an index outside 0 to 3.
 */
#include <gtest/gtest.h>

#include "foundation/EventList.h"
#include "platform/base/ObjectIdTable.h"

TEST(EventListTest, ChainsHaveFourEmptySlots) {
    EventList list;
    EventNode* head = list.AddNode();
    EventNode* second = list.AddNode();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_NE(second, head);
    EXPECT_EQ(EventList::GetAt(head, 0), head);
    EventNode* last = EventList::GetAt(head, 3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->next, nullptr);
    EXPECT_EQ(EventList::GetAt(head, 4), nullptr);
    EXPECT_EQ(EventList::GetAt(head, -1), nullptr);
    EXPECT_EQ(EventList::GetAt(nullptr, 0), nullptr);
    for (int slot = 0; slot < EventList::kSlots; ++slot) {
        EXPECT_EQ(EventList::GetAt(head, slot)->value, nullptr);
    }
    int item = 0;
    EventList::GetAt(head, 2)->value = &item;
    // Slot 2 of the other chain stays empty, so chains share no nodes.
    EXPECT_EQ(EventList::GetAt(second, 2)->value, nullptr);
}

TEST(EventListTest, ChainIdsNameTheirChainOnlyWhileTheListLives) {
    DWORD id = 0;
    {
        EventList list;
        EventNode* head = list.AddNode();
        id = list.GetId(head);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(plat::ObjectIdTable::Instance().Find<EventNode>(id), head);
        // A node the list did not create gets id 0, the value that stands for no chain.
        EventNode stranger;
        EXPECT_EQ(list.GetId(&stranger), 0u);
    }
    EXPECT_EQ(plat::ObjectIdTable::Instance().Find<EventNode>(id), nullptr);
}
