#include "widgets/CPromptDialogBase.h"

#include <atomic>

namespace {

std::atomic<CPromptDialogBase::Maker>& PromptMaker() {
    static std::atomic<CPromptDialogBase::Maker> maker{nullptr};
    return maker;
}

}  // namespace

void CPromptDialogBase::SetMaker(Maker maker) { PromptMaker() = maker; }

CPromptDialogBase* CPromptDialogBase::Make(CWnd* pParent, const char* text, CPromptDialogBase** ppSlot) {
    const Maker maker = PromptMaker();
    return maker ? maker(pParent, text, ppSlot) : nullptr;
}
