/*
 * Defines the root class record by hand: it has no base, and that null ends an IsDerivedFrom walk.
 */
#include "platform/core/CObject.h"

constinit CRuntimeClass CObject::classCObject{"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};
static const CRuntimeClass::Registrar js_registrar_CObject(&CObject::classCObject);

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
