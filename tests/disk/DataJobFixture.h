#pragma once
// What the data import and export tests share: a page window on the test's
// thread that records the progress records and logs of data jobs and
// lends its continue flag, the application profile, and ways to run a
// job on a worker thread while the test's thread serves the window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk/jobs/DataJobProgress.h"
#include "disk/jobs/DataJobRequest.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/HeadlessBackend.h"
#include "tests/disk/DiskFixtures.h"

namespace disktest {

// The Shanghai index and the Shenzhen stock share their digits.
inline const StockCode kShanghaiIndex = Code(0x1100, "000001");
inline const StockCode kShenzhenStock = Code(0x1201, "000001");
inline const StockCode kShanghaiStock = Code(0x1101, "600000");

// Bytes of a ".vtq" file: the header, one block per stock and the end
// marker.
struct VtqBlock {
    StockCode code;
    KLineArray bars;
};
std::string VtqFileBytes(const std::vector<VtqBlock>& blocks);
// A ".dad" block: its head for the code text and 32-byte records of the
// bars (time as seconds, prices as given, amount at 20, volume at 24).
struct DadBar {
    std::int64_t time;
    float open, high, low, close, amount;
    std::uint32_t volumeBits;  // the bytes at offset 24
};
std::string DadBlockBytes(const char* codeText, const std::vector<DadBar>& bars);
std::uint32_t FloatBits(float value);

// Writes a program file, creating its folder.
void WriteProgramFile(const CString& path, const std::string& bytes);
// The bytes at an offset of a bar.
std::uint32_t BarField(const KLineRecord& bar, std::size_t offset);

class DataJobTest : public DiskTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the job on a worker thread while this thread serves the window.
    void RunJob(const DataJobRequest& request);
    void RunOnWorker(const std::function<void()>& job);
    // A request to install the path, reporting to the window.
    DataJobRequest InstallRequest(const CString& path, WORD extraFlags = 0) const;

    // The progress codes in the order they arrived.
    std::vector<std::int32_t> ProgressCodes() const;

    HWND window_{};
    std::int32_t continueFlag_ = 0;
    // Whether the window answers a start with its flag.
    bool lendsFlag_ = true;
    std::vector<DataJobProgressRecord> progress_;
    std::vector<std::string> logs_;
    int statementNotices_ = 0;
    // Messages served on another thread than the test's.
    int foreignThreadMessages_ = 0;
    // Runs after each progress record is kept.
    std::function<void(const DataJobProgressRecord&)> onProgress_;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::shared_ptr<plat::HeadlessBackend> backend_;
    std::unique_ptr<plat::AppProfile> profile_;
    DWORD testThread_ = 0;
};

}  // namespace disktest
