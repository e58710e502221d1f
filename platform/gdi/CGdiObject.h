#pragma once
// The MFC wrapper of a GDI object handle. The wrapper owns its handle:
// destroying it deletes the object unless the handle was detached.

#include "platform/base/Handle.h"

class CGdiObject {
public:
    HGDIOBJ m_hObject;

    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // The wrapper the handle is attached to, or a temporary one of the
    // handle's kind (CPen for a pen...) that must not be deleted.
    static CGdiObject* FromHandle(HGDIOBJ object);

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject();
};
