#pragma once
// A transport library of the test's own, "FakeRecvSend.dll", whose
// answers the test sets: connections are made at once (connected or not,
// as the test says), probes answer as told, and every call is counted.
// "PartialRecvSend.dll" has only ZelCommInit, ZelConnect and
// ZelDisconnect of it.

#include <map>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace commtest {

inline constexpr char kFakeRecvSend[] = "FakeRecvSend.dll";
inline constexpr char kPartialRecvSend[] = "PartialRecvSend.dll";

struct FakeRecvSend {
    // What ZelConnect saw of the record.
    struct Attempt {
        DWORD handle;
        std::string name;
        std::string host;
        WORD port;
        WORD connectFlags;
        DWORD loginType;
        std::string pending;
        WORD proxyUse;
        std::string proxyHost;
    };

    LONG commInitResult = 1;
    // Whether a new connection is connected at once.
    bool connectAtOnce = true;
    // ZelGetConnectStatus for every handle.
    LONG connectStatus = 0;
    bool probeAnswer = true;
    // Whether a connected handle takes request packets.
    bool takeRequests = true;
    LONG disconnectResult = 0;

    std::map<DWORD, bool> connected;
    std::vector<Attempt> attempts;
    std::vector<DWORD> disconnects;
    std::vector<DWORD> released;
    std::vector<std::string> sent;
    int probes = 0;
    int commInits = 0;
    DWORD nextHandle = 0x7000;

    static FakeRecvSend& Get();
    // A fresh state, bound for connections made from now on.
    static FakeRecvSend& Install(const char* library = kFakeRecvSend);
    // The host of every attempt, in order.
    std::vector<std::string> Hosts() const;
};

}  // namespace commtest
