/*
 * Checks what a CCutBase region and a CFigureGroup do with their figures by comparing the probes'
 * log, the view's object list and the calls recorded by the fake region parts. Figures get into a
 * view's object list through AttachToView, so the tests of that list attach first. The stock tests
 * add market tables, against which stored records and minute labels are resolved. Groups hold
 * their members by id and find the figures through the region.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/core/CFigureGroup.h"
#include "formula/CExpression.h"
#include "foundation/CPublicData.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "tests/chart/core/RegionFixture.h"
#include "tests/comm/MarketFixture.h"

namespace charttest {
namespace {

using Log = std::vector<std::string>;

// A child that takes no part in the walks unless given the type.
std::unique_ptr<ProbeFigure> Probe(const char* name, const RECT& rect, Log* log, BYTE type) {
    auto probe = std::make_unique<ProbeFigure>(name, rect, log);
    probe->AddType(type);
    return probe;
}

// A press goes by type, while a double click and a context menu stop at the first visible child
// whatever its type, here the plain one. The hidden child has all type bits and covers everything,
// so only its visibility keeps it out of the log.
TEST(RegionTest, InputGoesToTheFirstVisibleChildUnderThePointThatTakesIt) {
    ListView view;
    TestRegion region(CRect(0, 0, 400, 300), &view);
    Log log;
    // In child order: hidden, a plain child, a clickable one, one that
    // takes clicks, one that sets the cursor; all cover (50, 50).
    region.AddObjectChild(Probe("hidden", CRect(0, 0, 400, 300), &log, 0xFF))->Show(FALSE, nullptr);
    region.AddObjectChild(Probe("plain", CRect(0, 0, 100, 100), &log, 0));
    ProbeFigure* clickable = region.AddObjectChild(Probe("clickable", CRect(40, 40, 100, 100), &log, 1));
    region.AddObjectChild(Probe("takes", CRect(0, 0, 400, 300), &log, 8));
    region.AddObjectChild(Probe("cursor", CRect(0, 0, 400, 300), &log, 16));
    clickable->result = 7;

    EXPECT_EQ(region.OnLButtonDown(0, 50, 50), 7);
    EXPECT_EQ(region.OnLButtonDown(0, 20, 20), 1);  // left of the clickable one
    region.OnLButtonDblClk(0, 50, 50);
    region.OnSetCursor(0, 20, 20);
    region.OnContextMenuAt(50, 50);
    EXPECT_EQ(log, (Log{"clickable down", "takes down", "plain double", "cursor cursor", "plain menu"}));

    log.clear();
    EXPECT_EQ(region.OnLButtonDown(0, 500, 500), 0);
    EXPECT_EQ(region.OnContextMenuAt(500, 500), 0);
    EXPECT_TRUE(log.empty());
}

// Answers and compile notices go to the region's own figures. The clickable object is a child as
// well, yet it must not appear in the log.
TEST(RegionTest, AnswersAndCompiledFormulasReachEveryFigureInOrderAndTheRegionRepaints) {
    ListView view;
    TestRegion region(CRect(10, 20, 400, 300), &view);
    Log log;
    region.AddProbeFigure("first", CRect(), &log);
    region.AddProbeFigure("second", CRect(), &log);
    region.AddObjectChild(Probe("object", CRect(), &log, 1));

    const PacketReader answer(nullptr, 0);
    region.OnAnswer(answer, &view);
    region.OnInfoAnswer(answer, &view);
    // A second view shows which one is repainted: the given one gets the region's rectangle, the
    // region's own gets nothing.
    ListView other;
    region.OnCompileUpdate(&other, 0, 0);
    EXPECT_EQ(log, (Log{"first answer", "second answer", "first answer ex", "second answer ex", "first compiled",
                        "second compiled"}));
    EXPECT_EQ(other.UpdatesOf(&region), std::vector<CRect>{CRect(10, 20, 400, 300)});
    EXPECT_TRUE(view.repaints.empty());

    // Without a view of its own or given, nothing happens.
    TestRegion unplaced(CRect(), nullptr);
    unplaced.AddProbeFigure("lone", CRect(), &log);
    log.clear();
    unplaced.OnCompileUpdate(nullptr, 0, 0);
    EXPECT_TRUE(log.empty());
}

// Layout goes by type, the search for a figure by order: (10, 45) lies in both upper, which ends
// at 50, and lower, which starts at 40, and the one added first wins.
TEST(RegionTest, LayoutReachesOnlyClickableObjectsAndTheFigureUnderAPointIsTheFirstVisible) {
    ListView view;
    TestRegion region(CRect(), &view);
    Log log;
    region.AddObjectChild(Probe("plain", CRect(), &log, 0));
    region.AddObjectChild(Probe("clickable", CRect(), &log, 1));
    region.RecalcLayout();
    EXPECT_EQ(log, Log{"clickable layout"});

    ProbeFigure* hidden = region.AddProbeFigure("hidden", CRect(0, 0, 100, 100), &log);
    hidden->AddStyle(CKxBase::kStyleHidden);
    ProbeFigure* upper = region.AddProbeFigure("upper", CRect(0, 0, 100, 50), &log);
    ProbeFigure* lower = region.AddProbeFigure("lower", CRect(0, 40, 100, 100), &log);
    EXPECT_EQ(region.FindFigureAt({10, 45}), upper);
    EXPECT_EQ(region.FindFigureAt({10, 60}), lower);
    EXPECT_EQ(region.FindFigureAt({200, 60}), nullptr);
}

class RegionViewTest : public ::testing::Test {
protected:
    RegionViewTest() : region_(CRect(0, 0, 400, 300), nullptr) {
        first_ = region_.AddProbeFigure("first", CRect(0, 0, 400, 150), &log_, &destroyed_);
        second_ = region_.AddProbeFigure("second", CRect(0, 150, 400, 300), &log_, &destroyed_);
        object_ = region_.AddObjectChild(Probe("object", CRect(0, 0, 10, 10), &log_, 0));
    }

    // Members declared above region_ are destroyed after it. Its figures and boxes still count
    // into destroyed_ and parts_ during teardown, so region_ has to stay below them.
    FakeRegionParts parts_;
    Log log_;
    int destroyed_ = 0;
    ListView view_;
    TestRegion region_;
    ProbeFigure* first_;
    ProbeFigure* second_;
    ProbeFigure* object_;
};

// FALSE puts only the figures into the view's list; TRUE appends the region itself and then its
// boxes. The object child gets the view but no place in the list. A null view is refused with 0.
TEST_F(RegionViewTest, AttachingPutsTheFiguresTheRegionAndItsBoxesOnTheView) {
    EXPECT_EQ(region_.AttachToView(nullptr, TRUE), 0);
    EXPECT_EQ(region_.AttachToView(&view_, FALSE), 1);
    EXPECT_EQ(view_.Objects(), (std::vector<CKxBase*>{first_, second_}));
    EXPECT_EQ(object_->GetView(), &view_);
    EXPECT_EQ(parts_.hintsMade, 0);

    region_.SetHasHintBoxes(TRUE);
    region_.SetDataBoxKind(3);
    view_.ClearObjectLists();
    region_.AttachToView(&view_, TRUE);
    CKxDrawObj* hintA = region_.GetHintBox(0);
    CKxDrawObj* hintB = region_.GetHintBox(1);
    ASSERT_NE(hintA, nullptr);
    ASSERT_NE(hintB, nullptr);
    ASSERT_NE(region_.GetDataBox(), nullptr);
    EXPECT_EQ(view_.Objects(), (std::vector<CKxBase*>{first_, second_, &region_, hintA, hintB, region_.GetDataBox()}));
    EXPECT_TRUE(hintA->HasStyle(CCutBase::kStyleHintA));
    EXPECT_FALSE(hintA->HasStyle(CCutBase::kStyleHintB));
    EXPECT_TRUE(hintB->HasStyle(CCutBase::kStyleHintB));
    EXPECT_EQ(hintB->GetView(), &view_);
    EXPECT_EQ(parts_.dataBoxKinds, std::vector<int>{3});
    EXPECT_EQ(parts_.setUpViews, std::vector<CKxView*>{&view_});

    // Attached again, the boxes are reused and shown.
    hintA->AddStyle(CKxBase::kStyleHidden);
    view_.ClearObjectLists();
    region_.AttachToView(&view_, TRUE);
    EXPECT_EQ(region_.GetHintBox(0), hintA);
    EXPECT_FALSE(hintA->HasStyle(CKxBase::kStyleHidden));
    EXPECT_EQ(parts_.hintsMade, 2);
    EXPECT_EQ(parts_.dataBoxKinds.size(), 1u);
    EXPECT_EQ(view_.Objects().size(), 6u);
}

// Zooming takes the other figure off the view and hides the other children, but keeps the region
// and hint boxes listed. Each switch asks for one relayout. Layout answers 1 and gives the figure
// the full rectangle only while zoomed.
TEST_F(RegionViewTest, ZoomShowsOneFigureOverTheWholeRegionAndZoomingAgainRestoresTheFigureSet) {
    region_.SetHasHintBoxes(TRUE);
    region_.AttachToView(&view_, TRUE);
    const std::vector<CKxBase*> attached = view_.Objects();
    EXPECT_EQ(region_.Layout(CRect(0, 0, 400, 300), &view_, 0), 0);

    region_.ToggleZoom(second_);
    EXPECT_TRUE(region_.IsZoomed());
    EXPECT_EQ(view_.Objects(), (std::vector<CKxBase*>{second_, &region_, region_.GetHintBox(0), region_.GetHintBox(1)}));
    EXPECT_FALSE(first_->IsVisible());
    EXPECT_FALSE(object_->IsVisible());
    EXPECT_TRUE(second_->IsVisible());
    EXPECT_EQ(view_.relayouts, 1);
    EXPECT_EQ(region_.Layout(CRect(0, 0, 400, 300), &view_, 0), 1);
    EXPECT_EQ(second_->GetRect(), CRect(0, 0, 400, 300));

    region_.ToggleZoom(second_);
    EXPECT_FALSE(region_.IsZoomed());
    EXPECT_EQ(view_.Objects(), attached);
    EXPECT_TRUE(first_->IsVisible());
    EXPECT_TRUE(object_->IsVisible());
    EXPECT_EQ(view_.relayouts, 2);

    region_.ToggleZoom(nullptr);
    EXPECT_EQ(view_.relayouts, 2);
}

TEST_F(RegionViewTest, RemovingFromTheViewTakesTheFiguresOffAndRemoveAllDestroysEverything) {
    region_.SetHasHintBoxes(TRUE);
    region_.SetDataBoxKind(1);
    region_.AttachToView(&view_, TRUE);
    // Naming a figure hands it back and leaves all six entries in place: two figures, the region,
    // two hint boxes and the data box.
    EXPECT_EQ(region_.RemoveFromView(first_, TRUE), first_);
    EXPECT_EQ(view_.Objects().size(), 6u);

    log_.clear();
    // No figure named means all of them: each gets a compile notice and leaves the list, so six
    // become four.
    EXPECT_EQ(region_.RemoveFromView(nullptr, FALSE), nullptr);
    EXPECT_EQ(view_.Objects().size(), 4u);
    EXPECT_TRUE(view_.Holds(&region_));
    EXPECT_EQ(log_, (Log{"first compiled", "second compiled"}));

    log_.clear();
    region_.RemoveAll();
    EXPECT_EQ(log_, (Log{"object remove all", "first remove all", "second remove all"}));
    EXPECT_EQ(destroyed_, 2);
    EXPECT_EQ(parts_.boxesDestroyed, 3);
    EXPECT_EQ(view_.Objects(), std::vector<CKxBase*>{&region_});
    EXPECT_EQ(region_.GetHintBox(0), nullptr);
    EXPECT_EQ(region_.GetDataBox(), nullptr);
    // The children list holds bare pointers, so none to a destroyed figure may be left for the
    // region's teardown to follow.
    region_.m_arrChildren.clear();
}

// The right edge needs both the axis flag and bit 4 of the kind; either alone leaves the box at
// the left. Within (0, 30, 400, 300) the right position ends one short of 400 and starts at the
// top, 30. The left one starts 14 lower, at 44, and 40 of height ends at 84.
TEST_F(RegionViewTest, TheDataBoxSitsAtTheLeftOrTheRightEdgeAndAnEmptyRectangleOnlyShowsOrHidesIt) {
    std::uint32_t& chartFlags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t savedFlags = chartFlags;
    region_.PlaceDataBox(TRUE, CRect(0, 0, 400, 300));  // no box: nothing
    struct Case {
        const char* name;
        bool rightFlag;
        int kind;
        CRect expected;
    };
    for (const Case& c : {Case{"right", true, 4 | 1, CRect(350, 30, 399, 70)},
                          Case{"flag alone", true, 1, CRect(0, 44, 50, 84)},
                          Case{"kind alone", false, 4, CRect(0, 44, 50, 84)}}) {
        SCOPED_TRACE(c.name);
        chartFlags = c.rightFlag ? savedFlags | chartflag::kKLineAxisRight
                                 : savedFlags & ~chartflag::kKLineAxisRight;
        TestRegion region(CRect(0, 0, 400, 300), &view_);
        region.SetDataBoxKind(c.kind);
        region.AttachToView(&view_, TRUE);
        CKxDrawObj* box = region.GetDataBox();
        ASSERT_NE(box, nullptr);
        region.PlaceDataBox(FALSE, CRect(0, 30, 400, 300));
        EXPECT_EQ(box->GetRect(), c.expected);
        EXPECT_FALSE(box->IsVisible());
        region.PlaceDataBox(TRUE, CRect());
        EXPECT_EQ(box->GetRect(), c.expected);
        EXPECT_TRUE(box->IsVisible());
    }
    chartFlags = savedFlags;
}

TEST_F(RegionViewTest, ShowingTheDataBoxMakesItForANewKindAndFillsItFromTheData) {
    region_.AttachToView(&view_, TRUE);
    int data = 0;
    // No kind was set before attaching, so there is no box yet; kind 2 makes one and adds it to
    // the view.
    region_.ShowDataBox(12, 0, 2, &data, 0);
    CKxDrawObj* box = region_.GetDataBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(parts_.dataBoxKinds, std::vector<int>{2});
    EXPECT_TRUE(view_.Holds(box));
    EXPECT_TRUE(view_.Holds(first_));
    ASSERT_EQ(parts_.fills.size(), 1u);
    EXPECT_EQ(parts_.fills[0].box, box);
    EXPECT_EQ(parts_.fills[0].position, 12);
    EXPECT_EQ(parts_.fills[0].data, &data);

    // The same kind, or none given, keeps the box; without data it is only
    // repainted.
    region_.ShowDataBox(13, 0, 0, &data, 0);
    region_.ShowDataBox(14, 0, 2, nullptr, 0);
    EXPECT_EQ(region_.GetDataBox(), box);
    EXPECT_EQ(parts_.fills.size(), 2u);
    EXPECT_EQ(view_.UpdatesOf(box).size(), 1u);

    region_.ShowDataBox(15, 0, 5, &data, 0);
    EXPECT_EQ(parts_.dataBoxKinds, (std::vector<int>{2, 5}));
    EXPECT_EQ(parts_.boxesDestroyed, 1);
    EXPECT_FALSE(view_.Holds(box));
    EXPECT_TRUE(view_.Holds(region_.GetDataBox()));
    EXPECT_EQ(parts_.fills.back().box, region_.GetDataBox());
}

// Taking is a read that resets: whatever it reports, the state is 0 afterwards. State 2 is
// reported as 0, while -1 and 5 come back unchanged.
TEST_F(RegionViewTest, TakingTheLinkStateLeavesZeroAndReportsTheQuietStateAsZero) {
    for (auto [state, expected] : {std::pair{-1, -1}, std::pair{2, 0}, std::pair{5, 5}}) {
        region_.SetLinkState(state);
        EXPECT_EQ(region_.TakeLinkState(), expected);
        EXPECT_EQ(region_.GetLinkState(), 0);
    }
    EXPECT_TRUE(region_.linkResets.empty()) << "no view: no hook";
    region_.AttachToView(&view_, TRUE);
    // The state is already 0 here, yet with a view the hook still runs, with -1 twice.
    region_.TakeLinkState();
    EXPECT_EQ(region_.linkResets, (std::vector<int>{-1, -1}));
}

TEST_F(RegionViewTest, FigureMarksAreClearedWhereSetOrEverywhereUnderTheWholeViewStyle) {
    region_.AttachToView(&view_, TRUE);
    parts_.marked = {second_};
    // The returned 2 is not the number cleared: only second_ was marked, and it alone is cleared
    // and repainted.
    EXPECT_EQ(region_.ClearFigureMarks(), 2);
    EXPECT_EQ(parts_.cleared, std::vector<CKxBase*>{second_});
    EXPECT_EQ(view_.UpdatesOf(second_).size(), 1u);
    EXPECT_TRUE(view_.UpdatesOf(first_).empty());

    parts_.cleared.clear();
    // No figure is marked any more, as the fake dropped second_ on clearing. The style gets first_
    // cleared all the same and is then removed, so second_ goes by its marks again and is left
    // alone.
    region_.AddStyle(CKxBase::kStyleWholeView);
    region_.ClearFigureMarks();
    EXPECT_EQ(parts_.cleared, std::vector<CKxBase*>{first_}) << "the style goes with the first figure";
    EXPECT_FALSE(region_.HasStyle(CKxBase::kStyleWholeView));

    region_.SetPainterFlags(0x30, 0x4);
    EXPECT_EQ(parts_.painterCalls,
              (std::vector<PainterCall>{{first_, RegionParts::kSetFlags, 0x30}, {first_, RegionParts::kClearFlags, 0x4},
                                        {second_, RegionParts::kSetFlags, 0x30},
                                        {second_, RegionParts::kClearFlags, 0x4}}));
}

class RegionStockTest : public commtest::MarketTablesTest {
protected:
    void SetUp() override {
        MarketTablesTest::SetUp();
        commtest::MarketBuilder(0x1100, 20240503)
            .SubMarket("A股", 1, {{"600000", "浦发银行", 1000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
    }

    // A region holding a record of the code, named as given.
    static std::unique_ptr<TestRegion> RegionOf(const char* code, const char* name, WORD type = 0x1101) {
        auto region = std::make_unique<TestRegion>(CRect(1, 2, 3, 4), nullptr);
        CStockInfo record;
        record.code = commtest::MakeCode(type, code);
        record.SetName(name);
        // record ends with this function while the tests read the stock later, so this relies on
        // SetStockInfo keeping a copy.
        region->SetStockInfo(&record);
        return region;
    }

    static std::unique_ptr<TestRegion> RoundTrip(TestRegion& region) {
        CMemFile file;
        {
            CArchive store(&file, CArchive::store);
            region.Serialize(store);
            // Closing flushes what the archive still buffers, so the file is complete before it is
            // rewound for loading.
            store.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive load(&file, CArchive::load);
        auto loaded = std::make_unique<TestRegion>(CRect(), nullptr);
        loaded->Serialize(load);
        return loaded;
    }
};

// Code 600000 is in the tables, so the stored old name gives way to the listed one, and the
// reference price of 1000, not set on the stored record, comes from there too. Code 600999 is not
// listed and keeps its stored name.
TEST_F(RegionStockTest, AStoredStockComesBackAsTheTablesRecordOrAsStoredWhenTheTablesLackIt) {
    auto listed = RoundTrip(*RegionOf("600000", "旧名"));
    ASSERT_NE(listed->GetStockInfo(), nullptr);
    EXPECT_EQ(listed->GetStockInfo()->GetName(), CString("浦发银行"));
    EXPECT_EQ(listed->GetStockInfo()->referencePrice, 1000);
    EXPECT_EQ(listed->GetRect(), CRect(1, 2, 3, 4));

    // An unlisted stock stays itself rather than becoming the current one.
    auto unlisted = RoundTrip(*RegionOf("600999", "退市股"));
    ASSERT_NE(unlisted->GetStockInfo(), nullptr);
    EXPECT_EQ(unlisted->GetStockInfo()->GetName(), CString("退市股"));

    TestRegion none(CRect(), nullptr);
    EXPECT_EQ(RoundTrip(none)->GetStockInfo(), nullptr);
}

// The minute counts trading time, so the midday break is skipped: 215 less the morning's 120 is 95
// minutes after 13:00, or 14:35. Types 0 and 2 give the same digits, 3 the time alone, and 4 moves
// 14:55 on to 15:00. Minutes outside the day's 240, such as -1 and 300, give an empty label.
TEST_F(RegionStockTest, TimeLabelsOfAMinuteFollowTheLabelType) {
    auto region = RegionOf("600000", "");
    struct Case {
        int minute;
        int kind;
        const char* expected;
    };
    // Minute 215 is 14:35, 235 is 14:55 or, snapped, the close.
    for (const Case& c : {Case{215, 1, "05/03-14:35"}, Case{215, 2, "05031435"}, Case{215, 0, "05031435"},
                          Case{215, 3, "14:35"}, Case{235, 3, "14:55"}, Case{235, 4, "15:00"}, Case{-1, 3, ""},
                          Case{300, 3, ""}}) {
        SCOPED_TRACE(testing::Message() << c.minute << " kind " << c.kind);
        EXPECT_EQ(region->FormatTimeLabel(c.minute, c.kind), CString(c.expected));
    }
    EXPECT_EQ(RegionOf("600000", "", 0x2101)->FormatTimeLabel(215, 3), CString()) << "a market not in the tables";
    TestRegion stockless(CRect(), nullptr);
    EXPECT_EQ(stockless.FormatTimeLabel(215, 3), CString());
}

// A group gives its one rectangle to its members. Adding with TRUE widens it to cover the
// newcomer: (0, 0, 200, 100) and (100, 50, 300, 150) become (0, 0, 300, 150) for both. With FALSE
// the newcomer takes the group's rectangle, even when it lay outside.
TEST(FigureGroupTest, MembersShareTheGroupsRectangle) {
    ListView view;
    TestRegion region(CRect(0, 0, 400, 300), &view);
    ProbeFigure* main = region.AddProbeFigure("main", CRect(0, 0, 200, 100), nullptr);
    ProbeFigure* overlay = region.AddProbeFigure("overlay", CRect(100, 50, 300, 150), nullptr);
    ProbeFigure* other = region.AddProbeFigure("other", CRect(0, 200, 50, 250), nullptr);
    CFigureGroup group(CRect(), &view, &region);
    EXPECT_TRUE(group.IsType(CKxBase::kTypeFigureGroup));

    group.AddMember(main->GetId(), TRUE);
    EXPECT_EQ(group.GetRect(), CRect(0, 0, 200, 100)) << "the first member's own rectangle";
    group.AddMember(overlay->GetId(), TRUE);
    EXPECT_EQ(group.GetRect(), CRect(0, 0, 300, 150));
    EXPECT_EQ(main->GetRect(), CRect(0, 0, 300, 150));
    EXPECT_EQ(overlay->GetRect(), CRect(0, 0, 300, 150));
    group.AddMember(other->GetId(), FALSE);
    EXPECT_EQ(other->GetRect(), CRect(0, 0, 300, 150)) << "an empty rectangle keeps the group's";

    short index = -1;
    EXPECT_TRUE(group.IndexOf(overlay->GetId(), &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(group.GetFirstMember(), main);
    EXPECT_EQ(group.GetLastMember(), other);
    EXPECT_EQ(group.GetMember(3), nullptr);
    EXPECT_EQ(group.GetMember(-1), nullptr);

    // overlay is already a member. One removal must still be enough, so adding it again may not
    // leave a second entry.
    group.AddMember(overlay->GetId(), FALSE);
    group.RemoveMember(overlay->GetId(), TRUE);
    EXPECT_FALSE(group.Contains(overlay->GetId()));
    EXPECT_EQ(group.GetMemberIds(), (std::vector<DWORD>{main->GetId(), other->GetId()}));

    group.MoveTo(CRect(10, 10, 110, 60));
    EXPECT_EQ(main->GetRect(), CRect(10, 10, 110, 60));
    EXPECT_EQ(overlay->GetRect(), CRect(0, 0, 300, 150)) << "no longer a member";

    CFigureGroup copy;
    copy.CopyFrom(&group);
    copy.CopyFrom(&copy);
    EXPECT_EQ(copy.GetMemberIds(), group.GetMemberIds());
    EXPECT_EQ(copy.GetRect(), CRect(10, 10, 110, 60));
    EXPECT_EQ(copy.GetLastMember(), other);

    FakeRegionParts parts;
    parts.minuteFigures = {other};
    group.ChangeMemberPainterFlags(RegionParts::kUpdateFlags, 0x8);
    // Set and clear reach only minute figures, here other, while ChangeMemberPainterFlags above
    // reaches both members.
    group.SetPainterFlags(0x10);
    group.ClearPainterFlags(0x20);
    EXPECT_EQ(parts.painterCalls, (std::vector<PainterCall>{{main, RegionParts::kUpdateFlags, 0x8},
                                                            {other, RegionParts::kUpdateFlags, 0x8},
                                                            {other, RegionParts::kSetFlags, 0x10},
                                                            {other, RegionParts::kClearFlags, 0x20}}));
    group.ToggleMemberFlag8();
    EXPECT_EQ(parts.toggled, (std::vector<std::pair<CKxBase*, WORD>>{{main, 8}, {other, 8}}));
}

// A group of a main K-line figure, an overlay K-line figure and a figure
// of another kind, in that member order.
class KLineGroupTest : public ::testing::Test {
protected:
    KLineGroupTest() : region_(CRect(0, 0, 400, 300), &view_), group_(CRect(), &view_, &region_) {
        lead_ = region_.AddProbeFigure("lead", CRect(), nullptr);
        other_ = region_.AddProbeFigure("other", CRect(), nullptr);
        main_ = region_.AddProbeFigure("main", CRect(), nullptr);
        overlay_ = region_.AddProbeFigure("overlay", CRect(), nullptr);
        // Member order differs from the region's, and lead_ stays outside the group, so walking
        // the region instead would give other results.
        for (CKxBase* member : {main_, overlay_, other_}) group_.AddMember(member->GetId(), FALSE);
        parts_.klineFigures = {main_, overlay_};
        parts_.overlays = {overlay_};
    }

    FakeRegionParts parts_;
    ListView view_;
    TestRegion region_;
    CFigureGroup group_;
    ProbeFigure* lead_;
    ProbeFigure* other_;
    ProbeFigure* main_;
    ProbeFigure* overlay_;
};

TEST_F(KLineGroupTest, NoticesReachTheKLineMembersTheirKindConcernsUntilOneFails) {
    struct Case {
        BYTE kind;
        std::vector<CKxBase*> expected;
    };
    for (const Case& c : {Case{7, {main_, overlay_}}, Case{8, {main_}}, Case{11, {main_}}, Case{9, {}}}) {
        SCOPED_TRACE(int(c.kind));
        parts_.notified.clear();
        // Kind 7 reaches both K-line members, 8 and 11 reach main_ but not the overlay, and 9
        // reaches none. other_ is no K-line figure and is passed over.
        group_.NotifyKLineMembers(nullptr, 0, &c.kind);
        EXPECT_EQ(parts_.notified, c.expected);
    }
    parts_.notified.clear();
    parts_.failing = main_;
    const BYTE all = CFigureGroup::kNoticeAll;
    // The negative value makes the fake throw at main_. The exception does not reach the test, and
    // overlay_, next in line, is not told.
    group_.NotifyKLineMembers(nullptr, -1, &all);
    EXPECT_EQ(parts_.notified, std::vector<CKxBase*>{main_});
}

TEST_F(KLineGroupTest, MembersAreFoundByTheirAnalysisExpressionOrKind) {
    CExpression mainFormula;
    CExpression overlayFormula;
    overlayFormula.SetFlags(8);
    CExpression flagged;
    flagged.SetFlags(8);
    parts_.expressions = {{main_, &mainFormula}, {overlay_, &overlayFormula}};
    parts_.kinds = {{main_, 0x1}, {overlay_, 0x6}, {other_, 0xFF}};

    // TRUE asks for the very same expression object, so flagged, with equal flags, is not found.
    // FALSE accepts a matching one: flagged finds the overlay and plain the main figure. A hit
    // gives the member's id, a miss -1.
    EXPECT_EQ(group_.FindMemberByExpression(&overlayFormula, TRUE), int(overlay_->GetId()));
    EXPECT_EQ(group_.FindMemberByExpression(&flagged, TRUE), -1);
    EXPECT_EQ(group_.FindMemberByExpression(&flagged, FALSE), int(overlay_->GetId()));
    const CExpression plain;
    EXPECT_EQ(group_.FindMemberByExpression(&plain, FALSE), int(main_->GetId()));
    EXPECT_EQ(group_.FindMemberByExpression(nullptr, FALSE), -1);
    // 0x4 is among the bits of the overlay's 0x6 but not in the main figure's 0x1. Bit 0x8 is set
    // only in other_.
    EXPECT_EQ(group_.FindMemberByKind(0x4), int(overlay_->GetId()));
    EXPECT_EQ(group_.FindMemberByKind(0x8), -1) << "only K-line members count";
}

// Members go to the head one at a time in member order, so the last one sent ends up foremost:
// main_ first, then second in front of it. The overlay is not moved, yet its selection is cleared
// too.
TEST_F(KLineGroupTest, MainKLineMembersGoToTheHeadOfTheViewSoTheyAreDrawnFirst) {
    ProbeFigure* second = region_.AddProbeFigure("second", CRect(), nullptr);
    region_.AttachToView(&view_, TRUE);
    group_.AddMember(second->GetId(), FALSE);
    parts_.klineFigures.push_back(second);

    group_.SendMembersToBack();
    EXPECT_EQ(view_.Objects(),
              (std::vector<CKxBase*>{second, main_, lead_, other_, overlay_, &region_}));
    EXPECT_EQ(parts_.selectCleared, (std::vector<CKxBase*>{main_, overlay_, second}));

    CFigureGroup single(CRect(), &view_, &region_);
    single.AddMember(overlay_->GetId(), FALSE);
    // With no overlays left, overlay_ counts as a main K-line figure, so only the group's size of
    // one keeps it from the head.
    parts_.overlays.clear();
    single.SendMembersToBack();
    EXPECT_EQ(view_.Objects().front(), second) << "a single member stays where it is";
}

}  // namespace
}  // namespace charttest
