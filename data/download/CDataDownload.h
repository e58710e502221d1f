#pragma once
// "数据下载": a modeless dialog in a thread of its own that connects to the
// main quote server by itself (a private communication manager), lists
// its markets in a tree with check boxes and downloads 1-minute, 5-minute
// or day bars of the checked markets and added stocks into the local bar
// files. The server-maintenance operations are listed only when that mode
// is built in (ServerMaintenanceApi.h).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "comm/CommDataManager.h"
#include "comm/StockCode.h"
#include "data/common/ShortServerRecord.h"
#include "data/download/DownloadChannelSink.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CProgressCtrl.h"
#include "widgets/CCheckTreeCtrl.h"
#include "widgets/CZelBaseDialog.h"

class CDataToSrv;
class PacketReader;

class CDataDownload : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDataDownload)
public:
    static constexpr UINT IDD = 309;
    static constexpr UINT kTree = 1589;
    static constexpr UINT kOperationList = 1007;
    static constexpr UINT kStartPicker = 10132;
    static constexpr UINT kEndPicker = 10133;
    static constexpr UINT kStartButton = 1006;
    static constexpr UINT kCompleteAll = 1019;
    static constexpr UINT kStatusLine1 = 1011;
    static constexpr UINT kStatusLine2 = 1020;
    static constexpr UINT kProgress = 1010;
    static constexpr UINT kDataPathButton = 10070;
    static constexpr UINT kCloseWhenDone = 10131;
    static constexpr UINT kCommSettingsButton = 10064;
    static constexpr UINT kReconnectButton = 10065;
    static constexpr UINT kAddStockButton = 10066;
    static constexpr UINT kNewDownloadButton = 10067;
    static constexpr UINT kMainWindowButton = 10068;
    static constexpr UINT kCloseMainWhenDone = 10134;
    static constexpr UINT kPasswordEdit = 10363;
    static constexpr int kAnswersBetweenLooks = 16;

    // Operations, the item data of the operation list.
    static constexpr int kTodayFiles = 100;
    static constexpr int kHistoryTrend = 101;
    static constexpr int kMinuteBars = 102;
    static constexpr int kFiveMinuteBars = 103;
    static constexpr int kDayBars = 104;
    static constexpr int kDeleteMinuteBars = 105;
    static constexpr int kDeleteFiveMinuteBars = 106;
    static constexpr int kDeleteDayBars = 107;
    static constexpr int kCorrectMinuteBars = 109;
    static constexpr int kCorrectFiveMinuteBars = 110;
    static constexpr int kCorrectDayBars = 111;

    explicit CDataDownload(CWnd* parent = nullptr);
    ~CDataDownload() override;

    // Makes and shows the window.
    BOOL CreateModeless() override;

    void SetStatusText(LPCTSTR text);
    // The bar editor's request to correct the code's bars on the server
    // (operations 109 to 111, 40-byte records); 1 when sent.
    int SendModifyRequest(int operation, const StockCode& code, const void* records, int count);

    // The server-maintenance side: the data path dialog, which sets the
    // folders and the storage options and makes the relay when asked.
    void OnSetDataPath();
    // The relay to further servers; null for none.
    CDataToSrv* Relay() const { return m_pRelay; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnStart();
    void OnCompleteAll();
    void OnCloseMainWhenDone();
    void OnCommSettings();
    void OnReconnect();
    void OnAddStock();
    void OnNewDownload();
    void OnToggleMainWindow();
    void OnOperationChanged();
    LRESULT OnCommReport(const CommEvent& report);
    LRESULT OnStockHandOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class DownloadChannelSink<CDataDownload>;

    // One connection report of the main kind's channel.
    int OnChannelEvent(const CommEvent& event);
    // How much of the answer coming in has arrived: the progress bar for
    // the quote server's files, else the second status line.
    void ShowArrival(const CommEvent& report);
    // A whole answer: relayed as it came while the relay runs, then read
    // inflated.
    int OnAnswer(const PacketReader& answer);
    void OnDownloadAnswer(const PacketReader& answer);
    void OnMarketList(const PacketReader& answer);
    void OnDownloadEnd();
    // The answers of a download are posted ahead of input and painting:
    // every few stored answers the dialog is painted and clicks and keys on
    // 终止 are served, so a long download can be watched and stopped.
    void LetStopThrough();
    void ServeStopButton();
    bool IsStopKey(const MSG& msg) const;
    // Clicks and keys on 终止 that came after the last look are served
    // before the end is shown; true when one stopped the run.
    bool StoppedAtEnd();
    HWND StopButton() const;
    // The button reads "终止(&S)" while a run goes.
    bool IsRunning() const;

    // The answer storage: files of answer codes 1, 8 and 4.
    int ReplaceBarFile(const PacketReader& answer);
    int MergeBarFile(const PacketReader& answer);
    // Stores a bar answer's data through store (not trend data unless
    // withTrend); 1 when stored, 0 when relayed, empty or not saved.
    int StoreBarFile(const PacketReader& answer, bool withTrend,
                     const std::function<bool(const CString&, DWORD, std::string_view)>& store);
    void WriteQuoteServerFile(const PacketReader& answer);
    int CopyQuoteServerFiles(const CString& target, WORD marketType);
    // The data of an answer, cut to what arrived.
    static std::string_view AnswerData(const PacketReader& answer);
    // Status lines after a stored answer.
    void ShowStored(const CString& path, const PacketReader& answer);

    // The operation chosen in the list; 0 for none.
    int SelectedOperation() const;
    // Reads the dates of the operation into the start and end values;
    // false, with the message shown, when they are out of order.
    bool ReadDates(int operation);
    // The checked children of the root; their codes, the markets among
    // them kept as the selected markets.
    std::vector<StockCode> CheckedCodes();
    int ExpectedAnswers(const std::vector<StockCode>& codes) const;
    void EnableControls(BOOL enable);
    void EnablePickers(BOOL enable);
    void StopOperation(LPCTSTR status);
    void ConnectMainServer();
    void ClearMarketTree();
    CommConnection* MainConnection() const;
    bool Send(const std::string& packet);
    // "从 <host>:<port> 下载"; without a main server the template's own
    // caption, which asks for one.
    CString ServerCaption() const;

    DownloadChannelSink<CDataDownload> m_sink{*this};
    CommDataManager m_manager;
    ShortServerRecord m_server;
    CCheckTreeCtrl m_tree;
    CComboBox m_operations;
    CDateTimeCtrl m_startPicker;
    CDateTimeCtrl m_endPicker;
    CProgressCtrl m_progress;
    // One record per tree child: a market (empty code part) or a stock.
    std::vector<std::unique_ptr<StockCode>> m_records;
    HTREEITEM m_root{};
    std::vector<StockCode> m_selectedMarkets;
    WORD m_kind = 0;
    DWORD m_period = 0;
    std::int32_t m_start = -1;
    std::int32_t m_end = -1;
    bool m_noToday = true;
    bool m_shortTrend = false;
    bool m_swapBytes = false;
    CDataToSrv* m_pRelay = nullptr;
    int m_received = 0;
    int m_total = 0;
    // The answers of the running operation whose data could not be stored.
    int m_unsaved = 0;
    CString m_quoteServerFolder;
    CString m_templateCaption;
    bool m_counted = true;
    // What the last stop said; shown again once its reconnection is made.
    CString m_stopStatus;
};

// A new download dialog in a thread of its own.
void OpenDataDownload();
