/*
 * Builds the bytes of import files and runs data jobs against a real message loop on a headless
 * backend. SetUp installs the profile, the backend and a page window; RunOnWorker then starts the
 * job on a second thread while the test's thread pumps messages. Proc receives what the job sends
 * and stores it in the current test, which it finds through one shared pointer because a window
 * procedure has no object of its own. TearDown takes these globals down again before the fixture's
 * members are destroyed.
 */
#include "tests/disk/DataJobFixture.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "disk/jobs/DataJobDriver.h"
#include "disk/jobs/VtqFormat.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace disktest {
namespace datajob_fixture {

constexpr LPCSTR kPageClass = "DataJobTestPage";
// Posted to the thread rather than to a window; its only use is to make GetMessage return.
constexpr UINT kWake = WM_USER + 77;

// Set in SetUp and cleared in TearDown, so only one test at a time can own the window procedure.
DataJobTest*& CurrentTest() {
    static DataJobTest* test = nullptr;
    return test;
}

// Copies the value's memory as it lies, so T must be a plain type without pointers or padding that
// matters.
template <class T>
void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace datajob_fixture

std::string VtqFileBytes(const std::vector<VtqBlock>& blocks) {
    std::string bytes;
    // The header is four 32-bit values, with the number of blocks in third place.
    for (const std::int32_t value : {kVtqMagic, 1700000000, static_cast<std::int32_t>(blocks.size()), 4000}) {
        datajob_fixture::Append(bytes, value);
    }
    for (const VtqBlock& block : blocks) {
        // The records are encoded first because their length in bytes goes into the block head,
        // ahead of them.
        std::string records;
        for (const KLineRecord& bar : block.bars) AppendVtqRecord(records, bar);
        datajob_fixture::Append(bytes, kBlockMarker);
        datajob_fixture::Append(bytes, block.code);
        for (const std::int32_t value : {0, 0, 0, static_cast<std::int32_t>(records.size())}) {
            datajob_fixture::Append(bytes, value);
        }
        bytes += records;
    }
    // A marker followed by zero, where a block would have its stock code, ends the file.
    datajob_fixture::Append(bytes, kBlockMarker);
    datajob_fixture::Append(bytes, std::int32_t{0});
    return bytes;
}

// Copies the bits without converting the number: 1.0f gives 0x3F800000, not 1.
std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string DadBlockBytes(const char* codeText, const std::vector<DadBar>& bars) {
    std::string bytes;
    datajob_fixture::Append(bytes, kBlockMarker);
    std::string code(codeText);
    // The code field is exactly eight characters wide: shorter text is padded with spaces and
    // longer text is cut.
    code.resize(8, ' ');
    bytes += code + std::string(20, 'x');
    for (const DadBar& bar : bars) {
        // The time is narrowed to 32 bits. With the five floats it fills 24 bytes, which puts the
        // volume at offset 24, and the closing zero brings the record to 32.
        datajob_fixture::Append(bytes, static_cast<std::int32_t>(bar.time));
        for (const float value : {bar.open, bar.high, bar.low, bar.close, bar.amount}) {
            datajob_fixture::Append(bytes, value);
        }
        datajob_fixture::Append(bytes, bar.volumeBits);
        datajob_fixture::Append(bytes, std::int32_t{0});
    }
    return bytes;
}

void WriteProgramFile(const CString& path, const std::string& bytes) {
    const int slash = path.ReverseFind('\\');
    if (slash > 0) CreateFolderPath(path.Left(slash + 1), TRUE);
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), bytes)) << path.str();
}

// The offset plus four bytes must stay within the record. Copying with memcpy also allows offsets
// that are not aligned.
std::uint32_t BarField(const KLineRecord& bar, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&bar) + offset, sizeof value);
    return value;
}

void DataJobTest::SetUp() {
    DiskTest::SetUp();
    testThread_ = GetCurrentThreadId();
    // The fixture owns the profile and the application only gets a raw pointer, which TearDown
    // must reset.
    profile_ = std::make_unique<plat::AppProfile>(GetAppPath(kPathSetting) + "JolenStar.ini");
    SetApplicationProfile(profile_.get());
    SetDataJobWindow(HWND());
    backend_ = std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768});
    plat::Backend::Install(backend_);
    // A new fixture object is made for each test, but the static registers the window class just
    // once per process.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = &DataJobTest::Proc;
        cls.lpszClassName = datajob_fixture::kPageClass;
        return RegisterClass(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
    // Set before the window is created, so that Proc can already find the test when the first
    // messages arrive.
    datajob_fixture::CurrentTest() = this;
    window_ = CreateWindowEx(0, datajob_fixture::kPageClass, "page", 0, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                             nullptr);
    ASSERT_TRUE(IsWindow(window_));
}

void DataJobTest::TearDown() {
    // The windows go while the backend is still installed. The loop after it empties the queue,
    // where a wake message can remain if RunOnWorker saw done before fetching it.
    plat::DestroyThreadWindows(GetCurrentThreadId());
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    }
    plat::Backend::Install(nullptr);
    datajob_fixture::CurrentTest() = nullptr;
    SetDataJobWindow(HWND());
    SetApplicationProfile(nullptr);
    DiskTest::TearDown();
}

void DataJobTest::RunOnWorker(const std::function<void()>& job) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        job();
        // done must be set before the wake message is posted. The other way round, the loop could
        // wake, still read false and then wait in GetMessage for a message that never comes.
        done = true;
        PostThreadMessage(testThread_, datajob_fixture::kWake, 0, 0);
    });
    MSG msg;
    while (!done && GetMessage(&msg, HWND(), 0, 0) > 0) DispatchMessage(&msg);
    // The lambda holds references to done and job, so the worker must have ended before this
    // function returns.
    worker.join();
}

void DataJobTest::RunJob(const DataJobRequest& request) {
    RunOnWorker([&] { RunDataJob(&request); });
}

DataJobRequest DataJobTest::InstallRequest(const CString& path, WORD extraFlags) const {
    DataJobRequest request;
    request.flags = static_cast<WORD>(kDataJobInstall | extraFlags);
    request.window = window_;
    request.path = path;
    return request;
}

std::vector<std::int32_t> DataJobTest::ProgressCodes() const {
    std::vector<std::int32_t> codes;
    for (const DataJobProgressRecord& record : progress_) codes.push_back(record.code);
    return codes;
}

LRESULT DataJobTest::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DataJobTest* test = datajob_fixture::CurrentTest();
    if (test == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    // Only counts the notice; the message then goes on to the default handling below.
    if (message == g_msgCompileDragData && wParam == 0x1002) ++test->statementNotices_;
    if (message != g_msgDownloadData) return DefWindowProc(hwnd, message, wParam, lParam);
    if (GetCurrentThreadId() != test->testThread_) ++test->foreignThreadMessages_;
    if (wParam == kDataJobLogMessage) {
        const auto* record = reinterpret_cast<const DataJobLogRecord*>(lParam);
        EXPECT_EQ(record->kind, 0);
        const char* text = record->text;
        // Keeps a copy of the text, as the record belongs to the sender.
        test->logs_.emplace_back(text);
        return 0;
    }
    const auto& record = *reinterpret_cast<const DataJobProgressRecord*>(lParam);
    test->progress_.push_back(record);
    if (test->onProgress_) test->onProgress_(record);
    // The answer to the start record is the address of the test's flag, through which a test can
    // stop the job later. Otherwise the answer is 0 and no flag is lent.
    if (record.code == kJobStarted && test->lendsFlag_) return reinterpret_cast<LRESULT>(&test->continueFlag_);
    return 0;
}

}  // namespace disktest
