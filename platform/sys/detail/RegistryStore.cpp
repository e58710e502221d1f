/*
 * Turns registry-style text into a map of keys and back. Load reads the file and hands it to
 * FromText, which splits it into lines, opens a key at each [path] header and parses the value
 * lines below it; Save writes the result of ToText over the whole file. Paths pass through
 * JoinPath and then Folded before they touch the map, so spelling variants meet in one entry while
 * the key keeps its first spelling for output. FormatData and ParseData must stay inverse to each
 * other, or saved values change on the next load.
 */
#include "platform/sys/detail/RegistryStore.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/base/CString.h"
#include "platform/base/GbkText.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/ProgramFolder.h"

namespace plat::detail {
namespace {

constexpr DWORD kString = 1;  // REG_SZ
constexpr DWORD kBinary = 3;  // REG_BINARY
constexpr DWORD kDword = 4;   // REG_DWORD

std::string Folded(std::string_view text) { return CString(text).MakeLower().str(); }

bool SameName(std::string_view a, std::string_view b) { return CString(a).CompareNoCase(CString(b)) == 0; }

// An empty path means there is no state folder; Load then gives an empty store and Save returns
// false.
std::filesystem::path StorePath() {
    std::filesystem::path folder = ProgramFolder::StateFolder();
    return folder.empty() ? folder : folder / "registry.reg";
}

// Quoted form: "\" and """ escaped; GBK pairs are never split.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        // The second byte of a GBK pair can equal "\", so only characters of length 1 are tested
        // for escaping.
        std::size_t length = GbkCharLength(text, pos);
        if (length == 1 && (text[pos] == '\\' || text[pos] == '"')) quoted += '\\';
        quoted.append(text.substr(pos, length));
        pos += length;
    }
    return quoted + '"';
}

// Reads a quoted text at the start of rest and moves rest past it.
std::optional<std::string> Unquote(std::string_view& rest) {
    // On failure rest stays where it was, so ParseData can try its other forms on the same text.
    if (rest.empty() || rest[0] != '"') return std::nullopt;
    std::string text;
    for (std::size_t pos = 1; pos < rest.size();) {
        std::size_t length = GbkCharLength(rest, pos);
        if (length == 1 && rest[pos] == '"') {
            rest.remove_prefix(pos + 1);
            return text;
        }
        // Skips the escaping backslash, so the character after it is taken literally, even a
        // quote.
        if (length == 1 && rest[pos] == '\\' && pos + 1 < rest.size()) ++pos;
        length = GbkCharLength(rest, pos);
        text.append(rest.substr(pos, length));
        pos += length;
    }
    return std::nullopt;
}

// Control characters such as a line feed would break the one-line-per-value format, so FormatData
// writes strings holding them as hex(1): bytes instead.
bool IsPlainText(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::string HexBytes(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Room for the longest piece, a comma and two digits, plus the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(bytes[i]));
        text += hex;
    }
    return text;
}

// Empty text gives empty data, so a bare "hex:" is valid. An empty item, as in "9a,,99", a stray
// character or a number above FF rejects the whole list.
std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string item(text.substr(0, comma));
        char* end = nullptr;
        unsigned long byte = std::strtoul(item.c_str(), &end, 16);
        if (item.empty() || *end != '\0' || byte > 0xFF) return std::nullopt;
        bytes += static_cast<char>(byte);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return bytes;
}

