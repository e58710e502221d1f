/*
 * Hands the program's desktop requests to the display thread. Requests whose result the caller
 * needs go through Call, which also gets a fallback value; those without one go through Post. The
 * lambdas own copies of their strings and pictures, because they run outside the caller's own
 * code. Sounds are the exception: they go straight to sound_, which uses the display thread just
 * for the work it posts there.
 */
#include "platform/gtk/GtkDesktop.h"

#include "platform/base/GbkText.h"
#include "platform/gdi/Surface.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/detail/CanberraSound.h"
#include "platform/gtk/detail/CursorImage.h"
#include "platform/gtk/detail/DisplayThread.h"
#include "platform/gtk/detail/FileTypeIcons.h"
#include "platform/gtk/detail/GtkDisplay.h"
#include "platform/gtk/detail/ProcessWindows.h"
#include "platform/gtk/detail/ScreenGrab.h"
#include "platform/win/SoundApi.h"

#include <gio/gio.h>

namespace plat {
namespace {

// The sound theme's event for a MessageBeep type.
const char* BeepEvent(UINT type) {
    switch (type) {
        case MB_ICONHAND: return "dialog-error";
        case MB_ICONQUESTION: return "dialog-question";
        case MB_ICONEXCLAMATION: return "dialog-warning";
        case MB_ICONASTERISK: return "dialog-information";
        default: return "bell";
    }
}

bool LaunchDefaultFor(const std::string& uri) {
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    // GIO allocates the error on failure and leaves it to the caller; only the success flag goes
    // back.
    if (error) g_error_free(error);
    return launched;
}

// A name the shared MIME database cannot place has no application, even
// where the desktop opens unknown files with something.
bool HasDefaultFor(const std::string& utf8Name) {
    // No file data is given, so the guess rests on the name alone and the file need not exist:
    // "notes.txt" is placed by its extension.
    gchar* type = g_content_type_guess(utf8Name.c_str(), nullptr, 0, nullptr);
    GAppInfo* application =
        type != nullptr && !g_content_type_is_unknown(type) ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
    // Released after the lookup that reads it, and whether or not an application was found.
    g_free(type);
    if (application == nullptr) return false;
    g_object_unref(application);
    return true;
}

}  // namespace

std::shared_ptr<GtkDesktop> GtkDesktop::Connect() {
    // Never destroyed, like the display it serves.
    static auto* connected = [] {
        // Runs once per process, so a first attempt without a display leaves the answer null for
        // good.
        auto backend = GtkBackend::Connect();
        return new std::shared_ptr<GtkDesktop>(backend ? new GtkDesktop(backend->thread_, backend->display_) : nullptr);
    }();
    return *connected;
}

// The sound object gets a function that posts to the display thread. It captures the thread
// pointer and not this desktop.
GtkDesktop::GtkDesktop(detail::DisplayThread* thread, detail::GtkDisplay* display)
    : thread_(thread),
      display_(display),
      sound_(std::make_unique<detail::CanberraSound>([thread](std::function<void()> f) { thread->Post(std::move(f)); })) {}

GtkDesktop::~GtkDesktop() = default;

bool GtkDesktop::PlaySoundFile(const std::filesystem::path& file, bool loop) { return sound_->PlayFile(file, loop); }

void GtkDesktop::StopSounds() { sound_->Stop(); }

bool GtkDesktop::Beep(UINT type) {
    // A theme without the type's sound still has the bell.
    return sound_->PlayEvent(BeepEvent(type)) || sound_->PlayEvent("bell");
}

bool GtkDesktop::GrabHotKey(UINT modifiers, UINT vk) {
    return thread_->Call<bool>([display = display_, modifiers, vk] { return display->HotKeys().Grab(modifiers, vk); },
                               false);
}

void GtkDesktop::ReleaseHotKey(UINT modifiers, UINT vk) {
    thread_->Post([display = display_, modifiers, vk] { display->HotKeys().Release(modifiers, vk); });
}

bool GtkDesktop::ShowTrayIcon(HWND hwnd, UINT id, HICON icon, std::string_view tip) {
    // The icon's pixels and the GBK tip are converted in the captures, on the caller's thread, so
    // the display thread receives finished copies and the caller's tip text may go away once this
    // returns.
    thread_->Post([display = display_, hwnd, id, picture = detail::CursorImage::Of(icon), utf8 = GbkToUtf8(tip)] {
        display->Trays().Show(hwnd, id, picture, utf8);
    });
    // True means that the request was posted, not that the icon is showing yet.
    return true;
}

void GtkDesktop::RemoveTrayIcon(HWND hwnd, UINT id) {
    thread_->Post([display = display_, hwnd, id] { display->Trays().Remove(hwnd, id); });
}

std::shared_ptr<Surface> GtkDesktop::GrabScreen(const RECT& area) {
    return thread_->Call<std::shared_ptr<Surface>>([area] { return detail::ScreenGrab::Read(area); }, nullptr);
}

bool GtkDesktop::ActivateProcess(DWORD processId) {
    return thread_->Call<bool>([processId] { return detail::ProcessWindows::Activate(processId); }, false);
}

bool GtkDesktop::OpenUri(std::string_view uri) {
    return thread_->Call<bool>([text = std::string(uri)] { return LaunchDefaultFor(text); }, false);
}

std::vector<std::uint8_t> GtkDesktop::FileTypeIcon(std::string_view fileName, int size) {
    return thread_->Call<std::vector<std::uint8_t>>(
        [name = std::string(fileName), size] { return detail::FileTypeIcons::Read(name, size); }, {});
}

bool GtkDesktop::HasDefaultApplication(std::string_view fileName) {
    return thread_->Call<bool>([name = std::string(fileName)] { return HasDefaultFor(name); }, false);
}

}  // namespace plat
