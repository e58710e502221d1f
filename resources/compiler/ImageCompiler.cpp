#include "ImageCompiler.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "CompilerText.h"
#include "PictureAssembler.h"
#include "PictureList.h"

namespace js_resource_compiler {
namespace {

struct Image {
    std::string kind;  // bitmap, strip, toolbar, icon, cursor
    int width = 0;
    int height = 0;
    int count = 1;
    long mask = -1;
    std::string file;     // a picture file <id>.png or .bmp that replaces the placeholder
    std::string picture;  // the bytes of the picture, empty for the placeholder
    std::string where;
};

using Images = std::map<unsigned, Image>;

// Icons and cursors are drawn on a key colour that no picture uses.
constexpr std::uint32_t kIconKey = 0xFF00FF;
// A bitmap drawn whole mostly stands on a button face.
constexpr std::uint32_t kUnmaskedBackground = 0xD4D0C8;

int ParseSize(const std::string& text) {
    const unsigned value = ParseId(text);
    if (value == 0 || value > 4096) throw SourceError("size " + text + " out of range");
    return static_cast<int>(value);
}

long ParseColor(const std::string& text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw SourceError("a mask colour is RRGGBB in hexadecimal");
    }
    return std::stol(text, nullptr, 16);
}

bool IsIcon(const Image& image) { return image.kind == "icon" || image.kind == "cursor"; }

// <kind> <id> <width> <height> [<count>] [mask RRGGBB]
void ReadLine(const std::vector<Token>& tokens, const std::string& where, Images& images) {
    static const std::string kKinds[] = {"bitmap", "strip", "toolbar", "icon", "cursor"};
    if (tokens.size() < 4 || std::find(std::begin(kKinds), std::end(kKinds), tokens[0].text) == std::end(kKinds)) {
        throw SourceError("expected bitmap|strip|toolbar|icon|cursor <id> <width> <height> [count] [mask RRGGBB]");
    }
    Image image;
    image.kind = tokens[0].text;
    const unsigned id = ParseId(tokens[1].text);
    image.width = ParseSize(tokens[2].text);
    image.height = ParseSize(tokens[3].text);
    std::size_t next = 4;
    if (next < tokens.size() && tokens[next].text != "mask") image.count = ParseSize(tokens[next++].text);
    if (next < tokens.size()) {
        if (tokens[next].text != "mask" || next + 2 != tokens.size()) throw SourceError("expected mask RRGGBB at the end");
        image.mask = ParseColor(tokens[next + 1].text);
    }
    if (IsIcon(image) && (image.count != 1 || image.mask >= 0)) {
        throw SourceError("an icon or cursor has one image and no mask colour");
    }
    image.where = where;
    auto [it, added] = images.emplace(id, image);
    if (!added) throw SourceError("image " + std::to_string(id) + " already listed at " + it->second.where);
}

// A picture file <id>.png or <id>.bmp replaces the placeholder of id.
void AddPicture(const std::string& path, Images& images) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find('.');
    unsigned id = 0;
    try {
        id = ParseId(name.substr(0, dot));
    } catch (const SourceError&) {
        throw SourceError(path + ": a picture is named <id>.png or <id>.bmp");
    }
    auto it = images.find(id);
    if (it == images.end()) throw SourceError(path + ": image " + std::to_string(id) + " is not in the manifest");
    it->second.file = path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sources of every image, or none when the list leaves one out.
std::vector<std::string> SourcesOf(unsigned id, const Image& image, const PictureList& list) {
    std::vector<std::string> sources;
    for (int index = 0; index < image.count; ++index) {
        std::string source = list.SourceOf(id, index);
        if (source.empty()) return {};
        sources.push_back(std::move(source));
    }
    return sources;
}

// Every id and image the list names is in the manifest.
void CheckListed(const Images& images, const PictureList& list) {
    for (const auto& [id, sources] : list.Entries()) {
        const auto it = images.find(id);
        if (it == images.end()) throw SourceError(sources.where + ": image " + std::to_string(id) + " is not in the manifest");
        if (!sources.images.empty() && sources.images.rbegin()->first >= it->second.count) {
            throw SourceError(sources.where + ": " + std::to_string(id) + " has only " +
                              std::to_string(it->second.count) + " images");
        }
    }
}

// The manifest with the picture files and the list; inputs: manifest,
// list, then picture files.
Images ReadImages(const std::string& manifest, const std::vector<std::string>& files, const PictureList& list) {
    Images images;
    ForEachLine(manifest, [&](const std::string& line, const std::string& where) {
        ReadLine(Tokenize(line), where, images);
    });
    for (const std::string& file : files) AddPicture(file, images);
    CheckListed(images, list);
    return images;
}

// A line per id still drawn as a placeholder.
std::vector<std::string> Placeholders(const Images& images, const PictureList& list) {
    std::vector<std::string> lines;
    for (const auto& [id, image] : images) {
        if (image.file.empty() && SourcesOf(id, image, list).empty()) {
            lines.push_back(image.where + ": " + image.kind + " " + std::to_string(id) + " has no picture");
        }
    }
    return lines;
}

void DrawPictures(Images& images, const PictureList& list, const PictureAssembler& assembler) {
    for (auto& [id, image] : images) {
        if (!image.file.empty()) {
            image.picture = ReadFile(image.file);
            continue;
        }
        const std::vector<std::string> sources = SourcesOf(id, image, list);
        if (sources.empty()) continue;
        const std::uint32_t background = IsIcon(image)      ? kIconKey
                                         : image.mask >= 0 ? static_cast<std::uint32_t>(image.mask)
                                                           : kUnmaskedBackground;
        try {
            image.picture = assembler.Assemble(image.width, image.height, sources, background, IsIcon(image));
        } catch (const SourceError& error) {
            throw SourceError(image.where + ": " + error.Message());
        }
    }
}

std::string Bytes(const std::string& data) {
    std::ostringstream out;
    for (std::size_t i = 0; i < data.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : " ") << static_cast<unsigned>(static_cast<unsigned char>(data[i])) << ",";
    }
    return out.str();
}

