/*
 * Plays one file sound at a time, looping if asked, with theme event sounds beside it, through
 * functions looked up in libcanberra at run time. The public methods take lock_, and the playing
 * ones open the context on first use. Each new file sound gets a fresh id in fileId_, so late news
 * of an older one can be told apart. When a round ends, the library calls RoundEnded, which posts
 * the check and the possible next round to our thread.
 */
#include "platform/gtk/detail/CanberraSound.h"

#include <dlfcn.h>

#include "platform/gtk/detail/AlsaErrorRoute.h"
#include "platform/sys/NoticeLog.h"

#include <canberra.h>

namespace plat::detail {
namespace {

// Event sounds share one id, apart from the file sounds' ids.
constexpr std::uint32_t kEventSoundId = 0xFFFFFFFFu;

// The types come from the library's header through decltype, which evaluates nothing, so these
// uses need no linking against the library.
struct CanberraCalls {
    decltype(&ca_context_create) contextCreate = nullptr;
    decltype(&ca_context_destroy) contextDestroy = nullptr;
    decltype(&ca_context_play_full) playFull = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_proplist_create) proplistCreate = nullptr;
    decltype(&ca_proplist_sets) proplistSets = nullptr;
    decltype(&ca_proplist_destroy) proplistDestroy = nullptr;
};

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library is not installed.
const CanberraCalls* LoadCanberra() {
    static const CanberraCalls* calls = []() -> const CanberraCalls* {
        // Kept loaded for the rest of the process.
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        auto* loaded = new CanberraCalls;
        const bool complete = Resolve(library, "ca_context_create", loaded->contextCreate) &&
                              Resolve(library, "ca_context_destroy", loaded->contextDestroy) &&
                              Resolve(library, "ca_context_play_full", loaded->playFull) &&
                              Resolve(library, "ca_context_cancel", loaded->cancel) &&
                              Resolve(library, "ca_proplist_create", loaded->proplistCreate) &&
                              Resolve(library, "ca_proplist_sets", loaded->proplistSets) &&
                              Resolve(library, "ca_proplist_destroy", loaded->proplistDestroy);
        // A library lacking even one of these functions counts as absent, so callers need not test
        // single pointers.
        return complete ? loaded : nullptr;
    }();
    return calls;
}

// Plays one sound described by a property; the library's error code.
int PlayWith(ca_context* context, std::uint32_t id, const char* property, const char* value,
             ca_finish_callback_t ended, void* self) {
    // Callers hold a context, which exists only once the library was loaded, so this is not null.
    const CanberraCalls& ca = *LoadCanberra();
    ca_proplist* properties = nullptr;
    if (ca.proplistCreate(&properties) != CA_SUCCESS) return CA_ERROR_OOM;
    ca.proplistSets(properties, property, value);
    const int error = ca.playFull(context, id, properties, ended, self);
    ca.proplistDestroy(properties);
    return error;
}

}  // namespace

CanberraSound::~CanberraSound() {
    // Ends the library's playing threads, so no round ends after this.
    if (context_) LoadCanberra()->contextDestroy(context_);
}

ca_context* CanberraSound::Context() {
    if (opened_) return context_;
    // Set before trying, so a failure is remembered: later calls return null at once and the
    // notice is logged once.
    opened_ = true;
    // Comes before the context is created, so that errors ALSA reports from then on already find
    // the handler.
    RouteAlsaErrorsToNotices();
    const CanberraCalls* ca = LoadCanberra();
    if (!ca) {
        LogNotice("sound: libcanberra is not installed, sounds stay silent");
    } else if (ca->contextCreate(&context_) != CA_SUCCESS) {
        context_ = nullptr;
    }
    return context_;
}

bool CanberraSound::PlayFile(const std::filesystem::path& file, bool loop) {
    std::lock_guard guard(lock_);
    ca_context* context = Context();
    if (!context) return false;
    if (fileId_) LoadCanberra()->cancel(context, fileId_);
    // Ids count up from 1, as 0 stands for no sound. If sound 1 is looping when another file
    // comes, 1 is cancelled and 2 becomes current; a round of 1 already posted then finds 2 and
    // starts nothing.
    fileId_ = ++lastId_;
    file_ = file;
    loop_ = loop;
    return StartRound();
}

bool CanberraSound::StartRound() {
    const int error = PlayWith(context_, fileId_, CA_PROP_MEDIA_FILENAME, file_.c_str(), &RoundEnded, this);
    if (error == CA_SUCCESS) return true;
    // A failed start ends the sound, and for a later round of a loop also the loop.
    fileId_ = 0;
    return false;
}

void CanberraSound::Stop() {
    std::lock_guard guard(lock_);
    if (context_ && fileId_) LoadCanberra()->cancel(context_, fileId_);
    fileId_ = 0;
}

bool CanberraSound::PlayEvent(const char* eventId) {
    std::lock_guard guard(lock_);
    ca_context* context = Context();
    return context && PlayWith(context, kEventSoundId, CA_PROP_EVENT_ID, eventId, nullptr, nullptr) == CA_SUCCESS;
}

void CanberraSound::RoundEnded(ca_context*, std::uint32_t id, int error, void* self) {
    // A cancelled or failed round ends the sound; a finished one of a
    // looping sound starts the next, unless another sound came meanwhile.
    if (error != CA_SUCCESS) return;
    auto* sound = static_cast<CanberraSound*>(self);
    // The lock is taken in the posted function, not in the callback itself, so the library's
    // thread never waits for it here.
    sound->post_([sound, id] {
        std::lock_guard guard(sound->lock_);
        if (sound->fileId_ == id && sound->loop_) sound->StartRound();
    });
}

}  // namespace plat::detail
