#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/SnapshotCommonDialog.h"
#include "app/SnapshotControls.h"
#include "app/SnapshotFormulaEditor.h"
#include "app/SnapshotHtmlView.h"
#include "app/SnapshotKeyboardSpirit.h"
#include "app/SnapshotMdiFrame.h"
#include "app/SnapshotStandardControls.h"
#include "app/SnapshotWidgets.h"
#include "foundation/CrashGuard.h"
#include "messages/StartupCatalogue.h"
#include "platform/core/ModuleVersion.h"
#include "platform/core/ProcessApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkDesktop.h"
#include "platform/html/WebKitHtmlControl.h"
#include "platform/win/Backend.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/InstanceLink.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

// The terminal's entry point. The layers below it are being built one by
// one; until the application shell exists the program shows a plain main
// window on the desktop until it is closed, or without a display
// (--headless --snapshot FILE) draws that window into a PNG file and exits.
// With --window mdi the snapshot shows the MDI frame test window instead,
// with --window controls a window of the item controls, with --window
// standard one of each standard control, with --window widgets a dialog
// of the widget library with its data tip, with --window spirit the
// keyboard spirit, with --window formulas the formula editor, with
// --window open-dialog (or save-, folder-, color-, font-, print-,
// page-setup-dialog) a common dialog.
namespace {

constexpr char kMainWindowClass[] = "JolenStarMainFrame";
// The main frame's caption.
constexpr char kProgramTitle[] = "岚穗行情软件";

struct Options {
    bool headless = false;
    std::string snapshot;
    std::string window;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") options.headless = true;
        if (arg == "--snapshot" && i + 1 < argc) options.snapshot = argv[++i];
        if (arg == "--window" && i + 1 < argc) options.window = argv[++i];
    }
    return options;
}

HWND CreateMainWindow() {
    WNDCLASS cls;
    cls.lpfnWndProc = DefWindowProc;
    cls.hbrBackground = HBRUSH(static_cast<DWORD>(COLOR_APPWORKSPACE + 1));
    cls.lpszClassName = kMainWindowClass;
    RegisterClass(&cls);
    return CreateWindowEx(0, kMainWindowClass, kProgramTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, HWND(), HMENU(), HINSTANCE(), nullptr);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The PNG of a window, drawn first.
std::optional<std::string> Picture(const plat::HeadlessBackend& backend, HWND window) {
    if (!window) return std::nullopt;
    RedrawWindow(window, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    return backend.Png(window);
}

int Snapshot(const std::string& path, const std::string& window) {
    auto backend = std::make_shared<plat::HeadlessBackend>();
    plat::Backend::Install(backend);
    std::optional<std::string> png;
    if (window == "mdi") {
        const SnapshotMdiFrame frame(kProgramTitle);
        png = Picture(*backend, frame.Window());
    } else if (window == "controls") {
        const SnapshotControls controls;
        png = Picture(*backend, controls.Window());
    } else if (window == "standard") {
        const SnapshotStandardControls controls;
        png = Picture(*backend, controls.Window());
    } else if (window == "widgets") {
        const SnapshotWidgets widgets;
        png = widgets.Picture(*backend);
    } else if (window == "spirit") {
        const SnapshotKeyboardSpirit spirit;
        png = Picture(*backend, spirit.Window());
    } else if (window == "formulas") {
        const SnapshotFormulaEditor editor;
        png = Picture(*backend, editor.Window());
    } else if (window == "html") {
        const SnapshotHtmlView view;
        png = Picture(*backend, view.Window());
    } else if (auto dialog = SnapshotCommonDialog::Picture(*backend, window)) {
        png = std::move(dialog);
    } else {
        const HWND main = CreateMainWindow();
        png = Picture(*backend, main);
        DestroyWindow(main);
    }
    if (!png || !WriteFile(path, *png)) {
        std::fprintf(stderr, "jolenstar: cannot write the snapshot to %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int RunOnDesktop(std::shared_ptr<plat::GtkBackend> display) {
    plat::Backend::Install(std::move(display));
    plat::Desktop::Install(plat::GtkDesktop::Connect());
    plat::WebKitHtmlControl::InstallForDesktop();
    // One copy runs at a time: a copy that runs already is ended.
    plat::InstanceLink link;
    link.Start();
    const HWND main = CreateMainWindow();
    link.Publish(main, kProgramTitle);
    MSG msg;
    while (IsWindow(main) && GetMessage(&msg, HWND(), 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Termination signals end the program through its flush hooks, faults
    // with the crash report.
    plat::EndOnTerminationSignals();
    InstallCrashGuard("ExceptionAttacher - AfxWinMain");
    StartupCatalogue::Program().Run();
    // The program folder holds the module files with their version records.
    plat::ModuleVersion::InstallModuleFiles();
    const Options options = ParseOptions(argc, argv);
    int status = 0;
    if (options.headless && !options.snapshot.empty()) {
        status = Snapshot(options.snapshot, options.window);
    } else if (auto display = plat::GtkBackend::Connect()) {
        status = RunOnDesktop(std::move(display));
    } else {
        std::puts("jolenstar: no display; try --headless --snapshot FILE.");
    }
    plat::ShutdownMessaging();
    return status;
}
