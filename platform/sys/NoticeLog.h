#pragma once
// Notices of the platform layer: what it refused or could not do for the
// program (a sound without a device, a link of a refused kind, a missing
// help file). They go to the sink the program installs (its run log);
// without one, to standard error.

#include <functional>
#include <string_view>

namespace plat {

// One notice per call, GBK text.
using NoticeSink = std::function<void(std::string_view text)>;

// Installs a sink and returns the one before; null restores standard error.
NoticeSink SetNoticeSink(NoticeSink sink);
void LogNotice(std::string_view text);

}  // namespace plat
