#pragma once
// Free names for files of one folder, handed out one after another, as
// MakeTempFileName gives them: a name as it is when no such file exists,
// else "<base><i>.<ext>" with the first free i. A name given is not given
// again, and the search for a name goes on after the last number given for
// it, so the files of one name cost one search together, not one from 1
// each.

#include <string>
#include <unordered_map>

#include "platform/base/CString.h"

class FreeFileNames {
public:
    // folder: a path ending in a separator, or empty for the current
    // directory.
    explicit FreeFileNames(CString folder = CString());

    // A free name for the file, without the folder; an unusable name
    // becomes "临时.tmp" first.
    CString Next(const CString& name);

private:
    bool IsFree(const CString& name) const;

    CString folder_;
    // The last number given for a name (0: the name itself).
    std::unordered_map<std::string, int> lastNumbers_;
};
