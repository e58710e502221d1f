/*
 * Keeps one clipboard entry per format, shared by all threads under one lock. A program thread
 * calls Open, then Empty, Set or Get, then Close; these check that the calling thread is the one
 * that opened it. Close exports changed contents to the backend, while contents from the display
 * come in through ReplaceFromDisplay, at once or, if the clipboard is open, at Close.
 */
#include "platform/win/Clipboard.h"

#include <algorithm>

#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/detail/ClipboardFormats.h"

namespace plat {

Clipboard& Clipboard::Instance() {
    static auto* clipboard = new Clipboard;
    return *clipboard;
}

// Reads openThread_, so the caller holds lock_.
bool Clipboard::OpenedByCaller() const { return openThread_ != 0 && openThread_ == GetCurrentThreadId(); }

// Returns entries_.size() when the format is absent; callers compare against that.
std::size_t Clipboard::IndexOf(UINT format) const {
    const auto matches = [&](const Entry& entry) { return entry.format == format; };
    return static_cast<std::size_t>(std::find_if(entries_.begin(), entries_.end(), matches) - entries_.begin());
}

void Clipboard::FreeAll() {
    for (const Entry& entry : entries_) detail::FreeClipboardData(entry.format, entry.handle);
    entries_.clear();
}

bool Clipboard::ReplaceFromDisplay(const ClipboardContents& contents, std::optional<std::uint64_t> seen) {
    std::lock_guard guard(lock_);
    // A caller that saw sequence 4 is refused once a program change has made it 5, so older
    // contents do not replace newer ones.
    if (seen && *seen != sequence_) return false;
    if (openThread_ != 0) {
        // A later call overwrites this one, so only the latest contents wait for Close.
        pending_ = contents;
        return true;
    }
    Import(contents);
    return true;
}

std::uint64_t Clipboard::Sequence() const {
    std::lock_guard guard(lock_);
    return sequence_;
}

// Runs under lock_. The new list is complete before the old handles are freed, and neither
// sequence_ nor the backend is touched, so display contents are not echoed back.
void Clipboard::Import(const ClipboardContents& contents) {
    std::vector<Entry> imported;
    for (const ClipboardItem& item : contents) {
        const auto data = detail::ImportClipboardItem(item);
        if (!data) continue;
        const bool known = std::any_of(imported.begin(), imported.end(),
                                       [&](const Entry& entry) { return entry.format == data->first; });
        // The first item of a format wins; the handle made for a repeat is freed, as no entry will
        // own it.
        if (known) {
            detail::FreeClipboardData(data->first, data->second);
        } else {
            imported.push_back({data->first, data->second});
        }
    }
    FreeAll();
    entries_ = std::move(imported);
    owner_ = HWND();
}

bool Clipboard::Open(HWND owner) {
    std::lock_guard guard(lock_);
    // The thread that has it open may open it again, which just replaces the window.
    if (openThread_ != 0 && !OpenedByCaller()) return false;
    openThread_ = GetCurrentThreadId();
    openWindow_ = owner;
    return true;
}

bool Clipboard::Close() {
    ClipboardContents offered;
    {
        std::lock_guard guard(lock_);
        if (!OpenedByCaller()) return false;
        openThread_ = 0;
        openWindow_ = HWND();
        auto pending = std::exchange(pending_, std::nullopt);
        // Without a program change, waiting display contents are imported now; with one, they are
        // dropped and the program's contents win.
        if (!std::exchange(changed_, false)) {
            if (pending) Import(*pending);
            return true;
        }
        ++sequence_;
        for (const Entry& entry : entries_) {
            if (auto item = detail::ExportClipboardData(entry.format, entry.handle)) offered.push_back(std::move(*item));
        }
    }
    // Called after the guard is gone, so a backend that uses Clipboard meanwhile does not meet a
    // lock held here.
    Backend::Current()->ClipboardChanged(offered);
    return true;
}

bool Clipboard::Empty() {
    std::lock_guard guard(lock_);
    if (!OpenedByCaller()) return false;
    FreeAll();
    // Ownership goes to the window given to Open, which may be null.
    owner_ = openWindow_;
    changed_ = true;
    return true;
}

bool Clipboard::Set(UINT format, DWORD handle) {
    std::lock_guard guard(lock_);
    if (!OpenedByCaller() || format == 0 || handle == 0) return false;
    const std::size_t index = IndexOf(format);
    if (index == entries_.size()) {
        entries_.push_back({format, handle});
    } else if (entries_[index].handle != handle) {
        detail::FreeClipboardData(format, entries_[index].handle);
        entries_[index].handle = handle;
    }
    changed_ = true;
    return true;
}

DWORD Clipboard::Get(UINT format) const {
    std::lock_guard guard(lock_);
    const std::size_t index = IndexOf(format);
    // The entry keeps the handle, which is freed when the format is replaced or the clipboard
    // emptied.
    return OpenedByCaller() && index < entries_.size() ? entries_[index].handle : 0;
}

bool Clipboard::Has(UINT format) const {
    std::lock_guard guard(lock_);
    return IndexOf(format) < entries_.size();
}

int Clipboard::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

UINT Clipboard::FormatAfter(UINT format) const {
    std::lock_guard guard(lock_);
    if (format == 0) return entries_.empty() ? 0 : entries_.front().format;
    // An unknown format gives size + 1 here, so the walk ends with 0, just as after the last
    // entry.
    const std::size_t next = IndexOf(format) + 1;
    return next < entries_.size() ? entries_[next].format : 0;
}

HWND Clipboard::Owner() const {
    std::lock_guard guard(lock_);
    return owner_;
}

HWND Clipboard::OpenWindow() const {
    std::lock_guard guard(lock_);
    return openThread_ ? openWindow_ : HWND();
}

}  // namespace plat
