#pragma once
// A button at the right edge of the tab strip: a toolkit button with the
// width the strip gives it there. The tab-list buttons (1201, 1202) run
// the strip's command as soon as they are pressed and again, as a held
// key repeats, while the press is held over them; the page button (1204)
// shows a drop mark. A button with a configuration key reads "caption;
// command;kind" from the profile section "TAB添加按钮" when it is made.

#include "platform/afx/CExtButton.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"

class CZelCoolTabButton : public CExtButton {
    DECLARE_DYNAMIC(CZelCoolTabButton)
public:
    static constexpr UINT kListButton = 1201;
    static constexpr UINT kListButtonShown = 1202;
    static constexpr UINT kCurrentTabButton = 1203;
    static constexpr UINT kPageButton = 1204;
    static constexpr UINT kOrderButton = 1205;
    static constexpr UINT kConfiguredButton = 1206;
    static constexpr UINT kSettingsButton = 1208;

    static constexpr char kConfigSection[] = "TAB添加按钮";
    // A held press repeats after the first delay, then at the interval.
    static constexpr UINT kRepeatTimer = 1;
    static constexpr UINT kRepeatDelayMs = 500;
    static constexpr UINT kRepeatIntervalMs = 100;
    // Configured kinds: the command is an address for the information
    // page, an external program, a main-window command number; any other
    // kind starts it as a program line.
    static constexpr int kShowAddress = 0;
    static constexpr int kExternalProgram = 1;
    static constexpr int kMainCommand = 2;

    explicit CZelCoolTabButton(int configKey = 0);

    BOOL HasDropDown() const override;

    // Reads the configuration of the key; fewer than three fields leave
    // the kind at -1.
    void LoadConfig();
    // Runs the configured command by its kind; nothing without a command.
    void RunConfiguredAction();
    int GetKind() const { return m_nKind; }
    const CString& GetCommand() const { return m_strCommand; }

    // The size the strip places the button with.
    CSize m_sizePreferred;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    bool RunsAtPress() const;
    void StopRepeat();
    void ShowAddressInInfoPage() const;
    void StartProgramLine() const;

    int m_nKey;
    int m_nKind = -1;
    bool m_bRepeating = false;
    CString m_strCaption;
    CString m_strCommand;
};
