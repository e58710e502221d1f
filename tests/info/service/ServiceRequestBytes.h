#pragma once
// The consulting service's requests as they go out, laid out field by
// field, for checking the bytes the windows send.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace infoservicetest {

// The fields of a table text, each followed by the separator.
inline std::string Fields(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += field + '\x01';
    return text;
}

template <class T>
std::string Bytes(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The 0x0C0A request of the function's text keyed and tagged with the
// window.
inline std::string Request(SHORT function, DWORD window, const std::string& text) {
    const auto size = static_cast<WORD>(20 + 4 + 19 + text.size());
    const std::string packet = std::string("\x01\x00\x01\x00", 4) + Bytes(function) + Bytes(window) +
                               std::string(1, '\0') + Bytes(static_cast<DWORD>(text.size())) + Bytes<int>(0) + text;
    return Bytes<WORD>(0x0C0A) + std::string(2, '\0') + Bytes(window) + std::string(8, '\0') + Bytes(size) +
           std::string(2, '\0') + Bytes(static_cast<DWORD>(packet.size())) + packet;
}

}  // namespace infoservicetest
