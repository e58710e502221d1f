#pragma once
// The child frame's handling of the consulting information service's
// answers (ServerAnswerHandler.h): 0x0C0A, a text answer whose key at 4
// names the requesting window, and 0x0D04, the service's notice that the
// user's services may have changed, which the frame answers by asking for
// its service list. Both carry the text's length at 16 and the text from
// 20.

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/road/ChannelEventHost.h"

// The function of the service-list query and its text.
inline constexpr SHORT kServiceListFunction = 20054;
inline constexpr char kServiceListTemplate[] = "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n";
// The "ZEL_GET_ZELMAIN" sub-command posted to the frame after a text answer
// to it.
inline constexpr int kInfoServiceAnsweredCommand = 110;

// 0x0C0A: the consulting-grade dialog hears it; when it answers this
// frame, its service list rebuilds the information pages.
void HandleInfoServiceText(ChannelEventHost& host, const PacketReader& answer);
// 0x0D04: the service's windows hear it, the left information page shows
// that it is on its way, and the service list is asked for on the
// answer's connection.
void HandleInfoServiceNotice(ChannelEventHost& host, const PacketReader& answer);
// Sends the consulting service's container "VORMTEK" with the record {35,
// length + 8, the text} of a 0x0C0A or 0x0D04 answer.
void ForwardInfoServiceAnswer(HWND container, const PacketReader& answer);
