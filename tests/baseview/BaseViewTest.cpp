/*
 * Exercises CKxBaseView inside a started application: unit conversion, painting, selection and
 * dragging, key and answer routing, tab layout, line tools, printing and image files. The fixture
 * starts the app, opens a page from a template and answers modal windows through a hook. Tests put
 * PaintedObject instances in the view, send window messages and then read the view's state, the
 * shared call log, the recording frame or the recorded drawing. Mouse positions are pixels while
 * object rectangles are hundredths of an inch, so at 96 dpi 144 pixels are 150 units.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baseview/CKxBaseView.h"
#include "baseview/ViewTabStrip.h"
#include "chart/core/CCutBase.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/LinePropertyRecord.h"
#include "chart/core/PageHistoryEntry.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/LineToolRegistry.h"
#include "chart/kline/CChartDC.h"
#include "comm/PacketTypes.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "formula/DragDataRecord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CPropertySheet.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/core/CArchive.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/MemorySurface.h"
#include "tests/support/ui/PdfPages.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/CLineStatPage.h"
#include "widgets/CLineStylePage.h"
#include "widgets/CZelPrintWnd.h"
#include "widgets/PrintLayout.h"

namespace {

// Plain numbers rather than RGB calls; black and white read the same in either byte order.
constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 0xFFFFFF;

// What the chart objects were asked, in order.
std::vector<std::string>& Calls() {
    // The log lives as long as the process, so the fixture clears it around start-up and tests
    // that look at it twice clear it in between.
    static std::vector<std::string> calls;
    return calls;
}

// A chart object filling its rectangle with its colour; it takes the keys
// it is given and may leave the view when an answer reaches it.
class PaintedObject : public CKxDrawObj {
public:
    // Shown at once and given the sizable and movable styles, which the dragging tests rely on; a
    // test needs no set-up beyond the rectangle and the colour.
    PaintedObject(std::string name, const RECT& rect, COLORREF colour) : CKxDrawObj(rect), name_(std::move(name)),
                                                                         colour_(colour) {
        Show(TRUE, nullptr);
        AddStyle(CKxBaseView::kObjectSizable | CKxBaseView::kObjectMovable);
    }

    CRect GetUpdateRect() const override { return GetPosRect(); }
    // The update rectangle is ignored and the whole object is painted each time, so a pixel check
    // does not depend on what was invalid.
    void Draw(CDC* dc, const RECT&) override {
        CRect rect = GetPosRect();
        if (darkScheme) return DrawAsDarkScheme(dc, rect);
        dc->FillSolidRect(&rect, colour_);
    }
    // Logs the call, keeps the packet from byte 0 on, and may then take itself out of the view
    // while the view is still handing the answer round. RemoveObject does not delete it: the test
    // that sets leaveOnAnswer still holds the object and has to free it.
    void OnAnswer(const PacketReader& answer, CKxView* view) override {
        Calls().push_back(name_ + " answer");
        answers.emplace_back(answer.BytesFrom(0));
        if (leaveOnAnswer) view->RemoveObject(this);
    }
    // Returning 1 tells the view that the key was taken and ends the round. takenKey starts at 0,
    // so by default an object logs a key and passes it on.
    int OnCursorKey(UINT key, int, int, CKxView*) override {
        Calls().push_back(name_ + " key " + std::to_string(key));
        return key == takenKey ? 1 : 0;
    }
    // With ownDrag set each hit reports kSelfRunDrag, wherever the pointer is; otherwise the base
    // class works out the handle, such as 5 for the bottom-right corner.
    int HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) override {
        return ownDrag ? CKxBaseView::kSelfRunDrag : CKxDrawObj::HitTestHandle(x, y, view, pressed, flags);
    }
    // The handle number goes into the log, so a test can tell which part of the object was hit.
    void EditProperties(int handle, CKxView*) override { Calls().push_back(name_ + " edit " + std::to_string(handle)); }

    // Counts into the test's own variable, which must outlive the object; a null pointer means
    // that nobody counts.
    ~PaintedObject() override {
        if (destroyed != nullptr) ++*destroyed;
    }

    std::vector<std::string> answers;
    // Paints as a chart of the dark scheme does: a black fill, a white
    // frame over a black brush and white text, through the plain CDC calls.
    bool darkScheme = false;
    bool leaveOnAnswer = false;
    // The object runs its drags itself.
    bool ownDrag = false;
    // Several objects may share one counter, as the test of freeing does.
    int* destroyed = nullptr;
    UINT takenKey = 0;

private:
    static void DrawAsDarkScheme(CDC* dc, const CRect& rect) {
        // Each call here leaves one kind of record for the printing test: solid fill, outlined
        // rectangle, brush fill and text. The frame is inset by 1 and the brush fill is a 2 by 2
        // square inside it, so both stay within the object.
        dc->FillSolidRect(&rect, kBlack);
        CPen white(PS_SOLID, 1, kWhite);
        CBrush black(kBlack);
        CPen* previousPen = dc->SelectObject(&white);
        CBrush* previousBrush = dc->SelectObject(&black);
        dc->Rectangle(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
        dc->FillRect(CRect(rect.left + 2, rect.top + 2, rect.left + 4, rect.top + 4), &black);
        dc->SetTextColor(kWhite);
        dc->TextOut(rect.left + 4, rect.top + 4, CString("MA5"));
        // The previous brush and pen go back before the local ones are destroyed, because a GDI
        // object must not be deleted while a device context still has it selected.
        dc->SelectObject(previousBrush);
        dc->SelectObject(previousPen);
    }

    std::string name_;
    COLORREF colour_;
};

// A strip of tabs: a plain child window with a tab count.
class TestTabStrip : public ViewTabStrip {
public:
    // The windows are children of the view, so the view must already have its window. Their 10 by
    // 10 size is a placeholder until LayoutTabStrip places them.
    TestTabStrip(CWnd* view, int tabs, bool companion) : tabs_(tabs) {
        strip_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), view, 1);
        if (companion) companion_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), view, 2);
    }
    CWnd* StripWindow() override { return &strip_; }
    // The height of the whole tab row. A strip with a companion at the bottom shares it, 12 pixels
    // each.
    int RowHeight() override { return 24; }
    int TabCount() override { return tabs_; }
    // A companion that was never created has no handle, and null then tells the view that the
    // strip stands alone.
    CWnd* CompanionWindow() override { return companion_.m_hWnd ? &companion_ : nullptr; }

private:
    CWnd strip_;
    CWnd companion_;
    int tabs_;
};

}  // namespace

// The view under test; it can be put in pan mode and given a current
// region and a page stock.
class CTestBaseView : public CKxBaseView {
    DECLARE_DYNCREATE(CTestBaseView)
public:
    // Answers for the pan style alone, and just while panMode is set; a query for other style bits
    // gets FALSE.
    BOOL RegionHasStyle(DWORD bits) override { return panMode && (bits & CCutBase::kStylePan) != 0; }
    // The view does not own the region or the stock returned below; the test that sets them keeps
    // them alive.
    CKxDrawObj* GetCurrentRegion() override { return region; }
    CStockInfo* GetPageStockInfo() override { return stock; }
    // Opens the base class's flag to the tests.
    BOOL ClickEnabled() const { return m_bClickEnabled; }

    bool panMode = false;
    CKxDrawObj* region = nullptr;
    CStockInfo* stock = nullptr;
};
IMPLEMENT_DYNCREATE(CTestBaseView, CKxBaseView)

// The main-menu page, known by its class name.
class CViewMenuPage : public CKxBaseView {
    DECLARE_DYNCREATE(CViewMenuPage)
};
IMPLEMENT_DYNCREATE(CViewMenuPage, CKxBaseView)
REGISTER_CLASS_ROLE(CViewMenuPage, ClassRole::kMenuPageView);

// A page frame that records the keys it is handed.
class CKeyRecordingFrame : public CChildFrame {
    DECLARE_DYNCREATE(CKeyRecordingFrame)
public:
    // The defaulted comparison lets a whole vector of keys be checked at once, parameters
    // included.
    struct Key {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    std::vector<WPARAM> commands;

protected:
    // Commands and the two key messages are recorded and swallowed, so a test sees what the view
    // passed on without the frame acting on it. Other messages keep their normal handling, which
    // the frame needs to be created, sized and closed.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.push_back(wParam);
            return 0;
        }
        if (message == WM_CHAR || message == WM_KEYDOWN) {
            keys.push_back({message, wParam, lParam});
            return 0;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CKeyRecordingFrame, CChildFrame)

namespace {

class TestApp : public COrielApp {
protected:
    // Replaced by nothing, so the test's start-up does not run COrielApp's own version.
    void EndOtherCopies() override {}
};

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
// The lParam the frame is expected to receive with a key from the view. The tests send 0, so
// finding this value shows that the view passed the key on with a parameter of its own.
constexpr LPARAM kFrameKeyParam = static_cast<LPARAM>(0xFFFF0000u);

// A page with a base view in a child frame of the main frame, the view
// 480 x 360 pixels (500 x 375 logical units).
class BaseViewTest : public testsupport::UiTest {
protected:
    // The order matters: the modal hook is in place before the application starts, so a box opened
    // during start-up is answered too, and the application runs before the template opens a page
    // in its main frame. The log is cleared first because earlier tests share it.
    void SetUp() override {
        UiTest::SetUp();
        Calls().clear();
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // A message box is noted and then falls through to the IDCANCEL answer below. The
            // print dialog gets IDOK so that printing goes ahead, and a popup menu returns the
            // command the test has chosen.
            if (request.kind == plat::ModalKind::MessageBox) boxes_.push_back(request.text);
            if (request.kind == plat::ModalKind::PrintDialog) return IDOK;
            if (request.kind != plat::ModalKind::PopupMenu) return IDCANCEL;
            ShownMenu shown{request.owner, request.point, {}};
            CMenu* menu = CMenu::FromHandle(request.menu);
            for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
                // emplace_back adds an empty text and GetMenuString fills it in place. A separator
                // has no text, so it stays in the list as an empty string and the order of the
                // groups can be checked.
                menu->GetMenuString(i, shown.items.emplace_back(), MF_BYPOSITION);
            }
            menus_.push_back(shown);
            return menuChoice_;
        });
        AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
        ASSERT_TRUE(app_.InitInstance());
        // viewClass_ is read here, so a derived fixture has to set it before SetUp runs.
        template_ = std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc),
                                                          RUNTIME_CLASS(CKeyRecordingFrame), viewClass_);
        frame_ = OpenPage();
        ASSERT_NE(frame_, nullptr);
        view_ = dynamic_cast<CKxBaseView*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
        // Client pixels: the view's size in its frame.
        view_->MoveWindow(0, 0, 480, 360);
        // An inactive view ignores the mouse, so the click and drag tests would fail for the wrong
        // reason without this.
        ASSERT_TRUE(view_->IsViewActive());
        Pump();
        Calls().clear();
    }
    void TearDown() override {
        // The hook's lambda holds a pointer to the fixture, so it goes before the rest is taken
        // down.
        hook_.reset();
        UiTest::TearDown();
    }

    // A page of the template in a new frame.
    CKeyRecordingFrame* OpenPage() {
        CDocument* document = template_->CreateNewDocument();
        PageEntry entry;
        entry.pageType = kPageTypeReport;
        auto* frame = static_cast<CKeyRecordingFrame*>(template_->CreateNewFrame(document, nullptr, &entry));
        // The initial update with TRUE makes the frame visible and lets its view become the active
        // one. If no frame could be made it is skipped and the caller gets null.
        if (frame != nullptr) template_->InitialUpdateFrame(frame, document, TRUE);
        return frame;
    }
    // An object of the view at a logical rectangle.
    PaintedObject* Add(const std::string& name, const RECT& rect, COLORREF colour = kRed) {
        auto* object = new PaintedObject(name, rect, colour);
        // From here on the view frees the object when it goes. A test must not delete it unless
        // the object has left the view.
        view_->AddObject(object);
        return object;
    }
    HWND View() const { return view_->m_hWnd; }
    // The cast is unchecked and holds just for fixtures that keep the default viewClass_;
    // MenuPageTest opens a CViewMenuPage, so this must not be called there.
    CTestBaseView* TestView() const { return static_cast<CTestBaseView*>(view_); }
    std::vector<CKxBase*> Selection() const { return view_->GetSelection(); }

    testsupport::FakeProcessControl processes_;
    std::optional<plat::ModalHook::Scope> hook_;
    // The popup menus shown: owner, screen point and item texts.
    struct ShownMenu {
        HWND owner;
        POINT point;
        std::vector<CString> items;
    };
    std::vector<ShownMenu> menus_;
    std::vector<CString> boxes_;
    // The command picked from the next popup menu, 0 for none.
    INT_PTR menuChoice_ = 0;
    CRuntimeClass* viewClass_ = RUNTIME_CLASS(CTestBaseView);
    TestApp app_;
    std::unique_ptr<CKxMultiDocTemplate> template_;
    CKeyRecordingFrame* frame_ = nullptr;
    CKxBaseView* view_ = nullptr;
};

// A line whose record is its rectangle.
class RectLine : public CDrawLineTool {
public:
    using CDrawLineTool::CDrawLineTool;
    // Loading reads the four sides in the order storing writes them. Changing one branch without
    // the other would bring lines back with their sides mixed up.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_rect.left << m_rect.top << m_rect.right << m_rect.bottom;
        } else {
            ar >> m_rect.left >> m_rect.top >> m_rect.right >> m_rect.bottom;
        }
    }
    // The tests look at a line's rectangle and its record, so it has no segment to hit and draws
    // nothing.
    PixelSegment GetSegment(int) const override { return {}; }
    void DrawShape(CDC*) override {}
};

// The current region holds a main figure with segments; the page shows
// stock 600000.
class BaseViewLineTest : public BaseViewTest {
protected:
    void SetUp() override {
        BaseViewTest::SetUp();
        // The maker stands in for the segment tool: lines of this type become RectLine objects,
        // whose record is known. A lambda without captures is used, so the figure has to come in
        // as the owner argument.
        RegisterLineToolMaker(kSegment, [](int, const RECT& rect, CKxMinuteFigure* owner) -> CDrawLineTool* {
            return new RectLine(rect, owner);
        });
        // The id marks the figure as the region's main figure, the one that keeps the user's lines
        // in these tests.
        figure_.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth);
        region_.m_arrChildren.push_back(&figure_);
        stock_.code.marketType = 0x1000;
        stock_.code.SetCode("600000");
        TestView()->region = &region_;
        TestView()->stock = &stock_;
    }
    void TearDown() override {
        // figure_ is a member, declared after region_ and therefore destroyed before it. Taking it
        // out of the list keeps region_ from ending with a pointer to a dead child.
        region_.m_arrChildren.clear();
        // The registration is not tied to the fixture, so it is withdrawn by hand and later tests
        // do not get RectLine.
        RegisterLineToolMaker(kSegment, nullptr);
        BaseViewTest::TearDown();
    }
    CDrawLineTool* AddLine(int left, const CStockInfo* stock) {
        CDrawLineTool* line = figure_.CreateLineTool(kSegment, CRect(left, 10, left + 50, 60));
        line->SetLineType(kSegment);
        line->SetStockInfo(stock);
        figure_.AddUserLine(line);
        return line;
    }
    // Empty when the file cannot be read, so the result itself says whether a stock has a drawings
    // file.
    static std::optional<std::string> DrawingsOf(const char* code) {
        return plat::ReadFileContents((GetAppPath(kPathSaveDrawInfo) + code + ".dawline").str());
    }

    static constexpr int kSegment = 30084;
    CKxDrawObj region_;
    CKxMinuteFigure figure_;
    CStockInfo stock_;
};

class MenuPageTest : public BaseViewTest {
protected:
    // Set in the constructor because SetUp of the base fixture builds the page template from
    // viewClass_, and the constructor runs first.
    MenuPageTest() { viewClass_ = RUNTIME_CLASS(CViewMenuPage); }
};

TEST_F(BaseViewTest, ConvertsHundredthsOfAnInchToPixelsAndBack) {
    // 250 hundredths of an inch at 96 dpi are 250 * 96 / 100 = 240 pixels, and 100 are 96. Both
    // divide evenly, so the way back gives the same point.
    CPoint point(250, 100);
    view_->LPtoDP(&point);
    EXPECT_EQ(point, CPoint(240, 96));
    view_->DPtoLP(&point);
    EXPECT_EQ(point, CPoint(250, 100));
    // Rectangles in device units come out normalised.
    CRect rect(200, 100, 100, 50);
    // The rectangle starts with left and right, and top and bottom, swapped: 200 and 100 become
    // 192 and 96, and come back in rising order.
    view_->LPtoDP(&rect);
    EXPECT_EQ(rect, CRect(96, 48, 192, 96));
    CRect content;
    view_->GetViewRect(&content);
    EXPECT_EQ(content, CRect(0, 0, 500, 375));
}

TEST_F(BaseViewTest, PaintsTheObjectsInListOrderThroughOneBlitOfTheBackBuffer) {
    // In pixels the two objects span 96 to 288 and 192 to 384. So x = 100 lies in the first alone,
    // 200 in both, 380 in the second alone, and 90 just left of the first.
    Add("low", {100, 100, 300, 200}, kRed);
    Add("high", {200, 100, 400, 200}, kBlue);
    auto dc = PaintRecorded(View());
    // The objects drew into the back buffer: the target only sees the blit.
    EXPECT_TRUE(dc->RecordsOf(plat::DrawOp::SolidRect).empty());
    ASSERT_EQ(dc->RecordsOf(plat::DrawOp::Blit).size(), 1u);
    EXPECT_EQ(dc->RecordsOf(plat::DrawOp::Blit)[0].rop, static_cast<DWORD>(SRCCOPY));
    EXPECT_EQ(dc->GetPixel(100, 120), kRed);
    // Where they overlap the later one lies on top.
    EXPECT_EQ(dc->GetPixel(200, 120), kBlue);
    EXPECT_EQ(dc->GetPixel(380, 120), kBlue);
    EXPECT_NE(dc->GetPixel(90, 120), kRed);
}

TEST_F(BaseViewTest, AnswersFromTheFrameReachEveryObjectInOrderEvenWhenOneLeaves) {
    // A push: every push belongs to the latest request.
    const std::string packet = testsupport::AnswerPackets::Answer(kPacketCodeList, std::string(12, 'a'));
    CommEvent event;
    event.connection = 0x51;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    // The answer is sent to the main frame rather than to the view, so the test also covers the
    // way from the main frame down to the page's view.
    auto feed = [&] {
        static_cast<CMainFrame*>(app_.m_pMainWnd)->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    };
    // No objects: nothing happens.
    EXPECT_EQ(view_->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event)), 0);

    PaintedObject* first = Add("first", {0, 0, 10, 10});
    PaintedObject* leaving = Add("leaving", {0, 0, 10, 10});
    PaintedObject* last = Add("last", {0, 0, 10, 10});
    leaving->leaveOnAnswer = true;
    feed();
    // The middle object removes itself during the round. If the view walked its live list by
    // position, the last object would move up and be skipped.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first answer", "leaving answer", "last answer"}));
    EXPECT_EQ(first->answers, std::vector<std::string>{packet});
    EXPECT_EQ(last->answers, first->answers);
    Calls().clear();
    feed();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first answer", "last answer"}));
    // The object took itself out of the view's list, so the view no longer frees it.
    delete leaving;
}

TEST_F(BaseViewTest, ClicksSelectObjectsAndShiftAddsToTheSelection) {
    PaintedObject* left = Add("left", {100, 100, 200, 200});
    PaintedObject* right = Add("right", {300, 100, 400, 200});
    // Pixel 144 is 150 units, the middle of the left object; 336 further down is 350, the middle
    // of the right one.
    Click(View(), {144, 144});
    EXPECT_EQ(Selection(), (std::vector<CKxBase*>{left}));
    EXPECT_EQ(view_->GetDragMode(), CKxBaseView::kDragMove);

    // Sent by hand because the Shift state travels in the message's wParam; the selection keeps
    // the order in which the objects were clicked.
    SendMessage(View(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(336, 144));
    SendMessage(View(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(336, 144));
    EXPECT_EQ(Selection(), (std::vector<CKxBase*>{left, right}));

    // Empty space without Shift empties the selection and starts a band.
    Click(View(), {20, 300});
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(view_->GetDragMode(), CKxBaseView::kDragBand);
}

TEST_F(BaseViewTest, ARubberBandSelectsEveryObjectItMeets) {
    PaintedObject* left = Add("left", {100, 100, 200, 200});
    Add("far", {400, 300, 450, 350});
    PaintedObject* near = Add("near", {230, 100, 280, 200});
    // The band ends off the objects (a pointer over one would select it).
    Drag(View(), {20, 20}, {280, 110});
    EXPECT_EQ(Selection(), (std::vector<CKxBase*>{left, near}));
    // The release must give the mouse back, or later input would still go to this view.
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(BaseViewTest, DraggingMovesTheObjectAndAHandleResizesIt) {
    PaintedObject* object = Add("box", {100, 100, 200, 200});
    // Inside: the whole object moves by the drag.
    Drag(View(), {144, 144}, {168, 192});
    EXPECT_EQ(object->GetPosRect(), CRect(125, 150, 225, 250));
    // Inside the bottom-right handle (225, 250 logical = 216, 240 pixels).
    Drag(View(), {214, 238}, {240, 264});
    EXPECT_EQ(object->GetPosRect(), CRect(125, 150, 250, 275));
    // The bottom-right handle. The code is still readable after the release.
    EXPECT_EQ(view_->GetHitCode(), 5);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(BaseViewTest, HoveringSelectsAnObjectOnlyWhileNothingIsSelected) {
    PaintedObject* left = Add("left", {100, 100, 200, 200});
    Add("right", {300, 100, 400, 200});
    Move(View(), {144, 144});
    EXPECT_EQ(Selection(), (std::vector<CKxBase*>{left}));
    // The pointer is now over the right object, but the left one is still selected, so hovering
    // changes nothing.
    Move(View(), {336, 144});
    EXPECT_EQ(Selection(), (std::vector<CKxBase*>{left}));
}

TEST_F(BaseViewTest, PanModeTakesNoCaptureStartsNoBandAndShowsThePanCursor) {
    TestView()->panMode = true;
    // Loaded with the same call and id for comparison, as the test checks the cursor by its
    // handle.
    const HCURSOR pan = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(CKxBaseView::kPanCursor));
    Press(View(), {20, 20});
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(GetCursor(), pan);
    // The band is never tracked: releasing past an object selects nothing.
    PaintedObject* object = Add("box", {100, 100, 200, 200});
    // The release at 240 pixels is 250 units, past the object's far corner at 200. A band from the
    // press at 20, 20 would have enclosed the object and selected it.
    SendMessage(View(), WM_LBUTTONUP, 0, MAKELPARAM(240, 240));
    EXPECT_EQ(GetCursor(), pan);
    EXPECT_FALSE(view_->IsSelected(object));
}

TEST_F(BaseViewTest, ToolCursorsAndTheToolEndingWithTheRelease) {
    auto cursor = [](UINT id) { return LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); };
    const HCURSOR unchanged = LoadCursor(HINSTANCE(), IDC_ARROW);
    struct Case {
        int tool;
        BOOL handled;
        HCURSOR cursor;
    };
    // Tools 1, 2 and 4 report the cursor as handled without setting one. The others report FALSE;
    // of them 3 and the range 30082 to 30098 set a cursor, 30098 being the text tool. 30081 and
    // 30099 are the neighbours just outside that range.
    const Case cases[] = {{1, TRUE, unchanged},
                          {2, TRUE, unchanged},
                          {4, TRUE, unchanged},
                          {3, FALSE, cursor(CKxBaseView::kModeCursor)},
                          {30082, FALSE, cursor(CKxBaseView::kLineToolCursor)},
                          {30097, FALSE, cursor(CKxBaseView::kLineToolCursor)},
                          {30098, FALSE, cursor(CKxBaseView::kTextToolCursor)},
                          {30081, FALSE, unchanged},
                          {30099, FALSE, unchanged},
                          {30100, FALSE, unchanged}};
    for (const Case& c : cases) {
        // Reset for each case, so a cursor left by the previous tool cannot pass for this one's.
        SetCursor(unchanged);
        view_->SetCurrentTool(c.tool);
        EXPECT_EQ(view_->SetToolCursor(0, 10, 10), c.handled) << c.tool;
        EXPECT_EQ(GetCursor(), c.cursor) << c.tool;
    }
    EXPECT_FALSE(TestView()->ClickEnabled());

    // 30090 lies inside the line tool range; one click, press and release, is enough to drop the
    // tool.
    view_->SetCurrentTool(30090);
    Click(View(), {20, 20});
    EXPECT_EQ(view_->GetCurrentTool(), 0);
}

TEST_F(BaseViewTest, DoubleClickEditsTheOneSelectedObjectOnly) {
    PaintedObject* left = Add("left", {100, 100, 200, 200});
    PaintedObject* right = Add("right", {300, 100, 400, 200});
    view_->SelectChartObject(left, FALSE);
    // 192 pixels are 200 units, the object's bottom-right corner, so the edit arrives with handle
    // 5.
    SendMessage(View(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(192, 192));
    EXPECT_EQ(Calls(), std::vector<std::string>{"left edit 5"});

    Calls().clear();
    view_->SelectChartObject(right, TRUE);
    // With two objects selected it is not clear which one to edit, so neither is asked even though
    // the pointer is inside the left one.
    SendMessage(View(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(144, 144));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BaseViewTest, KeysGoToTheSelectedObjectsFirstThenToAllElseToTheFrame) {
    PaintedObject* first = Add("first", {100, 100, 200, 200});
    PaintedObject* second = Add("second", {300, 100, 400, 200});
    // The second object is selected so that the order of asking differs from the order of the
    // list.
    view_->SelectChartObject(second, FALSE);
    first->takenKey = 'Z';
    SendMessage(View(), WM_CHAR, 'Z', 0);
    // The selected object is asked first and declines, then the list is walked from its start,
    // where the first object takes the key. That ends the round, so the frame gets nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second key 90", "first key 90"}));
    EXPECT_TRUE(frame_->keys.empty());

    // Lower case letters go straight to the frame, '+' nowhere; a key no
    // object takes reaches the frame too.
    Calls().clear();
    SendMessage(View(), WM_CHAR, 'a', 0);
    SendMessage(View(), WM_CHAR, '+', 0);
    SendMessage(View(), WM_CHAR, '!', 0);
    SendMessage(View(), WM_SYSKEYDOWN, VK_F10, 0);
    // A key that nobody takes reaches the selected object twice: once as the selection and again
    // in the walk through the list. 33 is '!' and 121 is VK_F10; 'a' and '+' leave no trace
    // because the objects are not asked about them.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second key 33", "first key 33", "second key 33", "second key 121",
                                                 "first key 121", "second key 121"}));
    using Key = CKeyRecordingFrame::Key;
    // F10 arrives at the view as a system key and is handed to the frame as an ordinary
    // WM_KEYDOWN.
    EXPECT_EQ(frame_->keys, (std::vector<Key>{{WM_CHAR, 'a', kFrameKeyParam},
                                              {WM_CHAR, '!', kFrameKeyParam},
                                              {WM_KEYDOWN, VK_F10, kFrameKeyParam}}));
}

TEST_F(BaseViewTest, AKeyNoObjectTakesGivesThePageViewTheFocusAndEnterClearsTheDragRecord) {
    // The focus is moved away first, otherwise finding it on the view afterwards would prove
    // nothing.
    SetFocus(frame_->m_hWnd);
    SendMessage(View(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(GetFocus(), View());
    EXPECT_EQ(frame_->GetActiveView(), view_);
    // The drag record is shared by the program, so it is filled here to see that Enter empties it.
    GetSharedDragData().SetName("600000");
    SendMessage(View(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(GetSharedDragData().IsEmpty());
}

TEST_F(BaseViewTest, RepaintingAnObjectInvalidatesItsPixelsWithRoomForHandlesInsideTheContent) {
    PaintedObject* object = Add("box", {100, 0, 200, 100});
    view_->SetViewFlags(viewflag::kTitleLine, FALSE);
    // Drops what is already waiting to be painted, so the update rectangle read below comes from
    // the selection alone.
    ValidateRect(View(), nullptr);
    view_->SelectChartObject(object, FALSE);
    CRect update;
    GetUpdateRect(View(), &update, FALSE);
    // 96..192 x 0..96, widened for the handles and by 4, the top kept
    // below the title line.
    EXPECT_EQ(update, CRect(96 - 8, 20, 192 + 9, 96 + 8));
    // A null object is accepted and still answers 1.
    EXPECT_EQ(view_->RepaintObject(nullptr), 1);
}

TEST_F(BaseViewTest, TheTabStripIsLaidOutAndKeptOutOfTheContent) {
    view_->SetViewFlags(viewflag::kShowTabs, FALSE);
    view_->ClearViewFlags(viewflag::kTabsTop, FALSE);
    auto single = std::make_unique<TestTabStrip>(view_, 1, false);
    // The view takes over the strip with the move, so the plain pointer is kept to look at its
    // windows afterwards.
    TestTabStrip* strip = single.get();
    view_->SetTabStrip(std::move(single));
    view_->LayoutTabStrip();
    // One tab: hidden, its row still kept out of the content.
    EXPECT_FALSE(strip->StripWindow()->IsWindowVisible());
    CRect content;
    view_->GetContentRect(&content);
    // The view is 360 pixels high and the row takes 24, which leaves 336.
    EXPECT_EQ(content, CRect(0, 0, 480, 336));

    auto paired = std::make_unique<TestTabStrip>(view_, 2, true);
    // The pointer has to follow to the new strip before the old one is replaced.
    strip = paired.get();
    view_->SetTabStrip(std::move(paired));
    view_->LayoutTabStrip();
    EXPECT_TRUE(strip->StripWindow()->IsWindowVisible());
    CRect placed;
    strip->StripWindow()->GetWindowRect(&placed);
    view_->ScreenToClient(&placed);
    // With a companion the 24 pixel row is split in halves: the companion gets 336 to 348 and the
    // tabs 348 to 360.
    EXPECT_EQ(placed, CRect(0, 348, 480, 360));
    strip->CompanionWindow()->GetWindowRect(&placed);
    view_->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 336, 480, 348));

    view_->SetViewFlags(viewflag::kTabsTop, FALSE);
    view_->LayoutTabStrip();
    strip->StripWindow()->GetWindowRect(&placed);
    view_->ScreenToClient(&placed);
    // At the top the tab window has the full row, 0 to 24, and the content starts below it at 24.
    EXPECT_EQ(placed, CRect(0, 0, 480, 24));
    view_->GetContentRect(&content);
    EXPECT_EQ(content, CRect(0, 24, 480, 360));

    // Without a strip the flag goes.
    view_->SetTabStrip(nullptr);
    view_->GetContentRect(&content);
    EXPECT_FALSE(view_->TestViewFlags(viewflag::kShowTabs));
}

TEST_F(BaseViewTest, AnInactiveViewIgnoresTheMouseAndTheWheelNeverScrollsIt) {
    PaintedObject* object = Add("box", {100, 100, 200, 200});
    // One notch of the wheel towards the user, sent while the view is still active, so the scroll
    // position stays at the origin for a reason other than inactivity.
    SendMessage(View(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(144, 144));
    EXPECT_EQ(view_->GetScrollPosition(), CPoint(0, 0));
    // The view is made inactive without closing or hiding anything, so the mouse messages still
    // arrive and have to be ignored by the view itself.
    view_->OnActivateView(FALSE, view_, view_);
    Click(View(), {144, 144});
    Move(View(), {150, 150});
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(object->GetPosRect(), CRect(100, 100, 200, 200));
}

TEST_F(BaseViewTest, ARightClickOutsideTheMainMenuPageShowsNoMenu) {
    Click(View(), {20, 20}, VK_RBUTTON);
    EXPECT_TRUE(menus_.empty());
}

TEST_F(MenuPageTest, ARightClickShowsTheGeneralMenuAtTheCursorOwnedByTheFrame) {
    // The frame as owner matters, because the chosen command runs in the window that owns the
    // menu.
    Click(View(), {30, 40}, VK_RBUTTON);
    ASSERT_EQ(menus_.size(), 1u);
    EXPECT_EQ(menus_[0].owner, frame_->m_hWnd);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(CPoint(menus_[0].point), CPoint(cursor));
    // The empty texts are the separators. A tab divides an item from the shortcut shown at its
    // right.
    EXPECT_EQ(menus_[0].items, (std::vector<CString>{"返回\tEsc", "", "连接到行情...", "断开连接", "", "连接到资讯...",
                                           "断开资讯连接", "", "公式管理\tCtrl+F", "", "退出"}));
}

TEST_F(MenuPageTest, TheCommandChosenFromTheGeneralMenuRunsInTheOwningFrame) {
    // menuChoice_ is still 0 here, as when a menu is closed without a choice, so no command may
    // reach the frame.
    Click(View(), {30, 40}, VK_RBUTTON);
    EXPECT_TRUE(frame_->commands.empty());
    menuChoice_ = 30004;
    Click(View(), {30, 40}, VK_RBUTTON);
    EXPECT_EQ(frame_->commands, std::vector<WPARAM>{30004});
}

TEST_F(BaseViewTest, ARectangleRepaintedInOneViewIsClippedAnewInAnother) {
    PaintedObject* here = Add("here", {100, 0, 200, 100});
    // A second page of the same template, so two views of the same class are open at once.
    CKeyRecordingFrame* otherFrame = OpenPage();
    ASSERT_NE(otherFrame, nullptr);
    auto* other = dynamic_cast<CKxBaseView*>(otherFrame->GetActiveView());
    ASSERT_NE(other, nullptr);
    auto* there = new PaintedObject("there", {100, 0, 200, 100}, kRed);
    other->AddObject(there);
    view_->SetViewFlags(viewflag::kTitleLine, FALSE);
    // Clips once against the first view's title line. If that limit were kept between calls, the
    // second view's rectangle would start at 20 instead of 0.
    view_->RepaintObject(here);
    // The new view has its first paint pending; clearing that leaves just the rectangle of the
    // repaint to be measured.
    ValidateRect(other->m_hWnd, nullptr);
    other->RepaintObject(there);
    CRect update;
    GetUpdateRect(other->m_hWnd, &update, FALSE);
    // 96..192 x 0..96 and 4 around, not below the first view's title line.
    EXPECT_EQ(update, CRect(92, 0, 196, 100));
}

TEST_F(BaseViewTest, AnObjectTheViewObjectOwnsIsFreedOnceWhenTheViewGoes) {
    int destroyed = 0;
    PaintedObject* owned = Add("owned", {0, 0, 10, 10});
    PaintedObject* listed = Add("listed", {0, 0, 10, 10});
    // Both count into one variable, so 2 means each was freed once; a second deletion through the
    // history entry would push it further.
    owned->destroyed = listed->destroyed = &destroyed;
    auto entry = std::make_unique<PageHistoryEntry>();
    // The same object is now known to the view twice, through its object list and through a
    // history entry marked as owning it.
    entry->object = owned;
    entry->owned = 1;
    view_->GetPageHistory().push_back(std::move(entry));
    frame_->DestroyWindow();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(BaseViewTest, ADragTheObjectRunsItselfTogglesTheDragFlagAndEndsWithTheRelease) {
    PaintedObject* object = Add("line", {100, 100, 200, 200});
    object->ownDrag = true;
    view_->SelectChartObject(object, FALSE);
    for (bool toggled : {true, false}) {
        // The release clears this flag, so it is set again for each round, while the toggle flag
        // keeps its state from one drag to the next: on after the first press, off after the
        // second.
        view_->SetViewFlags(viewflag::kObjectDrag, FALSE);
        SendMessage(View(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(144, 144));
        EXPECT_EQ(view_->GetDragMode(), CKxBaseView::kDragObject);
        EXPECT_EQ(view_->TestViewFlags(viewflag::kDragToggle), toggled);
        SendMessage(View(), WM_LBUTTONUP, 0, MAKELPARAM(144, 144));
        EXPECT_FALSE(view_->TestViewFlags(viewflag::kObjectDrag));
    }
}

TEST_F(BaseViewLineTest, AToolCommandPicksTheToolExceptInPanMode) {
    SendMessage(View(), WM_COMMAND, 30085, 0);
    EXPECT_EQ(view_->GetCurrentTool(), 30085);
    view_->SetCurrentTool(0);
    TestView()->panMode = true;
    // In pan mode the command shows a message box, which the hook records, and leaves the tool at
    // 0.
    SendMessage(View(), WM_COMMAND, 30085, 0);
    EXPECT_EQ(view_->GetCurrentTool(), 0);
    EXPECT_EQ(boxes_, std::vector<CString>{CString("在平移状态下不能画线!")});
}

TEST_F(BaseViewLineTest, DeleteAllKeepsOtherStocksLinesAndRewritesOnlyTheCurrentStocksFile) {
    auto other = std::make_unique<CStockInfo>();
    other->code.marketType = 0x1000;
    other->code.SetCode("600036");
    // Three cases: a line with no stock, one of the page's stock and one of another stock. The
    // command removes the first two.
    AddLine(10, nullptr);
    AddLine(20, &stock_);
    CDrawLineTool* kept = AddLine(30, other.get());
    SendMessage(View(), WM_COMMAND, 30102, 0);
    EXPECT_EQ(figure_.GetUserLines(), std::vector<CDrawLineTool*>{kept});
    ASSERT_TRUE(DrawingsOf("600000"));
    // Deleting the stock's lines still writes its file, which then has 20 bytes.
    EXPECT_EQ(DrawingsOf("600000")->size(), 20U);
    // The other stock's line stays in the figure, but no file is written for it.
    EXPECT_FALSE(DrawingsOf("600036"));

    // Save, then reload: the figure holds what the file holds.
    AddLine(40, &stock_);
    SendMessage(View(), WM_COMMAND, 30106, 0);
    // This line is added after the save, so the reload drops it. What remains is the other stock's
    // line and the one saved with left side 40, whose rectangle runs to 90.
    AddLine(50, &stock_);
    SendMessage(View(), WM_COMMAND, 30107, 0);
    ASSERT_EQ(figure_.GetUserLines().size(), 2U);
    EXPECT_EQ(figure_.GetUserLines()[1]->GetRect(), CRect(40, 10, 90, 60));
}

// The properties sheet "属性" of a line: the style page gets the pen, the
// level page the levels; OK writes back the pen and the positive levels
// in their order, stores them under the key and repaints the figure;
// Cancel changes nothing, so the sheet has no 应用 button.
TEST_F(BaseViewLineTest, TheLinePropertiesSheetWritesThePenAndTheLevelsBack) {
    CDrawLineTool* line = AddLine(10, &stock_);
    // The request hands the tool's own pen, as the tools do.
    LOGPEN& pen = const_cast<LOGPEN&>(line->GetPen());
    pen = LOGPEN{PS_DOT, {2, 0}, RGB(0, 0, 255)};
    CString key("trendline");
    // The remaining places of the twelve are 0, which stands for no level.
    std::array<double, 12> levels{0.5, 0.7, 0.25};
    LinePropertyRecord entries[] = {{kLinePropertyTool, line, 0},
                                    {kLinePropertyObject, &figure_, 0},
                                    {kLinePropertyPen, &pen, static_cast<int>(sizeof(LOGPEN))},
                                    {kLinePropertyKey, &key, 0},
                                    {kLinePropertyPercents, levels.data(), 0}};
    std::vector<LinePropertyRecord*> request;
    for (LinePropertyRecord& entry : entries) request.push_back(&entry);
    // The request is a list of pointers ended by null, so it needs no count. The entries stay in
    // their array and must outlive both calls.
    request.push_back(nullptr);
    INT_PTR answer = IDCANCEL;
    std::vector<std::string> seen;
    // Replaces the fixture's hook. emplace ends the old scope before it starts the new one, and
    // the lambda reads answer by reference, so the same hook first cancels and later confirms.
    hook_.emplace([&](const plat::ModalRequest& modal) -> std::optional<INT_PTR> {
        // A modal that is not the expected sheet of two pages is cancelled; then seen stays short
        // and the comparison below fails.
        auto* sheet = dynamic_cast<CPropertySheet*>(modal.object);
        if (sheet == nullptr || sheet->GetPageCount() != 2) return IDCANCEL;
        auto* style = dynamic_cast<CLineStylePage*>(sheet->GetPage(0));
        auto* stat = dynamic_cast<CLineStatPage*>(sheet->GetPage(1));
        if (style == nullptr || stat == nullptr) return IDCANCEL;
        EXPECT_NE(sheet->m_psh.dwFlags & PSH_NOAPPLYNOW, 0U) << "no 应用 that would never act";
        // Notes what the pages were given before anything is changed: PS_DOT is 2 and RGB(0, 0,
        // 255) is 16711680, because blue sits in the high byte.
        seen.push_back(std::to_string(style->m_pen.lopnStyle) + "," + std::to_string(style->m_pen.lopnColor) + "," +
                       std::to_string(style->m_bExtensionEnabled) + "," + std::to_string(stat->m_levels[1]));
        // The pages are edited on both runs, so the cancelled run shows that their values are not
        // copied back without OK.
        style->m_pen = LOGPEN{PS_SOLID, {3, 0}, RGB(255, 0, 0)};
        stat->m_levels = {0.5, 0, 0.25, -1};
        return answer;
    });
    EXPECT_EQ(view_->ShowLineProperties(request.data()), 0);
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 255)) << "Cancel changes nothing";
    EXPECT_EQ(levels[1], 0.7);
    answer = IDOK;
    view_->ShowLineProperties(request.data());
    // Both runs saw the same values, since the cancelled one left the pen and the levels as they
    // were.
    EXPECT_EQ(seen, (std::vector<std::string>(2, "2,16711680,0,0.700000")));
    EXPECT_EQ(pen.lopnWidth.x, 3);
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
    // Of 0.5, 0, 0.25 and -1 the positive ones close up to the front, and the places behind them
    // become 0, so the old 0.25 in third place is gone too.
    EXPECT_EQ(levels, (std::array<double, 12>{0.5, 0.25}));
    const CString file = GetAppPath(kPathSetting) + "JolenStar.ini";
    EXPECT_EQ(IniGetString("trendline", "Percent", "", file), CString("0.500000;0.250000;"));
    EXPECT_EQ(IniGetString("trendline", "PenWidth", "", file), CString("3"));
}

// The file is named after the header's title, and the user is told where
// it went.
TEST_F(BaseViewTest, PrintingMakesOnePageUnderTheWindowTitleOrTheLayoutsTitleWithTheFooter) {
    Add("box", {100, 100, 200, 200});
    frame_->GetActiveDocument()->SetTitle("打印测试");
    // Page frames keep no text: the nearest title is the main window's.
    CString windowTitle;
    AfxGetMainWnd()->GetWindowText(windowTitle);
    ASSERT_FALSE(windowTitle.IsEmpty());
    for (const CString& layoutTitle : {CString(), CString("日报标题")}) {
        GetDrawSettings()->title = layoutTitle;
        // Each round must find just its own message about the file.
        boxes_.clear();
        SendMessage(View(), WM_COMMAND, ID_FILE_PRINT, 0);
        // The layout's title wins when there is one; the window title is the fallback.
        const CString& header = layoutTitle.IsEmpty() ? windowTitle : layoutTitle;
        const CString file = "C:\\JolenStar\\Print\\" + header + ".pdf";
        testsupport::PdfPages pdf(file.str());
        ASSERT_EQ(pdf.Count(), 1) << header.str();
        const std::string text = pdf.Text(0);
        EXPECT_NE(text.find(header.str()), std::string::npos) << header.str();
        EXPECT_NE(text.find("第 1 页,共 1 页"), std::string::npos);
        // The host path is UTF-8 while the program's texts are GBK, so it is converted before it
        // is compared with the message.
        const std::string place = plat::Utf8ToGbk(plat::HostPath(file.str()).string());
        EXPECT_EQ(boxes_, std::vector<CString>{CString(("已打印到文件：\n" + place).c_str())});
    }
    // The draw settings are shared by the program and would carry the title into later tests.
    GetDrawSettings()->title.Empty();
}

// A page wider than the paper is scaled onto it whole: the objects at its
// left and right edges both print, the right one near the paper's right
// edge, the footer still at the foot of the page.
TEST_F(BaseViewTest, APageWiderThanThePaperPrintsWholeScaledToIt) {
    // 1536 pixels are 1600 units, so the right object ends exactly at the edge of the page.
    view_->MoveWindow(0, 0, 1536, 480);
    Add("left", {0, 100, 100, 200}, kBlue);
    Add("right", {1500, 100, 1600, 200}, kBlue);
    GetDrawSettings()->title = "宽页";
    SendMessage(View(), WM_COMMAND, ID_FILE_PRINT, 0);
    // Put back before the first check that can end the test early.
    GetDrawSettings()->title.Empty();
    testsupport::PdfPages pdf("C:\\JolenStar\\Print\\宽页.pdf");
    ASSERT_EQ(pdf.Count(), 1);
    const testsupport::PdfPages::Picture page = pdf.Draw(0, 20);
    const int w = page.width;
    const int h = page.height;
    // The top third of the paper, cut in tenths across.
    const auto ink = [&](int fromTenth, int toTenth) {
        // Reaches from a twentieth of the height down to a third, which leaves out the very top of
        // the paper and the foot.
        return page.Ink(RECT{w * fromTenth / 10, h / 20, w * toTenth / 10, h / 3});
    };
    EXPECT_GT(ink(0, 2), 0) << "the left object";
    EXPECT_GT(ink(8, 10), 0) << "the right object";
    EXPECT_NE(pdf.Text(0).find("第 1 页,共 1 页"), std::string::npos);
}

// A chart of the dark scheme comes out on white paper: its black fills and
// brushes are white there, its white lines and text black.
TEST_F(BaseViewTest, PrintingTurnsTheDarkSchemesWhiteInkAndBlackFillsForPaper) {
    // The program makes the print pen and brush as its first page frame starts.
    CChartDC::CreatePrintObjects();
    Add("chart", {100, 100, 300, 300})->darkScheme = true;
    plat::RecordingDC printer(800, 1100);
    // Marks the recording context as a printer; it keeps the drawing calls, so colours can be
    // checked call by call.
    printer.m_bPrinting = TRUE;
    CPrintInfo info;
    info.m_rectDraw.SetRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
    view_->OnPrint(&printer, &info);

    const auto frames = printer.RecordsOf(plat::DrawOp::Rectangle);
    // The object's frame is the one outlined rectangle on the page, so its pen and brush can be
    // read without searching.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pen.lopnColor, kBlack);
    EXPECT_EQ(frames[0].brush.lbColor, kWhite);
    const auto fills = printer.RecordsOf(plat::DrawOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().brush.lbColor, kWhite);
    // The dark scheme's background fill is a black solid fill, and none may be left on paper.
    for (const plat::DrawRecord& solid : printer.RecordsOf(plat::DrawOp::SolidRect)) EXPECT_NE(solid.color, kBlack);
    // Without this flag the loop would pass when the label was not printed at all.
    bool labelled = false;
    for (const plat::DrawRecord& text : printer.RecordsOf(plat::DrawOp::Text)) {
        if (text.text != "MA5") continue;
        labelled = true;
        EXPECT_EQ(text.color, kBlack);
    }
    EXPECT_TRUE(labelled);
}

// The margins move the page right; the header's and the footer's right
// ends move with them but stay on the paper, with the date and time.
TEST_F(BaseViewTest, AWideLeftMarginKeepsTheHeaderAndTheFooterOnThePaper) {
    // No margin and a wide one, so the limit is checked both at rest and after the shift.
    for (const int left : {0, 150}) {
        GetDrawSettings()->leftMargin = left;
        plat::RecordingDC printer(800, 1100);
        printer.m_bPrinting = TRUE;
        const int paperWidth = printer.GetDeviceCaps(HORZRES);
        CPrintInfo info;
        info.m_rectDraw.SetRect(0, 0, paperWidth, printer.GetDeviceCaps(VERTRES));
        view_->OnPrint(&printer, &info);
        int rightmost = 0;
        bool dated = false;
        for (const plat::DrawRecord& text : printer.RecordsOf(plat::DrawOp::Text)) {
            // A slash in some text is taken as the sign that the date was printed.
            dated = dated || text.text.find('/') != std::string::npos;
            rightmost = std::max(rightmost, static_cast<int>(text.rect.right));
        }
        for (const plat::DrawRecord& line : printer.RecordsOf(plat::DrawOp::Line)) {
            // A line may be recorded in either direction, so the larger x of its two ends counts.
            rightmost = std::max(rightmost, static_cast<int>(std::max(line.points[0].x, line.points[1].x)));
        }
        EXPECT_TRUE(dated) << left;
        EXPECT_LE(rightmost, paperWidth) << left;
    }
    GetDrawSettings()->leftMargin = 0;
}

// A view painting through OnDraw onto a printer: the page at the screen
// scale of a 96-dpi printer (a third of its dots per inch), inverted and
// stretched twice, moved by the margins.
TEST_F(BaseViewTest, PaintingOnAPrinterInvertsThePageAndStretchesItTwice) {
    Add("box", {100, 100, 200, 200}, kBlue);
    testsupport::MemorySurface paper(400, 400);
    CDC& printer = *paper.Dc();
    // A colour that the page does not use, so a pixel still holding it was not painted.
    printer.FillSolidRect(0, 0, 400, 400, RGB(1, 2, 3));
    printer.m_bPrinting = TRUE;
    view_->OnDraw(&printer);
    const CPoint margin(GetDrawSettings()->leftMargin, GetDrawSettings()->topMargin);

    // 100 logical units are 32 pixels in the buffer, 64 on the printer.
    EXPECT_EQ(printer.GetPixel(margin + CPoint(96, 96)), RGB(255, 255, 55));
    // The place right of the box equals the empty corner, so the box is not stretched further than
    // twice.
    EXPECT_EQ(printer.GetPixel(margin + CPoint(130, 96)), printer.GetPixel(margin + CPoint(20, 20)));
    EXPECT_NE(printer.GetPixel(margin + CPoint(20, 20)), RGB(1, 2, 3));
}

// The preview's caption is the document's title before the application's.
TEST_F(BaseViewTest, APreviewIsCaptionedAndASecondOneBringsTheOpenOneUp) {
    frame_->GetActiveDocument()->SetTitle("预览页");
    SendMessage(View(), WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    CZelPrintWnd* preview = view_->GetPrintWnd();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(IsWindow(preview->m_hWnd));
    CString caption;
    preview->GetWindowText(caption);
    EXPECT_EQ(caption, CString("预览页 - ") + AfxGetApp()->m_pszAppName);
    // Hidden but not destroyed, so the second command has to find the open window and show it
    // again.
    preview->ShowWindow(SW_HIDE);
    SendMessage(View(), WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_EQ(view_->GetPrintWnd(), preview);
    EXPECT_TRUE(IsWindowVisible(preview->m_hWnd));
    preview->DestroyWindow();
    // Destroying the window also clears the view's pointer, so a later preview starts afresh.
    EXPECT_EQ(view_->GetPrintWnd(), nullptr);
}

TEST_F(BaseViewTest, SaveImageWritesTheContentAsABitmapFile) {
    Add("box", {100, 100, 200, 200}, kBlue);
    ASSERT_EQ(view_->SaveImage("C:\\JolenStar\\page.bmp", 0), 1);
    const std::optional<std::string> bytes = plat::ReadFileContents("C:\\JolenStar\\page.bmp");
    ASSERT_TRUE(bytes);
    // A bitmap file starts with a 14 byte file header and a 40 byte info header; more than 54
    // bytes means that there are pixels too.
    ASSERT_GT(bytes->size(), 54U);
    EXPECT_EQ(bytes->substr(0, 2), "BM");
    CRect content;
    view_->GetViewRect(&content);
    std::int32_t width = 0;
    // The width is at offset 18: 14 bytes of file header and the 4 byte size field of the info
    // header. It is copied because the buffer need not be aligned for a 32-bit read.
    std::memcpy(&width, bytes->data() + 18, 4);
    // The picture is as wide as the view rectangle in its own units, 500 for the 480 pixel view.
    EXPECT_EQ(width, content.Width());
}

}  // namespace
