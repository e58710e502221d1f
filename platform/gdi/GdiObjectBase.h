#pragma once
// The base of the objects behind GDI handles (pens, brushes, bitmaps,
// regions, palettes, fonts). Objects live in the GdiObjectTable; a device
// context holds the objects selected into it, so one that is deleted while
// a worker thread still draws with it stays valid until deselected.

#include <atomic>
#include <cstring>

#include "platform/base/WinTypes.h"

namespace plat {

class GdiObjectBase {
public:
    GdiObjectBase() = default;
    GdiObjectBase(const GdiObjectBase&) = delete;
    GdiObjectBase& operator=(const GdiObjectBase&) = delete;
    virtual ~GdiObjectBase() = default;

    // OBJ_PEN, OBJ_BRUSH...
    virtual UINT Type() const = 0;
    // GetObject: writes the object's description into `out` and returns
    // the bytes written, or the size needed when `out` is null; 0 when the
    // buffer is too small or the object has no description.
    virtual int Describe(int size, void* out) const = 0;

    DWORD Handle() const { return handle_; }
    bool IsStock() const { return stock_; }

    // Selections into device contexts (current or saved states); a
    // selected object cannot be deleted.
    void AddSelection() { selections_.fetch_add(1, std::memory_order_relaxed); }
    void RemoveSelection() { selections_.fetch_sub(1, std::memory_order_acq_rel); }
    bool IsSelected() const { return selections_.load(std::memory_order_acquire) > 0; }

protected:
    template <class T>
    static int DescribeAs(const T& value, int size, void* out) {
        if (out == nullptr) return static_cast<int>(sizeof(T));
        if (size < static_cast<int>(sizeof(T))) return 0;
        std::memcpy(out, &value, sizeof(T));
        return static_cast<int>(sizeof(T));
    }

private:
    friend class GdiObjectTable;
    DWORD handle_ = 0;
    bool stock_ = false;
    std::atomic<int> selections_{0};
};

}  // namespace plat
