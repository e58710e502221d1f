#pragma once
// The program's process-wide objects, made in one fixed order before the
// application object runs and released in the reverse order at exit. Each
// object has a number in the catalogue: the main module's objects first,
// then the chart library's (the display-settings object is 48), then the
// own libraries' (the GDI resources are 64). Its owner adds the step that
// makes it under that number; Run makes them all in number order, steps
// of one number in the order they were added. The objects are function-
// local statics, which register their own release as they are
// constructed, so the releases run in the reverse order of construction
// after the entry point has returned. Each object is also made on first
// use, so none is missing when something reaches it before Run.

#include <vector>

class StartupCatalogue {
public:
    using Step = void (*)();

    // Always true, so that an owner can add its step while the program
    // loads: `const bool added = StartupCatalogue::Program().Add(18, ...);`
    bool Add(int item, Step step);
    // Runs every step not run yet, in catalogue order.
    void Run();

    // The program's catalogue; the steps of the layers below this one are
    // in it from the start.
    static StartupCatalogue& Program();

private:
    struct Entry {
        int item;
        Step step;
    };

    std::vector<Entry> waiting_;
};
