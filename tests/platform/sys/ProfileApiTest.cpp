/*
 * Pins down the profile calls on real files: how values, names and integers are read, what a full
 * buffer returns, and which bytes a write may change. Most tests put raw bytes into
 * Setting/Test.ini with a stream, call the API by the C: path, and compare the result or the whole
 * file, so reading and writing are checked apart from each other. The last tests kill a writer,
 * hold writes back in a batch and limit the file size, to show that a file keeps its old contents
 * until a write or commit succeeds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/ProfileBatch.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"
#include "tests/support/TestEnvironment.h"

namespace {

const char* const kIniPath = "C:\\JolenStar\\Setting\\Test.ini";

std::filesystem::path ProfileHostOf(const char* name) { return testsupport::ProgramFolder() / "Setting" / name; }

// Replaces the whole file. The folder is made first because a stream creates a file but no folder,
// and binary mode keeps the line ends exactly as given.
void PutProfileFile(const std::string& bytes, const char* name = "Test.ini") {
    std::filesystem::create_directories(ProfileHostOf(name).parent_path());
    std::ofstream(ProfileHostOf(name), std::ios::binary) << bytes;
}

// Reads the raw bytes, line ends and NULs included. A missing file gives an empty string just as
// an empty one does, so tests that care about the difference ask exists() instead.
std::string ProfileFileBytes(const char* name = "Test.ini") {
    std::ifstream in(ProfileHostOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// "癆" is B0 41 and "癮" B0 61: their trail bytes are 'A' and 'a'. "癩" is
// B0 5D: its trail byte is ']'.
const char kSample[] =
    "; leading comment\r\n"
    "[Main]\r\n"
    "  Name  =  Value with spaces  \r\n"
    "Quoted=\"  kept inside  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Mixed=\"a'\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "Empty=\r\n"
    "NoEquals line\r\n"
    ";Commented=1\r\n"
    "Semi=x;txt;y\r\n"
    "Eq=a=b\r\n"
    "=novalue\r\n"
    "Num=  -42abc\r\n"
    "Plus=+7\r\n"
    "Hex=0x1F\r\n"
    "Abc=abc\r\n"
    "Min=-2147483648\r\n"
    "Big=4294967297\r\n"
    "癆=upper\r\n"
    "\r\n"
    "[行情设置]\r\n"
    "代码=600000\r\n"
    "[癩]\r\n"
    "x=1\r\n"
    "[MAIN]\r\n"
    "Later=hidden\r\n"
    "[Tail\r\n"
    "k=v";

// Reads one value, or a list of names when section or key is null. A value is returned without its
// NUL. A list's result counts the NUL after each name but not the one that ends the list, so one
// byte more is kept: a missing section returns 0 and gives "\0". The buffer has a spare byte
// beyond the size passed, which keeps that extra byte in range, and the '#' filling shows where
// nothing was written.
std::string ReadProfileText(const char* section, const char* key, const char* defaultValue, DWORD size = 256,
                       DWORD* length = nullptr, const char* file = kIniPath) {
    std::string buffer(size + 1, '#');
    DWORD result = GetPrivateProfileString(section, key, defaultValue, buffer.data(), size, file);
    if (length != nullptr) *length = result;
    return buffer.substr(0, section && key ? result : result + 1);
}

TEST(ProfileTest, ReadsValuesByTheProfileRules) {
    PutProfileFile(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    };
    const Case cases[] = {
        {"Main", "Name", "d", "Value with spaces"},        // trimmed
        {"main", "NAME", "d", "Value with spaces"},        // ASCII case folded
        {" Main ", " Name ", "d", "Value with spaces"},    // names trimmed
        {"Main", "Quoted", "d", "  kept inside  "},        // one pair of quotes stripped
        {"Main", "Single", "d", "x"},
        {"Main", "Half", "d", "\"open"},                   // unmatched quotes kept
        {"Main", "Mixed", "d", "\"a'"},
        {"Main", "Dup", "d", "first"},                     // first of duplicates wins
        {"Main", "Empty", "d", ""},                        // present and empty: no default
        {"Main", "NoEquals line", "d", "d"},               // no "=": no key
        {"Main", ";Commented", "d", "d"},
        {"Main", "Commented", "d", "d"},
        {"Main", "Semi", "d", "x;txt;y"},                  // ";" inside a value is no comment
        {"Main", "Eq", "d", "a=b"},
        {"Main", "Later", "d", "d"},                       // a repeated section is not read
        {"Main", "Missing", "dflt  \t", "dflt"},           // default without trailing blanks
        {"Missing", "Name", nullptr, ""},
        {"行情设置", "代码", "d", "600000"},
        {"Main", "癆", "d", "upper"},
        {"Main", "癮", "d", "d"},                          // trail bytes are not folded
        {"癩", "x", "d", "1"},                             // "]" as a trail byte ends no name
        {"Tail", "k", "d", "v"},                           // no "]", no final line break
    };
    for (const Case& c : cases) {
        DWORD length = 0;
        EXPECT_EQ(ReadProfileText(c.section, c.key, c.defaultValue, 256, &length), c.expected)
            << c.section << "/" << c.key;
        // The length is checked apart from the text, as it must leave out the closing NUL.
        EXPECT_EQ(length, std::strlen(c.expected));
    }
    // Missing keys and sections in a file that exists are no error; the default is a normal
    // answer.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(ProfileTest, ListsNamesInFileOrderEachOnce) {
    PutProfileFile(kSample);
    using namespace std::string_literals;
    // [MAIN] repeats [Main] in another case, so it is listed once, in its first spelling. [Tail
    // counts although its bracket is never closed.
    EXPECT_EQ(ReadProfileText(nullptr, nullptr, "d"), "Main\0行情设置\0癩\0Tail\0\0"s);
    // The second dup, the comment, the line without "=" and the line with nothing before "=" give
    // no name.
    EXPECT_EQ(ReadProfileText("MAIN", nullptr, "d"),
              "Name\0Quoted\0Single\0Half\0Mixed\0Dup\0Empty\0Semi\0Eq\0Num\0Plus\0Hex\0Abc\0Min\0Big\0癆\0\0"s);
    EXPECT_EQ(ReadProfileText("Missing", nullptr, "d"), "\0"s);

    std::string buffer(64, '#');
    DWORD length = GetPrivateProfileSection("癩", buffer.data(), 64, kIniPath);
    // The 4 bytes of "x=1\0" are the length; the fifth byte is the NUL that ends the list.
    EXPECT_EQ(buffer.substr(0, length + 1), "x=1\0\0"s);
    // A section's lines: keys as "key=value", other lines as they stand.
    std::string lines(1024, '#');
    length = GetPrivateProfileSection("Main", lines.data(), 1024, kIniPath);
    lines.resize(length);
    // The NUL on either side makes the search match a whole line only. The quotes stay here, while
    // GetPrivateProfileString strips them.
    EXPECT_NE(lines.find("\0Quoted=\"  kept inside  \"\0"s), std::string::npos);
    EXPECT_NE(lines.find("\0Dup=first\0dup=second\0"s), std::string::npos);
    EXPECT_NE(lines.find("\0NoEquals line\0"s), std::string::npos);
    EXPECT_EQ(lines.find("Commented"), std::string::npos);
    // Names are counted in GBK bytes, each with its NUL: 5 for Main, 9 for the four characters, 3
    // for the single one and 5 for Tail make 22.
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer.data(), 64, kIniPath), 22u);
}

TEST(ProfileTest, FullBuffersReturnSizeMinusOneOrTwoSoGrowingLoopsEnd) {
    const std::string longValue(1000, 'v');
    PutProfileFile("[S]\r\nten=0123456789\r\nlong=" + longValue + "\r\nkey1=1\r\nkey2=2\r\n");
    using namespace std::string_literals;
    // A cut value keeps size - 1 bytes and one NUL, a cut list size - 2 bytes and two NULs. The
    // four names take 4 + 5 + 5 + 5 = 19 bytes, and the closing NUL makes 20. At size 20 the list
    // fits and returns 19; at size 19 only 17 bytes stay, so key2 loses its digit.
    struct Case {
        const char* key;
        DWORD size;
        DWORD length;
        std::string text;
    };
    // The buffer after the call, every byte of it.
    const Case cases[] = {
        {"ten", 11, 10, "0123456789\0"s},
        {"ten", 10, 9, "012345678\0"s},
        {"ten", 1, 0, "\0"s},
        {nullptr, 20, 19, "ten\0long\0key1\0key2\0\0"s},
        {nullptr, 19, 17, "ten\0long\0key1\0key\0\0"s},  // last name cut
        {nullptr, 16, 14, "ten\0long\0key1\0\0\0"s},
        {nullptr, 5, 3, "ten\0\0"s},
        {nullptr, 2, 0, "\0\0"s},
    };
    for (const Case& c : cases) {
        std::string buffer(c.size, '#');
        DWORD length = GetPrivateProfileString("S", c.key, "", buffer.data(), c.size, kIniPath);
        EXPECT_EQ(length, c.length) << c.size;
        EXPECT_EQ(buffer, c.text) << c.size;
    }
    EXPECT_EQ(GetPrivateProfileString("S", "ten", "", nullptr, 0, kIniPath), 0u);

    // The doubling loop of a reader of values of any length.
    std::string value;
    // Size 256 returns 255 and 512 returns 511, both size - 1, so the loop doubles; 1024 returns
    // 1000 and ends it. A value of exactly size - 1 bytes would cost one more round but lose
    // nothing.
    for (DWORD size = 256;; size *= 2) {
        value.assign(size, '\0');
        DWORD length = GetPrivateProfileString("S", "long", "", value.data(), size, kIniPath);
        if (length + 1 != size) {
            value.resize(length);
            break;
        }
    }
    EXPECT_EQ(value, longValue);
}

TEST(ProfileTest, IntegersConvertAsTheSystemDoes) {
    PutProfileFile(kSample);
    struct Case {
        const char* key;
        int expected;
    };
    // Reading stops at the first character that is no digit, so "-42abc" gives -42. A value that
    // is present but no number gives 0; the default -5 is for an empty value or a missing key.
    const Case cases[] = {
        {"Num", -42}, {"Plus", 7}, {"Hex", 31}, {"Abc", 0}, {"Min", INT_MIN},
        {"Big", 1},  // modulo 2^32
        {"Empty", -5}, {"Missing", -5}, {"Single", 0},
    };
    for (const Case& c : cases) {
        // The call returns UINT, where -42 arrives as 4294967254; the cast brings back the sign.
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Main", c.key, -5, kIniPath)), c.expected) << c.key;
    }
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Missing", "Num", INT_MIN, kIniPath)), INT_MIN);
}

TEST(ProfileTest, MissingFilesReadAsEmpty) {
    using namespace std::string_literals;
    // No file is put in place first, so this test needs a program folder without a Test.ini.
    EXPECT_EQ(ReadProfileText("Main", "Name", "dflt"), "dflt");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadProfileText(nullptr, nullptr, "d"), "\0"s);
    EXPECT_EQ(GetPrivateProfileInt("Main", "Name", 9, kIniPath), 9u);
    std::string buffer(8, '#');
    // A null file name also gives the default, "x", with its length 1.
    EXPECT_EQ(GetPrivateProfileString("Main", "Name", "x", buffer.data(), 8, nullptr), 1u);
}

TEST(ProfileTest, MalformedAndBinaryLinesNeverBreakReading) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the embedded NULs, where a plain C string would end.
    PutProfileFile("\xEF\xBB\xBFjunk\r\n[s]\r\nk=\x81\r\n\0\0garbage\r\n[\r\nlost=1\r\n]\r\n=\r\n\rx=\r\n\xFF"s);
    // The lone lead byte stands right before the line end and must not take the "\r" as its trail
    // byte.
    EXPECT_EQ(ReadProfileText("s", "k", "d"), "\x81");
    EXPECT_EQ(ReadProfileText("s", "lost", "d"), "d");  // under an unnamed section
    // Neither the bare "[" nor the bare "]" adds a name to the list.
    EXPECT_EQ(ReadProfileText(nullptr, nullptr, "d"), "s\0\0"s);
}

// Each write, in order, and the whole file after it.
TEST(ProfileTest, WritesChangeOnlyTheirLines) {
    PutProfileFile("; top\r\n[A]\r\nx = 1\r\ny=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\nX=dup\r\n[a]\r\nx=again\r\n");
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // Step 1 rewrites the line without its blanks but keeps the file's spelling x, and leaves the
    // copy under [a] alone. Step 2 puts the new key after the last key of [A], above the blank
    // line and the comment that lead to [B]. Step 3 stores the blanks around v; only reading trims
    // them. Deleting section a takes everything up to the next header, so "; about B" goes as
    // well. Deleting what is not there succeeds and changes nothing.
    const Step steps[] = {
        {"A", "X", "10",
         "; top\r\n[A]\r\nx=10\r\ny=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\nX=dup\r\n[a]\r\nx=again\r\n"},
        {"a", "new", "n",
         "; top\r\n[A]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n; about B\r\n[B]\r\nz=3\r\nX=dup\r\n[a]\r\nx=again\r\n"},
        {"C", "k", " v ",
         "; top\r\n[A]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n; about B\r\n[B]\r\nz=3\r\nX=dup\r\n[a]\r\nx=again\r\n"
         "[C]\r\nk= v \r\n"},
        {"A", "x", nullptr,  // every copy of the key goes
         "; top\r\n[A]\r\ny=2\r\nnew=n\r\n\r\n; about B\r\n[B]\r\nz=3\r\nX=dup\r\n[a]\r\n[C]\r\nk= v \r\n"},
        {"B", "z", "3",  // same value: untouched
         "; top\r\n[A]\r\ny=2\r\nnew=n\r\n\r\n; about B\r\n[B]\r\nz=3\r\nX=dup\r\n[a]\r\n[C]\r\nk= v \r\n"},
        {"a", nullptr, "ignored",  // every copy of the section goes
         "; top\r\n[B]\r\nz=3\r\nX=dup\r\n[C]\r\nk= v \r\n"},
        {"Gone", nullptr, nullptr, "; top\r\n[B]\r\nz=3\r\nX=dup\r\n[C]\r\nk= v \r\n"},
        {"Gone", "k", nullptr, "; top\r\n[B]\r\nz=3\r\nX=dup\r\n[C]\r\nk= v \r\n"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(WritePrivateProfileString(step.section, step.key, step.value, kIniPath));
        EXPECT_EQ(ProfileFileBytes(), step.after) << step.section;
    }
    // With all three names null the call changes no entry and still reports success.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, kIniPath));
    EXPECT_EQ(ReadProfileText("C", "k", "d"), "v");
}

TEST(ProfileTest, WritesFollowTheFileLineEndsAndEndAnOpenLastLine) {
    // The file has bare "\n" line ends and none after y=2. The new key m must first end that line,
    // or it would run on as "y=2m=2"; the added lines take "\n" as well.
    PutProfileFile("[A]\nx=1\n\n[B]\ny=2");
    EXPECT_TRUE(WritePrivateProfileString("A", "n", "1", kIniPath));
    EXPECT_TRUE(WritePrivateProfileString("B", "m", "2", kIniPath));
    EXPECT_TRUE(WritePrivateProfileString("新段", "键", "值", kIniPath));
    EXPECT_EQ(ProfileFileBytes(), "[A]\nx=1\nn=1\n\n[B]\ny=2\nm=2\n[新段]\n键=值\n");
}

TEST(ProfileTest, WritesThatTheFileCouldNotHoldAreRefused) {
    PutProfileFile("[A]\r\nk=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* file;
    };
    // Each name or value here would read back as something else: a line break splits the entry,
    // "a=b" would become key a, ";k" a comment, "[k" a header, and "A]" would end its name early.
    // Names that are empty or only blanks leave nothing to look up, and a null section or file has
    // no place to write to.
    const Case cases[] = {
        {"A", "k\r\nx", "v", kIniPath}, {"A", "k", "v\nw", kIniPath}, {"A", "a=b", "v", kIniPath},
        {"A", ";k", "v", kIniPath},     {"A", "[k", "v", kIniPath},   {"A]", "k", "v", kIniPath},
        {"", "k", "v", kIniPath},       {"A", "  ", "v", kIniPath},   {nullptr, "k", "v", kIniPath},
        {"A\n", nullptr, nullptr, kIniPath}, {"A", "k", "v", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared each time so that an error left by the case before cannot pass for this one's.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, c.file));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\nk=1\r\n");
    // These names hold the bytes ']' and 'A' only as trail bytes, so the check for brackets must
    // go by whole characters and let them through.
    EXPECT_TRUE(WritePrivateProfileString("癩", "癆", "v", kIniPath));
    EXPECT_EQ(ReadProfileText("癩", "癆", "d"), "v");
}

TEST(ProfileTest, WritingCreatesAFileOnlyInAnExistingFolder) {
    // Makes only the folder; the name x is never created.
    std::filesystem::create_directories(ProfileHostOf("x").parent_path());
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "C:\\JolenStar\\Setting\\New.ini"));
    // A new file has no line ends to follow, so it gets "\r\n".
    EXPECT_EQ(ProfileFileBytes("New.ini"), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "C:\\JolenStar\\NoSuchFolder\\New.ini"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(testsupport::ProgramFolder() / "NoSuchFolder"));
    // Deleting from a missing file creates nothing.
    EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, "C:\\JolenStar\\Setting\\Other.ini"));
    EXPECT_FALSE(std::filesystem::exists(ProfileHostOf("Other.ini")));
    // Another case of the name writes the existing file.
    EXPECT_TRUE(WritePrivateProfileString("S", "k2", "v2", "c:\\jolenstar\\SETTING\\new.INI"));
    EXPECT_EQ(ProfileFileBytes("New.ini"), "[S]\r\nk=v\r\nk2=v2\r\n");
}

TEST(ProfileTest, WriteSectionReplacesTheWholeSection) {
    using namespace std::string_literals;
    PutProfileFile("[A]\r\nold=1\r\n; note\r\n[B]\r\nb=1\r\n[a]\r\nx=2\r\n");
    // The text is a list of lines, each ended by a NUL, with one more NUL at its end. The comment
    // in [A] goes with the old lines, and so does the second copy, [a].
    EXPECT_TRUE(WritePrivateProfileSection("A", "k=1\0raw line\0\0"s.c_str(), kIniPath));
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\nk=1\r\nraw line\r\n[B]\r\nb=1\r\n");
    // A line "[C]" would open a section of its own, so the whole call is refused.
    EXPECT_FALSE(WritePrivateProfileSection("B", "k=1\0[C]\0\0"s.c_str(), kIniPath));
    EXPECT_TRUE(WritePrivateProfileSection("New", "n=1\0\0"s.c_str(), kIniPath));
    // Null lines remove the section together with its header.
    EXPECT_TRUE(WritePrivateProfileSection("B", nullptr, kIniPath));
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\nk=1\r\nraw line\r\n[New]\r\nn=1\r\n");
}


// Version v of the value: the number, then a tail whose length goes up
// and down so that the file changes size.
std::string ValueOf(int version) { return std::to_string(version) + "," + std::string((version * 37) % 300, 'v'); }

// Writes one version through the API; the kill loop runs it as the writer that gets killed.
bool WriteValue(int version) {
    return WritePrivateProfileString("Data", "Value", ValueOf(version).c_str(), kIniPath) != FALSE;
}

// Tells which version the file holds, or nothing if it is damaged. Kept is read first because a
// file cut short or written anew could lose it while Value still looks right. The version after
// the reported one counts too, as a write can be complete before it is reported. The buffer is
// 1024 because a value can pass the default 256: version 8 has a tail of 8 * 37 = 296, version 9
// one of 333 % 300 = 33.
std::optional<int> HeldValue(int reported) {
    if (ReadProfileText("Main", "Kept", "") != "yes") return std::nullopt;
    const std::string value = ReadProfileText("Data", "Value", "", 1024);
    for (int version : {reported, reported + 1}) {
        if (value == ValueOf(version)) return version;
    }
    return std::nullopt;
}

// Starts from version 0, whose value is just "0,", beside the Kept entry that later writes must
// preserve.
void StartValues() {
    PutProfileFile("[Main]\r\nKept=yes\r\n");
    WriteValue(0);
}

TEST(ProfileTest, AKilledWriterLeavesTheOldOrTheNewFileAndTheNextRunClearsItsTemporaries) {
    StartValues();
    testsupport::KillLoop kills(4104);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(20), WriteValue, HeldValue, StartValues);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
    // One write that runs to its end comes before the count, as it is this write that has to clear
    // what killed ones left behind.
    EXPECT_TRUE(testsupport::KillLoop::RunToEnd(WriteValue, 1));
    EXPECT_EQ(testsupport::CountHiddenFiles(ProfileHostOf("Test.ini").parent_path()), 0);
}

TEST(ProfileTest, ABatchWritesEachFileOnceAtItsCommitAndKeepsOtherThreadsWrites) {
    PutProfileFile("[A]\r\nold=1\r\n");
    PutProfileFile("[B]\r\nb=1\r\n", "Other.ini");
    const char* const other = "C:\\JolenStar\\Setting\\Other.ini";
    {
        // Goes out of scope without a Commit, so the write made under it is dropped.
        plat::ProfileBatch discarded;
        EXPECT_TRUE(WritePrivateProfileString("A", "new", "1", kIniPath));
    }
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\nold=1\r\n");

    plat::ProfileBatch batch;
    EXPECT_TRUE(WritePrivateProfileString("A", "new", "2", kIniPath));
    EXPECT_TRUE(WritePrivateProfileString("A", "old", nullptr, kIniPath));
    // Makes the file read as empty within the batch; the commit then removes it from disk.
    batch.Empty(other);
    // This thread reads the batch; the files and other threads do not.
    EXPECT_EQ(ReadProfileText("A", "new", ""), "2");
    EXPECT_EQ(ReadProfileText("B", "b", "", 256, nullptr, other), "");
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\nold=1\r\n");
    // A batch holds only the writes of its own thread, so this one reaches the file at once. The
    // join makes sure it is there before the file is compared.
    std::thread([] { EXPECT_TRUE(WritePrivateProfileString("A", "theirs", "3", kIniPath)); }).join();
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\nold=1\r\ntheirs=3\r\n");

    EXPECT_TRUE(batch.Commit());
    // The commit applies its changes to the file as it is now, not as it was when the batch
    // opened: theirs stays, old goes, and new follows at the end.
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\ntheirs=3\r\nnew=2\r\n");
    EXPECT_FALSE(std::filesystem::exists(ProfileHostOf("Other.ini")));
    // Closed by its commit: writes go to the file at once.
    EXPECT_TRUE(WritePrivateProfileString("A", "after", "4", kIniPath));
    EXPECT_EQ(ProfileFileBytes(), "[A]\r\ntheirs=3\r\nnew=2\r\nafter=4\r\n");
}

TEST(ProfileTest, AWriteOnAFullDiskFailsAndKeepsTheFile) {
    StartValues();
    const std::string before = ProfileFileBytes();
    {
        // The new value has 100 bytes in place of the 2 of "0,", so the file would grow by 98
        // where the limit leaves 10. The block ends the limit before the checks that follow.
        const testsupport::FileSizeLimit full(before.size() + 10);
        EXPECT_FALSE(WritePrivateProfileString("Data", "Value", std::string(100, 'x').c_str(), kIniPath));
        EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    }
    EXPECT_EQ(ProfileFileBytes(), before);
    EXPECT_EQ(ReadProfileText("Data", "Value", "", 1024), ValueOf(0));
    // The failed write must also take away its own temporary file.
    EXPECT_EQ(testsupport::CountHiddenFiles(ProfileHostOf("Test.ini").parent_path()), 0);
}

}  // namespace
