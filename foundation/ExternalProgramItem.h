#pragma once
// One external program or order-entry link the user hangs into the menus:
// its menu title, program path (the command line), parameters, tag and
// working folder. "无" stands for a text not given.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct ExternalProgramItem {
    static constexpr DWORD kDefaultKind = 48;

    // Kind 48 and empty texts, normalised.
    ExternalProgramItem();

    // Empty texts become their markers ("[无标题]", "无"); without a
    // working folder, a program path with a drive and a "\" gives its
    // folder (up to the last "\"), any other "无".
    void Normalise();
    // A title and a program path, neither "无".
    bool IsValid() const;
    // The text, or empty for the "无" marker.
    static CString Given(const CString& text);

    DWORD kind = kDefaultKind;
    CString title;
    CString commandLine;
    CString parameters;
    CString tag;
    CString startDirectory;
};
