// Saving a 2560 x 1440 screen capture as a bitmap file against one plain
// write of the same file bytes (headers and padded rows).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/CCatchScreenDlg.h"
#include "platform/gdi/CBitmap.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/TemporaryFolder.h"

namespace capturefilebench {

constexpr int kCaptureWidth = 2560;
constexpr int kCaptureHeight = 1440;
constexpr int kTrueColourDisplay = 32;

void WritePlainly(const std::string& path, const std::string& bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // One write call has to take the whole file; a short write ends the run, as its time would not
    // be comparable.
    if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(file);
}

void BM_CaptureFileAgainstPlainWrite(benchmark::State& state) {
    const testsupport::TemporaryFolder folder;
    setenv("JOLENSTAR_HOME", folder.Path().c_str(), 1);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kCaptureWidth) * kCaptureHeight);
    std::mt19937 random(7);
    // The fixed seed gives the same picture on every run, and the mask keeps the top byte of each
    // 32-bit pixel zero.
    for (std::uint32_t& pixel : pixels) pixel = random() & 0x00FFFFFF;
    CBitmap capture;
    if (!capture.CreateBitmap(kCaptureWidth, kCaptureHeight, 1, 32, pixels.data())) {
        state.SkipWithError("no bitmap");
        return;
    }
    const char* saved = "C:\\JolenStar\\capture.bmp";
    // This untimed save has to come before the read below: it shows that saving works and leaves
    // the file whose bytes the plain side writes.
    if (CCatchScreenDlg::SaveBitmapFile(capture, saved, kTrueColourDisplay) != 1) {
        state.SkipWithError("not saved");
        return;
    }
    const std::string bytes = plat::ReadFileContents(saved).value_or("");
    const std::string plainPath = folder.Path() + "/plain.bmp";
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    // Both sides overwrite a file that exists already from the second turn on, the saved capture
    // even from the first.
    auto save = [&] { CCatchScreenDlg::SaveBitmapFile(capture, saved, kTrueColourDisplay); };
    auto plain = [&] { WritePlainly(plainPath, bytes); };
    // Each pass hands both writers to the ratio, so the figure of interest is the counter below,
    // not the benchmark's own time, which covers the two together.
    for (auto _ : state) ratio.Run(save, plain);
    state.counters["save_over_plain_write"] = ratio.Median();
}
BENCHMARK(BM_CaptureFileAgainstPlainWrite)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace capturefilebench
