/*
 * Checks tab strips by screen pixels, recorded drawing, hit tests and clicks. The coloured test
 * strip overrides getters through which the widget fetches its colours, border pen, images and
 * scroller offset; the same widget without overrides is expected to paint like the stock control.
 * Make builds a strip of the wanted class with numbered tabs and leaves its ownership with the
 * fixture, so the returned reference holds until the test ends. Drawing of a single tab is tested
 * apart from any window, by handing DrawTab a recording device context.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CZelDrawTabCtrl.h"
#include "widgets/CZelTabCtrl.h"

namespace widgetstest {
namespace {

constexpr COLORREF kStrip = RGB(0, 0, 96);
constexpr COLORREF kTab = RGB(64, 64, 64);
constexpr COLORREF kSelTab = RGB(200, 0, 0);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr COLORREF kSelText = RGB(255, 255, 0);
constexpr COLORREF kBorder = RGB(0, 200, 0);

// The information dialog's kind of strip: colours, a green border and
// the shared item images.
class CColouredTabs : public CZelDrawTabCtrl {
public:
    // The strip reads colours through these addresses, so they point to members that live as long
    // as the strip does.
    COLORREF* GetTextColor() override { return &text; }
    COLORREF* GetTabColor() override { return &tab; }
    COLORREF* GetBkColor() override { return &strip; }
    COLORREF* GetSelTextColor() override { return &selText; }
    COLORREF* GetSelTabColor() override { return &selTab; }
    void GetBorderPen(CPen* pPen) override { pPen->CreatePen(PS_SOLID, 1, kBorder); }
    // Null until a test fills the list, so strips without images take the path that draws text
    // alone.
    CImageList* GetImageList() override { return images.GetSafeHandle() ? &images : nullptr; }
    void GetScrollerOffset(POINT* pOffset) override { *pOffset = scrollerOffset; }

    COLORREF text = kText, tab = kTab, strip = kStrip, selText = kSelText, selTab = kSelTab;
    CImageList images;
    POINT scrollerOffset{0, 0};
};

class CPressCountingTabs : public CZelTabCtrl {
public:
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        ++presses;
        // The base call has to stay: it selects the pressed tab, which the test checks along with
        // the count.
        CZelTabCtrl::OnLButtonDown(nFlags, point);
    }
    int presses = 0;
};

class TabCtrlTest : public WidgetTest {
protected:
    // The default strip is 400 by 40 pixels, and the fixed sample points in the tests rely on
    // that.
    template <class Tabs>
    Tabs& Make(int tabs, RECT rect = {20, 20, 420, 60}) {
        auto strip = std::make_unique<Tabs>();
        strip->Create(WS_CHILD | WS_VISIBLE, rect, Owner(), 400);
        // The suffix is a single character counted up from '1', so a tenth tab gets ':' and not
        // 10. That does no harm where just the number and width of the tabs matter.
        for (int i = 0; i < tabs; ++i) strip->InsertItem(i, (std::string("页面") + char('1' + i)).c_str());
        // Taken before the move: the pointer changes hands, but the strip itself stays where it
        // is.
        Tabs& result = *strip;
        windows_.push_back(std::move(strip));
        Pump();
        return result;
    }
    CRect TabRect(CTabCtrl& strip, int index) const {
        CRect rect;
        strip.GetItemRect(index, &rect);
        return rect;
    }
    std::vector<std::unique_ptr<CWnd>> windows_;
};

TEST_F(TabCtrlTest, TheSelectedTabIsDrawnOverItsNeighboursWhateverItsIndex) {
    CColouredTabs& strip = Make<CColouredTabs>(3);
    EXPECT_TRUE(strip.GetStyle() & TCS_OWNERDRAWFIXED);
    // Trying each index tells drawing the selected tab last from plain index order, which would
    // look right for the last tab alone.
    for (int selected : {0, 1, 2}) {
        SCOPED_TRACE(selected);
        strip.SetCurSel(selected);
        strip.Invalidate();
        Pump();
        for (int index = 0; index < 3; ++index) {
            const CRect tab = TabRect(strip, index);
            EXPECT_EQ(ScreenPixel(strip, {tab.CenterPoint().x, tab.bottom - 3}), index == selected ? kSelTab : kTab);
        }
        // Where tabs 0 and 1 overlap near the top, the selected one shows.
        const CRect second = TabRect(strip, 1);
        const COLORREF overlap = ScreenPixel(strip, {second.left, 3});
        // With tab 0 or 1 selected, the shared pixel shows the selected colour. With tab 2
        // selected, both overlapping tabs are plain.
        EXPECT_EQ(overlap, selected == 2 ? kTab : kSelTab);
    }
    // The strip's ground and top border.
    const CRect last = TabRect(strip, 2);
    EXPECT_EQ(ScreenPixel(strip, {last.right + 30, 10}), kStrip);
    EXPECT_EQ(ScreenPixel(strip, {last.right + 30, 0}), kBorder);
}

TEST_F(TabCtrlTest, HitTestsFindTheTabUnderAPointAndAPressSelectsIt) {
    CColouredTabs& strip = Make<CColouredTabs>(3);
    for (int index : {0, 1, 2}) {
        // Only the point is given; the flags start at zero and are filled in by HitTest.
        TCHITTESTINFO hit{TabRect(strip, index).CenterPoint()};
        EXPECT_EQ(strip.HitTest(&hit), index);
        // TCHT_ONITEM combines several bits and a hit may set just one of them, hence the mask and
        // not an equality.
        EXPECT_TRUE(hit.flags & TCHT_ONITEM) << index;
    }
    TCHITTESTINFO beyond{{TabRect(strip, 2).right + 30, TabRect(strip, 2).CenterPoint().y}};
    EXPECT_EQ(strip.HitTest(&beyond), -1);
    EXPECT_EQ(beyond.flags, TCHT_NOWHERE);
    Click(strip, TabRect(strip, 2).CenterPoint());
    EXPECT_EQ(strip.GetCurSel(), 2);
}

TEST_F(TabCtrlTest, AStripWithoutTabsDrawsOnlyItsGroundAndTopLine) {
    CColouredTabs& strip = Make<CColouredTabs>(0);
    EXPECT_EQ(ScreenPixel(strip, {5, 10}), kStrip);
    EXPECT_EQ(ScreenPixel(strip, {200, 0}), kBorder);
    // Row 39 is the last of the 40 and stays black, so the ground does not reach the bottom edge.
    EXPECT_EQ(ScreenPixel(strip, {200, 39}), RGB(0, 0, 0));
}

TEST_F(TabCtrlTest, ATabShowsItsImageOnlyWhenTheListHoldsItAndCentresItsTextOverWhatIsLeft) {
    CColouredTabs& strip = Make<CColouredTabs>(1);
    ASSERT_TRUE(CreateResourceImageList(strip.images, 28601, 16, 0, RGB(0, 128, 128)));
    const int count = strip.images.GetImageCount();
    struct Case {
        int image;
        bool drawn;
    };
    // Image 3 is in the list, count is the first index past its end, and -1 stands for no image.
    for (const Case c : {Case{3, true}, Case{count, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.image);
        plat::RecordingDC dc(200, 40);
        // An array and not a literal, because pszText points to writable text.
        char text[] = "行情";
        TCITEM item;
        item.pszText = text;
        item.iImage = c.image;
        item.dwState = 0;
        RECT rect{20, 0, 120, 30};
        strip.DrawTab(&dc, &item, &rect);
        const auto images = dc.RecordsOf(plat::DrawOp::Image);
        const auto texts = dc.RecordsOf(plat::DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].color, kText);
        const int middle = (texts[0].rect.left + texts[0].rect.right) / 2;
        if (c.drawn) {
            ASSERT_EQ(images.size(), 1u);
            // The image starts 6 pixels inside the tab's left edge at 20.
            EXPECT_EQ(images[0].rect.left, 26);
            // The text gets what is right of the image: 26 + 16 = 42, up to 2 pixels past the
            // tab's right edge at 120. Its middle is 82.
            EXPECT_EQ(middle, (42 + 122) / 2);
        } else {
            EXPECT_TRUE(images.empty());
            // Without an image the text area begins at the tab's own left edge, so the middle
            // moves back to 71. An index outside the list must not reserve room.
            EXPECT_EQ(middle, (20 + 122) / 2);
        }
    }
    // A pressed tab writes in the selected colour and merges with the top.
    plat::RecordingDC dc(200, 40);
    char text[] = "行情";
    TCITEM item;
    item.pszText = text;
    item.dwState = TCIS_BUTTONPRESSED;
    RECT rect{20, 0, 120, 30};
    strip.DrawTab(&dc, &item, &rect);
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::Text)[0].color, kSelText);
    // Row 0 carries the selected colour, so no border line separates a pressed tab from the top.
    EXPECT_EQ(dc.GetPixel(60, 0), kSelTab);
}

TEST_F(TabCtrlTest, WithoutColoursTheStripPaintsAsAPlainTabControl) {
    CZelDrawTabCtrl& strip = Make<CZelDrawTabCtrl>(2);
    EXPECT_TRUE(strip.GetStyle() & TCS_OWNERDRAWFIXED);
    // The plain tab control asks its parent to draw owner-drawn tabs.
    ClearLog();
    // The log was emptied just before, so a WM_DRAWITEM found below comes from this repaint and
    // not from creating the strip.
    strip.Invalidate();
    Pump();
    EXPECT_FALSE(Messages(owner_, {WM_DRAWITEM}).empty());
}

TEST_F(TabCtrlTest, TheScrollerMovesInsideItsPlaceByTheOffsetAfterSizing) {
    // Twelve tabs do not fit into 180 pixels, which makes the control show its scroller.
    CColouredTabs& strip = Make<CColouredTabs>(12, {20, 20, 200, 60});
    // Set after the strip is built, so the first measurement precedes the resize that applies the
    // offset.
    strip.scrollerOffset = {-4, 0};
    HWND scroller;
    // The scroller is a child the control makes for itself, so it has to be found by its window
    // class.
    for (CWnd* child = strip.GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        char name[32] = {};
        GetClassName(child->m_hWnd, name, sizeof name);
        if (std::string(name) == UPDOWN_CLASS) scroller = child->m_hWnd;
    }
    ASSERT_TRUE(scroller);
    ASSERT_TRUE(IsWindowVisible(scroller));
    CRect before;
    GetWindowRect(scroller, &before);
    // The strip shrinks from 180 to 170 pixels; a real change of size is needed to have the
    // scroller placed again.
    strip.MoveWindow(20, 20, 170, 40);
    Pump();
    CRect after;
    GetWindowRect(scroller, &after);
    EXPECT_EQ(after.Width(), before.Width() - 16);
    EXPECT_EQ(after.Height(), before.Height() - 4);
    // The strip lost 10 pixels on the right, where the plain control puts
    // its scroller.
    EXPECT_EQ(after.left, before.left - 10 + 8 - 4 + 8);
}

TEST_F(TabCtrlTest, ThePlainStripErasesBlackAndPassesPressesToItsVirtualHandler) {
    CPressCountingTabs& strip = Make<CPressCountingTabs>(2);
    plat::RecordingDC dc(400, 40);
    // WM_ERASEBKGND carries the device context in wParam, so the erasing can be recorded without a
    // repaint.
    strip.SendMessage(WM_ERASEBKGND, static_cast<WPARAM>(dc.GetSafeHdc().value), 0);
    EXPECT_EQ(dc.GetPixel(100, 20), RGB(0, 0, 0));
    Click(strip, TabRect(strip, 1).CenterPoint());
    EXPECT_EQ(strip.presses, 1);
    EXPECT_EQ(strip.GetCurSel(), 1);
}

}  // namespace
}  // namespace widgetstest
