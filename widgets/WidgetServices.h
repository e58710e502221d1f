#pragma once
// What the widget library asks of the layers above it, one entry each; an
// entry left empty does what the library does without it. The program fills
// the entries once as it starts (app/ProgramWiring.cpp) and its start-up
// check names every entry still empty. A test sets the entries it needs and
// empties them after.

#include <vector>

#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/CPromptDialogBase.h"
#include "widgets/CToolBarEx.h"

class PropertyListHost;

struct WidgetServices {
    // The dialog object put on a tool bar's customise dialog (none leaves
    // the dialog as it is).
    CToolBarEx::CustomizeDialogMaker makeToolBarCustomizer = nullptr;
    // What the property list asks of the page frames (PropertyListHost.h);
    // without it those requests do nothing.
    PropertyListHost* propertyListHost = nullptr;
    // The notice dialog of the please-wait prompt, which the information
    // layer builds; without it there is no prompt.
    CPromptDialogBase::Maker makePrompt = nullptr;
    // The memo browser, which the information layer builds; without it
    // none opens.
    CMemoBrowseDialogBase::Maker makeMemoBrowser = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

WidgetServices& GetWidgetServices();
