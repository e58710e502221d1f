#include "platform/gtk/detail/AlsaErrorRoute.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/NoticeLog.h"

namespace plat::detail {
namespace {

// ALSA's own declarations; its headers are not needed for two names.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

// The line ALSA itself would print, as a notice.
void LogAlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::string text = "sound: ALSA lib " + std::string(file ? file : "") + ":" + std::to_string(line) + ":(" +
                       (function ? function : "") + ") " + message;
    if (error != 0) text += std::string(": ") + std::strerror(error < 0 ? -error : error);
    LogNotice(text);
}

}  // namespace

void RouteAlsaErrorsToNotices() {
    [[maybe_unused]] static const bool routed = [] {
        // Kept loaded: the event-sound library's ALSA driver shares this
        // copy of the library, and with it the handler.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        const auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&LogAlsaError) == 0;
    }();
}

}  // namespace plat::detail
