#pragma once
// The desktop services of a real desktop (X11), next to the GTK backend
// and on its display thread: sounds through libcanberra, hot keys as key
// grabs on the root window, tray icons as GTK status icons, the screen
// read from the root window, other programs' windows through the window
// manager, links and files opened through GIO's default applications
// (which also say whether a file type has one).

#include <memory>

#include "platform/win/Desktop.h"

namespace plat {

namespace detail {
class CanberraSound;
class DisplayThread;
class GtkDisplay;
}  // namespace detail

class GtkDesktop : public Desktop {
public:
    // The desktop of GtkBackend::Connect()'s display; null without one.
    static std::shared_ptr<GtkDesktop> Connect();
    ~GtkDesktop() override;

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
    GtkDesktop(detail::DisplayThread* thread, detail::GtkDisplay* display);

    detail::DisplayThread* thread_;
    detail::GtkDisplay* display_;
    std::unique_ptr<detail::CanberraSound> sound_;
};

}  // namespace plat
