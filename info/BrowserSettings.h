#pragma once
// The settings of the program's web views that "IE设置" edits: the home
// page a tab without an address opens, the text size of new tabs (kept in
// the application profile, section "浏览器设置") and the HTTP proxy of the
// program's downloads (the system's Internet settings, which the
// downloads read).

#include "platform/base/CString.h"

struct BrowserSettings {
    // The sizes of the tab menu's "字体大小": 0 smallest to 4 largest.
    static constexpr int kSmallestText = 0;
    static constexpr int kMiddleText = 2;
    static constexpr int kLargestText = 4;

    CString homePage;
    int textSize = kMiddleText;
    bool proxyOn = false;
    // "host:port", or entries by scheme ("http=host:port;...").
    CString proxyServer;
};

// What is stored; defaults for what is missing, a text size out of range
// is the middle one. Read at the first call and kept: every new tab asks.
BrowserSettings GetBrowserSettings();
// FALSE when a part could not be stored. The next GetBrowserSettings reads
// what the store then holds.
BOOL SaveBrowserSettings(const BrowserSettings& settings);
// The next GetBrowserSettings reads the store again (another program
// folder).
void ForgetBrowserSettings();
