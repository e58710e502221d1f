#pragma once
// A frame's bars to a dock state and back (CFrameWnd::GetDockState and
// SetDockState).

class CDockState;
class CFrameWnd;

namespace plat::detail {

void CaptureDockState(const CFrameWnd& frame, CDockState& state);
// Bars the state does not name, and names of bars the frame lacks, are
// left alone.
void ApplyDockState(CFrameWnd& frame, const CDockState& state);

}  // namespace plat::detail
