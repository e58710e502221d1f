/*
 * Checks downloads into a file: the body collects in a ".part" file beside the target and gets the
 * real name only when complete. The tests look at the disk, the Range header the server saw, and
 * the transfer's result together. A part survives a broken transfer only if resuming was asked
 * for, and several tests run transfers in a fixed order because one leaves the part that the next
 * continues.
 */
#include <string>
#include <string_view>

#include "platform/net/HttpSession.h"
#include "platform/net/UrlDownloadApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/platform/net/HttpFixture.h"

namespace nettest {
namespace {

using plat::HttpRequest;
using plat::HttpResult;
using testsupport::HttpAnswer;

const std::string kTarget = std::string(kDownloadFolder) + "行情.dat";
// Must match the name the client gives its unfinished file; the tests look for it and also plant
// it themselves.
const std::string kPartial = kTarget + ".part";

// Bytes that show where a piece went missing or came twice.
std::string Counting(std::size_t size) {
    std::string bytes;
    // Writes "0,1,2,..." and cuts it to size: for 5 bytes the loop stops at "0,1,2," and the
    // resize leaves "0,1,2". As the numbers keep growing, a shifted or repeated piece does not
    // compare equal.
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes += std::to_string(i) + ",";
    bytes.resize(size);
    return bytes;
}

class HttpDownloadTest : public HttpTest {
protected:
    HttpRequest Download(std::string_view path, bool resume = false) const {
        HttpRequest request = Get(path);
        request.targetFile = kTarget;
        request.resume = resume;
        return request;
    }
    // An answer of the file that breaks off after the first bytes.
    HttpAnswer CutOff(std::size_t after) const {
        HttpAnswer answer;
        answer.body = file_;
        answer.cutAfter = after;
        return answer;
    }

