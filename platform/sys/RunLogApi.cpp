/*
 * Passes log lines to a writer held in an atomic pointer.
 */
#include "platform/sys/RunLogApi.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<RunLogWriter> g_runLogWriter{nullptr};

}  // namespace

void SetRunLogWriter(RunLogWriter writer) { g_runLogWriter = writer; }

bool WriteRunLogLine(const char* text) {
    // Loaded once, so test and call use the same pointer.
    const RunLogWriter writer = g_runLogWriter.load();
    if (writer) writer(text);
    return writer != nullptr;
}

}  // namespace plat
