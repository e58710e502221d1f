#include "platform/sys/NoticeLog.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/base/GbkText.h"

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
    const std::string line = "jolenstar: " + GbkToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace plat
