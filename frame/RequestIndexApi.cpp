/*
 * Holds the one-byte request index and tests answers against it; the type is copied out of the
 * packet's first two bytes, which need not be aligned.
 */
#include "frame/RequestIndexApi.h"

#include <cstring>

#include "frame/CodeListRequestApi.h"

namespace {

constexpr WORD kAlwaysCurrentClass = 0x0A;
constexpr WORD kAnswerType0A06 = 0x0A06;

BYTE& CurrentRequestIndex() {
    static BYTE index = 0;
    return index;
}

WORD AnswerType(const void* packet) {
    WORD type = 0;
    std::memcpy(&type, packet, sizeof type);
    return type;
}

}  // namespace

BYTE NextRequestIndex(int n) {
    // The cast drops the overflow: index 250 plus 10 is 260, stored as 4.
    CurrentRequestIndex() = static_cast<BYTE>(CurrentRequestIndex() + n);
    return CurrentRequestIndex();
}

BYTE GetCurrentRequestIndex() { return CurrentRequestIndex(); }

BOOL IsCurrentAnswer(const void* packet, int length) {
    // Byte 2 is read below, so three bytes are needed even for the types that are always current.
    if (packet == nullptr || length < 3) return FALSE;
    if ((AnswerType(packet) >> 8) == kAlwaysCurrentClass) return TRUE;
    return static_cast<const BYTE*>(packet)[2] == CurrentRequestIndex();
}

BOOL IsAnswerType(const void* packet, int length, WORD type) {
    if (packet == nullptr || length < 2) return FALSE;
    return AnswerType(packet) == (type == 0 ? kCodeListRequest : type);
}

BOOL IsAnswerType0A06(const void* packet, int length) { return IsAnswerType(packet, length, kAnswerType0A06); }

int GetAnswerSwitch() { return 1; }
