/*
 * Checks the registry that ties a role to the class playing it. A Registration object binds a
 * class to a role for as long as it lives, and the free functions then look up, create or
 * recognise objects through that binding. The registry is shared by the whole process, so
 * registrations are local variables here and end with their scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/ClassRoleApi.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CRuntimeClass.h"

namespace classrole_test {

// Created by role through its runtime class, which the DYNCREATE macros supply.
class CStandInPage : public CWnd {
    DECLARE_DYNCREATE(CStandInPage)
};
IMPLEMENT_DYNCREATE(CStandInPage, CWnd)

class CStandInPageChild : public CStandInPage {
    DECLARE_DYNCREATE(CStandInPageChild)
};
IMPLEMENT_DYNCREATE(CStandInPageChild, CStandInPage)

class CStandInOther : public CWnd {
    DECLARE_DYNCREATE(CStandInOther)
};
IMPLEMENT_DYNCREATE(CStandInOther, CWnd)

}  // namespace classrole_test

using namespace classrole_test;

TEST(ClassRoleTest, TheClassPlayingARoleIsMadeAndToldApartWithItsDerivedClasses) {
    const ClassRoles::Registration page(ClassRoleKind{.className = "CStandInPage", .role = ClassRole::kPageView, .runtimeClass = RUNTIME_CLASS(CStandInPage)});
    ASSERT_TRUE(page.Accepted());
    EXPECT_STREQ(ClassNameOfRole(ClassRole::kPageView), "CStandInPage");
    EXPECT_EQ(ClassOfRole(ClassRole::kPageView), RUNTIME_CLASS(CStandInPage));

    // The caller owns the object made, so it is held in a smart pointer that deletes it.
    const std::unique_ptr<CObject> made(CreateObjectOfRole(ClassRole::kPageView));
    EXPECT_NE(dynamic_cast<CStandInPage*>(made.get()), nullptr);

    const CStandInPageChild child;
    const CStandInOther other;
    // The child class has no registration of its own; it is recognised through its registered base
    // class.
    EXPECT_TRUE(IsOfRole(&child, ClassRole::kPageView));
    EXPECT_FALSE(IsOfRole(&other, ClassRole::kPageView));
    // A null object is accepted and plays no role.
    EXPECT_FALSE(IsOfRole(nullptr, ClassRole::kPageView));
}

TEST(ClassRoleTest, ARoleNoClassPlaysMakesNothingAndIsReported) {
    const CStandInOther other;
    // The test depends on nothing in the program being registered for this role.
    EXPECT_EQ(ClassNameOfRole(ClassRole::kTickerAppearance), nullptr);
    EXPECT_EQ(CreateObjectOfRole(ClassRole::kTickerAppearance), nullptr);
    EXPECT_FALSE(IsOfRole(&other, ClassRole::kTickerAppearance));
    const std::vector<ClassRole> missing = RolesWithoutClass();
    EXPECT_NE(std::find(missing.begin(), missing.end(), ClassRole::kTickerAppearance), missing.end());
}

TEST(ClassRoleTest, TheLatestLiveRegistrationPlaysTheRole) {
    const ClassRoles::Registration first(ClassRoleKind{.className = "CStandInPage", .role = ClassRole::kInfoView, .runtimeClass = RUNTIME_CLASS(CStandInPage)});
    {
        const ClassRoles::Registration standIn(ClassRoleKind{.className = "CStandInOther", .role = ClassRole::kInfoView, .runtimeClass = RUNTIME_CLASS(CStandInOther)});
        // Both registrations are alive here, and the later one is the answer.
        EXPECT_EQ(ClassOfRole(ClassRole::kInfoView), RUNTIME_CLASS(CStandInOther));
    }
    // Leaving the block ended the later registration, which uncovers the first one again rather
    // than leaving the role empty.
    EXPECT_EQ(ClassOfRole(ClassRole::kInfoView), RUNTIME_CLASS(CStandInPage));
}
