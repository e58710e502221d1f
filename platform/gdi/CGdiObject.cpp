/*
 * Ties wrappers to GDI handles through a map keyed by the handle value. Attach and Detach keep the
 * map entry and m_hObject in step, while FromHandle searches the map and supplies it with a
 * factory and a liveness test. Deletion runs from the destructor through DeleteObject and Detach.
 */
#include "platform/gdi/CGdiObject.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPalette.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/detail/WrapperMap.h"

namespace plat::detail {

using GdiWrapperMap = detail::WrapperMap<CGdiObject>;

// The FromHandle functions of the derived classes downcast without a check, so the class built
// here has to match the handle's kind. An unlisted kind gets a plain CGdiObject.
CGdiObject* MakeWrapper(HGDIOBJ object) {
    CGdiObject* wrapper;
    switch (::GetObjectType(object)) {
        case OBJ_PEN: wrapper = new CPen; break;
        case OBJ_BRUSH: wrapper = new CBrush; break;
        case OBJ_BITMAP: wrapper = new CBitmap; break;
        case OBJ_FONT: wrapper = new CFont; break;
        case OBJ_REGION: wrapper = new CRgn; break;
        case OBJ_PAL: wrapper = new CPalette; break;
        default: wrapper = new CGdiObject; break;
    }
    wrapper->m_hObject = object;
    return wrapper;
}

}  // namespace plat::detail

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    return plat::detail::GdiWrapperMap::Find(
        object.value, [object] { return plat::detail::MakeWrapper(object); },
        [](DWORD handle) { return ::GetObjectType(HGDIOBJ(handle)) != 0; });
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A wrapper holds one handle at a time; a second is refused until Detach or DeleteObject
    // clears the first.
    if (!object || m_hObject) return FALSE;
    m_hObject = object;
    plat::detail::GdiWrapperMap::Attach(object.value, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    plat::detail::GdiWrapperMap::Detach(object.value, this);
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach runs first, so neither the map nor m_hObject still names the handle once the object
    // is deleted.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
