// jolenstar-pages FILE: makes the standard pages with the program's own
// page views on a program folder of its own and writes FILE, the C++
// source of the shipped pages (app/pages/ShippedPages.h): each page's
// name, registry section and page file. Fails (status 1) when a page
// cannot be made, so the build stops rather than ship a page short.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "app/ProgramStart.h"
#include "app/pages/StandardPageMaker.h"
#include "app/pages/StandardPageTable.h"
#include "platform/base/CSize.h"
#include "platform/core/ProcessApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"

namespace {

// The screen the pages are made on, that of the tests that read them.
constexpr SIZE kScreen{1024, 768};

// Bytes as a C++ string literal: every byte an octal escape, so that the
// compiler turns none of them into another character set.
std::string Literal(std::string_view bytes) {
    std::string text = "std::string_view(\"";
    char escape[5];
    for (const char byte : bytes) {
        std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(byte));
        text += escape;
    }
    return text + "\", " + std::to_string(bytes.size()) + ")";
}

struct MadePage {
    std::string name;
    std::string section;
    std::string file;
};

std::string Source(const std::vector<MadePage>& pages) {
    std::string source =
        "// Made by jolenstar-pages from the program's own page views.\n"
        "#include \"app/pages/ShippedPages.h\"\n\n"
        "#include <array>\n\n"
        "std::span<const ShippedPage> ShippedPages() {\n"
        "    static const std::array<ShippedPage, " +
        std::to_string(pages.size()) + "> pages{{\n";
    for (const MadePage& page : pages) {
        source += "        {" + Literal(page.name) + ",\n         " + Literal(page.section) + ",\n         " +
                  Literal(page.file) + "},\n";
    }
    return source + "    }};\n    return pages;\n}\n";
}

// The file as it stands; empty when there is none.
std::string ReadSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leaves a file that already holds the source untouched, so the build
// tool compiles and links nothing again after a change that makes the
// same pages.
bool WriteSource(const std::string& path, const std::string& source) {
    if (ReadSource(path) == source) return true;
    // Renamed into place, so a build stopped part way leaves no torn file.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// The pages made; empty with a message on stderr when one failed.
std::vector<MadePage> MakePages() {
    StandardPageMaker maker;
    std::vector<MadePage> made;
    for (const StandardPage& page : StandardPages()) {
        MadePage result{page.name, {}, {}};
        std::string error;
        if (!maker.Make(page, result.section, result.file, error)) {
            std::fprintf(stderr, "jolenstar-pages: page %zu: %s\n", made.size() + 1, error.c_str());
            return {};
        }
        made.push_back(std::move(result));
    }
    return made;
}

// A program folder of its own, which the run leaves as it found.
std::filesystem::path MakeProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-pages-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    setenv("JOLENSTAR_HOME", pattern.c_str(), 1);
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: jolenstar-pages FILE\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = MakeProgramFolder();
    if (folder.empty()) {
        std::fputs("jolenstar-pages: no program folder\n", stderr);
        return 1;
    }
    int status = 1;
    {
        const ProgramStart start({});
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(kScreen));
        const std::vector<MadePage> pages = MakePages();
        if (!pages.empty()) {
            status = WriteSource(argv[1], Source(pages)) ? 0 : 1;
            if (status != 0) std::fprintf(stderr, "jolenstar-pages: cannot write %s\n", argv[1]);
        }
    }
    plat::ShutdownMessaging();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // Ended as the terminal ends, so that nothing going away at exit makes
    // the folder again.
    plat::EndOwnProcess(static_cast<UINT>(status));
}
