#pragma once
// An image of the edited page.

#include "info/htmledit/CHtmlElement.h"

class CHtmlImage : public CHtmlElement {
public:
    CHtmlImage() = default;
    explicit CHtmlImage(const CHtmlElement& element) : CHtmlElement(element) {}

    // An element of another kind makes an invalid object.
    BOOL IsValid() const override { return GetTagName() == "IMG"; }

    BOOL SetSource(const CString& url) const { return SetAttribute("src", url); }
    // The full address of the image, empty when it has none.
    CString GetHref() const;
};
