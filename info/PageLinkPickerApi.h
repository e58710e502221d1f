#pragma once
// The stock picker the main-menu page's links run belongs to a layer
// above the information windows: the program names it in
// InfoServices::pageLinkPicker.

#include "platform/base/WinTypes.h"

class CWnd;
struct ViewParamBlock;

// The picker's modes: a stock into the record, or a category or block.
inline constexpr WORD kPageLinkPickStock = 0x0800;
inline constexpr WORD kPageLinkPickCategory = 0x1000;

// Runs the picker modally in the mode on the record; TRUE on OK.
using PageLinkPicker = BOOL (*)(CWnd* pOwner, WORD mode, ViewParamBlock& record);

// FALSE (as closed without OK) when no picker is installed.
BOOL RunPageLinkPicker(CWnd* pOwner, WORD mode, ViewParamBlock& record);
