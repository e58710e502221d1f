#pragma once
// The consulting service's side of the text packets (TextPacket.h): the
// table texts it answers with and the 0x0C0A answers that carry them to
// the requesting window. The sample quote server's stand-in of the
// service answers with them.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

// Column count, row count, the column names, then the rows, every field
// followed by the byte 0x01.
std::string BuildTableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows);
// The data of an answer: transport header (with its check value), text
// header of the function and result, and the text.
std::string BuildTextAnswerData(const std::string& text, int result, SHORT function);
// The data led by "2003" and the length of what follows.
std::string PrefixTextAnswerData(const std::string& data);
// The 0x0C0A answer to the window key: the data's length at 16 and the
// data from 20.
std::string BuildInfoServiceAnswer(DWORD key, const std::string& data);
