// Build tool: what the resource compilers share to read their UTF-8
// sources and write C++ literals.

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace js_resource_compiler {

// A fault in a source file; the message is reported and fails the build.
class SourceError {
public:
    explicit SourceError(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// Calls f(line, where) for each line of the file that is neither empty nor
// a comment ("#"), without its line end; where is "file:line". A
// SourceError f throws is reported as "where: message".
void ForEachLine(const std::string& path, const std::function<void(const std::string&, const std::string&)>& f);

// A decimal id, 0-65535.
unsigned ParseId(const std::string& digits);
bool IsValidUtf8(const std::string& text);
// Applies the escapes \\ \n \r \t (and \" when quotes is set); any other
// escape is a SourceError.
std::string Unescape(const std::string& text, bool quotes = false);
// A word of a source line, or a quoted text (escapes still in it).
struct Token {
    std::string text;
    char quote = 0;  // '"' for a text, '\'' for a character
};

// The words and quoted texts of a line, split at blanks.
std::vector<Token> Tokenize(const std::string& line);
// A quoted text with its escapes applied, checked to be UTF-8.
std::string Text(const Token& token);

// A C++ narrow literal of the bytes.
std::string Literal(const std::string& text);
// Writes the generated source; 0, or 1 after reporting that it cannot.
int WriteOutput(const std::string& path, const std::string& text);

}  // namespace js_resource_compiler
