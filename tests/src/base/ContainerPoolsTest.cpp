/*
 * Checks that a list handed back to ListPool keeps its storage for the next borrower, and that a
 * scene load drops whatever the pools hold. The pools are static, so the fixture clears them
 * before each test; without that the exact counts would depend on earlier tests. LoadScene builds
 * an empty scene from a short JSON text and loads it through the engine of the test world.
 */
#include "src/base/ContainerPools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "src/base/CustomDataStructHelper.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

class ContainerPoolsTest : public test::World {
protected:
    ContainerPoolsTest() { ContainerPools::Clear(); }

    void LoadScene(const std::string& name) {
        std::string error;
        const auto scene = eng::Template::Parse(R"({"scene": ")" + name + R"(", "objects": []})", name, error);
        ASSERT_TRUE(scene) << error;
        GetEngine().LoadScene(*scene, name);
    }
};

TEST_F(ContainerPoolsTest, AReleasedListComesBackEmptyWithItsStorage) {
    std::vector<int> list = ListPool<int>::Get();
    list.assign(100, 7);
    const int* storage = list.data();
    ListPool<int>::Release(std::move(list));
    EXPECT_EQ(ListPool<int>::Count(), 1u);
    std::vector<int> again = ListPool<int>::Get();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.data(), storage);
    EXPECT_EQ(ListPool<int>::Count(), 0u);
}

TEST_F(ContainerPoolsTest, TheHelperEmptiesEveryPoolAfterEachSceneLoadAndSurvivesIt) {
    CustomDataStructHelper& helper = CustomDataStructHelper::Instance();
    ListPool<int>::Release(std::vector<int>(10));
    ListPool<std::string>::Release(std::vector<std::string>(3));
    LoadScene("Battle");
    EXPECT_EQ(ListPool<int>::Count(), 0u);
    EXPECT_EQ(ListPool<std::string>::Count(), 0u);
    ASSERT_EQ(CustomDataStructHelper::Registered(), &helper);

    // Loading a second scene shows that the helper still reacts after the first load has replaced
    // the scene.
    ListPool<int>::Release(std::vector<int>(10));
    LoadScene("Town");
    EXPECT_EQ(ListPool<int>::Count(), 0u);
}

}  // namespace
}  // namespace thimbra
