#pragma once
// The list of server processes a relay target sends (answer 0x0C03),
// written to "<settings folder><row>.<server name>.srvProcessinfo": one
// line per entry, its number in decimal, a tab, its text trimmed, "\r\n".
// The answer carries the entry count (u32) at 4, each entry's text length
// (u32) at 12 and a further length h (u32) at 16; the entries start at 28,
// each a u32 number, the text and h bytes skipped. Only the entries the
// answer holds whole are written.

#include <string>

#include "platform/base/CString.h"

class PacketReader;

class ServerProcessListFile {
public:
    // The file of the target's row and server name, the name reduced to a
    // bare file name.
    static CString PathFor(int row, const CString& serverName);
    // The file's bytes for the answer.
    static std::string Format(const PacketReader& answer);
    // Writes the file anew; false when it could not be written.
    static bool Write(const PacketReader& answer, int row, const CString& serverName);
};
