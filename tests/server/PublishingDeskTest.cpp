/*
 * Takes one item through a PublishingDesk: it is published, found in the index, opened as body and
 * attachment, and voided. The desk keeps its items between requests, so the steps depend on their
 * order. The record read from the index supplies the file name for the content request and the
 * bytes for the voiding request.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/PublishPacketLayout.h"
#include "comm/RequestHeader.h"
#include "disk/info/InfoIndexRecord.h"
#include "comm/InfoPacketLayout.h"
#include "server/PublishingDesk.h"
#include "tests/support/PacketHeaders.h"

namespace {

// Copies the value out, so the offset need not be aligned for T. Nothing checks the length: the
// bytes must reach offset + sizeof(T).
template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string Ask(PublishingDesk& desk, const std::string& request) {
    return desk.Answer(PacketReader(request.data(), static_cast<int>(request.size())));
}

// An information request of the type with the path entry and the path.
std::string InfoRequest(WORD type, const char* entry, const char* path) {
    RequestHeader header = testsupport::HeaderOf(type);
    header.key = 77;
    PacketWriter request(header);
    request.Bytes(infolayout::kRequestBlockOffset + infolayout::kBlockPathEntry, entry);
    request.Bytes(infolayout::kRequestBlockOffset + infolayout::kBlockPath, path);
    // Has to come last: it fills up from the end of the path to the fixed request size.
    request.Zeros(infolayout::kRequestSize - request.Size());
    return request.Take();
}

// The records of an index answer.
std::vector<InfoIndexRecord> Records(const std::string& answer) {
    std::vector<InfoIndexRecord> records;
    const auto length = At<DWORD>(answer, infolayout::kAnswerDataLength);
    // The data length counts the 16 bytes before the first record too. With a length of 528 the
    // loop reads records at 16 and 272 and stops, as 272 + 256 is exactly 528; a cut last record
    // would be left out.
    for (std::size_t at = 16; at + 256 <= length; at += 256) {
        records.emplace_back();
        std::memcpy(records.back().bytes, answer.data() + infolayout::kAnswerData + at, 256);
    }
    return records;
}

TEST(PublishingDeskTest, APublishedItemIsListedOpenedAndVoided) {
    PublishingDesk desk;
    // The packet type is the same as in the request below, so the type alone does not decide what
    // the desk takes. The temporary request string lives until the whole expression is evaluated.
    EXPECT_FALSE(PublishingDesk::Takes(PacketReader(InfoRequest(kPacketInfoIndex, "%s;个股资料;12;infopath.ini", "x").data(),
                                                    static_cast<int>(infolayout::kRequestSize))));
    // One record is listed before anything is published, which is why the new item is looked for
    // at records[1] later.
    ASSERT_EQ(Records(Ask(desk, InfoRequest(kPacketInfoIndex, ";资讯类别;102;ServiceTree.ini", "102\\102"))).size(), 1u);

    // Publish: the record, a body of 6 bytes and one attachment of 3.
    InfoIndexRecord record;
    record.SetTitle("[行业周报] 新稿");
    record.Put<DWORD>(InfoIndexRecord::kAttachStampsOffset, 4242);
    record.Put<DWORD>(publishlayout::kPublisherOffset, PublishingDesk::kPublisher);
    PacketWriter publish(testsupport::HeaderOf(kPacketPublish));
    publish.Records(kPayloadAt + publishlayout::kRecordOffset, std::span<const BYTE>(record.bytes));
    publish.Put(kPayloadAt + publishlayout::kContentLengthOffset, DWORD{6});
    publish.Put(kPayloadAt + publishlayout::kSizesOffset, DWORD{3});
    // The text holds body and attachment back to back: the content length of 6 covers "body\r\n",
    // and the size of 3 covers "ABC".
    publish.Bytes(kPayloadAt + publishlayout::kTextOffset, "body\r\nABC");
    publish.Zeros(1);
    const std::string confirmation = Ask(desk, publish.Data());
    ASSERT_EQ(confirmation.size(), 20u);
    EXPECT_EQ(At<WORD>(confirmation, 0), kPacketPublish);

    const std::string index = Ask(desk, InfoRequest(kPacketInfoIndex, ";资讯类别;102;ServiceTree.ini", "102\\102"));
    EXPECT_EQ(At<DWORD>(index, 4), 77u);
    const auto records = Records(index);
    ASSERT_EQ(records.size(), 2u);
    const InfoIndexRecord& filed = records[1];
    // The test put only a title, a stamp and the publisher into the record, so the values checked
    // here, apart from the publisher, do not come from its own calls.
    EXPECT_EQ(filed.bytes[0], InfoIndexRecord::kWithAttachments);
    EXPECT_EQ(filed.Get<LONG>(199), 102);
    EXPECT_EQ(filed.Get<DWORD>(231), PublishingDesk::kDepartment);
    EXPECT_EQ(filed.Get<DWORD>(235), PublishingDesk::kPublisher);

    const std::string content = "102\\" + std::string(filed.FileName().GetString());
    const std::string body = Ask(desk, InfoRequest(kPacketInfoContent, ";资讯类别;102;", content.c_str()));
    EXPECT_EQ(body.substr(infolayout::kAnswerData), "body\r\n");
    // The stamp 4242 put into the record is part of the attachment's name; the same item asked for
    // with stamp 1 gets an empty answer.
    const std::string attachment = "102\\item2_4242";
    EXPECT_EQ(Ask(desk, InfoRequest(kPacketInfoBrowserContent, ";资讯类别;102;", attachment.c_str())).substr(420), "ABC");
    EXPECT_TRUE(Ask(desk, InfoRequest(kPacketInfoBrowserContent, ";资讯类别;102;", "102\\item2_1")).empty());

    PacketWriter voiding(testsupport::HeaderOf(kPacketPublishReview));
    voiding.Records(kPayloadAt + publishlayout::kVoidRecordOffset, std::span<const BYTE>(filed.bytes));
    // Voiding is answered with nothing, so its effect shows only in the next index: the record
    // keeps its place there, and its value at 203 reads 4.
    EXPECT_TRUE(Ask(desk, voiding.Data()).empty());
    EXPECT_EQ(Records(Ask(desk, InfoRequest(kPacketInfoIndex, ";资讯类别;102;ServiceTree.ini", "102\\102")))[1].Get<DWORD>(203),
              4u);
}

}  // namespace
