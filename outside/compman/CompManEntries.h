#pragma once
// The formula manager library "CompMan.dll": the names and types of its
// seven entry points, as a loader looks them up (LoadLibrary and
// GetProcAddress), and the call codes and request types of its open call.
//
// ZelOpenExpress(code, request) serves a CompManRequest by its type:
//   0x0500 with code 0x0500: the markets of the keyboard spirit in order;
//          first points to the entry count (int32), second to that many
//          KeyboardMarketEntry records. Answers 1.
//   0x0500 with any other code (the PageKeyRecord itself): a page's
//          keyboard code; first points to the remove word (int32: 0 adds,
//          1 removes), second to the PageKeyRecord. Answers 1, 0 for an
//          empty code.
//   0x0600 with code 5: opens the keyboard spirit; first is the typed text
//          (zero-terminated), second the KeyboardSpiritInput. Answers the
//          spirit's window handle, 0 without an owner window.
// Requests of other types answer 0.

#include <cstdint>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CExpression;
struct CompManRequest;

inline constexpr LPCSTR kCompManModule = "CompMan.dll";

inline constexpr LPCSTR kZelCloseCompileEntry = "ZelCloseCompile";
inline constexpr LPCSTR kZelOpenExpressEntry = "ZelOpenExpress";
inline constexpr LPCSTR kZelOpenCompileEntry = "ZelOpenCompile";
inline constexpr LPCSTR kZelOnMessageEntry = "ZelOnMessage";
inline constexpr LPCSTR kKxShowExpressionEntry = "KxShowExpression";
inline constexpr LPCSTR kKxFindExpressionEntry = "KxFindExpression";
inline constexpr LPCSTR kSetControlColorEntry = "SetControlColor";

using ZelOpenExpressProc = LRESULT (*)(LONG_PTR code, CompManRequest* request);
// Destroys every window of the library; the program passes 0.
using ZelCloseCompileProc = void (*)(LONG_PTR unused);

// Call codes of ZelOpenExpress.
inline constexpr LONG_PTR kCompManSpiritCode = 5;
inline constexpr LONG_PTR kCompManMarketOrderCode = 0x0500;

// Request types.
inline constexpr std::uint16_t kCompManKeyboardCodes = 0x0500;
inline constexpr std::uint16_t kCompManKeyboardSpirit = 0x0600;
