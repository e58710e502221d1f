/*
 * Builds packets, compares byte strings and takes snapshots of the program folder, and drives a
 * provider session in two directions: Install hands data in as a received answer, Ask requests it
 * back. The packet writers return the packet itself, so a test can chain fields in one expression,
 * and a later write replaces what an earlier one put at the same bytes.
 */
#include "tests/disk/ReceivedDataFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/sys/FileSystem.h"

namespace disktest {

Packet::Packet(WORD type, const StockCode& privateKey) {
    const DWORD key = 0x12345678;
    // The final Size fixes the length to the request header, so a packet without further fields is
    // already a full request.
    At(0, type).At(2, BYTE{7}).At(4, key).At(8, privateKey).Size(kRequestHeaderSize);
}

Packet& Packet::Raw(std::size_t offset, const std::string& bytes) {
    // Grows but never shrinks the packet, so writing inside it keeps what follows.
    if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size(), '\0');
    bytes_.replace(offset, bytes.size(), bytes);
    return *this;
}

Packet& Packet::Size(std::size_t length) {
    // A length below the current one cuts the packet off.
    bytes_.resize(length, '\0');
    return *this;
}

::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    // When one string is the start of the other, the offset is the shorter length: "ab" against
    // "abc" gives 2.
    return ::testing::AssertionFailure() << got.size() << " bytes, expected " << expected.size()
                                         << "; first difference at offset " << at;
}

std::string Values(int count, int seed) {
    std::string values;
    for (int i = 0; i < count; ++i) {
        // Values(3, 10) holds 10, 17 and 24.
        const std::int32_t value = seed + i * 7;
        values.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return values;
}

std::map<std::string, std::string> ProgramFiles() {
    std::map<std::string, std::string> files;
    const std::filesystem::path root = plat::HostPath(GetAppFolder().str());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The run log grows even when data is refused, so it would spoil a comparison of two
        // snapshots. Folders are skipped too, so a new empty folder goes unnoticed.
        if (!entry.is_regular_file() || entry.path().filename() == "runlog.dat") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().lexically_relative(root).string()] = bytes.str();
    }
    return files;
}

void ReceivedDataTest::Install(const std::string& answer) {
    EXPECT_EQ(Send(answer, 0x0C11, static_cast<DWORD>(answer.size())), 0);
}

std::string ReceivedDataTest::Ask(const std::string& request) {
    // Drops the reports of earlier sends, so that the answers counted below belong to this
    // request.
    owner_->Clear();
    Send(request);
    const auto answers = Answers();
    EXPECT_LE(answers.size(), 1u);
    return answers.empty() ? std::string() : answers.front();
}

bool ReceivedDataTest::Logged(const char* text) { return ReadRunLog().find(text) != std::string::npos; }

void ReceivedTablesTest::SetUp() {
    ReceivedDataTest::SetUp();
    // No date is passed, so the table gets AddMarket's default trade date, 20240315.
    AddMarket(0x1100, {{0x1101, "600001"}});
}

void ReceivedTablesTest::TearDown() {
    ClearFinanceData(TRUE);
    ClearExRightsData(TRUE);
    ReceivedDataTest::TearDown();
}

int ReceivedTablesTest::Stamp(const char* key) {
    return IniReadInt("LastUpdated", key, 0, GetAppPath(kPathSetting) + "JolenStar.ini");
}

}  // namespace disktest
