#include "platform/controls/detail/TypeAhead.h"

#include "platform/sys/Clock.h"

namespace plat::detail {

// Typing one character again (as "aaa") steps through the items that
// start with it.
const std::string& TypeAhead::Add(char typed) {
    const DWORD now = plat::Clock::TickCount();
    if (text_.empty() || now - last_ > kPauseMs) text_.clear();
    last_ = now;
    const bool repeated = text_.size() == 1 && text_[0] == typed;
    if (!repeated) text_ += typed;
    continues_ = text_.size() > 1;
    return text_;
}

}  // namespace plat::detail
