/*
 * Finds which registered dialog class a command opens, searching the registrations and then that
 * class's own commands.
 */
#include "frame/DialogKindApi.h"

#include <algorithm>

namespace {

const DialogCommand* CommandOf(const DialogKind& kind, UINT id) {
    const auto found = std::ranges::find(kind.commands, id, &DialogCommand::id);
    return found == kind.commands.end() ? nullptr : &*found;
}

}  // namespace

DialogOpening FindDialogOfCommand(UINT id) {
    const DialogKind* kind =
        DialogKinds::Instance().FindLatest([id](const DialogKind& each) { return CommandOf(each, id) != nullptr; });
    if (kind == nullptr) return {};
    // The search accepted this kind because CommandOf found the command, so the pointer is not
    // null.
    return {kind->className, *CommandOf(*kind, id)};
}
