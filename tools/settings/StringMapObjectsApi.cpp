/*
 * Deletes each value while walking the map and clears it last, leaving no dangling pointers.
 */
#include "tools/settings/StringMapObjectsApi.h"

void FreeStringMapObjects(CMapStringToOb& map) {
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        map.GetNextAssoc(pos, key, object);
        delete object;
    }
    map.RemoveAll();
}
