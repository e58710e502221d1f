#pragma once
// The program's information plug-in library, "infoDll.dll": loaded on the
// first use that finds it and kept until the program ends. The regions
// hand it whole information answers and take back dated information.

#include "disk/info/InfoDateGroup.h"

class CInfoPluginLib;
class PacketReader;

// Null while the library is absent.
CInfoPluginLib* GetInfoDllLib();

// The dated items the plug-in reads from an answer to the information
// requests (their sequence number, a type whose digits are 0x0103) into
// groups; false, groups untouched, for another answer, without the
// plug-in or when it read nothing.
bool ReadInfoPluginDates(const PacketReader& packet, InfoDateGroupList* groups);
