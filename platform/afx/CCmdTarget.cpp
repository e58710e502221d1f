#include "platform/afx/CCmdTarget.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/detail/FrameworkThreadState.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, entries};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfnDispatch != nullptr; ++entry) {
            const UINT entryMessage = entry->pnRegistered ? *entry->pnRegistered : entry->nMessage;
            // A registered message that failed to register (id 0) matches nothing.
            if (entry->pnRegistered && entryMessage == 0) continue;
            if (entryMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID) {
                return entry;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchEntry(const AFX_MSGMAP_ENTRY& entry, plat::MessageCall& call) {
    return entry.pfnDispatch(this, entry.pfn, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(static_cast<UINT>(nCode)) != 0 ? HIWORD(static_cast<UINT>(nCode)) : WM_COMMAND;
        code = LOWORD(static_cast<UINT>(nCode));
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, nID);
    if (entry == nullptr) return FALSE;
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
    }
    plat::MessageCall call;
    call.message = message;
    call.id = nID;
    call.extra = pExtra;
    return DispatchEntry(*entry, call);
}

CFrameWnd* CCmdTarget::GetRoutingFrame_() { return plat::detail::FrameworkThreadState::Current().routingFrame; }

namespace plat {
namespace {

void WaitCursorStep(int step) {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(step);
}

}  // namespace
}  // namespace plat

void CCmdTarget::BeginWaitCursor() { plat::WaitCursorStep(1); }
void CCmdTarget::EndWaitCursor() { plat::WaitCursorStep(-1); }
void CCmdTarget::RestoreWaitCursor() { plat::WaitCursorStep(0); }
