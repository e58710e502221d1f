#pragma once
// The font dialog behind ChooseFont (FontDialogApi.h): lists of faces,
// styles and sizes, the effects and an owner-drawn sample.

#include <string>
#include <vector>

#include "platform/afx/FontDialogApi.h"
#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/OwnerDrawStructs.h"

namespace plat::detail {

class FontDialogBox : public CommonDialogBox {
public:
    static constexpr int kFaceList = 0x470;
    static constexpr int kStyleList = 0x471;
    static constexpr int kSizeEdit = 0x482;
    static constexpr int kSizeList = 0x472;
    static constexpr int kStrikeOut = 0x410;
    static constexpr int kUnderline = 0x411;
    static constexpr int kColorCombo = 0x473;
    static constexpr int kSample = 0x444;

    explicit FontDialogBox(CHOOSEFONT& cf);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnSizeChosen();
    void OnChange();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);

    // The font the fields describe; false while the size is not a number
    // within the limits.
    bool Chosen(LOGFONT& font, int& tenths) const;
    int ScreenPixelsPerInch() const;

    CHOOSEFONT& cf_;
};

}  // namespace plat::detail
