#pragma once
// The items of one kind registered for the settings pages, in registration
// order, with the copy of each taken when it was registered: the factory
// default, never changed afterwards, from which the defaults are restored.

#include <memory>
#include <vector>

template <class Item>
class SettingItemList {
public:
    // Appends the item (not owned) and its default copy.
    void Register(Item* item) {
        items_.push_back(item);
        defaults_.push_back(item->MakeDefaultCopy());
    }

    const std::vector<Item*>& Items() const { return items_; }
    const std::vector<std::unique_ptr<Item>>& Defaults() const { return defaults_; }
    int GetSize() const { return static_cast<int>(items_.size()); }

private:
    std::vector<Item*> items_;
    std::vector<std::unique_ptr<Item>> defaults_;
};
