/*
 * Uses the download library as a client does: finds its entry points by name, passes command
 * records to OperatorA and checks what the test server received, what the window was told and
 * which file was left. A transfer goes on after the call that starts it and reports through a
 * registered window message. The fixture copies those reports into reports_, and a transfer is
 * over once the last one says kDownloadStopped, so the tests wait for that before they look at
 * files or results.
 */
#include <vector>

#include "platform/core/LibraryApi.h"
#include "platform/net/DownloadApi.h"
#include "platform/net/FourTextListRecord.h"
#include "platform/win/MessageApi.h"
#include "tests/platform/net/HttpFixture.h"
#include "tests/support/ui/WaitUntil.h"

namespace nettest {
namespace {

using testsupport::HttpAnswer;

// A name the library does not export leaves a null pointer here, which the first test checks for
// before it calls anything.
struct DownloadEntries {
    plat::ZelStartProc start = nullptr;
    plat::ZelEndProc end = nullptr;
    plat::ZelSetOptionProc setOption = nullptr;
    plat::OperatorAProc operate = nullptr;
};

// Bound by name, as the library's binder binds them.
DownloadEntries BindDownloadLibrary() {
    const HMODULE module = LoadLibrary(plat::kDownloadModule);
    DownloadEntries entries;
    entries.start = reinterpret_cast<plat::ZelStartProc>(GetProcAddress(module, "ZelStart"));
    entries.end = reinterpret_cast<plat::ZelEndProc>(GetProcAddress(module, "ZelEnd"));
    entries.setOption = reinterpret_cast<plat::ZelSetOptionProc>(GetProcAddress(module, "ZelSetOption"));
    entries.operate = reinterpret_cast<plat::OperatorAProc>(GetProcAddress(module, "OperatorA"));
    return entries;
}

// The file takes its name from the last part of the request's path, without the query:
// "/info/Info.dll?ZelInfoCommand&" is saved as Info.dll, while "/info/" gives no name and is
// refused.
const std::string kAnswerFile = std::string(kDownloadFolder) + "Info.dll";

class DownloadModuleTest : public HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        window_ = MakeTopLevel();
        // Registering the same text gives the same message number throughout the session, so the
        // window and the library agree on it by name.
        const UINT message = RegisterWindowMessage(plat::kDownloadReportMessage);
        Handle(window_, message, [this](HWND, UINT, WPARAM code, LPARAM record) {
            if (code == plat::kDownloadProgressReport) {
                // Copies the record, so the tests do not depend on the pointer once the handler
                // has returned. Reports with other codes are ignored.
                reports_.push_back(*reinterpret_cast<const plat::DownloadProgress*>(record));
            }
            return 0;
        });
    }

    // The information command's request to the server's script.
    FourTextListRecord FormRecord(const std::string& address) const {
        FourTextListRecord record;
        record.command = plat::kDownloadFormRequest;
        record.mode = 1;
        record.text0 = address.c_str();
        record.text1 = kDownloadFolder;
        record.window = window_;
        record.fields.push_back({"下载公式", "ZelInfoCommandPOPO"});
        return record;
    }
    // False until the first report arrives, and again after a test clears reports_.
    bool Stopped() const { return !reports_.empty() && reports_.back().state == plat::kDownloadStopped; }

    const DownloadEntries api_ = BindDownloadLibrary();
    HWND window_;
    std::vector<plat::DownloadProgress> reports_;
};

