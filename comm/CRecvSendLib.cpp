#include "comm/CRecvSendLib.h"

#include <string>

#include "platform/core/LibraryApi.h"
#include "platform/net/RecvSendApi.h"

namespace {

// The library and its entry points, shared by every binder.
struct RecvSendSlots {
    HMODULE module;
    plat::ZelCommInitProc commInit = nullptr;
    plat::ZelConnectProc connect = nullptr;
    plat::ZelIsConnectProc isConnect = nullptr;
    plat::ZelDisconnectProc disconnect = nullptr;
    plat::ZelSendDataProc sendData = nullptr;
    plat::ZelSendFileProc sendFile = nullptr;
    plat::ZelGetLastErrorProc getLastError = nullptr;
    plat::ZelSetCommOptionsProc setCommOptions = nullptr;
    plat::SetControlColorProc setControlColor = nullptr;
    plat::ZelGetConnectStatusProc getConnectStatus = nullptr;
};

RecvSendSlots& SharedSlots() {
    static RecvSendSlots slots;
    return slots;
}

std::string& BoundLibraryName() {
    static std::string name = plat::kRecvSendModule;
    return name;
}

template <class Proc>
void LookUpEntry(HMODULE module, LPCSTR entry, Proc& slot) {
    slot = module ? reinterpret_cast<Proc>(GetProcAddress(module, entry)) : nullptr;
}

}  // namespace

CRecvSendLib::CRecvSendLib() {
    RecvSendSlots& slots = SharedSlots();
    slots.module = LoadLibrary(BoundLibraryName().c_str());
    LookUpEntry(slots.module, "ZelCommInit", slots.commInit);
    LookUpEntry(slots.module, "ZelConnect", slots.connect);
    LookUpEntry(slots.module, "ZelIsConnect", slots.isConnect);
    LookUpEntry(slots.module, "ZelDisconnect", slots.disconnect);
    LookUpEntry(slots.module, "ZelSendData", slots.sendData);
    LookUpEntry(slots.module, "ZelSendFile", slots.sendFile);
    LookUpEntry(slots.module, "ZelGetLastError", slots.getLastError);
    LookUpEntry(slots.module, "ZelSetCommOptions", slots.setCommOptions);
    LookUpEntry(slots.module, "SetControlColor", slots.setControlColor);
    LookUpEntry(slots.module, "ZelGetConnectStatus", slots.getConnectStatus);
}

CRecvSendLib::~CRecvSendLib() {
    RecvSendSlots& slots = SharedSlots();
    if (slots.module) {
        FreeLibrary(slots.module);
        slots.module = HMODULE();
    }
}

void CRecvSendLib::SetLibraryName(LPCSTR name) { BoundLibraryName() = name ? name : plat::kRecvSendModule; }

LONG CRecvSendLib::CommInit(LPCSTR iniName, void* record) {
    return SharedSlots().commInit ? SharedSlots().commInit(iniName, record) : 0;
}

LONG CRecvSendLib::Connect(void* record) { return SharedSlots().connect ? SharedSlots().connect(record) : 0; }

LONG CRecvSendLib::IsConnect(DWORD handle) { return SharedSlots().isConnect ? SharedSlots().isConnect(handle) : 0; }

LONG CRecvSendLib::Disconnect(DWORD handle) { return SharedSlots().disconnect ? SharedSlots().disconnect(handle) : 0; }

LONG CRecvSendLib::SendData(DWORD handle, const void* data, LONG length) {
    return SharedSlots().sendData ? SharedSlots().sendData(handle, data, length) : 0;
}

LONG CRecvSendLib::SendFile(DWORD handle, DWORD value) {
    return SharedSlots().sendFile ? SharedSlots().sendFile(handle, value) : 0;
}

LONG CRecvSendLib::GetLastError(DWORD handle, DWORD value) {
    return SharedSlots().getLastError ? SharedSlots().getLastError(handle, value) : 0;
}

LONG CRecvSendLib::SetCommOptions(DWORD zero, void* record, HWND window, DWORD option, void* sameRecord) {
    return SharedSlots().setCommOptions ? SharedSlots().setCommOptions(zero, record, window, option, sameRecord) : 0;
}

void CRecvSendLib::SetControlColor(DWORD first, DWORD second) {
    if (SharedSlots().setControlColor) SharedSlots().setControlColor(first, second);
}

LONG CRecvSendLib::GetConnectStatus(DWORD handle, DWORD value) {
    return SharedSlots().getConnectStatus ? SharedSlots().getConnectStatus(handle, value) : -1;
}
