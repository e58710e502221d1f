/*
 * Checks how text is measured, laid out and drawn, from font objects and metrics to line breaking,
 * rotation, clipping, anti-aliasing and use from several threads. Positions come from the text
 * records of a RecordingDC, wrapped by TextRecorder; shapes and colours come from the pixels of a
 * Canvas, often reduced to the box around the ink. Many expected numbers rest on 宋体 at height -12,
 * where a digit or letter cell is 6 by 12 and a Chinese one 12 by 12. Text lengths count bytes,
 * and a Chinese character takes two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gdi/CFont.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/CoordinateApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/RegionApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/FontEngine.h"
#include "platform/gdi/detail/TextPainter.h"
#include "tests/platform/gdi/Canvas.h"
#include "tests/platform/gdi/Ink.h"

namespace gditest {
namespace {

// A recording DC with a font selected, for reading back where text went.
struct TextRecorder {
    // Escapement is in tenths of a degree, as in GDI, so 900 is a quarter turn. A negative height
    // asks for the character height, a positive one for the cell height.
    TextRecorder(const char* face, int height, int escapement = 0) : dc(120, 120) {
        font.CreateFont(height, 0, escapement, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, face);
        old = dc.SelectObject(&font);
    }
    // Members are destroyed in reverse order, so the font goes before the DC. It has to be
    // deselected first, because a font that is still selected cannot be deleted.
    ~TextRecorder() { dc.SelectObject(old); }
    std::vector<plat::DrawRecord> Texts() const { return dc.RecordsOf(plat::DrawOp::Text); }
    // DrawText records one text for each line it draws, so this is also the list of lines after
    // breaking.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& r : Texts()) shown.push_back(r.text);
        return shown;
    }

    plat::RecordingDC dc;
    CFont font;
    CFont* old;
};

// The sides are compared one at a time, so that a failure names the edge that is off.
void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Touching edges count as inside. Right and bottom are exclusive in both rectangles, so they
// compare directly.
void ExpectInside(const RECT& inner, const RECT& outer) {
    EXPECT_GE(inner.left, outer.left);
    EXPECT_GE(inner.top, outer.top);
    EXPECT_LE(inner.right, outer.right);
    EXPECT_LE(inner.bottom, outer.bottom);
}

TEST(TextTest, PinnedFacesMeasureAsTheLayoutsAssume) {
    const struct {
        const char* face;
        // Character and cell height agree for 宋体, which has no internal leading, but not in
        // general: Arial at -12 has a cell 14 pixels high.
        int height;
        int weight;
        const char* text;
        // Widths add up cell by cell: four Chinese characters and six digits at -12 give 4 * 12 +
        // 6 * 6 = 84.
        SIZE extent;
    } cases[] = {
        {"宋体", -12, FW_NORMAL, "0", {6, 12}},
        {"宋体", -12, FW_NORMAL, "A", {6, 12}},
        {"宋体", -12, FW_NORMAL, "文", {12, 12}},
        {"宋体", -12, FW_NORMAL, "浦发银行600000", {84, 12}},
        {"宋体", 12, FW_NORMAL, "文0", {18, 12}},  // a square cell: height = character height
        {"宋体", -12, FW_BOLD, "文0", {18, 12}},   // made bold without widening
        {"SimSun", -16, FW_NORMAL, "a文", {24, 16}},
        {"System", 16, FW_NORMAL, "0文", {24, 16}},
        {"楷体_GB2312", -14, FW_BOLD, "0文", {21, 14}},
        {"FixedSys", -12, FW_NORMAL, "0文", {18, 12}},  // unknown faces fall back to 宋体
        {"Arial", -12, FW_NORMAL, "0", {7, 14}},
        {"Arial", -12, FW_NORMAL, "文", {12, 14}},  // Chinese from the 宋体 family
        {"Courier New", -12, FW_NORMAL, "iW", {14, 14}},
    };
    Canvas canvas(8, 8);
    for (const auto& c : cases) {
        FontScope font(canvas.dc, c.face, c.height, c.weight);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, c.text, static_cast<int>(std::strlen(c.text)), &size));
        EXPECT_EQ(size.cx, c.extent.cx) << c.face << " " << c.height << " " << c.text;
        EXPECT_EQ(size.cy, c.extent.cy) << c.face << " " << c.height << " " << c.text;
    }

    FontScope song(canvas.dc, "宋体", -12);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmMaxCharWidth, 12);
    INT widths[3] = {};
    // The range includes both ends, so it fills three entries and widths[2] belongs to '2'.
    ASSERT_TRUE(GetCharWidth32(canvas.dc, '0', '2', widths));
    EXPECT_EQ(widths[2], 6);
    // A double-byte character is asked for by its two bytes joined, the lead byte high. A range of
    // one writes a single entry.
    ASSERT_TRUE(GetCharWidth32(canvas.dc, 0xCEC4, 0xCEC4, widths));  // 文
    EXPECT_EQ(widths[0], 12);
    SIZE empty{};
    // An empty text has no width but keeps the height of a line.
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, "", 0, &empty));
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 12);

    // Extents byte by byte, a double-byte character counted whole.
    INT extents[4] = {};
    int fit = -1;
    SIZE whole{};
    // "0" ends at 6 and 文 at 18, so a limit of 17 admits one byte and a limit of 18 admits three.
    // Both bytes of 文 report the same end, and the total of 24 ignores the limit.
    ASSERT_TRUE(GetTextExtentExPoint(canvas.dc, "0文A", 4, 17, &fit, extents, &whole));
    EXPECT_EQ(std::vector<INT>(extents, extents + 4), (std::vector<INT>{6, 18, 18, 24}));
    EXPECT_EQ(fit, 1);
    EXPECT_EQ(whole.cx, 24);
    ASSERT_TRUE(GetTextExtentExPoint(canvas.dc, "0文A", 4, 18, &fit, nullptr, &whole));
    EXPECT_EQ(fit, 3);

    // A width condenses every character in proportion.
    HFONT narrow = CreateFont(12, 4, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(canvas.dc, narrow);
    // An average width of 4 instead of 6 scales everything by two thirds: the digits take 4 each
    // and 文 takes 8, which makes 16.
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, "00文", 4, &empty));
    EXPECT_EQ(empty.cx, 16);
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 4);
    // The font must leave the DC before it can be deleted.
    SelectObject(canvas.dc, old);
    DeleteObject(narrow);
}

// Number texts are put together from their characters; the same text
// followed by a letter is shaped whole, and its characters lie alike.
TEST(TextTest, NumbersPutTogetherFromTheirCharactersLieAsTextsShapedWhole) {
    auto& engine = plat::detail::FontEngine::Instance();
    const char* const numbers[] = {"0123456789", "+-.,:%/ ", "-1234.56%", "12,345.60", " 3/4", "+0.00"};
    for (const char* face : {"宋体", "黑体", "楷体_GB2312", "Arial", "Courier New", "Times New Roman"}) {
        for (const int height : {-9, -12, -16, -24, 12}) {
            // Bit 0 of the style asks for bold and bit 1 for italic. Style 3 sets both and is the
            // one that passes a non-zero last argument to Realise.
            for (const int style : {0, 1, 2, 3}) {
                LOGFONT logical{};
                // The structure starts zeroed and the last byte of the name is never written, so
                // the name stays terminated whatever its length.
                std::strncpy(logical.lfFaceName, face, LF_FACESIZE - 1);
                logical.lfHeight = height;
                logical.lfWeight = style & 1 ? FW_BOLD : FW_NORMAL;
                logical.lfItalic = style & 2 ? 1 : 0;
                const auto font = engine.Realise(logical, height, style == 3 ? 5 : 0);
                for (const char* number : numbers) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " " + std::to_string(style) +
                                 " \"" + number + "\"");
                    ASSERT_TRUE(plat::detail::FontEngine::IsNumberText(number));
                    const auto composed = engine.Shape(*font, number);
                    // The added "x" sends the same characters down the other shaping path, which
                    // gives the reference to compare with.
                    const auto whole = engine.Shape(*font, std::string(number) + "x");
                    const std::size_t count = std::strlen(number);
                    // The texts are plain ASCII, so bytes and characters agree. The sizes are
                    // asserted here and below because the loops after them index both lists.
                    ASSERT_EQ(composed->chars.size(), count);
                    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(composed->chars[i].advance, whole->chars[i].advance);
                    std::vector<plat::detail::ShapedText::Glyph> glyphs;
                    for (const auto& glyph : whole->glyphs) {
                        // Drops the glyphs that belong to the added "x", leaving those of the
                        // number itself.
                        if (glyph.charIndex < count) glyphs.push_back(glyph);
                    }
                    ASSERT_EQ(composed->glyphs.size(), glyphs.size());
                    for (std::size_t i = 0; i < glyphs.size(); ++i) {
                        EXPECT_EQ(composed->glyphs[i].face, glyphs[i].face);
                        EXPECT_EQ(composed->glyphs[i].index, glyphs[i].index);
                        EXPECT_EQ(composed->glyphs[i].charIndex, glyphs[i].charIndex);
                        EXPECT_EQ(composed->glyphs[i].dx, glyphs[i].dx);
                        EXPECT_EQ(composed->glyphs[i].dy, glyphs[i].dy);
                    }
                }
            }
        }
    }
}

TEST(TextTest, FontObjectsStockFontsAndWrappers) {
    HFONT font = CreateFont(-14, 0, 900, 900, FW_BOLD, 1, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    LOGFONT back;
    ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -14);
    EXPECT_EQ(back.lfEscapement, 900);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_STREQ(back.lfFaceName, "宋体");

    const struct {
        int index;
        LONG height;
        const char* face;
    } stock[] = {
        {SYSTEM_FONT, 16, "System"}, {DEFAULT_GUI_FONT, -12, "宋体"}, {ANSI_VAR_FONT, 12, "MS Sans Serif"}};
    for (const auto& s : stock) {
        ASSERT_EQ(GetObject(GetStockObject(s.index), sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
        EXPECT_EQ(back.lfHeight, s.height);
        EXPECT_STREQ(back.lfFaceName, s.face);
    }

    Canvas canvas(8, 8);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(canvas.dc, font), GetStockObject(SYSTEM_FONT));
    // A selected font is refused deletion and stays valid, so the same handle can be deleted after
    // the stock font takes its place.
    EXPECT_FALSE(DeleteObject(font));  // still selected
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(font));

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont point;
    // The size is in tenths of a point: 90 is 9 points, and 9 * 96 / 72 = 12 pixels at 96 to the
    // inch.
    ASSERT_TRUE(point.CreatePointFont(90, "宋体"));
    ASSERT_EQ(point.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -12);
    CFont* old = dc.SelectObject(&point);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(SYSTEM_FONT));
    // The DC hands back the very CFont that was selected, not another wrapper around the same
    // handle.
    EXPECT_EQ(dc.GetCurrentFont(), &point);
    EXPECT_EQ(dc.GetTextExtent(CString("文字")).cx, 24);
    // point is declared after dc and so is destroyed first; it has to be deselected before that.
    dc.SelectObject(old);
}

// Passed through the enumeration as an LPARAM: the callback appends to faces and returns answer,
// where 0 stops the enumeration and anything else continues it.
struct Enumerated {
    std::vector<std::string> faces;
    int answer = 1;
};

// data must point to an Enumerated that lives until the enumeration returns. The checks in here
// run once for each face listed.
int Collect(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
    auto* seen = reinterpret_cast<Enumerated*>(data);
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    EXPECT_GT(metrics->tmHeight, 0);
    seen->faces.emplace_back(font->lfFaceName);
    return seen->answer;
}

TEST(TextTest, EnumerationListsThePinnedFaces) {
    Canvas canvas(8, 8);
    Enumerated all;
    LOGFONT any;
    EXPECT_EQ(EnumFontFamiliesEx(canvas.dc, &any, Collect, reinterpret_cast<LPARAM>(&all), 0), 1);
    // The order is compared as well as the names, so moving a face in the pinned list fails here.
    EXPECT_EQ(all.faces,
              (std::vector<std::string>{"宋体", "新宋体", "SimSun", "System", "楷体_GB2312", "黑体", "Arial",
                                        "Tahoma", "MS Sans Serif", "Courier New", "Times New Roman"}));

    Enumerated tahoma;
    // Face names match without regard to case: "tahoma" finds "Tahoma" and reports it in its own
    // spelling.
    EnumFontFamilies(canvas.dc, "tahoma", Collect, reinterpret_cast<LPARAM>(&tahoma));
    EXPECT_EQ(tahoma.faces, std::vector<std::string>{"Tahoma"});
    Enumerated missing;
    // With no match the callback never runs, and the call still returns 1.
    EXPECT_EQ(EnumFontFamilies(canvas.dc, "隶书", Collect, reinterpret_cast<LPARAM>(&missing)), 1);
    EXPECT_TRUE(missing.faces.empty());
    Enumerated first;
    first.answer = 0;
    // A null name lists the faces as a whole, but the answer 0 stops after the first one and
    // becomes the result of the call.
    EXPECT_EQ(EnumFontFamilies(canvas.dc, nullptr, Collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u);
}

TEST(TextTest, SmallSizesDrawWithoutAntiAliasing) {
    // Counts the pixels that are neither black nor white, which is what anti-aliasing leaves
    // behind.
    auto greys = [](const char* face, int height, bool monochrome) {
        Canvas canvas(60, 40);
        HBITMAP mono = CreateBitmap(60, 40, 1, 1, nullptr);
        // The bitmap is selected before the fill so that the fill whitens the surface the text is
        // drawn on.
        HGDIOBJ colour = monochrome ? SelectObject(canvas.dc, mono) : HGDIOBJ();
        canvas.Fill(kWhite);
        FontScope font(canvas.dc, face, height);
        SetBkMode(canvas.dc, TRANSPARENT);
        TextOut(canvas.dc, 2, 2, "A文", 3);
        int grey = 0, black = canvas.Count(kBlack);
        for (COLORREF c : canvas.Pixels()) grey += c != kBlack && c != kWhite;
        // A blank canvas would also have no grey, so enough black ink is required before the grey
        // count means anything.
        EXPECT_GT(black, 20) << face << height;
        // Put back after the counting, which must read the monochrome bitmap, and before the
        // bitmap is deleted.
        if (monochrome) SelectObject(canvas.dc, colour);
        DeleteObject(mono);
        return grey;
    };
    EXPECT_EQ(greys("宋体", -12, false), 0);
    EXPECT_EQ(greys("Arial", -19, false), 0);
    EXPECT_GT(greys("Arial", -24, false), 0);
    EXPECT_EQ(greys("Arial", -24, true), 0);  // a monochrome bitmap takes the nearer of black and white
}

TEST(TextTest, TextOutAlignsItsCellsOnTheReferencePoint) {
    const struct {
        UINT align;
        // The text is 24 by 12 with an ascent of 10, placed at (50,40): right alignment starts at
        // 50 - 24 = 26, centring at 50 - 12 = 38, the bottom at 40 - 12 = 28 and the baseline at
        // 40 - 10 = 30.
        RECT cells;
    } cases[] = {
        {TA_LEFT | TA_TOP, {50, 40, 74, 52}}, {TA_RIGHT, {26, 40, 50, 52}},
        {TA_CENTER, {38, 40, 62, 52}},        {TA_BOTTOM, {50, 28, 74, 40}},
        {TA_BASELINE, {50, 30, 74, 42}},      {TA_CENTER | TA_BASELINE, {38, 30, 62, 42}},
    };
    for (const auto& c : cases) {
        TextRecorder recorder("宋体", -12);
        recorder.dc.SetTextAlign(c.align);
        recorder.dc.SetTextColor(kRed);
        recorder.dc.TextOut(50, 40, CString("文字"));
        auto texts = recorder.Texts();
        ASSERT_EQ(texts.size(), 1u);
        ExpectRect(texts[0].rect, c.cells);
        EXPECT_EQ(texts[0].text, "文字");
        EXPECT_EQ(texts[0].color, kRed);
        EXPECT_STREQ(texts[0].font.lfFaceName, "宋体");
        RECT ink = InkBox(recorder.dc, 120, 120, kWhite);
        ExpectInside(ink, c.cells);
    }

    TextRecorder cp("宋体", -12);
    cp.dc.MoveTo(10, 10);
    // In this mode the point given to TextOut is ignored and each text moves the current position
    // along by its width: 10 + 12 = 22 for 文, then 22 + 12 = 34 for "00".
    cp.dc.SetTextAlign(TA_UPDATECP);
    cp.dc.TextOut(0, 0, CString("文"));
    cp.dc.TextOut(0, 0, CString("00"));
    EXPECT_EQ(cp.dc.GetCurrentPosition(), CPoint(34, 10));
    ASSERT_EQ(cp.Texts().size(), 2u);
    EXPECT_EQ(cp.Texts()[1].rect.left, 22);
}

TEST(TextTest, OpaqueBackgroundFillsTheCellsOnly) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(40, 20);
        FontScope font(canvas.dc, "宋体", -12);
        SetBkMode(canvas.dc, mode);
        SetBkColor(canvas.dc, kRed);
        TextOut(canvas.dc, 4, 4, "0文", 3);
        // The cells cover 18 by 12 pixels, and at this size a pixel is either ink or background,
        // so red and black together make 216. (3,4) and (4,16) lie just outside, to the left and
        // below.
        EXPECT_EQ(canvas.Count(kRed), mode == OPAQUE ? 18 * 12 - canvas.Count(kBlack) : 0);
        EXPECT_EQ(GetPixel(canvas.dc, 3, 4), kWhite);
        EXPECT_EQ(GetPixel(canvas.dc, 4, 16), kWhite);
    }
}

// The columns of the canvas that hold ink of any shade.
std::vector<bool> InkColumns(const Canvas& canvas, int width, int height) {
    std::vector<bool> columns(static_cast<std::size_t>(width), false);
    for (int x = 0; x < width; ++x) {
        // Stops at the first inked pixel of a column, as one is enough to mark it.
        for (int y = 0; y < height && !columns[static_cast<std::size_t>(x)]; ++y) {
            columns[static_cast<std::size_t>(x)] = GetPixel(canvas.dc, x, y) != kWhite;
        }
    }
    return columns;
}

// A connected region of ink, or of background, on a canvas: its pixels,
// its rows and whether it reaches the canvas's edge.
struct Region {
    int pixels = 0;
    int top = 0;
    int bottom = 0;
    // An open region touches the border of the canvas; a closed one is surrounded and can be a
    // hole in a character.
    bool open = false;
};

// The regions of ink (pixels at least a quarter dark, joined also across
// corners) or of background (joined side to side only) of the canvas.
std::vector<Region> Regions(const Canvas& canvas, int width, int height, bool ink) {
    // 192 is three quarters of 256. Reading the red channel alone is enough, because black text on
    // white gives greys with equal channels.
    constexpr int kInk = 192;
    const auto isInk = [&](int x, int y) { return GetRValue(GetPixel(canvas.dc, x, y)) < kInk; };
    std::vector<int> seen(static_cast<std::size_t>(width) * height, 0);
    auto index = [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    std::vector<Region> regions;
    for (int y0 = 0; y0 < height; ++y0) {
        for (int x0 = 0; x0 < width; ++x0) {
            if (seen[index(x0, y0)] != 0 || isInk(x0, y0) != ink) continue;
            // The scan goes row by row from the top, so the first pixel met is in the region's
            // highest row. That is why top is set here and never lowered or raised later, while
            // bottom grows during the fill.
            Region region{0, y0, y0, false};
            // An explicit stack takes the place of recursion, so a large background region cannot
            // exhaust the call stack.
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[index(x0, y0)] = 1;
            while (!todo.empty()) {
                // Copied out before the pop, which destroys the stored pair.
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++region.pixels;
                region.bottom = std::max(region.bottom, y);
                region.open = region.open || x == 0 || y == 0 || x == width - 1 || y == height - 1;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        // Ink spreads across corners but background does not. A ring whose pixels
                        // meet only at corners thus counts as closed; if background could slip
                        // through diagonally, its hole would join the outside.
                        if ((dx != 0 && dy != 0 && !ink) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        if (seen[index(nx, ny)] != 0 || isInk(nx, ny) != ink) continue;
                        // Marked when queued, not when taken off, so a pixel reached from several
                        // neighbours is counted once.
                        seen[index(nx, ny)] = 1;
                        todo.emplace_back(nx, ny);
                    }
                }
            }
            regions.push_back(region);
        }
    }
    return regions;
}

// The background regions of the canvas that ink closes all round.
int EnclosedHoles(const Canvas& canvas, int width, int height) {
    // The background around the text reaches the edge and is open, so it does not count.
    const std::vector<Region> background = Regions(canvas, width, height, false);
    return static_cast<int>(std::count_if(background.begin(), background.end(), [](const Region& r) { return !r.open; }));
}

// The pinned face's "%" fills its cell, and past its bitmap sizes it is
// wider than the cell; emboldened or anti-aliased, the character before it
// reaches into its own last column or past it. The "%" keeps a clear
// column to the characters on either side, in normal and emboldened text,
// and its two rings stay open. Under 14 pixels its cell counts six
// columns: five for a readable "%" and one kept clear on its right.
TEST(TextTest, APercentSignLeavesItsNeighboursAlone) {
    for (int height = 12; height <= 24; ++height) {
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            for (const char* before : {"8", "幅"}) {
                const int width = 4 * height;
                const int rows = height + 4;
                // The "%" and its neighbours go on separate canvases, each where it would stand in
                // the joined text. Drawn together, their ink could not be told apart.
                Canvas percent(width, rows);
                Canvas neighbours(width, rows);
                FontScope percentFont(percent.dc, "宋体", -height, weight);
                FontScope neighboursFont(neighbours.dc, "宋体", -height, weight);
                const std::string withPercent = std::string(before) + "%";
                SIZE first{};
                SIZE pair{};
                ASSERT_TRUE(GetTextExtentPoint32(percent.dc, before, static_cast<int>(std::strlen(before)), &first));
                ASSERT_TRUE(GetTextExtentPoint32(percent.dc, withPercent.c_str(), static_cast<int>(withPercent.size()),
                                                 &pair));
                TextOut(percent.dc, first.cx, 0, "%", 1);
                TextOut(neighbours.dc, 0, 0, before, static_cast<int>(std::strlen(before)));
                // The "8" starts where the text with the "%" ends, in the place of a character
                // that follows it.
                TextOut(neighbours.dc, pair.cx, 0, "8", 1);
                const std::vector<bool> percentInk = InkColumns(percent, width, rows);
                const std::vector<bool> neighbourInk = InkColumns(neighbours, width, rows);
                // Under 14 pixels the column to the left may hold the neighbour's ink; from 14 on
                // it has to be clear. Sharing a column, or having ink directly to the right, fails
                // at any height.
                const int clearBefore = height < 14 ? 0 : 1;
                // The columns asked for can fall one outside the canvas at either end, which
                // counts as no ink.
                const auto inkAt = [&](int x) { return x >= 0 && x < width && neighbourInk[static_cast<std::size_t>(x)]; };
                for (int x = 0; x < width; ++x) {
                    const bool touches = inkAt(x - clearBefore) || inkAt(x) || inkAt(x + 1);
                    EXPECT_FALSE(percentInk[static_cast<std::size_t>(x)] && touches)
                        << "height " << height << " weight " << weight << " after " << before << " column " << x;
                }
                // At least two, since the slash may close off further gaps against the rings at
                // some sizes.
                EXPECT_GE(EnclosedHoles(percent, width, rows), 2) << "height " << height << " weight " << weight;
            }
        }
    }
}

// Unsmoothed small text, as the charts' axis labels ("Arial" -12) and
// the floating windows' text (-14) draw it: the "%" is two closed rings
// and a slash clear of both, where the hinted glyph ran its slash into the
// upper ring as a "9" and along the lower ring's side as a "b".
TEST(TextTest, ASmallPercentSignIsTwoRingsAndASlashApart) {
    constexpr int kWidth = 30;
    constexpr int kRows = 24;
    for (int height : {12, 13, 14}) {
        Canvas canvas(kWidth, kRows);
        FontScope font(canvas.dc, "Arial", -height);
        // Drawn away from the border, so that a ring cannot touch it and have its hole counted as
        // open.
        TextOut(canvas.dc, 4, 2, "%", 1);
        const std::vector<Region> pieces = Regions(canvas, kWidth, kRows, true);
        EXPECT_EQ(EnclosedHoles(canvas, kWidth, kRows), 2) << "height " << height;
        // Ring, slash and ring must be separate pieces; a slash touching a ring would merge with
        // it and leave fewer. Asserted because the lines below index three entries.
        ASSERT_EQ(pieces.size(), 3u) << "height " << height;
        // The slash spans the rows of both rings.
        const int top = std::min({pieces[0].top, pieces[1].top, pieces[2].top});
        const int bottom = std::max({pieces[0].bottom, pieces[1].bottom, pieces[2].bottom});
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(),
                                [&](const Region& r) { return r.top == top && r.bottom == bottom; }))
            << "height " << height;
    }
}

TEST(TextTest, UnderlineAndStrikeOutSpanTheText) {
    for (bool strike : {false, true}) {
        Canvas canvas(40, 20);
        HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, !strike, strike, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        HGDIOBJ old = SelectObject(canvas.dc, font);
        TextOut(canvas.dc, 2, 0, "0 0", 3);  // the space between is underlined or struck out too
        int row = strike ? 10 - 3 : 11;      // 3 rows above the baseline, or the row below it
        // The text starts at column 2 and is three cells of 6 wide, so the line fills columns 2 to
        // 19 without a gap and the other 20 columns stay empty.
        EXPECT_EQ(canvas.Row(row, kBlack), ".." + std::string(18, '#') + std::string(20, '.')) << strike;
        SelectObject(canvas.dc, old);
        DeleteObject(font);
    }
}

TEST(TextTest, ExtTextOutFillsClipsAndSpacesCharacters) {
    Canvas canvas(60, 20);
    FontScope font(canvas.dc, "宋体", -12);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT box{0, 0, 30, 20};
    // With no text at all, the opaque option still fills the rectangle with the background colour.
    ASSERT_TRUE(ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 30 * 20);

    // Wipes the canvas before each text, so the box returned belongs to that text alone.
    auto inkOf = [&](const char* text, UINT options, const RECT* rect, const INT* dx) {
        canvas.Fill(kWhite);
        SetBkMode(canvas.dc, TRANSPARENT);
        ExtTextOut(canvas.dc, 0, 0, options, rect, text, static_cast<UINT>(std::strlen(text)), dx);
        return InkBox(canvas.dc, 60, 20, kWhite);
    };
    RECT zero = inkOf("0", 0, nullptr, nullptr);
    RECT narrow{0, 0, 9, 20};
    EXPECT_LE(inkOf("00", ETO_CLIPPED, &narrow, nullptr).right, 9);
    // Without the clipping option the rectangle has no effect and the second digit runs past
    // column 9.
    EXPECT_GT(inkOf("00", 0, &narrow, nullptr).right, 9);
    const INT spread[] = {12, 12};
    // The second digit starts at 12 and ends where a lone "0" does, moved by 12.
    EXPECT_EQ(inkOf("00", 0, nullptr, spread).right, zero.right + 12);
    const INT wide[] = {10, 10, 3};  // a double-byte character advances by both its entries
    RECT chinese = inkOf("文", 0, nullptr, nullptr);
    RECT spaced = inkOf("文0", 0, nullptr, wide);
    EXPECT_EQ(spaced.left, chinese.left);
    // 文 advances by 10 + 10 = 20, where the digit then starts. The last entry, 3, follows the last
    // character and moves no ink.
    EXPECT_EQ(spaced.right, 20 + zero.right);
}

TEST(TextTest, DrawTextPlacesASingleLine) {
    const struct {
        UINT format;
        POINT at;
        // The result is the bottom of the text measured from the top of the rectangle, not the
        // text height: centred in 30 rows it starts at (30 - 12) / 2 = 9 and gives 9 + 12 = 21, at
        // the bottom 18 + 12 = 30.
        int result;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, {0, 0}, 12},
        {DT_CENTER | DT_SINGLELINE, {38, 0}, 12},
        {DT_RIGHT | DT_SINGLELINE, {76, 0}, 12},
        {DT_CENTER | DT_RIGHT | DT_SINGLELINE, {38, 0}, 12},  // centring wins
        {DT_VCENTER | DT_SINGLELINE, {0, 9}, 21},
        {DT_BOTTOM | DT_SINGLELINE, {0, 18}, 30},
        {DT_VCENTER | DT_BOTTOM | DT_SINGLELINE, {0, 9}, 21},
        {DT_VCENTER | DT_BOTTOM, {0, 0}, 12},  // only a single line is placed vertically
        {0x825, {38, 9}, 21},
    };
    for (const auto& c : cases) {
        TextRecorder recorder("宋体", -12);
        CRect rect(0, 0, 100, 30);
        EXPECT_EQ(recorder.dc.DrawText(CString("文字"), &rect, c.format), c.result) << std::hex << c.format;
        auto texts = recorder.Texts();
        ASSERT_EQ(texts.size(), 1u);
        ExpectRect(texts[0].rect, {c.at.x, c.at.y, c.at.x + 24, c.at.y + 12});
    }

    for (UINT clip : {0u, DT_NOCLIP}) {
        TextRecorder recorder("宋体", -12);
        CRect rect(0, 0, 10, 30);
        // The text is 24 wide in a rectangle of 10, so the ink's right edge shows whether it was
        // cut.
        recorder.dc.DrawText(CString("文字"), &rect, DT_SINGLELINE | clip);
        RECT ink = InkBox(recorder.dc, 120, 120, kWhite);
        if (clip) {
            EXPECT_GT(ink.right, 10);
        } else {
            EXPECT_LE(ink.right, 10);
        }
    }
}

TEST(TextTest, DrawTextBreaksWordsAndMeasuresBlocks) {
    const struct {
        const char* text;
        UINT format;
        int width;
        // A line takes what fits, including an exact fit: "abc中" is 18 + 12 = 30 in a width of 30,
        // while a third Chinese character after 中文 would need 36. Spaces at a break are dropped
        // from both lines.
        std::vector<std::string> lines;
        // The width of the widest line and 12 rows for each line. A word that cannot be broken
        // makes the block wider than the rectangle given.
        SIZE block;
    } cases[] = {
        {"文字", DT_SINGLELINE, 200, {"文字"}, {24, 12}},
        {"abc def ghi", DT_WORDBREAK, 45, {"abc def", "ghi"}, {42, 24}},
        {"abc   def", DT_WORDBREAK, 30, {"abc", "def"}, {18, 24}},
        {"中文字符测试", DT_WORDBREAK, 30, {"中文", "字符", "测试"}, {24, 36}},
        {"abc中文", DT_WORDBREAK, 30, {"abc中", "文"}, {30, 24}},
        {"abcdefghij", DT_WORDBREAK, 30, {"abcdefghij"}, {60, 12}},  // a long word stays whole
        {"a\r\nbb\nc", 0, 200, {"a", "bb", "c"}, {12, 36}},
        {"a\r\nb", DT_SINGLELINE, 200, {"a\r\nb"}, {12, 12}},  // line breaks take no room
        {"", 0, 200, {""}, {0, 12}},
    };
    for (const auto& c : cases) {
        TextRecorder recorder("宋体", -12);
        CRect rect(5, 5, 5 + c.width, 100);
        // Measuring returns the height, resizes the rectangle to the block with its top left
        // corner kept, and draws nothing.
        EXPECT_EQ(recorder.dc.DrawText(CString(c.text), &rect, c.format | DT_CALCRECT), c.block.cy) << c.text;
        EXPECT_EQ(rect, CRect(5, 5, 5 + c.block.cx, 5 + c.block.cy)) << c.text;
        EXPECT_TRUE(recorder.Texts().empty());
        // Measuring has changed the right edge, so the width is restored to break the drawn text
        // at the same place.
        rect.right = 5 + c.width;
        recorder.dc.DrawText(CString(c.text), &rect, c.format);
        EXPECT_EQ(recorder.Shown(), c.lines) << c.text;
    }

    TextRecorder centred("宋体", -12);
    CRect rect(5, 5, 50, 100);
    centred.dc.DrawText(CString("abc def ghi"), &rect, DT_WORDBREAK | DT_CENTER);
    auto texts = centred.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The lines are centred one by one in 45 columns, halves rounded down: (45 - 42) / 2 = 1 puts
    // the first at 6, and (45 - 18) / 2 = 13 puts the second at 18.
    ExpectRect(texts[0].rect, {6, 5, 48, 17});
    ExpectRect(texts[1].rect, {18, 17, 36, 29});
}

TEST(TextTest, DrawTextEllipsisPrefixesAndTabs) {
    const struct {
        const char* text;
        UINT format;
        // The dots take 18 of the 40 columns, and the 22 left hold three digits: 36 in all, where
        // a fourth would make 42. A doubled & shows one, and a single & at the end shows nothing.
        std::string shown;
        // An expanded tab goes to the next stop, 8 average widths or 48 pixels from the start, so
        // "b" ends at 48 + 6 = 54. An unexpanded tab has no width, though it stays in the recorded
        // text.
        int width;
    } cases[] = {
        {"0123456789", DT_SINGLELINE | DT_END_ELLIPSIS, "012...", 36},
        {"0123", DT_SINGLELINE | DT_END_ELLIPSIS, "0123", 24},
        {"&File", DT_SINGLELINE, "File", 24},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File", 30},
        {"a&&b&", DT_SINGLELINE, "a&b", 18},
        {"a\tb", DT_SINGLELINE | DT_EXPANDTABS, "a\tb", 54},
        {"a\tb", DT_SINGLELINE, "a\tb", 12},
    };
    for (const auto& c : cases) {
        TextRecorder recorder("宋体", -12);
        CRect rect(0, 0, 40, 20);
        recorder.dc.DrawText(CString(c.text), &rect, c.format);
        auto texts = recorder.Texts();
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0].text, c.shown);
        EXPECT_EQ(texts[0].rect.right - texts[0].rect.left, c.width) << c.text;
    }

    // The mnemonic is underlined under its character, on the row below
    // the baseline, unless hidden.
    for (UINT hide : {0u, DT_HIDEPREFIX}) {
        Canvas canvas(40, 20);
        FontScope font(canvas.dc, "宋体", -12);
        RECT rect{0, 0, 40, 20};
        DrawText(canvas.dc, "&File", -1, &rect, DT_SINGLELINE | DT_NOCLIP | hide);
        // The mark is one cell wide, under the "F" alone, and starts at column 0 because the &
        // takes no room.
        EXPECT_EQ(canvas.Row(11, kBlack), hide ? std::string(40, '.') : "######" + std::string(34, '.'));
    }
}

TEST(TextTest, EscapementTurnsTextAQuarterAtATime) {
    const struct {
        int escapement;
        POINT at;
        // The reference point stays the top left corner of the text as it is read. Turned by 900
        // the text runs 24 up from row 90 to 66, and its 12 pixels of height extend to the right,
        // from 20 to 32.
        RECT cells;
    } cases[] = {
        {900, {20, 90}, {20, 66, 32, 90}},   // upwards, tops to the left
        {2700, {40, 10}, {28, 10, 40, 34}},  // downwards, tops to the right
        {1800, {60, 60}, {36, 48, 60, 60}},  // upside down, leftwards
    };
    for (const auto& c : cases) {
        TextRecorder recorder("宋体", -12, c.escapement);
        SIZE extent{};
        GetTextExtentPoint32(recorder.dc, "0123", 4, &extent);
        EXPECT_EQ(extent.cx, 24);  // extents stay along the baseline
        recorder.dc.TextOut(c.at.x, c.at.y, CString("0123"));
        ASSERT_EQ(recorder.Texts().size(), 1u);
        ExpectRect(recorder.Texts()[0].rect, c.cells);
        RECT ink = InkBox(recorder.dc, 120, 120, kWhite);
        ExpectInside(ink, c.cells);
        bool vertical = c.escapement != 1800;
        // The long side of the ink must come near the 24 pixels of the text. Unturned glyphs would
        // be at most 12 in that direction for the two vertical cases.
        EXPECT_GE(vertical ? ink.bottom - ink.top : ink.right - ink.left, 20) << c.escapement;
    }
}

TEST(TextTest, MappingModesScaleFontsAndExtents) {
    Canvas canvas(80, 60);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 100, 100, nullptr);
    // A window of 100 over a viewport of 200 makes one logical unit two device pixels. The font is
    // drawn 24 pixels high, yet the extents and metrics come back in logical units as 18, 12 and
    // 6.
    SetViewportExtEx(canvas.dc, 200, 200, nullptr);
    FontScope font(canvas.dc, "宋体", -12);
    SIZE extent{};
    GetTextExtentPoint32(canvas.dc, "文0", 3, &extent);
    EXPECT_EQ(extent.cx, 18);
    EXPECT_EQ(extent.cy, 12);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    RECT rect{0, 0, 100, 100};
    DrawText(canvas.dc, "文字", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rect.right, 24);
    EXPECT_EQ(rect.bottom, 12);
    TextOut(canvas.dc, 0, 0, "文", 2);
    // Back to one unit for one pixel, so that the ink box is read in device pixels.
    SetMapMode(canvas.dc, MM_TEXT);
    RECT ink = InkBox(canvas.dc, 80, 60, kWhite);
    EXPECT_GE(ink.bottom - ink.top, 20);  // drawn at 24 device pixels
    EXPECT_LE(ink.bottom, 24);
}

TEST(TextTest, TextStaysInsideTheClip) {
    Canvas canvas(40, 20);
    FontScope font(canvas.dc, "宋体", -12);
    IntersectClipRect(canvas.dc, 0, 0, 10, 20);
    ExcludeClipRect(canvas.dc, 0, 0, 4, 20);
    TextOut(canvas.dc, 0, 0, "文字", 4);
    // The clip is lifted before reading back, so that ink outside columns 4 to 9 would be noticed.
    SelectClipRgn(canvas.dc, nullptr);
    RECT ink = InkBox(canvas.dc, 40, 20, kWhite);
    ExpectInside(ink, {4, 0, 10, 20});
    EXPECT_GT(ink.right, ink.left);
}

// Each thread draws on its own memory DC in its own size while the shared
// caches of fonts, shapes and glyphs fill; every thread must get what a
// lone thread gets afterwards.
// Glyphs go run by run, filled without anti-aliasing and blended with it:
// through a clip of several bands and spans they leave the pixels drawing
// them whole does.
TEST(TextTest, TextThroughAClipRegionKeepsThePixelsInsideIt) {
    // 宋体 at -12 is drawn in plain black and Arial at -24 with grey edges, so both ways of filling
    // glyphs are covered.
    for (const auto& [face, height] : {std::pair{"宋体", -12}, std::pair{"Arial", -24}}) {
        Canvas whole(60, 30);
        Canvas clipped(60, 30);
        // The whole canvas has to come first, since the clipped round compares against it.
        for (Canvas* canvas : {&whole, &clipped}) {
            FontScope font(canvas->dc, face, height);
            HRGN region = CreateRectRgn(2, 0, 10, 8);
            HRGN second = CreateRectRgn(5, 5, 40, 20);
            // The union is stepped: columns 2 to 9 in rows 0 to 4, 2 to 39 in rows 5 to 7 and 5 to
            // 39 in rows 8 to 19, so glyphs are cut differently from band to band.
            CombineRgn(region, region, second, RGN_OR);
            if (canvas == &clipped) SelectClipRgn(canvas->dc, region);
            TextOut(canvas->dc, 1, 1, "文字8", 5);
            SelectClipRgn(canvas->dc, nullptr);
            if (canvas == &clipped) {
                for (int y = 0; y < 30; ++y) {
                    for (int x = 0; x < 60; ++x) {
                        const COLORREF expected = PtInRegion(region, x, y) ? GetPixel(whole.dc, x, y) : kWhite;
                        EXPECT_EQ(GetPixel(clipped.dc, x, y), expected) << face << " " << x << "," << y;
                    }
                }
            }
            // Deleted only now, because the comparison above still asks the region which pixels
            // are inside.
            DeleteObject(second);
            DeleteObject(region);
        }
        // Two blank canvases would agree as well, so the text must have left ink.
        EXPECT_NE(InkBox(whole.dc, 60, 30, kWhite).right, 0) << face;
    }
}

// A clipping rectangle given with the text cuts the glyphs where a clip
// rectangle of the DC does, with and without anti-aliasing.
TEST(TextTest, ATextsClippingRectangleCutsGlyphsAsTheClipDoes) {
    for (const auto& [face, height] : {std::pair{"宋体", -12}, std::pair{"Arial", -24}}) {
        const RECT cut{6, 5, 31, 17};
        Canvas bounded(60, 30);
        Canvas clipped(60, 30);
        for (Canvas* canvas : {&bounded, &clipped}) {
            FontScope font(canvas->dc, face, height);
            SetBkMode(canvas->dc, TRANSPARENT);
            if (canvas == &clipped) IntersectClipRect(canvas->dc, cut.left, cut.top, cut.right, cut.bottom);
            // Both calls pass the rectangle, but without the option the second ignores it and
            // relies on the DC's clip alone.
            ExtTextOut(canvas->dc, 1, 1, canvas == &bounded ? ETO_CLIPPED : 0, &cut, "文字8", 5, nullptr);
            SelectClipRgn(canvas->dc, nullptr);
        }
        EXPECT_EQ(bounded.Pixels(), clipped.Pixels()) << face;
        ExpectInside(InkBox(bounded.dc, 60, 30, kWhite), cut);
        EXPECT_NE(InkBox(bounded.dc, 60, 30, kWhite).right, 0) << face;
    }
}

// Anti-aliased coverage moves each channel towards the ink by alpha / 255,
// rounded half away from the pixel's value, for every value and alpha.
TEST(TextTest, CoverageBlendsEachChannelRoundedAsWholeDivisionsDo) {
    // Mismatches are counted and checked once at the end, as there are 254 * 256 * 256, over 16
    // million, combinations.
    int wrong = 0;
    for (int alpha = 1; alpha < 255; ++alpha) {
        for (int from = 0; from < 256; ++from) {
            for (int to = 0; to < 256; ++to) {
                // Adding 127 in the direction of the change, before a division that truncates
                // towards zero, rounds both directions alike: from 0 to 3 at alpha 128 gives 511 /
                // 255 = 2, and from 3 to 0 gives 3 - 2 = 1.
                const int expected = from + ((to - from) * alpha + (to > from ? 127 : -127)) / 255;
                // The channel in each of the three places, the others kept.
                const auto pixel = static_cast<plat::Pixel>(from | (255 - from) << 8 | from << 16 | 0xFF000000u);
                // The middle channel is the same in pixel and ink, so it must come out unchanged;
                // a carry from a neighbouring channel would show there.
                const auto ink = static_cast<plat::Pixel>(to | (255 - from) << 8 | to << 16);
                const plat::Pixel mixed = plat::detail::MixedPixel(pixel, ink, static_cast<std::uint8_t>(alpha));
                // The pixel goes in with its top byte set, and the result is expected with that
                // byte zero.
                const auto want = static_cast<plat::Pixel>(expected | (255 - from) << 8 | expected << 16);
                wrong += mixed != want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TextTest, WorkerThreadsDrawTextWithTheSharedCaches) {
    const int heights[] = {-13, -15, -17, -26};
    // Each call makes its own canvas and font, so concurrent calls share nothing but what lies
    // beneath the drawing functions.
    auto paint = [](int height, int round) {
        Canvas canvas(160, 30);
        FontScope font(canvas.dc, height == -17 ? "Arial" : "宋体", height, round % 2 ? FW_BOLD : FW_NORMAL);
        std::string text =
            "浦发银行 " + std::to_string(600000 + round % 7) + " 12.3" + std::to_string(round % 10);
        TextOut(canvas.dc, 1, 1, text.c_str(), static_cast<int>(text.size()));
        return canvas.Pixels();
    };
    constexpr int kRounds = 10;
    // All four outer entries exist before the threads start, and each thread appends to its own,
    // so no lock is needed.
    std::vector<std::vector<std::vector<COLORREF>>> drawn(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while threads are running. The rest
        // is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // The ten different texts are drawn three times over, so later rounds can meet cache
            // entries that earlier ones left.
            for (int round = 0; round < 3 * kRounds; ++round)
                drawn[t].push_back(paint(heights[t], round % kRounds));
        });
    }
    // All drawing has to be finished before the results are read and the reference pictures are
    // painted on this thread alone.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        for (int round = 0; round < 3 * kRounds; ++round)
            EXPECT_EQ(drawn[t][round], paint(heights[t], round % kRounds)) << t << " " << round;
    }
}

}  // namespace
}  // namespace gditest
