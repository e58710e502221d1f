/*
 * Tests the dialog with which a publisher writes, submits and manages information items. Requests
 * are read from the packets that the recording page frame was handed, and answers are built here
 * byte by byte and delivered straight to the dialog. Connect() logs in to a local quote server for
 * tests that need a connection; without it the dialog is offline. The usual order is Connect,
 * Open, GiveColumns and then the action under test, since the dialog sends its first requests
 * while it opens and a refresh asks column by column. An answer has to carry the dialog's window
 * key, and index and content answers also the current request index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/CommNotifySink.h"
#include "comm/CommThreadData.h"
#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerKinds.h"
#include "comm/SiteConfig.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "comm/InfoUserRecord.h"
#include "info/htmledit/CHtmlEditor.h"
#include "frame/CommRequestApi.h"
#include "info/publish/CInfoSend.h"
#include "info/publish/InfoPublishApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace {

using testsupport::WaitUntil;

// Both ids go into the user's record and into the test items. An item whose publisher differs from
// kPublisher counts as somebody else's.
constexpr DWORD kPublisher = 9;
constexpr DWORD kDepartment = 3;

// Reads a value from an offset in a packet. The copy allows for fields that are not aligned, such
// as the flags at 28 + 203. Past the end it gives zero, so a check against zero does not prove
// that the field exists.
template <class T>
T ValueAt(const std::string& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// An answer echoing a request: its header and block, then the data.
std::string AnswerTo(WORD type, BYTE index, DWORD key, const std::string& data) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = index;
    header.key = key;
    PacketWriter answer(header);
    answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(data.size()));
    answer.Bytes(infolayout::kAnswerData, data);
    return answer.Take();
}

// A text answer of the information service keyed to the window.
std::string ActionAnswer(DWORD key, const std::string& text) {
    RequestHeader header;
    header.type = kPacketInfoService;
    header.key = key;
    PacketWriter answer(header);
    // The count is the number of bytes of the text, not of its characters, which matters for the
    // Chinese texts below.
    answer.Put(kWideCountAt, static_cast<DWORD>(text.size()));
    answer.Bytes(text);
    return answer.Take();
}

// Builds an index record as the server would send it. The time is fixed at 93000, that is
// 09:30:00, so items differ by date alone.
InfoIndexRecord PublishedRecord(LONG service, DWORD flags, LONG date, const char* title, int stamps) {
    InfoIndexRecord record;
    record.bytes[0] = InfoIndexRecord::kWithAttachments;
    record.SetDateTime(date, 93000);
    record.SetTitle(title);
    record.SetFileName("12\\20240315\\item7.htm");
    record.Put<LONG>(publishlayout::kServiceOffset, service);
    record.Put<DWORD>(publishlayout::kReviewFlagsOffset, flags);
    // The stamps are 500, 501 and so on, four bytes apart. They come back as the endings of the
    // attachment names that the dialog requests.
    for (int i = 0; i < stamps; ++i) record.Put<DWORD>(InfoIndexRecord::kAttachStampsOffset + 4 * i, 500 + i);
    record.Put<DWORD>(publishlayout::kDepartmentOffset, kDepartment);
    record.Put<DWORD>(publishlayout::kPublisherOffset, kPublisher);
    return record;
}

std::string RecordsData(const std::vector<InfoIndexRecord>& records) {
    // The records start after 16 bytes, which stay zero here, and take 256 bytes apiece.
    std::string data(16, '\0');
    for (const InfoIndexRecord& record : records) data.append(reinterpret_cast<const char*>(record.bytes), 256);
    return data;
}

// Lets channel events pass without effect; the tests look at the dialog and not at the sink.
class NoSink : public CommNotifySink {
public:
    int OnChannelEvent(WPARAM, CommEvent*) override { return 0; }
};

// The publishing dialog over the recording page frame, its user a
// publisher; connected to a quote server when a test asks.
class PublishDialogTest : public infotest::HtmlPageTest {
protected:
    // Sets up a user with publishing rights, an ini profile, the modal hook and a clean connection
    // state. Much of this is global, which is why TearDown puts it back.
    void SetUp() override {
        HtmlPageTest::SetUp();
        profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
        SetApplicationProfile(&*profile_);
        InfoUserRecord& user = GetInfoUserRecord();
        // Both bits are needed for the ordinary tests: the test without rights keeps 0x2000000
        // alone and is refused.
        user.flags = 0x40000000 | 0x2000000;
        user.department = kDepartment;
        user.publisher = kPublisher;
        user.displayName = "编辑甲";
        user.starLevelsShown = 1;
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                return IDOK;
            }
            // An empty chosenFile_ stands for a cancelled file dialog. Otherwise the path is
            // copied into the caller's buffer, as the system dialog would do.
            if (request.kind != plat::ModalKind::FileDialog || chosenFile_.empty()) return IDCANCEL;
            std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, chosenFile_.c_str());
            return IDOK;
        });
        // Site configuration and server flags are shared by the whole process, so the offline
        // tests start from a known empty state.
        GetSiteConfig() = SiteConfig();
        SetServerKindFlags(-1, 0);
        GetCommDataManager().SetStartTimersAtOnce(TRUE);
        GetCommDataManager().SetShowStatusOnce(FALSE);
    }
    void TearDown() override {
        // A dialog that has already closed must not be destroyed again, hence the check of the
        // pointer and of the window.
        if (dialog_ != nullptr && ::IsWindow(dialog_->GetSafeHwnd())) dialog_->DestroyWindow();
        GetCommDataManager().CloseAllChannels();
        hook_.reset();
        GetInfoUserRecord() = InfoUserRecord();
        // The global pointer refers to profile_ and has to be cleared before that member goes with
        // the fixture.
        SetApplicationProfile(nullptr);
        HtmlPageTest::TearDown();
    }

    // Writes a server record for the local test server, opens one channel to it and waits for the
    // login. Call it before Open(), because the dialog sends its service requests while it opens.
    void Connect() {
        ASSERT_TRUE(server_.IsListening());
        ServerRecord record = commtest::MakeServer("行情主站", "127.0.0.1", server_.Port());
        CopyFixedText(record.loginUser, sizeof record.loginUser, "pub01");
        commtest::WriteServers({record});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情主站"}, true));
        channels_ = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
        // Channel messages arrive at this helper window and are passed to the data manager,
        // without which the login could not go on.
        Handle(channels_, g_msgCommData, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            return GetCommDataManager().OnCommNotify(&sink_, wParam, lParam);
        });
        ASSERT_EQ(GetCommDataManager().CreateChannels(channels_, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                                      FALSE, nullptr),
                  1);
        // The clock of the test stands still, so the channel's tick has to be set off by hand. The
        // network itself runs in real time and is waited for.
        plat::Clock::Advance(CommThreadData::kTickMs);
        ASSERT_TRUE(WaitUntil([] { return GetServerKindStatus(1) == 1; }, "the login"));
    }

    void Open() {
        dialog_ = new CInfoSend(main_);
        ASSERT_TRUE(dialog_->Create(CInfoSend::IDD, main_));
        Pump();
        // One poll interval lets the embedded editor notice its first page, so that a test can use
        // the document at once.
        plat::Clock::Advance(CHtmlEditor::kPollMs);
        Pump();
    }
    HWND Item(int id) const { return ::GetDlgItem(dialog_->GetSafeHwnd(), id); }
    CString ItemText(int id) const {
        CString text;
        dialog_->GetDlgItemText(id, text);
        return text;
    }
    // Relies on the dialog's control with this id being a combo box; the cast does not check it.
    CComboBox& Combo(int id) const { return *static_cast<CComboBox*>(CWnd::FromHandle(Item(id))); }
    CListCtrl& List(int id) const { return *static_cast<CListCtrl*>(CWnd::FromHandle(Item(id))); }
    std::vector<std::string> Rows(int id, int column = 0) const {
        std::vector<std::string> rows;
        for (int row = 0; row < List(id).GetItemCount(); ++row) rows.push_back(List(id).GetItemText(row, column).str());
        return rows;
    }
    // The high word is 0, the code of a button click, so the dialog sees the same command as from
    // a real press.
    void Press(int id) { dialog_->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // The window handle's value serves as the key of the dialog's requests, and answers with
    // another key are ignored.
    DWORD Key() const { return dialog_->GetSafeHwnd().value; }
    void Answer(const std::string& answer) { infotest::SendCompleteAnswer(dialog_, answer); }
    // The packets the frame was handed of the type, in order.
    std::vector<std::string> Sent(WORD type) const {
        std::vector<std::string> packets;
        for (const auto& sent : frame_->sent) {
            // The packet type is the first WORD of a packet.
            if (ValueAt<WORD>(sent.packet, 0) == type) packets.push_back(sent.packet);
        }
        return packets;
    }
    void GiveColumns() {
        // Three columns, 12, 15 and 17, separated by the byte 2. The literal is split after \x02
        // because a following digit would otherwise be read as part of the hex escape.
        Answer(ActionAnswer(Key(), "Action=getservicedetail\r\nerrorno=1\r\nerrorinfo=\r\nservices=1|资讯|12|晨会,0|\x02"
                                   "1|资讯|15|早评,0|\x02" "2|公告|17|公告,1|\r\n"));
    }
    // A file of the program folder to attach; its program path.
    std::string AttachFile(const char* name, std::size_t size) {
        // Files of the chosen size are written into the program folder and then picked through the
        // faked file dialog.
        const std::string path = GetAppPath(kPathSelfDir).GetString() + std::string(name);
        EXPECT_TRUE(plat::ReplaceFileContents(path, std::string(size, 'x')));
        chosenFile_ = path;
        Press(CInfoSend::IDC_ADD_ATTACHMENT);
        return path;
    }
    // One refresh answered with the records.
    void ShowItems(const std::vector<InfoIndexRecord>& records) {
        // The columns must be known first, since the refresh asks for the items of the columns.
        GiveColumns();
        Press(CInfoSend::IDC_REFRESH);
        // Called with 0, NextRequestIndex gives the index the latest request went out with, so the
        // answer counts as current.
        Answer(AnswerTo(kPacketInfoIndex, NextRequestIndex(0), Key(), RecordsData(records)));
    }
    void ClickColumn(int column) {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = Item(CInfoSend::IDC_ITEMS);
        click.hdr.idFrom = CInfoSend::IDC_ITEMS;
        click.hdr.code = LVN_COLUMNCLICK;
        // A header click concerns no row, so the item is -1, as the list control reports it.
        click.iItem = -1;
        click.iSubItem = column;
        dialog_->SendMessage(WM_NOTIFY, CInfoSend::IDC_ITEMS, reinterpret_cast<LPARAM>(&click));
    }

    testsupport::QuoteServer server_;
    HWND channels_{};
    NoSink sink_;
    CInfoSend* dialog_ = nullptr;
    std::vector<std::string> boxes_;
    std::string chosenFile_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::optional<plat::AppProfile> profile_;
};

// Two cases: with one set of rights the dialog does not open at all, with the other it opens but
// refuses to submit.
TEST_F(PublishDialogTest, AUserWithoutRightsIsRefusedAndKeepsNone) {
    GetInfoUserRecord().flags = 0x2000000;
    EXPECT_FALSE(OpenInfoSendDialog(main_));
    // The refusal says where the rights come from.
    const CString reason = GetCommStatus() > 0 ? "登录的行情服务器没有给出资讯用户的发布权限（[资讯用户]）。"
                                               : "发布权限随登录行情服务器取得，当前没有登录。";
    EXPECT_EQ(boxes_, std::vector<std::string>{(CString("抱歉！！你没有权限发布信息！！请与管理员联系！！\r\n") + reason).str()});
    EXPECT_EQ(GetInfoUserRecord().flags, 0x2000000U);

    // This bit is enough for the dialog to open, but not for submitting, which ends in a box and
    // sends no packet.
    GetInfoUserRecord().flags = 0x20000000;
    Open();
    boxes_.clear();
    Press(CInfoSend::ID_SUBMIT);
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("抱歉！！你没有权限发布信息！！请与管理员联系！！").str()});
    EXPECT_TRUE(Sent(kPacketPublish).empty());
}

TEST_F(PublishDialogTest, OfflineTheUserIsToldOnceAndTheTimerStaysSilent) {
    Open();
    CString caption;
    dialog_->GetWindowText(caption);
    // The account is empty because nobody is logged in, while the name comes from the user record.
    EXPECT_EQ(caption, "资讯录入    账号:[]名称[编辑甲]");
    EXPECT_EQ(::IsDlgButtonChecked(dialog_->GetSafeHwnd(), CInfoSend::IDC_AUTO_LOAD), BST_CHECKED);
    // Automatic loading is on, yet three timer periods pass without a box; a message on every tick
    // would trouble the user for nothing.
    plat::Clock::Advance(3 * CInfoSend::kRefreshMs);
    Pump();
    EXPECT_TRUE(boxes_.empty());
    Press(CInfoSend::IDC_REFRESH);
    ::SetWindowText(Item(CInfoSend::IDC_TITLE), "标题");
    Press(CInfoSend::ID_SUBMIT);
    const std::string offline = CString("没有连接网络！").str();
    // One box for the refresh and one for the submit, both started by the user.
    EXPECT_EQ(boxes_, (std::vector<std::string>{offline, offline}));
    EXPECT_TRUE(frame_->sent.empty());
}

TEST_F(PublishDialogTest, ServiceAnswersFillTheColumnsAndDepartments) {
    Connect();
    Open();
    const auto actions = Sent(kPacketInfoService);
    // Opening the dialog sends three service requests, and the columns are asked for first.
    ASSERT_EQ(actions.size(), 3U);
    EXPECT_NE(actions[0].find("Action=getservicedetail\r\n"), std::string::npos);
    EXPECT_EQ(ValueAt<DWORD>(actions[0], 4), Key());

    // Three lines, no error number, or another window: nothing changes.
    Answer(ActionAnswer(Key(), "Action=getservicedetail\r\nerrorno=1\r\nservices=1|资讯|12,0|\r\n"));
    Answer(ActionAnswer(Key(), "Action=getservicedetail\r\nerrorno=0\r\n\r\nx=\r\nservices=1|资讯|12,0|\r\n"));
    Answer(ActionAnswer(Key() + 1, "Action=getservicedetail\r\nerrorno=1\r\nerrorinfo=\r\nservices=1|资讯|12,0|\r\n"));
    EXPECT_EQ(Combo(CInfoSend::IDC_CATEGORY).GetCount(), 0);

    GiveColumns();
    // Of the three columns sent, the box lists two, 12 and 15, with the column id as the item
    // data.
    ASSERT_EQ(Combo(CInfoSend::IDC_CATEGORY).GetCount(), 2);
    EXPECT_EQ(Combo(CInfoSend::IDC_CATEGORY).GetCurSel(), 0);
    EXPECT_EQ(Combo(CInfoSend::IDC_CATEGORY).GetItemData(1), 15U);
    const CString tree = GetAppPath(kPathSetting) + kServiceTreeFile;
    // The answer is also written to the service tree file in the settings folder, where column 15
    // gets its own path entry.
    EXPECT_EQ(IniGetString(kServiceProvider, "15", "", tree), "15\\15;15\\%s");

    // The action name is in a different case here and the error number is 2, and the answer still
    // counts: matching ignores case, and the number need not be 1.
    Answer(ActionAnswer(Key(), "action=GETDEPARTMENT\r\nerrorno=2\r\nerrorinfo=\r\nd=1|总部\x02" "3|东城营业部\r\n"));
    CComboBox& departments = Combo(CInfoSend::IDC_DEPARTMENT);
    ASSERT_GE(departments.GetCurSel(), 0);
    EXPECT_EQ(departments.GetItemData(departments.GetCurSel()), kDepartment);
    // The user's own department is chosen and the box locked, so an item cannot be filed under
    // another one.
    EXPECT_FALSE(::IsWindowEnabled(Item(CInfoSend::IDC_DEPARTMENT)));
}

TEST_F(PublishDialogTest, ARefreshBatchesOneIndexRequestPerColumnAndListsOwnItemsNewestFirst) {
    Connect();
    Open();
    // The date of the foreign item lies between the two others, so it would show up in the middle
    // if the publisher were not checked.
    InfoIndexRecord foreign = PublishedRecord(12, 0, 20240314, "[资讯] 别人", 0);
    foreign.Put<DWORD>(publishlayout::kPublisherOffset, kPublisher + 1);
    // The flags are bits: 8 marks a returned item, and 1 | 4 one that is reviewed and voided.
    // Hence the columns show 已审核 and 已作废 for the new item, and the link counts one returned item.
    ShowItems({PublishedRecord(12, 8, 20240313, "[资讯] 旧稿", 1), foreign,
               PublishedRecord(15, 1 | 4, 20240315, "[资讯] 新稿", 0)});
    const auto batches = Sent(kPacketBatch);
    ASSERT_EQ(batches.size(), 1U);
    // The batch holds one request for each of the two columns. After the 16-byte header come the
    // count at 16 and the first length, 420, at 18. The first inner request starts at 22, with its
    // type at 22, index at 24 and key at 26.
    EXPECT_EQ(ValueAt<WORD>(batches[0], 16), 2);
    EXPECT_EQ(ValueAt<WORD>(batches[0], 18), 420);
    EXPECT_EQ(ValueAt<WORD>(batches[0], 22), kPacketInfoIndex);
    EXPECT_EQ(ValueAt<BYTE>(batches[0], 24), NextRequestIndex(0));
    EXPECT_EQ(ValueAt<DWORD>(batches[0], 26), Key());

    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS),
              (std::vector<std::string>{CString("2024年03月15日09:30:00  [资讯] 新稿").str(),
                                        CString("2024年03月13日09:30:00  [资讯] 旧稿").str()}));
    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS, 1), (std::vector<std::string>{CString("已审核").str(), CString("未审核").str()}));
    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS, 3), (std::vector<std::string>{CString("已作废").str(), ""}));
    EXPECT_EQ(ItemText(CInfoSend::IDC_RETURNED_LINK), "存在退回资讯  [个数:1]");

    // An answer to an older refresh is not taken.
    Answer(AnswerTo(kPacketInfoIndex, static_cast<BYTE>(NextRequestIndex(0) - 1), Key(),
                    RecordsData({PublishedRecord(12, 0, 20240310, "[资讯] 过期", 0)})));
    EXPECT_EQ(List(CInfoSend::IDC_ITEMS).GetItemCount(), 2);

    // A header click sorts ascending, the next descending.
    ClickColumn(0);
    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS)[0], CString("2024年03月13日09:30:00  [资讯] 旧稿").str());
    ClickColumn(0);
    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS)[0], CString("2024年03月15日09:30:00  [资讯] 新稿").str());
    ClickColumn(1);
    // Sorting by the review column puts the item not yet reviewed first.
    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS, 1)[0], CString("未审核").str());
}

TEST_F(PublishDialogTest, AttachmentsKeepToFourFilesAndFourMebibytes) {
    Open();
    // Two files of 2 MiB fill the 4 MiB exactly, so they are accepted, while a single further byte
    // is refused with 0 bytes left.
    AttachFile("a.bin", 2 * 1024 * 1024);
    AttachFile("b.bin", 2 * 1024 * 1024);
    AttachFile("c.bin", 1);
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("上传附件（c.bin）1字节大于剩余附件空间0字节！").str()});
    EXPECT_EQ(dialog_->AttachmentBytes(), 4U * 1024 * 1024);
    Press(CInfoSend::IDC_DELETE_ALL);
    // Deleting the attachments must give the space back, or the second half of the test could not
    // add files.
    EXPECT_EQ(dialog_->AttachmentBytes(), 0U);

    boxes_.clear();
    // ONE.TXT is the same file name in another case, and run.exe is not an accepted type; both are
    // left out without a box. That makes five.zip the fifth file and the one that meets the limit.
    for (const char* name : {"one.txt", "ONE.TXT", "run.exe", "two.doc", "three.pdf", "four.xls", "five.zip"}) {
        AttachFile(name, 10);
    }
    EXPECT_EQ(Rows(CInfoSend::IDC_ATTACHMENTS),
              (std::vector<std::string>{"one.txt    [0.010 KB]", "two.doc    [0.010 KB]", "three.pdf    [0.010 KB]",
                                        "four.xls    [0.010 KB]"}));
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("不能超过4个附件！！").str()});
    // The item data is the position in the attachment list, counted from 0.
    EXPECT_EQ(List(CInfoSend::IDC_ATTACHMENTS).GetItemData(3), 3U);
}

TEST_F(PublishDialogTest, SubmittingSendsTheItemAndOnlyItsOwnConfirmationClearsIt) {
    Connect();
    Open();
    GiveColumns();
    dialog_->Editor()->GetDocument().SetDocumentHtml("<html><body><p>正文</p></body></html>");
    AttachFile("a.txt", 3);
    ::SetWindowText(Item(CInfoSend::IDC_TITLE), "  早评 ");
    Combo(CInfoSend::IDC_AUTHOR_ROLE).SetCurSel(0);
    ::SetWindowText(Item(CInfoSend::IDC_AUTHOR_NAME), "张三");

    // A confirmation nobody waits for changes nothing.
    Answer(BuildServicePacket(kPacketPublish, std::string(8, '\0')));
    EXPECT_EQ(dialog_->Attachments().size(), 1U);

    Press(IDOK);
    const auto sent = Sent(kPacketPublish);
    ASSERT_EQ(sent.size(), 1U);
    const std::string& packet = sent[0];
    EXPECT_EQ(ValueAt<WORD>(packet, 16), 0xFFFF);
    // After the first 20 bytes the packet is padded to a multiple of 8. As 20 leaves 4 when
    // divided by 8, the whole size does too.
    EXPECT_EQ(packet.size() % 8, 4U);
    // The blanks around the title are cut and the column's name is put before it in brackets. With
    // two bytes for a Chinese character that makes 1 + 4 + 1 + 1 + 4 = 11 bytes and the closing
    // zero.
    EXPECT_EQ(packet.substr(20 + 4 + 11, 12), std::string("[晨会] 早评", 11) + '\0');
    EXPECT_EQ(ValueAt<DWORD>(packet, 20 + 4 + 207), 0x2000000U);
    EXPECT_EQ(ValueAt<DWORD>(packet, 20 + 4 + 235), kPublisher);
    // The length of the body is at 260 and the body itself at 284, both counted after the first 20
    // bytes.
    const std::string body = packet.substr(20 + 284, ValueAt<DWORD>(packet, 20 + 260));
    EXPECT_NE(body.find(CString("正文").str()), std::string::npos);
    DeptRankInfo author;
    author.Set(DeptRankInfo::kAuthor, "作者", "张三");
    // The author's line comes behind the text of the item, and the attachment names follow it line
    // by line.
    EXPECT_NE(body.find(author.ToText().str() + "\r\na.txt"), std::string::npos);
    EXPECT_TRUE(::IsWindow(dialog_->GetSafeHwnd())) << "button 1 does not close the dialog";

    // The same confirmation as before now has a submit to answer, so the form is cleared.
    Answer(BuildServicePacket(kPacketPublish, std::string(8, '\0')));
    EXPECT_TRUE(dialog_->Attachments().empty());
    EXPECT_EQ(ItemText(CInfoSend::IDC_TITLE), "");
    // Once only.
    AttachFile("b.txt", 3);
    // The first confirmation used up the waiting state, so a repeated one must not delete what was
    // entered since.
    Answer(BuildServicePacket(kPacketPublish, std::string(8, '\0')));
    EXPECT_EQ(dialog_->Attachments().size(), 1U);
}

TEST_F(PublishDialogTest, AReopenedItemFetchesItsAttachmentsInOrderWhateverIsClicked) {
    Connect();
    Open();
    ShowItems({PublishedRecord(12, 0, 20240315, "[资讯] 有附件", 2)});
    // Selecting a row is enough to request the item's content.
    List(CInfoSend::IDC_ITEMS).SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const auto contents = Sent(kPacketInfoContent);
    ASSERT_EQ(contents.size(), 1U);
    // The bracketed column name is taken off again, so a later submit does not add it twice.
    EXPECT_EQ(ItemText(CInfoSend::IDC_TITLE), "有附件");

    DeptRankInfo author;
    author.Set(DeptRankInfo::kAuthor, "编辑", "李四");
    std::string body = "<p>旧文</p>" + author.ToText().str() + "\r\n";
    for (const char* name : {"x.doc", "资讯退回信息.txt"}) {
        // An attachment is described by 80 bytes, the name filled up with zeros, and a line end.
        // The reserved second name marks the reason for a return, not an ordinary file.
        std::string descriptor(80, '\0');
        std::memcpy(descriptor.data(), name, std::strlen(name));
        body += descriptor + "\r\n";
    }
    Answer(AnswerTo(kPacketInfoContent, NextRequestIndex(0), Key(), body));
    EXPECT_EQ(Rows(CInfoSend::IDC_ATTACHMENTS).size(), 2U);
    EXPECT_EQ(ItemText(CInfoSend::IDC_AUTHOR_NAME), "李四");
    EXPECT_EQ(ItemText(CInfoSend::IDC_AUTHOR_ROLE), "编辑");
    auto requests = Sent(kPacketInfoBrowserContent);
    ASSERT_EQ(requests.size(), 1U);
    // The name is made from the item's file name without its extension and the first stamp: item7
    // and 500.
    EXPECT_EQ(FixedTextView(requests[0].data() + 20 + 208, 192), "item7500");

    // The user clicks the second row while the first one's bytes travel.
    List(CInfoSend::IDC_ATTACHMENTS).SetSelectionMark(1);
    Answer(AnswerTo(kPacketInfoBrowserContent, NextRequestIndex(0), Key(), "DOC"));
    ASSERT_EQ(dialog_->Attachments().size(), 2U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dialog_->Attachments()[0]->Data()), 3), "DOC");
    EXPECT_TRUE(dialog_->Attachments()[1]->IsOnServer());
    requests = Sent(kPacketInfoBrowserContent);
    // The second request goes out when the first answer has come, so one attachment at a time is
    // on its way.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(FixedTextView(requests[1].data() + 20 + 208, 192), "item7501");
    Answer(AnswerTo(kPacketInfoBrowserContent, NextRequestIndex(0), Key(), "退回原因"));
    // The bytes of the second attachment are shown as text in the reason box, and with two
    // attachments no third request follows.
    EXPECT_EQ(ItemText(CInfoSend::IDC_REASON), "退回原因");
    EXPECT_EQ(Sent(kPacketInfoBrowserContent).size(), 2U);

    // Resubmitting leaves the returned reason out.
    ::SetWindowText(Item(CInfoSend::IDC_TITLE), "有附件");
    Press(CInfoSend::ID_SUBMIT);
    const auto published = Sent(kPacketPublish);
    ASSERT_EQ(published.size(), 1U);
    // The sizes of the attachments are at 264 and 268. The first is the 3 bytes of "DOC", and the
    // second is 0 because the reason is not sent back.
    EXPECT_EQ(ValueAt<DWORD>(published[0], 20 + 264), 3U);
    EXPECT_EQ(ValueAt<DWORD>(published[0], 20 + 268), 0U);
}

TEST_F(PublishDialogTest, OnlyAnItemUnderReviewCanBeVoided) {
    Connect();
    Open();
    ShowItems({PublishedRecord(12, 1, 20240315, "[资讯] 已审", 0), PublishedRecord(12, 0, 20240314, "[资讯] 待审", 0)});
    // The newer item is in row 0 and has the reviewed bit set, so voiding it ends in a box and
    // sends nothing.
    List(CInfoSend::IDC_ITEMS).SetSelectionMark(0);
    Press(CInfoSend::IDC_VOID);
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("不能修改该资讯!!").str()});
    List(CInfoSend::IDC_ITEMS).SetSelectionMark(1);
    Press(CInfoSend::IDC_VOID);
    const auto voids = Sent(kPacketPublishReview);
    ASSERT_EQ(voids.size(), 1U);
    // After the first 20 bytes come 4 unchecked bytes, the number of records at 24 and one record
    // of 256 bytes at 28: 4 + 4 + 256 = 264.
    EXPECT_EQ(voids[0].size(), 20U + 264U);
    EXPECT_EQ(ValueAt<LONG>(voids[0], 24), 1);
    // The record goes back with the void bit 4 set in its flags.
    EXPECT_EQ(ValueAt<DWORD>(voids[0], 28 + 203), 4U);
    // The list shows the item as voided at once; the test sends no answer from the server.
    EXPECT_EQ(Rows(CInfoSend::IDC_ITEMS, 3)[1], CString("已作废").str());
}

TEST_F(PublishDialogTest, ClosingEndsOnlyTheDialog) {
    Open();
    // The handle is taken beforehand, because the dialog object is not to be used once its window
    // is gone.
    const HWND window = dialog_->GetSafeHwnd();
    Press(CInfoSend::ID_CLOSE);
    Pump();
    EXPECT_FALSE(::IsWindow(window));
    // Keeps TearDown from reaching through the pointer to a dialog that has already closed.
    dialog_ = nullptr;
    EXPECT_TRUE(::IsWindow(main_->GetSafeHwnd()));
}

}  // namespace
