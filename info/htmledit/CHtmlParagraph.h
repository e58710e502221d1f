#pragma once
// A paragraph of the edited page and its alignment.

#include "info/htmledit/CHtmlElement.h"

class CHtmlParagraph : public CHtmlElement {
public:
    CHtmlParagraph() = default;
    explicit CHtmlParagraph(const CHtmlElement& element) : CHtmlElement(element) {}

    // An element of another kind makes an invalid object.
    BOOL IsValid() const override { return GetTagName() == "P"; }

    // 1 left, 2 right, 3 center, 4 justify; any other number clears it.
    BOOL SetAlign(int align) const;
    // 0 for none, -1 for an alignment not listed above.
    int GetAlign() const;
};
