// Build tool: compiles the image manifest (resources/images/manifest.txt,
// format in resources/README.md), the picture list and the picture files
// beside it into a C++ source that registers every bitmap, icon and cursor
// resource with plat::ImageResources; an id without a picture gets the
// placeholder drawn at run time.

#pragma once

#include <string>
#include <vector>

namespace js_resource_compiler {

// inputs: the manifest, the picture list, the icon theme's folder, then
// picture files named <id>.png or <id>.bmp. Names each id left on its
// placeholder. 0 on success; 1 after reporting the first fault as
// "file:line: message".
int CompileImages(const std::string& output, const std::vector<std::string>& inputs);

// The build check: inputs as above without the theme's folder. Prints a
// line per id without a picture and their number; 0 when there is none.
int ListPlaceholders(const std::vector<std::string>& inputs);

}  // namespace js_resource_compiler
