#pragma once
// "需分发数据的服务器列表": the relay of a download dialog in the
// server-maintenance mode. While it is open every complete answer of the
// download goes, as received, to each target quote server of its list,
// each reached through a communication manager of its own; the rows show
// how each target is doing.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/common/ShortServerRecord.h"
#include "data/download/DownloadChannelSink.h"
#include "data/download/RelayTarget.h"
#include "platform/afx/CListCtrl.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;

class CDataToSrv : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDataToSrv)
public:
    static constexpr UINT IDD = 30861;
    static constexpr UINT kTargetList = 10381;
    static constexpr UINT kConnectAllButton = 10377;
    static constexpr UINT kAddButton = 10378;
    static constexpr UINT kDeleteButton = 10379;
    static constexpr UINT kDeleteAllButton = 10380;
    static constexpr UINT kDisconnectAllButton = 10382;
    static constexpr UINT kPasswordButton = 10383;
    static constexpr UINT kConnectButton = 10384;
    static constexpr UINT kDisconnectButton = 10385;
    static constexpr UINT kLoadButton = 10386;
    static constexpr UINT kSaveButton = 10387;
    // List columns.
    static constexpr int kPasswordColumn = 0;
    static constexpr int kStateColumn = 3;

    // The download dialog owns the window.
    explicit CDataToSrv(CWnd* owner);
    ~CDataToSrv() override;

    BOOL CreateModeless() override;
    // The download dialog's server (read, not kept): the targets may not
    // be that server.
    void SetSourceServer(const ShortServerRecord* source) { m_pSource = source; }

    // Forwards the answer, as it came, to every connected target; the
    // number of targets that took it.
    int RelayAnswer(const PacketReader& answer, WORD kind);
    // The number of targets whose channel is connected.
    int HasConnectedTarget() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPostNcDestroyHook() override;

    void OnConnectAll();
    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void OnDisconnectAll();
    void OnChangePassword();
    void OnConnect();
    void OnDisconnect();
    void OnLoadList();
    void OnSaveList();
    LRESULT OnCommReport(const CommEvent& report);
    DECLARE_MESSAGE_MAP()

private:
    friend class DownloadChannelSink<CDataToSrv>;

    // One connection report of a target's channel.
    int OnChannelEvent(const CommEvent& event);
    // A whole answer of a target, read inflated.
    int OnAnswer(const PacketReader& answer);
    void OnTargetAnswer(int row, const PacketReader& answer);
    void OnTargetProgress(int row, const PacketReader& answer);

    // The row of the target whose connection the event reports on; -1.
    int FindTargetRow(const CommEvent& event) const;
    int SelectedRow() const;
    void AppendTarget(std::unique_ptr<RelayTarget> target);
    void RemoveAllTargets();
    void DisconnectTarget(int row);
    void SetState(int row, LPCTSTR text);
    void ShowPassword(int row);
    // Asks for a password with the caption; false when cancelled.
    bool AskPassword(const CString& caption, std::int32_t& password);
    // The servers of the main kind in the file, from its current one.
    void LoadTargets(const CString& file);

    DownloadChannelSink<CDataToSrv> m_sink{*this};
    CListCtrl m_list;
    std::vector<std::unique_ptr<RelayTarget>> m_targets;
    const ShortServerRecord* m_pSource = nullptr;
    CString m_strListFile;
};
