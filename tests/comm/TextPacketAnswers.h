#pragma once
// The consulting service's side of the text packets, for tests: table
// texts and the 0x0C0A answers that carry them to a requesting window.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace commtest {

// Column names, then the rows, every field followed by the byte 0x01.
std::string TableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows);
// The data of an answer: transport header, text header and text.
std::string TextAnswerData(const std::string& text, int result = 0, SHORT function = 20054);
// The 0x0C0A answer to the window key with the data.
std::string InfoServiceAnswer(DWORD key, const std::string& data);

}  // namespace commtest
