#pragma once
// What the framework does before a click reaches a window: a combo box
// that has the focus (itself or its edit) and is not that window closes
// its dropped list.

#include "platform/base/Handle.h"

void AfxCancelModes(HWND hWndRcvr);
