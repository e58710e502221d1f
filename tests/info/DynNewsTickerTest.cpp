#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoIndexRecord.h"
#include "formula/DragDataRecord.h"
#include "grid/ColumnDefApi.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CDynNewsWnd.h"
#include "info/DynNewsAnnouncements.h"
#include "info/DynNewsApi.h"
#include "info/DynNewsSettings.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/SysCommands.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CStatusBarWnd.h"
#include "shell/NewsTickerApi.h"
#include "shell/ShellServices.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/InfoIndexAnswer.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/ui/UiTest.h"

namespace {

constexpr WORD kShanghaiStock = 0x1101;
constexpr COLORREF kBlack = RGB(0, 0, 0);

InfoIndexRecord IndexRecord(LONG date, LONG time, const char* title) { return testsupport::InfoIndexItem(date, time, title); }

// An unasked intraday index answer: key 0x502, a stock code and the path
// entry echoed, then the records.
std::string AnnouncementAnswer(const std::vector<InfoIndexRecord>& records, DWORD key = 0x502) {
    // The key is a parameter so that a test can also send an answer the ticker must ignore, such
    // as 0x501.
    RequestHeader header;
    header.type = kPacketInfoIndex;
    header.key = key;
    header.code.marketType = kShanghaiStock;
    CopyFixedText(header.code.code, StockCode::kCodeLength, "600000");
    return testsupport::InfoIndexAnswer(header, "%s分时资讯路径;资讯;公告;InfoTree.ini", records);
}

// The length field counts the content alone, without the name, and the content follows whatever
// fields were placed before it.
std::string FileAnswer(const char* name, const std::string& content) {
    PacketWriter answer(testsupport::HeaderOf(kPacketFileTransfer));
    answer.Bytes(infolayout::kAnswerPath, name);
    answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(content.size()));
    answer.Bytes(content);
    return answer.Take();
}

// A quote record: code, the common part and a stock's body.
std::string QuoteRecord(const StockCode& code, std::int32_t last, std::uint32_t total) {
    PacketWriter record;
    record.Put(QuoteRecordHead{code, {}});
    StockQuoteBody body{};
    // Prices travel as whole hundredths: 1100 is shown as 11.00.
    body.last = last;
    body.volume = total;
    record.Put(body);
    return record.Take();
}

// The count goes into the header independently of the records, so a test can announce more records
// than the answer holds.
std::string QuoteAnswer(WORD count, const std::string& records) {
    PacketWriter answer(testsupport::HeaderOf(kPacketTickerPush, static_cast<std::int16_t>(count)));
    answer.Bytes(records);
    return answer.Take();
}

