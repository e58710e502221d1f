#include "platform/afx/CCmdTarget.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/afx/CWinApp.h"
#include "platform/afx/detail/FrameworkThreadState.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, entries};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace plat {
namespace {

// Registered messages are numbered from here on. Entries bound to them
// read their id variable when a message arrives, so only lookups below
// it are kept: no entry with a registered id can answer those.
constexpr UINT kFirstRegisteredMessage = 0xC000;

// A class's answer for a message, code and id, kept by the thread that asked.
struct EntryAnswer {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0;
    UINT code = 0;
    UINT id = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr std::size_t kEntryAnswerSlots = 256;

std::size_t EntryAnswerSlot(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    std::uint64_t key = reinterpret_cast<std::uintptr_t>(map);
    key = (key ^ message) * 0x9E3779B97F4A7C15ull;
    key = (key ^ code) * 0x9E3779B97F4A7C15ull;
    key = (key ^ id) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(key >> 56) % kEntryAnswerSlots;
}

const AFX_MSGMAP_ENTRY* WalkMessageMaps(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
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

}  // namespace
}  // namespace plat

// The maps are static, so a class's answer never changes: every message a
// window gets would otherwise walk its class's maps up to the root.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    const AFX_MSGMAP* map = GetMessageMap();
    if (message >= plat::kFirstRegisteredMessage) return plat::WalkMessageMaps(map, message, code, id);
    thread_local std::array<plat::EntryAnswer, plat::kEntryAnswerSlots> answers;
    plat::EntryAnswer& answer = answers[plat::EntryAnswerSlot(map, message, code, id)];
    if (answer.map != map || answer.message != message || answer.code != code || answer.id != id) {
        answer = {map, message, code, id, plat::WalkMessageMaps(map, message, code, id)};
    }
    return answer.entry;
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
