#pragma once
// What the download tests share: a quote server on the loopback address
// written into "Communication.ini" as the main server, which answers the
// market list with two markets and a download with the bars a test puts
// up, then the end; and the market tables of those markets.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/DownloadPacket.h"
#include "comm/PacketReader.h"
#include "data/download/CDataDownload.h"
#include "disk/files/KLineRecord.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/win/ModalHook.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/UiTest.h"

namespace downloadtest {

class DownloadTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bars the server answers for the code (answer code 1 or 8),
    // compressed when asked.
    void ServeBars(const StockCode& code, WORD answerCode, const std::vector<std::int32_t>& dates,
                   bool compressed = false);
    // The download requests (type 0x0403) the server got, in order.
    std::vector<std::string> DownloadRequests() const;
    static StockCode Market(WORD type);
    static StockCode Stock(WORD type, const char* code);
    static std::vector<std::int32_t> FileDates(const CString& path);

    testsupport::QuoteServer quotes_;
    // Extra market-list entries, for malformed counts.
    std::uint32_t listedCount_ = 2;

private:
    std::vector<std::string> Answer(std::string_view request);

    mutable std::mutex lock_;
    std::vector<std::string> served_;
};

// The top-level windows of the process whose caption is the text.
std::vector<HWND> WindowsTitled(const CString& caption);

// A download dialog of the test's thread over that server. Message boxes
// are noted and answered Yes; other modal requests go to dialogs_ first.
class DownloadDialogTest : public DownloadTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dialog of this thread, connected and with its market list.
    CDataDownload& OpenListed();
    CString Text(UINT id) const;
    CTreeCtrl& Tree() const;
    std::vector<CString> Children() const;
    void CheckChild(int index);
    std::vector<CString> Operations() const;
    // Selects the operation as the user does.
    void Choose(int operation);
    void Press(UINT id);
    void SetDays(int startDay, int endDay);
    ::testing::AssertionResult WaitForStatus(const char* text);

    CDataDownload* dialog_ = nullptr;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<CString> boxes_;
    plat::ModalHook::Handler dialogs_;
};

}  // namespace downloadtest
