#pragma once
// The print dialog behind PrintDlg (PrintDialogApi.h): the printer, the
// range of pages and the copies.

#include "platform/afx/PrintDialogApi.h"
#include "platform/afx/detail/CommonDialogBox.h"

namespace plat::detail {

class PrintDialogBox : public CommonDialogBox {
public:
    static constexpr int kPrinter = 0x473;
    static constexpr int kAll = 0x420;
    static constexpr int kSelection = 0x421;
    static constexpr int kPages = 0x422;
    static constexpr int kFrom = 0x480;
    static constexpr int kTo = 0x481;
    static constexpr int kCopies = 0x482;
    static constexpr int kCollate = 0x411;

    explicit PrintDialogBox(PRINTDLG& pd);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    // Typing a page number chooses the range.
    void OnPageTyped();
    // A number field's value, or -1 when it holds none.
    int Number(int id) const;
    void Refuse(const char* text, int field);

    PRINTDLG& pd_;
};

}  // namespace plat::detail
