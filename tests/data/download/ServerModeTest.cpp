// The download dialog's server-maintenance side, with the switch on: the
// data path dialog, the relay of the answers to target servers on the
// loopback address and the day-bar editor.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/DownloadPacket.h"
#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RelayPacket.h"
#include "data/common/ServerMaintenanceApi.h"
#include "data/download/CDataDownPath.h"
#include "data/download/CDataToSrv.h"
#include "data/common/TypedBar.h"
#include "data/download/CUpdatePanHouData.h"
#include "data/download/DownloadSharedState.h"
#include "disk/files/KLineRecord.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/FolderDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/data/download/DownloadFixture.h"
#include "tests/support/ui/WaitUntil.h"
#include "widgets/CDlgPublicInput.h"

namespace downloadtest {
namespace {

namespace dp = downloadpacket;

// Relative to the settings folder, and apart from Communication.ini, so loading targets does not
// mix with the source's own server list.
constexpr char kTargetListFile[] = "relay\\targets.ini";
// Name i belongs to targets_[i]; WriteTargetList relies on the two arrays having the same length.
constexpr std::array<const char*, 3> kTargetNames{"行情目标一", "行情目标二", "行情目标三"};
constexpr char kEditorCaption[] = "修改服务器数据";

// What the data path dialog's user leaves in it; presets as found.
struct PathAnswer {
    // Filled by position both in AnswerPathDialog and in the tests, so the order of the fields
    // matters: two swapped int fields would still compile.
    INT_PTR result = IDOK;
    CString today;
    CString afterHours;
    int relay = 0;
    // Starts checked like the dialog's own preset, so a test that leaves it alone does not change
    // that option.
    int noToday = 1;
    int swapBytes = 0;
    int bigTrend = 0;
};

// A target's list of server processes: one entry, 4-byte text, no tail.
std::string ProcessListAnswer() {
    PacketWriter answer;
    // The head announces one entry with 4 bytes of text, which has to agree with the width given
    // to Text below. The relay writes the entry to its process file as 9, a tab, day and a line
    // end.
    answer.Put(ServerProcessListHead{kPacketServerProcessList, {}, 1, {}, 4, 0, {}});
    answer.Put(std::uint32_t{9});
    answer.Text("day", 4);
    return answer.Take();
}

// Keeps the order of arrival, so for relayed packets index 0 is the bars and index 1 the end
// marker.
std::vector<std::string> OfType(const std::vector<std::string>& packets, WORD type) {
    std::vector<std::string> found;
    for (const std::string& packet : packets) {
        if (PacketReader(packet.data(), static_cast<int>(packet.size())).Type() == type) found.push_back(packet);
    }
    return found;
}

// Adds three relay targets beside the source server and answers the modal dialogs from fields. A
// test sets path_, typed_ or listFile_ before it presses a button, because the dialog is answered
// while the press is still being handled; presets_, prompts_ and offered_ then tell what was
// shown.
class ServerModeTest : public DownloadDialogTest {
protected:
    void SetUp() override {
        DownloadDialogTest::SetUp();
        // Has to be on before a test opens its dialog, whose list of operations and data path
        // button depend on it. The base TearDown turns it off again.
        SetServerMaintenanceBuild(true);
        for (testsupport::QuoteServer& target : targets_) {
            ASSERT_TRUE(target.IsListening());
            target.SetRequestHandler([](std::string_view request) -> std::vector<std::string> {
                if (PacketReader(request.data(), static_cast<int>(request.size())).Type() != kPacketRelayAnswer) return {};
                // A relayed packet, the end marker included, gets both answers: one naming the
                // stock, which the list shows as progress, and the process list. Other requests
                // get no reply. The handler uses no fixture state, so it needs no lock.
                return {dp::BuildAnswer(Stock(0x1101, "600000"), dp::kAnswerReplace, 0, 0, {}), ProcessListAnswer()};
            });
        }
        // The template id is compared before the cast, as it alone tells which class
        // request.object points to. What is not handled here goes back as nullopt.
        dialogs_ = [this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::FileDialog) return AnswerFileDialog(*static_cast<OPENFILENAME*>(request.record));
            if (request.kind != plat::ModalKind::Dialog) return std::nullopt;
            if (request.templateId == CDataDownPath::IDD) return AnswerPathDialog(*static_cast<CDataDownPath*>(request.object));
            if (request.templateId == CDlgPublicInput::IDD) return AnswerInput(*static_cast<CDlgPublicInput*>(request.object));
            return std::nullopt;
        };
    }

