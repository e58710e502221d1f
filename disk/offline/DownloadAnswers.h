#pragma once
// A quote server's answers to a download dialog's request, from the local
// files of its program folder: the market list from the market tables,
// the bars of the asked stocks (every stock of an asked market) from their
// bar files, within the asked dates, then the end answer.

#include <string>
#include <vector>

#include "comm/PacketReader.h"

// Empty for a packet that is no download request.
std::vector<std::string> AnswerDownloadRequest(const PacketReader& request);
// The offline provider's way: each answer delivered to the session.
void AnswerDownload(DWORD session, const PacketReader& request);
// The four bytes that end a background request batch, and acknowledge it.
std::string BatchEndMarker();
// Whether the packet is that marker, a request or its answer.
bool IsBatchEndMarker(const PacketReader& packet);
