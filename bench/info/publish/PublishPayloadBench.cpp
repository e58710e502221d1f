// A publish payload of four 1 MiB attachments (the record, the text, the
// descriptors and the attachments' bytes) against concatenating the same
// bytes once into a string of the right size, the two timed in turns
// (AlternatingRatio) and printed as "payload_over_concat"; goal at most
// 1.2.

#include <benchmark/benchmark.h>

#include <string>

#include "info/InfoAttachItem.h"
#include "info/publish/InfoPublishApi.h"
#include "tests/support/AlternatingRatio.h"

namespace {

constexpr std::size_t kAttachmentBytes = 1024 * 1024;
constexpr int kAttachments = 4;

void BM_PublishPayloadOfFourMebibytes(benchmark::State& state) {
    const std::string bytes(kAttachmentBytes, 'x');
    InfoAttachList attachments;
    for (int i = 0; i < kAttachments; ++i) {
        const InfoAttachItem empty(static_cast<DWORD>(i), 0, "附件" + std::to_string(i) + ".pdf");
        attachments.push_back(empty.WithData(reinterpret_cast<const BYTE*>(bytes.data()), kAttachmentBytes));
    }
    PublishItem item;
    item.title = "[晨会] 早间点评";
    item.text = CString(std::string(20000, 'p'));
    std::size_t built = 0;
    auto publish = [&] {
        const std::string payload = BuildPublishPayload(item, attachments);
        built = payload.size();
        benchmark::DoNotOptimize(payload.data());
    };
    // The floor: every byte of the payload copied once.
    auto concat = [&] {
        std::string payload;
        payload.reserve(285 + item.text.GetLength() + 2 + 82 * kAttachments + kAttachments * kAttachmentBytes);
        payload.append(284, '\0');
        payload.append(item.text.GetString(), static_cast<std::size_t>(item.text.GetLength()));
        payload.append("\r\n");
        for (const auto& attachment : attachments) {
            payload.append(reinterpret_cast<const char*>(attachment->Bytes() + InfoAttachItem::kNameOffset), 80);
            payload.append("\r\n");
        }
        for (const auto& attachment : attachments) {
            payload.append(reinterpret_cast<const char*>(attachment->Data()), attachment->Size());
        }
        payload.push_back('\0');
        benchmark::DoNotOptimize(payload.data());
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(publish, concat);
    if (built != 285 + 20000 + 2 + 82 * kAttachments + kAttachments * kAttachmentBytes) {
        state.SkipWithError("the payload is not whole");
    }
    state.counters["payload_over_concat"] = ratio.Median();
    state.counters["payload_over_concat_min"] = ratio.Min();
}
BENCHMARK(BM_PublishPayloadOfFourMebibytes)->Unit(benchmark::kMillisecond);

}  // namespace
