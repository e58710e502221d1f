#include "platform/sys/NoticeLog.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/base/GbkText.h"
#include "platform/sys/RunLogApi.h"

namespace plat {
namespace {

struct InstalledSink {
    std::mutex lock;
    NoticeSink sink;
};

InstalledSink& TheNoticeSink() {
    // Never destroyed: threads ending at exit may still log.
    static auto* installed = new InstalledSink;
    return *installed;
}

}  // namespace

NoticeSink SetNoticeSink(NoticeSink sink) {
    auto& installed = TheNoticeSink();
    std::lock_guard guard(installed.lock);
    return std::exchange(installed.sink, std::move(sink));
}

void LogNotice(std::string_view text) {
    NoticeSink sink;
    {
        auto& installed = TheNoticeSink();
        std::lock_guard guard(installed.lock);
        sink = installed.sink;
    }
    if (sink) {
        sink(text);
        return;
    }
    // The program keeps its notices in its run log: nothing it does in
    // normal use writes to the terminal it was started from.
    if (WriteRunLogLine(std::string(text).c_str())) return;
    const std::string line = "jolenstar: " + GbkToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace plat
