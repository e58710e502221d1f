/*
 * Builds and parses the messages that open a tunnel through an HTTP or SOCKS5 proxy, without
 * touching a socket. The constructor prepares the opening message, then the caller alternates
 * between sending TakeOutput and passing received bytes to Feed until it answers Done or Failed.
 * Input gathers in one buffer, and the current phase takes a message from it only when the whole
 * message is there, so answers may be split or joined in any way. What remains after Done belongs
 * to the tunnelled connection.
 */
#include "platform/net/detail/ProxyHandshake.h"

#include <cstdio>
#include <utility>

namespace plat::detail {
namespace {

// Checked only while the blank line that ends the answer is missing, so a proxy that never ends
// its header cannot grow the buffer without limit.
constexpr std::size_t kMaxHttpAnswer = 16 * 1024;
constexpr char kSocksVersion = 5;
constexpr char kSocksNoAuth = 0;
constexpr char kSocksUserAuth = 2;
constexpr char kSocksConnect = 1;
constexpr char kSocksDomain = 3;
constexpr char kSocksIPv4 = 1;
constexpr char kSocksIPv6 = 4;

BYTE At(const std::string& bytes, std::size_t i) { return static_cast<BYTE>(bytes[i]); }

// A SOCKS length-prefixed text (at most 255 bytes).
std::string Counted(std::string_view text) {
    // The length has to fit one byte: a text of 300 bytes goes out as the length 255 and its first
    // 255 bytes.
    const std::string_view cut = text.substr(0, 255);
    return static_cast<char>(cut.size()) + std::string(cut);
}

}  // namespace

ProxyHandshake::ProxyHandshake(const ProxyRoute& proxy, std::string targetHost, WORD targetPort)
    : proxy_(proxy), targetHost_(std::move(targetHost)), targetPort_(targetPort) {
    // Both branches set phase_, which has no initial value and which Feed switches on.
    if (proxy_.kind == ProxyRoute::Kind::HttpConnect) {
        StartHttp();
    } else {
        StartSocks();
    }
}

// Taking empties the buffer, so a second call without a Feed between gives nothing and no message
// is sent twice.
std::string ProxyHandshake::TakeOutput() { return std::exchange(output_, {}); }

std::string ProxyHandshake::TakeLeftover() { return std::exchange(input_, {}); }

ProxyHandshake::Step ProxyHandshake::Feed(std::string_view bytes) {
    input_ += bytes;
    for (;;) {
        // Size and phase are noted before the step to tell progress from waiting. If the
        // greeting's answer and the connect reply come together, the first round takes two bytes
        // and changes the phase, and the second round reads the reply.
        const std::size_t before = input_.size();
        const Phase phase = phase_;
        Step step = Step::Continue;
        switch (phase_) {
            case Phase::HttpAnswer: step = HttpAnswer(); break;
            case Phase::SocksGreeting: step = SocksGreeting(); break;
            case Phase::SocksAuth: step = SocksAuth(); break;
            case Phase::SocksReplyHead: step = SocksReplyHead(); break;
            case Phase::SocksReply: step = SocksReply(); break;
        }
        // Go on while a phase finished and left bytes for the next one.
        if (step != Step::Continue || (phase == phase_ && before == input_.size())) return step;
    }
}

void ProxyHandshake::StartHttp() {
    phase_ = Phase::HttpAnswer;
    const std::string target = targetHost_ + ":" + std::to_string(targetPort_);
    output_ = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!proxy_.user.empty()) {
        output_ += "Proxy-Authorization: Basic " + Base64(proxy_.user + ":" + proxy_.password) + "\r\n";
    }
    output_ += "\r\n";
}

ProxyHandshake::Step ProxyHandshake::HttpAnswer() {
    const std::size_t end = input_.find("\r\n\r\n");
    if (end == std::string::npos) return input_.size() > kMaxHttpAnswer ? Step::Failed : Step::Continue;
    int status = 0;
    // The version numbers are parsed but not stored, so sscanf counts one field. "HTTP/1.1 200 OK"
    // gives 200 and 200 / 100 is 2, which passes, while 407 gives 4 and fails.
    if (std::sscanf(input_.c_str(), "HTTP/%*d.%*d %d", &status) != 1 || status / 100 != 2) return Step::Failed;
    return Finish(end + 4);
}

