#pragma once
// Notices of the platform layer: what it refused or could not do for the
// program (a sound without a device, a link of a refused kind, a missing
// help file). They go to the sink a test installs; without one, to the run
// log (RunLogApi.h), and to standard error only while no run log writer is
// installed.

#include <functional>
#include <string_view>

namespace plat {

// One notice per call, GBK text.
using NoticeSink = std::function<void(std::string_view text)>;

// Installs a sink and returns the one before; null restores standard error.
NoticeSink SetNoticeSink(NoticeSink sink);
void LogNotice(std::string_view text);

}  // namespace plat
