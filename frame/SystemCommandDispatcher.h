#pragma once
// The page frame's system commands (ids 29794-30294, from the main menu,
// the tool bars and the page menus): each is handed to the active page
// view as a command or a key, flips a display flag of the settings,
// opens a window or a dialog, or calls the main frame or the
// communication manager. Ids no table names go to the active page view as
// commands. The dispatcher keeps no state: it is made for one command.

#include <cstdint>

#include "platform/base/WinTypes.h"

class CKxChildFrame;
class CMainFrame;
class CWnd;
class PageViewCommands;

class SystemCommandDispatcher {
public:
    static constexpr UINT kFirstCommand = 29794;
    static constexpr UINT kLastCommand = 30294;

    // Takes the frame's active page view once, here.
    explicit SystemCommandDispatcher(CKxChildFrame& frame);

    void Run(UINT id);

private:
    // Each answers whether it took the id.
    // The main-menu page's action of a block or trend item.
    bool RunMenuPageAction(UINT id);
    bool RunPageKey(UINT id);
    // A period goes to the page's chart as F8 with its code; a page
    // without a chart shows its stock on the technical page first.
    bool RunPeriod(UINT id);
    static bool ShowsChart(PageViewCommands& view);
    CWnd* OpenTechnicalPage();
    bool RunPageMessage(UINT id);
    bool RunDisplaySwitch(UINT id);
    bool RunExRights(UINT id);
    bool RunFormulaWindow(UINT id);
    bool RunMainFrameCommand(UINT id);
    bool RunToolCommand(UINT id);
    // The settings sheet on the command's page.
    bool RunSettingsPage(UINT id);
    // A dialog of the layers above, by its class name.
    bool RunNamedDialogCommand(UINT id);
    // The alarm scan switched, its settings or its list, by the frame.
    bool RunAlarmCommand(UINT id);
    // The stock and range pickers.
    bool RunPicker(UINT id);
    // Operations of the page view: the multi-chart pages, the hosted
    // grid, the trade clicks, the analysis reports, the comparison page.
    bool RunPageViewOperation(UINT id);
    // The windows of the download, update and ex-rights subsystems and
    // the HTML dialog.
    bool RunOtherSubsystemWindow(UINT id);
    // WM_LBUTTONDBLCLK with the trade code to the chart or hosted grid.
    void SendTradeClick(UINT id);
    // The finance and ex-rights dialog on the current stock: modal, or the
    // program's one "高级复权" window.
    void ShowExRightsDialog(bool modal);
    // The formula manager's screening window of the type over the frame,
    // told the command and the frames' slot for its handle.
    void OpenScreeningWindow(std::uint16_t type, UINT id);

    void ToggleCrosshair();
    void ToggleRightInfoBar();
    // The research-report window searches the page's stock (main-link
    // sub-command 111, posted to the frame).
    void SearchResearchReports();
    void ToggleFullScreen(CMainFrame& main);
    void ToggleNavigator();
    void ChangePassword();
    void RestoreDefaultSettings();
    void ReloadInitialData();
    // The information page of the type (search or special), opened when
    // needed, becomes the active page.
    void OpenInformationPage(int pageType);
    // The transport's options dialog for the main server's connection;
    // the site record is saved afterwards.
    void ShowCommunicationOptions();
    // 29933: the main channel's transport link turns the packet timing
    // of the requests over.
    void TogglePacketTiming();
    // The Hong Kong categories as a context menu at the cursor; the chosen
    // category's command comes back to the frame.
    void ShowHongKongMenu();
    // Takes the current stock out of the self-selected block, or puts it in.
    void ToggleSelfSelected();

    LRESULT SendToPage(UINT message, WPARAM wParam, LPARAM lParam);
    // The command again, through the frame's window.
    void Resend(UINT id);

    CKxChildFrame& m_frame;
    CWnd* m_page;
    PageViewCommands* m_view;
};
