#pragma once
// The block folder: "Block\" below the program folder, for every market.
// It holds one block stock file per block ("<name>.blk"), the definition
// files that group block names into categories ("block.def": the system
// blocks as the server delivers them; "UsrDefblock.def": the user's own,
// with section "自定义板块" for those in no category of his) and the
// backup the start-up rebuild keeps of "block.def".

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The self-selected block every user has, and the block condition
// screening fills; neither is listed among the block files.
inline constexpr char kSelfBlockName[] = "自选板块";
inline constexpr char kScreeningBlockName[] = "条件选股";
inline constexpr char kUserBlockSection[] = "自定义板块";
inline constexpr char kSystemBlockDefinitions[] = "block.def";
inline constexpr char kUserBlockDefinitions[] = "UsrDefblock.def";

// A name holding "\", "/", ":" or ".." would name a file outside the
// block folder, or none.
bool IsUnsafeBlockName(const CString& name);

// The folder, created when missing.
CString GetBlockFolder();
// A file of the folder; empty for an unsafe name, so that no file outside
// the folder is touched.
CString GetBlockFolderFile(LPCTSTR fileName);
// The block stock file of a block: its name trimmed of blanks, ".blk";
// empty for an unsafe name.
CString GetBlockStockFilePath(CString name);

// Creates the file empty, truncating an existing one; FALSE when it
// cannot be created.
BOOL CreateEmptyFile(LPCTSTR path);
