#pragma once
// The page setup dialog behind PageSetupDlg (PrintDialogApi.h): the
// paper, the orientation and the margins in millimetres.

#include "platform/afx/PrintDialogApi.h"
#include "platform/afx/detail/CommonDialogBox.h"

namespace plat::detail {

class PageSetupDialogBox : public CommonDialogBox {
public:
    static constexpr int kPortrait = 0x420;
    static constexpr int kLandscape = 0x421;
    // Left, top, right and bottom margins.
    static constexpr int kFirstMargin = 0x483;

    explicit PageSetupDialogBox(PAGESETUPDLG& psd);

    // Fills in the paper and, without PSD_MARGINS, the default margins.
    static void SetDefaults(PAGESETUPDLG& psd);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    PAGESETUPDLG& psd_;
};

}  // namespace plat::detail