// Owns what the ticker borrows: the profile, the stocks and the two parent windows. The ticker
// asks main_ for its stocks by message, so block_ can be filled before or after creation, as long
// as the ticker asks again afterwards.
class DynNewsTickerTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GetShellServices().createNewsTicker = &CreateProgramTicker;
        GetShellServices().destroyNewsTickers = &DestroyProgramTickers;
        // Both resets are needed before any window exists. TearDown resets the shared state but
        // leaves the settings alone, so flags or a click mode changed by an earlier test would
        // otherwise carry over into this one.
        ResetDynNewsShared();
        ResetDynNewsSettings();
        // The same ini file also holds the pause time that one test writes directly.
        profile_ = std::make_unique<plat::AppProfile>(GetAppPath(kPathSetting) + "JolenStar.ini");
        SetApplicationProfile(profile_.get());
        // 400 by 26 pixels, the size Create gives the ticker, so the docked ticker fills its
        // owner.
        owner_ = MakeTopLevel(WS_POPUP | WS_VISIBLE, {200, 300, 600, 326});
        main_ = MakeTopLevel(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
        // Plays the main window. The stock query is answered from block_ as it stands at that
        // moment, so stocks added later appear in the next query. Notices with wParam 43 are only
        // counted.
        Handle(main_, g_msgCompileData, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (wParam == 80) reinterpret_cast<NewsTickerBlockQuery*>(lParam)->stocks = block_;
            if (wParam == 0x10002) return 100;
            if (wParam == 0x10003) return 2;
            if (wParam == 43) ++sourceNotices_;
            return 0;
        });
        // The name is copied into a string because the test looks at it after the click, when the
        // sender's record may be gone.
        Handle(main_, g_msgCompileDragData, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            drags_.push_back({wParam, reinterpret_cast<const DragDataRecord*>(lParam)->Name().str()});
            return 0;
        });
        // The cursor rests away from the ticker.
        backend_->MouseMove({1000, 700});
        Pump();
    }
    // The application profile is a raw pointer to profile_, so it is cleared here, while the
    // object still exists; the member itself is freed later, with the fixture.
    void TearDown() override {
        GetShellServices() = ShellServices();
        ResetDynNewsShared();
        SetApplicationProfile(nullptr);
        UiTest::TearDown();
    }

    // Replaces the whole file. A ticker that already exists shows the change only after
    // RebuildItems and Relayout.
    static void WriteCustomFile(const std::string& text) {
        plat::ReplaceFileContents((GetAppPath(kPathSetting) + "dynnews.ini").str(), text);
    }
    // Returns null when the ticker could not be made, so callers assert on the result. The fixed
    // size gives the scroll and hit tests a known view, and Pump lets pending messages finish
    // before a test reads items or positions.
    CDynNewsWnd* Create() {
        ticker_ = CreateDynNewsWnd(CWnd::FromHandle(owner_), CWnd::FromHandle(main_), "", nullptr);
        if (ticker_) ticker_->MoveWindow(0, 0, 400, 26);
        Pump();
        return ticker_;
    }
    // Each stock is allocated on its own so that the pointers in block_ and in the tests stay
    // valid while stocks_ grows. The reference price of 1000 stands for 10.00, the base from which
    // the expected changes are worked out.
    CStockInfo* AddStock(const char* code, const char* name) {
        auto& stock = stocks_.emplace_back(std::make_unique<CStockInfo>());
        stock->code.marketType = kShanghaiStock;
        stock->code.SetCode(code);
        stock->SetName(name);
        stock->referencePrice = 1000;
        block_.push_back(stock.get());
        return stock.get();
    }
    // Item rectangles are in strip coordinates, so the scroll position is taken off to get a
    // client point: an item starting at 60 with the strip scrolled by 20 gives x = 43. The 3
    // pixels put the point inside the item. Wrapping is not considered, so the item must be in its
    // unwrapped place.
    CPoint ItemPoint(int index) const {
        const CRect& rect = ticker_->Items()[static_cast<std::size_t>(index)]->rect;
        return CPoint(rect.left + 3 - ticker_->ScrollPosition(), 10);
    }
    void Send(const std::string& packet) { infotest::SendCompleteAnswer(ticker_, packet); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& item : ticker_->Items()) texts.push_back(item->text.str());
        return texts;
    }

    // One message received by main_: its wParam and the name held in the record.
    struct Drag {
        WPARAM code;
        std::string name;
    };
    std::unique_ptr<plat::AppProfile> profile_;
    HWND owner_{};
    HWND main_{};
    // Not freed by the fixture; it is a plain pointer to a window.
    CDynNewsWnd* ticker_ = nullptr;
    // Owns the stocks; block_ holds the same pointers in the order they were added.
    std::vector<std::unique_ptr<CStockInfo>> stocks_;
    std::vector<CStockInfo*> block_;
    std::vector<Drag> drags_;
    int sourceNotices_ = 0;
};

TEST_F(DynNewsTickerTest, WithoutAStoredRecordItScrollsWhiteTextOnBlackLeftwardsEveryEightyMilliseconds) {
    WriteCustomFile("[a]\nk1=上证\nk2=指数\n");
    // This stock would show up in the items if quotes were on by default, which makes the check on
    // the texts below meaningful.
    AddStock("600000", "浦发银行");
    ASSERT_TRUE(Create());
    const DynNewsSettings& settings = GetDynNewsSettings();
    EXPECT_EQ(settings.textColour, RGB(255, 255, 255));
    EXPECT_EQ(settings.scrollBackground, kBlack);
    EXPECT_STREQ(settings.font.lfFaceName, "宋体");
    EXPECT_EQ(settings.interval, 80);
    EXPECT_EQ(settings.direction, DynNewsSettings::kTowardsStart);
    // Custom lines and announcements, not the block's quotes.
    EXPECT_EQ(Texts(), std::vector<std::string>{"上证 指数"});

    const int before = ticker_->ScrollPosition();
    // 800 ms at 80 ms a step is ten steps of one pixel. The starting position is read first, so
    // the check does not depend on where the strip began.
    plat::Clock::Advance(800);
    EXPECT_EQ(ticker_->ScrollPosition(), before + 10);
    // Past the text the strip shows its background.
    EXPECT_EQ(ScreenPixel(ticker_->m_hWnd, {380, 2}), kBlack);
}

