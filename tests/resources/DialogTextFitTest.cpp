#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WinStyles.h"

namespace {

// The shown text of a control: a mnemonic's "&" takes no room, "&&" one.
std::string ShownText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// Room a control's frame and marks take beside its text, in pixels.
int FrameRoom(const plat::DialogItemTemplate& item) {
    if (item.className != "Button") return 0;
    switch (item.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return 4;
    case BS_GROUPBOX: return 8;
    default: return 16;  // a check or radio mark and its gap
    }
}

bool HasOneLine(const plat::DialogItemTemplate& item) {
    if (item.className == "Button") return (item.style & BS_MULTILINE) == 0;
    const DWORD kind = item.style & SS_TYPEMASK;
    return kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE;
}

bool IsTextControl(const plat::DialogItemTemplate& item) {
    if (item.text.empty() || (item.style & WS_VISIBLE) == 0) return false;
    if (item.className == "Static") {
        const DWORD kind = item.style & SS_TYPEMASK;
        return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE;
    }
    return item.className == "Button" && (item.style & BS_TYPEMASK) != BS_OWNERDRAW;
}

// A dialog's font for a device context, selected while it lives.
class DialogFont {
public:
    DialogFont(HDC dc, const plat::DialogTemplate& dialog)
        : dc_(dc),
          font_(CreateFont(-((dialog.pointSize * 96 + 36) / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, 0, 0, 0, 0, dialog.faceName.c_str())),
          previous_(SelectObject(dc, font_)) {}
    ~DialogFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Calls visit(dialog id, dialog base units, item) for every item of every
// dialog, with the dialog's font selected into dc.
template <typename Visit>
void ForEachDialogItem(HDC dc, Visit visit) {
    for (UINT id = 1; id < 65536; ++id) {
        const plat::DialogTemplate* dialog = plat::DialogResources::Find(id);
        if (dialog == nullptr) continue;
        const SIZE units = plat::DialogBaseUnits(*dialog);
        const DialogFont font(dc, *dialog);
        for (const plat::DialogItemTemplate& item : dialog->items) visit(id, units, item);
    }
}

}  // namespace

// Every caption of a dialog's statics and buttons shows whole in its
// control, in the dialog's font: one line when it is wider than the
// control only where the control wraps and is tall enough.
TEST(DialogTextFitTest, EveryStaticAndButtonTextFitsItsControl) {
    const HDC dc = CreateCompatibleDC(HDC());
    std::vector<std::string> cut;
    ForEachDialogItem(dc, [&](UINT id, SIZE units, const plat::DialogItemTemplate& item) {
        if (!IsTextControl(item)) return;
        const std::string text = ShownText(item.text);
        const int width = item.cx * units.cx / 4 - FrameRoom(item);
        const int height = item.cy * units.cy / 8;
        RECT needed{0, 0, width, 0};
        const UINT format = DT_CALCRECT | DT_NOPREFIX | (HasOneLine(item) ? DT_SINGLELINE : DT_WORDBREAK);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
        if (needed.right > width || needed.bottom > height + 1) {
            cut.push_back(std::to_string(id) + " " + std::to_string(item.id) + " \"" + item.text + "\" needs " +
                          std::to_string(needed.right) + "x" + std::to_string(needed.bottom) + " has " +
                          std::to_string(width) + "x" + std::to_string(height));
        }
    });
    DeleteDC(dc);
    EXPECT_TRUE(cut.empty()) << testing::PrintToString(cut);
}

// A wrapping static that sets a run of spaces inside its text, to start
// the rest of its sentence on the next line, breaks there: the part before
// the run fits the control's width and the run with the next character
// does not.
TEST(DialogTextFitTest, AStaticBreaksItsLineAtTheRunOfSpacesItSets) {
    constexpr std::size_t kRun = 8;
    const HDC dc = CreateCompatibleDC(HDC());
    std::vector<std::string> broken;
    int runs = 0;
    ForEachDialogItem(dc, [&](UINT id, SIZE units, const plat::DialogItemTemplate& item) {
        if (item.className != "Static" || !IsTextControl(item) || HasOneLine(item)) return;
        const std::string text = ShownText(item.text);
        const std::size_t inked = text.find_first_not_of(' ');
        const std::size_t run = inked == std::string::npos ? inked : text.find(std::string(kRun, ' '), inked);
        if (run == std::string::npos) return;
        const std::size_t next = text.find_first_not_of(' ', run);
        if (next == std::string::npos) return;
        ++runs;
        const std::size_t nextBytes = static_cast<unsigned char>(text[next]) >= 0x80 ? 2 : 1;
        const int width = item.cx * units.cx / 4;
        const int before = TextWidth(dc, text.substr(0, run));
        const int through = TextWidth(dc, text.substr(0, next + nextBytes));
        if (before > width || through <= width) {
            broken.push_back(std::to_string(id) + " \"" + item.text + "\" " + std::to_string(before) + "/" +
                             std::to_string(through) + " in " + std::to_string(width));
        }
    });
    DeleteDC(dc);
    EXPECT_GT(runs, 0);
    EXPECT_TRUE(broken.empty()) << testing::PrintToString(broken);
}
