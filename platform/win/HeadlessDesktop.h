#pragma once
// The desktop without a display, for tests and snapshots: every call is
// recorded as a line of text with its arguments, and a test sets what the
// desktop answers (keys other programs hold, the screen's picture, other
// programs' windows, whether sounds and the opener work) and plays the
// user at the desktop (a hot key pressed, a tray icon clicked).
//
// Record lines (hexadecimal numbers with 0x, texts as given):
//   PlaySound <file> once|loop       StopSounds        Beep <type>
//   GrabHotKey <modifiers> <vk>      ReleaseHotKey <modifiers> <vk>
//   ShowTrayIcon <hwnd> <id> <icon> <tip>    RemoveTrayIcon <hwnd> <id>
//   GrabScreen <left> <top> <right> <bottom>
//   ActivateProcess <id>             OpenUri <uri>
//   FileTypeIcon <name> <size>       DefaultApplication <name>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Desktop.h"

namespace plat {

class HeadlessDesktop : public Desktop {
public:
    std::vector<std::string> Calls() const;
    void ClearCalls();

    // What the desktop answers.
    void SetSoundWorks(bool works);
    void SetOpenerWorks(bool works);
    void HoldHotKeyElsewhere(UINT modifiers, UINT vk);
    // The screen's picture; by default a black screen of ScreenSize().
    void SetScreen(std::shared_ptr<Surface> screen);
    // A process with a visible titled window that ActivateProcess finds.
    void AddProcessWindow(DWORD processId);
    // The icon of files whose name ends in the extension (".txt"; case
    // aside), filled with one RGBA colour; other types have none.
    void SetFileTypeIcon(const std::string& extension, std::uint32_t rgba);
    // Files whose name ends in the extension (".txt"; case aside) have a
    // default application; other types have none.
    void SetDefaultApplication(const std::string& extension);

    // The user at the desktop: presses a key (delivered when the program
    // grabbed it) or clicks a tray icon that shows (a mouse message).
    bool PressHotKey(UINT modifiers, UINT vk);
    bool ClickTrayIcon(HWND hwnd, UINT id, UINT mouseMessage);

    bool PlaySoundFile(const std::filesystem::path& file, bool loop) override;
    void StopSounds() override;
    bool Beep(UINT type) override;
    bool GrabHotKey(UINT modifiers, UINT vk) override;
    void ReleaseHotKey(UINT modifiers, UINT vk) override;
    bool ShowTrayIcon(HWND hwnd, UINT id, HICON icon, std::string_view tip) override;
    void RemoveTrayIcon(HWND hwnd, UINT id) override;
    std::shared_ptr<Surface> GrabScreen(const RECT& area) override;
    bool ActivateProcess(DWORD processId) override;
    bool OpenUri(std::string_view uri) override;
    std::vector<std::uint8_t> FileTypeIcon(std::string_view fileName, int size) override;
    bool HasDefaultApplication(std::string_view fileName) override;

private:
    using Key = std::pair<UINT, UINT>;

    void Record(std::string line);

    mutable std::mutex lock_;
    std::vector<std::string> calls_;
    bool soundWorks_ = true;
    bool openerWorks_ = true;
    std::set<Key> heldElsewhere_;
    std::set<Key> grabbed_;
    std::set<std::pair<HWND, UINT>> trayIcons_;
    std::shared_ptr<Surface> screen_;
    std::set<DWORD> processWindows_;
    // By lower-case extension.
    std::map<std::string, std::uint32_t> fileTypeIcons_;
    std::set<std::string> defaultApplications_;
};

}  // namespace plat