void ProxyHandshake::StartSocks() {
    phase_ = Phase::SocksGreeting;
    // One method is offered, the one that fits the route: the bytes are 5, 1, 0 without a user and
    // 5, 1, 2 with one.
    output_ = {kSocksVersion, 1, proxy_.user.empty() ? kSocksNoAuth : kSocksUserAuth};
}

ProxyHandshake::Step ProxyHandshake::SocksGreeting() {
    if (input_.size() < 2) return Step::Continue;
    const BYTE method = At(input_, 1);
    if (At(input_, 0) != kSocksVersion) return Step::Failed;
    input_.erase(0, 2);
    // A proxy may choose no authentication even though a user was offered; the credentials are
    // then not sent.
    if (method == kSocksNoAuth) {
        SendSocksConnect();
        return Step::Continue;
    }
    // Password authentication counts only if it was offered, which needs a user.
    if (method != kSocksUserAuth || proxy_.user.empty()) return Step::Failed;
    phase_ = Phase::SocksAuth;
    // The login message has its own version number, 1. User "ab" with password "c" gives 1, 2,
    // 'a', 'b', 1, 'c'.
    output_ += '\1' + Counted(proxy_.user) + Counted(proxy_.password);
    return Step::Continue;
}

ProxyHandshake::Step ProxyHandshake::SocksAuth() {
    if (input_.size() < 2) return Step::Continue;
    // The second byte is the status, and anything but 0 is a refusal.
    if (At(input_, 1) != 0) return Step::Failed;
    input_.erase(0, 2);
    SendSocksConnect();
    return Step::Continue;
}

void ProxyHandshake::SendSocksConnect() {
    phase_ = Phase::SocksReplyHead;
    // Version, command, a reserved zero and the address kind. The target goes as a name, so the
    // proxy looks it up, and the port follows with its high byte first: 443 becomes 1, 187.
    output_ += {kSocksVersion, kSocksConnect, 0, kSocksDomain};
    output_ += Counted(targetHost_);
    output_ += static_cast<char>(targetPort_ >> 8);
    output_ += static_cast<char>(targetPort_ & 0xFF);
}

// The reply's size depends on its address kind, known from its fifth byte.
ProxyHandshake::Step ProxyHandshake::SocksReplyHead() {
    // Waiting for five bytes cannot stall on a short reply: the smallest one, with an empty name,
    // has 4 + 1 + 0 + 2 = 7.
    if (input_.size() < 5) return Step::Continue;
    if (At(input_, 0) != kSocksVersion || At(input_, 1) != 0) return Step::Failed;
    switch (At(input_, 3)) {
        case kSocksIPv4: socksReplySize_ = 4 + 4 + 2; break;
        case kSocksIPv6: socksReplySize_ = 4 + 16 + 2; break;
        // A name carries its own length byte: with 9 characters the reply has 4 + 1 + 9 + 2 = 16
        // bytes.
        case kSocksDomain: socksReplySize_ = 4 + 1 + At(input_, 4) + 2; break;
        default: return Step::Failed;
    }
    phase_ = Phase::SocksReply;
    return SocksReply();
}

ProxyHandshake::Step ProxyHandshake::SocksReply() {
    return input_.size() < socksReplySize_ ? Step::Continue : Finish(socksReplySize_);
}

ProxyHandshake::Step ProxyHandshake::Finish(std::size_t n) {
    input_.erase(0, n);
    return Step::Done;
}

// Three bytes become four digits of six bits, and '=' stands for the digits a short last group
// lacks: "a" gives "YQ==".
std::string ProxyHandshake::Base64(std::string_view text) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        DWORD group = static_cast<BYTE>(text[i]) << 16;
        if (i + 1 < text.size()) group |= static_cast<BYTE>(text[i + 1]) << 8;
        if (i + 2 < text.size()) group |= static_cast<BYTE>(text[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < text.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < text.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

}  // namespace plat::detail
