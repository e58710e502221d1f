/*
 * Parses the picture list into a map from resource id to its sources and answers which source an
 * image is drawn from. The constructor feeds each line to Line, which checks it and files it
 * either under single image indexes or as the fallback for the rest. SourceOf then only looks up.
 */
#include "PictureList.h"

#include <filesystem>

#include "CompilerText.h"

namespace js_resource_compiler {
namespace {

// The upper limit also bounds how many entries one range can add.
int ParseIndex(const std::string& text) {
    const unsigned index = ParseId(text);
    if (index > 4095) throw SourceError("image " + text + " out of range");
    return static_cast<int>(index);
}

}  // namespace

PictureList::PictureList(const std::string& path) : folder_(std::filesystem::path(path).parent_path().string()) {
    ForEachLine(path, [this](const std::string& line, const std::string& where) { Line(line, where); });
}

// <id> <images> <source>: images is *, an index or a range first-last.
void PictureList::Line(const std::string& line, const std::string& where) {
    const std::vector<Token> tokens = Tokenize(line);
    if (tokens.size() != 3) throw SourceError("expected <id> <*|image|first-last> <theme:name|file>");
    const unsigned id = ParseId(tokens[0].text);
    std::string source = tokens[2].text;
    // File sources are checked here, theme names are stored as written. Joining with an absolute
    // path yields that path, not one below the folder.
    if (source.rfind("theme:", 0) != 0) {
        source = (std::filesystem::path(folder_) / source).string();
        if (!std::filesystem::is_regular_file(source)) throw SourceError(source + ": no such picture");
    }
    Sources& sources = entries_[id];
    if (sources.where.empty()) sources.where = where;
    const std::string& images = tokens[1].text;
    // An empty rest means no fallback has been given yet. It may come before or after the indexed
    // lines of the same id.
    if (images == "*") {
        if (!sources.rest.empty()) throw SourceError("the other images of " + std::to_string(id) + " are given twice");
        sources.rest = source;
        return;
    }
    // "3-5" gives 3 and 5 and fills images 3, 4 and 5; without a dash the whole text is both first
    // and last.
    const std::size_t dash = images.find('-');
    const int first = ParseIndex(images.substr(0, dash));
    const int last = dash == std::string::npos ? first : ParseIndex(images.substr(dash + 1));
    if (last < first) throw SourceError("an empty range of images");
    for (int index = first; index <= last; ++index) {
        // emplace never overwrites, so overlapping lines such as 0-3 and 3 are reported.
        if (!sources.images.emplace(index, source).second) {
            throw SourceError("image " + std::to_string(index) + " of " + std::to_string(id) + " is given twice");
        }
    }
}

// An indexed image wins over the fallback; an unknown id gives an empty string.
std::string PictureList::SourceOf(unsigned id, int index) const {
    const auto entry = entries_.find(id);
    if (entry == entries_.end()) return {};
    const auto image = entry->second.images.find(index);
    return image != entry->second.images.end() ? image->second : entry->second.rest;
}

}  // namespace js_resource_compiler
