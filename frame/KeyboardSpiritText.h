#pragma once
// The text last typed into the keyboard spirit, process-wide: the page
// views read it when the spirit re-sends a key to them.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct DragDataRecord;

const CString& GetKeyboardSpiritText();
void SetKeyboardSpiritText(const CString& text);
// The record becomes the program's last dragged record (the shared drag
// record): its stock the spirit's current stock, its name the text.
void RememberDragRecord(const DragDataRecord& record);
// Clears the shared drag record, the spirit's stock and text: a choice
// runs once.
void ForgetDragRecord();

// A key the keyboard spirit re-sends carries this repeat word and no flags.
inline constexpr UINT kSpiritKeyRepeat = 0x1000;
constexpr bool IsSpiritKey(UINT nRepCnt, UINT nFlags) { return nRepCnt == kSpiritKeyRepeat && nFlags == 0; }
