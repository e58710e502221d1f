#pragma once
// Safe replaces of files that can be made again (a generator writing
// thousands of files): while one of these lives, a replaced or copied
// file is renamed into place without first being flushed to disk, so the
// batch costs what its bytes cost. Readers still see old or new files
// whole. Nests and may be held by any thread.

namespace plat {

class UnsyncedWrites {
public:
    UnsyncedWrites();
    ~UnsyncedWrites();
    UnsyncedWrites(const UnsyncedWrites&) = delete;
    UnsyncedWrites& operator=(const UnsyncedWrites&) = delete;

    static bool Active();
};

}  // namespace plat
