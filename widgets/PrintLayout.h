#pragma once
// The print layout the preview's tool bar edits and the printing of the
// views and grids reads: margins and a print title typed by the user.
// One record for the whole process, main thread only.

#include "platform/base/CString.h"

struct PrintLayout {
    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    CString title;
};

// The process's record; never null.
PrintLayout* GetDrawSettings();
