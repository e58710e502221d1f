#pragma once
// Makes a frame the thread's routing frame (CCmdTarget::GetRoutingFrame_)
// for its lifetime, as a frame does while it routes a command.

#include "platform/afx/FrameworkThreadState.h"

class CPushRoutingFrame {
public:
    explicit CPushRoutingFrame(CFrameWnd* pNewFrame)
        : m_pOldRoutingFrame(plat::FrameworkThreadState::Current().routingFrame) {
        plat::FrameworkThreadState::Current().routingFrame = pNewFrame;
    }
    ~CPushRoutingFrame() { plat::FrameworkThreadState::Current().routingFrame = m_pOldRoutingFrame; }
    CPushRoutingFrame(const CPushRoutingFrame&) = delete;
    CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

private:
    CFrameWnd* m_pOldRoutingFrame;
};
