#pragma once
// Makers of the user line tools by kind (30082-30100). Each tool kind
// registers its maker once; figures create tools through MakeLineTool.

#include "platform/base/CRect.h"

class CDrawLineTool;
class CKxMinuteFigure;

// Constructs a tool of the kind at the rectangle for the owner figure.
using LineToolMaker = CDrawLineTool* (*)(int type, const RECT& rect, CKxMinuteFigure* owner);

// A null maker removes the kind.
void RegisterLineToolMaker(int type, LineToolMaker maker);
// Null when no maker is registered for the kind.
CDrawLineTool* MakeLineTool(int type, const RECT& rect, CKxMinuteFigure* owner);
