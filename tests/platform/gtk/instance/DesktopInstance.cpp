// A copy of a program for the desktop tests, run as its own process:
//   js_desktop_instance <link folder> <title> <report file>
// It takes the instance link in the folder (ending the copy that holds
// it), shows a main window with the title on the desktop and publishes it,
// answers message 0x406 with wParam + 1, and runs until its window closes
// or it is asked to end. Its report file gets one line per event:
// "started <id of the copy it ended>", "0x406 <wParam> <text>", "flushed".

#include <cstdio>
#include <string>

#include "platform/core/ProcessApi.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/win/Backend.h"
#include "platform/win/InstanceLink.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

std::string g_report;

void Report(const std::string& line) {
    if (FILE* file = std::fopen(g_report.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

LRESULT InstanceWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != plat::InstanceLink::kLinkMessage) return DefWindowProc(hwnd, message, wParam, lParam);
    char line[64];
    std::snprintf(line, sizeof line, "0x406 0x%lx ", static_cast<unsigned long>(wParam));
    Report(line + std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""));
    return static_cast<LRESULT>(wParam + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    g_report = argv[3];
    plat::EndOnTerminationSignals();
    if (auto display = plat::GtkBackend::Connect()) plat::Backend::Install(display);
    plat::InstanceLink link(argv[1]);
    const auto ended = link.Start();
    if (!ended) return 3;
    Report("started " + std::to_string(*ended));
    plat::AddFlushHook([] { Report("flushed"); });

    WNDCLASS cls;
    cls.lpfnWndProc = InstanceWindowProc;
    cls.lpszClassName = "DesktopInstance";
    RegisterClass(&cls);
    const HWND main = CreateWindowEx(0, "DesktopInstance", argv[2], WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, HWND(),
                                     HMENU(), HINSTANCE(), nullptr);
    // Shown without taking the keyboard from the test's windows.
    ShowWindow(main, SW_SHOWNOACTIVATE);
    if (!link.Publish(main, argv[2])) return 4;
    MSG msg;
    while (IsWindow(main) && GetMessage(&msg, HWND(), 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    plat::ShutdownMessaging();
    return 0;
}
