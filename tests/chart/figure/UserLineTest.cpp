/*
 * Tests the lines a user draws on a CKxMinuteFigure, from the press that creates one to its file
 * on disk. The fixture registers a recording line class for the tool kinds, so the figure's own
 * work can be checked apart from real drawing. The view supplies the pending tool, the last mouse
 * message and the current stock; the figure turns these into a current line and handle, and
 * forwards drags, keys and property edits to that line. Further tests cover saving and loading by
 * stock code, damaged files, binding anchors to bars by date, and conversion between pixels and
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/LineToolRegistry.h"
#include "foundation/AppPath.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/chart/core/ChartObjectFixture.h"

namespace charttest {
namespace {

// A line of any kind: its record is its rectangle and anchors, a handle
// sits on each end point (1 and 2), and it counts what the figure
// forwards to it.
KLineRecord DayBar(std::int32_t date) {
    // Fields other than the date are zero; the date is all that binding compares.
    KLineRecord bar{};
    bar.time = date;
    return bar;
}

// The static count of living objects lets a test tell a line that was destroyed from one that was
// only taken off the figure's list.
class TestLine : public CDrawLineTool {
public:
    TestLine(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner) { ++alive; }
    ~TestLine() override { --alive; }

    // Four 4-byte edges and two 8-byte doubles make a record of 32 bytes. The damaged-file test
    // computes an offset from that size, so a field added here moves it. Reading must follow the
    // order of writing; dates, period and the second anchor are not saved.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_rect.left << m_rect.top << m_rect.right << m_rect.bottom << m_anchors.x1 << m_anchors.y1;
        } else {
            ar >> m_rect.left >> m_rect.top >> m_rect.right >> m_rect.bottom >> m_anchors.x1 >> m_anchors.y1;
        }
    }
    int HitTestHandle(int x, int y, CKxView*, int, UINT) override {
        const CPoint point(x, y);
        if (point == m_rect.TopLeft()) return 1;
        return point == m_rect.BottomRight() ? 2 : 0;
    }
    void MoveHandle(int handle, int x, int y, CKxView*, UINT) override { moves.push_back({handle, CPoint(x, y)}); }
    void EditProperties(int handle, CKxView*) override { edits.push_back(handle); }
    // Adding 1000 keeps a forwarded key apart from the 0 and 1 the figure answers for keys it
    // handles itself.
    int OnCursorKey(UINT key, int, int, CKxView*) override { return static_cast<int>(key) + 1000; }
    // Stores x1 as it is at the moment of drawing, which shows that anchors are bound before the
    // line is drawn. An empty list means the line was skipped.
    void Draw(CDC*, const RECT&) override { drawnAt.push_back(m_anchors.x1); }
    PixelSegment GetSegment(int) const override { return {}; }
    void DrawShape(CDC*) override {}

    struct Move {
        int handle;
        CPoint point;
    };
    std::vector<Move> moves;
    std::vector<int> edits;
    std::vector<double> drawnAt;
    static inline int alive = 0;
};

// The kind is not passed on to the line, yet the tests read the right one from GetLineType, so it
// is set after the maker returns. The caller takes ownership of the new object.
CDrawLineTool* MakeTestLine(int, const RECT& rect, CKxMinuteFigure* owner) { return new TestLine(rect, owner); }

// Points 10 pixels apart from x = 0 over a 200 x 200 area; the bars
// user lines bind to are the test's.
class LineFigure : public CKxMinuteFigure {
public:
    // With no margins, the values 0 to 100 fill 200 pixels, so one unit is two pixels. Values grow
    // upwards: 100 is at y = 0, 50 at y = 100 and 0 at y = 200.
    LineFigure() : CKxMinuteFigure(CRect(0, 0, 200, 200), CRect()) {
        m_nPointCount = 20;
        for (int i = 0; i <= 20; ++i) m_arrPoints.push_back({10.0F * static_cast<float>(i), i});
        m_minValue.value = 0.0;
        m_maxValue.value = 100.0;
        m_pPainter->SetFlags(0);
        m_pPainter->SetMargins(0, 0, 0, 0);
        m_pPainter->SetDrawRect(CRect(0, 0, 200, 200));
    }
    // The span points into bars, so it is valid only until that vector is changed.
    std::span<const KLineRecord> GetLineBars(int* period) const override {
        *period = barPeriod;
        return bars;
    }
    std::vector<KLineRecord> bars;
    int barPeriod = 6;
};

class LineView : public RecordingView {
public:
    CStockInfo* GetPageStockInfo() override { return stock; }
    // Records the command instead of carrying it out, so a test can compare both the id and the
    // sender.
    int OnObjectCommand(UINT id, CKxBase* object) override {
        objectCommands.push_back({id, object});
        return 1;
    }
    // Not owned: the stock a test puts here must outlive the calls that use it.
    CStockInfo* stock = nullptr;
    std::vector<std::pair<UINT, CKxBase*>> objectCommands;
};

std::unique_ptr<CStockInfo> Stock(WORD market, const char* code) {
    auto stock = std::make_unique<CStockInfo>();
    stock->code.marketType = market;
    stock->code.SetCode(code);
    return stock;
}

TestLine* AsTest(CDrawLineTool* line) { return dynamic_cast<TestLine*>(line); }

class UserLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry outlives a single test, so TearDown sets the same range of kinds back to
        // null.
        for (int type = 30082; type <= 30100; ++type) RegisterLineToolMaker(type, MakeTestLine);
        // A figure saves and loads lines only under the main figure's id; without this call
        // LoadUserLines answers 0.
        figure.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth);
    }
    void TearDown() override {
        for (int type = 30082; type <= 30100; ++type) RegisterLineToolMaker(type, nullptr);
    }
    // A press on the figure with the view's pending tool.
    int Press(int tool, CPoint point) {
        // Tool 0 means that no tool is pending, so the press can only pick a line or a point.
        view.SetCurrentTool(tool);
        view.SetLastMouseMessage(WM_LBUTTONDOWN);
        // The fourth argument is 1 while the button is held and 0 for a hover; together with the
        // last mouse message it separates press, drag and hover.
        return figure.HitTestHandle(point.x, point.y, &view, 1, 0);
    }
    static std::string FileOf(const char* code) {
        // The path is built from the code alone, without the market, so two stocks with the same
        // code share one file.
        return (GetAppPath(kPathSaveDrawInfo) + code + ".dawline").str();
    }

    LineView view;
    LineFigure figure;
};

TEST_F(UserLineTest, APendingToolCreatesItsLineOnceWithTheTablesRectangleNameAndHandle) {
    struct Case {
        int type;
        CRect rect;
        const char* name;
        int handle;
    };
    // Most kinds start as a 100 by 100 rectangle at the press: (50, 60) gives (150, 160). The text
    // is 100 by 20, the arrow 12 by 18.
    const Case cases[] = {
        {30084, CRect(50, 60, 150, 160), "线段", 2},   {30095, CRect(50, 60, 150, 160), "矩形", 5},
        {30097, CRect(50, 60, 150, 160), "圆弧", 2},   {30098, CRect(50, 60, 150, 80), "文本", 5},
        {30100, CRect(50, 60, 62, 78), "向下箭头", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A new figure for each kind keeps the list at one line and leaves no current line from
        // the case before.
        LineFigure fresh;
        view.SetCurrentTool(c.type);
        ASSERT_EQ(fresh.HitTestHandle(50, 60, &view, 1, 0), CKxMinuteFigure::kLineTakesMouse);
        ASSERT_EQ(fresh.GetUserLines().size(), 1U);
        CDrawLineTool* line = fresh.GetCurrentLine();
        EXPECT_EQ(line->GetRect(), c.rect);
        EXPECT_EQ(line->GetLineName(), CString(c.name));
        EXPECT_EQ(line->GetLineType(), c.type);
        EXPECT_EQ(line->GetOwnerFigure(), &fresh);
        // Handle 5 is one that TestLine never reports from its own hit test, so the figure must
        // have set it by kind.
        EXPECT_EQ(fresh.GetCurrentHandle(), c.handle);
        EXPECT_EQ(view.GetCurrentTool(), CKxMinuteFigure::kToolCreated);
        // The rest of the gesture neither picks nor creates.
        EXPECT_EQ(fresh.HitTestHandle(50, 60, &view, 1, 0), 0);
        EXPECT_EQ(fresh.GetUserLines().size(), 1U);
    }
}

TEST_F(UserLineTest, WithoutAToolAPressPicksALineByItsHandleElseAnswersThePointIndex) {
    ASSERT_EQ(Press(30084, CPoint(50, 60)), CKxMinuteFigure::kLineTakesMouse);
    CDrawLineTool* line = figure.GetCurrentLine();
    // A press off the line deselects it and answers point index + 1.
    EXPECT_EQ(Press(0, CPoint(35, 120)), 5);
    EXPECT_EQ(figure.GetCurrentLine(), nullptr);
    // x = 250 is outside the 200-pixel area, so there is no point to answer.
    EXPECT_EQ(Press(0, CPoint(250, 120)), 0);
    // A press on its second end point picks it with that handle.
    EXPECT_EQ(Press(0, CPoint(150, 160)), CKxMinuteFigure::kLineTakesMouse);
    EXPECT_TRUE(figure.IsCurrentLine(line));
    EXPECT_EQ(figure.GetCurrentHandle(), 2);
    // Dragging keeps it; a hover off its handles lets go of the mouse.
    view.SetLastMouseMessage(WM_MOUSEMOVE);
    // (90, 90) is on neither handle, but the button is down, so the line keeps the mouse. The same
    // point during a hover, below, gives it up.
    EXPECT_EQ(figure.HitTestHandle(90, 90, &view, 1, 0), CKxMinuteFigure::kLineTakesMouse);
    EXPECT_EQ(figure.HitTestHandle(50, 60, &view, 0, 0), CKxMinuteFigure::kLineTakesMouse);
    EXPECT_EQ(figure.GetCurrentHandle(), 1);
    EXPECT_EQ(figure.HitTestHandle(90, 90, &view, 0, 0), 0);
    EXPECT_EQ(figure.GetCurrentHandle(), 0);
    EXPECT_EQ(figure.HitTestHandle(1, 1, nullptr, 1, 0), 0);
}

TEST_F(UserLineTest, TheTakenMouseAndPropertiesGoToTheCurrentLineWithItsHandle) {
    Press(30084, CPoint(50, 60));
    TestLine* line = AsTest(figure.GetCurrentLine());
    figure.MoveHandle(CKxMinuteFigure::kLineTakesMouse, 70, 80, nullptr);
    // Handle 3 is not the code for a taken mouse, so the line must not hear of it; the single
    // recorded move is the one before.
    figure.MoveHandle(3, 70, 80, nullptr);
    figure.EditProperties(CKxMinuteFigure::kLineTakesMouse, &view);
    figure.EditProperties(0, &view);
    ASSERT_EQ(line->moves.size(), 1U);
    // The line gets the handle the figure remembers, 2 from creation, not the kLineTakesMouse code
    // that was passed in.
    EXPECT_EQ(line->moves[0].handle, 2);
    EXPECT_EQ(line->moves[0].point, CPoint(70, 80));
    EXPECT_EQ(line->edits, std::vector<int>{2});
    EXPECT_EQ(figure.OnCursorKey(VK_LEFT, 0, 0, &view), static_cast<int>(VK_LEFT) + 1000);
    // (100, 100) is inside the rectangle from (50, 60) to (150, 160), so the line stays current
    // although the point is on no handle.
    figure.DeselectIfOutside(CPoint(100, 100));
    EXPECT_TRUE(figure.PtInCurrentLine(CPoint(100, 100)));
    figure.DeselectIfOutside(CPoint(10, 10));
    EXPECT_EQ(figure.GetCurrentLine(), nullptr);
}

TEST_F(UserLineTest, LineCommandsActOnTheCurrentLineOrTheWholeList) {
    EXPECT_EQ(figure.OnLineCommand(&view, 6, TRUE), 0);
    EXPECT_EQ(figure.OnLineCommand(&view, 4, TRUE), 0);
    Press(30084, CPoint(50, 60));
    CDrawLineTool* first = figure.GetCurrentLine();
    // Without a view the answer is 0 even though a line is there to act on.
    EXPECT_EQ(figure.OnLineCommand(nullptr, 6, TRUE), 0);
    // Duplicate: a copy 10 pixels down and right becomes current.
    EXPECT_EQ(figure.OnLineCommand(&view, 1, FALSE), 1);
    CDrawLineTool* copy = figure.GetCurrentLine();
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->GetRect(), CRect(60, 70, 160, 170));
    EXPECT_EQ(copy->GetLineName(), CString("线段"));
    // Command 6 answers the number of lines: the original and its copy.
    EXPECT_EQ(figure.OnLineCommand(&view, 6, FALSE), 2);
    EXPECT_EQ(figure.OnLineCommand(&view, 5, FALSE), 1);
    EXPECT_EQ(figure.OnLineCommand(&view, 4, FALSE), 1);
    // Of the commands so far just one reached the view, as id 30101 with the figure as its sender.
    EXPECT_EQ(view.objectCommands, (std::vector<std::pair<UINT, CKxBase*>>{{30101U, &figure}}));
    EXPECT_EQ(figure.OnLineCommand(&view, 0, FALSE), 1);
    // The duplicate is current with handle 2, so the edit goes to the copy and not to the first
    // line.
    EXPECT_EQ(AsTest(copy)->edits, std::vector<int>{2});
    EXPECT_EQ(figure.OnLineCommand(&view, 9, FALSE), 0);
    // Remove all hands the lines over without deleting them.
    EXPECT_EQ(figure.OnLineCommand(&view, 3, TRUE), 1);
    EXPECT_TRUE(figure.GetUserLines().empty());
    EXPECT_EQ(figure.GetCurrentLine(), nullptr);
    EXPECT_EQ(figure.OnLineCommand(&view, 0, FALSE), 0);
    // Both objects are still alive after the list was emptied, so from here the test must delete
    // them itself.
    EXPECT_EQ(TestLine::alive, 2);
    first->Delete();
    copy->Delete();
    // An unregistered kind cannot be duplicated.
    TestLine orphan(CRect(0, 0, 5, 5), &figure);
    EXPECT_EQ(figure.DuplicateLine(&orphan, &view), 0);
    EXPECT_EQ(figure.DuplicateLine(nullptr, &view), 0);
}

TEST_F(UserLineTest, DeleteDestroysTheCurrentLineAndRewritesTheStocksFileAtOnce) {
    const auto stock = Stock(0x1000, "600000");
    view.stock = stock.get();
    Press(30084, CPoint(50, 60));
    Press(30090, CPoint(20, 20));
    // With TRUE, LoadUserLines writes the figure's lines to the stock's file; with FALSE it reads
    // them. Here it stores both lines, so the size after the deletion has something to be compared
    // with.
    ASSERT_EQ(figure.LoadUserLines(stock.get(), TRUE), 1);
    const std::size_t twoLines = plat::ReadFileContents(FileOf("600000"))->size();
    // The current line is the second one, of kind 30090, so the 30084 line is what the reloaded
    // figure must find.
    EXPECT_EQ(figure.OnCursorKey(VK_DELETE, 0, 0, &view), 1);
    EXPECT_EQ(TestLine::alive, 1);
    EXPECT_EQ(figure.GetCurrentLine(), nullptr);
    EXPECT_EQ(figure.OnCursorKey(VK_DELETE, 0, 0, &view), 0);
    const std::optional<std::string> bytes = plat::ReadFileContents(FileOf("600000"));
    ASSERT_TRUE(bytes);
    EXPECT_LT(bytes->size(), twoLines);
    LineFigure reloaded;
    reloaded.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth);
    ASSERT_EQ(reloaded.LoadUserLines(stock.get(), FALSE), 1);
    ASSERT_EQ(reloaded.GetUserLines().size(), 1U);
    EXPECT_EQ(reloaded.GetUserLines()[0]->GetLineType(), 30084);
}

// A save that cannot be written (here a folder in the file's place) tells
// the user and the run log, whichever change saved.
TEST_F(UserLineTest, AFailedSaveTellsTheUserAndTheLog) {
    std::vector<std::string> boxes;
    plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Returning nullopt leaves other modal requests unanswered by this hook; only message
        // boxes are recorded and closed with OK.
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes.emplace_back(request.text.GetString());
        return IDOK;
    });
    const auto stock = Stock(0x1000, "600519");
    view.stock = stock.get();
    Press(30084, CPoint(50, 60));
    Press(30090, CPoint(20, 20));
    ASSERT_EQ(figure.LoadUserLines(stock.get(), TRUE), 1);
    EXPECT_TRUE(boxes.empty());
    const std::string logPath = (GetAppPath(kPathSetting) + "runlog.dat").str();
    // The log may already hold text from earlier runs, so its length is noted and only what is
    // added after it is searched.
    const std::size_t logged = plat::ReadFileContents(logPath).value_or("").size();
    // The save above left a file at this path, and a folder of the same name cannot be created
    // until it is gone.
    DeleteFile(FileOf("600519").c_str());
    ASSERT_TRUE(plat::CreateFolders(FileOf("600519") + "\\"));
    // The key still answers 1 because the line was deleted; only the save failed. The direct save
    // on the next line answers 0, and each of the two shows its own box.
    EXPECT_EQ(figure.OnCursorKey(VK_DELETE, 0, 0, &view), 1);
    EXPECT_EQ(figure.LoadUserLines(stock.get(), TRUE), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"画线保存失败", "画线保存失败"}));
    const std::string log = plat::ReadFileContents(logPath).value_or("").substr(logged);
    EXPECT_NE(log.find("600519.dawline could not be written"), std::string::npos) << log;
    // The folder has to go, or later saves for this code would fail too.
    EXPECT_TRUE(plat::DeleteTree(FileOf("600519")));
}

TEST_F(UserLineTest, TheDrawingsFileRoundTripsByteForByteAndIsSharedByMarkets) {
    const auto shanghai = Stock(0x1000, "000001");
    const auto shenzhen = Stock(0x2000, "000001");
    // No lines: exactly the header and a zero count.
    ASSERT_EQ(figure.LoadUserLines(shanghai.get(), TRUE), 1);
    const std::string empty = *plat::ReadFileContents(FileOf("000001"));
    // Four header integers and the count, 4 bytes each, make 20 bytes.
    const std::array<std::int32_t, 5> emptyInts = {0, 1, 0, 0, 0};
    ASSERT_EQ(empty.size(), 20U);
    EXPECT_EQ(std::memcmp(empty.data(), emptyInts.data(), 20), 0);

    Press(30084, CPoint(50, 60));
    Press(30091, CPoint(20, 30));
    // A fractional anchor makes the byte comparison cover the doubles as well as the rectangle.
    figure.GetCurrentLine()->GetAnchors().x1 = 7.5;
    ASSERT_EQ(figure.LoadUserLines(shanghai.get(), TRUE), 1);
    const std::string written = *plat::ReadFileContents(FileOf("000001"));

    LineFigure other;
    other.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth);
    // The file was written for the other market's stock; reading it here works because only the
    // code names it.
    ASSERT_EQ(other.LoadUserLines(shenzhen.get(), FALSE), 1);
    ASSERT_EQ(other.GetUserLines().size(), 2U);
    EXPECT_EQ(other.GetUserLines()[1]->GetLineType(), 30091);
    EXPECT_EQ(other.GetUserLines()[1]->GetRect(), CRect(20, 30, 120, 130));
    ASSERT_EQ(other.LoadUserLines(shenzhen.get(), TRUE), 1);
    EXPECT_EQ(*plat::ReadFileContents(FileOf("000001")), written);

    // Only the main figure keeps a file, and only for a stock with a code.
    LineFigure plain;
    const auto noCode = Stock(0x1000, "");
    // This figure was never given the main figure's id, so it is refused even with a valid stock.
    EXPECT_EQ(plain.LoadUserLines(shanghai.get(), TRUE), 0);
    EXPECT_EQ(figure.LoadUserLines(noCode.get(), TRUE), 0);
    EXPECT_EQ(figure.LoadUserLines(nullptr, TRUE), 0);
    const auto noFile = Stock(0, "399001");
    EXPECT_EQ(figure.LoadUserLines(noFile.get(), FALSE), 0);
}

TEST_F(UserLineTest, ADamagedFileKeepsTheLinesReadBeforeAndIsKeptAside) {
    Press(30084, CPoint(50, 60));
    Press(30085, CPoint(20, 30));
    const auto stock = Stock(0x1000, "600036");
    ASSERT_EQ(figure.LoadUserLines(stock.get(), TRUE), 1);
    const std::string whole = *plat::ReadFileContents(FileOf("600036"));
    // The second line's kind follows the header, the count and the first
    // line's kind and 32-byte record.
    std::string unknownKind = whole;
    const std::int32_t unknown = 30200;
    // The offset is 16 header bytes + 4 for the count + 4 for the first kind + 32 for its record =
    // 56.
    std::memcpy(unknownKind.data() + 56, &unknown, 4);
    // Lines read before the damage: the whole first line of the cut file
    // and of the one with an unknown kind, none of the cut header.
    const std::pair<std::string, std::size_t> cases[] = {
        {whole.substr(0, whole.size() - 3), 1}, {unknownKind, 1}, {whole.substr(0, 7), 0}};
    for (const auto& [bytes, kept] : cases) {
        // Each failed load moves the file away, so it is written anew for every case. From the
        // second case on, a .bad file already exists and must be replaced by the new bytes.
        ASSERT_TRUE(plat::ReplaceFileContents(FileOf("600036"), bytes));
        LineFigure reader;
        reader.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth);
        EXPECT_EQ(reader.LoadUserLines(stock.get(), FALSE), 0);
        EXPECT_EQ(reader.GetUserLines().size(), kept);
        EXPECT_FALSE(plat::PathExists(FileOf("600036")));
        EXPECT_EQ(*plat::ReadFileContents(FileOf("600036") + ".bad"), bytes);
    }
    // The first line of the truncated file was read and stays.
    ASSERT_TRUE(plat::ReplaceFileContents(FileOf("600036"), cases[0].first));
    LineFigure reader;
    reader.SetFixedId(CKxBase::kMainFigureId, CKxBase::kDragBoth);
    reader.LoadUserLines(stock.get(), FALSE);
    ASSERT_EQ(reader.GetUserLines().size(), 1U);
    EXPECT_EQ(reader.GetUserLines()[0]->GetRect(), CRect(50, 60, 150, 160));
}

TEST_F(UserLineTest, DrawingSkipsLinesOfAnotherPeriodAndBindsAnchorsToTheirBarsDates) {
    for (std::int32_t date : {20240102, 20240103, 20240104}) figure.bars.push_back(DayBar(date));
    Press(30084, CPoint(50, 60));
    Press(30084, CPoint(20, 30));
    Press(30084, CPoint(80, 30));
    const auto anchorsOf = [&](int i) -> LineAnchors& { return figure.GetUserLines()[i]->GetAnchors(); };
    // The first line's period is 6, the same as the bars', so it is bound: 20240104 is bar 2 and
    // x1 goes from 9 to 2.
    anchorsOf(0) = LineAnchors{20240104, 6, 20240103, 0, 9.0, 1.0, 0.0, 2.0};
    // Period 7 differs from the bars' 6, so this line is neither bound nor drawn.
    anchorsOf(1) = LineAnchors{20240103, 7, 0, 0, 9.0, 1.0, 0.0, 2.0};
    // Period 0 is not tied to one period, so this line is bound. No bar has the date 20230101,
    // which gives x1 = 3; 20240103 is bar 1.
    anchorsOf(2) = LineAnchors{20230101, 0, 20240103, 0, 4.0, 1.0, 3.0, 2.0};
    plat::RecordingDC dc(200, 200);
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    EXPECT_EQ(AsTest(figure.GetUserLines()[0])->drawnAt, std::vector<double>{2.0});
    // Point 2's index 0 is not bound.
    EXPECT_EQ(anchorsOf(0).x2, 0.0);
    EXPECT_TRUE(AsTest(figure.GetUserLines()[1])->drawnAt.empty());
    // A date no bar has gives the bar count.
    EXPECT_EQ(anchorsOf(2).x1, 3.0);
    EXPECT_EQ(anchorsOf(2).x2, 1.0);

    const std::array<KLineRecord, 2> bars = {DayBar(20240102), DayBar(20240103)};
    EXPECT_EQ(CKxMinuteFigure::GetBarDate(bars, 1), 20240103);
    // An index outside the bars, or an empty list, answers -1 instead of reading past the end.
    EXPECT_EQ(CKxMinuteFigure::GetBarDate(bars, 2), -1);
    EXPECT_EQ(CKxMinuteFigure::GetBarDate(bars, -1), -1);
    EXPECT_EQ(CKxMinuteFigure::GetBarDate({}, 0), -1);
}

TEST_F(UserLineTest, AnchorsFindTheFirstBarOfTheirDateAmongAnyNumberOfBars) {
    for (int count : {1, 2, 3, 4, 7, 8, 33}) {
        // Dates 10, 20, 20, 40, 50 ...: the third bar repeats the second's.
        figure.bars.clear();
        std::vector<std::int32_t> dates;
        for (int i = 0; i < count; ++i) dates.push_back(i == 2 ? 20 : 10 * (i + 1));
        for (std::int32_t date : dates) figure.bars.push_back(DayBar(date));
        figure.DeleteUserLines();
        // Steps of 5 try dates that exist, dates between two bars, and dates before the first and
        // after the last. With 4 bars, 20 gives index 1, while 30 has no bar and gives 4.
        for (std::int32_t probe = 5; probe <= 10 * count + 15; probe += 5) {
            figure.AddUserLine(new TestLine(CRect(), &figure));
            // Both indexes start at 1 because an index of 0 would not be bound.
            figure.GetUserLines().back()->GetAnchors() = LineAnchors{probe, 0, probe, 0, 1.0, 0.0, 1.0, 0.0};
        }
        plat::RecordingDC dc(200, 200);
        figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
        for (CDrawLineTool* line : figure.GetUserLines()) {
            const std::int32_t date = line->GetAnchors().date1;
            // lower_bound gives the first of equal dates, so for 20 the second bar is expected and
            // not the third.
            const auto found = std::lower_bound(dates.begin(), dates.end(), date);
            const double expected = static_cast<double>(found != dates.end() && *found == date ? found - dates.begin() : count);
            EXPECT_EQ(line->GetAnchors().x1, expected) << count << " bars, date " << date;
            EXPECT_EQ(line->GetAnchors().x2, expected) << count << " bars, date " << date;
        }
    }
    // Bars out of date order are searched one by one.
    figure.bars = {DayBar(30), DayBar(10), DayBar(30)};
    figure.DeleteUserLines();
    for (std::int32_t date : {30, 10, 20}) {
        figure.AddUserLine(new TestLine(CRect(), &figure));
        figure.GetUserLines().back()->GetAnchors() = LineAnchors{date, 0, 0, 0, 1.0, 0.0, 0.0, 0.0};
    }
    plat::RecordingDC dc(200, 200);
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    EXPECT_EQ(figure.GetUserLines()[0]->GetAnchors().x1, 0.0);
    EXPECT_EQ(figure.GetUserLines()[1]->GetAnchors().x1, 1.0);
    EXPECT_EQ(figure.GetUserLines()[2]->GetAnchors().x1, 3.0);
}

TEST_F(UserLineTest, AnchorsAndPixelsConvertThroughTheFiguresAxes) {
    LineAnchors anchors;
    int range[2] = {};
    // The rectangle is upside down on purpose: its top, 200, is the first point's y and gives
    // value 0, and its bottom, 100, gives 50.
    figure.PixelsToLine(&anchors, CRect(35, 200, 105, 100), range);
    EXPECT_EQ(range[0], 100);
    EXPECT_EQ(range[1], 0);
    // The figure has no bars in this test, and both the date and the period come out as 0.
    EXPECT_EQ(anchors.date1, 0);
    EXPECT_EQ(anchors.period, 0);
    EXPECT_DOUBLE_EQ(anchors.y1, 0.0);
    EXPECT_DOUBLE_EQ(anchors.y2, 50.0);
    CRect pixels;
    // The reverse direction: value 100 maps to y = 0 and value 50 to y = 100, while index 0 must
    // land to the left of index 2.
    figure.LineToPixels(&pixels, LineAnchors{0, 0, 0, 0, 0.0, 100.0, 2.0, 50.0});
    EXPECT_EQ(pixels.top, 0);
    EXPECT_EQ(pixels.bottom, 100);
    EXPECT_LT(pixels.left, pixels.right);
}

}  // namespace
}  // namespace charttest
