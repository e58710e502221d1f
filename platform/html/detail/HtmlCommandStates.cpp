/*
 * Remembers the back and forward states last reported and raises an event for one only when it
 * changes.
 */
#include "platform/html/detail/HtmlCommandStates.h"

#include "platform/html/HtmlEvents.h"

namespace plat::detail {

void HtmlCommandStates::Update(HtmlEvents& events, bool canGoBack, bool canGoForward) {
    if (canGoBack != back_) {
        // Stored before the event, so a handler that calls Update again sees the new state.
        back_ = canGoBack;
        events.CommandStateChanged(kHtmlCommandBack, canGoBack);
    }
    if (canGoForward != forward_) {
        forward_ = canGoForward;
        events.CommandStateChanged(kHtmlCommandForward, canGoForward);
    }
}

}  // namespace plat::detail
