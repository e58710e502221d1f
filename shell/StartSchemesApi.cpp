#include "shell/StartSchemesApi.h"

#include <atomic>

namespace {

std::atomic<StartSchemesStep>& StartSchemesSlot() {
    static std::atomic<StartSchemesStep> step{nullptr};
    return step;
}

}  // namespace

void SetStartSchemesStep(StartSchemesStep step) { StartSchemesSlot().store(step); }

void RunStartSchemesStep() {
    if (const StartSchemesStep step = StartSchemesSlot().load()) step();
}
