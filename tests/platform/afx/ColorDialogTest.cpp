#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CColorDialog.h"
#include "platform/afx/ColorDialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/CommonDialogTest.h"

namespace afxtest {
namespace {

// The dialog's items.
constexpr int kFirstBasic = 0x2D0;
constexpr int kFirstCustom = 0x300;
constexpr int kHue = 0x2BF;
constexpr int kRed = 0x2C2;
constexpr int kAddCustom = 0x2C8;
constexpr int kDefineCustom = 0x2CF;

using ColorDialogTest = CommonDialogTest;

std::vector<UINT> Fields() {
    std::vector<UINT> values;
    for (int id = kHue; id <= kHue + 5; ++id) values.push_back(GetDlgItemInt(GetActiveWindow(), id, nullptr, FALSE));
    return values;
}

TEST_F(ColorDialogTest, TheHookAnswersWithTheRecord) {
    std::optional<plat::ModalRequest> seen;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        seen = request;
        static_cast<CHOOSECOLOR*>(request.record)->rgbResult = RGB(9, 8, 7);
        return IDOK;
    });
    CColorDialog dialog(RGB(1, 2, 3), CC_FULLOPEN, CWnd::FromHandle(owner_));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, plat::ModalKind::ColorDialog);
    EXPECT_EQ(seen->owner, owner_);
    EXPECT_EQ(seen->style, CC_RGBINIT | CC_FULLOPEN);
    EXPECT_EQ(dialog.GetColor(), RGB(9, 8, 7));
}

// A click on a swatch chooses it; arrows move along the swatches and Space
// chooses; Enter answers with the colour chosen last.
TEST_F(ColorDialogTest, SwatchesAreChosenByMouseAndKeys) {
    CColorDialog dialog(RGB(0, 0, 0), 0, CWnd::FromHandle(owner_));
    std::vector<std::vector<UINT>> fields;
    Then([&] {
        EXPECT_FALSE(IsWindowVisible(Item(kRed))) << "the short form shows the numbers";
        fields.push_back(Fields());
        Click(Item(kFirstBasic + 8), {3, 3});
        fields.push_back(Fields());
        backend_->PressKey(VK_RIGHT);
        backend_->PressKey(VK_SPACE);
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(255, 255, 0));
    EXPECT_EQ(fields, (std::vector<std::vector<UINT>>{{160, 0, 0, 0, 0, 0}, {0, 240, 120, 255, 0, 0}}));
}

// The full form: a colour typed as red, green and blue shows as hue,
// saturation and luminance, goes into the caller's custom colours and is
// the answer.
TEST_F(ColorDialogTest, TheFullFormMakesAColourFromNumbersAndKeepsItAsACustomColour) {
    COLORREF custom[16] = {};
    CColorDialog dialog(RGB(0, 0, 0), 0, CWnd::FromHandle(owner_));
    dialog.m_cc.lpCustColors = custom;
    std::vector<UINT> fields;
    Then([&] {
        Click(Item(kDefineCustom), {3, 3});
        EXPECT_TRUE(IsWindowVisible(Item(kRed)));
        TypeInto(kRed, "200");
        TypeInto(kRed + 1, "100");
        TypeInto(kRed + 2, "50");
        fields = Fields();
        Click(Item(kAddCustom), {3, 3});
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(fields, (std::vector<UINT>{13, 144, 118, 200, 100, 50}));
    EXPECT_EQ(custom[0], RGB(200, 100, 50));
    EXPECT_EQ(dialog.GetColor(), RGB(200, 100, 50));

    // Next time the custom colour is there to choose; the full form is
    // refused when the caller says so.
    CColorDialog again(RGB(0, 0, 0), CC_PREVENTFULLOPEN, CWnd::FromHandle(owner_));
    again.m_cc.lpCustColors = custom;
    Then([&] {
        EXPECT_FALSE(IsWindowEnabled(Item(kDefineCustom)));
        Click(Item(kFirstCustom), {3, 3});
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(again.GetColor(), RGB(200, 100, 50));
}

}  // namespace
}  // namespace afxtest
