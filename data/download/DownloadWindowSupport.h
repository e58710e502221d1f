#pragma once
// What every download window does alike beside its channel reports: the
// text of a server's notice, keeping its thread's
// message loop alive while the transport works, and the program's
// communication settings.


#include "comm/PacketReader.h"
#include "platform/base/CString.h"

// The text of a server's notice answer (type 0x0104), cut to what arrived.
CString DownloadNoticeText(const PacketReader& answer);

// Keeps the thread's message loop alive while the transport works (event
// 512): one message handled, idle work done while none is waiting.
void PumpDownloadThreadOnce();

// Runs the program's communication settings in the main window, where the
// user may pick another main server.
void RunProgramCommSettings();