// Nothing to scroll: the ticker keeps its timer off and wakes nobody,
// until it has items.
TEST_F(DynNewsTickerTest, AnEmptyTickerSetsNoTimerUntilItHasItems) {
    ASSERT_TRUE(Create());
    ASSERT_TRUE(ticker_->Items().empty());
    // Scrolling counts as on even with no timer: the state and the timer are separate. KillTimer
    // returns false when there is no timer with that id, and the ticker uses its window handle as
    // the id.
    EXPECT_TRUE(ticker_->IsScrolling());
    EXPECT_FALSE(KillTimer(ticker_->m_hWnd, static_cast<UINT_PTR>(ticker_->m_hWnd.value)));

    WriteCustomFile("[a]\nk1=上证\nk2=指数\n");
    // The items are rebuilt first and laid out second, since the layout places the items it finds.
    // After both, the timer must be running, which the ten pixels below prove.
    ticker_->RebuildItems();
    ticker_->Relayout();
    ASSERT_EQ(Texts(), std::vector<std::string>{"上证 指数"});
    const int before = ticker_->ScrollPosition();
    plat::Clock::Advance(800);
    EXPECT_EQ(ticker_->ScrollPosition(), before + 10);
}

TEST_F(DynNewsTickerTest, OnlyARecordOfExactlyItsSizeIsTakenAndTheFieldListIsStoredInSlots) {
    // 100 bytes is not the record's size, so loading reports failure and the default interval of
    // 80 stays in place.
    const std::string shortRecord(100, 'x');
    profile_->WriteProfileBinary("ZelDynNews", "ZelDynNews", shortRecord.data(), 100);
    EXPECT_FALSE(LoadDynNewsSettings());
    EXPECT_EQ(GetDynNewsSettings().interval, 80);

    InitDynNewsFieldIds();
    EXPECT_EQ(GetDynNewsFieldIds(), (std::vector<UINT>{10047, 10049, 10050, 10057, 10052, 10051, 10048}));
    // A toggle removes an id that is in the list and appends one that is not: 10049 drops out and
    // 10060 goes to the end.
    ToggleDynNewsFieldId(10049);
    ToggleDynNewsFieldId(10060);
    GetDynNewsSettings().interval = 33;
    ASSERT_TRUE(SaveDynNewsSettings());

    // Wipes the values in memory, so what is checked next can only come from the profile.
    ResetDynNewsSettings();
    ASSERT_TRUE(LoadDynNewsSettings());
    EXPECT_EQ(GetDynNewsSettings().interval, 33);
    // Seven ids of five digits plus a semicolon make 42 characters. The length is given
    // explicitly, so the comparison does not rely on a terminator in the field.
    EXPECT_EQ(std::string(GetDynNewsSettings().fieldIds, 42), "10047;10050;10057;10052;10051;10048;10060;");
}

TEST_F(DynNewsTickerTest, AFieldTextFillingEverySlotIsReadWithinItsBytes) {
    DynNewsSettings& settings = GetDynNewsSettings();
    for (std::size_t slot = 0; slot < DynNewsSettings::kFieldSlots; ++slot) {
        // Copies six of the literal's seven bytes, leaving out its terminator. With every slot
        // filled this way there is no zero within the field to stop a reader, which has to stop at
        // the field's size.
        std::memcpy(settings.fieldIds + slot * 6, "10053;", 6);  // not a packet: the settings' field list
    }
    InitDynNewsFieldIds();
    // Duplicates are kept: each slot yields one id. With no slot free, toggling an id that is not
    // in the list fails.
    EXPECT_EQ(GetDynNewsFieldIds(), std::vector<UINT>(27, 10053));
    EXPECT_FALSE(ToggleDynNewsFieldId(10054));
}

TEST_F(DynNewsTickerTest, CustomLinesNeedTwoValuesAndItemsFollowOneAnotherByTheGap) {
    // The first two values of a section form the text, in file order and not by key, so z before y
    // gives "P Q". The section with a single value makes no item.
    WriteCustomFile("[first]\na=X\nb=Y\nc=http://x/\n[lonely]\na=only\n[second]\nz=P\ny=Q\n");
    ASSERT_TRUE(Create());
    ASSERT_EQ(Texts(), (std::vector<std::string>{"X Y", "P Q"}));
    const auto& items = ticker_->Items();
    EXPECT_EQ(items[0]->command, "http://x/");
    EXPECT_EQ(items[0]->image, DynNewsItem::kCustomImage);
    EXPECT_EQ(items[1]->rect.left, items[0]->rect.right + 5);
    // The strip ends 25 pixels after the last item: the usual gap of 5 plus another 20 before the
    // text comes round again.
    EXPECT_EQ(ticker_->StripLength(), items[1]->rect.right + 5 + 20);
}

