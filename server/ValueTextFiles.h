#pragma once
// The value-text files of the server's settings folder, sent as a quote
// server sends them at a login: "NegativeIndex.ini" and the market files
// its section "SHOWVALUE" names, each answering the terminal's file
// request (0x0505) for it. Requests for other files are not its.

#include <string>

class PacketReader;

class ValueTextFiles {
public:
    // The request's first header bytes and item block, the file's length
    // and bytes; empty for a file that is not a value-text file or is
    // missing.
    static std::string Answer(const PacketReader& request);
};
