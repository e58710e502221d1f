/*
 * Decides which backend builds an HTML view, the installed factory or else the headless control,
 * and reduces the shorter ways to navigate to the virtual Navigate.
 */
#include "platform/html/HtmlControl.h"

#include <mutex>

#include "platform/sys/ProjectLock.h"

#include "platform/html/HeadlessHtmlControl.h"
#include "platform/html/HtmlEvents.h"
#include "platform/html/HtmlResources.h"

namespace plat {

namespace {

plat::Mutex& HtmlFactoryLock() {
    static plat::Mutex lock;
    return lock;
}

HtmlControl::Factory& HtmlFactory() {
    static HtmlControl::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<HtmlControl> HtmlControl::Create(HWND parent, const RECT& rect, UINT id, HtmlEvents& events) {
    // The factory is copied under the lock and called after its release, because a factory may
    // itself call InstallFactory and Create; the copy also stays alive while the stored one is
    // replaced.
    Factory factory;
    {
        std::lock_guard<plat::Mutex> hold(HtmlFactoryLock());
        factory = HtmlFactory();
    }
    if (factory) return factory(parent, rect, id, events);
    return std::make_unique<HeadlessHtmlControl>(parent, rect, id, events);
}

bool HtmlControl::Navigate(const CString& url) { return Navigate(HtmlNavigation{url}); }

bool HtmlControl::LoadFromResource(UINT id) { return Navigate(HtmlResources::Url(id)); }

void HtmlControl::InstallFactory(Factory factory) {
    std::lock_guard<plat::Mutex> hold(HtmlFactoryLock());
    HtmlFactory() = std::move(factory);
}

}  // namespace plat