    INT_PTR AnswerPathDialog(CDataDownPath& dialog) {
        // Noted before the fields are overwritten, so presets_ holds what the dialog opened with.
        // The IDOK is a filler and says nothing about how the dialog ended.
        presets_.push_back({IDOK, dialog.m_strToday, dialog.m_strAfterHours, dialog.m_nRelay, dialog.m_nNoToday,
                            dialog.m_nSwapBytes, dialog.m_nBigTrend});
        // The fields are written even when the result is IDCANCEL.
        dialog.m_strToday = path_.today;
        dialog.m_strAfterHours = path_.afterHours;
        dialog.m_nRelay = path_.relay;
        dialog.m_nNoToday = path_.noToday;
        dialog.m_nSwapBytes = path_.swapBytes;
        dialog.m_nBigTrend = path_.bigTrend;
        return path_.result;
    }
    // Takes one text from the front of typed_ for each prompt. With none left the prompt is
    // cancelled and its text stays as it was, so a test cancels by queuing nothing.
    INT_PTR AnswerInput(CDlgPublicInput& input) {
        // Caption, prompt and preset text joined by bars; a trailing bar in an expected value
        // means the edit opened empty.
        prompts_.push_back(input.m_strCaption + "|" + input.m_strPrompt + "|" + input.m_strText);
        if (typed_.empty()) return IDCANCEL;
        input.m_strText = typed_.front();
        typed_.erase(typed_.begin());
        return IDOK;
    }
    INT_PTR AnswerFileDialog(OPENFILENAME& record) {
        // The offered name has to be read first, because the chosen file is written into the same
        // buffer.
        offered_ = CString(record.lpstrFile) + "|" + record.lpstrDefExt;
        // An unset listFile_ acts as a user who cancels.
        if (listFile_.IsEmpty()) return IDCANCEL;
        std::strcpy(record.lpstrFile, listFile_.GetString());
        return IDOK;
    }

