#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "foundation/FoundationServices.h"
#include "foundation/ValueMemory.h"
#include "platform/base/CString.h"
#include "tests/support/TestWiring.h"

namespace valuememory_test {

// Stand-ins for the formula layer's element and extension, counting what
// is built and destroyed.
int g_live = 0;

struct Element {
    double value = 0.0;
    void* ext = nullptr;
};

struct Extension {
    double number = 0.0;
};

// The memory is already there, so the element is built in place and no storage is requested.
void ConstructElement(void* at) {
    new (at) Element;
    ++g_live;
}
void DestroyElement(void* at) {
    static_cast<Element*>(at)->~Element();
    --g_live;
}
void CopyExtension(void* at, const void* source) {
    auto* ext = new (at) Extension;
    // A null source is allowed and leaves the extension at its default number, 0.0.
    if (source != nullptr) *ext = *static_cast<const Extension*>(source);
    ++g_live;
}
void DestroyExtension(void* at) {
    static_cast<Extension*>(at)->~Extension();
    --g_live;
}

// Sizes and functions travel together, so the allocator can lay out and fill memory for types it
// doesn't know.
const ValueTypeOps kOps{sizeof(Element), ConstructElement, DestroyElement,
                        sizeof(Extension), CopyExtension, DestroyExtension};

class ValueMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { g_live = 0; }
    void TearDown() override { EXPECT_EQ(g_live, 0); }

    testsupport::WiredEntry<const ValueTypeOps*> types_{GetFoundationServices().valueTypes, &kOps};
};

}  // namespace valuememory_test

using valuememory_test::Element;
using valuememory_test::Extension;
using valuememory_test::ValueMemoryTest;

TEST_F(ValueMemoryTest, BlocksAndLists) {
    auto* block = static_cast<char*>(AllocValueMemory(40, kValueBlock));
    ASSERT_NE(block, nullptr);
    // The block comes back zeroed; the vector supplies 40 zero bytes to compare with.
    EXPECT_EQ(std::memcmp(block, std::vector<char>(40).data(), 40), 0);
    FreeValueMemory(block, kValueBlock);
    EXPECT_EQ(AllocValueMemory(0, kValueBlock), nullptr);

    std::vector<void*> array;
    // These two kinds take the address of a vector and add the new pointer to it, in the order of
    // the calls. A null address gives null.
    void* block256 = AllocValueMemory(reinterpret_cast<INT_PTR>(&array), kValueBlock256);
    void* list = AllocValueMemory(reinterpret_cast<INT_PTR>(&array), kValueList);
    ASSERT_EQ(array, (std::vector<void*>{block256, list}));
    EXPECT_TRUE(static_cast<ValueList*>(list)->items.empty());
    EXPECT_EQ(AllocValueMemory(0, kValueBlock256), nullptr);
    EXPECT_EQ(AllocValueMemory(0, kValueList), nullptr);
    FreeValueMemory(block256, kValueBlock256);
    FreeValueMemory(list, kValueList);

    // 7 is not a known kind, so nothing is allocated. Freeing null is allowed for an array.
    EXPECT_EQ(AllocValueMemory(1, 7), nullptr);
    FreeValueMemory(nullptr, kValueArray);
}

TEST_F(ValueMemoryTest, ExtensionsAndArrays) {
    const Extension source{2.5};
    auto* copy = static_cast<Extension*>(AllocValueMemory(reinterpret_cast<INT_PTR>(&source), kValueExtension));
    auto* empty = static_cast<Extension*>(AllocValueMemory(0, kValueExtension));
    EXPECT_EQ(copy->number, 2.5);
    EXPECT_EQ(empty->number, 0.0);
    EXPECT_EQ(valuememory_test::g_live, 2);
    FreeValueMemory(copy, kValueExtension);
    FreeValueMemory(empty, kValueExtension);

    auto* series = static_cast<Element*>(AllocValueMemory(5, kValueArray));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(GetValueArrayCount(series), 5);
    // The count is kept in the int right before the first element, so the pointer handed out is
    // not the start of the allocation.
    EXPECT_EQ(reinterpret_cast<const int*>(series)[-1], 5);
    EXPECT_EQ(valuememory_test::g_live, 5);
    // The space in front must therefore keep the elements aligned for their double.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(series) % alignof(double), 0u);
    series[4].value = 1.0;
    // Freeing reads the count again to destroy all five elements, which TearDown confirms through
    // the live count.
    FreeValueMemory(series, kValueArray);
    EXPECT_EQ(AllocValueMemory(0, kValueArray), nullptr);
    EXPECT_EQ(AllocValueMemory(-3, kValueArray), nullptr);
}

TEST_F(ValueMemoryTest, FormulaKindsNeedWiredTypes) {
    // Replaces the fixture's table with null for this test, so that the kinds needing it must give
    // null instead of calling through it.
    const testsupport::WiredEntry<const ValueTypeOps*> none(GetFoundationServices().valueTypes, nullptr);
    EXPECT_EQ(AllocValueMemory(0, kValueExtension), nullptr);
    EXPECT_EQ(AllocValueMemory(3, kValueArray), nullptr);
}

TEST_F(ValueMemoryTest, Texts) {
    auto* empty = static_cast<CString*>(AllocValueMemory(0, kValueEmptyText));
    const CString source("指标");
    auto* copy = static_cast<CString*>(AllocValueMemory(reinterpret_cast<INT_PTR>(&source), kValueTextCopy));
    // A text copy without a source gives an empty string, not null, unlike the kinds that need an
    // array address.
    auto* blank = static_cast<CString*>(AllocValueMemory(0, kValueTextCopy));
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(*copy, source);
    EXPECT_TRUE(blank->IsEmpty());
    FreeValueMemory(empty, kValueEmptyText);
    FreeValueMemory(copy, kValueTextCopy);
    FreeValueMemory(blank, kValueTextCopy);
}
