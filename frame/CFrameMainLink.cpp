#include "frame/CFrameMainLink.h"

#include "frame/CKxChildFrame.h"

BOOL CFrameMainLink::IsOfflineAnswer(const CommEvent* event) { return frame_.IsOfflineAnswer(event); }