TEST_F(DynNewsTickerTest, TheStripPausesWhereAnItemStartsAndAShortStripWrapsInsideTheView) {
    // Two seconds of pause, written before creation so the ticker picks it up.
    IniWriteString("PauseTimeSec", "PauseTimeSec", "2", GetAppPath(kPathSetting) + "JolenStar.ini");
    WriteCustomFile("[a]\nk=A\nv=1\n[b]\nk=B\nv=2\n");
    ASSERT_TRUE(Create());
    const int second = ticker_->Items()[1]->rect.left;
    const int length = ticker_->StripLength();
    ASSERT_LT(length, ticker_->ViewRect().Width());

    // One pixel a step brings the strip to one pixel before the second item's start, which is
    // where it pauses. 1900 ms later it must still stand there; another 200 ms makes 2100, past
    // the 2000 of the pause, so it has moved on.
    plat::Clock::Advance(80 * (second - 1));
    EXPECT_EQ(ticker_->ScrollPosition(), second - 1);
    plat::Clock::Advance(1900);
    EXPECT_EQ(ticker_->ScrollPosition(), second - 1);
    plat::Clock::Advance(200);
    EXPECT_GT(ticker_->ScrollPosition(), second - 1);

    // A position equal to the length is the same as 0, so one more step gives 1, not length + 1.
    // At position 1 the repeated copy of the strip begins at x = length - 1, so a point two pixels
    // further right falls on item 0.
    ticker_->SetScrollPosition(length);
    plat::Clock::Advance(80);
    EXPECT_EQ(ticker_->ScrollPosition(), 1);
    // The wrapped strip shows the item drawn past the strip's end.
    EXPECT_EQ(ticker_->HitTest(length - 1 + 2, 10), 0);
}

TEST_F(DynNewsTickerTest, AVerticalTickerNeverPauses) {
    // The flags are stored as well as set, so loading the record from the profile brings back the
    // same ones.
    GetDynNewsSettings().flags = DynNewsSettings::kVertical | DynNewsSettings::kShowCustom;
    SaveDynNewsSettings();
    WriteCustomFile("[a]\nk=A\nv=1\n[b]\nk=B\nv=2\n[c]\nk=C\nv=3\n");
    ASSERT_TRUE(Create());
    ticker_->MoveWindow(0, 0, 400, 40);
    ticker_->SetScrollPosition(0);
    // One step short of a full round, which passes the starts of the second and third items
    // without wrapping. A pause on the way would leave the position behind the number of steps.
    const int ticks = ticker_->StripLength() - 1;
    plat::Clock::Advance(80 * ticks);
    EXPECT_EQ(ticker_->ScrollPosition(), ticks);
}

TEST_F(DynNewsTickerTest, AClickOpensTheItemsCommandAndInClickModeZeroOnlyEverySecondClick) {
    WriteCustomFile("[a]\nk=打开\nv=网页\nc=http://x/\n[b]\nk=回调\nv=项\nc=#7\n");
    ASSERT_TRUE(Create());
    // Both items are clicked but main_ receives one record, for the web address; the command "#7"
    // sends it none.
    Click(ticker_->m_hWnd, ItemPoint(0));
    Click(ticker_->m_hWnd, ItemPoint(1));
    ASSERT_EQ(drags_.size(), 1U);
    EXPECT_EQ(drags_[0].code, 0x1009U);
    EXPECT_EQ(drags_[0].name, "http://x/");

    // In mode 0 the first click has no visible effect and the second one sends the record, so the
    // count goes from 1 to 2 only after both.
    GetDynNewsSettings().clickMode = 0;
    Click(ticker_->m_hWnd, ItemPoint(0));
    EXPECT_EQ(drags_.size(), 1U);
    Click(ticker_->m_hWnd, ItemPoint(0));
    EXPECT_EQ(drags_.size(), 2U);
}

TEST_F(DynNewsTickerTest, ALongDragMovesTheStripOpensNothingAndTurnsTheDirection) {
    WriteCustomFile("[a]\nk=打开\nv=网页\nc=http://x/\n");
    ASSERT_TRUE(Create());
    ticker_->SetScrollPosition(0);
    const CPoint from = ItemPoint(0);
    const CPoint to(from.x + 2, from.y);
    // The simulated mouse takes screen coordinates, while item points are relative to the ticker.
    CPoint screenFrom = from;
    CPoint screenTo = to;
    ticker_->ClientToScreen(&screenFrom);
    ticker_->ClientToScreen(&screenTo);
    backend_->MouseDown(screenFrom);
    backend_->MouseMove(screenTo);
    // Holds the button down for 150 ms between press and release, so that this counts as a drag
    // and not as a click on the item. The move to the right then turns the direction towards the
    // end.
    plat::Clock::Sleep(150);
    backend_->MouseUp(screenTo);
    Pump();
    EXPECT_TRUE(drags_.empty());
    EXPECT_EQ(GetDynNewsSettings().direction, DynNewsSettings::kTowardsEnd);
    // A strip shorter than the view is dragged from origin 0.
    const int length = ticker_->StripLength();
    // The remainder of a negative number is negative in C++, so the length is added before the
    // second remainder. With to.x at 5 and a length of 100, -5 becomes 95.
    EXPECT_EQ(ticker_->ScrollPosition(), ((-to.x) % length + length) % length);
}

