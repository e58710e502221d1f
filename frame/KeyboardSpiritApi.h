#pragma once
// Opening the keyboard spirit from keys typed in page windows, and the
// order of the markets in its lists. The spirit is the formula manager's
// type-ahead window (CompMan.dll); its pick comes back to the owner as
// "Compile Drag Data".

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CWnd;
struct KeyboardSpiritInput;
struct MSG;

// Whether a typed key (a virtual key or a character) may start the
// spirit: not the control, paging, arrow, Windows and function keys.
bool IsKeyboardSpiritKey(WPARAM key);
// Whether a virtual key makes a character the spirit starts with: a digit
// (the numeric pad's too) or a letter.
bool IsKeyboardSpiritCharacterKey(WPARAM key);
// The spirit under the window for a WM_CHAR or WM_KEYDOWN, the key as its
// first character (a numeric-pad digit as the digit); null with Alt, Shift
// or Ctrl held, for other keys or messages, or without the library.
HWND TriggerKeyboardSpirit(CWnd* window, const MSG* message);
// The same with the caller's input record, whose owner becomes the window;
// its rectangle is the caller's.
HWND TriggerKeyboardSpiritFor(CWnd* window, const MSG* message, KeyboardSpiritInput* input);
// The spirit for a character typed on a page frame: the frame's window
// rectangle, flags 0x0C, the frame the owner. Null without the library.
HWND OpenKeyboardSpiritForChar(CWnd* frame, UINT nChar);
// Hands the spirit its markets in the order of "KeyboardOrder.ini" (one
// section per page style, keys the market types in upper-case hex): the
// markets of the tables the file does not place are appended and added to
// the file. Nothing without the library.
void LoadKeyboardOrder();
