// Build tool: compiles the tool bar sources (resources/toolbars/*.txt,
// format in resources/README.md) into a C++ source that registers them
// with plat::ToolBarResources.

#pragma once

#include <string>
#include <vector>

namespace js_resource_compiler {

// 0 on success; 1 after reporting the first fault as "file:line: message".
int CompileToolBars(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace js_resource_compiler
