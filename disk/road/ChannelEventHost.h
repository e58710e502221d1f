#pragma once
// What the child frame gives the answer road that it owns: its windows and
// prompts, and the handling of the answers that the road hands on. The road
// checks each answer once (ChannelEventRouter.h) and hands it on as a
// packet whose report (PacketReader::Report) is always there, for the
// windows the frame passes reports on to unread.

#include <string_view>
#include <vector>

#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "platform/net/CommEvent.h"

class ConnectProgress;

class ChannelEventHost {
public:
    virtual ~ChannelEventHost() = default;

    virtual HWND FrameWindow() const = 0;
    // The connection progress window; null while none is open.
    virtual ConnectProgress* Progress() = 0;
    // Opens the progress window when none is open.
    virtual ConnectProgress* OpenProgress() = 0;
    virtual void CloseProgress() = 0;
    // The tray icon's fraction; -1.0 shows it disconnected.
    virtual void UpdateTrayIcon(double fraction) = 0;
    virtual void ShowWaitPrompt(const CString& text) = 0;
    // A tip at the bottom right of the frame's client area.
    virtual void ShowStatusTip(const CString& title, const CString& text) = 0;
    virtual void DestroyFrame() = 0;
    // The offline provider's local connection: its answers are local.
    virtual DWORD LocalConnection() const = 0;
    // Hands a server's answer to the window of an analysis report that is
    // collecting data, when one is open.
    virtual void ForwardToCollectingReport(CommEvent& event) = 0;

    // Answers the road hands on.
    virtual void OnServerNotice(const PacketReader& notice) = 0;
    virtual void HandleServerAnswer(const PacketReader& answer) = 0;
    virtual void StorePushedAnswer(const PacketReader& answer) = 0;
    // Relays an answer's report, unread, to the frame's windows.
    virtual void FanOutPushData(CommEvent& report) = 0;

    // What a completed login changes in the frame.
    virtual void TakeExpressList(const std::vector<CString>& list) = 0;
    virtual void ReloadInfoTrees() = 0;
    virtual void ReloadKeyboardOrder() = 0;
    // The status bar's information pane, when the bar exists.
    virtual void SetInfoSiteText(const CString& text) = 0;
    // The consulting-grade dialog, 0 while it is closed.
    virtual HWND GradeDialog() const = 0;

    // The windows and tables the frame's handling of server answers
    // (ServerAnswerHandler.h) reaches.
    // Applies a 0x0105 answer's stock attribute updates.
    virtual void ApplyStockUpdates(const PacketReader& answer) = 0;
    // Sends the frame "Compile Drag Data" (wParam 0x1005) with a drag
    // record naming the block, which opens it.
    virtual void OpenBlock(const CString& blockName) = 0;
    // Hands a formula file to the formula manager to import.
    virtual void ImportFormulaFile(const CString& path) = 0;
    // The pop-up information prompt, made when there is none; 0 when it
    // cannot be made.
    virtual HWND InfoPromptWindow() = 0;
    // Gives a 0x0A02 answer (its records checked) to the status bar's index
    // tickers when the bar exists.
    virtual void ShowIndexTickers(const PacketReader& answer) = 0;
    // The real-time commentary window: 0 while there is none; made with
    // the frame as parent (0 when that fails, leaving none); its answer's
    // result, 1 when it took the answer.
    virtual HWND CommentaryWindow() const = 0;
    virtual HWND CreateCommentaryWindow() = 0;
    virtual int GiveCommentary(const PacketReader& answer) = 0;
    // The request index the frame's windows expect answers with.
    virtual BYTE CurrentRequestIndex() const = 0;
    // The index records of a 0x0502 answer; false when its path kind is not
    // the frame's or it holds none.
    virtual bool ParseInfoIndexAnswer(const PacketReader& answer, std::vector<InfoIndexRecord>& records) = 0;
    // Opens the information browser on the records, the first one shown;
    // the stock they were picked for (null: none), which the browser's
    // refreshes ask for again.
    virtual void OpenInfoBrowser(const InfoPathFields& path, std::vector<InfoIndexRecord> records,
                                 const CString& caption, const StockCode* stock) = 0;
    // Stores the report grids' information text and refreshes the rows
    // of the report page's grid when it is open.
    virtual void StoreReportInformation(std::string_view text) = 0;
    // The consulting service's container window, 0 while there is none.
    virtual HWND ConsultingContainer() const = 0;
};
