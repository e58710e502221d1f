#pragma once
// Objects made from a run-time class that must be of a kind (a document,
// frame or view class named by a template or a creation context).

#include "platform/base/WinStructs.h"
#include "platform/core/CObject.h"

class CWnd;
struct CCreateContext;

namespace plat::detail {

class ObjectFactory {
public:
    // A new object of the class; null (and nothing left behind) when the
    // class is missing, cannot be created or is not a T.
    template <class T>
    static T* Make(const CRuntimeClass* runtimeClass) {
        CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
        if (object && object->IsKindOf(RUNTIME_CLASS(T))) return static_cast<T*>(object);
        delete object;
        return nullptr;
    }

    // A view of the class as a visible child window with a border (views
    // turn it into their client edge), the id and the rectangle; null when
    // the class makes no window or the window is not made (the object has
    // then deleted itself).
    static CWnd* MakeView(const CRuntimeClass* viewClass, CWnd* parent, UINT id, const RECT& rect,
                          CCreateContext* context);
};

}  // namespace plat::detail
