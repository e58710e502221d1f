#pragma once
// Thread hooks: keyboard and mouse hooks see input messages as a thread
// takes them from its queue, the message filter sees the messages of
// modal loops, and the CBT hook is told of window creation, destruction,
// activation and focus changes (and may refuse them). Hooks of a thread
// (or of every thread, for thread id 0) run newest first.

#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"

inline constexpr int WH_MSGFILTER = -1;
inline constexpr int WH_KEYBOARD = 2;
inline constexpr int WH_CBT = 5;
inline constexpr int WH_MOUSE = 7;

inline constexpr int HC_ACTION = 0;
inline constexpr int HC_NOREMOVE = 3;

inline constexpr int HCBT_CREATEWND = 3;
inline constexpr int HCBT_DESTROYWND = 4;
inline constexpr int HCBT_ACTIVATE = 5;
inline constexpr int HCBT_SETFOCUS = 9;

// The handle of the new hook, or null (last error set) for an unknown kind
// or a missing procedure. The module argument is accepted and ignored.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the event on to the hook after this one; 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Lets WH_MSGFILTER hooks see a message of a modal loop; TRUE when one of
// them handled it, so the loop must not dispatch it.
BOOL CallMsgFilter(MSG* msg, int code);
