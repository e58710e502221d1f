/*
 * Runs both ends of a line-based link over a Unix socket: Start ends the copy that holds the
 * socket, listens in its place and serves requests, while Ask sends one request to such a copy. A
 * request passes through AnswerLinkRequest, which either sends the one allowed message to the main
 * window or ends the process. Publish has to follow Start; it gives the server its window through
 * a shared atomic and writes the rendezvous file. Withdraw, run by a flush hook or the destructor,
 * removes both files while the socket is still this copy's.
 */
#include "platform/win/InstanceLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/base/Fnv1aHash.h"
#include "platform/base/GbkText.h"
#include "platform/core/ProcessApi.h"
#include "platform/core/ProcessIdentity.h"
#include "platform/sys/NoticeLog.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/detail/LinkServer.h"
#include "platform/win/detail/LinkSocket.h"

namespace plat {
namespace {

constexpr int kAskTimeoutMs = 5000;
// The longest text a request may hand the main window, in GBK bytes.
constexpr std::size_t kMaxLinkText = 255;

bool IsPrivateFolder(const std::filesystem::path& folder) {
    // A folder made here has the right owner and mode from the start. One that already exists must
    // pass the checks below; lstat does not follow a symbolic link, so a link at this path is
    // refused. Mode 0750 fails, as 0750 & 077 leaves 050, and 0700 passes.
    if (mkdir(folder.c_str(), 0700) == 0) return true;
    struct stat st {};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// A number written in decimal or as 0x and hexadecimal digits, up to 32 bits.
std::optional<DWORD> LinkNumber(std::string_view text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits(hex ? text.substr(2) : text);
    // strtoull would accept signs and leading blanks, so only plain digits get through. Ten of
    // them cannot overflow 64 bits even in hexadecimal, which leaves the 32-bit limit to the check
    // below. "0x406" becomes "406" and then 1030; "0x" alone fails on its x.
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<DWORD>(value);
}

// The word up to the next blank; `rest` keeps what follows that blank.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return word;
}

// "send <message> <wParam>[ <text>]": the main window's answer.
std::string SendToMainWindow(std::string_view arguments, HWND mainWindow) {
    // Each NextWord call eats one word, so the order matters: what remains in arguments is the
    // text, with its own blanks kept. Two blanks in a row give an empty word, which LinkNumber
    // rejects.
    const auto message = LinkNumber(NextWord(arguments));
    const auto wParam = LinkNumber(NextWord(arguments));
    if (!message || !wParam) return "error bad number";
    if (*message != InstanceLink::kLinkMessage) return "error message not allowed";
    const std::string text = Utf8ToGbk(arguments);
    // The limit applies to the converted GBK bytes, not to the UTF-8 that came in.
    if (text.size() > kMaxLinkText) return "error text too long";
    if (!IsWindow(mainWindow)) return "error no window";
    // The pointer refers to the local string, which lives until SendMessage has returned; the
    // receiver must not keep it.
    const LPARAM lParam = text.empty() ? 0 : reinterpret_cast<LPARAM>(text.c_str());
    return "ok " + std::to_string(SendMessage(mainWindow, *message, *wParam, lParam));
}

detail::LinkServer::Reply AnswerLinkRequest(std::string_view request, DWORD client, HWND mainWindow) {
    const std::string_view verb = NextWord(request);
    if (verb == "send") return {SendToMainWindow(request, mainWindow), nullptr};
    // The newer copy waits for this one to end; the flush hooks run first.
    if (verb == "end" && request.empty()) {
        LogNotice("instance link: asked to end by " + DescribeProcess(client) + "; " + DescribeThisProcess());
        // The ending is handed back as a callable, since running it here would end the process
        // before "ok" could be returned.
        return {"ok", [] { EndOwnProcess(0); }};
    }
    return {"error unknown request", nullptr};
}

// Sixteen hexadecimal digits of the 64-bit FNV-1a hash of the folder's
// resolved path: a link of its own for each program folder, one for every
// name of it.
std::string FolderKey(const std::filesystem::path& folder) {
    const std::uint64_t hash = Fnv1aHash::Of(ProgramFolder::Resolved(folder).string());
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return key;
}

}  // namespace

std::filesystem::path InstanceLink::DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? (std::filesystem::path(runtime) / "jolenstar").string()
                                             : "/tmp/jolenstar-" + std::to_string(geteuid());
    if (!ProgramFolder::IsDefaultHostFolder()) folder += "-" + FolderKey(ProgramFolder::HostFolder());
    return folder;
}

