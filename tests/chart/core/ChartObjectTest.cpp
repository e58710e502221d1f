/*
 * Checks what chart objects have in common: ids, styles, children, repaints, the stored form and
 * the way answers reach them. Small builders make stocks and raw packets, and PacketReader looks
 * at those bytes in place, so a packet string has to outlive the readers made from it.
 * RecordingView turns repaint requests into a list that can be compared, and AnswerTaker does the
 * same for answers the receiver hands on. Two tests change shared state, the chart services and
 * the current stock, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartServices.h"
#include "chart/core/StockHolderApi.h"
#include "chart/core/StockRecordFinder.h"
#include "comm/CStockInfo.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "platform/afx/CDocument.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/CMemFile.h"
#include "tests/chart/core/ChartObjectFixture.h"

namespace charttest {
namespace {

StockCode Code(WORD marketType, const char* text) {
    StockCode code;
    code.marketType = marketType;
    code.SetCode(text);
    return code;
}

// The caller owns the stock. Many tests pass Stock(...).get() straight into a call, where the
// temporary lives only until the end of that statement.
std::unique_ptr<CStockInfo> Stock(WORD marketType, const char* text, const char* name = "") {
    auto stock = std::make_unique<CStockInfo>();
    stock->code = Code(marketType, text);
    stock->SetName(name);
    return stock;
}

TEST(ChartObjectTest, IdsCountUpAndAFixedIdMustLieAboveThemUnlessItIsTheMainFiguresId) {
    CKxBase first{CRect()};
    CKxBase second{CRect()};
    EXPECT_EQ(second.GetId(), first.GetId() + 1);

    // The id of first is already used up by the counter, so the call is refused with 0. Neither
    // the id nor the drag mode may change then, which the next two checks make sure of.
    EXPECT_EQ(second.SetFixedId(first.GetId(), CKxBase::kDragVertical), 0);
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_EQ(second.GetDragMode(), CKxBase::kDragBoth);

    // An id 100 above the newest automatic one is free, so it is taken together with the drag
    // mode.
    EXPECT_EQ(first.SetFixedId(second.GetId() + 100, CKxBase::kDragVertical), 1);
    EXPECT_EQ(first.GetId(), second.GetId() + 100);
    EXPECT_EQ(first.GetDragMode(), CKxBase::kDragVertical);
    // The counter is not raised by a fixed id.
    CKxBase third{CRect()};
    EXPECT_EQ(third.GetId(), second.GetId() + 1);

    // Automatic ids pass the main figure's id over, which stays free for it.
    DWORD id = third.GetId();
    // Temporaries use up ids until one beyond the main figure's id has been handed out. SetFixedId
    // below then asks for an id under the counter, which would be refused for any other number.
    while (id < CKxBase::kMainFigureId + 1) {
        id = CKxBase(CRect()).GetId();
        ASSERT_NE(id, CKxBase::kMainFigureId);
    }
    EXPECT_EQ(third.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth), 1);
    EXPECT_EQ(third.GetId(), CKxBase::kMainFigureId);
}

// A page record names its owner by the owner's instance id in its second
// word, the main figure's fixed id included.
TEST(ChartObjectTest, APageRecordBelongsToTheObjectWhoseIdItsSecondWordHolds) {
    CKxBase owner{CRect()};
    CKxBase other{CRect()};
    PageInfo page;
    page.secondWord = owner.GetId();
    EXPECT_TRUE(owner.IsOwnerOf(&page));
    EXPECT_FALSE(other.IsOwnerOf(&page));
    EXPECT_FALSE(owner.IsOwnerOf(nullptr));
    CKxBase figure{CRect()};
    ASSERT_EQ(figure.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth), 1);
    // Automatic ids pass this one over, so owner cannot hold it by chance and the last check
    // compares two different ids.
    page.secondWord = CKxBase::kMainFigureId;
    EXPECT_TRUE(figure.IsOwnerOf(&page));
    EXPECT_FALSE(owner.IsOwnerOf(&page));
}

TEST(ChartObjectTest, FlagsStylesTypesAndTheDataKind) {
    CKxBase object{CRect(0, 0, 10, 10)};
    EXPECT_TRUE(object.IsVisible());
    object.AddStyle(CKxBase::kStyleHidden);
    EXPECT_FALSE(object.IsVisible());
    object.RemoveStyle(CKxBase::kStyleHidden);
    EXPECT_TRUE(object.IsVisible());

    EXPECT_FALSE(object.IsClickable());
    object.AddType(CKxBase::kTypeClickable);
    EXPECT_TRUE(object.IsClickable());
    // Only the clickable bit was added. A mask of two types matches as soon as one of its bits is
    // set, while the cursor bit alone does not.
    EXPECT_TRUE(object.IsType(CKxBase::kTypeClickable | CKxBase::kTypeSetCursor));
    EXPECT_FALSE(object.IsType(CKxBase::kTypeSetCursor));

    object.SetDataKind(5);
    // The upper word of the argument does not count, so 0x70005 is the same kind as 5. Bit 8 does
    // count, so 0x0105 is another kind.
    EXPECT_TRUE(object.IsDataKind(0x70005));
    EXPECT_FALSE(object.IsDataKind(0x0105));

    // The argument runs against the style: 0 sets kStyleNoView and 1 clears it.
    object.SetViewFlag(0);
    EXPECT_TRUE(object.HasStyle(CKxBase::kStyleNoView));
    object.SetViewFlag(1);
    EXPECT_FALSE(object.HasStyle(CKxBase::kStyleNoView));
}

TEST(ChartObjectTest, ChildrenAreFoundByIdAndByIndexWithinTheArray) {
    CKxBase parent{CRect()};
    CKxBase a{CRect()};
    CKxBase b{CRect()};
    // The array gets plain addresses of local objects, so the parent must not delete its children.
    parent.m_arrChildren = {&a, &b};
    EXPECT_EQ(parent.FindChild(b.GetId()), &b);
    // The search covers the children and leaves out the parent itself, so the parent's own id
    // finds nothing.
    EXPECT_EQ(parent.FindChild(parent.GetId()), nullptr);
    EXPECT_EQ(parent.GetChild(1), &b);
    EXPECT_EQ(parent.GetChild(2), nullptr);
    EXPECT_EQ(parent.GetChild(-1), nullptr);
}

TEST(ChartObjectTest, ShowingADrawableObjectShowsItsChildrenLastFirstAndRepaintsItWhole) {
    RecordingView view;
    CKxDrawObj parent(CRect(0, 0, 50, 40));
    CKxDrawObj first(CRect(1, 1, 5, 5));
    CKxBase plain{CRect(2, 2, 6, 6)};
    parent.m_arrChildren = {&first, &plain};

    EXPECT_FALSE(parent.Show(FALSE, &view));
    EXPECT_FALSE(first.IsVisible());
    EXPECT_FALSE(plain.IsVisible());
    // The plain object is hidden without a repaint; then the first child,
    // then the parent are repainted whole.
    ASSERT_EQ(view.repaints.size(), 2u);
    EXPECT_EQ(view.repaints[0].object, &first);
    EXPECT_EQ(view.repaints[0].update, CRect(1, 1, 5, 5));
    EXPECT_EQ(view.repaints[1].object, &parent);
    EXPECT_EQ(view.repaints[1].update, CRect(0, 0, 50, 40));

    // The parent is hidden already, so the call changes nothing and the list stays at two
    // repaints.
    parent.Show(FALSE, &view);
    EXPECT_EQ(view.repaints.size(), 2u);
}

TEST(ChartObjectTest, SetRectRepaintsTheOldAndTheNewPlaceAndInvalidateRectKeepsTheUpdateRectangle) {
    RecordingView view;
    CKxDrawObj object(CRect(0, 0, 10, 10));
    // No view is set yet, and without one MoveTo leaves the rectangle as it is.
    object.MoveTo(CRect(5, 5, 6, 6));
    EXPECT_EQ(object.GetRect(), CRect(0, 0, 10, 10));

    object.SetView(&view);
    object.MoveTo(CRect(20, 20, 30, 30));
    EXPECT_EQ(object.GetPosRect(), CRect(20, 20, 30, 30));
    // The view notes the update rectangle at the moment of each request. The old place has to come
    // with the new one, or the picture left behind at the old place would stay on the screen.
    EXPECT_EQ(view.UpdatesOf(&object), (std::vector<CRect>{CRect(0, 0, 10, 10), CRect(20, 20, 30, 30)}));

    object.InvalidateRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(view.repaints.back().update, CRect(1, 2, 3, 4));
    // The passed rectangle is in force only during the request; afterwards the object has its
    // former update rectangle again.
    EXPECT_EQ(object.GetUpdateRect(), CRect(20, 20, 30, 30));

    // The top left corner stays and the size is added to it, 20 + 0 on both axes. A null view
    // still changes the rectangle here, unlike MoveTo on an object without a view.
    object.SetSize(CSize(0, 0), nullptr);
    EXPECT_EQ(object.GetPosRect(), CRect(20, 20, 20, 20));
}

TEST(ChartObjectTest, TheStoredFormIs49BytesWithoutThePointerAndALoadedObjectJoinsTheArchivesDocument) {
    RecordingView view;
    CKxDrawObj object{CRect()};
    // The call with a view sets the update rectangle as well, and the next one, with null, changes
    // only the position. The two rectangles therefore differ, and a stored form that mixed them up
    // would be noticed.
    object.SetRect(CRect(1, 2, 3, 4), &view);
    object.SetRect(CRect(-5, 6, 70, 80), nullptr);
    int pointee = 0;
    object.SetData(-7, &pointee);
    object.AddStyle(0x2004);
    object.Show(FALSE, nullptr);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        // Closing writes the archive's buffer out to the file; the length check below depends on
        // it.
        ar.Close();
    }
    ASSERT_EQ(file.GetLength(), 49u);
    std::vector<BYTE> bytes(49);
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), 49);
    // Bytes 40 to 43 are the place of the data pointer. An address means nothing to a later
    // reader, so zeros are stored although the object holds one, and the fields behind it keep
    // their places.
    const std::vector<BYTE> pointerSlot(bytes.begin() + 40, bytes.begin() + 44);
    EXPECT_EQ(pointerSlot, std::vector<BYTE>(4, 0));

    CDocument document;
    CKxDrawObj loaded;
    file.Seek(0, CFile::begin);
    {
        CArchive ar(&file, CArchive::load);
        // The document must be set before Serialize, because the loaded object takes its owner
        // document from the archive.
        ar.m_pDocument = &document;
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetId(), object.GetId());
    EXPECT_EQ(loaded.GetPosRect(), CRect(-5, 6, 70, 80));
    EXPECT_EQ(loaded.GetUpdateRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(loaded.GetData(), -7);
    EXPECT_EQ(loaded.GetDataPointer(), nullptr);
    EXPECT_EQ(loaded.GetStyle(), 0x2004u);
    EXPECT_FALSE(loaded.IsVisible());
    EXPECT_EQ(loaded.GetOwnerDocument(), &document);

    // One byte less than the stored form, so the read runs into the end of the file. The file
    // works on the vector's own memory, which has to stay alive as long as it does.
    CMemFile cut(bytes.data(), 48);
    CArchive ar(&cut, CArchive::load);
    try {
        CKxDrawObj().Serialize(ar);
        ADD_FAILURE() << "a cut form was read";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        // These exceptions are thrown as pointers, and whoever catches one has to release it with
        // Delete.
        e->Delete();
    }
}

TEST(ChartObjectTest, ObjectsAreMadeByClassName) {
    for (const char* name : {"CKxBase", "CKxDrawObj"}) {
        // CreateObject returns a new object that belongs to the caller, hence the unique_ptr
        // around it.
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_TRUE(static_cast<CKxBase*>(object.get())->IsKindOfClass());
    }
    CKxBase base{CRect()};
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CKxDrawObj)));
}

// Records what the receiver hands on instead of acting on it. It keeps the addresses of reports
// and views without owning them, so they are good only while the test's own objects live. With
// everyIndex set, answers of earlier requests are let through as well.
class AnswerTaker : public CKxBase {
public:
    AnswerTaker() : CKxBase(CRect()) {}
    void OnAnswer(const PacketReader& answer, CKxView* view) override { taken.push_back({answer.Report(), view}); }
    void OnInfoAnswer(const PacketReader& answer, CKxView*) override { info.push_back(answer.Report()); }
    bool TakesEveryRequestIndex() const override { return everyIndex; }
    std::vector<std::pair<const CommEvent*, CKxView*>> taken;
    std::vector<const CommEvent*> info;
    bool everyIndex = false;
};

// The lookup lambda below captures nothing, so it cannot reach a local view of the test. A static
// one also has the same address on every call, which the comparisons need.
RecordingView& HolderView() {
    static RecordingView view;
    return view;
}

// A packet of the type with the request index and a body of eight bytes;
// the header alone when cut.
std::string AnswerPacket(WORD type, BYTE requestIndex, bool cut = false) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = requestIndex;
    PacketWriter packet(header);
    packet.Zeros(8);
    std::string bytes = packet.Take();
    // One byte less than a header, so no complete header can be read from it.
    if (cut) bytes.resize(sizeof(RequestHeader) - 1);
    return bytes;
}

TEST(ChartObjectTest, TheReceiverHandsOnlyWholeAnswersOfTheLatestRequestToOnAnswer) {
    const BYTE current = GetCurrentRequestIndex();
    // The cast lets the index wrap around, 0 - 1 giving 255, so the result differs from the
    // current index whatever that is.
    const BYTE earlier = static_cast<BYTE>(current - 1);
    struct Case {
        const char* what;
        std::string packet;
        ULONG_PTR state;
        bool taken;       // by OnAnswer
        bool takenEvery;  // by OnAnswer of a receiver matching its own index
        bool info;        // by OnInfoAnswer through the information road
    };
    // The rows separate three conditions. Both roads want a complete state and a whole header. The
    // request index matters only to OnAnswer, and not for a push or for a receiver that matches
    // indexes itself. In the second row taker refuses the answer for its index, while every and
    // the information road accept it.
    const Case cases[] = {
        {"current answer", AnswerPacket(kPacketQuotes, current), CommEvent::kComplete, true, true, true},
        {"earlier request's answer", AnswerPacket(kPacketQuotes, earlier), CommEvent::kComplete, false, true, true},
        {"push of any index", AnswerPacket(kPacketCodeList, earlier), CommEvent::kComplete, true, true, true},
        {"answer still arriving", AnswerPacket(kPacketQuotes, current), CommEvent::kArriving, false, false, false},
        {"header cut short", AnswerPacket(kPacketQuotes, current, true), CommEvent::kComplete, false, false, false},
    };
    RecordingView view;
    for (const Case& c : cases) {
        CommEvent report = CompleteAnswer(c.packet);
        // CompleteAnswer has set the received length equal to the total, so the answer still
        // arriving is refused for its state alone.
        report.state = c.state;
        // New takers for each row keep the counts at 0 or 1.
        AnswerTaker taker;
        AnswerTaker every;
        every.everyIndex = true;
        taker.ReceiveAnswer(&report, &view);
        every.ReceiveAnswer(&report, &view);
        taker.ReceiveInfoAnswer(&report, &view);
        EXPECT_EQ(taker.taken.size(), c.taken ? 1u : 0u) << c.what;
        EXPECT_EQ(every.taken.size(), c.takenEvery ? 1u : 0u) << c.what;
        EXPECT_EQ(taker.info.size(), c.info ? 1u : 0u) << c.what;
        if (c.taken) {
            EXPECT_EQ(taker.taken[0], std::make_pair(static_cast<const CommEvent*>(&report), static_cast<CKxView*>(&view)));
        }
    }
    AnswerTaker taker;
    taker.ReceiveAnswer(nullptr, &view);
    taker.ReceiveInfoAnswer(nullptr, &view);
    EXPECT_TRUE(taker.taken.empty() && taker.info.empty()) << "no report";
}

TEST(ChartObjectTest, TheReceiverPartKnowsTheObjectsView) {
    AnswerTaker taker;
    // The calls go through the base class, which shows that the receiver part reaches the view
    // kept by the whole object.
    CDataReceiver& receiver = taker;
    RecordingView view;

    // Without a view of its own, the view the main data object serves.
    EXPECT_EQ(receiver.GetView(), nullptr);
    CZelMainLink mainObject;
    // The lambda ignores the main object it is given and returns a fixed view. The services are
    // shared by the whole process, so the lookup has to be put back below.
    GetChartServices().findStockHolder = [](CZelMainBase*) -> CKxView* { return &HolderView(); };
    EXPECT_EQ(receiver.GetView(), &HolderView());
    EXPECT_EQ(CKxDrawObj().GetView(), &HolderView());
    taker.SetView(&view);
    EXPECT_EQ(receiver.GetView(), &view);
    // A default-made ChartServices supplies the initial lookup. Left in place, the lambda would
    // give HolderView to objects without a view in later tests.
    GetChartServices().findStockHolder = ChartServices().findStockHolder;
    EXPECT_EQ(CDataReceiver().GetView(), nullptr);

    taker.SetTitle("均线");
    // Null leaves the title as it was and does not clear it.
    taker.SetTitle(nullptr);
    EXPECT_EQ(taker.GetTitle(), CString("均线"));
}

TEST(ChartObjectTest, TheStockRecordCopyTakesOnlyRecordsOfItsOwnStock) {
    CKxDrawObj object;
    // The object holds no stock record yet, so there is nothing to bring up to date and the result
    // is 0.
    EXPECT_EQ(object.UpdateStockInfo(Stock(0x1101, "600000").get()), 0);
    // The argument is destroyed at the end of this statement, so the object has to keep a copy of
    // its own; the reads through copy below rely on that.
    object.SetStockInfo(Stock(0x1101, "600000", "浦发").get());
    CStockInfo* copy = object.GetStockInfo();
    ASSERT_NE(copy, nullptr);

    EXPECT_EQ(object.UpdateStockInfo(Stock(0x1101, "600001", "别的").get()), 0);
    EXPECT_EQ(copy->GetName(), CString("浦发"));
    // The code matches, so the new record is written into the existing copy, and the pointer
    // fetched earlier shows the new name.
    EXPECT_EQ(object.UpdateStockInfo(Stock(0x1101, "600000", "浦发银行").get()), 1);
    EXPECT_EQ(copy->GetName(), CString("浦发银行"));

    // Null does not drop the copy; RemoveAll does, and the old pointer must not be read after it.
    object.SetStockInfo(nullptr);
    EXPECT_EQ(object.GetStockInfo(), copy);
    object.RemoveAll();
    EXPECT_EQ(object.GetStockInfo(), nullptr);
}

// An answer: the 20-byte header with the record count at 16, then the
// records.
std::string Answer(const std::vector<std::string>& records, DWORD count) {
    PacketWriter answer{RequestHeader()};
    // The count is passed apart from the records, so that a test can announce more of them than
    // the answer holds.
    answer.Put(kWideCountAt, count);
    for (const std::string& record : records) answer.Bytes(record);
    return answer.Take();
}

std::string Bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

// code, filler up to the count's place, the count, count items.
std::string CountedRecord(const StockCode& code, int countAt, int itemSize, DWORD items) {
    // The length is countAt + 4 + itemSize * items. With the count at 16 and three 8-byte items
    // that is 16 + 4 + 24 = 44 bytes; with the count at 8 there is no filler.
    std::string record = Bytes(&code, 8) + std::string(countAt - 8, '\x11');
    return record + Bytes(&items, 4) + std::string(itemSize * items, '\x22');
}

const BYTE* BytesOf(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

PacketReader ReaderOf(const std::string& bytes) { return PacketReader(bytes.data(), static_cast<int>(bytes.size())); }

TEST(ChartObjectTest, CountedRecordsAreFoundByTheirDistanceFromTheFirstAndCutAnswersFindNothing) {
    const auto wanted = Stock(0x1101, "600000");
    const StockCode other = Code(0x1101, "600001");
    CKxBase object{CRect()};
    struct Case {
        const char* name;
        int countAt;
        int fixedSize;
        int itemSize;
        int (CKxBase::*find)(const PacketReader&, const CStockInfo*);
    };
    for (const Case& c : {Case{"8-byte items", 16, 20, 8, &CKxBase::FindStockRecord},
                          Case{"24-byte items", 8, 12, 24, &CKxBase::FindStockRecord24}}) {
        SCOPED_TRACE(c.name);
        // The other stock's record comes first and has three items, so the wanted one is reached
        // only by working out the first one's length. The result is counted from the first record,
        // not from the start of the answer: 20 + 3 * 8 = 44 for 8-byte items, 12 + 3 * 24 = 84 for
        // 24-byte ones.
        const std::string answer = Answer(
            {CountedRecord(other, c.countAt, c.itemSize, 3), CountedRecord(wanted->code, c.countAt, c.itemSize, 1)},
            2);
        EXPECT_EQ((object.*c.find)(ReaderOf(answer), wanted.get()), c.fixedSize + 3 * c.itemSize);
        EXPECT_EQ((object.*c.find)(ReaderOf(answer), Stock(0x1101, "000002").get()), -1);
        // The object's own stock by default, none without one.
        EXPECT_EQ((object.*c.find)(ReaderOf(answer), nullptr), -1);
        // A count beyond the records, or a record longer than the answer.
        EXPECT_EQ((object.*c.find)(ReaderOf(answer.substr(0, answer.size() - 1)), wanted.get()), -1);
        // The count is the largest a DWORD holds, with a single record behind it. The walk has to
        // stop where the bytes end and not where the count says.
        const std::string overcounted =
            Answer({CountedRecord(other, c.countAt, c.itemSize, 0)}, 0xFFFFFFFF);
        EXPECT_EQ((object.*c.find)(ReaderOf(overcounted), wanted.get()), -1);
    }
}

TEST(ChartObjectTest, RealTimeRecordsStepByTheirMarketsBodyLengthAndStopAtAMarketWithoutOne) {
    CKxDrawObj object;
    object.SetStockInfo(Stock(0x1101, "600000").get());
    const StockCode share = Code(0x1101, "600000");
    const StockCode index = Code(0x1100, "000001");
    const StockCode unknown = Code(0x7000, "ABC");
    // A record is the 8-byte code, 24 further bytes and the body: 112 bytes for an index, 144 for
    // a share and 32 without a body.
    const auto record = [](const StockCode& code, int body) { return Bytes(&code, 8) + std::string(24 + body, 'x'); };
    // 112 bytes of body for shares, 80 for indexes.
    const std::string answer =
        Answer({record(index, 80), record(share, 112), record(unknown, 0), record(share, 112)}, 4);

    PacketReader found(nullptr, 0);
    // The result is the record's position in the answer, counted from 0. The share comes after the
    // index record of 112 bytes, so it begins 20 + 112 bytes into the answer.
    EXPECT_EQ(object.FindStockRecordVar(ReaderOf(answer), &found), 1);
    EXPECT_EQ(found.Data(), BytesOf(answer) + 20 + 112);
    EXPECT_EQ(found.Length(), 32u + 112u) << "the record alone";
    // The passed code is looked for here instead of the object's own stock, and the index record
    // is the first one.
    EXPECT_EQ(object.FindStockRecordAt(ReaderOf(answer), &found, index), 0);

    // Several codes in one walk: the first record of each, and which the
    // answer holds.
    StockRecordFinder finder;
    const StockCode codes[] = {share, index, Code(0x1101, "600009")};
    std::array<PacketReader, 3> records{found, found, found};
    // Bit i of the result stands for codes[i]. The share and the index set bits 0 and 1, and
    // 600009, which the answer lacks, leaves bit 2 clear.
    EXPECT_EQ(finder.Find(ReaderOf(answer), codes, records), 0b011u);
    EXPECT_EQ(records[0].Data(), BytesOf(answer) + 20 + 112);
    EXPECT_EQ(records[1].Data(), BytesOf(answer) + 20);
    // The finder keeps its matches only while the codes stay: other codes
    // (or the same in another order) are looked for as given.
    const StockCode switched[] = {index, Code(0x1101, "600009"), share};
    // The index has moved to bit 0 and the share to bit 2. Matches remembered by their former
    // places would fill the wrong readers.
    EXPECT_EQ(finder.Find(ReaderOf(answer), switched, records), 0b101u);
    EXPECT_EQ(records[0].Data(), BytesOf(answer) + 20);
    EXPECT_EQ(records[2].Data(), BytesOf(answer) + 20 + 112);
    // A shorter list of codes counts as a change too, and records may have more places than there
    // are codes.
    EXPECT_EQ(finder.Find(ReaderOf(answer), std::span(switched).first(1), records), 0b1u);

    // The record of the market without a body hides where the next begins.
    std::vector<PacketReader> matches{PacketReader(nullptr, 0)};
    // The last match is the first share record, not the second. The second lies behind the record
    // of the unknown market, whose length cannot be told, so the walk ends there.
    EXPECT_EQ(object.FindStockRecordVar(ReaderOf(answer), nullptr, nullptr, &matches), 2);
    EXPECT_EQ(matches.back().Data(), BytesOf(answer) + 20 + 112);

    // Two records of 144 bytes make 308 bytes with the header. One byte less spoils only the
    // second, so the search still gives 0. The first ends at byte 164, so 100 bytes hold no whole
    // record and give -1.
    const std::string twice = Answer({record(share, 112), record(share, 112)}, 2);
    matches.clear();
    EXPECT_EQ(object.FindStockRecordVar(ReaderOf(twice), nullptr, nullptr, &matches), 2);
    EXPECT_EQ(object.FindStockRecordVar(PacketReader(twice.data(), static_cast<int>(twice.size()) - 1), &found), 0);
    EXPECT_EQ(object.FindStockRecordVar(PacketReader(twice.data(), 100), &found), -1);
}

// A large-order push (0x0A01 keyed 0x0A01) holds 20-byte trades from byte
// 18: read as a quote push, its count and first market type make one
// 32-bit count, and its bytes from 20 can look like a stock's record.
TEST(ChartObjectTest, ALargeOrderPushHoldsNoRealTimeRecords) {
    CKxDrawObj object;
    object.SetStockInfo(Stock(0x1101, "600000").get());
    const StockCode share = Code(0x1101, "600000");
    RequestHeader header;
    header.type = kPacketCodeList;
    header.count = 7;  // trades
    // Behind the count of 7, market type 0x1101 makes the 32-bit count read 0x11010007.
    header.option = static_cast<std::int16_t>(share.marketType);
    PacketWriter written(header);
    // From byte 20 on this is a complete share record of 144 bytes, which a walk by the quote
    // layout would take for a match.
    written.Bytes(Bytes(&share, 8) + std::string(24 + 112, 'x'));
    std::string push = written.Data();
    // Shows that the record is found while the key is not set, so the -1 below can come only from
    // the key.
    ASSERT_EQ(object.FindStockRecordVar(ReaderOf(push), nullptr), 0) << "the same bytes as a quote push";

    header.key = kPacketCodeList;
    // Only the header is replaced; the body keeps the same bytes.
    written.SetHeader(header);
    push = written.Take();
    PacketReader found(nullptr, 0);
    EXPECT_EQ(object.FindStockRecordVar(ReaderOf(push), &found), -1);
    EXPECT_EQ(found.Data(), nullptr);
    std::array<PacketReader, 1> records{found};
    StockRecordFinder finder;
    EXPECT_EQ(finder.Find(ReaderOf(push), std::span(&share, 1), records), 0u);
}

TEST(ChartObjectTest, AnAnswerIsForTheStockItNamesAtByteEightAndForNoOther) {
    CKxBase object{CRect()};
    const auto stock = Stock(0x1101, "600000");
    // The current stock, which a lookup of an unknown code falls back to.
    const StockCode current = GetCurrentStock()->code;
    // The current stock is shared by the process, so its code is kept above and put back at the
    // end. The new code is neither of the two that the answers name.
    GetCurrentStock()->code = Code(0x1101, "600001");
    const auto named = [](const StockCode& code) {
        RequestHeader header;
        header.code = code;
        return PacketWriter(header).Take();
    };
    struct Case {
        const char* what;
        std::string answer;
        const CStockInfo* stock;
        BOOL expected;
    };
    const std::string own = named(Code(0x1101, "600000"));
    // In the third row a lookup of 600002 that fell back to the current stock would compare 600001
    // with itself and say TRUE, so the code in the packet has to be compared directly. In the last
    // row 15 bytes end one byte before the 8-byte code at byte 8 is complete.
    for (const Case& c : {Case{"its own stock", own, stock.get(), TRUE},
                          Case{"another stock", named(Code(0x1101, "600002")), stock.get(), FALSE},
                          Case{"an unknown stock for the current one", named(Code(0x1101, "600002")),
                               GetCurrentStock(), FALSE},
                          Case{"no stock named", std::string(20, '\0'), stock.get(), FALSE},
                          Case{"too short to name one", own.substr(0, 15), stock.get(), FALSE}}) {
        EXPECT_EQ(object.IsAnswerForStock(ReaderOf(c.answer), c.stock), c.expected)
            << c.what;
    }
    // The loop uses EXPECT checks, which do not leave the test, so this line is reached even after
    // a mismatch.
    GetCurrentStock()->code = current;
}

}  // namespace
}  // namespace charttest
