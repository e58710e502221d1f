#pragma once
// The terminal's application object. Its start-up, in order: the user
// agreement of "Agreement.txt" (refused: the process ends), an older copy
// of the program ended, the base start-up, the main frame, the seventeen
// page templates, the command line (which opens the start page), the
// main window shown maximised and published for a trading client, and the
// tip of the day. At exit it ends its own process (through the flush
// hooks). Its second base is the settings of "Communication.ini".

#include <filesystem>
#include <memory>

#include "comm/CSiteSettingsBase.h"
#include "platform/base/WinTypes.h"
#include "shell/CKxControlApp.h"

class CKxMultiDocTemplate;

namespace plat {
class InstanceLink;
}

class COrielApp : public CKxControlApp, public CSiteSettingsBase {
    DECLARE_DYNAMIC(COrielApp)
public:
    COrielApp();
    ~COrielApp() override;

    BOOL InitInstance() override;
    // Ends the process; the base's exit work runs only when that fails.
    int ExitInstance() override;
    // "Communication.ini" of the settings folder.
    CString GetIniPath() override;

    // At start-up: shows the agreement while it is not accepted; accepting
    // stamps it with the time, refusing leaves m_bAgreementAccepted clear.
    // Later (command 30451): shows the accepted agreement, read only.
    void CheckUserAgreement();
    // The tip of the day, unless the program was started embedded or for
    // automation or the user turned the tips off.
    void ShowTipAtStartup();
    void ShowTipOfTheDay();
    // Tells a trading client the main window and its caption (at most
    // 515 characters).
    void PublishMainWindow();

    BYTE m_bAgreementAccepted = 0;
    // The template of the technical analysis page (page type -1).
    CKxMultiDocTemplate* m_pQuoteTemplate = nullptr;

protected:
    // Where the link with other copies of the program lives.
    virtual std::filesystem::path InstanceLinkFolder() const;
    // Takes the link with other programs, asking an older copy that holds
    // it to end (it saves first), and ends any other copy still running.
    virtual void EndOtherCopies();

    // 57613: a new technical analysis page.
    void OnOpenQuotePage();
    // 57664: the about box; the splash form when "about.bmp" is in the
    // settings folder.
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()

private:
    void RegisterPageTemplates();

    std::unique_ptr<plat::InstanceLink> m_link;
};

// Ends another copy of the program (id 0: the first one found, which the
// same user runs on the same program folder), or this process itself.
// Another copy is asked to end, so it saves what it holds, and is ended
// at once only when it has not ended within a few seconds. FALSE when
// there is none or it cannot be ended.
BOOL TerminateProcessById(DWORD processId);
// Writes the program's path as "FileFullPath" of the machine's key
// "software\Tarvel\KxOriel\FilePath" and registers "HQControl.ocx" when
// it is there.
void RegisterEmbeddedControl();
// The profile's "UserData"/"NewsExpressInfoOpen", read at start-up and
// set again by the commentary settings page: 0 allows news-express pop-ups,
// -1 does not.
int GetNewsExpressSwitch();
void SetNewsExpressSwitch(int value);
