#pragma once
// The kinds of the links pages and settings hand the frame to show.

#include "platform/base/CString.h"

enum LinkKind : int {
    kLinkNone = 0,
    kLinkText = 1,     // "txt"
    kLinkBrowser = 2,  // "urlie"
    kLinkUrl = 3,      // "url"
    kLinkOrder = 4,    // "xiadan"
    kLinkNoBar = 5,    // "urlnotBar"
};

// "txt" 1, "urlie" 2, "url" 3, "xiadan" 4, "urlnotBar" 5 (without regard
// to case), 0 for any other.
int ParseLinkKind(const CString& kind);
