#pragma once
// "Compile Data" to the active page frame, as the analysis reports and
// their dialogs reach the frame's calculation jobs and range chooser.

#include "platform/base/WinTypes.h"

class CWnd;

// The active page frame's window; null without one.
CWnd* ActiveAnalysisFrame();
// The frame's answer; 0 without an active frame.
LRESULT SendToActiveFrame(WPARAM code, LPARAM lParam);
void PostToActiveFrame(WPARAM code, LPARAM lParam);
// The active page frame drawn again at once.
void RedrawActiveFrame();
