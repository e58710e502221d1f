#include "disk/info/CInfoPluginLib.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/core/LibraryRegistry.h"

namespace infotest {
namespace info_plugin_test {

int g_calls = 0;

// A plug-in that hands back its text input and answers code + 1.
int EchoGetOutData(InfoOutData* out, const void* input, int code) {
    ++g_calls;
    out->SetText(static_cast<const char*>(input));
    return code + 1;
}
int OtherEntry() {
    ++g_calls;
    return 1;
}

const plat::LibraryRegistry::EntryRegistrar kEcho("InfoEchoPlugin.dll", "GetOutData", &EchoGetOutData);
// The entry name differs from the one above, so this library exists but lacks the entry that
// GetOutData calls.
const plat::LibraryRegistry::EntryRegistrar kOther("InfoOtherPlugin.dll", "GetData", &OtherEntry);

void* g_allocated = nullptr;
void* CountingAllocator(int size, int flags) {
    EXPECT_EQ(flags, 0);
    return g_allocated = std::malloc(static_cast<std::size_t>(size));
}

TEST(InfoPluginTest, APluginFillsTheBufferThroughItsEntry) {
    g_calls = 0;
    CInfoPluginLib plugin("InfoEchoPlugin.dll");
    // The second name does not replace the first: the call below still reaches the echo entry and
    // gets 0x101 + 1.
    EXPECT_TRUE(plugin.Load("InfoOtherPlugin.dll"));  // already loaded
    InfoOutData out;
    EXPECT_EQ(plugin.GetOutData(&out, "600000", 0x101), 0x102);
    ASSERT_TRUE(out.IsValid());
    // Six characters and the terminating zero.
    EXPECT_EQ(out.size, 7);
    EXPECT_STREQ(static_cast<const char*>(out.data), "600000");
    EXPECT_EQ(g_calls, 1);
}

TEST(InfoPluginTest, WithoutTheLibraryOrItsEntryNothingIsCalled) {
    g_calls = 0;
    for (const char* name : {"InfoOtherPlugin.dll", "infoDll.dll", "ZelNewsDll.dll"}) {
        CInfoPluginLib plugin;
        EXPECT_FALSE(plugin.Load(name)) << name;
        InfoOutData out;
        EXPECT_EQ(plugin.GetOutData(&out, "x", 2), 0) << name;
        EXPECT_FALSE(out.IsValid());
    }
    EXPECT_EQ(g_calls, 0);
}

TEST(InfoOutDataTest, AnOwnedBufferKeepsAndFreesItsBlock) {
    InfoOutData out;
    EXPECT_FALSE(out.IsValid());
    ASSERT_TRUE(out.SetText("abc"));
    EXPECT_EQ(out.size, 4);
    EXPECT_EQ(std::memcmp(out.data, "abc", 4), 0);
    const void* block = out.data;
    EXPECT_TRUE(out.Alloc(4));  // the same size keeps the block
    EXPECT_EQ(out.data, block);
    out.Alloc(0);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(out.size, 0);

    out.allocator = &CountingAllocator;
    // Alloc(0) left no block, so these 16 bytes have to come from the new allocator.
    ASSERT_TRUE(out.Alloc(16));
    EXPECT_EQ(out.data, g_allocated);
    out.Free();
    EXPECT_EQ(out.size, 0);
    EXPECT_FALSE(out.IsValid());
}

TEST(InfoOutDataTest, AnUnownedBufferLeavesTheDataToItsOwner) {
    char text[] = "kept";
    InfoOutData out(FALSE);
    out.data = text;
    out.size = 5;
    // FALSE means not owned. Neither call may release text, which is an array on the stack.
    out.Alloc(0);
    out.Free();
    EXPECT_EQ(out.data, text);
    EXPECT_EQ(out.size, 5);
    EXPECT_TRUE(out.IsValid());
}

}  // namespace info_plugin_test
}  // namespace infotest