TEST_F(DownloadModuleTest, EntryPointsAreFoundByNameAndRefuseWhatTheyDoNotServe) {
    ASSERT_TRUE(api_.start && api_.end && api_.setOption && api_.operate);
    EXPECT_EQ(api_.start(), 1);
    EXPECT_EQ(api_.setOption(1, 1), 0);
    EXPECT_EQ(api_.operate(nullptr), 0);
    FourTextRecord site;
    site.command = plat::kDownloadRegisterSite;
    site.text0 = "JolenStar";
    site.text1 = "资讯站点";
    EXPECT_EQ(api_.operate(&site), 1);
    FourTextRecord other;
    other.command = 0x800000;
    other.window = window_;
    EXPECT_EQ(api_.operate(&other), 0);
    // No file name to save the answer under.
    FourTextListRecord nameless = FormRecord(server_.Url("/info/"));
    EXPECT_EQ(api_.operate(&nameless), 0);
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(api_.end(), 1);
    // None of the calls above, accepted or refused, leads to a request or a report.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DownloadModuleTest, AFormRequestPostsItsFieldsAndSavesTheAnswerReportingToTheWindow) {
    HttpAnswer answer;
    answer.body = std::string(50000, 'a');
    server_.Answer("/info/Info.dll", answer);
    FourTextListRecord record = FormRecord(server_.Url("/info/Info.dll?ZelInfoCommand&"));
    ASSERT_EQ(api_.operate(&record), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Stopped(); }, "the end of the transfer"));

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/info/Info.dll?ZelInfoCommand&");
    // The field's name goes out as its GBK bytes, percent-encoded: four characters make eight
    // bytes, the first of them CF C2. The query in the target above is sent as it was given.
    EXPECT_EQ(requests[0].body, "%CF%C2%D4%D8%B9%AB%CA%BD=ZelInfoCommandPOPO");
    EXPECT_EQ(FileText(kAnswerFile), answer.body);
    EXPECT_EQ(reports_.front().state, plat::kDownloadPreparing);
    // In the last report `total` carries the outcome and not a size, while `done` still counts the
    // bytes.
    EXPECT_EQ(reports_.back().total, plat::kDownloadSaved);
    EXPECT_EQ(reports_.back().done, 50000);
    // Leaves out the first report, which is the preparing one, and the last, which is the stop.
    // Writing the bound as i + 1 avoids the wrap that size() - 1 would have on an empty list.
    for (std::size_t i = 1; i + 1 < reports_.size(); ++i) {
        EXPECT_EQ(reports_[i].state, plat::kDownloadReceiving);
        EXPECT_LE(reports_[i].done, 50000);
    }
}

TEST_F(DownloadModuleTest, FailedAndCancelledTransfersEndWithTheirStateAndSaveNothing) {
    HttpAnswer cut;
    cut.body = std::string(5000, 'c');
    cut.cutAfter = 100;
    HttpAnswer slow;
    slow.body = std::string(5000, 's');
    slow.pauseAfter = 100;
    // The test never signals this gate, so the slow answer stays at 100 of its 5000 bytes and its
    // transfer can end only by being cancelled.
    slow.gate = std::make_shared<plat::SignalFd>();
    server_.Answer("/cut/Info.dll", cut);
    server_.Answer("/gone/Info.dll", HttpAnswer::Plain(404));
    server_.Answer("/slow/Info.dll", slow);
    struct Case {
        const char* path;
        LONG stoppedWith;
    };
    for (const Case& c : {Case{"/cut/Info.dll", plat::kDownloadFailed}, Case{"/gone/Info.dll", plat::kDownloadFailed},
                          Case{"/slow/Info.dll", plat::kDownloadCancelled}}) {
        SCOPED_TRACE(c.path);
        // Without this the stop report of the previous case would satisfy the wait below at once.
        reports_.clear();
        FourTextListRecord record = FormRecord(server_.Url(c.path));
        ASSERT_EQ(api_.operate(&record), 1);
        if (c.stoppedWith == plat::kDownloadCancelled) {
            // Cancelling only after the first 100 bytes have been reported makes sure that a
            // running transfer is stopped, not one that has yet to begin.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return !reports_.empty() && reports_.back().done == 100; },
                                               "the first part"));
            EXPECT_EQ(api_.end(), 1);
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Stopped(); }, "the end of the transfer"));
        EXPECT_EQ(reports_.back().total, c.stoppedWith);
        EXPECT_FALSE(Exists(kAnswerFile));
        // The partial file must be gone too, also in the cases where 100 bytes had already
        // arrived.
        EXPECT_FALSE(Exists(kAnswerFile + ".part"));
    }
    // Counted over all three cases, and equal to the number of failed transfers.
    EXPECT_EQ(LogLines().size(), 2u);
}

}  // namespace
}  // namespace nettest
