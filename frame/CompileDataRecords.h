#pragma once
// The records that requests of the "Compile Data" channel point to, where
// the requester and the frame share no other header.

#include <vector>

#include "platform/base/CString.h"

class CStockInfo;
class CWnd;
struct MSG;

// Code 23: the keyboard spirit for the window and the key message.
struct SpiritTrigger {
    const MSG* message = nullptr;
    CWnd* window = nullptr;
};

// Code 30: the stocks of the named block file, taken when there are at
// least as many as wanted.
struct BlockFileRequest {
    CString name;
    int wanted = 0;
    std::vector<CStockInfo*> stocks;
};
