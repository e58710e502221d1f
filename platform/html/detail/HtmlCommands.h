#pragma once
// The editing commands of the headless view, named as a page's script
// names them ("Bold", "ForeColor", "InsertHorizontalRule"... in any case),
// on the page's selection: executing, their state (the selection is
// bold...) and their value (its font name...). Values and HTML are GBK.

#include <string>
#include <string_view>

namespace plat::detail {

class HtmlDocument;

bool IsHtmlCommand(std::string_view command);
// Whether the command changes the page (all but the clipboard's).
bool HtmlCommandEdits(std::string_view command);
// False when the selection does not suit the command or it needs a value
// it did not get.
bool ExecHtmlCommand(HtmlDocument& page, std::string_view command, std::string_view value);
bool HtmlCommandState(const HtmlDocument& page, std::string_view command);
std::string HtmlCommandValue(const HtmlDocument& page, std::string_view command);

// The selected text as HTML and as text; an element selected as a whole
// as its outer HTML and its text.
std::string SelectedHtml(const HtmlDocument& page);
std::string SelectedText(const HtmlDocument& page);
// Replaces the selected text, or inserts at the caret; false for any
// other selection. The caret then follows what was pasted.
bool PasteHtmlAtSelection(HtmlDocument& page, std::string_view html);

}  // namespace plat::detail
