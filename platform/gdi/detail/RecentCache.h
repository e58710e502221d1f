#pragma once
// A bounded cache that keeps what was used recently: entries live in a
// current and a previous generation; a hit in the previous one moves the
// entry back, and a full current generation becomes the previous one,
// dropping what was not used since. Safe from any thread.

#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace plat::detail {

template <class Key, class Value, class Hash = std::hash<Key>>
class RecentCache {
public:
    explicit RecentCache(std::size_t generationSize) : limit_(generationSize) {}

    std::optional<Value> Find(const Key& key) {
        std::lock_guard guard(lock_);
        if (auto it = current_.find(key); it != current_.end()) return it->second;
        auto old = previous_.find(key);
        if (old == previous_.end()) return std::nullopt;
        Value value = old->second;
        Keep(key, value);
        return value;
    }

    void Insert(const Key& key, const Value& value) {
        std::lock_guard guard(lock_);
        Keep(key, value);
    }

private:
    void Keep(const Key& key, const Value& value) {
        if (current_.size() >= limit_) {
            previous_ = std::move(current_);
            current_.clear();
        }
        current_.insert_or_assign(key, value);
    }

    std::mutex lock_;
    std::size_t limit_;
    std::unordered_map<Key, Value, Hash> current_;
    std::unordered_map<Key, Value, Hash> previous_;
};

}  // namespace plat::detail