    // Longer than every cut the tests make, so a cut answer always lacks a part of it.
    const std::string file_ = Counting(300000);
};

TEST_F(HttpDownloadTest, TheFileGetsItsNameOnlyWhenTheBodyIsWhole) {
    server_.ServeFile("/file", file_);
    std::vector<plat::HttpProgress> seen;
    const HttpResult result = session_.Perform(Download("/file"), [&](const plat::HttpProgress& progress) {
        // Nothing under the name until the end.
        if (progress.received < progress.total) {
            // Checked from inside the transfer, as afterwards it would be too late to see a name
            // given too early.
            EXPECT_FALSE(Exists(kTarget));
        }
        seen.push_back(progress);
    });
    EXPECT_EQ(result.outcome, HttpResult::Outcome::Done);
    // The bytes went to the file, so the result carries no copy of them.
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(FileText(kTarget), file_);
    EXPECT_FALSE(Exists(kPartial));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().received, static_cast<std::int64_t>(file_.size()));
    EXPECT_EQ(seen.back().total, static_cast<std::int64_t>(file_.size()));
}

TEST_F(HttpDownloadTest, AFailedDownloadLeavesTheOldFileAndNoPart) {
    HttpAnswer cutChunks = CutOff(2000);
    cutChunks.chunked = true;
    server_.Answer("/cut", CutOff(2000));
    server_.Answer("/chunks", cutChunks);
    server_.Answer("/gone", HttpAnswer::Plain(404));
    server_.Answer("/moved", HttpAnswer::Redirect(302, "/elsewhere"));
    ASSERT_TRUE(plat::ReplaceFileContents(kTarget, "old"));
    // Two bodies that break off and two complete answers that are not the file. The last two would
    // be Done without a target file; here they must fail, or an error page would replace the old
    // contents.
    for (const char* path : {"/cut", "/chunks", "/gone", "/moved"}) {
        SCOPED_TRACE(path);
        const HttpResult result = session_.Perform(Download(path));
        EXPECT_EQ(result.outcome, HttpResult::Outcome::Failed);
        EXPECT_EQ(FileText(kTarget), "old");
        EXPECT_FALSE(Exists(kPartial));
    }
    EXPECT_EQ(LogLines().size(), 4u);
}

TEST_F(HttpDownloadTest, AResumedDownloadAsksForTheRestAndStartsOverWhenTheServerSendsTheWhole) {
    server_.Answer("/cut", CutOff(100000));
    server_.ServeFile("/ranges", file_);
    HttpAnswer whole;
    whole.body = file_;
    server_.Answer("/whole", whole);
    for (const char* path : {"/ranges", "/whole"}) {
        SCOPED_TRACE(path);
        // With resume set the failed transfer keeps its part, here the first 100000 bytes, for the
        // next call to continue.
        ASSERT_EQ(session_.Perform(Download("/cut", true)).outcome, HttpResult::Outcome::Failed);
        EXPECT_EQ(FileText(kPartial), file_.substr(0, 100000));
        EXPECT_FALSE(Exists(kTarget));

        const HttpResult result = session_.Perform(Download(path, true));
        EXPECT_EQ(result.outcome, HttpResult::Outcome::Done);
        EXPECT_EQ(server_.Requests().back().Header("Range"), "bytes=100000-");
        // /whole ignores the Range header. Appending its body to the part would give 400000 bytes,
        // so the part has to be started over.
        EXPECT_EQ(FileText(kTarget), file_);
        EXPECT_FALSE(Exists(kPartial));
        // The count includes bytes from the earlier part: 300000, even when only 200000 were sent
        // this time.
        EXPECT_EQ(result.progress.received, static_cast<std::int64_t>(file_.size()));
        // The next round expects no target after its cut transfer, so this round's file has to go.
        ASSERT_TRUE(plat::DeleteTree(kTarget));
    }
}

TEST_F(HttpDownloadTest, APartFromAnotherFileIsDroppedWhenTheServerAnswersWithAnError) {
    server_.Answer("/gone", HttpAnswer::Plain(416));
    ASSERT_TRUE(plat::ReplaceFileContents(kPartial, "stale"));
    EXPECT_EQ(session_.Perform(Download("/gone", true)).outcome, HttpResult::Outcome::Failed);
    // An error answer drops the part even with resume set, unlike a connection that breaks off;
    // otherwise each later try would ask for the same useless rest.
    EXPECT_FALSE(Exists(kPartial));
    // Without resume an old part is never continued.
    server_.ServeFile("/file", file_);
    ASSERT_TRUE(plat::ReplaceFileContents(kPartial, "stale"));
    EXPECT_TRUE(session_.Perform(Download("/file")).Succeeded());
    EXPECT_EQ(server_.Requests().back().Header("Range"), std::nullopt);
    EXPECT_EQ(FileText(kTarget), file_);
}

TEST_F(HttpDownloadTest, AFileThatCannotBeWrittenFailsTheTransfer) {
    server_.ServeFile("/file", file_);
    HttpRequest request = Download("/file");
    request.targetFile = "C:\\JolenStar\\NoSuchFolder\\x.dat";
    const HttpResult result = session_.Perform(request);
    EXPECT_EQ(result.outcome, HttpResult::Outcome::Failed);
    EXPECT_NE(result.error.find("NoSuchFolder"), std::string::npos);
    // The target is found to be unwritable before anything is sent, so the server sees no request.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpDownloadTest, TheSystemsUrlDownloadFollowsRedirectsAndKeepsTheOldFileOnFailure) {
    server_.ServeFile("/file", file_);
    server_.Answer("/moved", HttpAnswer::Redirect(302, "/file"));
    server_.Answer("/gone", HttpAnswer::Plain(404, "not here"));
    ASSERT_TRUE(plat::ReplaceFileContents(kTarget, "old"));
    EXPECT_EQ(URLDownloadToFile(nullptr, server_.Url("/gone").c_str(), kTarget.c_str(), 0, nullptr), E_FAIL);
    EXPECT_EQ(FileText(kTarget), "old");
    // This call follows the redirect by itself, which Perform does only when asked.
    EXPECT_EQ(URLDownloadToFile(nullptr, server_.Url("/moved").c_str(), kTarget.c_str(), 0, nullptr), S_OK);
    EXPECT_EQ(FileText(kTarget), file_);
    EXPECT_FALSE(DeleteUrlCacheEntry(server_.Url("/file").c_str()));
    // Read right after the failing call, since another call could change the thread's last error.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The observer sees the bytes that go into the file, in order: not a
// redirect's or an error's body, and after a resume only the rest.
TEST_F(HttpDownloadTest, TheBodyObserverSeesExactlyWhatGoesIntoTheFile) {
    server_.ServeFile("/file", file_);
    server_.Answer("/moved", HttpAnswer::Redirect(302, "/file"));
    server_.Answer("/gone", HttpAnswer::Plain(404, "not here"));
    server_.Answer("/cut", CutOff(100000));
    struct Case {
        const char* path;
        bool resume;
        std::string seen;
    };
    // The order matters: the /cut case leaves 100000 bytes in the part, and the resumed /file case
    // after it must show the observer only what follows them.
    const Case cases[] = {
        {"/file", false, file_},
        {"/moved", false, file_},
        {"/gone", false, ""},
        {"/cut", true, file_.substr(0, 100000)},
        {"/file", true, file_.substr(100000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string seen;
        HttpRequest request = Download(c.path, c.resume);
        request.followRedirects = true;
        request.bodyObserver = [&seen](std::string_view bytes) { seen.append(bytes); };
        session_.Perform(request);
        EXPECT_EQ(seen, c.seen);
    }
    // The last transfer passed only the rest to the observer, yet the file holds the kept part as
    // well.
    EXPECT_EQ(FileText(kTarget), file_);
}

}  // namespace
}  // namespace nettest
