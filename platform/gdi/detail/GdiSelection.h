#pragma once
// A device context's hold on a selected object: counts as a selection for
// as long as it lives, so the object cannot be deleted under the DC.

#include <memory>
#include <utility>

namespace plat::detail {

template <class T>
class GdiSelection {
public:
    // The object's selection was already counted (a claimed bitmap).
    struct Adopt {};

    GdiSelection() = default;
    explicit GdiSelection(std::shared_ptr<T> object) : object_(std::move(object)) {
        if (object_) object_->AddSelection();
    }
    GdiSelection(std::shared_ptr<T> object, Adopt) : object_(std::move(object)) {}
    GdiSelection(const GdiSelection& other) : GdiSelection(other.object_) {}
    GdiSelection& operator=(const GdiSelection& other) {
        GdiSelection copy(other);
        std::swap(object_, copy.object_);
        return *this;
    }
    ~GdiSelection() {
        if (object_) object_->RemoveSelection();
    }

    T* get() const { return object_.get(); }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    const std::shared_ptr<T>& Shared() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    std::shared_ptr<T> object_;
};

}  // namespace plat::detail
