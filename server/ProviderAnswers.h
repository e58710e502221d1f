#pragma once
// The offline answer provider as the quote server's answer builder: a
// request packet (a single request or a batch) handed to a session of the
// program's provider over the program folder, and the answers it gives,
// collected from the session's window. Built and used on one thread, which
// then owns the window.

#include <string>
#include <string_view>
#include <vector>

#include "disk/offline/OfflineProviderTarget.h"
#include "platform/base/Handle.h"

class ProviderAnswers {
public:
    ProviderAnswers();
    ~ProviderAnswers();
    ProviderAnswers(const ProviderAnswers&) = delete;
    ProviderAnswers& operator=(const ProviderAnswers&) = delete;

    // The complete answers to the request packet, in order.
    std::vector<std::string> Answer(std::string_view request);

private:
    static LRESULT Collect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_;
    OfflineProviderTarget target_;
    std::vector<std::string> answers_;
};
