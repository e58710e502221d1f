// Build tool: compiles the image manifest (resources/images/manifest.txt,
// format in resources/README.md) and the picture files beside it into a
// C++ source that registers every bitmap, icon and cursor resource with
// plat::ImageResources.

#pragma once

#include <string>
#include <vector>

namespace js_resource_compiler {

// inputs: the manifest, then picture files named <id>.png or <id>.bmp.
// 0 on success; 1 after reporting the first fault as "file:line: message".
int CompileImages(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace js_resource_compiler
