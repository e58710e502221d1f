#pragma once
// Dialog kinds: the dialogs of the layers above the page frames that the
// system and menu commands open. Each dialog class registers the commands
// that open it with one line in its source, beside IMPLEMENT_DYNCREATE:
//
//   REGISTER_DIALOG_KIND(CDlgBlockManager, {.id = 29998, .mode = 2}, {.id = 30023, .mode = 8});
//
// A command no registered class opens is not a dialog command. A test
// double registers under a class name of its own (KindRegistry.h).

#include <vector>

#include "foundation/KindRegistry.h"
#include "platform/base/WinTypes.h"

// What the dialog is modal over, or owned by.
enum class DialogParent { Frame, MainWindow, PageView, None };

// A command that opens the dialog: modally in the mode given, or as the
// program's one window of the class.
struct DialogCommand {
    UINT id = 0;
    int mode = 0;
    bool singleton = false;
    DialogParent parent = DialogParent::Frame;
};

struct DialogKind {
    LPCTSTR className = nullptr;
    std::vector<DialogCommand> commands{};
};

using DialogKinds = KindRegistry<DialogKind>;

#define REGISTER_DIALOG_KIND(class_name, ...) \
    static const DialogKinds::Registration js_dialog_kind_##class_name(DialogKind{.className = #class_name, .commands = {__VA_ARGS__}})

// The class the latest registration of the command names and how it
// opens it; a null class name when no registered class opens it.
struct DialogOpening {
    LPCTSTR className = nullptr;
    DialogCommand command{};
};
DialogOpening FindDialogOfCommand(UINT id);
