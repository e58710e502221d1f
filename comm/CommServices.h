#pragma once
// What the communication layer asks of the layers above it, one entry each;
// an entry left empty does what the layer does without it. The program
// fills the entries once as it starts (app/ProgramWiring.cpp) and its
// start-up check names every entry still empty. A test sets the entries it
// needs and empties them after.

#include <vector>

class BlockEditFrame;
class CStockInfo;
class OfflineRequestTarget;

struct CommServices {
    // The frame that block edits tell (BlockEditFrame.h); user-interface
    // thread only.
    BlockEditFrame* blockEditFrame = nullptr;
    // Fills the current-stock record (StockLookup.h) with the stock the
    // main data object's active object shows, the second argument 0;
    // without it the record keeps what it holds.
    void (*fillCurrentStock)(CStockInfo* record, int reserved) = nullptr;
    // The offline answer provider whose session is open
    // (OfflineRequestTarget.h), or null while there is none; without the
    // entry, requests no server channel takes go unanswered.
    OfflineRequestTarget* (*offlineRequestTarget)() = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

CommServices& GetCommServices();
