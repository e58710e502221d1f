#pragma once
// The program's link with other programs of the same user: a Unix socket
// in the user's runtime folder through which another program hands the
// main window message 0x406 (WM_USER + 6: show the stock wParam names) and
// a newer copy of the program asks this one to end; and beside it the
// rendezvous file that names the main window for a trading client. The
// contract for other programs is docs/trading-client.md.
//
// One copy of the program on a program folder holds the folder's link at a
// time: a copy that starts while another runs on the same program folder
// asks that one to end, which then runs its flush hooks and ends, and ends
// it through the process table when it does not go. Copies on other
// program folders keep links of their own.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Handle.h"

namespace plat {

namespace detail {
class LinkServer;
}  // namespace detail

class InstanceLink {
public:
    static constexpr const char* kSocketName = "jolenstar.sock";
    static constexpr const char* kRendezvousName = "quoteclient";
    // The one message other programs may send to the main window.
    static constexpr UINT kLinkMessage = 0x0406;

    // $XDG_RUNTIME_DIR/jolenstar, else /tmp/jolenstar-<user id>; for a
    // program folder other than the default one (set by $JOLENSTAR_HOME)
    // followed by "-" and a key of that folder (docs/trading-client.md).
    static std::filesystem::path DefaultFolder();

    // endWaitMs: how long a running copy gets to end (platform clock).
    explicit InstanceLink(std::filesystem::path folder = DefaultFolder(), DWORD endWaitMs = 3000);
    // Stops serving; the socket and the rendezvous go when they are ours.
    ~InstanceLink();
    InstanceLink(const InstanceLink&) = delete;
    InstanceLink& operator=(const InstanceLink&) = delete;

    // Takes the link for this copy, ending a copy that holds it, and
    // serves it. The id of the copy that ran (0 for none); none when the
    // link cannot be had (a folder that is not the user's alone, a socket
    // that cannot be made), with a notice.
    std::optional<DWORD> Start();
    // Names the window that takes the link's messages and publishes it
    // with its caption (GBK) for a trading client; false before Start.
    bool Publish(HWND mainWindow, std::string_view title);

    // Another program's side: one request line to the copy holding the
    // link in `folder`, and its reply line; none when no copy answers.
    static std::optional<std::string> Ask(const std::filesystem::path& folder, std::string_view request);

private:
    std::filesystem::path SocketFile() const { return folder_ / kSocketName; }
    std::filesystem::path RendezvousFile() const { return folder_ / kRendezvousName; }
    // Ends the copy listening at the socket file, if one does; its id.
    DWORD EndRunningCopy();
    // Removes the socket file and the rendezvous while they are ours.
    void Withdraw() const;

    std::filesystem::path folder_;
    DWORD endWaitMs_;
    // The socket file this copy made (its inode), 0 before Start.
    unsigned long socketInode_ = 0;
    std::shared_ptr<std::atomic<DWORD>> mainWindow_ = std::make_shared<std::atomic<DWORD>>(0);
    int flushHook_ = 0;
    std::unique_ptr<detail::LinkServer> server_;
};

}  // namespace plat
