#pragma once
// A static splitter filled with one view per listed cell, as the pages
// with fixed panes build theirs.

#include <initializer_list>

#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

class CCreateContext;
class CRuntimeClass;
class CSplitterWnd;
class CWnd;

struct SplitterPane {
    int row = 0;
    int col = 0;
    CRuntimeClass* viewClass = nullptr;
    SIZE size{};
};

// Makes the splitter a visible static grid of the rows and columns in the
// parent and creates each pane's view with the context. On any failure
// the splitter's window is gone and the answer is false.
bool CreateSplitterPanes(CSplitterWnd& splitter, CWnd* parent, int rows, int cols, UINT id,
                         std::initializer_list<SplitterPane> panes, CCreateContext* context);
