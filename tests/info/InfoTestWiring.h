#pragma once

#include "chart/core/ChartServices.h"
#include "info/CDlgPrompt.h"
#include "info/CMemoInfoDataBrowseDlg.h"
#include "info/InfoBrowserApi.h"
#include "tests/support/TestWiring.h"
#include "widgets/WidgetServices.h"

namespace infotest {

// What the program's wiring sets from the information layer (the
// please-wait prompt, the memo browser, the charts' information browser),
// for a test program's whole run; called while the program loads.
inline bool WireInformationForTheRun() {
    testsupport::WireForTheRun<ChartInfoBrowser>(GetChartServices().openInfoBrowser, &OpenChartInfo);
    testsupport::WireForTheRun<CPromptDialogBase::Maker>(GetWidgetServices().makePrompt, &CDlgPrompt::MakeWaitPrompt);
    testsupport::WireForTheRun<CMemoBrowseDialogBase::Maker>(GetWidgetServices().makeMemoBrowser,
                                                             &CMemoInfoDataBrowseDlg::Make);
    return true;
}

}  // namespace infotest
