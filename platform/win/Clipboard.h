#pragma once
// The process's clipboard (ClipboardApi.h): who has it open, who owns it,
// and the data by format in the order it was set. Thread safe.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/win/ClipboardContents.h"

namespace plat {

class Clipboard {
public:
    static Clipboard& Instance();

    // Another program's contents replace the program's (from a backend's
    // display thread; never waits for the program). A display that began
    // reading them at Sequence() `seen` loses to whatever the program set
    // since (false); while the program has the clipboard open they wait
    // until it closes it without changing it.
    bool ReplaceFromDisplay(const ClipboardContents& contents, std::optional<std::uint64_t> seen = std::nullopt);
    // Counts the program's changes.
    std::uint64_t Sequence() const;

    bool Open(HWND owner);
    // Offers changed contents to other programs through the backend.
    bool Close();
    bool Empty();
    // Takes ownership of the data; false when not open by the caller.
    bool Set(UINT format, DWORD handle);
    // 0 when missing or not open by the caller.
    DWORD Get(UINT format) const;
    bool Has(UINT format) const;
    int Count() const;
    UINT FormatAfter(UINT format) const;
    HWND Owner() const;
    HWND OpenWindow() const;

private:
    struct Entry {
        UINT format;
        DWORD handle;
    };

    // The lock is held by the caller.
    bool OpenedByCaller() const;
    void FreeAll();
    void Import(const ClipboardContents& contents);
    // Where the format's entry is; entries_.size() when missing.
    std::size_t IndexOf(UINT format) const;

    mutable std::mutex lock_;
    DWORD openThread_ = 0;
    HWND openWindow_;
    HWND owner_;
    bool changed_ = false;
    std::uint64_t sequence_ = 0;
    std::optional<ClipboardContents> pending_;
    std::vector<Entry> entries_;
};

}  // namespace plat
