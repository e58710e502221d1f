#pragma once
// The program's background requester: a hidden window in a download
// thread of its own with one channel to the main server. The frames hand
// it request batches (SendRequests); a second after the last one it
// connects, sends the queued batches in order and the end-of-batch marker,
// passes every answer to the main window, and drops the connection a
// minute after the server acknowledged the marker. Pushes are the
// program's own channels' business: the requester passes on only the
// pushed types its batches asked for, and only until the marker's answer.

#include <deque>
#include <string>
#include <vector>

#include "comm/CommDataManager.h"
#include "data/common/ShortServerRecord.h"
#include "data/download/DownloadChannelSink.h"
#include "platform/sys/ProjectLock.h"
#include "widgets/CZelBaseDialog.h"

class CDataDownloadTempl : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDataDownloadTempl)
public:
    static constexpr UINT IDD = 30882;
    static constexpr UINT kStatusField = 10036;
    static constexpr UINT kConnectDelayMs = 1000;
    static constexpr UINT kIdleDisconnectMs = 60000;

    // The value is kept and not used.
    explicit CDataDownloadTempl(CWnd* parent = nullptr, int value = 0);
    ~CDataDownloadTempl() override;

    // The program's one requester while it lives; null otherwise.
    static CDataDownloadTempl* Instance();

    // Makes the window, hidden.
    BOOL CreateModeless() override;
    // Packs the packets into one batch and queues it, keeping the option
    // for the next connection, and (re)starts the connect timer; a batch
    // that cannot be packed is dropped. Any thread. 0.
    int SendRequests(std::vector<std::string>& packets, int option);
    // The batches waiting for the next login.
    std::size_t QueuedBatches() const;

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnCommReport(const CommEvent& report);
    LRESULT OnArmConnectTimer(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    friend class DownloadChannelSink<CDataDownloadTempl>;

    int OnChannelEvent(const CommEvent& event);
    void OnLoggedIn();
    // Shows how much of the answer arrived; a whole one goes on to the
    // main window, inflated, unless it is a push the batches did not ask
    // for. Not through ReceivedAnswer: the marker's answer is 4 bytes,
    // shorter than a request header.
    void RelayAnswer(const CommEvent& report);
    // Whether an answer of the type is a push the batches sent did not ask for.
    bool IsUnaskedPush(WORD type) const;
    void Connect();
    UINT_PTR ConnectTimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR IdleTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }

    DownloadChannelSink<CDataDownloadTempl> m_sink{*this};
    CommDataManager m_manager;
    ShortServerRecord m_server;
    int m_value;
    mutable plat::Mutex m_queueLock;
    std::deque<std::string> m_queue;
    // The push types the queued batches ask for (subscriptions answered
    // with their first push).
    std::vector<WORD> m_queuedPushTypes;
    int m_connectOption = 0;
    // Those of the batches sent at the last login, until the marker's answer.
    std::vector<WORD> m_askedPushTypes;
};

// The start step of the main frame: the requester made in its download
// thread.
void StartBackgroundRequester();
// The requester shown; nothing while there is none.
void ShowBackgroundRequester();
// The requester's window; none while there is none.
HWND BackgroundRequesterWindow();
// The packets handed to the requester (option 0x1000); FALSE, the packets
// left, while there is none.
BOOL SendBackgroundRequests(std::vector<std::string>& packets);
