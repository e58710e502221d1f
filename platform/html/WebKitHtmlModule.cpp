#include "platform/html/WebKitHtmlModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

#include "platform/gtk/GtkBackend.h"
#include "platform/html/HtmlControl.h"

namespace plat {

namespace {

// Loads the module once and lets it install its factory; false when it
// could not be loaded. The module stays loaded: WebKit cannot be unloaded.
bool LoadWebKitModule(const std::filesystem::path& path) {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [&path] {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = module ? dlsym(module, "JsInstallWebKitHtml") : nullptr;
        installed = entry && reinterpret_cast<decltype(&JsInstallWebKitHtml)>(entry)();
        if (!installed) {
            const char* reason = dlerror();
            std::fprintf(stderr, "jolenstar: HTML views without WebKit: %s\n", reason ? reason : path.c_str());
        }
    });
    return installed;
}

}  // namespace

bool WebKitHtmlModule::InstallForDesktop(const std::filesystem::path& path) {
    if (!std::dynamic_pointer_cast<GtkBackend>(Backend::Current())) return false;
    HtmlControl::InstallFactory([path](HWND parent, const RECT& rect, UINT id, HtmlEvents& events) {
        // The module replaces this factory with its own; without it, the
        // headless views.
        if (!LoadWebKitModule(path)) HtmlControl::InstallFactory({});
        return HtmlControl::Create(parent, rect, id, events);
    });
    return true;
}

}  // namespace plat
