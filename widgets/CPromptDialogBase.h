#pragma once
// The notice dialog (template 10015) belongs to the information layer,
// whose maker the program's wiring sets as the widgets' services entry
// (WidgetServices.h); the widget library's please-wait prompt shows one on
// a thread of its own. Without a maker there is no prompt.

#include "widgets/CZelBaseDialog.h"

class CPromptDialogBase : public CZelBaseDialog {
public:
    // Makes the dialog's window (hidden) with the text; *ppSlot is the
    // maker's pointer to it, cleared when the dialog is gone.
    using Maker = CPromptDialogBase* (*)(CWnd* pParent, const char* text, CPromptDialogBase** ppSlot);
    // Null without a maker or when the dialog cannot be made.
    static CPromptDialogBase* Make(CWnd* pParent, const char* text, CPromptDialogBase** ppSlot);

    // Shows or hides the prompt; showing one with nothing to show is
    // refused (FALSE).
    virtual BOOL ShowPrompt(int nCmdShow) = 0;
    // Replaces the text; an empty text hides the prompt.
    virtual void SetPromptText(const char* text) = 0;

protected:
    using CZelBaseDialog::CZelBaseDialog;
};
