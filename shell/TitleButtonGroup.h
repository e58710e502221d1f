#pragma once
// A group of title buttons in file order (one section of
// "TopTitleButton.cfg"), drawn side by side in its area with a pixel
// between them, the pointer followed over them.

#include <memory>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/WinStructs.h"
#include "shell/TitleButton.h"

class CDC;
class CWnd;

class TitleButtonGroup {
public:
    // Fills the group from the section; nothing when the file is missing.
    // Lines of fewer than three fields and buttons whose picture cannot be
    // loaded are left out.
    void LoadButtonGroup(LPCTSTR section);
    // With orientation 1 the buttons are centred vertically in the area;
    // otherwise (area width - button height) / 2 is kept as the offset.
    void SetGroupArea(int left, int top, int right, int bottom, int orientation);
    // Draw from the first button rightwards (the last leftwards) until a
    // slot reaches the limit; the distance advanced.
    int DrawGroupLeftToRight(CDC* pDC, int left, int top, int rightLimit);
    int DrawGroupRightToLeft(CDC* pDC, int leftLimit, int top, int right);
    // The first live button under the point inside the area, or null.
    TitleButton* HitTestGroup(POINT point) const;
    // Marks the button under the pointer, repainting through the window
    // what changed, shows its tip and asks for the pointer's leaving.
    void TrackGroupPointer(POINT point, CWnd* pWnd);
    // Clears every button's pointer mark; whether one was marked.
    bool ClearPointer();
    // The union of the first and the last button's rectangles.
    CRect GetButtonsUnion() const;

    const std::vector<std::unique_ptr<TitleButton>>& Buttons() const { return buttons_; }
    CSize ButtonSize() const { return CSize(buttonWidth_, buttonHeight_); }
    const CRect& Area() const { return area_; }
    int VerticalOffset() const { return offset_; }
    void SetVerticalOffset(int offset) { offset_ = offset; }

private:
    void AddButton(std::unique_ptr<TitleButton> button);

    std::vector<std::unique_ptr<TitleButton>> buttons_;
    int buttonWidth_ = 0;
    int buttonHeight_ = 0;
    int spacing_ = 1;
    int offset_ = 0;
    CRect area_;
};

// "TopTitleButton.cfg" of the settings folder.
CString GetTitleButtonFile();
