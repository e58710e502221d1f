#pragma once
// The window `--snapshot FILE --window htmledit` draws: the HTML editor of
// the information entry over its placeholder, in design mode, on a page
// with a heading, text and a table, its formatting bar above it.

#include <memory>

#include "platform/afx/CWnd.h"
#include "platform/base/Handle.h"

class CHtmlEditor;
class CHyperToolBar;

class SnapshotHtmlEditor {
public:
    SnapshotHtmlEditor();
    ~SnapshotHtmlEditor();
    SnapshotHtmlEditor(const SnapshotHtmlEditor&) = delete;
    SnapshotHtmlEditor& operator=(const SnapshotHtmlEditor&) = delete;

    // The window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    HWND window_;
    CWnd host_;
    CWnd placeholder_;
    CWnd address_;
    std::unique_ptr<CHtmlEditor> editor_;
    std::unique_ptr<CHyperToolBar> bar_;
};
