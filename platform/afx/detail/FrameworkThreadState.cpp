/*
 * Gives each thread its own state, created on its first call.
 */
#include "platform/afx/detail/FrameworkThreadState.h"

namespace plat::detail {

FrameworkThreadState& FrameworkThreadState::Current() {
    thread_local FrameworkThreadState state;
    return state;
}

}  // namespace plat::detail
