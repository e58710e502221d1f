/*
 * Turns a refusal into a flag byte followed by the reason, and back; only an empty payload fails
 * to decode.
 */
#include "platform/net/LoginRefusal.h"

namespace plat {

std::string LoginRefusal::Encode() const {
    std::string payload(1, final ? '\1' : '\0');
    return payload += reason;
}

std::optional<LoginRefusal> LoginRefusal::Decode(std::string_view payload) {
    if (payload.empty()) return std::nullopt;
    LoginRefusal refusal;
    refusal.final = payload[0] != 0;
    refusal.reason = std::string(payload.substr(1));
    return refusal;
}

}  // namespace plat
