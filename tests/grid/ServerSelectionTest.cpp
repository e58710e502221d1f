/*
 * Runs the server-selection dialog against hand-made traffic. The fixture registers a market with
 * two shares, writes condition.ini and installs a page frame that stores outgoing packets. A test
 * opens the dialog, reads its requests back from that store, builds answers with the dialog's key
 * and the current request index, and compares the list texts. SetUp has to finish before Open,
 * because the conditions come from the ini file and the share names from the market table. Stale
 * answers, short blocks and pushes go the same way through Deliver.
 */
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockCode.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/AppPath.h"
#include "grid/QorDlgSrvCondition.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/TabConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/grid/GridFixture.h"
#include "tests/shell/StubPageFrame.h"

namespace gridtest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A page frame that keeps the requests sent through it.
class SendingPageFrame : public shelltest::StubPageFrame {
public:
    LRESULT SendCommRequest(const void* packet, int length, UINT, int) override {
        // Copied with its length because the packets hold zero bytes, which a copy as a C string
        // would stop at.
        sent.emplace_back(static_cast<const char*>(packet), static_cast<std::size_t>(length));
        return 1;
    }
    std::vector<std::string> sent;
};

// The type 0x1101 is sub-market 1 of the market 0x1100 built in SetUp, so a code registered there
// is found and one such as 699999 is not.
StockCode Share(const char* code) {
    StockCode made;
    made.marketType = 0x1101;
    made.SetCode(code);
    return made;
}

class ServerSelectionTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Prices are whole numbers in hundredths: 2100 is shown as 21.00. The number behind each
        // share's name is the base of its 涨幅, so 600001 at 2100 against 2000 gives +5.00%.
        commtest::MarketBuilder(0x1100)
            .SubMarket("A股", 1, {{"600000", "甲股", 1000}, {"600001", "乙股", 2000}})
            .PriceUnit(100)
            .Decimals(2)
            .Register();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a dialog can read the file. The sections cover a group that is no tab, a
        // condition without description and a group without conditions.
        std::ofstream(plat::HostPath((GetAppPath(kPathSetting) + "condition.ini").GetString()), std::ios::binary)
            << "[说明]\r\n关于=系统选股\r\n[技术]\r\n放量上涨=量比大于二且上涨\r\n空条件=\r\n[形态]\r\n";
        app_ = std::make_unique<CWinApp>();
        main_ = new CMDIFrameWnd;
        ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        app_->m_pMainWnd = main_;
        frame_ = new SendingPageFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        // The requests are looked for in this frame's store, so it has to be the current page
        // frame before the dialog opens and asks for its first condition.
        SetLastPageFrame(frame_);
    }
    void TearDown() override {
        // The dialog goes first, while its parent main_ still exists. The check is needed because
        // the request layout test never creates the window. The global pointers to the two frames
        // are likewise cleared before each frame is destroyed.
        if (::IsWindow(dialog_.m_hWnd)) dialog_.DestroyWindow();
        SetLastPageFrame(nullptr);
        frame_->DestroyWindow();
        app_->m_pMainWnd = nullptr;
        main_->DestroyWindow();
        app_.reset();
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }
    // A failed ASSERT leaves only this method, not the test that called it, so the test runs on
    // without a window.
    void Open() { ASSERT_TRUE(dialog_.Create(QorDlgSrvCondition::IDD, main_)); }

    std::vector<std::string> ListTexts(UINT id) {
        auto* list = static_cast<CListCtrl*>(dialog_.GetDlgItem(id));
        std::vector<std::string> texts;
        for (int i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i, 0).str());
        return texts;
    }
    // Each row holds the five columns in the order code, name, 现价, 开盘, 涨幅, which the expected rows
    // below follow.
    Rows Results() {
        auto* list = static_cast<CListCtrl*>(dialog_.GetDlgItem(QorDlgSrvCondition::kResultList));
        Rows rows;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            std::vector<std::string> row;
            for (int column = 0; column < 5; ++column) row.push_back(list->GetItemText(i, column).str());
            rows.push_back(row);
        }
        return rows;
    }
    // The names of the selection requests sent, in order.
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const std::string& packet : frame_->sent) {
            // A selection request is told from the other packets, such as quote requests, by its
            // size of 64 and its type 0x0408, whose low byte comes first.
            if (packet.size() == 64 && static_cast<BYTE>(packet[0]) == 0x08 && packet[1] == 0x04) {
                // A name of 32 bytes fills the field without a closing zero, so the length is
                // bounded by the field.
                names.emplace_back(packet.c_str() + 24, strnlen(packet.c_str() + 24, 32));
            }
        }
        return names;
    }
    void Deliver(const std::string& packet) {
        // The event lives on the stack. That is enough because SendMessage returns only after the
        // dialog has handled it.
        CommEvent event = testsupport::CompleteAnswerEvent(packet);
        dialog_.SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    }
    // A selection answer of the block length with the codes.
    std::string SelectionAnswer(std::uint32_t length, const std::vector<StockCode>& codes) const {
        // The codes follow a head of 56 bytes. The block length at 48 is passed in apart from the
        // codes, so a test can announce more or less than the packet really holds.
        std::string answer(56, '\0');
        Put(answer, 0, WORD{0x0408});
        Put(answer, 2, static_cast<BYTE>(GetCurrentRequestIndex()));
        Put(answer, 4, dialog_.GetKey());
        Put(answer, 48, length);
        for (const StockCode& code : codes) answer.append(reinterpret_cast<const char*>(&code), sizeof code);
        return answer;
    }
    // Quote records (0x0201 to the dialog, or pushed 0x0A01 with the
    // subscription's index): code, head, body with open and last price.
    std::string Quotes(WORD type, BYTE index, const std::vector<std::pair<const char*, std::pair<int, int>>>& records) const {
        std::string answer(20, '\0');
        Put(answer, 0, type);
        Put(answer, 2, index);
        Put(answer, 4, dialog_.GetKey());
        Put(answer, 16, static_cast<std::int16_t>(records.size()));
        for (const auto& [code, prices] : records) {
            const StockCode share = Share(code);
            // The body length depends on the share's market, so it is asked for each code; a wrong
            // length would shift every later record. The body begins at 32 with the open price,
            // and the last price lies 12 bytes further on, at 44.
            std::string record(32 + GetNowDataEnd(&share), '\0');
            Put(record, 0, share);
            Put(record, 32, prices.first);
            Put(record, 44, prices.second);
            answer += record;
        }
        return answer;
    }

    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
    SendingPageFrame* frame_ = nullptr;
    QorDlgSrvCondition dialog_;
};

