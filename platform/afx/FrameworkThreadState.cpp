/*
 * Gives each thread its own state, built on first use.
 */
#include "platform/afx/FrameworkThreadState.h"

namespace plat {

FrameworkThreadState& FrameworkThreadState::Current() {
    thread_local FrameworkThreadState state;
    return state;
}

}  // namespace plat
