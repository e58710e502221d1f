#pragma once
// The block menus: the user's blocks, or the categories and blocks of a
// block definition file, as commands numbered from a base; and the block
// that a command of such a menu stands for. Each list has a normal and an
// alternate command range; a menu built with the alternate flag uses the
// alternate one.

#include <memory>
#include <vector>

#include "frame/ReportCommands.h"
#include "platform/base/WinTypes.h"

class CMenu;
struct ViewParamBlock;

// The user's blocks, at most kMaxUserBlockItems of them.
inline constexpr int kUserBlockCommand = 26237;
inline constexpr int kUserBlockAlternateCommand = 27476;
inline constexpr int kMaxUserBlockItems = 20;
// The user's blocks in the "加入到板块" sub-menus, which the page frame
// carries out.
inline constexpr int kAddToBlockCommand = ReportCommands::kFirstAddToBlockCommand;
static_assert(ReportCommands::kLastAddToBlockCommand - ReportCommands::kFirstAddToBlockCommand + 1 == kMaxUserBlockItems);
// The blocks of "block.def", in category order.
inline constexpr int kSystemBlockCommand = 26265;
inline constexpr int kLastSystemBlockCommand = 26564;
inline constexpr int kSystemBlockAlternateCommand = 27497;
inline constexpr int kSecondSystemBlockCommand = 26566;
// The block group files "block.1" to "block.3" of other menus, all
// numbered in one range.
inline constexpr int kFirstBlockGroupPlaceholder = 41223;
inline constexpr int kLastBlockGroupPlaceholder = 41225;
inline constexpr int kBlockGroupCommand = 41237;
inline constexpr int kLastBlockGroupCommand = 41437;
// The item that opens the block manager above a listing by categories.
inline constexpr int kSystemBlocksItem = 29889;
// What the resolve mode looks a command up in.
inline constexpr int kResolveUserBlock = 241;
inline constexpr int kResolveSystemBlock = 242;

// With a menu: appends the list the base command names (the user's blocks
// after a separator; the blocks of the definition file in the block
// folder, of one category, or without one "系统板块..." and a popup per
// category but "自定义板块"), checks the block named checkName and answers
// the number of blocks appended. The popups go to subMenus, to be deleted
// after the menu.
// Without a menu: the block of the command (the base) in the list kind's
// numbering becomes the record's text and the market of the report tabs
// that name it its market type; 1 when the command names a block.
int BuildBlockMenu(ViewParamBlock* record, CMenu* menu, int baseCommand, std::vector<std::unique_ptr<CMenu>>* subMenus,
                   int listKind, BOOL alternate, LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName);
