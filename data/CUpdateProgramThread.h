#pragma once
// The update check, in a thread of its own so the download never blocks
// the user interface: it downloads "UpdateConfig.ini" from the address in
// "FilterMenu.cfg" [VersionInfo] "VerURL" and compares its [UPDATE]
// "Version" with the program's, as text. A newer version is offered; on
// OK the updater "AutoUpdate.exe" starts and the program ends without its
// closing question. A current version is reported to a manual check; an
// automatic check instead marks the check done and starts
// "ConfigUpdate.exe" when the file lists settings files. A failed download
// or a file without a version ends the check silently. The thread ends
// with its check (MainLinkCommands starts it, one at a time).

#include "platform/afx/CWinThread.h"
#include "platform/base/CString.h"

class CUpdateProgramThread : public CWinThread {
    DECLARE_DYNCREATE(CUpdateProgramThread)
public:
    ~CUpdateProgramThread() override;

    // The whole check; always FALSE, so the thread ends once it is done.
    BOOL InitInstance() override;

private:
    void OfferNewVersion(const CString& programFile, const CString& localVersion);
    void ReportCurrentVersion(const CString& programFile, const CString& config);
};
