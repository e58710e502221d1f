#pragma once
// An offline provider that records what is handed to it, registered while
// it lives.

#include <string>
#include <vector>

#include "comm/OfflineRequestTarget.h"

namespace frametest {

struct OfflineHandOff {
    std::string packet;
    DWORD option = 0;
};

class RecordingOfflineTarget : public OfflineRequestTarget {
public:
    RecordingOfflineTarget() { SetOfflineRequestTarget(this); }
    ~RecordingOfflineTarget() override { SetOfflineRequestTarget(nullptr); }

    LONG AnswerRequest(const void* packet, DWORD length, DWORD option) override {
        handed.push_back({std::string(static_cast<const char*>(packet), length), option});
        return 1;
    }

    std::vector<OfflineHandOff> handed;
};

}  // namespace frametest
