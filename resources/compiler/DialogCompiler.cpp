#include "DialogCompiler.h"

#include <cctype>
#include <iostream>
#include <map>
#include <sstream>

#include "CompilerText.h"

namespace js_resource_compiler {
namespace {

// Styles as C++ expressions: the names are resolved by the C++ compiler
// through the included headers, so a misspelt name fails the build there.
struct Styles {
    std::vector<std::string> added;
    std::vector<std::string> removed;

    std::string Expression() const {
        std::string sum = added.empty() ? "0" : Join(added);
        if (removed.empty()) return "static_cast<DWORD>(" + sum + ")";
        return "static_cast<DWORD>((" + sum + ") & ~(" + Join(removed) + "))";
    }

private:
    static std::string Join(const std::vector<std::string>& names) {
        std::string joined;
        for (const auto& name : names) joined += (joined.empty() ? "" : " | ") + name;
        return joined;
    }
};

struct Item {
    int id = 0;
    std::string className;
    std::string text;
    int rect[4] = {};
    Styles style{{"WS_CHILD", "WS_VISIBLE"}, {}};
    Styles exStyle;
    std::vector<std::string> initialItems;
};

struct Dialog {
    int rect[4] = {};
    std::string caption;
    Styles style{{"WS_POPUP", "WS_CAPTION", "WS_SYSMENU", "DS_MODALFRAME"}, {}};
    Styles exStyle;
    int pointSize = 0;
    std::string faceName;
    std::vector<Item> items;
    std::string where;
};

bool IsStyleName(const Token& token) {
    const std::string& name = token.text;
    if (token.quote || name.empty()) return false;
    if (name.rfind("0x", 0) == 0) {
        return name.size() > 2 && name.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    }
    return (name[0] >= 'A' && name[0] <= 'Z') &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

// A coordinate or size in dialog units, or an item id (-1 for none).
int ParseNumber(const std::string& text, int low, int high) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        throw SourceError("expected a number, not " + text);
    }
    const int value = (negative ? -1 : 1) * std::stoi(digits);
    if (value < low || value > high) throw SourceError("number " + text + " out of range");
    return value;
}

void ParseRect(const std::vector<Token>& tokens, std::size_t from, int (&rect)[4]) {
    for (int i = 0; i < 4; ++i) rect[i] = ParseNumber(tokens[from + static_cast<std::size_t>(i)].text, -32768, 32767);
}

// Style words from `from` on: names add, "not" removes the next name,
// "ex" switches to the extended styles.
void ParseStyles(const std::vector<Token>& tokens, std::size_t from, Styles& style, Styles* exStyle) {
    Styles* target = &style;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (!tokens[i].quote && tokens[i].text == "ex" && exStyle) {
            target = exStyle;
            continue;
        }
        const bool remove = !tokens[i].quote && tokens[i].text == "not";
        if (remove && ++i == tokens.size()) throw SourceError("not needs a style name");
        if (!IsStyleName(tokens[i])) throw SourceError("expected a style name, not " + tokens[i].text);
        (remove ? target->removed : target->added).push_back(tokens[i].text);
    }
}

class SourceReader {
public:
    explicit SourceReader(std::map<unsigned, Dialog>& dialogs) : dialogs_(dialogs) {}

    void Line(const std::string& line, const std::string& where) {
        const std::vector<Token> tokens = Tokenize(line);
        if (tokens.empty()) return;
        if (!dialog_) {
            Start(tokens, where);
            return;
        }
        const std::string& keyword = tokens[0].text;
        if (keyword == "end" && tokens.size() == 1) {
            dialog_ = nullptr;
        } else if (keyword == "style") {
            dialog_->style = Styles{};
            ParseStyles(tokens, 1, dialog_->style, nullptr);
        } else if (keyword == "exstyle") {
            ParseStyles(tokens, 1, dialog_->exStyle, nullptr);
        } else if (keyword == "font" && tokens.size() == 3) {
            dialog_->pointSize = ParseNumber(tokens[1].text, 1, 72);
            dialog_->faceName = Text(tokens[2]);
        } else if (keyword == "control" && tokens.size() >= 8) {
            dialog_->items.push_back(ControlLine(tokens));
        } else if (keyword == "items" && tokens.size() >= 2) {
            ItemsLine(tokens);
        } else {
            throw SourceError("expected style, exstyle, font <points> \"face\", control, items or end");
        }
    }

    void Finish(const std::string& path) const {
        if (dialog_) throw SourceError(path + ": a dialog is not closed with end");
    }

private:
    void Start(const std::vector<Token>& tokens, const std::string& where) {
        if (tokens.size() != 7 || tokens[0].text != "dialog") {
            throw SourceError("expected dialog <id> <x> <y> <width> <height> \"caption\"");
        }
        const unsigned id = ParseId(tokens[1].text);
        Dialog dialog;
        ParseRect(tokens, 2, dialog.rect);
        dialog.caption = Text(tokens[6]);
        dialog.where = where;
        auto [it, added] = dialogs_.emplace(id, std::move(dialog));
        if (!added) throw SourceError("dialog " + std::to_string(id) + " already defined at " + it->second.where);
        dialog_ = &it->second;
    }

