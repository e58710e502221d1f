// The entry points of the formula manager library "CompMan.dll", our
// working stand-in, registered in the named-library registry.

#include "outside/compman/CompManEntries.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "platform/core/LibraryRegistry.h"

namespace {

// This and the functions after it keep no state: each passes its arguments on unchanged to the one
// library object and hands back that object's answer.
LRESULT ZelOpenExpress(LONG_PTR code, CompManRequest* request) {
    return CompManLibrary::Instance().OpenExpress(code, request);
}

LRESULT ZelOpenCompile(HWND window, LONG_PTR kind, LONG_PTR mode) {
    return CompManLibrary::Instance().OpenCompile(window, kind, mode);
}

// The argument is dropped: whatever a caller passes, the library closes its windows together, not
// a single one.
void ZelCloseCompile(LONG_PTR) { CompManLibrary::Instance().CloseWindows(); }

LRESULT ZelOnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return CompManLibrary::Instance().OnMessage(message, wParam, lParam);
}

HWND KxShowExpression(LPCSTR name, HWND owner) { return CompManLibrary::Instance().ShowExpression(name, owner); }

CExpression* KxFindExpression(LPCSTR name) { return CompManLibrary::Instance().FindExpression(name); }

// The first argument is dropped here too, so the colours apply to the library as a whole.
void SetControlColor(LONG_PTR, const COLORREF* colors) { CompManLibrary::Instance().SetColors(colors); }

using Registrar = plat::LibraryRegistry::EntryRegistrar;
// Registration happens in the constructors of these constants, during static initialization.
// Nothing refers to them by name, so this object file must be linked in for the entries to exist.
// The name constant and the function in each line belong together.
const Registrar kCompManOpenExpress(kCompManModule, kZelOpenExpressEntry, &ZelOpenExpress);
const Registrar kCompManOpenCompile(kCompManModule, kZelOpenCompileEntry, &ZelOpenCompile);
const Registrar kCompManCloseCompile(kCompManModule, kZelCloseCompileEntry, &ZelCloseCompile);
const Registrar kCompManOnMessage(kCompManModule, kZelOnMessageEntry, &ZelOnMessage);
const Registrar kCompManShowExpression(kCompManModule, kKxShowExpressionEntry, &KxShowExpression);
const Registrar kCompManFindExpression(kCompManModule, kKxFindExpressionEntry, &KxFindExpression);
const Registrar kCompManSetControlColor(kCompManModule, kSetControlColorEntry, &SetControlColor);

}  // namespace
