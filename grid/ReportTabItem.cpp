/*
 * Keeps a tab entry's texts in fixed char arrays, cut when stored and bounded when read, and takes
 * its children down in a set order.
 */
#include "grid/ReportTabItem.h"

#include <string_view>

#include "comm/FixedText.h"

// Popping from the back fixes the order, which the vector's own destructor does not promise; each
// pop also deletes that child's children.
ReportTabItem::~ReportTabItem() {
    while (!children.empty()) children.pop_back();
}

CString ReportTabItem::GetName() const { return CString(FixedTextView(name, kTextLength - 1)); }

void ReportTabItem::SetName(const CString& text) {
    CopyFixedText(name, kTextLength, CutFixedText(std::string_view(text.str()), kTextLength - 1));
}

CString ReportTabItem::GetColumns() const { return CString(FixedTextView(columns, kTextLength - 1)); }

void ReportTabItem::SetColumns(const CString& text) {
    CopyFixedText(columns, kTextLength, CutFixedText(std::string_view(text.str()), kTextLength - 1));
}
