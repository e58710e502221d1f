/*
 * Fills a list with the commentary categories found in an ini file, and on OK turns the unticked
 * ones into an id list in the profile. Between the two the list control itself holds the state: a
 * row's item data is the category id and its image index is the tick, so OnOK reads back what
 * FillCategories put there. The quiet box only greys the list while the page is open; the profile
 * is written in OnOK alone.
 */
#include "tools/settings/CDlgRealTimeInfoSetting.h"

#include <cstdlib>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "info/RealtimeInfoApi.h"
#include "platform/afx/CDataExchange.h"
#include "platform/sys/AppProfile.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "shell/COrielApp.h"
#include "widgets/CZelBaseDialog.h"

namespace {

constexpr BYTE kRealtimeCheckListType = 18;
constexpr char kRealtimeSection[] = "UserData";
// The server kinds in the order the page lists them, each with the
// channel whose server name it shows.
struct RealtimeKind {
    int kind;
    int channel;
};
constexpr RealtimeKind kRealtimeKinds[] = {{266, 6}, {263, 5}, {264, 2}, {265, 4}, {258, 1}, {267, 3}};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgRealTimeInfoSetting, CKxPropertyPageBase)
BEGIN_MESSAGE_MAP(CDlgRealTimeInfoSetting, CKxPropertyPageBase)
    ON_COMMAND(IDC_QUIET, &CDlgRealTimeInfoSetting::OnQuiet)
END_MESSAGE_MAP()

CDlgRealTimeInfoSetting::CDlgRealTimeInfoSetting(CWnd* pOwner) : CKxPropertyPageBase(IDD, pOwner) {}

void CDlgRealTimeInfoSetting::DoDataExchange(CDataExchange* pDX) {
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_CATEGORIES, m_list);
}

BOOL CDlgRealTimeInfoSetting::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    m_list.SetListType(kRealtimeCheckListType);
    m_list.ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL);
    CRect client;
    m_list.GetClientRect(&client);
    // Multiplying before dividing keeps the integer arithmetic from rounding the share to 0. A
    // client 300 wide gives columns of 120 and 147, which leaves 33 spare.
    m_list.InsertColumn(0, "分类名称", LVCFMT_CENTER, client.Width() * 4 / 10);
    m_list.InsertColumn(1, "服务器", LVCFMT_LEFT, client.Width() * 49 / 100);
    FillCategories();
    // The box shows whether commentary is off, so that OK keeps it as it
    // is rather than switching commentary off.
    const plat::AppProfile* profile = GetApplicationProfile();
    // A missing value counts as 1, and so does a missing profile, so commentary is on unless a 0
    // was stored.
    const bool quiet = profile && profile->GetProfileInt(kRealtimeSection, "RealtimeInfoOpen", 1) == 0;
    CheckDlgButton(IDC_QUIET, quiet ? BST_CHECKED : BST_UNCHECKED);
    m_list.EnableWindow(!quiet);
    const int newsExpress =
        profile ? static_cast<int>(profile->GetProfileInt(kRealtimeSection, "NewsExpressInfoOpen", 0)) : 0;
    // Every value from 0 up ticks the box, so a profile without the entry starts ticked; only a
    // negative value, such as the -1 OnOK writes, clears it.
    CheckDlgButton(IDC_NEWS_EXPRESS, newsExpress >= 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgRealTimeInfoSetting::FillCategories() {
    const CString file = GetAppPath(kPathSetting) + "serversetting.ini";
    const SiteConfig& site = GetSiteConfig();
    for (int k = 0; k < static_cast<int>(std::size(kRealtimeKinds)); ++k) {
        CString section;
        section.Format("实时解盘-%d", kRealtimeKinds[k].kind);
        CString server = GetChannelServerName(site, kRealtimeKinds[k].channel);
        if (server.IsEmpty()) server = "未知";
        std::vector<CString> keys;
        IniReadSectionKeys(section, keys, file);
        for (const CString& key : keys) {
            std::vector<CString> fields;
            const CString value = IniGetString(section, key, "", file);
            // An entry without a value gets no row. The first field between semicolons is the
            // category name shown.
            if (value.IsEmpty() || SplitString(value, ";", fields) < 1 || fields.empty()) continue;
            const int id = std::atoi(key.GetString());
            // The image index is the result of IsRealtimeInfoSource, so the picture doubles as the
            // initial tick. The id goes into the item data, from which OnOK takes it.
            const int row = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, k, fields[0], 0, 0,
                                              IsRealtimeInfoSource(id, TRUE), static_cast<LPARAM>(id));
            if (row >= 0) m_list.SetItemText(row, 1, server);
        }
    }
}

void CDlgRealTimeInfoSetting::OnQuiet() { m_list.EnableWindow(IsDlgButtonChecked(IDC_QUIET) != BST_CHECKED); }

void CDlgRealTimeInfoSetting::OnOK() {
    CString suppressed;
    bool anyShown = false;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        m_list.GetItem(&item);
        // Only the image is asked for in the mask; any index but 0 means ticked, and a ticked
        // category stays out of the stored list.
        if (item.iImage != 0) {
            anyShown = true;
            continue;
        }
        CString id;
        id.Format("%d", static_cast<int>(m_list.GetItemData(row)));
        // The separator goes in only when an id is already there: unticked 12 and 15 give "12;15",
        // and no unticked row gives an empty string.
        suppressed += (suppressed.IsEmpty() ? "" : ";") + id;
    }
    // 0 and -1 fit the test for 0 or more in OnInitDialog. The value is worked out before the
    // profile is looked up because the switch below needs it even without a profile.
    const int newsExpress = IsDlgButtonChecked(IDC_NEWS_EXPRESS) == BST_CHECKED ? 0 : -1;
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileString(kRealtimeSection, "实时解盘", suppressed);
        // The count test matters when no category could be read: an empty list has nothing shown
        // either, and would otherwise turn commentary off.
        const bool allSuppressed = m_list.GetItemCount() > 0 && !anyShown;
        const bool quiet = allSuppressed || IsDlgButtonChecked(IDC_QUIET) == BST_CHECKED;
        profile->WriteProfileInt(kRealtimeSection, "RealtimeInfoOpen", quiet ? 0 : 1);
        profile->WriteProfileInt(kRealtimeSection, "NewsExpressInfoOpen", newsExpress);
    }
    // The pop-ups follow at once, not only from the next start.
    SetNewsExpressSwitch(newsExpress);
    CKxPropertyPageBase::OnOK();
}
