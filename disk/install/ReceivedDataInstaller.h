#pragma once
// Installing server answers that are also kept on disk: the child frame
// hands a copy of such an answer to the offline provider as a descriptor
// of kind 0x0C11, and its data goes where the local files keep it, so that
// later offline answers find it. Every count and length of an answer is
// checked against the answer's length before anything is written; an
// answer that does not fit is logged and changes nothing.
//
// Main thread only.

#include "comm/PacketReader.h"
#include "disk/offline/LocalSendDescriptor.h"

// Installs the descriptor's answer when the kind is 0x0C11, the packet is
// there, and its two length fields agree on a positive length. Exceptions
// of the installation are caught and dropped.
void InstallReceivedData(const LocalSendDescriptor& descriptor);

// By answer type: quotes (0x0201, 0x0203) and field updates (0x0202) into
// the market record files; the "81" file (0x0205); minute values and
// ticks of today (0x0301-0x0303, 0x0603, 0x060B, 0x0702-0x0706) into the
// stock's data area; days of trend points (0x0304, 0x0309), ticks (0x0305,
// 0x0601), 0x0605 and 0x0602 records into the history files; information
// files (0x0501-0x0505); finance records (0x0802); mass data (0x0901);
// real-time commentary (0x0A08). Other types are ignored.
void InstallPacket(const PacketReader& packet);
