/*
 * Picks the docking bar class by bar id and leaves making the bar to that class's CreateOnFrame.
 */
#include "info/InfoDockingBarApi.h"

#include "info/CDlgToolBarInfoTree.h"
#include "info/CDlgToolBarInfoXiaDan.h"

CControlBar* MakeInfoDockingBar(CFrameWnd* frame, UINT barId) {
    switch (barId) {
    case InfoTreeBar::kBarId: return CDlgToolBarInfoTree::CreateOnFrame(frame);
    case CDlgToolBarInfoXiaDan::kBarId: return CDlgToolBarInfoXiaDan::CreateOnFrame(frame);
    default: return nullptr;
    }
}
