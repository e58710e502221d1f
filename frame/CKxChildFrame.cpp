#include "frame/CKxChildFrame.h"

IMPLEMENT_DYNCREATE(CKxChildFrame, CMDIChildWnd)
