/*
 * Translates alignment numbers to the align attribute and back by table index.
 */
#include "info/htmledit/CHtmlParagraph.h"

namespace {

constexpr const char* kParagraphAligns[] = {"", "left", "right", "center", "justify"};
constexpr int kParagraphAlignCount = 5;

}  // namespace

BOOL CHtmlParagraph::SetAlign(int align) const {
    // Clearing an alignment that is already missing counts as success.
    if (align < 1 || align >= kParagraphAlignCount) return RemoveAttribute("align") || GetAttribute("align").IsEmpty();
    return SetAttribute("align", kParagraphAligns[align]);
}

int CHtmlParagraph::GetAlign() const {
    const CString align = GetAttribute("align");
    // A missing attribute matches the empty entry 0; "CENTER" gives 3.
    for (int i = 0; i < kParagraphAlignCount; ++i) {
        if (align.CompareNoCase(kParagraphAligns[i]) == 0) return i;
    }
    return -1;
}