TEST_F(DynNewsTickerTest, QuotesUpdateTheBlocksItemsUntilARecordOfAnUnknownMarket) {
    GetDynNewsSettings().flags = DynNewsSettings::kHorizontal | DynNewsSettings::kShowBlock;
    SaveDynNewsSettings();
    CStockInfo* first = AddStock("600000", "浦发银行");
    CStockInfo* second = AddStock("600001", "邯郸钢铁");
    ASSERT_TRUE(Create());
    ASSERT_EQ(Texts(), (std::vector<std::string>{"浦发银行", "邯郸钢铁"}));
    // " -" is what a field shows before a quote has arrived.
    EXPECT_EQ(ticker_->Items()[0]->fields.at(10049), " -");

    // Only the code is set, not the market type, which makes this the record of an unknown market.
    // It stands between two valid ones, so the test can tell whether reading goes on after it.
    StockCode unknown;
    unknown.SetCode("000000");
    const std::string records =
        QuoteRecord(first->code, 1100, 250000) + QuoteRecord(unknown, 1, 1) + QuoteRecord(second->code, 900, 1);
    Send(QuoteAnswer(3, records));
    const auto& fields = ticker_->Items()[0]->fields;
    // Worked from a last price of 1100 against a reference of 1000: 11.00, a change of 1.00 and
    // 10.00 percent. The total of 250000 is shown in hundreds, as 2500. The second stock's record
    // comes after the unknown one and is not applied.
    EXPECT_EQ(fields.at(10049), "+11.00");
    EXPECT_EQ(fields.at(10050), "+1.00");
    EXPECT_EQ(fields.at(10057), "+10.00");
    EXPECT_EQ(fields.at(10051), "+2500");
    EXPECT_EQ(ticker_->Items()[1]->fields.at(10049), " -");

    // A count beyond the answer stops at its end.
    Send(QuoteAnswer(5, QuoteRecord(second->code, 900, 1).substr(0, 100)));
    // The 100 bytes sent are less than one whole record, so nothing is applied even though the
    // header announces five.
    EXPECT_EQ(ticker_->Items()[1]->fields.at(10049), " -");
}

TEST_F(DynNewsTickerTest, TheBlocksCodesAndPushRequestAreAskedOfTheTicker) {
    GetDynNewsSettings().flags = DynNewsSettings::kHorizontal | DynNewsSettings::kShowBlock;
    SaveDynNewsSettings();
    ASSERT_TRUE(Create());
    // Goes in as 9 and comes back as the packet's length, so it is both an input and an output of
    // the request. With an empty block the answer is 0 and no packet is made.
    WORD inOut = 9;
    EXPECT_EQ(ticker_->SendMessage(g_msgCompileData, 3, reinterpret_cast<LPARAM>(&inOut)), 0);
    std::vector<const StockCode*> codes;
    EXPECT_EQ(ticker_->SendMessage(g_msgCompileData, 7, reinterpret_cast<LPARAM>(&codes)), 0);
    EXPECT_TRUE(codes.empty());

    const CStockInfo* stock = AddStock("600000", "浦发银行");
    const CString block("自选股");
    // Naming a block stores the name in the settings and makes the ticker fetch its stocks again,
    // which is how the stock added after creation gets in.
    ticker_->SendMessage(g_msgCompileData, 2, reinterpret_cast<LPARAM>(&block));
    EXPECT_STREQ(GetDynNewsSettings().blockName, "自选股");
    EXPECT_EQ(ticker_->SendMessage(g_msgCompileData, 7, reinterpret_cast<LPARAM>(&codes)), 1);
    // Compares pointers, not values: the ticker hands out the address of the code inside the stock
    // itself, so the list is valid only while the stock lives.
    EXPECT_EQ(codes, std::vector<const StockCode*>{&stock->code});
    // The message returns an array that now belongs to the caller, so it is wrapped at once and
    // freed even if a later assertion fails.
    const std::unique_ptr<BYTE[]> packet(
        reinterpret_cast<BYTE*>(ticker_->SendMessage(g_msgCompileData, 3, reinterpret_cast<LPARAM>(&inOut))));
    ASSERT_TRUE(packet);
    EXPECT_EQ(inOut, 8 + 28);
    // The first two bytes are read low byte first: 0x03, then 0x0A. The 9 passed in turns up in
    // byte 2, and the stock's 8-byte code starts at byte 20.
    EXPECT_EQ(packet[0] | packet[1] << 8, 0x0A03);
    EXPECT_EQ(packet[2], 9);
    EXPECT_EQ(packet[16], 1);
    EXPECT_EQ(std::memcmp(packet.get() + 20, &stock->code, 8), 0);
}

