#pragma once
// The records that window messages point to and the framework cracks:
// help requests (WM_HELP) come from the window manager, the notification
// records (WM_NOTIFY) and the owner-draw requests from the controls.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/win/WindowStructs.h"

