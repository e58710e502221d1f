/*
 * Sends sound requests to the desktop: a null name stops the sounds, a regular file is played, and
 * a missing one falls back to a beep unless the flags forbid it.
 */
#include "platform/win/SoundApi.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/Desktop.h"

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
    auto desktop = plat::Desktop::Current();
    if (!sound) {
        desktop->StopSounds();
        return TRUE;
    }
    const std::filesystem::path file = plat::HostPath(sound);
    std::error_code error;
    // With the error code this does not throw, so a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::is_regular_file(file, error)) {
        // The notice names the file on disk: the program's own path means
        // nothing to whoever reads the terminal.
        const bool fallback = (flags & SND_NODEFAULT) == 0;
        plat::LogNotice("PlaySound: no sound file " + file.string() +
                        (fallback ? ", the desktop's sound plays instead" : ""));
        // The && binds before the ?:, so SND_NODEFAULT answers FALSE without calling Beep.
        return fallback && desktop->Beep(MB_OK) ? TRUE : FALSE;
    }
    if (!desktop->PlaySoundFile(file, (flags & SND_LOOP) != 0)) {
        plat::LogNotice(std::string("PlaySound: cannot play ") + sound);
        return FALSE;
    }
    return TRUE;
}

BOOL MessageBeep(UINT type) { return plat::Desktop::Current()->Beep(type) ? TRUE : FALSE; }
