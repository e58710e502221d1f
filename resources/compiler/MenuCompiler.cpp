#include "MenuCompiler.h"

#include <cctype>
#include <iostream>
#include <map>
#include <sstream>

#include "CompilerText.h"

namespace js_resource_compiler {
namespace {

// The menu flags a template item carries (MF_ values).
constexpr unsigned kPopup = 0x10;
constexpr unsigned kSeparator = 0x800;
constexpr unsigned kEnd = 0x80;
const std::map<std::string, unsigned> kItemFlags = {
    {"grayed", 0x1}, {"disabled", 0x2}, {"checked", 0x8}, {"menubarbreak", 0x20}, {"menubreak", 0x40}, {"help", 0x4000}};
// Accelerator flags (FVIRTKEY and the modifiers).
constexpr unsigned kVirtKey = 0x01;
const std::map<std::string, unsigned> kModifiers = {{"shift", 0x04}, {"ctrl", 0x08}, {"alt", 0x10}};


struct MenuItem {
    unsigned flags = 0;
    unsigned id = 0;
    std::string text;
    bool hasText = false;
};

struct Menu {
    std::vector<MenuItem> items;
    std::string where;
};

struct Accelerator {
    unsigned flags = kVirtKey;
    std::string key;  // a VK_ name or a number
    unsigned command = 0;
};

struct AcceleratorTable {
    std::vector<Accelerator> entries;
    std::string where;
};

struct Resources {
    std::map<unsigned, Menu> menus;
    std::map<unsigned, AcceleratorTable> accelerators;
};

unsigned Flags(const std::vector<Token>& tokens, std::size_t from, const std::map<std::string, unsigned>& known) {
    unsigned flags = 0;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        auto it = known.find(tokens[i].text);
        if (tokens[i].quote || it == known.end()) throw SourceError("unknown flag " + tokens[i].text);
        flags |= it->second;
    }
    return flags;
}

std::string KeyOf(const Token& token) {
    if (token.quote == '\'') {
        const auto c = static_cast<unsigned char>(token.text.size() == 1 ? token.text[0] : 0);
        if (c <= ' ' || c >= 0x7F) throw SourceError("a key character is one printable ASCII character");
        return std::to_string(std::toupper(c));
    }
    const bool named = token.text.rfind("VK_", 0) == 0 && token.text.size() > 3 &&
                       token.text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    if (named) return token.text;
    if (ParseId(token.text) > 255) throw SourceError("a key code is at most 255");
    return token.text;
}

// Reads the lines of one file into the resources.
class SourceReader {
public:
    explicit SourceReader(Resources& resources) : resources_(resources) {}

    void Line(const std::string& line, const std::string& where) {
        const std::vector<Token> tokens = Tokenize(line);
        if (tokens.empty()) return;
        if (menu_) {
            MenuLine(tokens);
        } else if (table_) {
            AcceleratorLine(tokens);
        } else {
            Start(tokens, where);
        }
    }

    void Finish(const std::string& path) {
        if (menu_ || table_) throw SourceError(path + ": a block is not closed with end");
    }

private:
    void Start(const std::vector<Token>& tokens, const std::string& where) {
        const bool menu = tokens.size() >= 2 && tokens[0].text == "menu";
        if (!menu && (tokens.size() != 2 || tokens[0].text != "accelerators")) {
            throw SourceError("expected menu <id> [<id>...] or accelerators <id>");
        }
        const unsigned id = ParseId(tokens[1].text);
        if (menu) {
            menu_ = AddMenu(id, where);
            sharers_.clear();
            for (std::size_t i = 2; i < tokens.size(); ++i) sharers_.push_back(AddMenu(ParseId(tokens[i].text), where));
            levels_.assign(1, {});
        } else {
            auto [it, added] = resources_.accelerators.emplace(id, AcceleratorTable{{}, where});
            if (!added) throw SourceError("accelerators " + std::to_string(id) + " already defined at " + it->second.where);
            table_ = &it->second;
        }
    }

    Menu* AddMenu(unsigned id, const std::string& where) {
        auto [it, added] = resources_.menus.emplace(id, Menu{{}, where});
        if (!added) throw SourceError("menu " + std::to_string(id) + " already defined at " + it->second.where);
        return &it->second;
    }

    void MenuLine(const std::vector<Token>& tokens) {
        const std::string& keyword = tokens[0].text;
        MenuItem item;
        if (keyword == "end") {
            EndLevel(tokens);
            return;
        }
        if (keyword == "item" && tokens.size() >= 3) {
            item.id = ParseId(tokens[1].text);
            item.text = Text(tokens[2]);
            item.hasText = true;
            item.flags = Flags(tokens, 3, kItemFlags);
        } else if (keyword == "popup" && tokens.size() >= 2) {
            item.text = Text(tokens[1]);
            item.hasText = true;
            item.flags = kPopup | Flags(tokens, 2, kItemFlags);
        } else if (keyword == "separator" && tokens.size() == 1) {
            item.flags = kSeparator;
        } else {
            throw SourceError("expected item <id> \"text\", popup \"text\", separator or end");
        }
        levels_.back().push_back(menu_->items.size());
        menu_->items.push_back(std::move(item));
        if (keyword == "popup") levels_.emplace_back();
    }

