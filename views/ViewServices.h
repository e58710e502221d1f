#pragma once
// What the page views asks of the layers above it, one entry each; an entry
// left empty does what the page views does without it. The program fills
// the entries once as it starts (app/ProgramWiring.cpp) and its start-up
// check names every entry still empty. A test sets the entries it needs and
// empties them after.

#include <vector>

class CoolTabItemActions;

struct ViewServices {
    // The actions of the tab strip's side entries (CoolTabItemActions.h);
    // without them an entry does nothing.
    CoolTabItemActions* coolTabItemActions = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

ViewServices& GetViewServices();
