#pragma once
// What the foundation layer asks of the layers above it, one entry each;
// an entry left empty does what the layer does without it. The program
// fills the entries once as it starts (app/ProgramWiring.cpp) and its
// start-up check names every entry still empty. A test sets the entries it
// needs and puts them back after (tests/support/TestWiring.h).

#include <vector>

struct DataTipHost;

struct FoundationServices {
    // The program's one data tip, which the widget library builds
    // (DataTipHost.h); without it no tip is shown.
    const DataTipHost* dataTipHost = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

FoundationServices& GetFoundationServices();
