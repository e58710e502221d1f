#pragma once
// The hot-key file of the chart pages: a binary archive of the three hot-key
// tables (HotKeyTables). Its path is the keyboard settings' choice.

#include "platform/base/CString.h"

// Loading empties the tables first, then reads the file; a name or key the
// file holds twice keeps its first action. A damaged file is moved aside to
// "<path>.bad" and reads nothing. Saving replaces the file whole, or leaves
// it as it was. 1 on success, 0 on failure.
BOOL LoadSaveHotKeys(const CString& path, BOOL load);
