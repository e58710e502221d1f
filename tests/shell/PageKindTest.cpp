/*
 * Checks how the page kind registry answers lookups by runtime class and by page type, using three
 * view classes that derive from one another. Registrations are scoped objects held as locals, so
 * what a lookup finds depends on which of them are alive at that point.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/afx/CView.h"
#include "shell/PageKindApi.h"

// Views of three generations; the last has no kind of its own.
class KindBaseView : public CView {
    DECLARE_DYNCREATE(KindBaseView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(KindBaseView, CView)

class KindDerivedView : public KindBaseView {
    DECLARE_DYNCREATE(KindDerivedView)
};
IMPLEMENT_DYNCREATE(KindDerivedView, KindBaseView)

class KindGrandchildView : public KindDerivedView {
    DECLARE_DYNCREATE(KindGrandchildView)
};
IMPLEMENT_DYNCREATE(KindGrandchildView, KindDerivedView)

namespace shelltest {
namespace {

TEST(PageKindTest, AViewTakesTheKindOfTheMostDerivedRegisteredClass) {
    // Registered base last, so the order of registration cannot decide.
    const PageKinds::Registration derived(PageKind{.className = "KindDerivedView", .frameType = kPageTypeCompare});
    const PageKinds::Registration base(PageKind{.className = "KindBaseView", .frameType = kPageTypeReport});
    EXPECT_EQ(FindPageKindOfView(RUNTIME_CLASS(KindBaseView))->frameType, kPageTypeReport);
    EXPECT_EQ(FindPageKindOfView(RUNTIME_CLASS(KindDerivedView))->frameType, kPageTypeCompare);
    // KindGrandchildView has no registration, so the lookup climbs to its parent KindDerivedView
    // and stops there, before reaching KindBaseView.
    EXPECT_EQ(FindPageKindOfView(RUNTIME_CLASS(KindGrandchildView))->frameType, kPageTypeCompare);
    // CView lies above both registered classes, so climbing from it meets no registration and
    // gives null.
    EXPECT_EQ(FindPageKindOfView(RUNTIME_CLASS(CView)), nullptr);
    EXPECT_EQ(FindPageKindOfView(nullptr), nullptr);
}

TEST(PageKindTest, ATwiceRegisteredNameIsRefusedAndADoubleStandsInWhileItsRegistrationLives) {
    const PageKinds::Registration program(PageKind{.className = "KindBaseView", .templates = {kPageTypeDetail}});
    {
        const PageKinds::Registration again(PageKind{.className = "KindBaseView", .templates = {kPageTypeMulti}});
        // The name is still held by program, so the second registration is refused, its name goes
        // to the end of Refused() and its template cannot be found.
        EXPECT_FALSE(again.Accepted());
        EXPECT_EQ(PageKinds::Instance().Refused().back(), "KindBaseView");
        EXPECT_EQ(FindPageKindOfTemplate(kPageTypeMulti), nullptr);

        // Another class name may claim a template that is already taken; the newer claim wins
        // while it lives.
        const PageKinds::Registration standIn(PageKind{.className = "KindDerivedView", .templates = {kPageTypeDetail}});
        EXPECT_TRUE(standIn.Accepted());
        EXPECT_STREQ(FindPageKindOfTemplate(kPageTypeDetail)->className, "KindDerivedView");
    }
    // standIn ended with the block above, so the template falls back to program's class.
    EXPECT_STREQ(FindPageKindOfTemplate(kPageTypeDetail)->className, "KindBaseView");
    const std::vector<int> missing = PageTypesWithoutKind();
    EXPECT_EQ(std::ranges::count(missing, kPageTypeDetail), 0);
    EXPECT_EQ(std::ranges::count(missing, kPageTypeMulti), 1) << "no view opens the multi-chart pages here";
}

}  // namespace
}  // namespace shelltest
