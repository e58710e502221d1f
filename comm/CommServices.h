#pragma once
// What the communication layer asks of the layers above it, one entry each;
// an entry left empty does what the layer does without it. The program
// fills the entries once as it starts (app/ProgramWiring.cpp) and its
// start-up check names every entry still empty. A test sets the entries it
// needs and empties them after.

#include <vector>

class BlockEditFrame;

struct CommServices {
    // The frame that block edits tell (BlockEditFrame.h); user-interface
    // thread only.
    BlockEditFrame* blockEditFrame = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

CommServices& GetCommServices();