InstanceLink::InstanceLink(std::filesystem::path folder, DWORD endWaitMs)
    : folder_(std::move(folder)), endWaitMs_(endWaitMs) {}

InstanceLink::~InstanceLink() {
    // The server goes first, so the link is no longer served while its files are removed. The hook
    // captures this object and must be gone before the object is.
    server_.reset();
    if (flushHook_) RemoveFlushHook(flushHook_);
    Withdraw();
}

std::optional<DWORD> InstanceLink::Start() {
    if (server_) return 0;
    if (!IsPrivateFolder(folder_)) {
        LogNotice("instance link: the folder " + folder_.string() + " is not the user's alone");
        return std::nullopt;
    }
    // The running copy is reached through its socket file, so it is asked before that file is
    // removed. The removal clears a leftover file too, as a Unix socket cannot be bound to a path
    // that exists.
    const DWORD ended = EndRunningCopy();
    std::error_code error;
    std::filesystem::remove(SocketFile(), error);
    detail::LinkSocket listening = detail::LinkSocket::Listen(SocketFile());
    struct stat st {};
    if (!listening.Valid() || lstat(SocketFile().c_str(), &st) != 0) {
        LogNotice("instance link: no socket at " + SocketFile().string());
        return std::nullopt;
    }
    // Withdraw does nothing while the inode is 0, so it is recorded before the hook is added.
    socketInode_ = st.st_ino;
    // A program that ends through its flush hooks leaves no stale link.
    flushHook_ = AddFlushHook([this] { Withdraw(); });
    // The lambda shares ownership of the atomic instead of capturing this object, and loads it for
    // each request, so a window published later is picked up.
    server_ = std::make_unique<detail::LinkServer>(std::move(listening), [window = mainWindow_](std::string_view request, DWORD client) {
        return AnswerLinkRequest(request, client, HWND(window->load()));
    });
    return ended;
}

DWORD InstanceLink::EndRunningCopy() {
    detail::LinkSocket running = detail::LinkSocket::Connect(SocketFile());
    if (!running.Valid()) return 0;
    const DWORD id = running.PeerProcess();
    LogNotice("instance link: asks " + DescribeProcess(id) + " to end, as it holds " + SocketFile().string() + "; " +
              DescribeThisProcess());
    running.SendLine("end");
    // The peer closing its connection is taken as the sign that it has gone. If it stays, it is
    // ended by process id, unless the id is unknown or is this very process, and waited for again:
    // with 3000 ms, up to 6000 ms in all.
    if (!running.WaitForClose(endWaitMs_)) {
        if (id && id != GetCurrentProcessId()) EndProcess(id, 0);
        running.WaitForClose(endWaitMs_);
    }
    return id;
}

void InstanceLink::Withdraw() const {
    struct stat st {};
    // A newer copy may have put its own socket at this path. The inode then differs, and both
    // files are left to that copy. A second call finds no file and returns.
    if (!socketInode_ || lstat(SocketFile().c_str(), &st) != 0 || st.st_ino != socketInode_) return;
    unlink(SocketFile().c_str());
    unlink(RendezvousFile().c_str());
}

bool InstanceLink::Publish(HWND mainWindow, std::string_view title) {
    if (!server_) return false;
    // The window is stored before the file is written, so link requests reach it even if this call
    // then returns false.
    mainWindow_->store(mainWindow.value);
    const std::string text = "Handle=" + std::to_string(mainWindow.value) + "\nName=" + RealModulePath().string() +
                             "\nTitle=" + GbkToUtf8(title) + "\nPid=" + std::to_string(getpid()) +
                             "\nSocket=" + SocketFile().string() + "\n";
    // Written whole and renamed into place, so a reader never sees half.
    const std::filesystem::path temporary = RendezvousFile().string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Flushing before the rename lets a failed write show here, while the earlier rendezvous
        // file is still in place.
        if (!(out << text) || !out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, RendezvousFile(), error);
    return !error;
}

std::optional<std::string> InstanceLink::Ask(const std::filesystem::path& folder, std::string_view request) {
    detail::LinkSocket socket = detail::LinkSocket::Connect(folder / kSocketName);
    if (!socket.Valid() || !socket.SendLine(request)) return std::nullopt;
    return socket.ReadLine(kAskTimeoutMs);
}

}  // namespace plat
