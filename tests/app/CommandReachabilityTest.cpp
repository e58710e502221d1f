// Every command the program handles is sent by something a user reaches.
// The check reads the sources as they stand: the handlers are the single
// commands of the message maps (their update handlers too), the command
// tables of the frame, the chart regions and the base view, and the
// frame's update rules; the senders are the menu items,
// accelerators, tool bar buttons and dialog controls of the resources,
// and what the code builds (menu items with their texts, commands it
// sends). A handled command nothing sends fails, unless the tables below
// say why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <algorithm>
#include <cctype>
#include <vector>

namespace reachabilitytest {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = JS_SOURCE_ROOT;
constexpr const char* kProgramFolders[] = {"shell", "frame",    "views", "chart",   "grid", "info",
                                           "baseview", "tools", "data",  "widgets", "app"};
// The command tables outside message maps: their case labels and their
// rows that name a dialog class are handled commands.
constexpr const char* kCommandTables[] = {
    "frame/SystemCommandDispatcher.cpp",         "frame/MenuCommands.cpp",
    "frame/InfoMenuCommands.cpp",                "chart/kline/CCutTechAnalysisCommands.cpp",
    "chart/trend/CCutStockTrendMenus.cpp",       "baseview/CKxBaseViewLines.cpp",
    "chart/kline/KLineIndicatorPanes.cpp",
};
// The tables of update rules: a command with a rule of its own is
// handled too, though it may do nothing but grow or mark its item.
constexpr const char* kUpdateTables[] = {"frame/SystemCommandUpdater.cpp"};
// Commands are from here up; below are values of every other kind.
constexpr unsigned kFirstTableCommand = 4096;
constexpr unsigned kLastTableCommand = 59999;

// Handled on purpose with nothing to send them.
const std::map<unsigned, const char*> kDeliberate = {
    {30018, "the trading window: the frame gives it no action and keeps it grey"},
    {29877, "a third Gann item the dispatcher gives no action: its rule keeps it grey"},
    {29933, "the transport's packet timing, a diagnostic switch for the support staff"},
    {30036, "in a menu the item turns into the futures categories themselves (报价 > 期货分类 lists them)"},
    {30048, "in a menu the item turns into the Shanghai and Shenzhen categories themselves (报价 > 沪深分类 lists them)"},
    {30049, "in a menu the item turns into the Hong Kong categories themselves (报价 > 港股分类 lists them)"},
    {30055, "the download library has no operation for the information site's request: an entry would do nothing"},
};

// Sent by code the check does not read.
const std::map<unsigned, const char*> kSentByCode = {
    {29974, "a button of the main bar's own list (shell/CDlgToolBarMain.cpp)"},
    {29981, "a button of the main bar's own list (shell/CDlgToolBarMain.cpp)"},
    {29249, "the favourite indicators' pop-up, asked by the chart"},
    {29250, "the moving-average groups' pop-up, asked by the chart"},
    {57610, "the news tree's branch menu, 折叠 or 展开 as the branch stands (info/CNewsTreeCtrl.cpp)"},
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool ParseNumber(std::string_view text, unsigned* value) {
    if (text.empty() || text.size() > 5) return false;
    unsigned number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    *value = number;
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The named numbers of a source: "kName = 123" in enums and constants.
std::map<std::string, unsigned> NamedNumbers(const std::string& text) {
    std::map<std::string, unsigned> names;
    for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1)) {
        if (at == 0 || at + 1 >= text.size() || text[at + 1] == '=' || std::string_view("=!<>+-*/&|^").find(text[at - 1]) != std::string_view::npos) {
            continue;
        }
        std::size_t end = at;
        while (end > 0 && text[end - 1] == ' ') --end;
        std::size_t begin = end;
        while (begin > 0 && IsWordChar(text[begin - 1])) --begin;
        std::size_t first = at + 1;
        while (first < text.size() && text[first] == ' ') ++first;
        std::size_t last = first;
        while (last < text.size() && std::isdigit(static_cast<unsigned char>(text[last]))) ++last;
        unsigned value = 0;
        if (begin == end || last == text.size() || IsWordChar(text[last])) continue;
        if (ParseNumber(std::string_view(text).substr(first, last - first), &value)) {
            names[text.substr(begin, end - begin)] = value;
        }
    }
    return names;
}

struct Source {
    std::string path;
    std::string text;
    std::map<std::string, unsigned> names;
};

class Program {
public:
    Program() {
        for (const char* folder : kProgramFolders) {
            for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
                const std::string extension = entry.path().extension().string();
                if (extension != ".cpp" && extension != ".h") continue;
                Source source{fs::relative(entry.path(), kRoot).string(), ReadText(entry.path()), {}};
                source.names = NamedNumbers(source.text);
                for (const auto& [name, value] : source.names) global_[name].insert(value);
                sources_.push_back(std::move(source));
            }
        }
    }

