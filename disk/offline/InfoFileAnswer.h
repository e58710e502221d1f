#pragma once
// The offline answer to information requests (0x0501-0x0504): an
// information text or attachment, or a byte range of one, from the folder
// where the information pages keep it (InfoFolders.h).
//
// The request (at least 420 bytes): the stock in the private key
// (offset 8), the start and end offsets of the range at 24 and 28, the
// information path entry at 36 (128 bytes), the title at 164 (64) and the
// item's stored path at 228 (192). The answer: the request's header, 16
// zero bytes, the entry at 32, the title at 160, 192 zero bytes, the
// content's length at 416, the content from 420 and one zero byte.

#include <string>

#include "comm/PacketReader.h"

// 0x0501 and 0x0502: the whole file named by the stored path in the item's
// folder (nothing for report information, "%s报表资讯路径"). 0x0503: the
// whole file named by title and path, else the range of the file named by
// the path. 0x0504: the whole file of the user-defined information. No
// answer without content; 0x0505 gets none.
void AnswerInfoFile(DWORD session, const PacketReader& request);

// The answer to an attachment request (0x0507), which the sample quote
// server gives from its folder and this provider does not: the whole file
// named by the stored path, as for 0x0502; empty without content.
std::string BuildInfoAttachmentAnswer(const PacketReader& request);
