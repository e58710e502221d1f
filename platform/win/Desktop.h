#pragma once
// What the program asks of the desktop beyond its own windows: sounds,
// global hot keys, tray icons, the screen's pixels, other programs'
// windows, the opener of links and files, the icons of file types and
// whether a type has an application. The calls of SoundApi.h, HotKeyApi.h,
// NotifyIconApi.h, ScreenCaptureApi.h, ProcessWindowApi.h and ShellApi.h
// check their arguments and keep the program's side (which window gets
// which hot key or tray message), then come here. Unlike a Backend's
// requests these return results, so a desktop with a display thread
// waits for it, boundedly, where a call needs an answer.
//
// Key presses and tray clicks come back through plat::DeliverHotKey and
// plat::DeliverTrayMouse.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class Surface;

class Desktop {
public:
    virtual ~Desktop() = default;

    // Plays a sound file (asynchronously, once or until stopped) in place
    // of the one playing; false when it cannot be played.
    virtual bool PlaySoundFile(const std::filesystem::path& file, bool loop) = 0;
    virtual void StopSounds() = 0;
    // The desktop's sound for a MessageBeep type.
    virtual bool Beep(UINT type) = 0;

    // Takes a key (MOD_ modifiers and a virtual key) for the program
    // whichever window has the keyboard; false when another program holds
    // it.
    virtual bool GrabHotKey(UINT modifiers, UINT vk) = 0;
    virtual void ReleaseHotKey(UINT modifiers, UINT vk) = 0;

    // Shows, or changes, the tray icon of (hwnd, id) with its tip (GBK);
    // a null icon shows an empty one.
    virtual bool ShowTrayIcon(HWND hwnd, UINT id, HICON icon, std::string_view tip) = 0;
    virtual void RemoveTrayIcon(HWND hwnd, UINT id) = 0;

    // The pixels the screen shows in `area` (screen coordinates, inside
    // the screen); null when they cannot be read.
    virtual std::shared_ptr<Surface> GrabScreen(const RECT& area) = 0;

    // Brings the first visible titled top-level window of another program's
    // process to the front (restoring it when minimised); false when it
    // has none.
    virtual bool ActivateProcess(DWORD processId) = 0;

    // Opens a URI (escaped ASCII) with the desktop's default application.
    virtual bool OpenUri(std::string_view uri) = 0;

    // The desktop's icon for files of the name's type (UTF-8; the type is
    // guessed from the name alone), `size` pixels square: non-premultiplied
    // RGBA bytes, row by row; empty when the desktop has none.
    virtual std::vector<std::uint8_t> FileTypeIcon(std::string_view fileName, int size) = 0;

    // Whether the desktop has a default application for files of the
    // name's type (UTF-8; guessed from the name alone): the one OpenUri
    // starts for such a file.
    virtual bool HasDefaultApplication(std::string_view fileName) = 0;

    // The desktop in use; a headless one until one is installed.
    static std::shared_ptr<Desktop> Current();
    static void Install(std::shared_ptr<Desktop> desktop);
};

}  // namespace plat
