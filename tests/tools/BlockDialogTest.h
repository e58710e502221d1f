#pragma once
// The block dialogs' tests: the tools fixture with block files and
// definition files written and read back as the user's disk holds them.

#include <string>
#include <vector>

#include "platform/controls/DialogConstants.h"
#include "tests/tools/ToolsDialogTest.h"

namespace toolstest {

// A Shanghai share's code ("600000"), or any other market's as "type:code".
StockCode BlockEntry(const std::string& text);

class BlockDialogTest : public ToolsDialogTest {
protected:
    // Message boxes are noted; a question gets yesNoAnswer_.
    void SetUp() override;

    // The block file as given: the magic, then the entries, duplicates and
    // codes no market knows included.
    static void WriteBlock(const char* name, const std::vector<std::string>& entries);
    // The entries of the block file as codes, "?" for a foreign or missing file.
    static std::vector<std::string> BlockCodes(const char* name);
    static bool BlockExists(const char* name);
    // A definition file of the blocks folder (or any file there), written whole.
    static void WriteFolderFile(const char* file, const std::string& text);
    static std::string ReadFolderFile(const char* file);

    INT_PTR yesNoAnswer_ = IDYES;
    // Answers popup menus with the command chosen (none: 0).
    std::function<INT_PTR(HMENU)> menuAnswer_;
};

}  // namespace toolstest
