/*
 * Loads the transport library and passes calls on to it through one static set of slots. The
 * constructor fills the slots and each operation reads them when called, so the binder made last
 * decides where the calls of all binders go. SetLibraryName therefore has to come before the
 * constructor, and the operations after it.
 */
#include "comm/CRecvSendLib.h"

#include <string>

#include "platform/core/LibraryApi.h"
#include "platform/net/RecvSendEntries.h"

namespace {

// The library and its entry points, shared by every binder.
struct RecvSendSlots {
    HMODULE module;
    plat::RecvSendEntries entries;
};

RecvSendSlots& SharedSlots() {
    // Created at the first call, so the construction order of static objects in other sources does
    // not matter.
    static RecvSendSlots slots;
    return slots;
}

std::string& BoundLibraryName() {
    static std::string name = plat::kRecvSendModule;
    return name;
}

const plat::RecvSendEntries& BoundEntries() { return SharedSlots().entries; }

// The entry point's result, or the missing result without it.
template <class Proc, class... Args>
LONG CallEntry(Proc entry, LONG missing, Args... args) {
    // A missing entry point and a library that answers with the missing value look the same to the
    // caller.
    return entry ? entry(args...) : missing;
}

}  // namespace

CRecvSendLib::CRecvSendLib() {
    RecvSendSlots& slots = SharedSlots();
    slots.module = LoadLibrary(BoundLibraryName().c_str());
    slots.entries = plat::RecvSendEntries::LookUp(slots.module);
}

CRecvSendLib::~CRecvSendLib() {
    RecvSendSlots& slots = SharedSlots();
    if (slots.module) {
        FreeLibrary(slots.module);
        // Clearing the handle keeps the next binder's destructor from freeing the library again.
        slots.module = HMODULE();
    }
}

// The name is copied, so the caller's buffer may go; a library already loaded stays bound.
void CRecvSendLib::SetLibraryName(LPCSTR name) { BoundLibraryName() = name ? name : plat::kRecvSendModule; }

LONG CRecvSendLib::CommInit(LPCSTR iniName, void* record) {
    return CallEntry(BoundEntries().commInit, 0, iniName, record);
}

LONG CRecvSendLib::Connect(void* record) { return CallEntry(BoundEntries().connect, 0, record); }

LONG CRecvSendLib::IsConnect(DWORD handle) { return CallEntry(BoundEntries().isConnect, 0, handle); }

LONG CRecvSendLib::Disconnect(DWORD handle) { return CallEntry(BoundEntries().disconnect, 0, handle); }

LONG CRecvSendLib::SendData(DWORD handle, const void* data, LONG length) {
    return CallEntry(BoundEntries().sendData, 0, handle, data, length);
}

LONG CRecvSendLib::SendFile(DWORD handle, DWORD value) { return CallEntry(BoundEntries().sendFile, 0, handle, value); }

LONG CRecvSendLib::GetLastError(DWORD handle, DWORD value) {
    return CallEntry(BoundEntries().getLastError, 0, handle, value);
}

LONG CRecvSendLib::SetCommOptions(DWORD zero, void* record, HWND window, DWORD option, void* sameRecord) {
    return CallEntry(BoundEntries().setCommOptions, 0, zero, record, window, option, sameRecord);
}

void CRecvSendLib::SetControlColor(DWORD first, DWORD second) {
    // Tested by hand because this entry point's result is not used, while CallEntry has to return
    // a LONG.
    if (BoundEntries().setControlColor) BoundEntries().setControlColor(first, second);
}

LONG CRecvSendLib::GetConnectStatus(DWORD handle, DWORD value) {
    // With -1 a missing entry point stays distinct from a status of 0.
    return CallEntry(BoundEntries().getConnectStatus, -1, handle, value);
}
