// The download dialog's data path dialog: the shared folders, its own
// storage options and the relay to further servers.

#include <memory>

#include "data/download/CDataDownPath.h"
#include "data/download/CDataDownload.h"
#include "data/download/CDataToSrv.h"
#include "data/download/DownloadSharedState.h"
#include "foundation/AppPath.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"

namespace {

// How far right of its first left edge the relay's right edge goes.
constexpr int kRelayRightOffset = 200;

// The folder with one trailing backslash; an empty folder stays empty.
CString WithTrailingBackslash(const CString& folder) {
    if (folder.IsEmpty() || folder.ReverseFind('\\') == folder.GetLength() - 1) return folder;
    return folder + "\\";
}

}  // namespace

void CDataDownload::OnSetDataPath() {
    CDataDownPath dialog(this);
    dialog.m_strToday = DownloadSharedState::TodayDataPath();
    dialog.m_strAfterHours = DownloadSharedState::AfterHoursDataPath();
    dialog.m_nNoToday = m_noToday ? BST_CHECKED : BST_UNCHECKED;
    dialog.m_nSwapBytes = m_swapBytes ? BST_CHECKED : BST_UNCHECKED;
    dialog.m_nBigTrend = m_shortTrend ? BST_CHECKED : BST_UNCHECKED;
    dialog.m_nRelay = BST_UNCHECKED;
    if (dialog.DoModal() != IDOK) return;

    CreateFolderPath(dialog.m_strToday, TRUE);
    DownloadSharedState::SetTodayDataPath(WithTrailingBackslash(dialog.m_strToday));
    DownloadSharedState::SetAfterHoursDataPath(WithTrailingBackslash(dialog.m_strAfterHours));
    if (m_pRelay != nullptr) m_pRelay->DestroyWindow();
    m_noToday = dialog.m_nNoToday == BST_CHECKED;
    m_shortTrend = dialog.m_nBigTrend == BST_CHECKED;
    m_swapBytes = dialog.m_nSwapBytes == BST_CHECKED;
    if (dialog.m_nRelay != BST_CHECKED) return;

    auto relay = std::make_unique<CDataToSrv>(this);
    m_pRelay = relay.get();
    relay->SetOwnerSlot(&m_pRelay);
    relay->SetSourceServer(&m_server);
    if (!relay->CreateModeless()) {
        m_pRelay = nullptr;
        return;
    }
    // From here the relay deletes itself when its window goes.
    relay.release();
    CRect place;
    m_pRelay->GetWindowRect(&place);
    m_pRelay->SetWindowPos(nullptr, place.left + kRelayRightOffset - place.Width(), place.top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
