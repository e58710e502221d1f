/*
 * Loads a plug-in library, looks up its GetOutData entry and forwards calls to it.
 */
#include "disk/info/CInfoPluginLib.h"

#include "platform/core/LibraryApi.h"

CInfoPluginLib::CInfoPluginLib(LPCTSTR path) {
    if (path != nullptr) Load(path);
}

CInfoPluginLib::~CInfoPluginLib() {
    // The entry points into the module, so it must not be called after this.
    if (module_) FreeLibrary(module_);
}

BOOL CInfoPluginLib::Load(LPCTSTR path) {
    if (module_) return TRUE;
    if (path == nullptr) return FALSE;
    module_ = LoadLibrary(path);
    if (!module_) return FALSE;
    entry_ = reinterpret_cast<InfoGetOutDataEntry>(GetProcAddress(module_, "GetOutData"));
    return entry_ != nullptr;
}

int CInfoPluginLib::GetOutData(InfoOutData* out, const void* input, int code) const {
    // Covers both a library that did not load and one without the entry.
    return entry_ != nullptr ? entry_(out, input, code) : 0;
}
