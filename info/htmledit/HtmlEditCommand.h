#pragma once
// The editing command numbers the HTML editor and its tool bar use, the
// argument a command takes, and which of the HTML control's named
// commands carries out each number.

#include <variant>

#include "platform/base/CString.h"

// No argument, a 32-bit integer, a boolean or a text.
using HtmlCommandArg = std::variant<std::monostate, int, bool, CString>;

inline constexpr int kHtmlCmdCut = 16;
inline constexpr int kHtmlCmdFontName = 18;
inline constexpr int kHtmlCmdFontSize = 19;
inline constexpr int kHtmlCmdPaste = 26;
inline constexpr int kHtmlCmdRedo = 29;
inline constexpr int kHtmlCmdUndo = 43;
inline constexpr int kHtmlCmdBackColor = 51;
inline constexpr int kHtmlCmdBold = 52;
inline constexpr int kHtmlCmdForeColor = 55;
inline constexpr int kHtmlCmdItalic = 56;
inline constexpr int kHtmlCmdJustifyCenter = 57;
inline constexpr int kHtmlCmdJustifyLeft = 59;
inline constexpr int kHtmlCmdJustifyRight = 60;
inline constexpr int kHtmlCmdUnderline = 63;
inline constexpr int kHtmlCmdSaveAs = 71;
inline constexpr int kHtmlCmdStrikeThrough = 91;
inline constexpr int kHtmlCmdOpen = 2000;
inline constexpr int kHtmlCmdHyperlink = 2124;
inline constexpr int kHtmlCmdBrowseMode = 2126;
inline constexpr int kHtmlCmdEditMode = 2127;
inline constexpr int kHtmlCmdViewSource = 2139;
inline constexpr int kHtmlCmdHorizontalLine = 2150;
inline constexpr int kHtmlCmdImage = 2168;
inline constexpr int kHtmlCmdOrderList = 2184;
inline constexpr int kHtmlCmdUnorderList = 2185;
inline constexpr int kHtmlCmdRemoveFormat = 2230;
inline constexpr int kHtmlCmdAutoUrlDetect = 2400;
inline constexpr int kHtmlCmdKeepSelection = 2410;
// The editor's own: the font size at the selection in pixels.
inline constexpr int kHtmlCmdPixelFontSize = 5005;

// The command statuses: known, may run now, the selection has it.
inline constexpr int kHtmlCmdSupported = 1;
inline constexpr int kHtmlCmdEnabled = 2;
inline constexpr int kHtmlCmdLatched = 4;
inline constexpr int kHtmlCmdAllStatus = kHtmlCmdSupported | kHtmlCmdEnabled | kHtmlCmdLatched;

struct HtmlCommandName {
    int id;
    // The control's command; empty for a number the control has nothing
    // to do for.
    const char* name;
};

// The entry of a command number; null for a number the editor does not
// know.
const HtmlCommandName* FindHtmlCommand(int id);

// The argument as text: an integer as "%d", a boolean as "%d" of its
// 16-bit value (true gives -1), a text as it is, nothing as empty text.
CString VariantToText(const HtmlCommandArg& arg);