TEST_F(DynNewsTickerTest, AnAnnouncementAnswerKeepsTheNewestTwentyWithTitlesAndTheStripStartsWithTheNewest) {
    ASSERT_TRUE(Create());
    std::vector<InfoIndexRecord> records;
    for (int i = 0; i < 35; ++i) records.push_back(IndexRecord(20240315, 90000 + i, ("公告" + std::to_string(i)).c_str()));
    // The newest record gets no title. It still takes one of the twenty places, 34 down to 15, and
    // is then left out, so 19 items remain: 33 down to 15.
    records[34] = IndexRecord(20240315, 90034, "");
    Send(AnnouncementAnswer(records, 0x501));
    EXPECT_TRUE(ticker_->Items().empty());

    Send(AnnouncementAnswer(records));
    std::vector<std::string> expected;
    for (int i = 33; i >= 15; --i) expected.push_back("公告" + std::to_string(i));
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(ticker_->Items()[0]->image, DynNewsItem::kAnnouncementImage);
    EXPECT_EQ(ticker_->ScrollPosition(), 0);
    int count = 0;
    // The file holds the same 19 records in the same order, newest first, each with the stock code
    // taken from the answer's header.
    const auto stored = ReadWholeRecordFile(&count, GetDynNewsAnnouncementFile());
    ASSERT_EQ(stored.size(), 19U);
    EXPECT_EQ(stored[0].record.Title(), "公告33");
    EXPECT_EQ(std::string(stored[0].code.code, 6), "600000");
}

TEST_F(DynNewsTickerTest, AServerCopyOfTheCustomFileReplacesADifferentOneOnly) {
    const std::string local = "[a]\nk=A\nv=1\n";
    WriteCustomFile(local);
    ASSERT_TRUE(Create());
    // Kept to compare addresses: an unchanged pointer shows that identical content did not rebuild
    // the items. It must not be used after the second answer, which replaces them.
    const DynNewsItem* item = ticker_->Items()[0].get();
    Send(FileAnswer("DYNNEWS.INI", local));
    EXPECT_EQ(ticker_->Items()[0].get(), item);

    const std::string longer = local + "[b]\nk=B\nv=2\n";
    Send(FileAnswer("dynnews.ini", longer));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A 1", "B 2"}));
    EXPECT_EQ(*plat::ReadFileContents((GetAppPath(kPathSetting) + "dynnews.ini").str()), longer);
}

TEST_F(DynNewsTickerTest, TheStatusWindowPlacesItsTickerOverTheBreadthGaugeWhileItIsShown) {
    auto* status = dynamic_cast<CStatusBarWnd*>(CRuntimeClass::CreateObject("CStatusBarWnd"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 24), CWnd::FromHandle(owner_),
                               CStatusBarWnd::kControlId, nullptr));
    CWnd* ticker = CreateNewsTicker(status, CWnd::FromHandle(main_), nullptr);
    ASSERT_NE(ticker, nullptr);
    // The status window finds the ticker through this program-wide slot, so it has to be filled
    // before Relayout. Destroying the status window must empty it again, as checked at the end.
    ProgramNewsTicker() = ticker;
    status->Relayout();
    CRect placed;
    ticker->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates; they are converted to the status window's own so
    // they can be compared with its areas.
    status->ScreenToClient(&placed);
    EXPECT_EQ(placed, status->TickerArea());
    EXPECT_LT(placed.left, placed.right);
    EXPECT_TRUE(status->BreadthArea().IsRectEmpty());

    // Hiding alone does not give the space back; the gauge gets its area again at the next
    // Relayout.
    ticker->ShowWindow(SW_HIDE);
    status->Relayout();
    EXPECT_FALSE(status->BreadthArea().IsRectEmpty());
    status->DestroyWindow();
    EXPECT_EQ(ProgramNewsTicker(), nullptr);
}

