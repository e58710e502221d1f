// The data pages' orders at a page frame: each record becomes its job,
// the job runs on its own thread and reports to the frame, and while one
// runs another order offers to stop it.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "frame/CKxChildFrame.h"
#include "frame/DataJobRecords.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/DownloadApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/support/ui/WaitUntil.h"

namespace frametest {
namespace {

using DataJobOrderTest = PageFrameTest;

TEST(DataJobOrderRecordTest, EachOrderBecomesItsJobs) {
    const HWND window(static_cast<DWORD>(77));
    const CString path("C:\\JolenStar\\out.vtq");
    BuildDataRecord build;
    build.start = 20240102;
    build.endOrCount = 30;
    build.path = &path;
    build.period = 1;
    std::vector<DataJobRequest> jobs = DataJobsFromOrder(kBuildDataOrder, reinterpret_cast<LPARAM>(&build), window);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].flags, kDataJobExport);
    EXPECT_EQ(jobs[0].window, window);
    EXPECT_EQ(jobs[0].exportRequest.startDate, 20240102);
    EXPECT_EQ(jobs[0].exportRequest.countOrEndDate, 30);
    EXPECT_EQ(jobs[0].exportRequest.outputPath, path);
    EXPECT_EQ(jobs[0].exportRequest.minuteBars, 1);

    ImportDataRecord import;
    import.flags = kImportStatements;
    import.format = 3;
    import.path = &path;
    jobs = DataJobsFromOrder(kImportDataOrder, reinterpret_cast<LPARAM>(&import), window);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].flags, kDataJobInstall | kDataJobFinanceStatements);
    EXPECT_EQ(jobs[0].path, path);
    EXPECT_EQ(std::memcmp(jobs[0].options, "\x03\x00\x00\xFF", 4), 0);
    import.flags = kImportDataFolder;
    jobs = DataJobsFromOrder(kImportDataOrder, reinterpret_cast<LPARAM>(&import), window);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].flags, kDataJobInstall);

    // A list: one plain install per path, for the list's own window.
    const std::vector<CString> paths{"C:\\a.vtq", "C:\\b"};
    InstallListRecord list;
    list.window = HWND(static_cast<DWORD>(78));
    list.paths = &paths;
    jobs = DataJobsFromOrder(kInstallListOrder, reinterpret_cast<LPARAM>(&list), window);
    ASSERT_EQ(jobs.size(), 2u);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].flags, kDataJobInstall);
        EXPECT_EQ(jobs[i].window, list.window);
        EXPECT_EQ(jobs[i].path, paths[i]);
        EXPECT_EQ(std::memcmp(jobs[i].options, "\0\0\0\0", 4), 0);
    }

    // No record, no path or list, another code: no job.
    import.path = nullptr;
    list.paths = nullptr;
    EXPECT_TRUE(DataJobsFromOrder(kImportDataOrder, reinterpret_cast<LPARAM>(&import), window).empty());
    EXPECT_TRUE(DataJobsFromOrder(kInstallListOrder, reinterpret_cast<LPARAM>(&list), window).empty());
    EXPECT_TRUE(DataJobsFromOrder(kImportDataOrder, 0, window).empty());
    EXPECT_TRUE(DataJobsFromOrder(6, reinterpret_cast<LPARAM>(&build), window).empty());
}

// A file of no known format: the job starts, reports its end and its log
// to the frame and hands the frame its flag back, so the next order runs
// without asking.
TEST_F(DataJobOrderTest, AnInstallOrderRunsAsAJobThatReportsItsLogToTheFrame) {
    auto* frame = dynamic_cast<CRecordingFrame*>(
        Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame)));
    ASSERT_NE(frame, nullptr);
    const CString path("C:\\JolenStar\\notes.txt");
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), "no bars"));
    ImportDataRecord record;
    record.flags = kImportVtqFiles;
    record.path = &path;
    for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(frame->SendMessage(g_msgDownloadData, kImportDataOrder, reinterpret_cast<LPARAM>(&record)), 0);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return static_cast<int>(frame->prompts.size()) == run; },
                                           "the job's log"));
        EXPECT_NE(frame->prompts.back().Find("无法识别的数据格式!!!"), -1) << frame->prompts.back().str();
    }
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(CKxChildFrame::DownloadProgressWindow(), nullptr);
}

// A list order installs every file of the list in turn, each reporting
// its log to the frame that took the order.
TEST_F(DataJobOrderTest, AListOrderInstallsEachFileInTurnForTheFrame) {
    auto* frame = dynamic_cast<CRecordingFrame*>(
        Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame)));
    ASSERT_NE(frame, nullptr);
    const std::vector<CString> paths{"C:\\JolenStar\\one.txt", "C:\\JolenStar\\two.txt"};
    for (const CString& path : paths) ASSERT_TRUE(plat::ReplaceFileContents(path.str(), "no bars"));
    InstallListRecord record;
    record.paths = &paths;
    EXPECT_EQ(frame->SendMessage(g_msgDownloadData, kInstallListOrder, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_EQ(record.flags, InstallListRecord::kListFlag);
    EXPECT_EQ(record.window, frame->m_hWnd);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->prompts.size() == paths.size(); }, "both jobs' logs"));
    for (const CString& prompt : frame->prompts) EXPECT_NE(prompt.Find("无法识别的数据格式!!!"), -1) << prompt.str();
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DataJobOrderTest, WhileAJobRunsAnOrderOffersToStopIt) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    plat::DownloadProgress start{0, -1, 0};
    auto* proceed = reinterpret_cast<std::int32_t*>(
        frame->SendMessage(g_msgDownloadData, plat::kDownloadProgressReport, reinterpret_cast<LPARAM>(&start)));
    ASSERT_NE(proceed, nullptr);
    EXPECT_EQ(*proceed, 1);
    const CString path("C:\\JolenStar\\out.vtq");
    BuildDataRecord record;
    record.path = &path;
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return IDCANCEL;
        boxes_.push_back(request.text);
        return IDYES;
    });
    frame->SendMessage(g_msgDownloadData, kBuildDataOrder, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(boxes_, std::vector<CString>{"当前正在处理...，是否终止？"});
    EXPECT_EQ(*proceed, 0) << "the running job is asked to stop";
    EXPECT_FALSE(plat::PathExists(path.str())) << "no second job";
    plat::DownloadProgress stopped{2, 1, 0};
    frame->SendMessage(g_msgDownloadData, plat::kDownloadProgressReport, reinterpret_cast<LPARAM>(&stopped));
}

}  // namespace
}  // namespace frametest