    void EndLevel(const std::vector<Token>& tokens) {
        if (tokens.size() != 1) throw SourceError("end stands alone");
        const std::vector<std::size_t>& level = levels_.back();
        if (!level.empty()) {
            menu_->items[level.back()].flags |= kEnd;
        } else if (levels_.size() > 1) {
            throw SourceError("a popup needs at least one item");
        }
        levels_.pop_back();
        if (!levels_.empty()) return;
        for (Menu* sharer : sharers_) sharer->items = menu_->items;
        menu_ = nullptr;
    }

    void AcceleratorLine(const std::vector<Token>& tokens) {
        if (tokens.size() == 1 && tokens[0].text == "end") {
            table_ = nullptr;
            return;
        }
        if (tokens.size() < 2) throw SourceError("expected <command> <key> [ctrl] [shift] [alt] or end");
        Accelerator entry;
        entry.command = ParseId(tokens[0].text);
        entry.key = KeyOf(tokens[1]);
        entry.flags |= Flags(tokens, 2, kModifiers);
        table_->entries.push_back(std::move(entry));
    }

    Resources& resources_;
    Menu* menu_ = nullptr;
    // The further ids of the open menu, which get its items at its end.
    std::vector<Menu*> sharers_;
    AcceleratorTable* table_ = nullptr;
    // The items of each open level, outermost first.
    std::vector<std::vector<std::size_t>> levels_;
};

// The list of one kind of resource: a row per id with its array (null
// for an empty one) and its size, then a row that only ends the list.
template <class Map, class Size>
void WriteIndex(std::ostream& out, const Map& resources, const char* rowType, const char* listName,
                const char* arrayPrefix, Size size) {
    out << "const " << rowType << " " << listName << "[] = {\n";
    for (const auto& [id, resource] : resources) {
        out << "    {" << id << ", ";
        if (size(resource) == 0) {
            out << "nullptr, 0},\n";
        } else {
            out << arrayPrefix << id << ", " << size(resource) << "},\n";
        }
    }
    out << "    {0, nullptr, 0}};\n\n";
}

void WriteMenus(std::ostream& out, const Resources& resources) {
    for (const auto& [id, menu] : resources.menus) {
        if (menu.items.empty()) continue;
        out << "const MENUTEMPLATEITEM kMenu" << id << "[] = {\n";
        for (const MenuItem& item : menu.items) {
            out << "    {0x" << std::hex << item.flags << std::dec << ", " << item.id << ", "
                << (item.hasText ? Literal(item.text) : "nullptr") << "},\n";
        }
        out << "};\n";
    }
    WriteIndex(out, resources.menus, "plat::MenuResources::Menu", "kMenus", "kMenu",
               [](const Menu& menu) { return menu.items.size(); });
}

void WriteAccelerators(std::ostream& out, const Resources& resources) {
    for (const auto& [id, table] : resources.accelerators) {
        if (table.entries.empty()) continue;
        out << "const ACCEL kAccelerators" << id << "[] = {\n";
        for (const Accelerator& entry : table.entries) {
            out << "    {0x" << std::hex << entry.flags << std::dec << ", " << entry.key << ", " << entry.command
                << "},\n";
        }
        out << "};\n";
    }
    WriteIndex(out, resources.accelerators, "plat::MenuResources::Accelerators", "kAcceleratorTables",
               "kAccelerators", [](const AcceleratorTable& table) { return table.entries.size(); });
}

// The resources as data with their registration; the last row of each
// list only ends it and is not registered.
std::string MenuSource(const Resources& resources) {
    std::ostringstream out;
    out << "// Generated by js_resource_compiler from menu sources; do not edit.\n"
           "#include \"platform/afx/MenuResources.h\"\n"
           "#include \"platform/win/VirtualKeys.h\"\n\n"
           "namespace js_resources {\n"
           "namespace {\n\n";
    WriteMenus(out, resources);
    WriteAccelerators(out, resources);
    out << "const plat::MenuResources::Registrar kMenuRegistrar(kMenus, " << resources.menus.size()
        << ", kAcceleratorTables, " << resources.accelerators.size() << ");\n\n"
        << "}  // namespace\n"
           "}  // namespace js_resources\n";
    return out.str();
}

}  // namespace

int CompileMenus(const std::string& output, const std::vector<std::string>& inputs) {
    Resources resources;
    try {
        for (const auto& input : inputs) {
            SourceReader reader(resources);
            ForEachLine(input, [&](const std::string& line, const std::string& where) { reader.Line(line, where); });
            reader.Finish(input);
        }
    } catch (const SourceError& error) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    return WriteOutput(output, MenuSource(resources));
}

}  // namespace js_resource_compiler