TEST_F(DynNewsTickerTest, AFloatingHorizontalTickerKeepsOneLineAndThreeHundredPixelsAndRemembersWhereItIs) {
    GetDynNewsSettings().flags = DynNewsSettings::kHorizontal | DynNewsSettings::kShowCustom | DynNewsSettings::kFloating;
    SaveDynNewsSettings();
    // Does not go through Create, whose MoveWindow would force the docked size on the floating
    // window.
    ticker_ = CreateDynNewsWnd(CWnd::FromHandle(owner_), CWnd::FromHandle(main_), "", nullptr);
    ASSERT_TRUE(ticker_);
    EXPECT_TRUE(ticker_->IsWindowVisible());
    EXPECT_NE(ticker_->GetStyle() & WS_POPUP, 0U);
    // A drag of the bottom right corner asks for 100 by 80. The left and top edges stay, the width
    // is raised to 300, giving a right edge of 310, and the height becomes that of one line.
    RECT sized{10, 20, 110, 100};
    ticker_->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&sized));
    EXPECT_EQ(CRect(sized), CRect(10, 20, 310, 20 + GetDynNewsLineHeight(ticker_)));

    ticker_->MoveWindow(&sized);
    CRect placed;
    ticker_->GetWindowRect(&placed);
    // Left, top, right and bottom in screen coordinates; moving the window is enough to update
    // them in the settings.
    const std::int32_t* stored = GetDynNewsSettings().floatingRect;
    EXPECT_EQ(CRect(stored[0], stored[1], stored[2], stored[3]), placed);
}

TEST_F(DynNewsTickerTest, AnAnnouncementNoLongerInTheFileOpensTheBrowserOverTheWholeFile) {
    std::vector<InfoFavRecord> kept(2);
    kept[0].record = IndexRecord(20240315, 90000, "旧公告");
    kept[1].record = IndexRecord(20240315, 90100, "另一条");
    ASSERT_TRUE(SaveDynNewsAnnouncements(kept));
    ASSERT_TRUE(Create());
    ASSERT_EQ(Texts(), (std::vector<std::string>{"旧公告", "另一条"}));
    std::vector<InfoFavRecord> replaced(3);
    replaced[0].record = IndexRecord(20240316, 90000, "新一");
    replaced[1].record = IndexRecord(20240316, 90100, "新二");
    replaced[2].record = IndexRecord(20240316, 90200, "新三");
    // Rewrites the file behind the ticker's back. The ticker still shows the old items, so the
    // clicked one has no matching record in the file.
    ASSERT_TRUE(SaveDynNewsAnnouncements(replaced));

    Click(ticker_->m_hWnd, ItemPoint(0));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    // All three records of the new file are listed, since there is no single one to open.
    EXPECT_EQ(browser->m_list.GetItemCount(), 3);
    browser->DestroyWindow();
}

TEST_F(DynNewsTickerTest, ATickerThatNeverReadTheAnnouncementsLeavesTheirFileAlone) {
    std::vector<InfoFavRecord> kept(2);
    kept[0].record = IndexRecord(20240315, 90000, "旧公告");
    kept[1].record = IndexRecord(20240315, 90100, "另一条");
    ASSERT_TRUE(SaveDynNewsAnnouncements(kept));
    // Without the announcements flag the ticker holds no announcements. Destroying it must not
    // write that empty list over the two stored records.
    GetDynNewsSettings().flags = DynNewsSettings::kHorizontal | DynNewsSettings::kShowCustom;
    ASSERT_TRUE(Create());
    ticker_->DestroyWindow();
    EXPECT_EQ(LoadDynNewsAnnouncements().size(), 2U);
}

TEST_F(DynNewsTickerTest, ATickerWithoutAnOwnerIsNotMade) {
    EXPECT_EQ(CreateDynNewsWnd(nullptr, CWnd::FromHandle(main_), "", nullptr), nullptr);
}

