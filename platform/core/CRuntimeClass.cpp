/*
 * Keeps one process-wide table from class names to class records and uses it to turn a name read
 * from an archive into a class, or a name into a new object. Registrar objects fill the table, and
 * FromName is the lookup behind both Load and creation by name. Store and Load must agree on field
 * order and widths.
 */
#include "platform/core/CRuntimeClass.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"

namespace {

// Classes register at static initialisation and, from plug-ins loaded
// later, at run time; lookups may come from any thread.
struct RuntimeClassRegistry {
    std::mutex lock;
    std::unordered_map<std::string, CRuntimeClass*> byName;
};

// Built on first use, because registrars in other source files may run before this file's own
// statics are initialised.
RuntimeClassRegistry& Registry() {
    static RuntimeClassRegistry registry;
    return registry;
}

// Longest class name an archive may name, as the stored form allows.
constexpr WORD kMaxStoredClassName = 63;

}  // namespace

CRuntimeClass::Registrar::Registrar(CRuntimeClass* runtimeClass) {
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.byName.emplace(runtimeClass->m_lpszClassName, runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Compares record addresses, not names, and starts at the class itself, so a class counts as
    // derived from itself.
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == base) return TRUE;
    }
    return FALSE;
}

void CRuntimeClass::Store(CArchive& ar) const {
    auto length = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* schemaNumber) {
    WORD schema = 0;
    WORD length = 0;
    ar >> schema >> length;
    *schemaNumber = schema;
    // Checked before the read so that at most 63 bytes go into the 64-byte buffer; the zero fill
    // then ends the name.
    if (length > kMaxStoredClassName) return nullptr;
    char name[kMaxStoredClassName + 1] = {};
    if (ar.Read(name, length) != length) return nullptr;
    return FromName(name);
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (className == nullptr) return nullptr;
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto it = registry.byName.find(className);
    return it == registry.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
    CRuntimeClass* runtimeClass = FromName(className);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}