std::string Maker(unsigned id, const Image& image) {
    std::ostringstream out;
    out << "[] { return js_resources::ImagePlaceholder::";
    if (!image.picture.empty()) {
        const char* kind = image.kind == "icon" ? "PictureIcon" : image.kind == "cursor" ? "PictureCursor" : "Picture";
        out << kind << "(kPicture" << id << ", sizeof kPicture" << id << "); }";
    } else if (image.kind == "icon") {
        out << "Icon(" << id << ", " << image.width << "); }";
    } else if (image.kind == "cursor") {
        out << "Cursor(" << id << ", " << image.width << "); }";
    } else {
        out << "Strip(" << id << ", " << image.width << ", " << image.height << ", " << image.count << ", "
            << image.mask << "); }";
    }
    return out.str();
}

std::string ImageSource(const Images& images) {
    std::ostringstream out;
    out << "// Generated by js_resource_compiler from the image manifest; do not edit.\n"
           "#include \"platform/gdi/ImageResources.h\"\n"
           "#include \"resources/ImagePlaceholder.h\"\n\n"
           "namespace js_resources {\n"
           "namespace {\n\n";
    for (const auto& [id, image] : images) {
        if (!image.picture.empty()) out << "const unsigned char kPicture" << id << "[] = {" << Bytes(image.picture) << "\n};\n";
    }
    out << "\nstruct ImageRegistrar {\n"
           "    ImageRegistrar() {\n";
    for (const auto& [id, image] : images) {
        const char* what = image.kind == "icon" ? "RegisterIcon" : image.kind == "cursor" ? "RegisterCursor" : "RegisterBitmap";
        out << "        plat::ImageResources::" << what << "(" << id << ", " << Maker(id, image) << ");\n";
    }
    out << "    }\n"
           "};\n\n"
           "const ImageRegistrar kImageRegistrar;\n\n"
           "}  // namespace\n"
           "}  // namespace js_resources\n";
    return out.str();
}

}  // namespace

int CompileImages(const std::string& output, const std::vector<std::string>& inputs) {
    std::string source;
    try {
        if (inputs.size() < 3) throw SourceError("expected the manifest, the picture list and the icon theme");
        PictureList list(inputs[1]);
        Images images = ReadImages(inputs[0], {inputs.begin() + 3, inputs.end()}, list);
        for (const std::string& line : Placeholders(images, list)) std::cerr << line << "\n";
        DrawPictures(images, list, PictureAssembler(inputs[2]));
        source = ImageSource(images);
    } catch (const SourceError& error) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    return WriteOutput(output, source);
}

int ListPlaceholders(const std::vector<std::string>& inputs) {
    try {
        if (inputs.size() < 2) throw SourceError("expected the manifest and the picture list");
        PictureList list(inputs[1]);
        const Images images = ReadImages(inputs[0], {inputs.begin() + 2, inputs.end()}, list);
        const std::vector<std::string> lines = Placeholders(images, list);
        for (const std::string& line : lines) std::cout << line << "\n";
        std::cout << lines.size() << " placeholders\n";
        return lines.empty() ? 0 : 1;
    } catch (const SourceError& error) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
}

}  // namespace js_resource_compiler
