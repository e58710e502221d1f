/*
 * Turns message names into numbers with RegisterWindowMessage while static objects are
 * initialized. Named variables are filled from top to bottom, followed by the names that need no
 * variable. The system gives one number per name for the whole session, so another module
 * registering the same text gets the same number. A failed registration gives 0, a number
 * ForwardRegisteredMessage refuses.
 */
#include "messages/RegisteredMessages.h"

#include "platform/win/MessageApi.h"

// Registered in this order while the program loads (definition order
// within one file).
const UINT g_msgCommData = RegisterWindowMessage("ZEL Comm Data");
const UINT g_msgQorZiruData = RegisterWindowMessage("ZEL QOR ZiruData");
const UINT g_msgDownloadKx = RegisterWindowMessage("DOWNLOAD_KX_MESSAGE");
const UINT g_msgDownloadData = RegisterWindowMessage("ZEL_DOWNLOADDATA_MSG");
const UINT g_msgDownloadDataOther = RegisterWindowMessage("ZEL_DOWNLOADDATA_Other_MSG");
const UINT g_msgZiXunDataRequest = RegisterWindowMessage("ZEL_ZiXun_Data_Request");
const UINT g_msgInfoModuleOperate = RegisterWindowMessage("Info Module Operate Message");
const UINT g_msgGetZelMain = RegisterWindowMessage("ZEL_GET_ZELMAIN");
const UINT g_msgWindowDataExchange = RegisterWindowMessage("ZEL WINDOW DATA EXCHANGE");
const UINT g_msgAllMenu = RegisterWindowMessage("ZEL_ALL_MENU_MSG");
const UINT g_msgMenuSelect = RegisterWindowMessage("KX_MENU_SELECT_MSG");
// The quoted text is only a name: the number comes from the range 0xC000 to 0xFFFF and is not
// WM_USER + 6. That sum is 0x406, which kOpenStockMessage covers separately.
const UINT g_msgOpenStockByNumber = RegisterWindowMessage("WM_USER+6");
const UINT g_msgParent = RegisterWindowMessage("ZEL_PARENT_MSG");
const UINT g_msgOpenDetailReport = RegisterWindowMessage("ZEL_OPEN_DETAIL_REPORT");
const UINT g_msgPrintOnPrint = RegisterWindowMessage("ZEL PRINT ONPRINT");
const UINT g_msgCompileData = RegisterWindowMessage("Compile Data");
// Must directly follow "Compile Data": when both names are new to the session, a registration
// placed between them would break the distance of one. With that distance,
// SubCommand(g_msgCompileData, 1) equals this number.
const UINT g_msgCompileUpdateData = RegisterWindowMessage("Compile Update Data");
const UINT g_msgCompileDragData = RegisterWindowMessage("Compile Drag Data");
const UINT g_msgChangeActiveTab = RegisterWindowMessage("BCGM_ONCHANGE_ACTIVE_TAB");
const UINT g_msgRButtonUpActiveTab = RegisterWindowMessage("BCGM_ONRBUP_ACTIVE_TAB");
const UINT g_msgOpenDataTip = RegisterWindowMessage("Open DataTip");
const UINT g_msgHtmlClickUrl = RegisterWindowMessage("HTML_MSG_CLICKURL");
const UINT g_msgTitleChange = RegisterWindowMessage("OnTitleChange");
const UINT g_msgStatusBarSendParent = RegisterWindowMessage("CKxStatusBarMsgWnd_Send_Parent");
const UINT g_msgVormtek = RegisterWindowMessage("VORMTEK");
const UINT g_msgInitData = RegisterWindowMessage("ZEL Init Data");
const UINT g_msgAllMsgData = RegisterWindowMessage("ZEL_ALL_MSG_DATA");
const UINT g_msgInfoTreeRefresh = RegisterWindowMessage("ZEL Info Tree Refresh");
const UINT g_msgProgressNotice = RegisterWindowMessage("ZEL Progress Notice");
const UINT g_msgReportQueryEnd = RegisterWindowMessage("ZEL Report Query End");

namespace {

// Names that only outside components send or handle; the program registers
// them all the same, so they keep their place in the numbering.
constexpr const char* kOutsideOnlyNames[] = {
    "ZEL REQUEST DATA",  "ZEL CONNNECT TCP",         "ZEL DISCONNNECT TCP",      "DLL MSG NOTIFY",
    "BCGM_ON_HSCROLL",   "DataTip Explorer",         "DataTip Pre",              "DataTip Next",
    "DataTip Close",     "ZEL_VERTSCROLL_LBUTTONUP", "ZEL_HORZSCROLL_LBUTTONUP", "ZEL_FIND_DATA_MSG",
};

// Returns a value only so that the loop can run as the initializer of a variable.
bool RegisterOutsideOnlyNames() {
    // The numbers are dropped, since registering alone claims the name.
    for (const char* name : kOutsideOnlyNames) RegisterWindowMessage(name);
    return true;
}

// Exists for its initializer's effect. It stands below the named variables so that these names are
// registered last; moving it up would shift the numbers of new names after it.
const bool g_outsideOnlyNamesRegistered = RegisterOutsideOnlyNames();

}  // namespace
