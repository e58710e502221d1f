/*
 * Keeps the names of the visited pages in one list, oldest first. A name equal to the last one is
 * not added again, while a technical-analysis page goes in twice unless SkipNextPageHistory was
 * called before.
 */
#include "frame/PageHistory.h"

#include <cstddef>

#include "frame/OpenPages.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"

namespace {

constexpr std::size_t kKeptBeforeAppend = 20;
constexpr int kTechnicalAnalysisPage = -1;

struct HistoryState {
    std::vector<CString> names;
    bool skipNext = false;
};

HistoryState& State() {
    static HistoryState state;
    return state;
}

void Append(const CString& name) {
    std::vector<CString>& names = State().names;
    // Tested before the push, so the list holds up to 21 names: at 21 the oldest goes first.
    if (names.size() > kKeptBeforeAppend) names.erase(names.begin());
    names.push_back(name);
}

}  // namespace

void RecordPageHistory(const PageFrame* frame, const CString& name) {
    if (frame == nullptr) return;
    HistoryState& state = State();
    // A repeat returns early and leaves skipNext set for the next new name.
    if (!state.names.empty() && state.names.back() == name) return;
    if (frame->GetPageEntry().pageType == kTechnicalAnalysisPage && !state.skipNext) Append(name);
    state.skipNext = false;
    Append(name);
}

void RecordPageHistoryOfObject(const PageFrame* object) {
    CString name;
    if (FindFiledName(object, name)) RecordPageHistory(object, name);
}

void SkipNextPageHistory() { State().skipNext = true; }

const std::vector<CString>& GetPageHistory() { return State().names; }

void ClearPageHistory() { State() = HistoryState{}; }
