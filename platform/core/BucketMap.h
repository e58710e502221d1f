#pragma once
// A hash map whose walk order is the framework's: a key's bucket is its
// 32-bit value shifted right by 4 (unsigned) modulo the table size; a new
// key goes to the front of its bucket; a walk visits buckets 0, 1, ... and
// each bucket front to back. Used where that order is visible (the market
// table map walks 17 buckets). Keys are integers of at most 32 bits; a
// narrower signed key counts sign-widened.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/core/Position.h"

namespace plat {

template <class Key, class Value>
class BucketMap {
    static_assert(std::is_integral_v<Key> && sizeof(Key) <= 4, "keys are integers of up to 32 bits");

public:
    explicit BucketMap(UINT hashSize = 17) : buckets_(hashSize ? hashSize : 1) {}
    BucketMap(const BucketMap&) = delete;
    BucketMap& operator=(const BucketMap&) = delete;
    ~BucketMap() { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    BOOL IsEmpty() const { return count_ == 0; }
    UINT GetHashTableSize() const { return static_cast<UINT>(buckets_.size()); }
    // Resizes the table; only an empty map changes, as the framework's does.
    void InitHashTable(UINT hashSize) {
        if (count_ == 0) buckets_ = std::vector<std::unique_ptr<Node>>(hashSize ? hashSize : 1);
    }

    BOOL Lookup(Key key, Value& value) const {
        const Node* node = FindNode(key);
        if (node == nullptr) return FALSE;
        value = node->value;
        return TRUE;
    }
    // The value of the key; an absent key is put at the front of its bucket.
    Value& operator[](Key key) {
        if (Node* node = FindNode(key)) return node->value;
        auto& head = buckets_[BucketOf(key)];
        auto node = std::make_unique<Node>();
        node->key = key;
        node->next = std::move(head);
        head = std::move(node);
        ++count_;
        return head->value;
    }
    void SetAt(Key key, const Value& value) { (*this)[key] = value; }

    BOOL RemoveKey(Key key) {
        for (auto* link = &buckets_[BucketOf(key)]; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                *link = std::move((*link)->next);
                --count_;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (auto& head : buckets_) {
            while (head) head = std::move(head->next);
        }
        count_ = 0;
    }

    POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }
    // Gives the entry at pos and moves pos to the next one (null at the end).
    void GetNextAssoc(POSITION& pos, Key& key, Value& value) const {
        const Node* node = reinterpret_cast<const Node*>(pos);
        key = node->key;
        value = node->value;
        pos = ToPosition(node->next ? node->next.get() : FirstFrom(BucketOf(node->key) + 1));
    }

private:
    struct Node {
        Key key{};
        Value value{};
        std::unique_ptr<Node> next;
    };

    std::size_t BucketOf(Key key) const { return (static_cast<std::uint32_t>(key) >> 4) % buckets_.size(); }
    Node* FindNode(Key key) const {
        for (Node* node = buckets_[BucketOf(key)].get(); node; node = node->next.get()) {
            if (node->key == key) return node;
        }
        return nullptr;
    }
    const Node* FirstFrom(std::size_t bucket) const {
        for (; bucket < buckets_.size(); ++bucket) {
            if (buckets_[bucket]) return buckets_[bucket].get();
        }
        return nullptr;
    }
    static POSITION ToPosition(const Node* node) {
        return reinterpret_cast<POSITION>(const_cast<Node*>(node));
    }

    std::vector<std::unique_ptr<Node>> buckets_;
    INT_PTR count_ = 0;
};

}  // namespace plat