    const std::vector<Source>& Sources() const { return sources_; }

    // A command written as a number or a name: the file's own value, its
    // pair's (header or source), else the one value the name has
    // anywhere.
    bool Resolve(const Source& source, std::string_view word, unsigned* value) const {
        word = Trim(word);
        if (const std::size_t scope = word.rfind("::"); scope != std::string_view::npos) word.remove_prefix(scope + 2);
        if (ParseNumber(word, value)) return true;
        const std::string name(word);
        const std::string stem = source.path.substr(0, source.path.rfind('.'));
        for (const Source& other : sources_) {
            if (&other != &source && other.path != stem + ".h" && other.path != stem + ".cpp") continue;
            if (const auto it = other.names.find(name); it != other.names.end()) {
                *value = it->second;
                return true;
            }
        }
        const auto it = global_.find(name);
        if (it == global_.end() || it->second.size() != 1) return false;
        *value = *it->second.begin();
        return true;
    }

private:
    std::vector<Source> sources_;
    std::map<std::string, std::set<unsigned>> global_;
};

// The arguments of each call of the function in the text, split at the
// commas outside brackets and strings.
std::vector<std::vector<std::string_view>> CallArguments(std::string_view text, std::string_view function) {
    std::vector<std::vector<std::string_view>> calls;
    for (std::size_t at = text.find(function); at != std::string_view::npos; at = text.find(function, at + 1)) {
        std::size_t open = at + function.size();
        if ((at > 0 && IsWordChar(text[at - 1])) || open >= text.size() || text[open] != '(') continue;
        std::vector<std::string_view> arguments;
        int depth = 0;
        bool quoted = false;
        std::size_t start = open + 1;
        for (std::size_t i = start; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c == '\\') ++i;
                else if (c == '"') quoted = false;
                continue;
            }
            if (c == '"') quoted = true;
            else if (c == '(' || c == '{' || c == '[') ++depth;
            else if ((c == ',' || c == ')') && depth == 0) {
                arguments.push_back(text.substr(start, i - start));
                start = i + 1;
                if (c == ')') break;
            } else if (c == ')' || c == '}' || c == ']') --depth;
        }
        calls.push_back(std::move(arguments));
    }
    return calls;
}

// Table rows "{12345, "..."}" or "{kName, "..."}": a dialog class for a
// class name, else a menu entry with its text.
void ScanRows(const Program& program, const Source& source, std::set<unsigned>* entries, std::set<unsigned>* dialogs) {
    const std::string& text = source.text;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        std::size_t i = at + 1;
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t first = i;
        while (i < text.size() && (IsWordChar(text[i]) || text[i] == ':')) ++i;
        unsigned value = 0;
        if (i == first || i + 4 >= text.size() || text[i] != ',' || text[i + 1] != ' ' || text[i + 2] != '"') continue;
        if (!program.Resolve(source, std::string_view(text).substr(first, i - first), &value) ||
            value < kFirstTableCommand) {
            continue;
        }
        const bool className = text[i + 3] == 'C' && std::isupper(static_cast<unsigned char>(text[i + 4]));
        (className ? dialogs : entries)->insert(value);
    }
}

// The commands of a table's case labels.
void ScanCaseLabels(const Program& program, const Source& source, std::map<unsigned, std::string>* handled) {
    const std::string& text = source.text;
    for (std::size_t at = text.find("case "); at != std::string::npos; at = text.find("case ", at + 1)) {
        const std::size_t colon = text.find(':', at + 5);
        std::size_t end = colon;
        // A scoped name's "::" is no label's end.
        while (end != std::string::npos && end + 1 < text.size() && text[end + 1] == ':') end = text.find(':', end + 2);
        unsigned value = 0;
        if (end == std::string::npos) break;
        if (program.Resolve(source, std::string_view(text).substr(at + 5, end - at - 5), &value) &&
            value >= kFirstTableCommand && value <= kLastTableCommand) {
            handled->emplace(value, source.path);
        }
    }
}

const Source* FindSource(const Program& program, const char* path) {
    const auto source = std::ranges::find(program.Sources(), std::string(path), &Source::path);
    EXPECT_NE(source, program.Sources().end()) << path;
    return source == program.Sources().end() ? nullptr : &*source;
}

