/*
 * Checks that profile reads follow the file on disk, that a refused write leaves the old value
 * readable, and that threads writing one file keep each other's keys. The tests change Cache.ini
 * with plain streams and file calls and read it back through GetPrivateProfileString, so a stale
 * cached copy shows up as the previous value of k.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProfileApi.h"
#include "tests/support/TestEnvironment.h"

namespace {

const char* const kCachePath = "C:\\JolenStar\\Cache.ini";

std::filesystem::path CacheHostFile() { return testsupport::ProgramFolder() / "Cache.ini"; }

void PutCacheFile(const std::string& bytes) { std::ofstream(CacheHostFile(), std::ios::binary) << bytes; }

std::string ReadK() {
    char value[32];
    GetPrivateProfileString("s", "k", "none", value, sizeof value, kCachePath);
    return value;
}

TEST(IniFileCacheTest, SeesEveryChangeOnDisk) {
    PutCacheFile("[s]\r\nk=1\r\n");
    EXPECT_EQ(ReadK(), "1");
    // Rewritten in place at once: same inode and size, maybe the same time stamp.
    {
        std::fstream file(CacheHostFile(), std::ios::in | std::ios::out | std::ios::binary);
        file << "[s]\r\nk=2\r\n";
    }
    EXPECT_EQ(ReadK(), "2");

    // A file whose stamp is old enough to be trusted, then replaced.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The first read meets a changed stamp, the second an unchanged one; both must give the same
    // value.
    std::filesystem::last_write_time(CacheHostFile(), old);
    EXPECT_EQ(ReadK(), "2");
    EXPECT_EQ(ReadK(), "2");
    std::ofstream(testsupport::ProgramFolder() / "next", std::ios::binary) << "[s]\r\nk=3\r\n";
    // The rename puts another file of the same 10 bytes in size under the old name, so size alone
    // cannot reveal the change.
    std::filesystem::rename(testsupport::ProgramFolder() / "next", CacheHostFile());
    EXPECT_EQ(ReadK(), "3");

    std::filesystem::remove(CacheHostFile());
    EXPECT_EQ(ReadK(), "none");
}

TEST(IniFileCacheTest, AFailedWriteLeavesWhatIsOnDisk) {
    PutCacheFile("[s]\r\nk=1\r\n");
    EXPECT_EQ(ReadK(), "1");
    // With the file read-only the write is to be refused, and the 2 must not linger in memory
    // where the next read would find it.
    chmod(CacheHostFile().c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", kCachePath));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadK(), "1");
}

TEST(IniFileCacheTest, ThreadsWritingOneFileLoseNothing) {
    PutCacheFile("; shared\r\n");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs.
        writers.emplace_back([t] {
            for (int i = 0; i < 10; ++i) {
                const std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
                WritePrivateProfileString("s", key.c_str(), std::to_string(i).c_str(), kCachePath);
            }
        });
    }
    for (auto& writer : writers) writer.join();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 10; ++i) {
            const std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
            // The default -1 comes back as the largest UINT, which matches no i, so a lost key
            // fails here.
            EXPECT_EQ(GetPrivateProfileInt("s", key.c_str(), -1, kCachePath), static_cast<UINT>(i)) << key;
        }
    }
}

}  // namespace
