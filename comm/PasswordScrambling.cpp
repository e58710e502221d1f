/*
 * Scrambling and unscrambling both run their one-pass helper twice, and a pass is undone by XORing
 * neighbouring bytes, so the random lead byte travels inside the text.
 */
#include "comm/PasswordScrambling.h"

#include <random>
#include <string>
#include <string_view>

#include "platform/base/LetterPairCodec.h"

namespace {

BYTE RandomLeadByte() {
    static std::minstd_rand generator{std::random_device{}()};
    // The remainder is 0 to 254, so the result is 1 to 255.
    return static_cast<BYTE>(1 + generator() % 255);
}

std::string ScramblePass(std::string_view text) {
    std::string chained(1, static_cast<char>(RandomLeadByte()));
    for (const char ch : text) chained += static_cast<char>(ch ^ chained.back());
    return EncodeLetterPairText(chained.data(), chained.size());
}

std::string UnscramblePass(std::string_view text) {
    const std::string chained = DecodeLetterPairText(text);
    std::string plain;
    // Starting at 1 drops the lead byte: 5 then 0x44 gives 0x41, "A".
    for (std::size_t i = 1; i < chained.size(); ++i) plain += static_cast<char>(chained[i] ^ chained[i - 1]);
    return plain;
}

}  // namespace

CString ScramblePassword(const CString& password) { return CString(ScramblePass(ScramblePass(password.str()))); }

CString UnscramblePassword(const CString& scrambled) {
    return CString(UnscramblePass(UnscramblePass(scrambled.str())));
}
