#pragma once
// The ten entry points of "RecvSend.dll" (RecvSendApi.h) as a binder holds
// them, looked up by their exported names.

#include "platform/net/RecvSendApi.h"

namespace plat {

struct RecvSendEntries {
    ZelCommInitProc commInit = nullptr;
    ZelConnectProc connect = nullptr;
    ZelIsConnectProc isConnect = nullptr;
    ZelDisconnectProc disconnect = nullptr;
    ZelSendDataProc sendData = nullptr;
    ZelSendFileProc sendFile = nullptr;
    ZelGetLastErrorProc getLastError = nullptr;
    ZelSetCommOptionsProc setCommOptions = nullptr;
    SetControlColorProc setControlColor = nullptr;
    ZelGetConnectStatusProc getConnectStatus = nullptr;

    // The entries of a loaded library; an entry it lacks, or every entry
    // of a null module, is null.
    static RecvSendEntries LookUp(HMODULE module);
};

}  // namespace plat