    // The download dialog with its relay, made through the data path dialog.
    CDataToSrv& OpenRelay() {
        OpenListed();
        // Stays set after this call, so a later press on the data path button keeps the relay
        // unless the test clears it.
        path_.relay = BST_CHECKED;
        Press(CDataDownload::kDataPathButton);
        EXPECT_NE(dialog_->Relay(), nullptr);
        return *dialog_->Relay();
    }
    // Three servers of the main kind in a list file of their own, the
    // second the current one, and an information server beside them.
    CString WriteTargetList() {
        // Returns the full path, which a test puts into listFile_ so that the load button's file
        // dialog picks it.
        const CString file = GetAppPath(kPathSetting) + kTargetListFile;
        EXPECT_TRUE(plat::CreateFolders((GetAppPath(kPathSetting) + "relay\\").str()));
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            const ServerRecord server = commtest::MakeServer(kTargetNames[i], "127.0.0.1", targets_[i].Port());
            EXPECT_TRUE(GetSiteSettings().WriteServerRecord(kTargetNames[i], server, file));
        }
        // A fourth record that loading has to pass over: the list is expected to show three rows.
        EXPECT_TRUE(GetSiteSettings().WriteServerRecord("资讯目标", commtest::MakeServer("资讯目标", "127.0.0.1", 1), file));
        // Naming the second server as the current one changes the row order. Loading starts there
        // and wraps round, so rows 0, 1 and 2 stand for targets_[1], targets_[2] and targets_[0].
        EXPECT_TRUE(GetSiteSettings().WriteSiteConfig(commtest::MakeSiteConfig({kTargetNames[1]}, false), file));
        return file;
    }
    CListCtrl& Rows(CDataToSrv& relay) const { return *static_cast<CListCtrl*>(relay.GetDlgItem(CDataToSrv::kTargetList)); }
    // The columns are password, address, port and state, in that order.
    std::vector<CString> Row(CDataToSrv& relay, int row) const {
        std::vector<CString> texts;
        for (int column = 0; column < 4; ++column) texts.push_back(Rows(relay).GetItemText(row, column));
        return texts;
    }
    std::vector<CString> States(CDataToSrv& relay) const {
        std::vector<CString> states;
        for (int row = 0; row < Rows(relay).GetItemCount(); ++row) {
            states.push_back(Rows(relay).GetItemText(row, CDataToSrv::kStateColumn));
        }
        return states;
    }
    void PressIn(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void Select(CDataToSrv& relay, int row) { Rows(relay).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
    CString Port(std::size_t target) const {
        CString port;
        port.Format("%d", static_cast<int>(targets_[target].Port()));
        return port;
    }

    // The index is the one of kTargetNames and need not be the row in the relay's list.
    std::array<testsupport::QuoteServer, 3> targets_;
    PathAnswer path_;
    // One entry for each time the data path dialog opened, cancelled ones included.
    std::vector<PathAnswer> presets_;
    std::vector<CString> typed_;
    std::vector<CString> prompts_;
    CString listFile_;
    CString offered_;
};

// Opens the data path dialog three times, with a cancel, with all options changed and with the
// relay check cleared, and compares each opening with what the one before it stored.
TEST_F(ServerModeTest, TheDataPathDialogSetsTheFoldersAndOptionsAndMakesOrClosesTheRelay) {
    OpenListed();
    // 当日数据 without a today folder asks for one first; a cancel ends it.
    CheckChild(0);
    Choose(CDataDownload::kTodayFiles);
    path_.result = IDCANCEL;
    Press(CDataDownload::kStartButton);
    ASSERT_EQ(presets_.size(), 1u);
    EXPECT_EQ(presets_[0].today, "");
    EXPECT_EQ(presets_[0].noToday, BST_CHECKED);
    EXPECT_EQ(presets_[0].relay + presets_[0].swapBytes + presets_[0].bigTrend, 0);
    EXPECT_EQ(DownloadRequests().size(), 1u) << "only the market list was asked";
    EXPECT_TRUE(DownloadSharedState::TodayDataPath().IsEmpty());

    // In field order: result, today, after hours, relay, no today, swap bytes, big trend. The
    // folder is typed without a closing backslash to show that one is added.
    path_ = {IDOK, "C:\\JolenStar\\今日数据", "", BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_CHECKED};
    Press(CDataDownload::kDataPathButton);
    EXPECT_EQ(DownloadSharedState::TodayDataPath(), "C:\\JolenStar\\今日数据\\");
    // A folder left empty stays empty and does not turn into a lone backslash.
    EXPECT_EQ(DownloadSharedState::AfterHoursDataPath(), "");
    EXPECT_TRUE(plat::PathExists("C:\\JolenStar\\今日数据\\"));
    ASSERT_NE(dialog_->Relay(), nullptr);
    CDataToSrv& relay = *dialog_->Relay();
    CString caption;
    relay.GetWindowText(caption);
    EXPECT_EQ(caption, "需分发数据的服务器列表");
    EXPECT_TRUE(relay.IsWindowVisible());
    // The relay's right edge lies 200 pixels right of where it was made.
    CDataToSrv* plain = new CDataToSrv(dialog_);
    // The slot is the caller's own pointer; the relay sets it to null when its window is
    // destroyed, which the last check on it below confirms.
    plain->SetOwnerSlot(&plain);
    ASSERT_TRUE(plain->CreateModeless());
    CRect made;
    CRect moved;
    plain->GetWindowRect(&made);
    relay.GetWindowRect(&moved);
    // With a window made at left 100 the right edge ends at 300, whatever its width; the equal
    // width shows it was moved and not resized.
    EXPECT_EQ(moved.right, made.left + 200);
    EXPECT_EQ(moved.Width(), made.Width());
    plain->DestroyWindow();
    EXPECT_EQ(plain, nullptr);

    // The next run shows what the last one stored; without the relay
    // check the relay goes.
    path_.relay = BST_UNCHECKED;
    Press(CDataDownload::kDataPathButton);
    ASSERT_EQ(presets_.size(), 3u);
    EXPECT_EQ(presets_[2].today, "C:\\JolenStar\\今日数据\\");
    EXPECT_EQ(presets_[2].noToday, BST_UNCHECKED);
    EXPECT_EQ(presets_[2].swapBytes, BST_CHECKED);
    EXPECT_EQ(presets_[2].bigTrend, BST_CHECKED);
    // Unlike the other options the relay check is not remembered. It opens clear although the
    // relay is up, so accepting the dialog without ticking it again closes the relay.
    EXPECT_EQ(presets_[2].relay, BST_UNCHECKED);
    EXPECT_EQ(dialog_->Relay(), nullptr);
    EXPECT_TRUE(WindowsTitled("需分发数据的服务器列表").empty());
}

TEST_F(ServerModeTest, TheFolderPickersReplaceTheTypedFolderOnlyWhenOneIsChosen) {
    // Stands alone without a download dialog, so the edits can be read while it is open.
    CDataDownPath dialog(nullptr);
    dialog.m_strAfterHours = "D:\\old";
    ASSERT_TRUE(dialog.Create(CDataDownPath::IDD, nullptr));
    std::string chosen;
    // Replaces the fixture's handler, which does not answer folder requests. It holds chosen by
    // reference, so changing the string below changes the next pick.
    dialogs_ = [&chosen](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::FolderDialog) return std::nullopt;
        EXPECT_EQ(request.caption, "请选择目录。");
        EXPECT_EQ(request.style, BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
        // Zero stands for a cancelled picker.
        if (chosen.empty()) return 0;
        std::strcpy(static_cast<BROWSEINFO*>(request.record)->pszDisplayName, chosen.c_str());
        return 1;
    };
    // Reads the edit control and not the member string, since the pick has to show in the open
    // dialog.
    const auto shown = [&dialog](UINT id) {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    };
    PressIn(dialog, CDataDownPath::kChooseAfterHoursButton);
    EXPECT_EQ(shown(CDataDownPath::kAfterHoursEdit), "D:\\old") << "a cancelled picker keeps the text";
    chosen = "Z:\\srv\\盘后";
    PressIn(dialog, CDataDownPath::kChooseTodayButton);
    // The picked folder gets a closing backslash, and the other edit is not touched.
    EXPECT_EQ(shown(CDataDownPath::kTodayEdit), "Z:\\srv\\盘后\\");
    EXPECT_EQ(shown(CDataDownPath::kAfterHoursEdit), "D:\\old");
    dialog.DestroyWindow();
}

// Follows one run through the relay: load the list, connect, start, then look at what the targets
// received and at what the relay shows and writes after their replies.
TEST_F(ServerModeTest, LoadedTargetsTakeEveryAnswerAsReceivedAndShowTheirProgress) {
    CDataToSrv& relay = OpenRelay();
    listFile_ = WriteTargetList();
    PressIn(relay, CDataToSrv::kLoadButton);
    EXPECT_EQ(offered_, GetAppPath(kPathSetting) + "Communication.ini|.ini");
    ASSERT_EQ(Rows(relay).GetItemCount(), 3);
    EXPECT_EQ(Row(relay, 0), (std::vector<CString>{"0", "127.0.0.1", Port(1), "没有连接"}));
    EXPECT_EQ(Row(relay, 1), (std::vector<CString>{"0", "127.0.0.1", Port(2), "没有连接"}));
    EXPECT_EQ(Row(relay, 2), (std::vector<CString>{"0", "127.0.0.1", Port(0), "没有连接"}));
    EXPECT_TRUE(prompts_.empty()) << "loaded targets are not asked for a password";

    PressIn(relay, CDataToSrv::kConnectAllButton);
    // The call returns the number of connected targets and not just yes or no, so a wait for 3
    // does not end at the first connection.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return relay.HasConnectedTarget() == 3; }, "three connected targets"));
    EXPECT_EQ(States(relay), (std::vector<CString>(3, "连接成功!")));

    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120514, 20120515});
    CheckChild(0);
    dialog_->CheckDlgButton(CDataDownload::kCompleteAll, BST_CHECKED);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "正在向远程服务器更新数据。");
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day")) << "nothing is stored";
    for (testsupport::QuoteServer& target : targets_) {
        // Two packets are expected, since the end marker is relayed like the bars.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return OfType(target.Requests(), kPacketRelayAnswer).size() == 2; },
                                           "the bars and the end relayed"));
        const std::vector<std::string> relayed = OfType(target.Requests(), kPacketRelayAnswer);
        const PacketReader bars(relayed[0].data(), static_cast<int>(relayed[0].size()));
        EXPECT_EQ(bars.Get<std::int32_t>(4), 0);
        EXPECT_EQ(bars.Get<WORD>(18), dp::kKindDownload);
        // The source's answer sits between a fixed head and a fixed trailer. With both taken off,
        // it reads like an answer that came straight from the source, with the same offsets.
        const PacketReader answer(relayed[0].data() + RelayPacket::kAnswerOffset,
                                  static_cast<int>(relayed[0].size() - RelayPacket::kAnswerOffset - RelayPacket::kTrailerBytes));
        EXPECT_EQ(answer.Type(), kPacketDownload);
        EXPECT_EQ(answer.Get<WORD>(dp::kAnswerCodeAt), dp::kAnswerReplace);
        EXPECT_EQ(answer.CodeAt(8), Stock(0x1101, "600000"));
        EXPECT_EQ(relayed[0].substr(relayed[0].size() - RelayPacket::kTrailerBytes), std::string(8, '\0'));
    }
    // Each target reports the stock it stores and lists its processes.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return States(relay) == std::vector<CString>(3, "正在补数据: 600000!"); }, "the targets' progress"));
    // The file name begins with the row number. All three targets share one address, so that
    // number is what keeps their files apart; 2 is the last row.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return plat::PathExists((GetAppPath(kPathSetting) + "2.127.0.0.1.srvProcessinfo").str()); },
        "the third target's process list"));
    EXPECT_EQ(plat::ReadFileContents((GetAppPath(kPathSetting) + "0.127.0.0.1.srvProcessinfo").str()), "9\tday\r\n");

    PressIn(relay, CDataToSrv::kDisconnectAllButton);
    // A stop by hand has a text of its own, different from the one shown when the relay drops its
    // targets after a failed run.
    EXPECT_EQ(States(relay), (std::vector<CString>(3, "手动停止")));
    EXPECT_EQ(relay.HasConnectedTarget(), 0);
}

