#pragma once
// Run-time class information: name, size, schema, factory and base class.
// Every class declared with the macros below is entered into one registry
// at static initialisation, so objects can be created from a class name
// read from an archive or a view table.
//
//   class CKxDoc : public CDocument {
//       DECLARE_DYNCREATE(CKxDoc)
//   };
//   IMPLEMENT_DYNCREATE(CKxDoc, CDocument)
//
// DECLARE_SERIAL/IMPLEMENT_SERIAL add a schema number for archives
// (VERSIONABLE_SCHEMA | n lets a class read older schemas itself);
// `ar >> pObject` for any CObject-derived pointer is in CArchive.h.

#include "platform/base/WinTypes.h"

class CArchive;
class CObject;

// A schema with this bit set accepts any stored schema number; the class
// asks CArchive::GetObjectSchema which one it is reading.
inline constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                   // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();  // null: not dynamically creatable
    CRuntimeClass* m_pBaseClass;

    // A new object of the class; null when it is not dynamically creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The class reference of an archive: schema (16 bits), name length
    // (16 bits), name bytes. Load answers null for a name of 64 bytes or
    // more, a short name or a class that is not registered.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* schemaNumber);

    // Registered classes by exact name; null when unknown.
    static CRuntimeClass* FromName(LPCSTR className);
    static CObject* CreateObject(LPCSTR className);

    // Enters a class into the registry (the first class of a name stays).
    class Registrar {
    public:
        explicit Registrar(CRuntimeClass* runtimeClass);
    };
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)         \
public:                                     \
    static CRuntimeClass class##class_name; \
    static CRuntimeClass* GetThisClass();   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// The run-time class of class_name, its accessors and its registration.
#define JS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                    \
    constinit CRuntimeClass class_name::class##class_name{                                        \
        #class_name, sizeof(class_name), schema, create, &base_class_name::class##base_class_name}; \
    CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }          \
    CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; } \
    static const CRuntimeClass::Registrar js_registrar_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    JS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define JS_IMPLEMENT_CREATE(class_name) \
    CObject* class_name::CreateObject() { return new class_name; }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    JS_IMPLEMENT_CREATE(class_name)                      \
    JS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) \
    JS_IMPLEMENT_CREATE(class_name)                           \
    JS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, &class_name::CreateObject)
