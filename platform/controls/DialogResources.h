#pragma once
// The dialog templates of the program's resources by id, registered by
// the resources library at static initialisation (resources/README.md).
// The program has one module: any instance handle finds them.

#include "platform/controls/DialogTemplate.h"

namespace plat {

class DialogResources {
public:
    // An id already present keeps its first template.
    static void Register(UINT id, DialogTemplate dialog);
    // The template of a resource name (a MAKEINTRESOURCE id, or a number
    // written "#123"); null when there is none. Templates are never
    // removed, so the address stays valid.
    static const DialogTemplate* Find(LPCSTR name);
    static const DialogTemplate* Find(UINT id);
};

}  // namespace plat
