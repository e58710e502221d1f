#pragma once
// How tests wire the services tables that the program fills once as it
// starts (app/ProgramWiring.cpp): a fixture holds a WiredEntry for each
// entry it needs, or KeptTables around filling whole tables as the
// program does; either puts back what it changed when it goes. A test
// program whose libraries the program wires for every window (the
// charts' region parts) wires them for its whole run with WireForTheRun.

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace testsupport {

template <class Entry>
class WiredEntry {
public:
    WiredEntry(Entry& entry, Entry value) : entry_(entry), former_(entry) { entry_ = value; }
    ~WiredEntry() { entry_ = former_; }
    WiredEntry(const WiredEntry&) = delete;
    WiredEntry& operator=(const WiredEntry&) = delete;

private:
    Entry& entry_;
    Entry former_;
};

template <class... Table>
class KeptTables {
public:
    explicit KeptTables(Table&... tables) : tables_(tables...), kept_(tables...) {}
    ~KeptTables() { tables_ = kept_; }
    KeptTables(const KeptTables&) = delete;
    KeptTables& operator=(const KeptTables&) = delete;

private:
    std::tuple<Table&...> tables_;
    std::tuple<Table...> kept_;
};

// The entry set before the program's first test and put back after its
// last; called while the test program loads.
template <class Entry>
bool WireForTheRun(Entry& entry, Entry value) {
    class Wiring final : public ::testing::Environment {
    public:
        Wiring(Entry& entry, Entry value) : entry_(entry), value_(value) {}
        void SetUp() override { wired_.emplace(entry_, value_); }
        void TearDown() override { wired_.reset(); }

    private:
        Entry& entry_;
        Entry value_;
        std::optional<WiredEntry<Entry>> wired_;
    };
    ::testing::AddGlobalTestEnvironment(new Wiring(entry, value));
    return true;
}

}  // namespace testsupport
