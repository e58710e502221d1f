#pragma once
// Makes a frame the thread's routing frame (CCmdTarget::GetRoutingFrame_)
// for its lifetime, as a frame does while it routes a command.

#include "platform/afx/detail/FrameworkThreadState.h"

class CPushRoutingFrame {
public:
    explicit CPushRoutingFrame(CFrameWnd* pNewFrame)
        : m_pOldRoutingFrame(plat::detail::FrameworkThreadState::Current().routingFrame) {
        plat::detail::FrameworkThreadState::Current().routingFrame = pNewFrame;
    }
    ~CPushRoutingFrame() { plat::detail::FrameworkThreadState::Current().routingFrame = m_pOldRoutingFrame; }
    CPushRoutingFrame(const CPushRoutingFrame&) = delete;
    CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

private:
    CFrameWnd* m_pOldRoutingFrame;
};
