#pragma once
// The record whose address is the lParam of "ZEL Comm Data": one report of
// the transport (or of the offline answer provider) about a connection.
// Fields keep their order and meaning; addresses are native pointers.

#include "platform/base/WinTypes.h"

struct CommEvent {
    // Event codes.
    static constexpr DWORD kConnecting = 1;
    static constexpr DWORD kRefused = 2;
    static constexpr DWORD kLoginAnswer = 4;
    static constexpr DWORD kLost = 8;
    static constexpr DWORD kCloseFrame = 16;
    static constexpr DWORD kAnswerData = 32;
    static constexpr DWORD kStatusText = 256;
    static constexpr DWORD kKeepAlive = 512;
    // States of kAnswerData.
    static constexpr ULONG_PTR kArriving = 1;
    static constexpr ULONG_PTR kComplete = 4;

    DWORD recordSize = sizeof(CommEvent);
    DWORD connection = 0;
    DWORD eventCode = 0;
    // Low 16 bits: the login request type of the connection's channel; in
    // the kLoginAnswer of a private connection its channel number instead
    // (TransportRecord::kPrivateConnection).
    DWORD loginType = 0;
    // kAnswerData: kArriving or kComplete. kRefused: nonzero when final.
    // kLost: nonzero asks the owner to drop the connection. kStatusText:
    // address of the text.
    ULONG_PTR state = 0;
    // kRefused: address of the reason text or 0. kLoginAnswer: address of
    // the login answer packet.
    ULONG_PTR detail = 0;
    // kAnswerData (and kLoginAnswer): length of the whole packet, and the
    // bytes of it received so far.
    LONG totalLength = 0;
    LONG receivedLength = 0;
    // kAnswerData: the answer packet, valid only during the call.
    const BYTE* packet = nullptr;
};
