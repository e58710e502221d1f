#pragma once
// The frame that follows a bar being dragged: four thin topmost popups
// along the edges of a screen rectangle (the shape the bar would take
// where it would land), drawn in a halftone. They never take the focus
// or the mouse.

#include <array>
#include <memory>

#include "platform/afx/CWnd.h"

namespace plat::detail {

class DragFrame {
public:
    DragFrame();
    ~DragFrame();
    DragFrame(const DragFrame&) = delete;
    DragFrame& operator=(const DragFrame&) = delete;

    // Shows the frame around `rect` (screen), its edges `thickness` wide.
    void Show(const CRect& rect, int thickness);
    void Hide();
    // Where the frame shows; empty while hidden.
    const CRect& Rect() const { return rect_; }
    // Where the frame of the drag going on shows; empty without one.
    static CRect Showing();

private:
    class Edge;

    std::array<std::unique_ptr<Edge>, 4> edges_;
    CRect rect_;
};

}  // namespace plat::detail
