#pragma once
// The child frame's handling of a server's login answer. The answer names
// the server (its id at 4), whether it is the stock channel's login (0x0102
// at 8), the kinds of data it serves with a flags word at 10 (bits 0-4: the
// kinds 0x0102, 0x0107, 0x010A, 0x0108, 0x0109; 0x20: take nothing more;
// 0x80: Hong Kong quotes delayed by ten times the signed byte at 3), and
// at 16 whether the text from 24 (its length at 20) is a configuration to
// merge (0 or more) or a message for the user (negative). The merge runs
// on a worker (ServerConfigMerge.h); its message back completes the
// login: progress and tray icon, the initial requests of the kinds served,
// the information trees.

#include <memory>
#include <string>
#include <vector>

#include "disk/road/ServerConfigMerge.h"
#include "platform/net/CommEvent.h"

class ChannelEventHost;

// The sub-command of "ZEL_GET_ZELMAIN" posted to the frame to send the
// initial requests: lParam's low word the kinds served (flags bits 0-4),
// its high word the login type, whose own requests go when no kind is set.
inline constexpr int kInitialRequestsCommand = 103;
inline constexpr WORD kLoginStopFlag = 0x0020;
inline constexpr WORD kHkDelayedFlag = 0x0080;

// The job of one login answer: what the merge gives back and what the
// frame needs when it is told.
struct LoginConfigJob : ServerConfigJob {
    CString homePageResult;
    std::vector<CString> express;
    std::vector<CString> groups;
    int classResult = 0;
    CommEvent event;
    bool stockLogin = false;
    bool configuration = false;
};

class LoginAnswerHandler {
public:
    explicit LoginAnswerHandler(ChannelEventHost& host) : host_(host) {}
    LoginAnswerHandler(const LoginAnswerHandler&) = delete;
    LoginAnswerHandler& operator=(const LoginAnswerHandler&) = delete;

    // The answer at event.packet (event.receivedLength bytes, or a
    // compressed answer holding it): 1 when it asked to take nothing
    // more, else 0. An answer that does not inflate is ignored.
    int OnLoginAnswer(const CommEvent& event);
    // The worker's message back with a job this handler started:
    // completes the login and frees the job.
    void OnServerConfigMerged(ServerConfigJob* merged);
    // Markets whose tables go when a login completes.
    void SetMarketsToDrop(std::vector<WORD> markets) { marketsToDrop_ = std::move(markets); }

private:
    void StartMerge(const CommEvent& event, const BYTE* packet, LONG length, bool stockLogin, bool configuration);
    void ApplyInfoStatusBarOption();
    void CompleteConnection(const LoginConfigJob& job);

    ChannelEventHost& host_;
    std::vector<WORD> marketsToDrop_;
};

// The delay value of a Hong Kong login answer's flags and delay byte.
int HkDelayOf(WORD flags, signed char delay);
