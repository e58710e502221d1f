#pragma once
// The offline answer provider as the target of requests that no server
// channel takes: a session of the program's provider whose answers reach
// the given window. The newest target whose session opened is the
// registered one until it goes (the program hands Registered to the
// communication layer). Its handle is the connection of every local
// answer.

#include <cstdint>

#include "comm/OfflineRequestTarget.h"
#include "platform/base/Handle.h"

class OfflineProviderTarget : public OfflineRequestTarget {
public:
    // Opens the session; Session() is 0 when it could not be opened.
    explicit OfflineProviderTarget(HWND window);
    // Closes the session and withdraws the registration.
    ~OfflineProviderTarget() override;

    // The registered target; null when there is none.
    static OfflineRequestTarget* Registered();

    DWORD Session() const { return session_; }
    LONG AnswerRequest(const void* packet, DWORD length, DWORD option) override;
    // Hands a server's answer to the provider, which installs it in the
    // local files (ReceivedDataInstaller.h); date is the markets' common
    // trading date.
    void StoreAnswer(const void* answer, DWORD length, std::int32_t date, DWORD value);

private:
    DWORD session_ = 0;
};
