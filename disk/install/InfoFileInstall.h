#pragma once
// Installing a received information file (answers 0x0501-0x0505): the
// echoed information request, then the file's length at offset 416 and its
// bytes from 420. The file lands, under the bare name of the path the
// server gives at offset 224, in the folder the information pages read it
// from (InfoFolders.h), or for 0x0505 in the settings or download folder
// by its kind; its 16-byte stamp (offset 16) goes into "DownLoadCfg.cfg"
// of that folder. The finance and ex-rights files of 0x0505 fill their
// tables instead.

#include "comm/PacketReader.h"

// Nothing for a file length that does not fit the answer (logged), an
// unknown stock (0x0501-0x0503), a path without a file name (logged) or
// "welcome.htm". A file that cannot be written is logged.
void InstallInfoFile(const PacketReader& packet);
