/*
 * Keeps one program-wide pointer to the side entries' actions, null until set; setting it returns
 * the previous pointer, which a caller can put back.
 */
#include "views/CoolTabItemActions.h"

namespace {

CoolTabItemActions*& InstalledCoolTabActions() {
    static CoolTabItemActions* actions = nullptr;
    return actions;
}

}  // namespace

CoolTabItemActions* GetCoolTabItemActions() { return InstalledCoolTabActions(); }

CoolTabItemActions* SetCoolTabItemActions(CoolTabItemActions* actions) {
    CoolTabItemActions* previous = InstalledCoolTabActions();
    InstalledCoolTabActions() = actions;
    return previous;
}
