#pragma once
// The block quote table (market type 0x1400): every block becomes a
// pseudo-stock coded "BK" and four digits, named after the block, in one
// sub-market "热门板块报价表", so that quote pages and the keyboard lookup
// by code, name and pinyin initials serve blocks too. Codes follow the
// record position, so a code names the same block only until the next
// full build.
//
// User-interface thread; the market tables are locked while they change.

class CMarketTable;

// Builds the table from the BlockFiles list ("自选板块" first, then every
// block stock file in listing order) when rebuild is set, when the date of
// "block.def" changed since the last build or when the table is empty;
// else only appends the user blocks it lacks (the result then tells
// whether there were any). 1 when the table was built, 0 without a table
// or room.
int LoadBlockDefinitions(bool rebuild);

// Appends the UserBlocks the table does not name yet, numbered on from
// its last record; false when there were none or no room.
bool AddUserBlocksToBlockTable(CMarketTable& table);
