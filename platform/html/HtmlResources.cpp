/*
 * Keeps the built-in pages in one map shared by all threads, reached only under its lock, and
 * builds their addresses.
 */
#include "platform/html/HtmlResources.h"

#include <map>
#include <mutex>

#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProjectLock.h"

namespace plat {

namespace {

struct HtmlResourceStore {
    plat::Mutex lock;
    std::map<UINT, std::string> pages;
};

HtmlResourceStore& HtmlResourcePages() {
    static HtmlResourceStore store;
    return store;
}

}  // namespace

void HtmlResources::Register(UINT id, std::string_view html) {
    auto& store = HtmlResourcePages();
    std::lock_guard<plat::Mutex> hold(store.lock);
    store.pages[id] = std::string(html);
}

std::optional<std::string> HtmlResources::Find(UINT id) {
    auto& store = HtmlResourcePages();
    std::lock_guard<plat::Mutex> hold(store.lock);
    const auto it = store.pages.find(id);
    if (it == store.pages.end()) return std::nullopt;
    // The page is copied before the lock is released, so a later Register of the same id cannot
    // change what the caller holds.
    return it->second;
}

CString HtmlResources::Url(UINT id) {
    const std::string_view module = ProgramFolder::kModulePath;
    // Only the part after the last backslash is used; without one, npos + 1 wraps to 0 and keeps
    // it all.
    return CString("res://" + std::string(module.substr(module.rfind('\\') + 1)) + "/" + std::to_string(id));
}

}  // namespace plat
