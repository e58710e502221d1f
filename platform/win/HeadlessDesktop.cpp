/*
 * Answers desktop requests from settings made beforehand and logs each request as text. An
 * override first logs through Record, then, if it has an answer to look up or state to change,
 * takes lock_ again for that. Grabbing a hot key or showing a tray icon adds it to a set and
 * releasing or removing it takes it out; PressHotKey and ClickTrayIcon deliver only what is in
 * those sets. Delivery leaves this class, so it happens after the lock is released.
 */
#include "platform/win/HeadlessDesktop.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/CRect.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/HotKeyApi.h"
#include "platform/win/NotifyIconApi.h"

namespace plat {
namespace {

std::string DesktopHex(DWORD value) {
    // The longest result, 0x with eight digits and the terminator, takes 11 of the 16 bytes. The
    // value 48 becomes 0x30, without leading zeros.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

std::string LowerAscii(std::string text) {
    // Only A to Z change, by adding 32 ('A' 65 becomes 'a' 97), whatever the locale. Setters and
    // lookups share this function, so their keys agree.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// The name's extension with its dot, in lower case; empty without one.
std::string LowerExtension(std::string_view fileName) {
    // The last dot decides: "a.tar.GZ" gives ".gz", and a name ending in a dot gives just ".".
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string() : LowerAscii(std::string(fileName.substr(dot)));
}

// Returns a surface as large as the area asked for, even where the area reaches past the screen;
// pixels off the screen stay as Surface::Create left them.
std::shared_ptr<Surface> CutOut(const Surface& screen, const CRect& area) {
    auto part = Surface::Create(area.Width(), area.Height());
    if (!part) return part;
    const CRect inside = area & CRect(screen.Bounds());
    for (int y = inside.top; y < inside.bottom; ++y) {
        // Source columns count from the screen's edge, target columns from the area's. For area
        // {-10, 0, 30, 20} on a larger screen, inside.left is 0, so 30 pixels per row land from
        // column 10 on.
        std::copy_n(screen.Row(y) + inside.left, inside.Width(), part->Row(y - area.top) + (inside.left - area.left));
    }
    return part;
}

}  // namespace

std::vector<std::string> HeadlessDesktop::Calls() const {
    std::lock_guard guard(lock_);
    return calls_;
}

void HeadlessDesktop::ClearCalls() {
    std::lock_guard guard(lock_);
    calls_.clear();
}

void HeadlessDesktop::SetSoundWorks(bool works) {
    std::lock_guard guard(lock_);
    soundWorks_ = works;
}

void HeadlessDesktop::SetOpenerWorks(bool works) {
    std::lock_guard guard(lock_);
    openerWorks_ = works;
}

void HeadlessDesktop::HoldHotKeyElsewhere(UINT modifiers, UINT vk) {
    std::lock_guard guard(lock_);
    heldElsewhere_.insert({modifiers, vk});
}

void HeadlessDesktop::SetScreen(std::shared_ptr<Surface> screen) {
    std::lock_guard guard(lock_);
    // The surface is shared, not copied, so later drawing into it shows in later grabs. Null makes
    // the next GrabScreen create a default screen.
    screen_ = std::move(screen);
}

void HeadlessDesktop::SetFileTypeIcon(const std::string& extension, std::uint32_t rgba) {
    std::lock_guard guard(lock_);
    // The key keeps its dot, as LowerExtension returns it; "txt" without the dot would match no
    // file name.
    fileTypeIcons_[LowerAscii(extension)] = rgba;
}

void HeadlessDesktop::SetDefaultApplication(const std::string& extension) {
    std::lock_guard guard(lock_);
    defaultApplications_.insert(LowerAscii(extension));
}

void HeadlessDesktop::AddProcessWindow(DWORD processId) {
    std::lock_guard guard(lock_);
    processWindows_.insert(processId);
}

bool HeadlessDesktop::PressHotKey(UINT modifiers, UINT vk) {
    {
        std::lock_guard guard(lock_);
        // Modifiers and key must both equal a grabbed pair. The lock ends with this block, so a
        // handler run by the delivery can call ReleaseHotKey or another method here without
        // deadlock.
        if (!grabbed_.count({modifiers, vk})) return false;
    }
    return DeliverHotKey(modifiers, vk);
}

bool HeadlessDesktop::ClickTrayIcon(HWND hwnd, UINT id, UINT mouseMessage) {
    {
        std::lock_guard guard(lock_);
        if (!trayIcons_.count({hwnd, id})) return false;
    }
    return DeliverTrayMouse(hwnd, id, mouseMessage);
}

void HeadlessDesktop::Record(std::string line) {
    std::lock_guard guard(lock_);
    calls_.push_back(std::move(line));
}

bool HeadlessDesktop::PlaySoundFile(const std::filesystem::path& file, bool loop) {
    // Record locks for itself, and std::mutex is not recursive, so it must run before the guard
    // below is taken. The line is logged even when the answer is false.
    Record("PlaySound " + file.string() + (loop ? " loop" : " once"));
    std::lock_guard guard(lock_);
    return soundWorks_;
}

void HeadlessDesktop::StopSounds() { Record("StopSounds"); }

bool HeadlessDesktop::Beep(UINT type) {
    Record("Beep " + DesktopHex(type));
    std::lock_guard guard(lock_);
    return soundWorks_;
}

bool HeadlessDesktop::GrabHotKey(UINT modifiers, UINT vk) {
    Record("GrabHotKey " + DesktopHex(modifiers) + " " + DesktopHex(vk));
    std::lock_guard guard(lock_);
    // Only a combination held elsewhere is refused. Grabbing one already held here succeeds again
    // and leaves the set unchanged, so a single release ends it.
    if (heldElsewhere_.count({modifiers, vk})) return false;
    grabbed_.insert({modifiers, vk});
    return true;
}

void HeadlessDesktop::ReleaseHotKey(UINT modifiers, UINT vk) {
    Record("ReleaseHotKey " + DesktopHex(modifiers) + " " + DesktopHex(vk));
    std::lock_guard guard(lock_);
    grabbed_.erase({modifiers, vk});
}

bool HeadlessDesktop::ShowTrayIcon(HWND hwnd, UINT id, HICON icon, std::string_view tip) {
    Record("ShowTrayIcon " + DesktopHex(hwnd.value) + " " + DesktopHex(id) + " " + DesktopHex(icon.value) + " " +
           std::string(tip));
    std::lock_guard guard(lock_);
    // The set holds only window and id. Showing the same icon again with a new picture or tip
    // changes nothing here; the change appears only in the log.
    trayIcons_.insert({hwnd, id});
    return true;
}

void HeadlessDesktop::RemoveTrayIcon(HWND hwnd, UINT id) {
    Record("RemoveTrayIcon " + DesktopHex(hwnd.value) + " " + DesktopHex(id));
    std::lock_guard guard(lock_);
    trayIcons_.erase({hwnd, id});
}

std::shared_ptr<Surface> HeadlessDesktop::GrabScreen(const RECT& area) {
    Record("GrabScreen " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
           std::to_string(area.right) + " " + std::to_string(area.bottom));
    std::lock_guard guard(lock_);
    // The default screen is made at the first grab and then kept, so a later change of ScreenSize
    // does not resize it.
    if (!screen_) {
        const SIZE size = ScreenSize();
        screen_ = Surface::Create(size.cx, size.cy);
    }
    return screen_ ? CutOut(*screen_, CRect(area)) : nullptr;
}

bool HeadlessDesktop::ActivateProcess(DWORD processId) {
    Record("ActivateProcess " + std::to_string(processId));
    std::lock_guard guard(lock_);
    return processWindows_.count(processId) != 0;
}

bool HeadlessDesktop::OpenUri(std::string_view uri) {
    Record("OpenUri " + std::string(uri));
    std::lock_guard guard(lock_);
    return openerWorks_;
}

std::vector<std::uint8_t> HeadlessDesktop::FileTypeIcon(std::string_view fileName, int size) {
    Record("FileTypeIcon " + std::string(fileName) + " " + std::to_string(size));
    const std::string extension = LowerExtension(fileName);
    // Turning away sizes of zero or less here also keeps a negative size from becoming a huge
    // unsigned number in the reserve below.
    if (extension.empty() || size <= 0) return {};
    std::lock_guard guard(lock_);
    const auto found = fileTypeIcons_.find(extension);
    if (found == fileTypeIcons_.end()) return {};
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * size * 4);
    for (int i = 0; i < size * size; ++i) {
        // Shifting writes the highest byte first on any machine: 0x11223344 gives 0x11, 0x22,
        // 0x33, 0x44 for every pixel, so red leads and alpha comes last.
        for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<std::uint8_t>(found->second >> shift));
    }
    return pixels;
}

bool HeadlessDesktop::HasDefaultApplication(std::string_view fileName) {
    Record("DefaultApplication " + std::string(fileName));
    const std::string extension = LowerExtension(fileName);
    std::lock_guard guard(lock_);
    return !extension.empty() && defaultApplications_.count(extension) != 0;
}

}  // namespace plat
