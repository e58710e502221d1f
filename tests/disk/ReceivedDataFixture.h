#pragma once
// What the tests of received data and the offline answers that give it
// back share: packets built field by field, a snapshot of every file of
// the program folder, and a provider session that installs answers.

#include <cstring>
#include <map>
#include <string>

#include "disk/info/InfoFolders.h"
#include "disk/install/ReceivedFiles.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {

// The information provider and the halves of the system block pair that
// arrived belong to the program folder, which is new in each test.
inline const bool g_receivedStateReset = (testsupport::AddPerTestReset(ResetInfoProvider),
                                          testsupport::AddPerTestReset(ForgetReceivedBlockFiles), true);

// A request or answer: type, sequence 7, key 0x12345678 and an 8-byte
// private key, then fields written at their offsets (the packet grows to
// hold them, zeros between).
class Packet {
public:
    Packet(WORD type, const StockCode& privateKey);

    template <class T>
    Packet& At(std::size_t offset, const T& value) {
        return Raw(offset, std::string(reinterpret_cast<const char*>(&value), sizeof value));
    }
    Packet& Raw(std::size_t offset, const std::string& bytes);
    // Zeros up to the length.
    Packet& Size(std::size_t length);
    const std::string& Bytes() const { return bytes_; }
    operator const std::string&() const { return bytes_; }

private:
    std::string bytes_;
};

// Equal bytes; else the sizes and the first offset that differs.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected);

// count distinct values of four bytes each, starting at seed.
std::string Values(int count, int seed);

// Every file below the program folder, by its path there, but the run log.
std::map<std::string, std::string> ProgramFiles();

class ReceivedDataTest : public ProviderTest {
protected:
    // Hands the answer to the provider as a received answer (kind 0x0C11,
    // both lengths equal); the send answers 0.
    void Install(const std::string& answer);
    // The one answer the request gets, or "" when it gets none.
    std::string Ask(const std::string& request);
    // Whether the run log holds the text.
    static bool Logged(const char* text);
};

// With a Shanghai market table traded on 2024-03-15, whose date stamps the
// received finance and ex-rights files; their tables are gone after each
// test.
class ReceivedTablesTest : public ReceivedDataTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The stamp under "LastUpdated" of "JolenStar.ini".
    static int Stamp(const char* key);
};

}  // namespace disktest
