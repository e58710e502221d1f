#pragma once
// The colour dialog behind ChooseColor (ColorDialogApi.h): owner-drawn
// swatch buttons for the basic and custom colours, the full form's number
// fields and sample.

#include "platform/afx/ColorDialogApi.h"
#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/OwnerDrawStructs.h"

namespace plat::detail {

class ColorDialogBox : public CommonDialogBox {
public:
    static constexpr int kFirstBasic = 0x2D0;
    static constexpr int kBasicCount = 48;
    static constexpr int kFirstCustom = 0x300;
    static constexpr int kCustomCount = 16;
    // The full form's fields, in the order hue, saturation, luminance,
    // red, green, blue.
    static constexpr int kFirstField = 0x2BF;
    static constexpr int kSample = 0x2C5;
    static constexpr int kAddCustom = 0x2C8;
    static constexpr int kDefineCustom = 0x2CF;

    explicit ColorDialogBox(CHOOSECOLOR& cc);

    // The colour of a basic swatch, from 0.
    static COLORREF BasicColor(int index);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnSwatch(UINT id);
    void OnField(UINT id);
    void OnDefineCustom();
    void OnAddCustom();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);

    COLORREF SwatchColor(int id) const;
    void ShowFullForm(bool full);
    // Shows the colour in the fields (all but `except`) and the sample.
    void SetColor(COLORREF color, int except = 0);

    CHOOSECOLOR& cc_;
    COLORREF color_ = 0;
    int chosenSwatch_ = 0;
    int nextCustom_ = 0;
    bool full_ = false;
    // Set while the fields are written, so their changes are not taken.
    bool settingFields_ = false;
};

}  // namespace plat::detail
