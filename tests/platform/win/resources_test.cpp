// Embedded resources: lookup by name without regard to case, by type, and the data.
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const unsigned char kData[] = {1, 2, 3, 4, 5};
const platform::EmbeddedResource kTable[] = {
    {"TEST_RES_A", RT_BITMAP, kData, 0, kData + 5},
    {"test_res_b", "CUSTOM", kData, 2, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};
const bool kRegistered = platform::RegisterEmbeddedResources(kTable);

} // namespace

TEST(Resources, FindsByNameWithoutRegardToCase)
{
    ASSERT_TRUE(kRegistered);
    HMODULE module = GetModuleHandleA(nullptr);
    ASSERT_NE(module, nullptr);
    for (const char* name : {"TEST_RES_A", "test_res_a", "Test_Res_A"}) {
        HRSRC r = FindResourceA(module, name, RT_BITMAP);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(SizeofResource(module, r), 5u);
        EXPECT_EQ(std::memcmp(LockResource(LoadResource(module, r)), kData, 5), 0);
    }
}

TEST(Resources, TypeAndModuleMustMatch)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(FindResourceA(module, "TEST_RES_A", "CUSTOM"), nullptr);
    EXPECT_EQ(FindResourceA(module, "missing", RT_BITMAP), nullptr);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "TEST_RES_A", RT_BITMAP), nullptr);
    HRSRC named = FindResourceA(module, "TEST_RES_B", "custom");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(SizeofResource(module, named), 2u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}
