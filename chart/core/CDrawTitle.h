#pragma once
// One line of caption text in its rectangle, in the settings' name-title
// font and a colour its creator gives; the right-hand index panels use it
// as their caption.

#include "chart/core/CKxDrawObj.h"
#include "platform/base/CString.h"

class CDrawTitle : public CKxDrawObj {
    DECLARE_DYNCREATE(CDrawTitle)
public:
    // The settings' font item of the title.
    static constexpr int kTitleFontItem = 2004;

    CDrawTitle() = default;
    CDrawTitle(const RECT& rect, const CString& text, COLORREF* colour, UINT format);
    ~CDrawTitle() override;

    BOOL IsKindOfClass() const override;
    // Titles are made again by their region; nothing is stored.
    void Serialize(CArchive& ar) override { (void)ar; }
    void Draw(CDC* dc, const RECT& clip) override;
    // The new text; the title's rectangle is repainted.
    void SetText(const CString& text, CKxView* view);
    const CString& GetText() const { return m_strText; }

private:
    CString m_strText;
    COLORREF* m_pColour = nullptr;
    UINT m_nFormat = 0;
};
