#pragma once
// The named window messages by which the program's windows, its libraries
// and the components it hosts talk. Each variable holds the number that
// registering its name gave; all are registered while the program loads,
// in the order below, so equal names give equal numbers everywhere and
// "Compile Data" is one below "Compile Update Data". A variable reads 0
// until then, so handlers compare with the variable when a message
// arrives and never keep a copy taken earlier.
//
// Several messages carry a sub-command in wParam as the message's own
// number plus a small k; SubCommand and SubCommandOf convert.

#include "platform/base/WinTypes.h"

// Communication and data.
extern const UINT g_msgCommData;            // "ZEL Comm Data"
extern const UINT g_msgQorZiruData;         // "ZEL QOR ZiruData"
extern const UINT g_msgDownloadKx;          // "DOWNLOAD_KX_MESSAGE"
extern const UINT g_msgDownloadData;        // "ZEL_DOWNLOADDATA_MSG"
extern const UINT g_msgDownloadDataOther;   // "ZEL_DOWNLOADDATA_Other_MSG"
extern const UINT g_msgZiXunDataRequest;    // "ZEL_ZiXun_Data_Request"
extern const UINT g_msgInfoModuleOperate;   // "Info Module Operate Message"
// The frame hub.
extern const UINT g_msgGetZelMain;          // "ZEL_GET_ZELMAIN"
extern const UINT g_msgWindowDataExchange;  // "ZEL WINDOW DATA EXCHANGE"
extern const UINT g_msgAllMenu;             // "ZEL_ALL_MENU_MSG"
extern const UINT g_msgMenuSelect;          // "KX_MENU_SELECT_MSG"
extern const UINT g_msgOpenStockByNumber;   // "WM_USER+6"
extern const UINT g_msgParent;              // "ZEL_PARENT_MSG"
extern const UINT g_msgOpenDetailReport;    // "ZEL_OPEN_DETAIL_REPORT"
extern const UINT g_msgPrintOnPrint;        // "ZEL PRINT ONPRINT"
// The formula engine and hand-over.
extern const UINT g_msgCompileData;         // "Compile Data"
extern const UINT g_msgCompileUpdateData;   // "Compile Update Data"
extern const UINT g_msgCompileDragData;     // "Compile Drag Data"
// Controls.
extern const UINT g_msgChangeActiveTab;     // "BCGM_ONCHANGE_ACTIVE_TAB"
extern const UINT g_msgRButtonUpActiveTab;  // "BCGM_ONRBUP_ACTIVE_TAB"
extern const UINT g_msgOpenDataTip;         // "Open DataTip"
extern const UINT g_msgHtmlClickUrl;        // "HTML_MSG_CLICKURL"
extern const UINT g_msgTitleChange;         // "OnTitleChange"
extern const UINT g_msgStatusBarSendParent; // "CKxStatusBarMsgWnd_Send_Parent"
// Outside components, and messages only they send.
extern const UINT g_msgVormtek;             // "VORMTEK"
extern const UINT g_msgInitData;            // "ZEL Init Data"
extern const UINT g_msgAllMsgData;          // "ZEL_ALL_MSG_DATA"
// The information windows' own signals, kept off "ZEL Comm Data", which
// carries only the servers' reports.
extern const UINT g_msgInfoTreeRefresh;     // "ZEL Info Tree Refresh"
extern const UINT g_msgProgressNotice;      // "ZEL Progress Notice"
extern const UINT g_msgReportQueryEnd;      // "ZEL Report Query End"

// The plain message by which another program opens a stock, handled like
// "WM_USER+6".
inline constexpr UINT kOpenStockMessage = 0x0400 + 6;

// The wParam of sub-command k of a message.
constexpr WPARAM SubCommand(UINT message, int k) {
    return static_cast<WPARAM>(static_cast<LONG_PTR>(message) + k);
}
// k of a sub-command wParam; a wParam that is no sub-command (such as 0)
// gives a value far outside the small k in use.
constexpr LONG_PTR SubCommandOf(UINT message, WPARAM wParam) {
    return static_cast<LONG_PTR>(wParam) - static_cast<LONG_PTR>(message);
}