TEST_F(DynNewsTickerTest, TheDockedTickersMenuLeavesOutTheMainWindowAndListsTheAnnouncements) {
    std::vector<InfoFavRecord> kept(2);
    kept[0].record = IndexRecord(20240315, 90000, "公告甲");
    kept[1].record = IndexRecord(20240315, 90100, "公告乙");
    ASSERT_TRUE(SaveDynNewsAnnouncements(kept));
    BuildColumnDefTable();
    ASSERT_TRUE(Create());
    std::vector<std::string> items;
    std::vector<std::string> announcements;
    bool settingsGrey = false;
    // Stands in for the user: it inspects the popup menu and returns the chosen command. Requests
    // of other kinds get no answer from here.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // The click's release lands on the browser that opened under it,
        // whose text shows its own menu.
        if (!items.empty()) return 0;
        CMenu* menu = CMenu::FromHandle(request.menu);
        settingsGrey = (menu->GetMenuState(20, MF_BYCOMMAND) & MF_GRAYED) != 0;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            items.emplace_back(text.GetString());
        }
        // The last entry carries the submenu with the announcements' titles, so it is looked up by
        // position, count - 1.
        if (CMenu* popup = menu->GetSubMenu(static_cast<int>(menu->GetMenuItemCount()) - 1)) {
            for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
                CString text;
                popup->GetMenuString(i, text, MF_BYPOSITION);
                announcements.emplace_back(text.GetString());
            }
        }
        // Chooses the command that opens the browser, which then has to list both stored
        // announcements.
        return 1081;
    });
    Click(ticker_->m_hWnd, {5, 10}, VK_RBUTTON);
    Pump();
    EXPECT_EQ(items, (std::vector<std::string>{"高级设置", "", "显示自定义信息", "显示板块行情", "显示实时公告", "竖排显示",
                                               "浮动显示", "显示字段", "查看当前实时公告"}));
    EXPECT_FALSE(settingsGrey);
    EXPECT_EQ(announcements, (std::vector<std::string>{"公告甲", "公告乙"}));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_list.GetItemCount(), 2);
    browser->DestroyWindow();
}

// The ticker's menu offers its switches, checked while on, and the quote
// fields; the choices switch the ticker, float it and dock it again.
TEST_F(DynNewsTickerTest, TheMenuSwitchesTheSourcesFieldsAndFloatingOfTheTicker) {
    BuildColumnDefTable();
    WriteCustomFile("[a]\nk1=上证\nk2=指数\n");
    GetDynNewsSettings().flags = DynNewsSettings::kHorizontal | DynNewsSettings::kShowCustom;
    ASSERT_TRUE(Create());
    // Captured by reference, so the hook set up once returns whatever command choose last stored.
    UINT answer = 0;
    std::vector<std::string> checked;
    std::vector<std::string> fields;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CMenu* menu = CMenu::FromHandle(request.menu);
        // Each popup starts from empty lists, so the checks see only the latest menu.
        checked.clear();
        fields.clear();
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            if (menu->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) checked.emplace_back(text.GetString());
            if (text != "显示字段") continue;
            CMenu* popup = menu->GetSubMenu(static_cast<int>(i));
            for (UINT j = 0; popup && j < popup->GetMenuItemCount(); ++j) {
                CString field;
                popup->GetMenuString(j, field, MF_BYPOSITION);
                fields.emplace_back(field.GetString());
            }
        }
        return answer;
    });
    // Sends the right-button press straight to the ticker. The hook answers the menu, and Pump
    // lets the messages that follow from the choice be handled.
    const auto choose = [&](UINT command) {
        answer = command;
        ticker_->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 10));
        Pump();
    };
    // The lists were taken while the menu was open, before the choice took effect. So only the
    // custom source is checked there, although announcements are on afterwards. The switch also
    // sends main_ exactly one notice.
    choose(30);
    EXPECT_EQ(checked, std::vector<std::string>{"显示自定义信息"});
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front(), "开盘");
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "名称"), 0);
    EXPECT_TRUE(GetDynNewsSettings().Shows(DynNewsSettings::kShowAnnouncements));
    EXPECT_EQ(sourceNotices_, 1);

    // A field's id serves as its menu command. 10053 is not in the default list, so choosing it
    // adds it.
    choose(10053);
    const std::vector<UINT>& ids = GetDynNewsFieldIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 10053U), ids.end());

    choose(5);
    EXPECT_TRUE(GetDynNewsSettings().IsFloating());
    EXPECT_NE(ticker_->GetStyle() & WS_POPUP, 0U);
    // GetAncestor is used because GetParent returns the owner for a popup window, which would not
    // show that the ticker has left its parent.
    EXPECT_EQ(::GetAncestor(ticker_->m_hWnd, GA_PARENT), ::GetDesktopWindow());
    EXPECT_NE(ticker_->GetExStyle() & WS_EX_TOPMOST, 0U);
    CRect floating;
    ticker_->GetWindowRect(&floating);
    // Floating keeps the width the ticker had while docked.
    EXPECT_EQ(floating.Width(), 400);
    EXPECT_TRUE(ticker_->IsWindowVisible());

    // The same command docks it again, and each change must be undone: child style, the original
    // parent, and no longer topmost.
    choose(5);
    EXPECT_FALSE(GetDynNewsSettings().IsFloating());
    EXPECT_NE(ticker_->GetStyle() & WS_CHILD, 0U);
    EXPECT_EQ(::GetParent(ticker_->m_hWnd), owner_);
    EXPECT_EQ(ticker_->GetExStyle() & WS_EX_TOPMOST, 0U);
}

}  // namespace
