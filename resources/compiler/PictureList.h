// Build tool: the picture list (resources/images/pictures.txt, format in
// resources/README.md): the picture each image of a bitmap, icon or cursor
// resource is drawn from.

#pragma once

#include <map>
#include <string>

namespace js_resource_compiler {

class PictureList {
public:
    // The pictures of one resource id.
    struct Sources {
        std::string rest;                 // of every image not given below
        std::map<int, std::string> images;  // by image index
        std::string where;                // file:line of its first line
    };

    // Reads the list; a file source is taken relative to the list's folder
    // and must exist. Throws SourceError on a malformed line or an image
    // given twice.
    explicit PictureList(const std::string& path);

    // The source of image index of id ("theme:<name>" or a file path);
    // empty when the list gives none.
    std::string SourceOf(unsigned id, int index) const;
    const std::map<unsigned, Sources>& Entries() const { return entries_; }

private:
    void Line(const std::string& line, const std::string& where);

    std::string folder_;
    std::map<unsigned, Sources> entries_;
};

}  // namespace js_resource_compiler
