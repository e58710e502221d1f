#pragma once
// The window `--snapshot FILE --window html` draws: a headless HTML view
// showing a page with a title, text, links, a form field and the focus on
// a link.

#include <memory>

#include "platform/base/Handle.h"
#include "platform/html/HtmlEvents.h"

namespace plat {
class HtmlControl;
}

class SnapshotHtmlView {
public:
    SnapshotHtmlView();
    ~SnapshotHtmlView();
    SnapshotHtmlView(const SnapshotHtmlView&) = delete;
    SnapshotHtmlView& operator=(const SnapshotHtmlView&) = delete;

    // The window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    HWND window_;
    plat::HtmlEvents events_;
    std::unique_ptr<plat::HtmlControl> view_;
};
