#pragma once
// A request to the formula manager: its type and two arguments whose
// targets the type decides; some requests are answered in the second.

#include <cstdint>

struct CompManRequest {
    CompManRequest() = default;
    explicit CompManRequest(std::uint16_t requestType) : type(requestType) {}
    void Clear() { *this = CompManRequest(); }

    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t type = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};
