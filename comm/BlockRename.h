#pragma once
// Renaming a block, whole or not at all, also across the death of the
// program: its stock file "<old>.blk" becomes "<new>.blk" and its key in
// the definition file becomes the new name in every section that holds
// it. Before anything changes a journal in the block folder names the
// rename (old name, new name, definition file; a line each); it goes once
// both are done. The next rename and the program's start finish what a
// journal names, or give the file its old name back when the definitions
// cannot be written.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr char kBlockRenameJournal[] = "BlockRename.jnl";

// definitionFile is a file of the block folder ("UsrDefblock.def" or
// "block.def"). True when the block has its new name; false, nothing
// changed, when the old block has no file, another block has the new
// name, a name is unsafe (IsUnsafeBlockName) or the definition file
// another, or the journal, the file or the definitions cannot be written (a
// full disk). A change of case only is a rename too.
bool RenameBlock(const CString& oldName, const CString& newName, LPCTSTR definitionFile);
// Finishes the rename a journal names, if any.
void FinishBlockRename();
