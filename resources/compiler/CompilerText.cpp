/*
 * Turns source lines into checked values and text back into C++ literals for the resource
 * compilers. ForEachLine feeds each line to a caller's function, which typically splits it with
 * Tokenize and passes the tokens to ParseId or Text. These throw SourceError with a bare message,
 * and ForEachLine puts the file and line in front of it. Literal and WriteOutput serve the other
 * end, the generated source.
 */
#include "CompilerText.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace js_resource_compiler {

void ForEachLine(const std::string& path, const std::function<void(const std::string&, const std::string&)>& f) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    std::string line;
    // The number also advances over skipped lines, so it matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // The binary stream keeps the carriage return of a CRLF line end, which would otherwise
        // stay in the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::string where = path + ":" + std::to_string(number);
        try {
            f(line, where);
        } catch (const SourceError& error) {
            throw SourceError(where + ": " + error.Message());
        }
    }
}

unsigned ParseId(const std::string& digits) {
    // Five digits at most keep std::stoul from overflowing; its std::out_of_range would pass the
    // SourceError handlers. 99999 gets through here and fails the range check below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        throw SourceError("expected a decimal id");
    }
    unsigned id = static_cast<unsigned>(std::stoul(digits));
    if (id > 65535) throw SourceError("id above 65535");
    return id;
}

bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xE4 >> 4 is 0xE, so three bytes. A stray continuation
        // byte such as 0x80 gives 0 and is refused.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::string Unescape(const std::string& text, bool quotes) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end yields NUL, which no case accepts, so it is an error too.
        char next = i + 1 < text.size() ? text[++i] : '\0';
        switch (next) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '"':
                if (!quotes) throw SourceError("unknown escape \\\"");
                out += '"';
                break;
            default:
                throw SourceError("unknown escape \\" + std::string(1, next));
        }
    }
    return out;
}

// Quotes, backslashes and control bytes are escaped (octal, three
// digits), everything else stays as it is.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            // An octal escape ends after three digits, so a digit that follows stays separate:
            // byte 1 and then "2" become \0012.
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int WriteOutput(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (out) return 0;
    std::cerr << path << ": cannot be written\n";
    return 1;
}

// A quote mark opens a text only at the start of a token: ab"c d" splits into ab"c and d". An
// empty "" still gives a token, with its quote set.
std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < line.size();) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"' || line[i] == '\'') {
            token.quote = line[i];
            std::size_t end = i + 1;
            while (end < line.size() && line[end] != token.quote) end += line[end] == '\\' ? 2 : 1;
            // The scan steps over a backslash and its successor together, so \" does not close the
            // text, and a final backslash can carry end beyond the size.
            if (end >= line.size()) throw SourceError("unterminated quote");
            token.text = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            token.text = line.substr(i, end - i);
            i = end;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::string Text(const Token& token) {
    if (token.quote != '"') throw SourceError("expected a quoted text");
    std::string text = Unescape(token.text, true);
    if (!IsValidUtf8(text)) throw SourceError("text is not valid UTF-8");
    return text;
}

}  // namespace js_resource_compiler
