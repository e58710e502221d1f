/*
 * Splits a command line at spaces and tabs, flipping a flag at each double quote so that blanks
 * between quotes stay inside the parameter.
 */
#include "platform/sys/CommandLine.h"

namespace plat {
namespace {

bool IsCommandLineBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> parameters;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsCommandLineBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::string parameter;
        bool quoted = false;
        for (; i < line.size() && (quoted || !IsCommandLineBlank(line[i])); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else {
                parameter += line[i];
            }
        }
        // A parameter may be empty here: "" starts one and adds no character to it.
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

}  // namespace plat
