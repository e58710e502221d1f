#pragma once
// Whether a view can go back and forward, as its host last heard it: each
// change is told once with CommandStateChanged.

namespace plat {
class HtmlEvents;
}

namespace plat::detail {

class HtmlCommandStates {
public:
    void Update(HtmlEvents& events, bool canGoBack, bool canGoForward);

private:
    bool back_ = false;
    bool forward_ = false;
};

}  // namespace plat::detail
