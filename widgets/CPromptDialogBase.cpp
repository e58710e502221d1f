/*
 * Hands the making of the prompt to the maker set in the widget services.
 */
#include "widgets/CPromptDialogBase.h"

#include "widgets/WidgetServices.h"

CPromptDialogBase* CPromptDialogBase::Make(CWnd* pParent, const char* text, CPromptDialogBase** ppSlot) {
    const Maker maker = GetWidgetServices().makePrompt;
    return maker ? maker(pParent, text, ppSlot) : nullptr;
}
