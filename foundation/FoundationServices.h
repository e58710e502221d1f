#pragma once
// What the foundation layer asks of the layers above it, one entry each;
// an entry left empty does what the layer does without it. The program
// fills the entries once as it starts (app/ProgramWiring.cpp) and its
// start-up check names every entry still empty. A test sets the entries it
// needs and puts them back after (tests/support/TestWiring.h).

#include <vector>

#include "foundation/ValueMemory.h"

struct DataTipHost;

struct FoundationServices {
    // The program's one data tip, which the widget library builds
    // (DataTipHost.h); without it no tip is shown.
    const DataTipHost* dataTipHost = nullptr;
    // The program's value memory (ValueMemory.h), through which formula
    // values, series, texts and lists are allocated and released, so that
    // a block one module allocated another can release; while an entry is
    // empty nothing is allocated or freed through it.
    ValueAllocFunc valueAllocHook = nullptr;
    ValueFreeFunc valueFreeHook = nullptr;
    // How the value memory builds and destroys the formula layer's values
    // (kinds 3 and 4); without it those kinds allocate nothing.
    const ValueTypeOps* valueTypes = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

FoundationServices& GetFoundationServices();