// The targets are loaded but not connected, so what stops the run is the missing connection and
// not an empty list. 当日数据 is refused before a request goes out, while a day-bar run stops at its
// first answer.
TEST_F(ServerModeTest, WithoutAConnectedTargetTheServerOperationsStop) {
    CDataToSrv& relay = OpenRelay();
    listFile_ = WriteTargetList();
    PressIn(relay, CDataToSrv::kLoadButton);
    CheckChild(0);
    Choose(CDataDownload::kTodayFiles);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"\"补数据到服务器\"没有连接！"}));
    EXPECT_EQ(DownloadRequests().size(), 1u);

    // A download whose first answer no target takes stops.
    Choose(CDataDownload::kDayBars);
    dialog_->CheckDlgButton(CDataDownload::kCompleteAll, BST_CHECKED);
    // The run needs a bar answer to hand on, as the failure shows when no target takes it.
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120514});
    Press(CDataDownload::kStartButton);
    // The stop drops the channels and connects the source again.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return quotes_.Logins().size() == 2; }, "the source's second login"));
    EXPECT_EQ(Text(CDataDownload::kStartButton), "开始(&B)");
    EXPECT_EQ(States(relay), (std::vector<CString>(3, "没有连接！")));
}

TEST_F(ServerModeTest, AddedTargetsAreNeverTheSourceAndComeOnceWithTheirPasswords) {
    CWnd owner;
    // A plain window as owner, so that the relay starts with no source server set.
    owner.Attach(MakeTopLevel());
    ShortServerRecord source;
    // Loads the default server, which is the fixture's quote server and also what the add button
    // would pick at first. That is why the second press is refused as the source's own address.
    ASSERT_TRUE(LoadDefaultServerRecord(source));
    CDataToSrv* relay = new CDataToSrv(&owner);
    // The relay clears this pointer when it closes, which lets the test tell an emptied list from
    // a closed window at the end.
    relay->SetOwnerSlot(&relay);
    ASSERT_TRUE(relay->CreateModeless());
    PressIn(*relay, CDataToSrv::kAddButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"原始数据服务器为空..."}));

    relay->SetSourceServer(&source);
    PressIn(*relay, CDataToSrv::kAddButton);
    EXPECT_EQ(boxes_.back(), "使用了和源相同地址,请重新设置...");
    EXPECT_EQ(Rows(*relay).GetItemCount(), 0);

    commtest::WriteServers({commtest::MakeServer(kTargetNames[0], "127.0.0.1", targets_[0].Port()),
                            commtest::MakeServer(kTargetNames[1], "127.0.0.1", targets_[1].Port())});
    // The add button takes the server saved for this channel, so saving another name is how the
    // test picks the next target.
    ASSERT_TRUE(GetSiteSettings().SaveChannelServer(kTargetNames[0], 1));
    // One text for two presses. The second press finds the server already listed and does not ask,
    // so there is one prompt.
    typed_ = {"12ab"};
    PressIn(*relay, CDataToSrv::kAddButton);
    PressIn(*relay, CDataToSrv::kAddButton);
    ASSERT_EQ(prompts_.size(), 1u) << "the same server is not added twice";
    EXPECT_EQ(prompts_[0], "输入127.0.0.1:" + Port(0) + "密码|请输入密码（数字）|");
    ASSERT_EQ(Rows(*relay).GetItemCount(), 1);
    // The password is the leading number of the text: 12ab gives 12.
    EXPECT_EQ(Row(*relay, 0), (std::vector<CString>{"12", "127.0.0.1", Port(0), "没有连接"}));

    ASSERT_TRUE(GetSiteSettings().SaveChannelServer(kTargetNames[1], 1));
    // typed_ is empty by now, so this prompt is cancelled, yet the row is still added.
    PressIn(*relay, CDataToSrv::kAddButton);
    ASSERT_EQ(Rows(*relay).GetItemCount(), 2);
    EXPECT_EQ(Rows(*relay).GetItemText(1, 0), "0") << "a cancelled prompt keeps 0";

    Select(*relay, 1);
    typed_ = {"345"};
    PressIn(*relay, CDataToSrv::kPasswordButton);
    EXPECT_EQ(prompts_.back(), "更新127.0.0.1:" + Port(1) + "密码|请输入密码（数字）|");
    EXPECT_EQ(Rows(*relay).GetItemText(1, 0), "345");

    PressIn(*relay, CDataToSrv::kSaveButton);
    EXPECT_EQ(boxes_.back(), "暂不支持保存");
    // Row 1 is still selected from the password change, so it is the one that goes and the row
    // with password 12 stays.
    PressIn(*relay, CDataToSrv::kDeleteButton);
    ASSERT_EQ(Rows(*relay).GetItemCount(), 1);
    EXPECT_EQ(Rows(*relay).GetItemText(0, 0), "12");
    // Enter empties the list and keeps the window; cancel closes it.
    relay->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Rows(*relay).GetItemCount(), 0);
    ASSERT_NE(relay, nullptr);
    relay->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(relay, nullptr);
    owner.DestroyWindow();
}

