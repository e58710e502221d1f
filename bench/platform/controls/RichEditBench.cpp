// A rich edit used as a message log: each line added at the end in its
// own colour, with link detection on, in a log already holding a number
// of lines (the program trims its logs at 125 000 bytes, some 2000 lines).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/controls/EditConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

namespace {

constexpr char kLogLine[] = "10:00:01 行情服务器已连接，请访问 www.example.com 获取帮助。\r\n";

void AddLogLine(HWND rich, COLORREF color) {
    const LONG end = GetWindowTextLength(rich);
    CHARRANGE range{end, end};
    SendMessage(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = color;
    SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessage(rich, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(kLogLine));
    SendMessage(rich, EM_SCROLLCARET, 0, 0);
}

void BM_RichEditLogLine(benchmark::State& state) {
    plat::Clock::InstallVirtual(0, 1700000000);
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    const HWND top = CreateWindowEx(0, RICHEDIT_CLASS, "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | ES_MULTILINE, 0, 0, 400,
                                    300, HWND(), HMENU(), HINSTANCE(), nullptr);
    SendMessage(top, EM_AUTOURLDETECT, AURL_ENABLEURL, 0);
    for (int line = 0; line < state.range(0); ++line) AddLogLine(top, static_cast<COLORREF>(line % 7) * 0x20);
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the same length each round: the last line goes.
        const LONG end = GetWindowTextLength(top);
        CHARRANGE last{end - static_cast<LONG>(sizeof kLogLine - 1), end};
        SendMessage(top, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&last));
        SendMessage(top, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
        state.ResumeTiming();
        AddLogLine(top, 0x0000FF);
    }
    DestroyWindow(top);
    plat::Clock::InstallReal();
}
BENCHMARK(BM_RichEditLogLine)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
