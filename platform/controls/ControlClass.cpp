/*
 * Registers the rows of a class table in order, naming each class's messages once it is
 * registered; a failure stops the loop and leaves earlier rows registered.
 */
#include "platform/controls/ControlClass.h"

#include "platform/win/WindowClassApi.h"

namespace plat {

bool RegisterControlClasses(std::span<const ControlClass> classes) {
    for (const ControlClass& control : classes) {
        WNDCLASS cls;
        cls.style = control.style;
        cls.lpfnWndProc = control.proc;
        cls.cbWndExtra = control.stateBytes;
        cls.lpszClassName = control.name;
        if (!RegisterClass(&cls)) return false;
        NameMessages(control.name, control.messages);
    }
    return true;
}

}  // namespace plat
