#pragma once
// The WebKitGTK backend of the HTML view as a module the program loads the
// first time it makes a view on a desktop: a start that shows no web page
// maps none of WebKit and the libraries it brings. The module binds to the
// program's own platform code, so the program exports its symbols.

#include <filesystem>

namespace plat {

class WebKitHtmlModule {
public:
    // The module's file beside the program.
    static constexpr const char* kFileName = "jolenstar-webkit.so";

    // Installs a factory that loads the module at `path` on the first
    // view and from then on makes WebKit views; when the module cannot be
    // loaded, the views are headless and the reason goes to the error
    // output. False without a desktop display.
    static bool InstallForDesktop(const std::filesystem::path& path);
};

}  // namespace plat

// The module's entry, which the program finds by name: installs the
// module's own factory; false without a desktop display.
extern "C" bool JsInstallWebKitHtml();
