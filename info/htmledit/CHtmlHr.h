#pragma once
// A horizontal rule of the edited page: shade, colour, size and width.

#include "info/htmledit/CHtmlElement.h"

class CHtmlHr : public CHtmlElement {
public:
    CHtmlHr() = default;
    explicit CHtmlHr(const CHtmlElement& element) : CHtmlElement(element) {}

    // An element of another kind makes an invalid object.
    BOOL IsValid() const override { return GetTagName() == "HR"; }

    // The properties SetProperty and GetProperty take.
    static constexpr int kColor = 0;
    static constexpr int kSize = 1;
    static constexpr int kWidth = 2;

    BOOL SetShade(BOOL shade) const;
    BOOL GetShade() const;
    BOOL SetProperty(int which, const CString& text) const;
    // Upper case; the size "2" and the width "100%" when the rule sets none.
    CString GetProperty(int which) const;
};
