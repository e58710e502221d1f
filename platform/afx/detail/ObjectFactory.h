#pragma once
// Objects made from a run-time class that must be of a kind (a document,
// frame or view class named by a template or a creation context).

#include "platform/core/CObject.h"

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
};

}  // namespace plat::detail
