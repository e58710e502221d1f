#pragma once
// The one check every receiver's base makes before it hands an answer on
// (CDataReceiver, CKxGridTable): the report carries a complete answer with
// its whole request header, and the answer belongs to the latest request
// (RequestIndexApi.h; pushes always do) unless the receiver matches answers
// to the request index it sent with.

#include <optional>

#include "comm/PacketReader.h"

struct CommEvent;

// The answer of the report when it passes, else nothing.
std::optional<PacketReader> ReceivedAnswer(const CommEvent* report, bool anyRequestIndex);
