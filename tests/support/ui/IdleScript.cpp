#include "tests/support/ui/IdleScript.h"

#include <deque>

#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"

namespace testsupport {
namespace {

struct Script {
    std::deque<std::function<void()>> steps;
    std::function<void()> stop;
    bool ranOut = false;
};

Script& TheScript() {
    static Script script;
    return script;
}

}  // namespace

void IdleScript::Reset(std::function<void()> stop) { TheScript() = Script{{}, std::move(stop), false}; }

void IdleScript::Then(std::function<void()> step) { TheScript().steps.push_back(std::move(step)); }

bool IdleScript::Done() { return TheScript().steps.empty() && !TheScript().ranOut; }

std::optional<LRESULT> IdleScript::OnEnterIdle(HWND, UINT, WPARAM, LPARAM) {
    RunNextStep();
    return 0;
}

void IdleScript::RunNextStep() {
    Script& script = TheScript();
    if (script.steps.empty()) {
        script.ranOut = true;
        if (script.stop) script.stop();
        return;
    }
    auto step = std::move(script.steps.front());
    script.steps.pop_front();
    step();
    // A step that left nothing to do but painting (or that pumped itself)
    // still brings the loop round to the next one: paints do not make a
    // loop idle again.
    MSG waiting;
    const bool more = PeekMessage(&waiting, HWND(), 0, WM_PAINT - 1, PM_NOREMOVE) ||
                      PeekMessage(&waiting, HWND(), WM_PAINT + 1, 0xFFFFFFFF, PM_NOREMOVE);
    if (!more) PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
}

}  // namespace testsupport
