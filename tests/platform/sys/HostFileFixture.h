#pragma once
// Direct access to the test's program folder on disk, to set up and check
// files behind the platform's back.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestEnvironment.h"

namespace hostfixture {

// A path below the program folder; relative is UTF-8 with "/".
inline std::filesystem::path Host(const std::string& relative) { return testsupport::ProgramFolder() / relative; }

inline void WriteHost(const std::string& relative, const std::string& bytes) {
    std::filesystem::path path = Host(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadHost(const std::string& relative) {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace hostfixture
