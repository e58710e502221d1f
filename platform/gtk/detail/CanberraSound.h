#pragma once
// Sounds through libcanberra, the desktop's event-sound library: it
// decodes wave (and Vorbis) files, plays the sound theme's event sounds
// and goes to whatever sound server or device the desktop has. The library
// is loaded when the first sound plays, so a machine without it (or
// without any sound device) runs silently, with a notice.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

typedef struct ca_context ca_context;

namespace plat::detail {

class CanberraSound {
public:
    // Runs a function on a thread of ours: a looping sound's next round is
    // started there, not on the library's own thread.
    using Post = std::function<void(std::function<void()>)>;

    explicit CanberraSound(Post post) : post_(std::move(post)) {}
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;
    // Stops every sound; a round posted before must not run after it.
    ~CanberraSound();

    // Stops the file sound playing and plays this one; false when it
    // cannot be played.
    bool PlayFile(const std::filesystem::path& file, bool loop);
    void Stop();
    // A sound of the theme ("bell", "dialog-warning"...).
    bool PlayEvent(const char* eventId);

private:
    // Null when the library or its context cannot be had.
    ca_context* Context();
    // Expects the lock.
    bool StartRound();
    static void RoundEnded(ca_context* context, std::uint32_t id, int error, void* self);

    Post post_;
    std::mutex lock_;
    bool opened_ = false;
    ca_context* context_ = nullptr;
    // The file sound playing: its canberra id (0: none), file and loop.
    std::uint32_t fileId_ = 0;
    std::uint32_t lastId_ = 0;
    std::filesystem::path file_;
    bool loop_ = false;
};

}  // namespace plat::detail
