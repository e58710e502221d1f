/*
 * Checks the crash report from its parts up to a real crash. The first tests call the formatter,
 * the name and time helpers and the stack dump directly, reading the output back from a memory
 * file. The guard tests then force a fault in a child process, since the fault must kill the
 * process that has it. The parent examines the child's exit status and the files left in the
 * program folder.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CrashGuard.h"
#include "foundation/CrashReport.h"
#include "foundation/ReportWriter.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ui/WaitUntil.h"

namespace foundationtest {
namespace {

// What a writer wrote, read back from its memory file.
class WrittenReport {
public:
    WrittenReport() : fd_(memfd_create("report", 0)), writer_(fd_) {}
    ~WrittenReport() { close(fd_); }
    ReportWriter& Writer() { return writer_; }
    std::string Text() {
        // The writer holds text back, so it is flushed before the size is taken. Seeking to the
        // end leaves the offset there for later writes, and pread does not move it.
        writer_.Flush();
        std::string text(static_cast<std::size_t>(lseek(fd_, 0, SEEK_END)), '\0');
        pread(fd_, text.data(), text.size(), 0);
        return text;
    }

private:
    // Must stay declared before writer_: members are initialised in this order, and the writer is
    // built from the descriptor.
    int fd_;
    ReportWriter writer_;
};

// Turns variable arguments into the va_list that FormatReportText takes. The text must fit 256
// bytes, or it is cut.
std::string Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    FormatReportText(text, sizeof text, format, args);
    va_end(args);
    return text;
}

TEST(CrashReportTest, TheReportFormatsLikePrintfWithinItsBuffer) {
    char expected[256];
    // The C library's own output is the reference, so both calls must keep the same format and
    // arguments.
    std::snprintf(expected, sizeof expected, "%-10d|%08x|%s|%c|%%|%5s|%-3s|%ld|%016lx|%d|%X|%02x|%u", 42, 0xBEEFu,
                  "甲", 'z', "ab", "c", -7L, 0x7FFF12345678UL, -2147483647 - 1, 0xABCu, 5u, 4000000000u);
    EXPECT_EQ(Format("%-10d|%08x|%s|%c|%%|%5s|%-3s|%ld|%016lx|%d|%X|%02x|%u", 42, 0xBEEFu, "甲", 'z', "ab", "c", -7L,
                     0x7FFF12345678UL, -2147483647 - 1, 0xABCu, 5u, 4000000000u),
              expected);
    char small[6];
    va_list none{};
    // Five characters and the terminator fill the buffer. The result is the length stored, where
    // snprintf would return the full length of 8.
    EXPECT_EQ(FormatReportText(small, sizeof small, "abcdefgh", none), 5);
    EXPECT_STREQ(small, "abcde");

    // Appends reach the file in writes of more than 7168 bytes, all of them.
    WrittenReport report;
    const std::string line(1000, 'x');
    for (int i = 0; i < 20; ++i) report.Writer().Append("%s\r\n", line.c_str());
    // Each line is 1000 characters plus CR LF, so 20040 bytes in all, more than one write holds; a
    // lost or repeated piece would change the size.
    EXPECT_EQ(report.Text().size(), 20 * 1002u);
}

TEST(CrashReportTest, ExceptionNamesAndTimes) {
    EXPECT_STREQ(GetExceptionName(0xC0000094), "an Integer Divide by Zero");
    EXPECT_STREQ(GetExceptionName(0xC00000FD), "a Stack Overflow");
    EXPECT_STREQ(GetExceptionName(0x12345678), "an Unknown exception type");
    EXPECT_STREQ(FindFileNamePart("C:\\JolenStar\\JolenStar.exe"), "JolenStar.exe");
    EXPECT_STREQ(FindFileNamePart("/usr/lib/libc.so.6"), "libc.so.6");
    EXPECT_STREQ(FindFileNamePart("plain"), "plain");
    PrepareCrashReport();
    char time[64];
    FormatFileTime(time, sizeof time, 1710468007);  // 2024-03-15 02:00:07 UTC
    // The time is shown at UTC+8, so 02:00 becomes 10:00, and in even seconds, so 7 becomes 6.
    EXPECT_STREQ(time, "3/15/2024 10:00:06");
}

TEST(CrashReportTest, TheStackIsDumpedFourWordsToALineUpToTwelveKilobytes) {
    // The text column shows bytes in memory order, lowest first: 0x64636261 is stored as 61 62 63
    // 64 and reads abcd. Unprintable bytes, such as all four of 0x00010203, become dots.
    const std::uint32_t words[5] = {0x64636261, 0x00010203, 0x7F7E7D7C, 0x30313233, 0x41424344};
    WrittenReport five;
    ASSERT_TRUE(WriteStackDump(five.Writer(), reinterpret_cast<std::uintptr_t>(words),
                               reinterpret_cast<std::uintptr_t>(words + 5)));
    char first[32];
    std::snprintf(first, sizeof first, "0x%016lx: ", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(words)));
    char second[32];
    std::snprintf(second, sizeof second, "0x%016lx: ",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(words + 4)));
    // The fifth word stands alone on the second line. The 27 spaces fill the columns of the three
    // absent words, nine characters each, so the text column stays aligned.
    EXPECT_EQ(five.Text(), std::string("\r\n\r\nStack:\r\n") + first + "64636261 00010203 7f7e7d7c 30313233 abcd....|}~.3210\r\n" +
                               second + "41424344 " + std::string(27, ' ') + "DCBA\r\n\r\n");

    // 4000 words are 16000 bytes and would need 1000 lines. The fill byte is a full stop, so the
    // text column adds no line breaks to the count.
    std::vector<std::uint32_t> deep(4000, 0x2E2E2E2E);
    WrittenReport cut;
    WriteStackDump(cut.Writer(), reinterpret_cast<std::uintptr_t>(deep.data()),
                   reinterpret_cast<std::uintptr_t>(deep.data() + deep.size()));
    const std::string text = cut.Text();
    // Three line breaks belong to the heading and one to the closing blank line. The 768 between
    // them are 12288 bytes at 16 a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 768 + 1);

    WrittenReport unreadable;
    // Nothing is mapped at these low addresses. The dump has to notice that and return false after
    // its heading, without faulting itself.
    EXPECT_FALSE(WriteStackDump(unreadable.Writer(), 16, 64));
    EXPECT_EQ(unreadable.Text(), "\r\n\r\nStack:\r\ndump error ");
}

// Faults the tests force, hidden from the sanitizers, which would
// otherwise report them first.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteTo(std::uintptr_t address) {
    *reinterpret_cast<volatile int*>(address) = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadFrom(std::uintptr_t address) {
    // The volatile access keeps the compiler from dropping the load, which is the whole point of
    // the call.
    return *reinterpret_cast<volatile int*>(address);
}

// Volatile, so the compiler can neither work out the division in advance nor decide how the
// recursion ends.
volatile int g_zero = 0;
volatile bool g_deeper = true;

__attribute__((noinline, no_sanitize("address", "undefined"))) int Divide() { return 7 / g_zero; }

__attribute__((noinline, no_sanitize("address", "undefined"))) int Recurse(int depth) {
    volatile char frame[512];
    // The frame is written before the call and read after it, so each level must keep its 512
    // bytes and the recursion cannot become a loop.
    frame[0] = static_cast<char>(depth);
    return g_deeper ? Recurse(depth + 1) + frame[0] : 0;
}

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One way to crash: the action, the signal that must end the child, and the texts its report must
// contain.
struct Fault {
    const char* name;
    std::function<void()> force;
    int signal;
    std::vector<std::string> lines;
};

// The program folder is the crashing child's current directory, where
// both files land; the reporter there records its argument.
class CrashGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = plat::HostPath(GetAppFolder().str());
        const std::filesystem::path reporter = folder_ / "Reporter.exe";
        // The script writes its first argument to a file in the current directory, which shows
        // both that it was started and with what. It needs the execute permission set below.
        plat::ReplaceFileContents((GetAppFolder() + "Reporter.exe").str(), "#!/bin/sh\necho \"$1\" > reported.txt\n");
        chmod(reporter.c_str(), 0755);
    }
    int Crash(const std::function<void()>& force) {
        // The guard is installed only in the child, so the test process keeps its own signal
        // handlers. Returning false covers a failed chdir and a fault that did not happen; the
        // caller tells these from a crash by the wait status.
        testsupport::ChildProcess child([&](const testsupport::ChildProcess::Report&) {
            if (chdir(folder_.c_str()) != 0) return false;
            InstallCrashGuard("测试崩溃");
            force();
            return false;
        });
        return child.Wait();
    }

    std::filesystem::path folder_;
};

TEST_F(CrashGuardTest, AForcedFaultLeavesTheReportTheDumpAndStartsTheReporter) {
    const std::vector<std::string> whole = {"\r\n\r\nStack:\r\n0x", "Module 1\r\n", "   FileVer:    ",
                                            "\r\n===== [end of ERRORLOG.TXT] =====\r\n"};
    const auto with = [&whole](std::vector<std::string> lines) {
        lines.insert(lines.end(), whole.begin(), whole.end());
        return lines;
    };
    const std::vector<Fault> faults = {
        {"write", [] { WriteTo(0x10); }, SIGSEGV,
         with({"caused an Access Violation (0xc0000005) \r\nin module ",
               "Write to location 00000010 caused an access violation.\r\n"})},
        {"divide", [] { Divide(); }, SIGFPE, with({"caused an Integer Divide by Zero (0xc0000094)"})},
        {"abort", [] { abort(); }, SIGABRT, with({"caused an Unknown exception type (0x40000015)"})},
        // Where the stack layout lets a call's push fault, the stack pointer is still readable and the
        // dump has words; where a store below it faults, the dump ends at once: both start the dump.
        {"overflow", [] { Recurse(0); }, SIGSEGV, {"caused a Stack Overflow (0xc00000fd)", "\r\n\r\nStack:\r\n"}},
    };
    for (const Fault& fault : faults) {
        // Removed before each crash, or the file left by the previous fault would pass for this
        // one's.
        std::filesystem::remove(folder_ / "reported.txt");
        const int status = Crash(fault.force);
        ASSERT_TRUE(WIFSIGNALED(status)) << fault.name;
        // After writing its files the guard must still let the process die from the original
        // signal.
        EXPECT_EQ(WTERMSIG(status), fault.signal) << fault.name;
        const std::string report = ReadHostFile(folder_ / "ERRORLOG.TXT");
        EXPECT_EQ(report.find("C:\\JolenStar\\JolenStar.exe caused "), 0u) << fault.name;
        for (const std::string& line : fault.lines) EXPECT_NE(report.find(line), std::string::npos) << fault.name << ": " << line;
        for (const char* part : {"Exception handler called in 测试崩溃.\r\n", "Error occurred at ", "processor(s), type 8664.",
                                 "MBytes physical memory.", "\r\nContext:\r\nRDI:    0x", "Bytes at CS:EIP:\r\n"}) {
            EXPECT_NE(report.find(part), std::string::npos) << fault.name << ": " << part;
        }
        EXPECT_EQ(ReadHostFile(folder_ / "CRASH.DMP").substr(0, 8), "JLSDUMP1") << fault.name;
        // The reporter runs as a process of its own and may finish after the crashed child, so its
        // file is waited for.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ReadHostFile(folder_ / "reported.txt") == "JolenStar.exe\n"; },
                                           "the reporter"))
            << fault.name;
    }
}

TEST_F(CrashGuardTest, WithoutAReporterTheReportIsStillWritten) {
    // SetUp has just created the script, so it is taken away again for this test.
    std::filesystem::remove(folder_ / "Reporter.exe");
    const int status = Crash([] { ReadFrom(0x20); });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(ReadHostFile(folder_ / "ERRORLOG.TXT").find("Read from location 00000020 caused an access violation."),
              std::string::npos);
}

}  // namespace
}  // namespace foundationtest
