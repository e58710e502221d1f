/*
 * Builds a row of title buttons from one section of the settings file, lays them out in equal
 * slots and follows the pointer over them. Loading sets the slot size, which SetGroupArea needs to
 * compute the offset, so it has to come first. Drawing then gives each button it reaches its
 * rectangle, and hit testing and pointer tracking work from those rectangles. The pointer mark set
 * while tracking decides which picture the next draw shows.
 */
#include "shell/TitleButtonGroup.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowStructs.h"
#include "widgets/DataTipApi.h"

namespace {

constexpr int kLeastButtonFields = 3;

}  // namespace

CString GetTitleButtonFile() {
    return GetAppPath(kPathSetting) + "TopTitleButton.cfg";
}

// Appends to what the group already holds, so loading a section twice doubles its buttons. Text
// that is not a number reads as 0 for flags and command.
void TitleButtonGroup::LoadButtonGroup(LPCTSTR section) {
    std::vector<CString> values;
    if (!IniReadSectionValues(section, values, GetTitleButtonFile())) return;
    for (const CString& value : values) {
        std::vector<CString> fields;
        if (SplitString(value, ",", fields) < kLeastButtonFields) continue;
        auto button = std::make_unique<TitleButton>();
        if (!button->LoadPictures(fields[0])) continue;
        button->flags = static_cast<WORD>(std::atoi(fields[1]));
        button->command = std::atoi(fields[2]);
        CString* texts[] = {&button->text1, &button->text2, &button->tip, &button->text4};
        // Fields from the fourth on fill the texts in order, and those past the seventh are
        // dropped. The line "a.bmp,2,5,x" gives flags 2, command 5 and text1 "x", leaving the
        // other texts empty.
        for (std::size_t i = kLeastButtonFields; i < fields.size() && i - kLeastButtonFields < std::size(texts); ++i)
            *texts[i - kLeastButtonFields] = fields[i];
        AddButton(std::move(button));
    }
}

void TitleButtonGroup::AddButton(std::unique_ptr<TitleButton> button) {
    const CSize size = button->PictureSize();
    // The slot takes the largest width and height seen: pictures of 20x18 and 30x16 give slots of
    // 30x18.
    buttonWidth_ = std::max(buttonWidth_, static_cast<int>(size.cx));
    buttonHeight_ = std::max(buttonHeight_, static_cast<int>(size.cy));
    buttons_.push_back(std::move(button));
}

void TitleButtonGroup::SetGroupArea(int left, int top, int right, int bottom, int orientation) {
    area_ = CRect(left, top, right, bottom);
    if (orientation == 1) {
        if (buttonHeight_ > 0) offset_ = (area_.Height() - buttonHeight_) / 2;
    } else if (buttonWidth_ > 0) {
        offset_ = (area_.Width() - buttonHeight_) / 2;
    }
}

int TitleButtonGroup::DrawGroupLeftToRight(CDC* pDC, int left, int top, int rightLimit) {
    const int step = buttonWidth_ + spacing_;
    int x = left;
    for (const auto& button : buttons_) {
        button->DrawButton(pDC, x, top + offset_);
        x += step;
        // Tested after drawing, so the first button appears however narrow the space. With width
        // 20, spacing 1, left 0 and limit 62, buttons land at 0 and 21; the next slot would end at
        // 62, so the loop stops and 42 is returned.
        if (x + buttonWidth_ >= rightLimit) break;
    }
    return x - left;
}

int TitleButtonGroup::DrawGroupRightToLeft(CDC* pDC, int leftLimit, int top, int right) {
    const int step = buttonWidth_ + spacing_;
    int slotRight = right;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        (*it)->DrawButton(pDC, slotRight - buttonWidth_, top + offset_);
        slotRight -= step;
        if (slotRight - buttonWidth_ < leftLimit) break;
    }
    return right - slotRight;
}

TitleButton* TitleButtonGroup::HitTestGroup(POINT point) const {
    if (!area_.PtInRect(point)) return nullptr;
    for (const auto& button : buttons_) {
        if (button->IsLive() && button->rect.PtInRect(point)) return button.get();
    }
    return nullptr;
}

// Outside the area this returns without touching the marks; ClearPointer is what removes them.
void TitleButtonGroup::TrackGroupPointer(POINT point, CWnd* pWnd) {
    if (!area_.PtInRect(point)) return;
    for (const auto& button : buttons_) {
        if (!button->IsLive()) continue;
        const bool over = button->rect.PtInRect(point) != FALSE;
        const bool was = (button->flags & TitleButton::kPointerOver) != 0;
        if (over) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            if (!button->tip.IsEmpty()) {
                POINT screen = point;
                pWnd->ClientToScreen(&screen);
                ShowDataTip(screen.x, screen.y, "", button->tip, 0, pWnd, FALSE);
            }
        }
        // Only a button whose state flips is repainted, which avoids redrawing on every mouse
        // move.
        if (over == was) continue;
        button->flags = static_cast<WORD>(over ? button->flags | TitleButton::kPointerOver
                                               : button->flags & ~TitleButton::kPointerOver);
        pWnd->InvalidateRect(&button->rect, FALSE);
    }
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = pWnd->m_hWnd;
    // A leave request ends once its message has been sent, so it is renewed on each move inside
    // the area.
    TrackMouseEvent(&track);
}

bool TitleButtonGroup::ClearPointer() {
    bool cleared = false;
    for (const auto& button : buttons_) {
        // The loop runs on after the first hit so that no mark survives. Nothing is repainted
        // here; the result tells the caller whether a repaint is due.
        cleared = cleared || (button->flags & TitleButton::kPointerOver) != 0;
        button->flags = static_cast<WORD>(button->flags & ~TitleButton::kPointerOver);
    }
    return cleared;
}

CRect TitleButtonGroup::GetButtonsUnion() const {
    if (buttons_.empty()) return CRect(0, 0, 0, 0);
    CRect joined;
    joined.UnionRect(&buttons_.front()->rect, &buttons_.back()->rect);
    return joined;
}