std::map<unsigned, std::string> HandledCommands(const Program& program) {
    std::map<unsigned, std::string> handled;
    for (const Source& source : program.Sources()) {
        for (const char* map : {"ON_COMMAND", "ON_UPDATE_COMMAND_UI"}) {
            for (const auto& arguments : CallArguments(source.text, map)) {
                unsigned value = 0;
                if (!arguments.empty() && program.Resolve(source, arguments[0], &value)) handled.emplace(value, source.path);
            }
        }
    }
    for (const char* table : kUpdateTables) {
        if (const Source* source = FindSource(program, table)) ScanCaseLabels(program, *source, &handled);
    }
    for (const char* table : kCommandTables) {
        const Source* source = FindSource(program, table);
        if (source == nullptr) continue;
        ScanCaseLabels(program, *source, &handled);
        std::set<unsigned> rows;
        std::set<unsigned> dialogs;
        ScanRows(program, *source, &rows, &dialogs);
        for (const unsigned value : dialogs) handled.emplace(value, source->path);
    }
    return handled;
}

// The resources: menu items, accelerators, tool bar buttons and dialog
// controls.
void ResourceSenders(std::set<unsigned>* sent) {
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "resources")) {
        if (entry.path().extension() != ".txt") continue;
        std::istringstream lines(ReadText(entry.path()));
        bool accelerators = false;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            std::string second;
            words >> first >> second;
            unsigned value = 0;
            if (first == "accelerators") accelerators = true;
            if (first == "end") accelerators = false;
            if ((first == "item" || first == "button" || first == "control") && ParseNumber(second, &value)) {
                sent->insert(value);
            }
            if (accelerators && ParseNumber(first, &value)) sent->insert(value);
        }
    }
}

// The code: menu items it inserts, appends or renames (the command stands
// before the text), table rows of entries with texts, the controls it
// makes and the commands it sends.
void CodeSenders(const Program& program, std::set<unsigned>* sent) {
    for (const Source& source : program.Sources()) {
        for (const char* function : {"InsertMenu", "AppendMenu", "ModifyMenu", "InsertBefore"}) {
            for (const auto& arguments : CallArguments(source.text, function)) {
                unsigned value = 0;
                if (arguments.size() >= 2 && program.Resolve(source, arguments[arguments.size() - 2], &value)) {
                    sent->insert(value);
                }
            }
        }
        for (const char* function : {"SendMessage", "PostMessage", "SendToPage", "SendMessageToDescendants"}) {
            for (const auto& arguments : CallArguments(source.text, function)) {
                for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
                    unsigned value = 0;
                    if (Trim(arguments[i]) == "WM_COMMAND" && program.Resolve(source, arguments[i + 1], &value)) {
                        sent->insert(value);
                    }
                }
            }
        }
        // A child control made in code (a button, a box) sends its id.
        for (const auto& arguments : CallArguments(source.text, "Create")) {
            unsigned value = 0;
            if (arguments.size() >= 4 && program.Resolve(source, arguments.back(), &value)) sent->insert(value);
        }
        for (const auto& arguments : CallArguments(source.text, "Resend")) {
            unsigned value = 0;
            if (arguments.size() == 1 && program.Resolve(source, arguments[0], &value)) sent->insert(value);
        }
        std::set<unsigned> dialogs;
        ScanRows(program, source, sent, &dialogs);
    }
}

TEST(CommandReachabilityTest, EveryHandledCommandIsSentBySomethingAUserReaches) {
    const Program program;
    const std::map<unsigned, std::string> handled = HandledCommands(program);
    ASSERT_GT(handled.size(), 100u) << "the handlers were found";
    std::set<unsigned> sent;
    ResourceSenders(&sent);
    CodeSenders(program, &sent);
    std::string unreached;
    for (const auto& [command, path] : handled) {
        if (sent.contains(command) || kDeliberate.contains(command) || kSentByCode.contains(command)) {
            continue;
        }
        unreached += std::to_string(command) + " (" + path + ")\n";
    }
    EXPECT_EQ(unreached, "") << "handled commands nothing sends";
    std::string stale;
    for (const auto* table : {&kDeliberate, &kSentByCode}) {
        for (const auto& [command, reason] : *table) {
            if (sent.contains(command) || !handled.contains(command)) stale += std::to_string(command) + "\n";
        }
    }
    EXPECT_EQ(stale, "") << "exceptions that are sent by now or no longer handled";
}

}  // namespace
}  // namespace reachabilitytest
