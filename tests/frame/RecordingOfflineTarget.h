#pragma once
// An offline provider that records what is handed to it, registered while
// it lives.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "comm/OfflineRequestTarget.h"
#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "tests/support/WiredOfflineTarget.h"

namespace frametest {

struct OfflineHandOff {
    std::string packet;
    DWORD option = 0;
};

class RecordingOfflineTarget : public OfflineRequestTarget {
public:
    // Found as the offline provider while it lives.
    const testsupport::WiredOfflineTarget wired{this};

    LONG AnswerRequest(const void* packet, DWORD length, DWORD option) override {
        handed.push_back({std::string(static_cast<const char*>(packet), length), option});
        return 1;
    }

    // The packets of every batch handed over, in order: a batch holds a
    // 16-bit count at 16, the 16-bit lengths and the packets.
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (const OfflineHandOff& hand : handed) {
            const std::string& batch = hand.packet;
            WORD type = 0;
            WORD count = 0;
            if (batch.size() < 18) continue;
            std::memcpy(&type, batch.data(), sizeof type);
            std::memcpy(&count, batch.data() + 16, sizeof count);
            if (type != kPacketBatch) continue;
            std::size_t at = 18 + 2u * count;
            for (WORD i = 0; i < count && 18 + 2u * i + 2 <= batch.size(); ++i) {
                WORD length = 0;
                std::memcpy(&length, batch.data() + 18 + 2u * i, sizeof length);
                if (at + length > batch.size()) break;
                entries.push_back(batch.substr(at, length));
                at += length;
            }
        }
        return entries;
    }

    // The codes of the last code-list request (0x0A01) among the entries,
    // the list a server keeps: a 16-bit count at 16, the codes from 20.
    std::vector<StockCode> SubscribedCodes() const {
        std::vector<StockCode> codes;
        for (const std::string& entry : Entries()) {
            WORD type = 0;
            std::int16_t count = 0;
            if (entry.size() < 20) continue;
            std::memcpy(&type, entry.data(), sizeof type);
            if (type != kPacketCodeList) continue;
            std::memcpy(&count, entry.data() + 16, sizeof count);
            codes.clear();
            for (int k = 0; k < count && 20 + 8u * (k + 1) <= entry.size(); ++k) {
                StockCode code;
                std::memcpy(&code, entry.data() + 20 + 8u * k, sizeof code);
                codes.push_back(code);
            }
        }
        return codes;
    }

    std::vector<OfflineHandOff> handed;
};

}  // namespace frametest
