/*
 * Registers two small component classes by hand and checks what the registry then knows about
 * them. Registration fills one type record per class; the tests fetch a record by type or by name,
 * find fields and operations in it, and use those on a live component in a test world. Field and
 * operation calls work on untyped pointers, so the component pointer first goes through the
 * record's own conversions. The last test adds a component knowing only its run-time record.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// level is left out of the registration below, so by name it can be changed only through the
// SetLevel operation, while capacity is open as a field.
class CounterBase : public Component {
public:
    int capacity = 5;
    int level = 0;
    void SetLevel(int value) { level = value; }
};
class Counter : public CounterBase {
public:
    float speed = 1.5f;
    bool loud = false;
    std::string label = "pump";
    int secret = 3;
    int resets = 0;
    void Reset() { ++resets; }
    void OnUpdate() override {}
};

// Each test calls this first, so it can run alone or in any order; that relies on repeated
// registration being harmless. The resets counter is not registered as a field.
void RegisterCounters() {
    Register<CounterBase>("CounterBase", "Tarn.Engines.IAE.Base.CounterBase")
        .Field("capacity", &CounterBase::capacity)
        .Operation("SetLevel", &CounterBase::SetLevel);
    Register<Counter>("Counter", "Tarn.Engines.IAE.Main.Counter")
        .Base<CounterBase>()
        .Configurable()
        .Field("speed", &Counter::speed)
        .Field("loud", &Counter::loud)
        .Field("label", &Counter::label)
        .PrivateField("secret", &Counter::secret)
        .Operation("Reset", &Counter::Reset);
}

TEST(Reflection, NamesBaseAndTheMarkOnTheClassItself) {
    RegisterCounters();
    RegisterCounters();  // registering again changes nothing
    const TypeInfo& type = TypeOf<Counter>();
    EXPECT_EQ(type.name, "Counter");
    EXPECT_EQ(type.qualifiedName, "Tarn.Engines.IAE.Main.Counter");
    // Only the class's own fields count: speed, loud, label and the private secret. The inherited
    // capacity stays in the base record.
    EXPECT_EQ(type.fields.size(), 4u);
    EXPECT_TRUE(type.IsA(TypeOf<CounterBase>()));
    EXPECT_TRUE(type.configurable);
    EXPECT_FALSE(TypeOf<CounterBase>().configurable) << "the mark is not inherited";
    EXPECT_EQ(TypeRegistry::Instance().Find("Counter"), &type);
    EXPECT_EQ(TypeRegistry::Instance().Find("Tarn.Engines.IAE.Main.Counter"), &type);
    EXPECT_EQ(TypeRegistry::Instance().Find("Nope"), nullptr);
    // The hook bits follow what the class overrides: Counter has OnUpdate but no late update.
    EXPECT_TRUE(type.hooks & kHookUpdate);
    EXPECT_FALSE(type.hooks & kHookLateUpdate);
}

TEST(Reflection, FieldsByNameIncludeInheritedOnesAndPrivateOnlyWhenAsked) {
    RegisterCounters();
    const TypeInfo& type = TypeOf<Counter>();
    ASSERT_NE(type.FindField("capacity"), nullptr);
    EXPECT_EQ(type.FindField("capacity")->type->kind, FieldKind::Int);
    EXPECT_EQ(type.FindField("speed")->type->kind, FieldKind::Float);
    EXPECT_EQ(type.FindField("loud")->type->kind, FieldKind::Bool);
    EXPECT_EQ(type.FindField("label")->type->kind, FieldKind::Text);
    EXPECT_EQ(type.FindField("secret"), nullptr);
    EXPECT_NE(type.FindField("secret", true), nullptr);

    TestWorld test;
    auto* counter = test.GetWorld().CreateObject("Pump")->AddComponent<Counter>();
    const FieldInfo* capacity = type.FindField("capacity");
    // Accessors take an untyped pointer to the exact class that declares the field, so the
    // component is converted to Counter here and then stepped to CounterBase for capacity.
    void* self = type.fromObject(counter);
    // Inherited fields are reached through the base pointer, as the visitor does.
    *static_cast<int*>(capacity->address(type.toBase(self), *capacity)) = 12;
    EXPECT_EQ(counter->capacity, 12);
    std::vector<std::string> visited;
    ForEachField(type, self, [&](const FieldInfo& field, void*) { visited.push_back(field.name); });
    // The visitor goes base first, then own fields in the order they were registered, and includes
    // private ones without being asked.
    EXPECT_EQ(visited, (std::vector<std::string>{"capacity", "speed", "loud", "label", "secret"}));
}

TEST(Reflection, OperationsByNameWithAnIntegerOrNothing) {
    RegisterCounters();
    TestWorld test;
    auto* counter = test.GetWorld().CreateObject("Pump")->AddComponent<Counter>();
    const TypeInfo& type = counter->GetType();
    // The second argument tells whether the operation takes an integer, and is part of the match:
    // the last check asks for Reset with an integer and gets nothing.
    const OperationInfo* setLevel = type.FindOperation("SetLevel", true);
    ASSERT_NE(setLevel, nullptr);
    setLevel->call(type.toBase(type.fromObject(counter)), 2);
    EXPECT_EQ(counter->level, 2);
    const OperationInfo* reset = type.FindOperation("Reset", false);
    ASSERT_NE(reset, nullptr);
    // The call signature has room for an integer even when the operation takes none, so 0 only
    // fills the place.
    reset->call(type.fromObject(counter), 0);
    EXPECT_EQ(counter->resets, 1);
    EXPECT_EQ(type.FindOperation("Reset", true), nullptr);
}

TEST(Reflection, AddingByRuntimeClassRunsTheSameHooks) {
    RegisterCounters();
    TestWorld test;
    GameObject* object = test.GetWorld().CreateObject("Pump");
    Component* added = object->AddComponent(*TypeRegistry::Instance().Find("Counter"));
    ASSERT_NE(dynamic_cast<Counter*>(added), nullptr);
    EXPECT_EQ(&added->GetType(), &TypeOf<Counter>());
    test.RunFrames(1);
    EXPECT_TRUE(added->Started());
}

}  // namespace
}  // namespace platform
