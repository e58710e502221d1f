/*
 * Drives a modeless window that forwards download answers to a list of target servers and shows
 * the state of each. Row n of the list control and element n of m_targets stand for the same
 * target, so whatever adds or removes one must do the same to the other. RelayAnswer sends data
 * out. What comes back enters at OnCommReport: received answers go through OnAnswer to the
 * handlers for that row, other reports go to the owning target's manager, and OnChannelEvent turns
 * connection events into state text.
 */
#include "data/download/CDataToSrv.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "comm/CSiteSettingsBase.h"
#include "comm/CommAnswerEntries.h"
#include "comm/CommDataManager.h"
#include "comm/DownloadPacket.h"
#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/RelayPacket.h"
#include "comm/ServerKinds.h"
#include "data/download/DownloadWindowSupport.h"
#include "disk/files/QuoteServerFiles.h"
#include "disk/files/ServerProcessListFile.h"
#include "disk/road/CompressedAnswer.h"
#include "foundation/AppPath.h"
#include "frame/FrameServices.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListViewConstants.h"
#include "widgets/CDlgPublicInput.h"

IMPLEMENT_DYNAMIC(CDataToSrv, CZelBaseDialog)

namespace {

namespace dp = downloadpacket;

constexpr char kRelayBoxCaption[] = "提示";
constexpr char kNotConnectedState[] = "没有连接";
constexpr char kLostState[] = "没有连接！";
constexpr char kStoppedState[] = "手动停止";
constexpr char kPasswordPrompt[] = "请输入密码（数字）";

struct RelayColumn {
    const char* title;
    int width;
};
// In column order: kPasswordColumn (0) and kStateColumn (3) refer to positions in this table, and
// AppendTarget writes columns 1 and 2 by number, so a column moved here has to be moved there too.
constexpr RelayColumn kRelayColumns[] = {{"发送密码", 70}, {"目标地址", 100}, {"目标端口", 60}, {"连接信息", 130}};

// The leading digits of the text as a number; 0 without any.
std::int32_t LeadingNumber(const CString& text) {
    std::int32_t value = 0;
    const char* begin = text.GetString();
    const auto [end, error] = std::from_chars(begin, begin + text.GetLength(), value);
    // A number too large for 32 bits also gives 0. "12ab" gives 12, but " 12" gives 0, because
    // from_chars does not skip leading blanks.
    return error == std::errc() ? value : 0;
}

CString ServerRecordName(const ServerRecord& record) { return CString(FixedTextView(record.name, sizeof record.name)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDataToSrv, CZelBaseDialog)
    ON_COMMAND(CDataToSrv::kConnectAllButton, &CDataToSrv::OnConnectAll)
    ON_COMMAND(CDataToSrv::kAddButton, &CDataToSrv::OnAdd)
    ON_COMMAND(CDataToSrv::kDeleteButton, &CDataToSrv::OnDelete)
    ON_COMMAND(CDataToSrv::kDeleteAllButton, &CDataToSrv::OnDeleteAll)
    ON_COMMAND(CDataToSrv::kDisconnectAllButton, &CDataToSrv::OnDisconnectAll)
    ON_COMMAND(CDataToSrv::kPasswordButton, &CDataToSrv::OnChangePassword)
    ON_COMMAND(CDataToSrv::kConnectButton, &CDataToSrv::OnConnect)
    ON_COMMAND(CDataToSrv::kDisconnectButton, &CDataToSrv::OnDisconnect)
    ON_COMMAND(CDataToSrv::kLoadButton, &CDataToSrv::OnLoadList)
    ON_COMMAND(CDataToSrv::kSaveButton, &CDataToSrv::OnSaveList)
    ON_COMM_REPORT(&CDataToSrv::OnCommReport)
END_MESSAGE_MAP()

CDataToSrv::CDataToSrv(CWnd* owner) : CZelBaseDialog(IDD, owner) {}

CDataToSrv::~CDataToSrv() = default;

BOOL CDataToSrv::CreateModeless() {
    // Create runs OnInitDialog before it returns, so the columns are in place when the window is
    // shown.
    if (!Create(IDD, m_pParentWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDataToSrv::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kTargetList, this);
    int column = 0;
    for (const RelayColumn& relayColumn : kRelayColumns) {
        m_list.InsertColumn(column++, relayColumn.title, LVCFMT_LEFT, relayColumn.width);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_targets.clear();
    return TRUE;
}

// Empties the list but leaves the window open, because the base OnOK is not called.
void CDataToSrv::OnOK() { RemoveAllTargets(); }

void CDataToSrv::OnCancel() {
    RemoveAllTargets();
    CZelBaseDialog::OnCancel();
}

// The list control's window is already gone here, so only the targets are dropped and the rows are
// left alone, unlike in RemoveAllTargets.
void CDataToSrv::OnPostNcDestroyHook() { m_targets.clear(); }

// The first selected row, or -1 with none selected; callers must test for a negative row before
// they index m_targets with it.
int CDataToSrv::SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CDataToSrv::SetState(int row, LPCTSTR text) { m_list.SetItemText(row, kStateColumn, text); }

void CDataToSrv::ShowPassword(int row) {
    CString text;
    text.Format("%ld", static_cast<long>(m_targets[static_cast<std::size_t>(row)]->m_password));
    m_list.SetItemText(row, kPasswordColumn, text);
}

void CDataToSrv::AppendTarget(std::unique_ptr<RelayTarget> target) {
    const int row = m_list.GetItemCount();
    CString port;
    port.Format("%d", static_cast<int>(target->m_server.port));
    m_list.InsertItem(row, "");
    m_list.SetItemText(row, 1, target->ServerName());
    m_list.SetItemText(row, 2, port);
    SetState(row, kNotConnectedState);
    // The move leaves target null, so its name and port are read above. ShowPassword has to
    // follow, because it reads the password from m_targets[row], which does not exist until this
    // push.
    m_targets.push_back(std::move(target));
    ShowPassword(row);
}

void CDataToSrv::RemoveAllTargets() {
    m_targets.clear();
    m_list.DeleteAllItems();
}

void CDataToSrv::DisconnectTarget(int row) {
    m_targets[static_cast<std::size_t>(row)]->Disconnect();
    SetState(row, kStoppedState);
}

bool CDataToSrv::AskPassword(const CString& caption, std::int32_t& password) {
    CDlgPublicInput input(this);
    if (input.DoInput(caption, kPasswordPrompt, "", nullptr, 0) != IDOK) return false;
    // Text without leading digits is accepted as password 0. Only a prompt not confirmed with OK
    // leaves the caller's value untouched.
    password = LeadingNumber(input.m_strText);
    return true;
}

void CDataToSrv::OnAdd() {
    if (m_pSource == nullptr || m_pSource->host[0] == '\0') {
        ::MessageBox(m_hWnd, "原始数据服务器为空...", kRelayBoxCaption, MB_OK);
        return;
    }
    auto target = std::make_unique<RelayTarget>(m_hWnd);
    target->Disconnect();
    RunProgramCommSettings();
    // The record is loaded after the communication settings have run, so it reflects the default
    // server as they left it. On this and the other early returns the unique_ptr destroys the
    // unlisted target.
    if (!LoadDefaultServerRecord(target->m_server)) return;
    if (target->IsServer(*m_pSource)) {
        ::MessageBox(m_hWnd, "使用了和源相同地址,请重新设置...", kRelayBoxCaption, MB_OK);
        return;
    }
    const bool listed = std::any_of(m_targets.begin(), m_targets.end(), [&](const std::unique_ptr<RelayTarget>& held) {
        return held->IsServer(target->m_server);
    });
    // A server that is already listed is passed over without a message.
    if (listed) return;
    CString caption;
    caption.Format("输入%s:%d密码", target->ServerName().GetString(), static_cast<int>(target->m_server.port));
    // The result is not tested: a cancelled prompt still adds the target, with the password it was
    // constructed with, and OnChangePassword can replace that later.
    AskPassword(caption, target->m_password);
    AppendTarget(std::move(target));
}

void CDataToSrv::OnChangePassword() {
    const int row = SelectedRow();
    if (row < 0) return;
    RelayTarget& target = *m_targets[static_cast<std::size_t>(row)];
    CString caption;
    caption.Format("更新%s:%d密码", target.ServerName().GetString(), static_cast<int>(target.m_server.port));
    if (AskPassword(caption, target.m_password)) ShowPassword(row);
}

void CDataToSrv::OnConnect() {
    const int row = SelectedRow();
    if (row >= 0) m_targets[static_cast<std::size_t>(row)]->Connect();
}

void CDataToSrv::OnConnectAll() {
    for (const std::unique_ptr<RelayTarget>& target : m_targets) target->Connect();
}

void CDataToSrv::OnDisconnect() {
    const int row = SelectedRow();
    if (row >= 0) DisconnectTarget(row);
}

void CDataToSrv::OnDisconnectAll() {
    for (int row = 0; row < static_cast<int>(m_targets.size()); ++row) DisconnectTarget(row);
}

void CDataToSrv::OnDelete() {
    const int row = SelectedRow();
    if (row < 0) return;
    // Row and element are removed together, and the later ones move up by one in both. With rows
    // 0, 1 and 2, deleting row 1 makes the old row 2 row 1 in the list and in m_targets alike.
    m_list.DeleteItem(row);
    m_targets.erase(m_targets.begin() + row);
}

void CDataToSrv::OnDeleteAll() { RemoveAllTargets(); }

void CDataToSrv::OnSaveList() { ::MessageBox(m_hWnd, "暂不支持保存", kRelayBoxCaption, MB_OK); }

void CDataToSrv::OnLoadList() {
    const CString initial = GetAppPath(kPathSetting) + "Communication.ini";
    CFileDialog dialog(TRUE, ".ini", initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Config Files(*.ini)|*.ini|All files(*.*)|*.*|", this);
    // Cancelling the file dialog does not cancel the load: the default file is used instead, and
    // the present list is replaced in either case.
    m_strListFile = dialog.DoModal() == IDOK ? dialog.GetPathName() : initial;
    // Has to come before RemoveAllTargets, which leaves neither targets to disconnect nor rows to
    // write the state to.
    OnDisconnectAll();
    RemoveAllTargets();
    LoadTargets(m_strListFile);
}

// Walks the file from server to server by name. It ends when a read fails, when there is no next
// server, or when the walk reaches a name that is already held. Targets loaded this way get no
// password prompt.
void CDataToSrv::LoadTargets(const CString& file) {
    CSiteSettingsBase& settings = GetSiteSettings();
    const int kind = GetMainServerKind();
    ServerRecord record;
    if (!settings.LoadChannelServer(record, kind, nullptr, file)) return;
    // Only the name is taken from the first lookup; ReadServerRecord then fills the record again
    // for that name.
    const CString first = ServerRecordName(record);
    if (!settings.ReadServerRecord(first, record, kind, file)) return;
    for (;;) {
        const CString name = ServerRecordName(record);
        const bool listed = std::any_of(m_targets.begin(), m_targets.end(), [&](const std::unique_ptr<RelayTarget>& held) {
            // Only targets that came from a file have m_fileRecord, so one added by hand does not
            // count as listed, even with the same address.
            return held->m_fileRecord && ServerRecordName(*held->m_fileRecord) == name;
        });
        // Keeps a walk that returns to its start from running forever: if A leads to B and B back
        // to A, then A and B are appended and the second A ends the loop.
        if (listed) return;
        auto target = std::make_unique<RelayTarget>(m_hWnd);
        CopyServerAddress(record, target->m_server);
        // Kept for the name comparison above; without it the walk could not recognise this server
        // when it comes round again.
        target->m_fileRecord = record;
        AppendTarget(std::move(target));
        if (!settings.PickNextServer(name, record, kind, file)) return;
    }
}

// A count rather than a yes or no: with two of three targets connected it gives 2, which also
// works as a truth value.
int CDataToSrv::HasConnectedTarget() const {
    return static_cast<int>(std::count_if(m_targets.begin(), m_targets.end(),
                                          [](const std::unique_ptr<RelayTarget>& target) { return target->IsConnected(); }));
}

int CDataToSrv::RelayAnswer(const PacketReader& answer, WORD kind) {
    // The packet is built once, from the first byte of the answer, and shared by the targets; only
    // the password in it changes from one to the next.
    std::string packet = RelayPacket::Build(answer.BytesFrom(0), 0, kind);
    int sent = 0;
    for (int row = 0; row < static_cast<int>(m_targets.size()); ++row) {
        RelayTarget& target = *m_targets[static_cast<std::size_t>(row)];
        CommConnection* connection = target.MainConnection();
        if (connection == nullptr) continue;
        if (!target.IsConnected()) {
            SetState(row, kLostState);
            continue;
        }
        // Must be done before each send, since the buffer still holds the password of the target
        // served before.
        RelayPacket::SetPassword(packet, target.m_password);
        // Only a positive result counts as sent; a target whose send fails is left out of the
        // count and keeps its state text.
        if (connection->Send(packet.data(), static_cast<LONG>(packet.size())) > 0) ++sent;
    }
    return sent;
}

int CDataToSrv::FindTargetRow(const CommEvent& event) const {
    const auto found = std::find_if(m_targets.begin(), m_targets.end(),
                                    [&](const std::unique_ptr<RelayTarget>& target) { return target->OwnsEvent(event); });
    return found == m_targets.end() ? -1 : static_cast<int>(found - m_targets.begin());
}

LRESULT CDataToSrv::OnCommReport(const CommEvent& report) {
    // Received answers are taken out first. Any other report is passed on only if its connection
    // belongs to a listed target, so a late report for a deleted one is dropped with 0.
    if (const auto answer = ReceivedAnswer(&report, true)) return OnAnswer(*answer);
    const int row = FindTargetRow(report);
    if (row < 0) return 0;
    return m_targets[static_cast<std::size_t>(row)]->Manager().OnCommNotify(&m_sink, 0, reinterpret_cast<LPARAM>(&report));
}

int CDataToSrv::OnChannelEvent(const CommEvent& event) {
    // The one sink serves all targets, so the row has to be found again from the event itself.
    const int row = FindTargetRow(event);
    if (row < 0) return 0;
    switch (event.eventCode) {
        case CommEvent::kConnecting: SetState(row, "正在尝试连接..."); break;
        case CommEvent::kStatusText: SetState(row, "正在连接..."); break;
        case CommEvent::kRefused: SetState(row, RefusedConnectionText(event, "服务器无权访问：")); break;
        case CommEvent::kLoginAnswer: SetState(row, "连接成功!"); break;
        // Leaves the state text as it is and only pumps the download thread.
        case CommEvent::kKeepAlive: PumpDownloadThreadOnce(); break;
        default: break;
    }
    return 0;
}

int CDataToSrv::OnAnswer(const PacketReader& answer) {
    // The target whose connection the answer came on.
    const int row = answer.Report() != nullptr ? FindTargetRow(*answer.Report()) : -1;
    // An answer without a report, or from a connection no longer in the list, cannot be assigned
    // to a row and is ignored.
    if (row < 0) return 0;
    // Declared at this level so that the buffer outlives the reader that InflatedAnswer may place
    // on it.
    std::string inflated;
    const std::optional<PacketReader> packet = InflatedAnswer(answer, inflated);
    if (packet) OnTargetAnswer(row, *packet);
    return packet ? 1 : 0;
}

void CDataToSrv::OnTargetAnswer(int row, const PacketReader& answer) {
    switch (answer.Type()) {
        case kPacketServerProcessList:
            ServerProcessListFile::Write(answer, row, m_targets[static_cast<std::size_t>(row)]->ServerName());
            break;
        case kPacketTextNotice:
            if (const CString text = DownloadNoticeText(answer); !text.IsEmpty()) {
                GetFrameServices().openPromptDialog(this, text);
            }
            break;
        case kPacketDownload: OnTargetProgress(row, answer); break;
        default: break;
    }
}

void CDataToSrv::OnTargetProgress(int row, const PacketReader& answer) {
    CString progress;
    switch (answer.Get<WORD>(dp::kAnswerCodeAt)) {
        case dp::kAnswerReplace:
        case dp::kAnswerMerge: progress = answer.CodeAt(8).GetCode(); break;
        case dp::kAnswerServerFile:
            progress = ServerFileNameOf(answer.BytesFrom(dp::kAnswerDataAt).substr(0, dp::kFileNameBytes));
            break;
        case dp::kAnswerEnd: progress = "顺利完成"; break;
        // Other answer codes leave the row's state text unchanged.
        default: return;
    }
    // The connection may have gone by the time the answer is handled; the row then shows the loss
    // instead of progress.
    if (!m_targets[static_cast<std::size_t>(row)]->IsConnected()) {
        SetState(row, kLostState);
        return;
    }
    CString state;
    state.Format("正在补数据: %s!", progress.GetString());
    SetState(row, state);
}
