/*
 * Drives live rich edit controls with window messages and checks their text, formats, painting,
 * notifications, scrolling and streaming. The fixture makes a parent window, MakeRich puts a
 * focused control into it and empties the log, and small static helpers wrap the messages that
 * select, format, replace and read. Positions are byte offsets, so a Chinese character takes two
 * and a line break two. The helpers work on the control's one selection, so the order in which a
 * test calls them matters. The streaming test passes a StreamBuffer through two callbacks that can
 * be told to fail at a chosen call.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/EditConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"
#include "platform/core/LibraryApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kRichId = 12;
// A COLORREF keeps red in its lowest byte, so 0x0000FF is red, and 0x00FFFF further down is
// yellow.
constexpr COLORREF kPureRed = 0x0000FF;
constexpr COLORREF kPureGreen = 0x00FF00;

// A rich edit of a recording window. Its default format is 宋体 of 9
// points: 12 pixels high, ASCII 6 pixels wide, Chinese 12.
class RichEditTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Pump();
    }

    // The default rectangle is 100 pixels square in the parent's coordinates. The text is given at
    // creation, so it carries the default format until a test changes it.
    HWND MakeRich(DWORD style, RECT rect = {10, 10, 110, 110}, LPCSTR text = "") {
        const HWND rich = MakeControl(RICHEDIT_CLASS, text, style, rect, parent_, kRichId);
        // Type and PressKey name no window, so the control needs the focus to get their keys. The
        // log is emptied after the pump, which keeps what creation and the focus change caused out
        // of Codes().
        SetFocus(rich);
        Pump();
        ClearLog();
        return rich;
    }

    // The ends go to the control as they are, so its special values work here: 0 to -1 selects
    // everything, -1 as the start leaves nothing selected, and equal ends place the caret.
    static void Select(HWND rich, LONG from, LONG to) {
        CHARRANGE range{from, to};
        SendMessage(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    static CHARRANGE Selection(HWND rich) {
        // -2 is no position the tests expect, so a message that fills in nothing shows up as a
        // failed comparison.
        CHARRANGE range{-2, -2};
        SendMessage(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    // Just the attributes named in the mask change. CFM_COLOR without CFE_AUTOCOLOR in the effects
    // also turns the automatic colour off, which is what makes the given colour count. Heights are
    // in twips, 20 to a point. With an empty selection SCF_SELECTION sets the format of the
    // insertion point.
    static void SetFormat(HWND rich, WPARAM scope, DWORD mask, DWORD effects, COLORREF color = 0, LONG height = 0) {
        CHARFORMAT cf;
        cf.dwMask = mask;
        cf.dwEffects = effects;
        cf.crTextColor = color;
        cf.yHeight = height;
        // A failed ASSERT leaves this helper, not the test that called it, so the test goes on
        // with the format unset.
        ASSERT_TRUE(SendMessage(rich, EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&cf)));
    }
    // The format of [from, to) and the mask of what it shares.
    static CHARFORMAT FormatOf(HWND rich, LONG from, LONG to) {
        // The range stays selected afterwards. A test that then types, replaces or checks the
        // caret has to call Select again, and a format set for the insertion point has to be used
        // before the next call here.
        Select(rich, from, to);
        CHARFORMAT cf;
        SendMessage(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        return cf;
    }
    static void ReplaceSel(HWND rich, const char* text) {
        // FALSE means that the replacement cannot be undone; a test that wants to undo sends
        // EM_REPLACESEL itself with TRUE.
        SendMessage(rich, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    }
    static std::string Text(HWND rich) {
        // The length leaves out the terminating null that GetWindowText writes, hence the extra
        // byte; the resize to the returned count cuts it off again.
        std::string text(static_cast<std::size_t>(GetWindowTextLength(rich)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowText(rich, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    HWND parent_;
};

// Text put in takes the format of what it replaces, of the character
// before it, or the one set for the insertion point; WM_SETTEXT gives the
// whole text the default format.
TEST_F(RichEditTest, FormatsStayWithTheirTextThroughEdits) {
    const HWND rich = MakeRich(ES_MULTILINE, {10, 10, 210, 110}, "abcdef");
    // Bytes 2 to 4 are "cd". They become red and bold, while face and size stay at the default, 9
    // points being 180 twips.
    Select(rich, 2, 4);
    SetFormat(rich, SCF_SELECTION, CFM_COLOR | CFM_BOLD, CFE_BOLD, kPureRed);
    CHARFORMAT cf = FormatOf(rich, 2, 4);
    EXPECT_EQ(cf.dwMask, CFM_ALL);
    EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_AUTOCOLOR), CFE_BOLD);
    EXPECT_EQ(cf.crTextColor, kPureRed);
    EXPECT_EQ(std::string(cf.szFaceName), "宋体");
    EXPECT_EQ(cf.yHeight, 180);
    // Across runs the mask leaves out what differs.
    cf = FormatOf(rich, 1, 4);
    EXPECT_EQ(cf.dwMask, CFM_ALL & ~(CFM_COLOR | CFM_BOLD));

    // The caret stands between "c" and "d", and the typed letter takes the format of the "c"
    // before it. The text is now "abcxdef".
    Select(rich, 3, 3);
    Type("x");  // inside the red run
    EXPECT_EQ(FormatOf(rich, 3, 4).crTextColor, kPureRed);
    Select(rich, 2, 5);  // "cxd", all red
    SendMessage(rich, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("中"));
    EXPECT_EQ(Text(rich), "ab中ef");
    EXPECT_EQ(FormatOf(rich, 2, 4).crTextColor, kPureRed);
    // Byte 4 is "e", just after the two bytes of 中, so the red has not spread to what follows the
    // replacement.
    EXPECT_EQ(FormatOf(rich, 4, 5).dwEffects & CFE_AUTOCOLOR, CFE_AUTOCOLOR);
    // One undo takes back the replacement but not the typing before it, so the "x" is still there,
    // and the three letters are red again.
    SendMessage(rich, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(rich), "abcxdef");
    EXPECT_EQ(FormatOf(rich, 2, 5).dwMask, CFM_ALL);
    EXPECT_EQ(FormatOf(rich, 2, 5).crTextColor, kPureRed);

    // A log adds a line so: the caret at the end, the insertion point's
    // format, then the text.
    Select(rich, 7, 7);
    SetFormat(rich, SCF_SELECTION, CFM_COLOR, 0, kPureGreen);
    ReplaceSel(rich, "\r\nlog");
    cf = FormatOf(rich, 9, 12);
    EXPECT_EQ(cf.dwMask, CFM_ALL);
    EXPECT_EQ(cf.crTextColor, kPureGreen);
    EXPECT_EQ(FormatOf(rich, 6, 7).dwEffects & CFE_AUTOCOLOR, CFE_AUTOCOLOR);

    // A new default format is what WM_SETTEXT gives all the text.
    SetFormat(rich, SCF_DEFAULT, CFM_COLOR | CFM_SIZE, 0, kPureGreen, 240);
    EXPECT_EQ(FormatOf(rich, 0, 1).crTextColor, 0u) << "the text keeps its formats";
    SetWindowText(rich, "new text");
    cf = FormatOf(rich, 0, 8);
    EXPECT_EQ(cf.dwMask, CFM_ALL);
    EXPECT_EQ(cf.crTextColor, kPureGreen);
    EXPECT_EQ(cf.yHeight, 240);
}

TEST_F(RichEditTest, RunsPaintInTheirFontsAndColoursOnOneBaseLine) {
    const HWND rich = MakeRich(ES_MULTILINE, {10, 10, 210, 110}, "ab中CD\r\nnext");
    // "ab中" takes bytes 0 to 4, so 4 to 6 is "CD". The caret then goes back to 0 so that no
    // selection splits or recolours the runs in the painting.
    Select(rich, 4, 6);
    SetFormat(rich, SCF_SELECTION, CFM_COLOR | CFM_SIZE, 0, kPureRed, 360);  // 18 points: 24 pixels
    Select(rich, 0, 0);
    auto texts = PaintRecorded(rich)->RecordsOf(plat::DrawOp::Text);
    // One piece of text for each run: "ab中", "CD" and the second line, "next".
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "ab中");
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(texts[0].font.lfHeight, -12);
    EXPECT_EQ(texts[1].text, "CD");
    EXPECT_EQ(texts[1].color, kPureRed);
    EXPECT_EQ(texts[1].font.lfHeight, -24);
    // One pixel of margin, then two ASCII characters of 6 pixels and a Chinese one of 12.
    EXPECT_EQ(texts[1].rect.left, 1 + 24);
    // The small run stands lower, on the big run's base line.
    TEXTMETRIC small{}, big{};
    // The expected offset comes from the metrics of the same two fonts instead of fixed numbers.
    // The old font goes back into the device context before the two are deleted, as a selected
    // font must not be deleted.
    const HDC hdc = GetDC(rich);
    const HFONT smallFont = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    const HFONT bigFont = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    const HGDIOBJ old = SelectObject(hdc, smallFont);
    GetTextMetrics(hdc, &small);
    SelectObject(hdc, bigFont);
    GetTextMetrics(hdc, &big);
    SelectObject(hdc, old);
    ReleaseDC(rich, hdc);
    DeleteObject(smallFont);
    DeleteObject(bigFont);
    // With a shared base line the tops of the two runs differ by the difference of their ascents.
    EXPECT_EQ(texts[0].rect.top - texts[1].rect.top, big.tmAscent - small.tmAscent);
    // The next line starts below the tall one.
    POINT next{};
    // The rich edit takes the point to fill in wParam and the character in lParam. Position 8 is
    // the "n" of "next": six bytes of text and the line break come before it.
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&next), 8);
    EXPECT_EQ(next.y, big.tmHeight);
    EXPECT_EQ(texts[2].rect.top, next.y);

    // The background's own colour; the previous one is answered.
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(rich, EM_SETBKGNDCOLOR, 0, 0x00FFFF)), GetSysColor(COLOR_WINDOW));
    Pump();
    // The point lies to the right of and below the text, so it shows plain background.
    EXPECT_EQ(ScreenPixel(rich, {150, 80}), 0x00FFFFu);
    // A hidden selection is not shown.
    Select(rich, 0, 2);
    texts = PaintRecorded(rich)->RecordsOf(plat::DrawOp::Text);
    EXPECT_EQ(texts[0].color, plat::LookPainter::SelectionTextColor());
    SendMessage(rich, EM_HIDESELECTION, TRUE, 0);
    texts = PaintRecorded(rich)->RecordsOf(plat::DrawOp::Text);
    EXPECT_EQ(texts[0].text, "ab中");
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_WINDOWTEXT));
}

// EN_CHANGE and EN_UPDATE come only when the event mask asks for them.
TEST_F(RichEditTest, TheEventMaskChoosesTheNotifications) {
    const HWND rich = MakeRich(ES_MULTILINE);
    Type("a");
    EXPECT_TRUE(Codes().empty());
    // The answer is the mask that was set before. The "a" typed under that empty mask sent
    // nothing, so the later list holds the notification for "b" alone.
    EXPECT_EQ(SendMessage(rich, EM_SETEVENTMASK, 0, ENM_CHANGE), ENM_NONE);
    Type("b");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_CHANGE}));
    EXPECT_EQ(SendMessage(rich, EM_GETEVENTMASK, 0, 0), static_cast<LRESULT>(ENM_CHANGE));
}

// Addresses in the text become links; a press on one goes to the parent
// as EN_LINK first, and the parent may keep it from the control.
TEST_F(RichEditTest, LinksAreDetectedFormattedAndReportedOnTheMouse) {
    const HWND rich = MakeRich(ES_MULTILINE, {10, 10, 310, 110}, "see www.abc.com now");
    // The address starts after "see " at 4 and ends before the space at 15. Turning detection on
    // marks text that is already there, with no edit needed.
    EXPECT_EQ(FormatOf(rich, 4, 15).dwEffects & CFE_LINK, 0u);
    SendMessage(rich, EM_AUTOURLDETECT, AURL_ENABLEURL, 0);
    SendMessage(rich, EM_SETEVENTMASK, 0, ENM_LINK);
    EXPECT_TRUE(SendMessage(rich, EM_GETAUTOURLDETECT, 0, 0));
    CHARFORMAT cf = FormatOf(rich, 4, 15);
    EXPECT_EQ(cf.dwMask & CFM_LINK, CFM_LINK);
    EXPECT_EQ(cf.dwEffects & CFE_LINK, CFE_LINK);
    EXPECT_EQ(FormatOf(rich, 15, 16).dwEffects & CFE_LINK, 0u);
    // FormatOf left its range selected. The caret has to be at 0 for the check that a press kept
    // by the parent does not move it.
    Select(rich, 0, 0);

    std::vector<ENLINK> links;
    LRESULT answer = 1;
    // The handler reads answer by reference, so setting it to 0 later lets the presses through to
    // the control. Each ENLINK is copied because the one behind lParam belongs to the sender and
    // lasts only as long as the message.
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code != EN_LINK) return 0;
        links.push_back(*reinterpret_cast<const ENLINK*>(lParam));
        return answer;
    });
    // EN_LINK also reports other mouse messages, such as moves, so just the presses and releases
    // are picked out.
    const auto buttons = [&links] {
        std::vector<UINT> messages;
        for (const ENLINK& link : links) {
            if (link.msg == WM_LBUTTONDOWN || link.msg == WM_LBUTTONUP) messages.push_back(link.msg);
        }
        return messages;
    };
    const POINT onLink{1 + 6 * 6, 5};  // inside "www"
    Click(rich, onLink);
    EXPECT_EQ(buttons(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links[0].chrg.cpMin, 4);
    EXPECT_EQ(links[0].chrg.cpMax, 15);
    EXPECT_EQ(Selection(rich).cpMin, 0) << "the parent took the press";
    answer = 0;
    Click(rich, {1 + 9 * 6, 5});  // inside "abc", away from the last click
    EXPECT_EQ(Selection(rich).cpMin, 9);
    links.clear();
    Click(rich, {1 + 17 * 6, 5});  // "now"
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(Selection(rich).cpMin, 17);

    // Edits find the links again.
    Select(rich, 7, 8);  // the first dot
    ReplaceSel(rich, " ");
    EXPECT_EQ(FormatOf(rich, 4, 7).dwEffects & CFE_LINK, 0u);
    // The format query moved the selection, so the space is selected again before the dot is put
    // back.
    Select(rich, 7, 8);
    ReplaceSel(rich, ".");
    EXPECT_EQ(FormatOf(rich, 4, 15).dwEffects & CFE_LINK, CFE_LINK);
    SendMessage(rich, EM_AUTOURLDETECT, 0, 0);
    EXPECT_EQ(FormatOf(rich, 4, 15).dwEffects & CFE_LINK, 0u);
}

// The format rectangle is 98 pixels wide: 16 ASCII or 8 Chinese
// characters.
TEST_F(RichEditTest, TheWordWrapModeChoosesWhereLinesBreak) {
    struct Case {
        WPARAM mode;
        const char* text;
        LRESULT secondLine;
    };
    const Case cases[] = {
        {WBF_WORDWRAP | WBF_WORDBREAK, "quote quotations", 6},  // the word goes down whole
        {WBF_WORDWRAP, "quote quotations", 16},                 // it breaks where it does not fit
        {WBF_WORDWRAP, "一二三四五六七八，九", 14},                // the comma takes 八 with it
        {WBF_WORDBREAK, "一二三四五六七八，九", 16},
    };
    // The control is 100 pixels wide with one pixel of margin on each side. The added x's make the
    // text too long for one line: "quote " and the 21 letters after it cannot share 16 columns, so
    // the break falls at 6 with whole words and at 16 without. Eight Chinese characters fill 96
    // pixels, or 16 bytes; where the comma may not start a line, the break moves back one
    // character to 14.
    for (const Case& c : cases) {
        const HWND rich = MakeRich(ES_MULTILINE, {10, 10, 110, 110});
        EXPECT_EQ(SendMessage(rich, EM_GETWORDWRAPMODE, 0, 0), static_cast<LRESULT>(WBF_WORDWRAP | WBF_WORDBREAK));
        SendMessage(rich, EM_SETWORDWRAPMODE, c.mode, 0);
        // The text is set after the mode, so its lines are broken under the mode being tested.
        SetWindowText(rich, (std::string(c.text) + "xxxxxxxxxxx").c_str());
        EXPECT_EQ(SendMessage(rich, EM_LINEINDEX, 1, 0), c.secondLine) << c.mode << " " << c.text;
        DestroyWindow(rich);
    }
}

struct StreamBuffer {
    std::string data;
    // Bytes already handed to the control. Streaming out does not move it, so a buffer that was
    // written can be streamed in straight away from its start.
    std::size_t read = 0;
    // The call after which the callback fails.
    int failAt = -1;
    // Counted from 0 and compared before it goes up: failAt = 1 lets one call succeed and fails
    // the second, and -1 matches none.
    int calls = 0;
};

DWORD StreamInCallback(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* stream = reinterpret_cast<StreamBuffer*>(cookie);
    if (stream->calls++ == stream->failAt) return 7;
    // No more than the control's buffer holds or the data has left. At the end this is 0, and a
    // count of 0 with a return of 0 tells the control that the stream is finished.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), stream->data.size() - stream->read);
    std::memcpy(buffer, stream->data.data() + stream->read, count);
    stream->read += count;
    *done = static_cast<LONG>(count);
    return 0;
}

DWORD StreamOutCallback(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* stream = reinterpret_cast<StreamBuffer*>(cookie);
    if (stream->calls++ == stream->failAt) return 9;
    stream->data.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    *done = size;
    return 0;
}

LRESULT Stream(HWND rich, UINT message, WPARAM format, StreamBuffer& buffer, DWORD* error = nullptr) {
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&buffer);
    // The direction follows from the message, so EM_STREAMIN reads from the buffer and the other
    // message appends to it.
    stream.pfnCallback = message == EM_STREAMIN ? &StreamInCallback : &StreamOutCallback;
    const LRESULT result = SendMessage(rich, message, format, reinterpret_cast<LPARAM>(&stream));
    if (error) *error = stream.dwError;
    return result;
}

TEST_F(RichEditTest, TextAndRtfStreamInAndOut) {
    const HWND source = MakeRich(ES_MULTILINE, {10, 10, 210, 110}, "行情 red\r\nbold");
    // 行情 and a space take 5 bytes, so "red" is at 5 to 8. The line break follows it, and "bold" is
    // at 10 to 14.
    Select(source, 5, 8);
    SetFormat(source, SCF_SELECTION, CFM_COLOR, 0, kPureRed);
    Select(source, 10, 14);
    SetFormat(source, SCF_SELECTION, CFM_BOLD | CFM_SIZE, CFE_BOLD, 0, 240);
    StreamBuffer rtf;
    const LRESULT written = Stream(source, EM_STREAMOUT, SF_RTF, rtf);
    EXPECT_EQ(written, static_cast<LRESULT>(rtf.data.size()));
    EXPECT_EQ(rtf.data.substr(0, 5), "{\\rtf");

    // Into a read-only control: streaming in is the program's, not the user's.
    const HWND copy = MakeRich(ES_MULTILINE | ES_READONLY, {10, 120, 210, 220}, "old");
    // The answer counts bytes of text, not of RTF: 14 for the two lines. The "old" text is
    // replaced because SFF_SELECTION is not given.
    EXPECT_EQ(Stream(copy, EM_STREAMIN, SF_RTF, rtf), 14);
    EXPECT_EQ(Text(copy), "行情 red\r\nbold");
    EXPECT_EQ(FormatOf(copy, 5, 8).crTextColor, kPureRed);
    const CHARFORMAT bold = FormatOf(copy, 10, 14);
    EXPECT_EQ(bold.dwEffects & CFE_BOLD, CFE_BOLD);
    EXPECT_EQ(bold.yHeight, 240);
    EXPECT_EQ(FormatOf(copy, 0, 4).dwEffects & CFE_AUTOCOLOR, CFE_AUTOCOLOR);

    // Plain text in place of the selection, and the selection out.
    StreamBuffer plain{"资讯"};
    Select(copy, 0, 4);
    EXPECT_EQ(Stream(copy, EM_STREAMIN, SF_TEXT | SFF_SELECTION, plain), 4);
    EXPECT_EQ(Text(copy), "资讯 red\r\nbold");
    Select(copy, 5, 8);
    StreamBuffer out;
    EXPECT_EQ(Stream(copy, EM_STREAMOUT, SF_TEXT | SFF_SELECTION, out), 3);
    EXPECT_EQ(out.data, "red");

    // A callback's error ends the stream and is handed back.
    StreamBuffer failing{std::string(5000, 'z')};
    // The first call delivers 4096 of the 5000 bytes, the second returns 7. What arrived before
    // the error stays in the control.
    failing.failAt = 1;
    DWORD error = 0;
    Stream(copy, EM_STREAMIN, SF_TEXT, failing, &error);
    EXPECT_EQ(error, 7u);
    EXPECT_EQ(Text(copy), std::string(4096, 'z'));
    StreamBuffer refusing;
    refusing.failAt = 0;
    EXPECT_EQ(Stream(copy, EM_STREAMOUT, SF_TEXT, refusing, &error), 0);
    EXPECT_EQ(error, 9u);
}

TEST_F(RichEditTest, ReadOnlyRefusesTheUserButNotTheProgram) {
    const HWND rich = MakeRich(ES_MULTILINE | ES_READONLY, {10, 10, 210, 110}, "ab");
    Select(rich, 2, 2);
    Type("x");
    PressKey(VK_BACK);
    EXPECT_EQ(Text(rich), "ab");
    ReplaceSel(rich, "cd");
    // The replacement leaves the caret after "cd", so the "e" typed later lands at the end.
    EXPECT_EQ(Text(rich), "abcd");
    SendMessage(rich, EM_SETREADONLY, FALSE, 0);
    Type("e");
    EXPECT_EQ(Text(rich), "abcde");
}

// A log of many lines keeps its caret's line in view; the selection and
// text queries of the rich edit answer in bytes.
TEST_F(RichEditTest, ALongLogScrollsAndAnswersTextQueries) {
    // 60 pixels of height hold 5 lines of 12.
    const HWND rich = MakeRich(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {10, 10, 210, 70});  // 5 lines
    for (int i = 0; i < 30; ++i) {
        // The caret goes to the end before each line is added, or the text would replace whatever
        // is selected.
        Select(rich, GetWindowTextLength(rich), -1);
        ReplaceSel(rich, ("第" + std::to_string(i) + "行\r\n").c_str());
    }
    SendMessage(rich, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(SendMessage(rich, EM_GETFIRSTVISIBLELINE, 0, 0), 26);
    SendMessage(rich, EM_LINESCROLL, 0, -20);
    EXPECT_EQ(SendMessage(rich, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
    EXPECT_EQ(SendMessage(rich, EM_EXLINEFROMCHAR, 0, 10), 1);

    Select(rich, 7, 12);  // "第1行"
    EXPECT_EQ(Selection(rich).cpMax, 12);
    char selected[16] = {};
    EXPECT_EQ(SendMessage(rich, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected)), 5);
    EXPECT_STREQ(selected, "第1行");
    EXPECT_EQ(SendMessage(rich, EM_SELECTIONTYPE, 0, 0), SEL_TEXT | SEL_MULTICHAR);
    Select(rich, 0, -1);
    EXPECT_EQ(Selection(rich).cpMax, GetWindowTextLength(rich));
    Select(rich, -1, 0);
    EXPECT_EQ(SendMessage(rich, EM_SELECTIONTYPE, 0, 0), SEL_EMPTY);
    char range[8] = {};
    // Byte 2 is "0" and 行 takes 3 and 4, so the end at 4 would split it.
    TEXTRANGE textRange{{2, 4}, range};  // ends inside 行: cut before it
    EXPECT_EQ(SendMessage(rich, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&textRange)), 1);
    EXPECT_STREQ(range, "0");

    // Finding: down from a position, up from it, whole words and case.
    FINDTEXTEX find{{0, -1}, "1行", {}};
    EXPECT_EQ(SendMessage(rich, EM_FINDTEXTEX, 1, reinterpret_cast<LPARAM>(&find)), 9);
    EXPECT_EQ(find.chrgText.cpMax, 12);
    find.chrg = {100, 0};  // upwards: the last before 100, in "第11行"
    EXPECT_EQ(SendMessage(rich, EM_FINDTEXTEX, 0, reinterpret_cast<LPARAM>(&find)), 81);
    FINDTEXT missing{{0, -1}, "第99"};
    EXPECT_EQ(SendMessage(rich, EM_FINDTEXT, 1, reinterpret_cast<LPARAM>(&missing)), -1);
}

TEST_F(RichEditTest, TheSelectionBarKeepsItsPlaceAndSelectsLines) {
    const HWND rich = MakeRich(ES_MULTILINE | ES_SELECTIONBAR, {10, 10, 210, 110}, "one\r\ntwo\r\nthree");
    RECT rect;
    GetWindowRect(rich, &rect);
    MapWindowPoints(HWND(), parent_, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 210);
    EXPECT_EQ(rect.bottom, 110);
    POINT first{};
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    // One pixel of margin and the 8 of the selection bar. The bar takes its room inside the
    // control, whose window rectangle stays as it was given.
    EXPECT_EQ(first.x, 1 + 8);
    // x = 3 is in the bar and y = 17 on the second 12-pixel line. The click selects that line with
    // its break, bytes 5 to 10.
    Click(rich, {3, 12 + 5});
    EXPECT_EQ(Selection(rich).cpMin, 5);
    EXPECT_EQ(Selection(rich).cpMax, 10);
}

// WM_SETFONT sets the default format and the font of every run; their
// colours stay.
TEST_F(RichEditTest, SetFontChangesTheDefaultAndEveryRun) {
    const HWND rich = MakeRich(ES_MULTILINE, {10, 10, 210, 110}, "abc");
    Select(rich, 1, 2);
    SetFormat(rich, SCF_SELECTION, CFM_COLOR, 0, kPureRed);
    const HFONT font = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "黑体");
    SendMessage(rich, WM_SETFONT, font.value, TRUE);
    CHARFORMAT cf;
    SendMessage(rich, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ(std::string(cf.szFaceName), "黑体");
    // 16 pixels are 12 points, or 240 twips.
    EXPECT_EQ(cf.yHeight, 240);
    EXPECT_EQ(cf.dwEffects & CFE_BOLD, CFE_BOLD);
    cf = FormatOf(rich, 0, 3);
    // Face and size are the same over all three letters, but the red "b" still differs in colour,
    // so CFM_COLOR is missing.
    EXPECT_EQ(cf.dwMask & (CFM_FACE | CFM_SIZE | CFM_COLOR), CFM_FACE | CFM_SIZE);
    EXPECT_EQ(FormatOf(rich, 1, 2).crTextColor, kPureRed);
    // The control goes first, so that the font is not deleted while a window still has it.
    DestroyWindow(rich);
    DeleteObject(font);
}

TEST_F(RichEditTest, TheLibraryLoads) {
    const HMODULE library = LoadLibrary("riched20.dll");
    EXPECT_TRUE(library);
    FreeLibrary(library);
}

}  // namespace
}  // namespace controlstest
