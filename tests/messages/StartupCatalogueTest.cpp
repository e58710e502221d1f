/*
 * Checks that start-up steps run sorted by number, once, and that the objects they make are
 * released in reverse at exit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "messages/StartupCatalogue.h"

namespace messagestest {
namespace {

std::vector<int>& Made() {
    static std::vector<int> made;
    return made;
}

template <int Tag>
void Make() {
    Made().push_back(Tag);
}

TEST(StartupCatalogueTest, StepsRunOnceInCatalogueOrderAndStepsOfOneNumberInTheOrderAdded) {
    // The list is static and outlives a test, so it is emptied first.
    Made().clear();
    StartupCatalogue catalogue;
    catalogue.Add(64, Make<64>);
    catalogue.Add(48, Make<480>);
    catalogue.Add(18, Make<18>);
    catalogue.Add(63, Make<63>);
    catalogue.Add(48, Make<481>);
    catalogue.Run();
    EXPECT_EQ(Made(), (std::vector<int>{18, 480, 481, 63, 64}));
    // Step 1 runs last despite its low number, because the earlier steps have already run and are
    // not repeated.
    catalogue.Add(1, Make<1>);
    catalogue.Run();
    EXPECT_EQ(Made(), (std::vector<int>{18, 480, 481, 63, 64, 1}));
}

// A process-wide object that says when it goes.
struct Announcer {
    int item;
    ~Announcer() { std::fprintf(stderr, "released %d\n", item); }
};

template <int Item>
void MakeAnnouncer() {
    // The object is made on the first call; later calls find it ready. Static objects are
    // destroyed in the reverse order of their construction.
    static Announcer announcer{Item};
}

TEST(StartupCatalogueDeathTest, ObjectsAreReleasedInTheReverseOrderOfTheCatalogueAtExit) {
    // The threadsafe style starts the test program afresh for the child process, so the exit
    // happens there and not in the test run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartupCatalogue catalogue;
            catalogue.Add(64, MakeAnnouncer<64>);
            catalogue.Add(18, MakeAnnouncer<18>);
            catalogue.Add(48, MakeAnnouncer<48>);
            catalogue.Run();
            // Used again later, an object keeps its place.
            MakeAnnouncer<18>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released 64\nreleased 48\nreleased 18\n");
}

}  // namespace
}  // namespace messagestest
