#pragma once
// What the information layer asks of the layers above it, one entry each;
// an entry left empty does what the layer does without it. The program
// fills the entries once as it starts (app/ProgramWiring.cpp) and its
// start-up check names every entry still empty. A test sets the entries it
// needs and empties them after.

#include <vector>

#include "info/PageLinkPickerApi.h"

struct InfoServices {
    // The stock picker the main-menu page's links run; without it a link
    // picks nothing.
    PageLinkPicker pageLinkPicker = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

InfoServices& GetInfoServices();
