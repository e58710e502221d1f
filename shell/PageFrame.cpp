#include "shell/PageFrame.h"

#include "platform/afx/CFrameWnd.h"

CFrameWnd* PageFrame::GetFrameWnd() { return dynamic_cast<CFrameWnd*>(this); }
