#pragma once
// Thread ids: small numbers from 1 up, given to a thread when it first asks
// (or when CreateThread starts it) and never reused in a run.

#include "platform/base/WinTypes.h"

namespace plat::detail {

class ThreadIdentity {
public:
    // The calling thread's id.
    static DWORD Current();
    // A fresh id for a thread about to start.
    static DWORD Allocate();
    // Makes id the calling thread's id; called first thing on a new thread.
    static void Adopt(DWORD id);
    // The id of the thread that ran static initialisation.
    static DWORD Main();
};

}  // namespace plat::detail
