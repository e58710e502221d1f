#pragma once
// The sound library's errors in the notices: ALSA, which the event-sound
// library plays through, writes every error (no sound card, no default
// device) to standard error unless a program gives it a handler.

namespace plat::detail {

// Once per process, before the first sound; nothing when ALSA is not
// installed.
void RouteAlsaErrorsToNotices();

}  // namespace plat::detail
