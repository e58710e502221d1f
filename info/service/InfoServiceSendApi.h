#pragma once
// Sending the consulting service's requests: wrapped into 0x0C0A requests
// keyed with the requesting window and handed to the active page frame,
// which sends them on the main server (flags 1, server kind 1); then a
// pause of 40 ms, which keeps the service's requests apart. Main thread
// only.

#include <string_view>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

struct InfoIndexRecord;

// A finished text packet (BuildTaggedTextPacket).
void SendInfoServiceText(std::string_view packet, DWORD key);
// An action text (key=value lines, the first "Action=...").
void SendActionText(std::string_view text, DWORD key);
// The index query (20096) of the information item the requester opened:
// its id (byte 199), date, the number at byte 247 and its title.
void SendInfoIndexQuery(const InfoIndexRecord& record, HWND requester);
// The pause after a request of the service.
void PauseAfterServiceRequest();
