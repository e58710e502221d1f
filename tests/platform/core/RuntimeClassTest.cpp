/*
 * Checks the runtime class records that the DECLARE and IMPLEMENT macros attach to CObject
 * subclasses. Three small classes supply the cases: a creatable base, a creatable class derived
 * from it, and an abstract sibling with type information only. The tests follow the base chain
 * through IsKindOf, then go the other way, from a class name to its record or to a new object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/CMapStringToPtr.h"
#include "platform/core/CMapWordToPtr.h"
#include "platform/core/CObject.h"

class CRtTestBase : public CObject {
    DECLARE_DYNCREATE(CRtTestBase)
};
IMPLEMENT_DYNCREATE(CRtTestBase, CObject)

class CRtTestDerived : public CRtTestBase {
    DECLARE_DYNCREATE(CRtTestDerived)
};
IMPLEMENT_DYNCREATE(CRtTestDerived, CRtTestBase)

class CRtTestAbstract : public CObject {
    DECLARE_DYNAMIC(CRtTestAbstract)
public:
    virtual void Draw() = 0;
};
IMPLEMENT_DYNAMIC(CRtTestAbstract, CObject)

TEST(RuntimeClassTest, KindOfFollowsTheBaseChain) {
    CRtTestDerived derived;
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CRtTestDerived)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CRtTestBase)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(derived.IsKindOf(RUNTIME_CLASS(CRtTestAbstract)));
    CRtTestBase base;
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CRtTestDerived)));
    EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CRtTestDerived");
    // DYNCREATE gives type information and creation by name, but not serialization.
    EXPECT_FALSE(derived.IsSerializable());
}

TEST(RuntimeClassTest, CreatesObjectsByClassName) {
    // The caller owns the object that CreateObject returns, so it goes straight into a unique_ptr.
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CRtTestDerived"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(CRtTestDerived));
    EXPECT_EQ(CRuntimeClass::FromName("CRtTestBase"), RUNTIME_CLASS(CRtTestBase));
    // The framework's own classes are registered too.
    EXPECT_EQ(CRuntimeClass::FromName("CMapStringToPtr"), RUNTIME_CLASS(CMapStringToPtr));

    // The class is known, but DECLARE_DYNAMIC gives it no way to be created. The next two names
    // match no class, as the lookup is case-sensitive.
    EXPECT_EQ(CRuntimeClass::CreateObject("CRtTestAbstract"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("crttestbase"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(RuntimeClassTest, FrameworkMapsKnowTheirClass) {
    CMapWordToPtr map;
    EXPECT_TRUE(map.IsKindOf(RUNTIME_CLASS(CMapWordToPtr)));
    EXPECT_FALSE(map.IsKindOf(RUNTIME_CLASS(CMapStringToPtr)));
}
