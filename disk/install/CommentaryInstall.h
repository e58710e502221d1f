#pragma once
// Real-time commentary items (answer 0x0A08) kept as favourites: one
// ".fav" file per commentary source in the "实时解盘" folder of the
// favourites, holding the items of one day as 520-byte favourite records;
// an item's longer text goes into a content file of its own beside it.

#include <optional>
#include <string_view>
#include <vector>

#include "comm/PacketReader.h"

// An item as the answer carries it: date, time, a 64-byte title, the kind
// at 72, the text's length at 74 and the text from 76.
struct CommentaryItem {
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::string_view title;
    std::int16_t kind = 0;
    std::string_view text;
};

// The items of the answer (the item count at 18, the items from 20, each
// 76 bytes and its text, one byte for an empty text); nullopt when one
// does not fit the answer.
std::optional<std::vector<CommentaryItem>> ReadCommentaryItems(const PacketReader& packet);
// Stores the items of the answer (the source number at 16, the item count
// at 18, the items from 20) under the source's name. Nothing for no items,
// or items that do not fit the answer (logged).
void InstallCommentary(const PacketReader& packet);
// Appends the item's favourite record to the source's file, which is
// emptied first when it holds another day; nothing when it holds the item.
void StoreCommentaryItem(const CommentaryItem& item, CString sourceName, int marketKind);
// The name of a commentary source: the first field of its entry in the
// first "实时解盘-<kind>" section of "serversetting.ini" that lists it;
// empty (and kind -1) when none does. With names, every source name of
// every section too.
CString ReadServerSettingSections(int source, std::vector<CString>* names, int* marketKind);
