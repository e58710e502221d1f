// CHyperToolBar: the rule, table and paragraph property commands.
#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHtmlHr.h"
#include "info/htmledit/CHtmlParagraph.h"
#include "info/htmledit/CHtmlStyle.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHyperHrProperties.h"
#include "info/htmledit/CHyperTableProperties.h"
#include "info/htmledit/CHyperToolBar.h"
#include "info/htmledit/HyperPropertyText.h"
#include "info/CHyperParagraphProp.h"
#include "platform/controls/DialogConstants.h"

namespace {

// The paragraph dialog's texts and the style properties they hold, in the
// order they are read and written.
struct ParagraphField {
    // A pointer to a member of the dialog, so one loop can reach each text as dialog.*field.text.
    CString CHyperParagraphProp::*text;
    int property;
};

// Both loops of EditParagraphProperties run over this table, so a further property needs just one
// row here. The texts pass unchanged, units included, unlike the table sizes below.
constexpr ParagraphField kParagraphFields[] = {
    {&CHyperParagraphProp::m_strSpaceBefore, CHtmlStyle::kMarginTop},
    {&CHyperParagraphProp::m_strSpaceAfter, CHtmlStyle::kMarginBottom},
    {&CHyperParagraphProp::m_strLeftIndent, CHtmlStyle::kMarginLeft},
    {&CHyperParagraphProp::m_strRightIndent, CHtmlStyle::kMarginRight},
    {&CHyperParagraphProp::m_strTextIndent, CHtmlStyle::kTextIndent},
    {&CHyperParagraphProp::m_strLineHeight, CHtmlStyle::kLineHeight},
    {&CHyperParagraphProp::m_strLetterSpacing, CHtmlStyle::kLetterSpacing},
};

// A size read from the style as the dialog shows it.
CString WithoutPixels(CString text) {
    // "120px" becomes "120", while "50%" stays as it is.
    text.Replace("px", "");
    return text;
}

// A size from the dialog as the style takes it.
CString WithPixels(const CString& text) { return !text.IsEmpty() && text.Find('%') < 0 ? text + "px" : text; }

}  // namespace

// Fills the dialog from the selected rule and writes back only after OK, so cancelling leaves the
// document untouched. Like the other property commands it uses m_pEditor unchecked; ExecuteCommand
// has tested it before calling.
void CHyperToolBar::EditRuleProperties() {
    const CHtmlHr rule(m_pEditor->GetDocument().GetSelectedElement(TRUE));
    if (!rule.IsValid()) return ShowError("Please select a <HR> element. (horizontal line)");
    CHyperHrProperties dialog(this);
    dialog.m_strWidth = rule.GetProperty(CHtmlHr::kWidth);
    dialog.m_strColor = rule.GetProperty(CHtmlHr::kColor);
    dialog.m_strSize = rule.GetProperty(CHtmlHr::kSize);
    dialog.m_nFormat = rule.GetShade() ? CHyperHrProperties::kShaded : CHyperHrProperties::kNotShaded;
    if (dialog.DoModal() != IDOK) return;
    rule.SetProperty(CHtmlHr::kColor, dialog.m_strColor);
    rule.SetProperty(CHtmlHr::kWidth, dialog.m_strWidth);
    rule.SetProperty(CHtmlHr::kSize, dialog.m_strSize);
    // Only kShaded sets the shade; any other format clears it.
    rule.SetShade(dialog.m_nFormat == CHyperHrProperties::kShaded);
}

// The dialog is shared with EditTableProperties; m_bNewTable tells it that a table is to be made.
// Nothing is inserted on cancel or when the dialog's values yield no HTML.
void CHyperToolBar::InsertTable() {
    CHyperTableProperties dialog(this);
    dialog.m_bNewTable = TRUE;
    if (dialog.DoModal() != IDOK) return;
    const CString html = TableInsertionHtml(dialog);
    if (html.IsEmpty()) return;
    CHtmlDocument& document = m_pEditor->GetDocument();
    document.InsertHtml(html);
    // Runs after the insertion so that the new table is filtered along with the rest.
    document.FilterDocument();
}

// Searches upwards from the selected element, so the cursor may be anywhere inside the table.
void CHyperToolBar::EditTableProperties() {
    const CHtmlTable table(m_pEditor->GetDocument().GetSelectedElement(TRUE).FindAncestor("TABLE"));
    if (!table.IsValid()) return ShowError("Please set the cursor into a table!");
    CHyperTableProperties dialog(this);
    // The two counts are filled in for the dialog but not written back after OK.
    dialog.m_strRows.Format("%u", static_cast<unsigned>(table.GetRowCount()));
    dialog.m_strColumns.Format("%u", static_cast<unsigned>(table.GetColumnCount()));
    dialog.m_nRules = table.GetRules();
    dialog.m_strBackground = table.GetBgColor();
    dialog.m_strBorderColor = table.GetBorderColor();
    dialog.m_strBorder = table.GetBorder();
    dialog.m_strCellSpacing = table.GetCellSpacing();
    dialog.m_strCellPadding = table.GetCellPadding();
    // Width and height live in the style and not in table attributes. They lose their "px" for the
    // dialog and regain it when written: "300px" is shown as "300" and stored as "300px" again.
    const CHtmlStyle style = table.GetStyle();
    dialog.m_strWidth = WithoutPixels(style.GetProperty(CHtmlStyle::kWidth));
    dialog.m_strHeight = WithoutPixels(style.GetProperty(CHtmlStyle::kHeight));
    if (dialog.DoModal() != IDOK) return;
    table.SetRules(dialog.m_nRules);
    table.SetBgColor(dialog.m_strBackground);
    table.SetBorderColor(dialog.m_strBorderColor);
    table.SetBorder(dialog.m_strBorder);
    table.SetCellSpacing(dialog.m_strCellSpacing);
    table.SetCellPadding(dialog.m_strCellPadding);
    style.SetProperty(CHtmlStyle::kWidth, WithPixels(dialog.m_strWidth));
    style.SetProperty(CHtmlStyle::kHeight, WithPixels(dialog.m_strHeight));
}

// Reads and changes the first of the collected paragraphs only, even if the selection spans
// several.
void CHyperToolBar::EditParagraphProperties() {
    std::vector<CHtmlElement> paragraphs;
    m_pEditor->GetDocument().CollectSelectedParagraphs(paragraphs, nullptr);
    // An empty list gives an empty element, so the one IsValid test covers both a missing and an
    // unsuitable paragraph.
    const CHtmlParagraph paragraph(paragraphs.empty() ? CHtmlElement() : paragraphs.front());
    if (!paragraph.IsValid()) return ShowError("Please set the cursor into a paragraph!");
    const CHtmlStyle style = paragraph.GetStyle();
    CHyperParagraphProp dialog(this);
    for (const ParagraphField& field : kParagraphFields) dialog.*field.text = style.GetProperty(field.property);
    dialog.m_nAlignment = paragraph.GetAlign();
    if (dialog.DoModal() != IDOK) return;
    // Each property is written, including those the user left alone, so an empty text is passed on
    // as well.
    for (const ParagraphField& field : kParagraphFields) style.SetProperty(field.property, dialog.*field.text);
    paragraph.SetAlign(dialog.m_nAlignment);
}
