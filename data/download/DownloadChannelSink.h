#pragma once
// How a download window hears its private channels: the window hands the
// reports that are not its answers to its manager, which hands each report
// of a channel to the window's OnChannelEvent. Beside it the
// status text every such window shows for a refused connection.

#include "comm/CommNotifySink.h"
#include "platform/base/CString.h"

template <class Owner>
class DownloadChannelSink : public CommNotifySink {
public:
    explicit DownloadChannelSink(Owner& owner) : owner_(owner) {}
    int OnChannelEvent(WPARAM, CommEvent* event) override { return owner_.OnChannelEvent(*event); }

private:
    Owner& owner_;
};

inline constexpr char kDownloadRefusedPrefix[] = "服务器无权访问，原因：";

// The status text of a refused connection: the prefix and the server's
// reason when it gave one.
inline CString RefusedConnectionText(const CommEvent& event, LPCTSTR prefix = kDownloadRefusedPrefix) {
    const auto* reason = reinterpret_cast<const char*>(event.detail);
    if (reason == nullptr || *reason == '\0') return "不能够连接到服务器,请确认地址、端口是否正确！";
    return CString(prefix) + reason;
}
