#pragma once
// The sample quote server's stock selection (0x0408): a few conditions
// over the day it plays, those the terminal's shipped "condition.ini"
// names.

#include <string>

class LiveMarket;
class PacketReader;

class ServerSelection {
public:
    // The shares that meet the condition named at 24 (32 bytes at most):
    // the request's first 16 bytes, the length of the code block at 48
    // (4 + 8 per code), the codes from 56. Empty for an unknown name.
    static std::string Answer(const PacketReader& request, const LiveMarket& market);
};
