/*
 * Opens a special-information item in the pop-up browser and requests its index list.
 * OpenSpecialInfo prepares the browser, writes the item's path with RegisterSpecialInfo and then
 * calls DownloadSpecialInfo. The request depends on that path entry, so registration has to come
 * first. The browser's request key goes along with the request; without a browser the key is 0 and
 * the download is still tried.
 */
#include "info/SpecialInfoApi.h"

#include <exception>
#include <string>

#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoRequestApi.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/InfoBrowserApi.h"
#include "info/InfoReadMarks.h"
#include "platform/sys/LastErrorApi.h"

namespace {

constexpr char kSpecialKeyFormat[] = "%s特色资讯路径";
constexpr char kSpecialInfoFile[] = "InfoTree.ini";
constexpr int kSpecialInfoLogLine = 892;
// The display options of a special-information link.
constexpr int kSpecialWithoutContent = 2;
constexpr int kSpecialWithoutList = 6;

void OpenSpecialInfoDownload(const CString& name, const CString& section, DWORD key) {
    const BYTE index = NextRequestIndex(1);
    int length = 0;
    std::string request = BuildInfoRequest(nullptr, index, &length, kPacketInfoIndex, kSpecialKeyFormat, key,
                                           nullptr, section, name, kSpecialInfoFile);
    // Comes before the length test, so an item without a path entry still closes the download
    // window that was open.
    CDlgDownloadAttachFile::CloseOpenDialog();
    // An item without a path entry asks for nothing.
    if (length <= 0 || request.empty()) return;
    CDlgDownloadAttachFile::Replace(CDlgDownloadAttachFile::IDD_SPECIAL_INDEX)
        ->Start("下载资讯标题", "栏目名称", name, std::move(request));
}

}  // namespace

void OpenSpecialInfo(const CString& name, int id, int option) {
    InfoBrowseParams cleared;
    cleared.kind = InfoBrowseParams::kClearOnly;
    CDlgKxInfoDataBrowse* browser = OpenInfoBrowseDialog(nullptr, cleared);
    if (browser) {
        const BOOL contentShown = option == kSpecialWithoutContent ? FALSE : TRUE;
        const BOOL listShown = option == kSpecialWithoutList ? FALSE : TRUE;
        // Compared before the two flags are overwritten below; afterwards no change could be seen.
        browser->m_bFirstLayout = contentShown != browser->m_bContentShown || listShown != browser->m_bListShown;
        browser->m_bContentShown = contentShown;
        browser->m_bListShown = listShown;
        browser->m_nAccess = CDlgKxInfoDataBrowse::kAccessNormal;
        browser->RecalcLayout();
    }
    RegisterSpecialInfo(name, id);
    if (browser) {
        // The empty folder name selects the default mark folder, and loading replaces whatever
        // marks the browser held.
        LoadInfoCacheFile(browser->ReadMarks(), id, CString());
        // Emptied for each option, so a suffix set for an earlier item cannot remain.
        browser->m_strTitleSuffix.Empty();
        if (option == kSpecialWithoutContent) browser->m_strTitleSuffix.Format("    来源于[%s]", GetInfoProvider().GetString());
    }
    DownloadSpecialInfo(name, kSpecialInfoSection, browser ? browser->RequestKey() : 0);
}

void RegisterSpecialInfo(const CString& name, int id) {
    CString value;
    // For id 12 this gives "12\12;12\%s"; the doubled percent sign leaves a literal %s in the file
    // as a placeholder.
    value.Format("%d\\%d;%d\\%%s", id, id, id);
    IniWriteString(kSpecialInfoSection, name, value, GetAppPath(kPathSetting) + kSpecialInfoFile);
}

void DownloadSpecialInfo(const CString& name, const CString& section, DWORD key) {
    // A standard exception ends here as a log line, so the caller carries on with the browser it
    // has opened.
    try {
        OpenSpecialInfoDownload(name, section, key);
    } catch (const std::exception&) {
        CString description;
        description.Format("系统错误 %lu", static_cast<unsigned long>(GetLastError()));
        WriteErrorLine(kLogModuleMain, "HtmlInfoDlg", kSpecialInfoLogLine, description);
    }
}
