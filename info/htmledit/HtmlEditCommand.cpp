/*
 * Looks up the control's name for an editing command number and turns command arguments into text.
 * The table separates two cases that callers must keep apart: a number that is listed with an
 * empty name, and one that is not listed at all.
 */
#include "info/htmledit/HtmlEditCommand.h"

#include <algorithm>
#include <iterator>

namespace {

// Browse, edit, view source, open and save-as are the editor's own, not
// named commands of the control.
constexpr HtmlCommandName kHtmlCommandNames[] = {
    {kHtmlCmdCut, "Cut"},
    {kHtmlCmdFontName, "FontName"},
    {kHtmlCmdFontSize, "FontSize"},
    {kHtmlCmdPaste, "Paste"},
    {kHtmlCmdRedo, "Redo"},
    {kHtmlCmdUndo, "Undo"},
    {kHtmlCmdBackColor, "BackColor"},
    {kHtmlCmdBold, "Bold"},
    {kHtmlCmdForeColor, "ForeColor"},
    {kHtmlCmdItalic, "Italic"},
    {kHtmlCmdJustifyCenter, "JustifyCenter"},
    {kHtmlCmdJustifyLeft, "JustifyLeft"},
    {kHtmlCmdJustifyRight, "JustifyRight"},
    {kHtmlCmdUnderline, "Underline"},
    {kHtmlCmdSaveAs, ""},
    {kHtmlCmdStrikeThrough, "StrikeThrough"},
    {kHtmlCmdOpen, ""},
    {kHtmlCmdHyperlink, "CreateLink"},
    {kHtmlCmdBrowseMode, ""},
    {kHtmlCmdEditMode, ""},
    {kHtmlCmdViewSource, ""},
    {kHtmlCmdHorizontalLine, "InsertHorizontalRule"},
    {kHtmlCmdImage, "InsertImage"},
    {kHtmlCmdOrderList, "InsertOrderedList"},
    {kHtmlCmdUnorderList, "InsertUnorderedList"},
    {kHtmlCmdRemoveFormat, "RemoveFormat"},
    {kHtmlCmdAutoUrlDetect, ""},
    {kHtmlCmdKeepSelection, ""},
};

}  // namespace

// Searches from the start, so the order of the table does not matter as long as each id occurs
// once.
const HtmlCommandName* FindHtmlCommand(int id) {
    const auto found = std::find_if(std::begin(kHtmlCommandNames), std::end(kHtmlCommandNames),
                                    [id](const HtmlCommandName& entry) { return entry.id == id; });
    // The entry lies in a constant table, so the pointer stays valid and must not be freed.
    return found == std::end(kHtmlCommandNames) ? nullptr : found;
}

// Tries each type in turn; an argument without a value matches none and leaves the text empty.
CString VariantToText(const HtmlCommandArg& arg) {
    CString text;
    if (const int* number = std::get_if<int>(&arg)) {
        text.Format("%d", *number);
    } else if (const bool* flag = std::get_if<bool>(&arg)) {
        // Follows the 16-bit variant boolean, where true has all bits set: true gives "-1", false
        // "0".
        text.Format("%d", static_cast<int>(static_cast<short>(*flag ? -1 : 0)));
    } else if (const CString* value = std::get_if<CString>(&arg)) {
        text = *value;
    }
    return text;
}