// The name sits at 24, cut to 32 bytes on a character boundary; only a
// shorter name ends with a zero.
TEST_F(ServerSelectionTest, TheRequestCarriesTheNameCutToThirtyTwoBytes) {
    const std::string full(32, 'A');
    // 31 bytes and a two-byte character make 33. Cutting at 32 would leave half a character, so
    // the whole character is dropped and the last byte of the field is zero.
    const std::string straddling = std::string(31, 'B') + "中";
    const struct {
        std::string name;
        std::string field;
    } cases[] = {{"放量", "放量" + std::string(28, '\0')},
                 {full + "CD", full},
                 {straddling, std::string(31, 'B') + '\0'}};
    for (const auto& c : cases) {
        const std::string request = QorDlgSrvCondition::BuildSelectionRequest(c.name.c_str(), 9, 0x01020304);
        ASSERT_EQ(request.size(), 64u);
        // The index 9 is at 2 and the key 0x01020304 at 4, low byte first. The length is given
        // with the literal because it contains a zero.
        EXPECT_EQ(request.substr(0, 8), std::string("\x08\x04\x09\x00\x04\x03\x02\x01", 8));
        EXPECT_EQ(request.substr(16, 2), std::string("\x40\x00", 2));
        EXPECT_EQ(request.substr(24, 32), c.field);
        EXPECT_EQ(request.substr(56), std::string(8, '\0'));
    }
}

