// Build tool: draws the picture of one bitmap, icon or cursor resource from
// the pictures of its images (our SVG files, or the installed icon theme's
// pictures) through gdk-pixbuf, as an opaque PNG: pixels the pictures leave
// transparent take the background colour, which the program treats as
// transparent (a mask colour, or an icon's top-left pixel).

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace js_resource_compiler {

class PictureAssembler {
public:
    // themeFolder: an installed icon theme (e.g. /usr/share/icons/Tango).
    explicit PictureAssembler(std::string themeFolder);

    // sources.size() images of width x height side by side, each from its
    // source: "theme:<name>" or a .svg or .png file. A picture is drawn at
    // its own size when it fits, else scaled down to fit; either way it is
    // centred (a picture one pixel taller than its cell loses its bottom
    // row). Half-transparent pixels count as transparent below half, as
    // opaque from half on. Throws SourceError naming a source that cannot
    // be read. With keepCorner the top-left pixel keeps the background
    // colour, since an icon takes its transparent colour from there.
    std::string Assemble(int width, int height, const std::vector<std::string>& sources, std::uint32_t background,
                         bool keepCorner) const;

private:
    // The theme's picture of that name drawn for size pixels: a drawn size
    // of size or size + 1, else the scalable one.
    std::string ThemeFile(const std::string& name, int size) const;

    std::string themeFolder_;
};

}  // namespace js_resource_compiler
