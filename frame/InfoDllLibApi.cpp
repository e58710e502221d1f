#include "frame/InfoDllLibApi.h"

#include "disk/info/CInfoPluginLib.h"

CInfoPluginLib* GetInfoDllLib() {
    static CInfoPluginLib library;
    // A library that is not there yet is looked for again next time.
    return library.Load("infoDll.dll") ? &library : nullptr;
}