    // control <id> "class" "text" <x> <y> <width> <height> [styles] [ex styles]
    static Item ControlLine(const std::vector<Token>& tokens) {
        Item item;
        item.id = ParseNumber(tokens[1].text, -1, 65535);
        item.className = Text(tokens[2]);
        if (item.className.empty()) throw SourceError("a control needs a class name");
        item.text = Text(tokens[3]);
        ParseRect(tokens, 4, item.rect);
        ParseStyles(tokens, 8, item.style, &item.exStyle);
        return item;
    }

    // items "text" ...: what the list box or combo box just above starts with.
    void ItemsLine(const std::vector<Token>& tokens) const {
        if (dialog_->items.empty() || !HoldsItems(dialog_->items.back().className)) {
            throw SourceError("items must follow a ListBox or ComboBox control");
        }
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            if (tokens[i].quote != '"') throw SourceError("expected a quoted item text, not " + tokens[i].text);
            dialog_->items.back().initialItems.push_back(Text(tokens[i]));
        }
    }

    static bool HoldsItems(std::string className) {
        for (char& c : className) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return className == "listbox" || className == "combobox";
    }

    std::map<unsigned, Dialog>& dialogs_;
    Dialog* dialog_ = nullptr;
};

// A font line sets DS_SETFONT.
std::string StyleWithFont(const Dialog& dialog) {
    Styles style = dialog.style;
    if (dialog.pointSize) style.added.push_back("DS_SETFONT");
    return style.Expression();
}

std::string DialogSource(const std::map<unsigned, Dialog>& dialogs, const std::vector<std::string>& headers) {
    std::ostringstream out;
    out << "// Generated by js_resource_compiler from dialog sources; do not edit.\n"
           "#include \"platform/controls/DialogResources.h\"\n"
           "#include \"platform/win/WinStyles.h\"\n";
    for (const auto& header : headers) out << "#include \"" << header << "\"\n";
    out << "\nnamespace js_resources {\n"
           "namespace {\n\n"
           "struct DialogRegistrar {\n"
           "    DialogRegistrar() {\n";
    for (const auto& [id, dialog] : dialogs) {
        out << "        {\n"
               "            plat::DialogTemplate dialog;\n"
            << "            dialog.style = " << StyleWithFont(dialog) << ";\n"
            << "            dialog.exStyle = " << dialog.exStyle.Expression() << ";\n"
            << "            dialog.x = " << dialog.rect[0] << ";\n"
            << "            dialog.y = " << dialog.rect[1] << ";\n"
            << "            dialog.cx = " << dialog.rect[2] << ";\n"
            << "            dialog.cy = " << dialog.rect[3] << ";\n"
            << "            dialog.caption = " << Literal(dialog.caption) << ";\n"
            << "            dialog.pointSize = " << dialog.pointSize << ";\n"
            << "            dialog.faceName = " << Literal(dialog.faceName) << ";\n";
        for (const Item& item : dialog.items) {
            out << "            dialog.items.push_back({" << item.style.Expression() << ", " << item.exStyle.Expression()
                << ", " << item.rect[0] << ", " << item.rect[1] << ", " << item.rect[2] << ", " << item.rect[3] << ", "
                << item.id << ", " << Literal(item.className) << ", " << Literal(item.text) << ", {";
            for (std::size_t i = 0; i < item.initialItems.size(); ++i) {
                out << (i ? ", " : "") << Literal(item.initialItems[i]);
            }
            out << "}});\n";
        }
        out << "            plat::DialogResources::Register(" << id << ", std::move(dialog));\n"
               "        }\n";
    }
    out << "    }\n"
           "};\n\n"
           "const DialogRegistrar kDialogRegistrar;\n\n"
           "}  // namespace\n"
           "}  // namespace js_resources\n";
    return out.str();
}

}  // namespace

int CompileDialogs(const std::string& output, const std::vector<std::string>& inputs) {
    std::map<unsigned, Dialog> dialogs;
    std::vector<std::string> headers;
    try {
        for (const auto& input : inputs) {
            if (input.size() > 2 && input.compare(input.size() - 2, 2, ".h") == 0) {
                headers.push_back(input);
                continue;
            }
            SourceReader reader(dialogs);
            ForEachLine(input, [&](const std::string& line, const std::string& where) { reader.Line(line, where); });
            reader.Finish(input);
        }
    } catch (const SourceError& error) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    return WriteOutput(output, DialogSource(dialogs, headers));
}

}  // namespace js_resource_compiler
