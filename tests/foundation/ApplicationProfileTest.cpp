/*
 * Checks the default profile file and the reading of profile strings whose section and key are
 * given as string resource ids, with and without an application profile.
 */
#include <gtest/gtest.h>

#include "foundation/ApplicationProfile.h"
#include "platform/core/StringTable.h"
#include "tests/foundation/FoundationFixtures.h"

namespace applicationprofile_test {

// Stand for the section and the key that the ids below resolve to.
const plat::StringTable::Entry kStrings[] = {{30549, "system"}, {30551, "DefBigCode"}};
const plat::StringTable::Registrar g_strings(kStrings);

}  // namespace applicationprofile_test

TEST(ApplicationProfileTest, StringsBySectionResource) {
    EXPECT_EQ(GetDefaultProfileFile(), "JolenStar.ini");
    // Without a profile even the default is not returned.
    EXPECT_EQ(GetAppProfileStringById(30549, 30551, "1A0001"), "");

    foundation_test::AppProfileScope app;
    EXPECT_EQ(GetDefaultProfileFile(), "C:\\JolenStar\\Setting\\JolenStar.ini");
    EXPECT_EQ(GetAppProfileStringById(30549, 30551, "1A0001"), "1A0001");
    app.Profile().WriteProfileString("system", "DefBigCode", "2A01");
    EXPECT_EQ(GetAppProfileStringById(30549, 30551, "1A0001"), "2A01");
    EXPECT_EQ(GetAppProfileString(30549, "DefBigCode", ""), "2A01");
    // An id without a string gives an empty result, not the default "x".
    EXPECT_EQ(GetAppProfileString(1, "DefBigCode", "x"), "");
    EXPECT_EQ(GetAppProfileStringById(30549, 1, "x"), "");
}