// The groups but "说明" are tabs; the first condition is asked for at
// once; an empty description asks nothing; a group without conditions
// lists none.
TEST_F(ServerSelectionTest, OpeningAsksForTheFirstConditionOfTheFirstGroup) {
    Open();
    auto* tabs = static_cast<CTabCtrl*>(dialog_.GetDlgItem(QorDlgSrvCondition::kGroupTabs));
    ASSERT_EQ(tabs->GetItemCount(), 2);
    EXPECT_EQ(ListTexts(QorDlgSrvCondition::kConditionList), (std::vector<std::string>{"放量上涨", "空条件"}));
    EXPECT_EQ(SentNames(), std::vector<std::string>{"放量上涨"});
    EXPECT_EQ(dialog_.GetDescription(), "量比大于二且上涨");

    // 空条件 has no description in the ini file, so no second request goes out and the text falls
    // back to group and name joined by a hyphen.
    dialog_.OnConditionChange(1);
    EXPECT_EQ(SentNames().size(), 1u);
    EXPECT_EQ(dialog_.GetDescription(), "技术-空条件");

    // Setting the selection from code sends no change notification, so the handler is called by
    // hand.
    tabs->SetCurSel(1);
    dialog_.OnTabChange();
    EXPECT_TRUE(ListTexts(QorDlgSrvCondition::kConditionList).empty());
    EXPECT_EQ(SentNames().size(), 1u);
    // Enter leaves the dialog open.
    dialog_.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(dialog_.m_hWnd));
}

// Known codes become rows, whose quotes are asked for; the quotes fill
// 现价, 开盘 and 涨幅, pushes 现价 and 涨幅.
TEST_F(ServerSelectionTest, TheAnswersStocksShowTheirPricesAndFollowPushes) {
    Open();
    const StockCode unknown = Share("699999");
    // One code needs a block of 4 + 8 = 12 bytes. Lengths up to 11 therefore list nothing, even
    // though the packet does carry a code.
    for (const std::uint32_t shortLength : {0u, 8u, 11u}) {
        Deliver(SelectionAnswer(shortLength, {Share("600001")}));
        EXPECT_TRUE(Results().empty()) << shortLength;
    }
    // A block longer than the packet lists what the packet holds.
    Deliver(SelectionAnswer(4 + 8 * 5, {Share("600001"), unknown, Share("600000")}));
    // The length 4 + 8 * 5 = 44 announces five codes where three follow. 699999 is not in the
    // market table, which leaves two rows in the order of the answer.
    ASSERT_EQ(Results().size(), 2u);
    // The quote request took the latest index; an answer of the dialog's
    // key to an earlier request is stale.
    const BYTE index = GetCurrentRequestIndex();
    const Rows listed = Results();
    Deliver(Quotes(0x0201, static_cast<BYTE>(index - 1), {{"600001", {2000, 2100}}}));
    EXPECT_EQ(Results(), listed);

    Deliver(Quotes(0x0201, index, {{"600001", {2000, 2100}}, {"600000", {0, 0}}}));
    const Rows shown = Results();
    ASSERT_EQ(shown.size(), 2u);
    // 2100 against the base 2000 is +5.00%; the open price of 2000 is shown as it came.
    EXPECT_EQ(shown[0], (std::vector<std::string>{"600001", "乙股", "21.00", "20.00", "+5.00%"}));
    // No trade: the empty-value text.
    const std::string empty = shown[1][2];
    // The empty text is taken from the row itself, so the check is that all three columns share
    // it, whatever it is.
    EXPECT_EQ(shown[1], (std::vector<std::string>{"600000", "甲股", empty, empty, empty}));

    // This push has the short form: a head with the count at 16, then a record of 32 bytes with
    // the code and the last price at 8. It carries no open price, so 开盘 stays empty while 1100
    // against 1000 gives +10.00%.
    std::string push(20, '\0');
    Put(push, 0, WORD{0x0A02});
    Put(push, 16, std::int16_t{1});
    std::string record(32, '\0');
    Put(record, 0, Share("600000"));
    Put(record, 8, std::int32_t{1100});
    Deliver(push + record);
    EXPECT_EQ(Results()[1], (std::vector<std::string>{"600000", "甲股", "11.00", empty, "+10.00%"}));
    Deliver(Quotes(0x0A01, index, {{"600001", {1900, 1900}}}));
    // The push also carried an open price of 1900, yet 开盘 keeps 20.00. 1900 against 2000 is
    // -5.00%.
    EXPECT_EQ(Results()[0], (std::vector<std::string>{"600001", "乙股", "19.00", "20.00", "-5.00%"}));
    // A large-order push of the same index holds trades, no quotes.
    std::string trades = Quotes(0x0A01, index, {{"600001", {1800, 1800}}});
    // Overwrites the dialog's key with the mark of a large-order push. Type and index still match
    // a quote push, so only this field keeps the price 1800 out of the list.
    Put(trades, 4, DWORD{0x0A01});
    Deliver(trades);
    EXPECT_EQ(Results()[0][2], "19.00");
}

}  // namespace
}  // namespace gridtest
