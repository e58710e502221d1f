#pragma once
// A hash map that walks its entries in insertion order. Replacing the
// value of a present key keeps its place; removing an entry does not move
// the others, so a walk may remove the entry it has just been given.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "platform/base/CString.h"
#include "platform/core/Position.h"

namespace plat {

// std::hash for keys, with CString hashed by its bytes.
struct MapKeyHash {
    template <class Key>
    std::size_t operator()(const Key& key) const {
        if constexpr (std::is_same_v<Key, CString>) {
            return std::hash<std::string>{}(key.str());
        } else {
            return std::hash<Key>{}(key);
        }
    }
};

template <class Key, class Value, class Hash = MapKeyHash, class Equal = std::equal_to<Key>>
class OrderedMap {
public:
    struct Node {
        Key key;
        Value value{};
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    OrderedMap() = default;
    OrderedMap(const OrderedMap&) = delete;
    OrderedMap& operator=(const OrderedMap&) = delete;

    std::size_t Size() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }

    Value* Find(const Key& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }
    const Value* Find(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }

    // The value of the key, appended value-initialised when absent.
    Value& FindOrAdd(const Key& key) {
        auto [it, added] = index_.try_emplace(key);
        if (added) {
            it->second = std::make_unique<Node>(Node{key});
            Append(it->second.get());
        }
        return it->second->value;
    }

    bool Remove(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Unlink(it->second.get());
        index_.erase(it);
        return true;
    }

    void Clear() {
        index_.clear();
        first_ = last_ = nullptr;
    }

    Node* First() const { return first_; }

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION pos) { return reinterpret_cast<Node*>(pos); }

private:
    void Append(Node* node) {
        node->prev = last_;
        (last_ ? last_->next : first_) = node;
        last_ = node;
    }
    void Unlink(Node* node) {
        (node->prev ? node->prev->next : first_) = node->next;
        (node->next ? node->next->prev : last_) = node->prev;
    }

    std::unordered_map<Key, std::unique_ptr<Node>, Hash, Equal> index_;
    Node* first_ = nullptr;
    Node* last_ = nullptr;
};

}  // namespace plat
