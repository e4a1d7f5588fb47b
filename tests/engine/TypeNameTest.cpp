#include <gtest/gtest.h>

#include "engine/base/TypeName.h"

// Names of their own: a class named like one of the game's would break the one-definition
// rule of the test program.
namespace TypeNameSample::Interfaces {
struct IShop {
    virtual ~IShop() = default;
};
} // namespace TypeNameSample::Interfaces
namespace TypeNameSample {
struct Shop : Interfaces::IShop {};
} // namespace TypeNameSample
struct TypeNameGlobalThing {};

namespace {

TEST(TypeName, StaticNamesUsePointsBetweenNamespaces) {
    EXPECT_EQ(engine::FullTypeName<TypeNameSample::Interfaces::IShop>(), "TypeNameSample.Interfaces.IShop");
    EXPECT_EQ(engine::FullTypeName<TypeNameGlobalThing>(), "TypeNameGlobalThing");
    EXPECT_EQ(engine::FullTypeName<int>(), "int");
}

TEST(TypeName, RuntimeNamesNameTheDynamicClass) {
    TypeNameSample::Shop shop;
    const TypeNameSample::Interfaces::IShop& asInterface = shop;
    EXPECT_EQ(engine::RuntimeTypeName(asInterface), "TypeNameSample.Shop");
    EXPECT_EQ(engine::TypeNameOf(typeid(TypeNameGlobalThing)), "TypeNameGlobalThing");
}

} // namespace
