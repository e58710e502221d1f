#pragma once
// The formula manager library "CompMan.dll": the names and types of its
// seven entry points, as a loader looks them up (LoadLibrary and
// GetProcAddress), and the call codes and request types of its open call.
// Everything runs on the user-interface thread.
//
// ZelOpenExpress(code, request) serves a CompManRequest by its type; the
// owner of a window it opens is the window in reserved2 when that is one,
// else the program's window (ZelOpenCompile):
//   0x0100: edits the formula second points to (by its name and kind) in
//          the formula editor. 1 when it opened.
//   0x0200: shows the usage notes of the formula second points to. The
//          notes window's handle.
//   0x0300: adjusts the parameter values of the formula second points to,
//          modally. 1 when a value changed.
//   0x0400: a tree of the formulas by kind, a child of the window (a CWnd)
//          second points to, whose double click hands the formula to the
//          program's window as "Compile Drag Data" 0x1002. Its handle.
//   0x0500 with code 0x0500: the markets of the keyboard spirit in order;
//          first points to the entry count (int32), second to that many
//          KeyboardMarketEntry records. 1.
//   0x0500 with any other code (the PageKeyRecord itself): a page's
//          keyboard code; first points to the remove word (int32: 0 adds,
//          1 removes), second to the PageKeyRecord. 1, 0 for an empty code.
//   0x0600 with code 5: opens the keyboard spirit; first is the typed text
//          (zero-terminated), second the KeyboardSpiritInput. The spirit's
//          handle, 0 without an owner window.
//   0x07xy: a picker of the formulas of the kinds in the mask y (1
//          technical, 2 screening, 4 trading systems, 8 coloured K-lines)
//          under the prompt text first, modal; the formula picked goes to
//          the owner: for x = 2 and 3 (the indicator-sort report's) as
//          "Compile Data" 29870 (replace the indicators) and 29871 (add
//          one), else as "Compile Drag Data" 0x1003, each with the formula
//          in lParam. 1 when one was picked.
//   0x0801: the same for a technical indicator; the formula picked (null
//          for none) is written into second. 1 when one was picked.
//   0x0900: the screening window (CScreeningWnd.h), opened for the owner
//          by the command in reserved1; second points to the HWND that
//          receives its handle. Its handle.
//   0x0910 with the kind 0x11 or 0x12 in the low byte of reserved1: imports
//          the formula file whose path first is; with 0x8000 in reserved1
//          formulas of names already held are replaced without asking,
//          otherwise the user is asked and told the outcome. The number of
//          formulas taken.
//   0x0E00: shows the alarm system window, which answers "Compile Data"
//          (0, MonitorHitRecord*) with 2 (sound), 4 (text) and 8 (keep
//          watching) as the user chose, and (5, 0) by coming up. Its handle.
//   0x0F00: the formula editor for a new technical indicator. 1.
//   0x2000: the common indicators changed; the manager shows them again. 1.
// Requests of other types answer 0. Whenever formulas change, the
// program's window gets "Compile Update Data" with wParam 0 and the changed
// formula (null when several changed or one was removed) in lParam.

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
// Mode 2 names the program's window, which hears of formula changes, and
// reads the formulas (1); any other mode shows the formula manager owned
// by the window, with the formulas of the kind (1, 2, 4 or 8) when given,
// and answers its handle.
using ZelOpenCompileProc = LRESULT (*)(HWND window, LONG_PTR kind, LONG_PTR mode);
// Destroys every window of the library; the program passes 0.
using ZelCloseCompileProc = void (*)(LONG_PTR unused);
// "Compile Drag Data" with wParam 0x100A and a formula whose common mark
// changed (1); or with the address of a zero-terminated text and a
// formula: the text becomes the formula's source when it compiles (1,
// kept), else nothing changes (0). Other messages and codes answer 0.
using ZelOnMessageProc = LRESULT (*)(UINT message, WPARAM wParam, LPARAM lParam);
// Shows the usage notes of the formula of that name (any kind) for the
// owner; null when there is no such formula.
using KxShowExpressionProc = HWND (*)(LPCSTR name, HWND owner);
// The formula of that name (letter case aside; technical indicators
// first, then screening, trading systems, coloured K-lines), or null.
using KxFindExpressionProc = CExpression* (*)(LPCSTR name);
// colors: eight pairs of (background, text); the library's windows take
// the first pair, and their own look again for null. The value is not
// used (the program passes 0).
using CompManSetControlColorProc = void (*)(LONG_PTR value, const COLORREF* colors);

// Call codes of ZelOpenExpress.
inline constexpr LONG_PTR kCompManSpiritCode = 5;
inline constexpr LONG_PTR kCompManMarketOrderCode = 0x0500;

// Request types.
inline constexpr std::uint16_t kCompManEditFormula = 0x0100;
inline constexpr std::uint16_t kCompManFormulaNotes = 0x0200;
inline constexpr std::uint16_t kCompManFormulaParameters = 0x0300;
inline constexpr std::uint16_t kCompManFormulaTree = 0x0400;
inline constexpr std::uint16_t kCompManKeyboardCodes = 0x0500;
inline constexpr std::uint16_t kCompManKeyboardSpirit = 0x0600;
inline constexpr std::uint16_t kCompManChooseFormula = 0x0801;
inline constexpr std::uint16_t kCompManScreening = 0x0900;
inline constexpr std::uint16_t kCompManImportFormulas = 0x0910;
inline constexpr std::uint16_t kCompManAlarmSystem = 0x0E00;
inline constexpr std::uint16_t kCompManQuickNewFormula = 0x0F00;
inline constexpr std::uint16_t kCompManIndicatorsChanged = 0x2000;
