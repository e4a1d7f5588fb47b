#include <gtest/gtest.h>

#include "engine/base/TypeName.h"

namespace Managers::Interfaces {
struct IUIManager {
    virtual ~IUIManager() = default;
};
} // namespace Managers::Interfaces
namespace Managers {
struct UIManager : Interfaces::IUIManager {};
} // namespace Managers
struct GlobalThing {};

namespace {

TEST(TypeName, StaticNamesUsePointsBetweenNamespaces) {
    EXPECT_EQ(engine::FullTypeName<Managers::Interfaces::IUIManager>(), "Managers.Interfaces.IUIManager");
    EXPECT_EQ(engine::FullTypeName<GlobalThing>(), "GlobalThing");
    EXPECT_EQ(engine::FullTypeName<int>(), "int");
}

TEST(TypeName, RuntimeNamesNameTheDynamicClass) {
    Managers::UIManager manager;
    const Managers::Interfaces::IUIManager& asInterface = manager;
    EXPECT_EQ(engine::RuntimeTypeName(asInterface), "Managers.UIManager");
    EXPECT_EQ(engine::TypeNameOf(typeid(GlobalThing)), "GlobalThing");
}

} // namespace
