/*
 * Answers questions about class roles from the registry that classes enter themselves into. Each
 * lookup goes through KindOfRole, and a role without an entry leads to null or false instead of an
 * error.
 */
#include "foundation/ClassRoleApi.h"

#include "platform/core/CObject.h"
#include "platform/core/CRuntimeClass.h"

namespace {

const ClassRoleKind* KindOfRole(ClassRole role) {
    return ClassRoles::Instance().FindLatest([role](const ClassRoleKind& each) { return each.role == role; });
}

}  // namespace

LPCTSTR ClassNameOfRole(ClassRole role) {
    const ClassRoleKind* found = KindOfRole(role);
    return found ? found->className : nullptr;
}

CRuntimeClass* ClassOfRole(ClassRole role) {
    const ClassRoleKind* found = KindOfRole(role);
    return found ? found->runtimeClass : nullptr;
}

CObject* CreateObjectOfRole(ClassRole role) {
    const CRuntimeClass* wanted = ClassOfRole(role);
    return wanted ? wanted->CreateObject() : nullptr;
}

bool IsOfRole(const CObject* object, ClassRole role) {
    const CRuntimeClass* wanted = ClassOfRole(role);
    // A null object and a role without a class both answer false.
    return object != nullptr && wanted != nullptr && object->IsKindOf(wanted);
}

std::vector<ClassRole> RolesWithoutClass() {
    std::vector<ClassRole> missing;
    // The walk relies on the roles being numbered from 0 without gaps, with kCount last.
    for (int role = 0; role < static_cast<int>(ClassRole::kCount); ++role) {
        if (ClassNameOfRole(static_cast<ClassRole>(role)) == nullptr) missing.push_back(static_cast<ClassRole>(role));
    }
    return missing;
}
