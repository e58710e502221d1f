#pragma once
// The sample quote server's stock selection (0x0408): a few conditions
// over the day it plays, by group, which the "condition.ini" of its
// folder's settings names for its terminals (the terminals fetch it after
// logging in).

#include <string>

class LiveMarket;
class PacketReader;

class ServerSelection {
public:
    // Writes "condition.ini" unless the folder has one; false when it
    // could not be written.
    static bool PublishConditions();
    // The shares that meet the condition named at 24 (32 bytes at most):
    // the request's first 16 bytes, the length of the code block at 48
    // (4 + 8 per code), the codes from 56. Empty for an unknown name.
    static std::string Answer(const PacketReader& request, const LiveMarket& market);
};
