#pragma once
// The formula manager library's state behind its entry points: the
// keyboard spirit's markets and commands, and the windows it opened. One
// per process, used on the user-interface thread.

#include "outside/compman/detail/SpiritCommandTable.h"
#include "outside/compman/detail/SpiritMarkets.h"
#include "outside/compman/detail/SpiritSearch.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CKeyboardSpiritWnd;
struct CompManRequest;

class CompManLibrary {
public:
    static CompManLibrary& Instance();

    // ZelOpenExpress (CompManEntries.h).
    LRESULT OpenExpress(LONG_PTR code, CompManRequest* request);
    // Destroys every window of the library.
    void CloseWindows();
    // Forgets the market order and the page codes and closes the windows:
    // the state of a freshly loaded library.
    void Reset();

    // The spirit's window, null while it has none.
    CKeyboardSpiritWnd* Spirit() const;

private:
    CompManLibrary();

    LRESULT OpenSpirit(const CompManRequest& request);
    LRESULT SetKeyboardCodes(LONG_PTR code, const CompManRequest& request);

    compman::SpiritMarkets markets_;
    compman::SpiritCommandTable commands_;
    compman::SpiritSearch search_;
    // Windows delete their objects when destroyed, so only handles are kept.
    HWND spirit_{};
};
