#include "platform/sys/RunLogApi.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<RunLogWriter> g_runLogWriter{nullptr};

}  // namespace

void SetRunLogWriter(RunLogWriter writer) { g_runLogWriter = writer; }

void WriteRunLogLine(const char* text) {
    if (const RunLogWriter writer = g_runLogWriter.load()) writer(text);
}

}  // namespace plat