// Takes the editor from an empty form through a dropped stock, a good bar and a series of bad
// ones. The request count stays at 2, the market list and the one good bar.
TEST_F(ServerModeTest, TheBarEditorSendsTheTypedDayBarOfTheDroppedStock) {
    OpenListed();
    // Choosing this operation opens the editor at once, with no press on the start button.
    Choose(CDataDownload::kCorrectDayBars);
    std::vector<HWND> editors = WindowsTitled(kEditorCaption);
    ASSERT_EQ(editors.size(), 1u);
    const HWND editor = editors[0];
    const auto press = [&](UINT id) { ::SendMessage(editor, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    press(CUpdatePanHouData::kSendButton);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(editor, CUpdatePanHouData::kStockEdit)) << "no stock yet: only the focus moves";
    EXPECT_TRUE(boxes_.empty());

    DragDataRecord record;
    const StockCode stock = Stock(0x1101, "600000");
    record.SetStockCode(&stock);
    ::SendMessage(editor, g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
    char shown[64] = {};
    ::GetDlgItemText(editor, CUpdatePanHouData::kStockEdit, shown, sizeof shown);
    // The name comes from the market table registered in the fixture's SetUp.
    EXPECT_STREQ(shown, "600000-浦发银行");
    // The good bar, kept as a table because the bad cases below start from it and the clear check
    // walks the same fields.
    const std::pair<UINT, const char*> typed[] = {
        {CUpdatePanHouData::kDateEdit, "20120515"}, {CUpdatePanHouData::kOpenEdit, "10.25"},
        {CUpdatePanHouData::kHighEdit, "10.5"},     {CUpdatePanHouData::kLowEdit, "10.23"},
        {CUpdatePanHouData::kCloseEdit, "10.3"},    {CUpdatePanHouData::kVolumeEdit, "1234.9"},
        {CUpdatePanHouData::kAmountEdit, "123456789"}};
    for (const auto& [id, text] : typed) ::SetDlgItemText(editor, id, text);
    press(CUpdatePanHouData::kSendButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"您执行了修改服务器数据的操作，确认是否继续?"}));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return DownloadRequests().size() == 2; }, "the bar sent"));
    const std::string sent = DownloadRequests()[1];
    const PacketReader request(sent.data(), static_cast<int>(sent.size()));
    // Asserted and not just expected, because the copy below reads from fixed offsets and would
    // run past a shorter request.
    ASSERT_EQ(sent.size(), 325u + 40u);
    EXPECT_EQ(request.Get<WORD>(dp::kKindAt), dp::kKindCorrect);
    EXPECT_EQ(request.Get<DWORD>(dp::kPeriodAt), dp::kPeriodDay);
    EXPECT_EQ(request.CodeAt(dp::kCodesAt), stock);
    KLineRecord bar{};
    // The bar starts at byte 308. It is copied out, as a string's buffer promises no alignment for
    // the record.
    std::memcpy(&bar, sent.data() + 308, sizeof bar);
    // 10.23 at a unit of 1000 is 10230, not the 10229 of a plain cut.
    EXPECT_EQ((std::vector<std::int64_t>{bar.time, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume}),
              (std::vector<std::int64_t>{20120515, 10250, 10500, 10230, 10300, 123456, 1234}));

    // A bar that cannot be right is refused with a message and not sent.
    const std::pair<UINT, const char*> wrong[] = {
        {CUpdatePanHouData::kDateEdit, "0"},           {CUpdatePanHouData::kDateEdit, "99999999999"},
        {CUpdatePanHouData::kHighEdit, "10.2"},        {CUpdatePanHouData::kCloseEdit, "10.6"},
        {CUpdatePanHouData::kOpenEdit, "9999999"},     {CUpdatePanHouData::kVolumeEdit, "-1"},
        {CUpdatePanHouData::kVolumeEdit, "5000000000"}, {CUpdatePanHouData::kAmountEdit, "1e13"}};
    for (const auto& [id, text] : wrong) {
        SCOPED_TRACE(text);
        // The good values are put back first so that one field is changed at a time. A high of
        // 10.2 then lies below the open of 10.25, and a close of 10.6 above the high of 10.5.
        for (const auto& [typedId, typedText] : typed) ::SetDlgItemText(editor, typedId, typedText);
        ::SetDlgItemText(editor, id, text);
        boxes_.clear();
        press(CUpdatePanHouData::kSendButton);
        // The message stands alone in the list, so a bad bar is refused before the question
        // whether to go on.
        EXPECT_EQ(boxes_, (std::vector<CString>{kBadBarText}));
    }
    EXPECT_EQ(DownloadRequests().size(), 2u);

    press(CUpdatePanHouData::kClearButton);
    for (const auto& [id, text] : typed) {
        ::GetDlgItemText(editor, id, shown, sizeof shown);
        EXPECT_STREQ(shown, "") << id;
    }
    ::GetDlgItemText(editor, CUpdatePanHouData::kStockEdit, shown, sizeof shown);
    // Clearing leaves the stock in place, so another day of it can be typed without dropping it
    // again.
    EXPECT_STREQ(shown, "600000-浦发银行");

    // Several editors may be open; they go with the download dialog.
    Choose(CDataDownload::kCorrectDayBars);
    // Choosing the same operation again opens a second editor and does not bring up the first.
    EXPECT_EQ(WindowsTitled(kEditorCaption).size(), 2u);
    dialog_->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The dialog was closed here, so TearDown must not use the pointer again.
    dialog_ = nullptr;
    EXPECT_TRUE(WindowsTitled(kEditorCaption).empty());
}

}  // namespace
}  // namespace downloadtest
