// Download throughput from the test HTTP server on loopback into a file:
// the HTTP client (to a partial file renamed into place) beside a plain
// curl transfer writing the same bytes to a file. The size in MiB is
// $JS_BENCH_HTTP_MB when set (100 for the full run), else 8.

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/net/HttpSession.h"
#include "tests/support/httpserver/HttpTestServer.h"

namespace httpbench {
namespace {

std::size_t DownloadBytes() {
    const char* text = std::getenv("JS_BENCH_HTTP_MB");
    const long megabytes = text != nullptr ? std::atol(text) : 0;
    return static_cast<std::size_t>(megabytes > 0 ? megabytes : 8) << 20;
}

// The server with one file of the size, and a folder for the downloads.
struct Setup {
    Setup() {
        std::string file(DownloadBytes(), '\0');
        for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 131 + (i >> 12));
        size = file.size();
        server.ServeFile("/file", std::move(file));
        char pattern[] = "/tmp/jshttpbench-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~Setup() {
        std::remove((folder + "/file").c_str());
        rmdir(folder.c_str());
    }
    // The download's name as a program path ("Z:\..." is "/...").
    std::string ProgramPath() const {
        std::string path = "Z:" + folder + "/file";
        for (char& c : path) c = c == '/' ? '\\' : c;
        return path;
    }

    testsupport::HttpTestServer server;
    std::size_t size = 0;
    std::string folder;
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void DownloadThroughClient(benchmark::State& state) {
    Setup& setup = Shared();
    plat::HttpSession session;
    plat::HttpRequest request;
    request.url = setup.server.Url("/file");
    request.targetFile = setup.ProgramPath();
    for (auto _ : state) {
        if (!session.Perform(request).Succeeded()) state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.size));
}
BENCHMARK(DownloadThroughClient)->Unit(benchmark::kMillisecond)->UseRealTime();

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void DownloadThroughPlainCurl(benchmark::State& state) {
    Setup& setup = Shared();
    const std::string url = setup.server.Url("/file");
    const std::string path = setup.folder + "/file";
    CURL* easy = curl_easy_init();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        const CURLcode code = curl_easy_perform(easy);
        std::fclose(file);
        if (code != CURLE_OK) state.SkipWithError("download failed");
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.size));
}
BENCHMARK(DownloadThroughPlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace httpbench