std::string FormatData(const RegistryStore::Value& value) {
    if (value.type == kString && IsPlainText(value.data)) return Quote(value.data);
    if (value.type == kDword && value.data.size() == 4) {
        DWORD number = 0;
        // The data is little-endian, so the bytes are read from last to first: 01 00 00 00 becomes
        // dword:00000001.
        for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
        char text[24];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    if (value.type == kBinary) return "hex:" + HexBytes(value.data);
    char prefix[24];
    // Also takes a DWORD whose data is not 4 bytes long, which keeps its type and bytes as
    // hex(4):.
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return prefix + HexBytes(value.data);
}

std::optional<RegistryStore::Value> ParseData(std::string_view text) {
    if (std::optional<std::string> quoted = Unquote(text); quoted && text.empty())
        return RegistryStore::Value{{}, kString, *quoted};
    std::string rest(text);
    unsigned number = 0;
    int consumed = 0;
    // %n gives the number of characters read; comparing it with the full length refuses trailing
    // text, as in "dword:00000001z".
    if (std::sscanf(rest.c_str(), "dword:%8x%n", &number, &consumed) == 1 &&
        static_cast<std::size_t>(consumed) == rest.size()) {
        std::string bytes;
        // Lowest byte first, the order FormatData reads.
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((number >> (8 * i)) & 0xFF);
        return RegistryStore::Value{{}, kDword, bytes};
    }
    DWORD type = kBinary;
    if (rest.rfind("hex:", 0) == 0) {
        consumed = 4;
    } else if (std::sscanf(rest.c_str(), "hex(%x):%n", &type, &consumed) != 1 || consumed == 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = ParseHexBytes(text.substr(static_cast<std::size_t>(consumed)));
    if (!bytes) return std::nullopt;
    return RegistryStore::Value{{}, type, *bytes};
}

// "name"=data or @=data (the default value, empty name).
std::optional<RegistryStore::Value> ParseValueLine(std::string_view line) {
    std::string name;
    if (!line.empty() && line[0] == '@') {
        line.remove_prefix(1);
    } else if (std::optional<std::string> quoted = Unquote(line)) {
        name = *quoted;
    } else {
        return std::nullopt;
    }
    if (line.empty() || line[0] != '=') return std::nullopt;
    std::optional<RegistryStore::Value> value = ParseData(line.substr(1));
    if (value) value->name = name;
    return value;
}

// The views point into text, which must outlive them. Both LF and CRLF endings are accepted, and a
// last line without an ending is kept.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace

// The pointer leads into the values vector, so adding or deleting a value can invalidate it.
RegistryStore::Value* RegistryStore::Key::FindValue(std::string_view name) {
    for (Value& value : values) {
        if (detail::SameName(value.name, name)) return &value;
    }
    return nullptr;
}

// Overwriting keeps the stored spelling of the name and its place in the list; a new name goes to
// the end.
void RegistryStore::Key::SetValue(std::string_view name, DWORD type, std::string data) {
    if (Value* value = FindValue(name)) {
        value->type = type;
        value->data = std::move(data);
    } else {
        values.push_back(Value{std::string(name), type, std::move(data)});
    }
}

bool RegistryStore::Key::DeleteValue(std::string_view name) {
    return std::erase_if(values, [&](const Value& value) { return detail::SameName(value.name, name); }) > 0;
}

RegistryStore RegistryStore::Load() {
    std::filesystem::path path = detail::StorePath();
    std::optional<std::string> text = path.empty() ? std::nullopt : ReadHostFile(path);
    return text ? FromText(*text) : RegistryStore();
}

bool RegistryStore::Save() const {
    std::filesystem::path path = detail::StorePath();
    return !path.empty() && ReplaceHostFile(path, ToText());
}

// Map entries do not move, so the pointer stays valid while other keys are added, until this key
// is deleted.
RegistryStore::Key* RegistryStore::FindKey(std::string_view path) {
    auto it = m_keys.find(detail::Folded(JoinPath(path, {})));
    return it == m_keys.end() ? nullptr : &it->second;
}

RegistryStore::Key& RegistryStore::CreateKey(std::string_view path, bool& created) {
    std::string clean = JoinPath(path, {});
    // Each backslash ends a parent: for A\B\C the loop adds A and A\B, and the line after it adds
    // A\B\C. try_emplace leaves existing keys and their values alone.
    for (std::size_t pos = 0; pos < clean.size(); pos += GbkCharLength(clean, pos)) {
        if (clean[pos] != '\\') continue;
        std::string parent = clean.substr(0, pos);
        m_keys.try_emplace(detail::Folded(parent), Key{parent, {}});
    }
    auto [it, added] = m_keys.try_emplace(detail::Folded(clean), Key{clean, {}});
    created = added;
    return it->second;
}

bool RegistryStore::HasSubKeys(std::string_view path) const {
    // The closing backslash keeps siblings out: "software2" does not count as a child of
    // "software".
    std::string prefix = detail::Folded(JoinPath(path, {})) + '\\';
    // The first key not below the prefix is a child if there is one, since keys sharing a prefix
    // sort together.
    auto it = m_keys.lower_bound(prefix);
    return it != m_keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Removes this one entry only; subkeys stay in the map, so HasSubKeys has to be asked beforehand
// where that matters.
void RegistryStore::DeleteKey(std::string_view path) { m_keys.erase(detail::Folded(JoinPath(path, {}))); }

// With base "A" and subKey "\B\\C\" the result is A\B\C. Stepping by GBK characters keeps a pair
// whose second byte equals "\" in one piece.
std::string RegistryStore::JoinPath(std::string_view base, std::string_view subKey) {
    std::string joined;
    for (std::string_view part : {base, subKey}) {
        std::size_t pos = 0;
        while (pos < part.size()) {
            std::size_t end = pos;
            while (end < part.size() && part[end] != '\\') end += GbkCharLength(part, end);
            if (end > pos) joined.append(joined.empty() ? "" : "\\").append(part.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    return joined;
}

RegistryStore RegistryStore::FromText(std::string_view text) {
    RegistryStore store;
    Key* current = nullptr;
    for (std::string_view line : detail::Lines(text)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            bool created = false;
            // A header seen twice returns the same key, so its values merge and the later ones
            // win.
            current = &store.CreateKey(line.substr(1, line.size() - 2), created);
        } else if (current != nullptr) {
            if (auto value = detail::ParseValueLine(line)) current->SetValue(value->name, value->type, value->data);
        }
    }
    return store;
}

// Keys without values still get their header line, so they survive a reload.
std::string RegistryStore::ToText() const {
    std::string text;
    for (const auto& [folded, key] : m_keys) {
        text += "[" + key.path + "]\n";
        for (const Value& value : key.values) {
            text.append(value.name.empty() ? "@" : detail::Quote(value.name));
            text.append("=").append(detail::FormatData(value)).append("\n");
        }
        text += "\n";
    }
    return text;
}

}  // namespace plat::detail
