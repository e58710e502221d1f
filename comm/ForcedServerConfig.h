#pragma once
// The forced-configuration answer (type 0x0405), with which a server
// rewrites a settings file, normally "Communication.ini": the 20-byte
// header, the path of the file (char[256]), the text's length at 276 and
// the INI text from 280. Its section "站点公共信息" says the version and
// whether the text replaces the file ("强制使用服务器配置") or is merged
// into it section by section. Only the file name of the path counts, and
// only in the settings folder.

#include "comm/PacketTypes.h"
#include "platform/base/WinTypes.h"

// 1 when the file was replaced by the text (the former file kept beside
// it with "Bak" appended), else 0: merged, or refused for a packet too
// short for its text or a name that is no settings file.
int ApplyForcedServerConfig(const BYTE* answer, int length);

// Writes every key of the text's section into the same section of the
// file; keys the text lacks stay.
void MergeIniSection(LPCTSTR section, LPCTSTR file, const char* text, int length);
