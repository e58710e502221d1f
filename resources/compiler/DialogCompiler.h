// Build tool: compiles the dialog template sources
// (resources/dialogs/*.txt, format in resources/README.md) into a C++
// source that registers them with plat::DialogResources.

#pragma once

#include <string>
#include <vector>

namespace js_resource_compiler {

// Inputs ending in ".h" are headers (paths from the source root) the
// generated source includes for the style names; the others are sources.
// 0 on success; 1 after reporting the first fault as "file:line: message".
int CompileDialogs(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace js_resource_compiler
