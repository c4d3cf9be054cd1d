/*
 * Checks the UI widgets against a test world: the limits on fill and alpha, copying authored data
 * out of a template, the category of the widget types, and the tweens that animate widget
 * properties. The fixture registers the UI types before each test body, since the tests reach
 * fields and type information through that registration. The tween tests share one pattern: start
 * tweens on live components, step the world with RunFrames, then read the widgets back. Templates
 * stay outside the world, which is why they can be copied into it but cannot be animated.
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "platform/scene/tweens/tweens.h"
#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/ui_types.h"

namespace platform {
namespace {

using testing::TestWorld;

struct WidgetFixture : ::testing::Test {
    TestWorld test;
    // Refers into `test`, so `test` has to stay declared above it: members are initialised in
    // declaration order.
    World& world = test.GetWorld();

    // Runs once for every test in the fixture, so one process can register the same types many
    // times and registration has to tolerate repeats.
    void SetUp() override { RegisterUiTypes(); }
};

// Writes a float field by its registered name, as scene data and designer overrides do.
void WriteField(Component& component, const char* name, float value) {
    // The lookup works for any registered field, but the write below treats its address as a float
    // without checking, so pass only names of float fields.
    const FieldInfo* field = component.GetType().FindField(name);
    // A failed ASSERT returns from this helper only; the calling test carries on with the value
    // unwritten, though it is already marked as failed.
    ASSERT_NE(field, nullptr) << name;
    *static_cast<float*>(field->address(component.GetType().fromObject(&component), *field)) = value;
}

TEST_F(WidgetFixture, FillAndGroupAlphaStayWithinZeroAndOne) {
    struct Case {
        const char* name;
        float written;
        float read;
    };
    // Not-a-number needs its own row because ordinary clamping does not catch it: comparisons with
    // it are false, so std::clamp would hand it straight back. Here it has to read as 0.
    const Case cases[] = {
        {"inside", 0.25f, 0.25f},
        {"below", -0.5f, 0.0f},
        {"above", 1.7f, 1.0f},
        {"not a number", std::nanf(""), 0.0f},
        {"infinite", std::numeric_limits<float>::infinity(), 1.0f},
    };
    auto* image = world.CreateObject("Gauge")->AddComponent<Image>();
    auto* group = world.CreateObject("Popup")->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillAmount(c.written);
        // Exact comparison is fine: 0.25, 0 and 1 are all exactly representable, and an in-range
        // value must come back unchanged.
        EXPECT_EQ(image->FillAmount(), c.read);
        group->SetAlpha(c.written);
        EXPECT_EQ(group->Alpha(), c.read);
        // Data written past the setters is kept in range when read.
        WriteField(*image, "fillAmount", c.written);
        EXPECT_EQ(image->FillAmount(), c.read);
        WriteField(*group, "alpha", c.written);
        EXPECT_EQ(group->Alpha(), c.read);
    }
}

TEST_F(WidgetFixture, CopiesKeepTheAuthoredWidgetData) {
    // The test owns the template for its whole length, so `label` is still valid when the last
    // line compares it with the copy.
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("PriceTag");
    auto* canvas = templ->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::World;
    auto* rect = templ->AddComponent<RectTransform>();
    rect->sizeDelta = {220.0f, 80.0f};
    rect->anchoredPosition3D = {1.0f, 2.0f, 3.0f};
    auto* label = templ->CreateChild("Price")->AddComponent<RichText>();
    label->text = "$250";
    label->colour = {1.0f, 0.5f, 0.0f, 0.75f};
    auto* icon = templ->CreateChild("Icon")->AddComponent<Image>();
    icon->sprite = "coin";
    icon->SetFillAmount(0.4f);
    templ->AddComponent<HorizontalLayoutGroup>()->spacing = 12.0f;

    GameObject* copy = world.Instantiate(*templ);
    auto* copiedCanvas = copy->GetComponent<Canvas>();
    auto* copiedRect = copy->GetComponent<RectTransform>();
    // Asks for the base class although a HorizontalLayoutGroup was added, so the lookup has to
    // match derived types as well.
    auto* copiedLayout = copy->GetComponent<LayoutGroup>();
    ASSERT_TRUE(copiedCanvas && copiedRect && copiedLayout);
    EXPECT_EQ(copiedCanvas->renderMode, CanvasRenderMode::World);
    EXPECT_EQ(copiedRect->sizeDelta, glm::vec2(220.0f, 80.0f));
    EXPECT_EQ(copiedRect->anchoredPosition3D, glm::vec3(1.0f, 2.0f, 3.0f));
    // Code that fills whichever label exists finds the rich one through the shared base.
    auto* copiedLabel = copy->GetComponentInChildren<TextLabel>();
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(dynamic_cast<RichText*>(copiedLabel), nullptr);
    EXPECT_EQ(copiedLabel->text, "$250");
    EXPECT_EQ(copiedLabel->colour, (Colour{1.0f, 0.5f, 0.0f, 0.75f}));
    auto* copiedIcon = copy->GetComponentInChildren<Image>();
    ASSERT_NE(copiedIcon, nullptr);
    EXPECT_EQ(copiedIcon->sprite, "coin");
    EXPECT_FLOAT_EQ(copiedIcon->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(copiedLayout->spacing, 12.0f);

    // Writing to the copy must leave the template at "$250", which shows that the two do not share
    // their text.
    copiedLabel->text = "$300";
    EXPECT_EQ(label->text, "$250");
}

TEST_F(WidgetFixture, WidgetsAreScriptedComponents) {
    // Buildings switch their scripted components off while they scale in; the widgets go with them.
    const TypeInfo* types[] = {&TypeOf<Canvas>(),
                               &TypeOf<RectTransform>(),
                               &TypeOf<Text>(),
                               &TypeOf<RichText>(),
                               &TypeOf<Image>(),
                               &TypeOf<Button>(),
                               &TypeOf<CanvasGroup>(),
                               &TypeOf<LayoutElement>(),
                               &TypeOf<VerticalLayoutGroup>(),
                               &TypeOf<HorizontalLayoutGroup>()};
    // The registration calls pass no category, so this pins down what each type ends up with. A
    // new widget type is covered only once it is added to the list.
    for (const TypeInfo* type : types) {
        SCOPED_TRACE(type->name);
        EXPECT_EQ(type->category, ComponentCategory::Scripted);
    }
}

TEST_F(WidgetFixture, TweensReachTheirEndAndLeaveTheOtherPartsAlone) {
    GameObject* object = world.CreateObject("Toast");
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchoredPosition3D = {5.0f, 0.0f, -2.0f};
    auto* image = object->AddComponent<Image>();
    image->colour = {0.2f, 0.4f, 0.6f, 1.0f};
    image->SetFillAmount(0.0f);
    auto* group = object->AddComponent<CanvasGroup>();
    auto* label = object->CreateChild("Text")->AddComponent<Text>();

    // Five tweens run together, two of them on the same image: one drives its alpha and the other
    // its fill, so neither may cancel the other.
    TweenAnchoredY(*rect, 120.0f, 0.5);
    TweenAlpha(*image, 0.0f, 0.5);
    TweenFill(*image, 0.75f, 0.5);
    TweenAlpha(*group, 0.25f, 0.5);
    TweenColour(*label, Colour{1.0f, 0.0f, 0.0f, 1.0f}, 0.5);
    // These 10 frames have to end before the tweens' 0.5 seconds do, or the writes below would not
    // land mid-tween; with the 30 that follow, they have to cover the full duration.
    test.RunFrames(10);
    // Others may move the parts a tween does not own while it runs.
    rect->anchoredPosition3D.x = 9.0f;
    image->colour.r = 0.9f;
    test.RunFrames(30);

    // x is the 9 written mid-tween, y is the tween's end value and z is the starting -2. Exact
    // equality demands that a tween finishes on its end value, not just near it.
    EXPECT_EQ(rect->anchoredPosition3D, glm::vec3(9.0f, 120.0f, -2.0f));
    EXPECT_EQ(image->colour, (Colour{0.9f, 0.4f, 0.6f, 0.0f}));
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(label->colour, (Colour{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(WidgetFixture, FillTweenNeverLeavesTheRange) {
    auto* image = world.CreateObject("Gauge")->AddComponent<Image>();
    image->SetFillAmount(0.5f);
    // An overshooting ease would carry a raw value past 1.
    TweenFill(*image, 1.0f, 0.5).SetEase(Ease::OutBack);
    // An overshoot lasts only a few frames and is gone at the end, so the peak is sampled after
    // every single frame. Equality with 1 below then proves both that the fill got there and that
    // it never read higher.
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        test.RunFrames(1);
        highest = std::max(highest, image->FillAmount());
    }
    EXPECT_EQ(highest, 1.0f);
}

TEST_F(WidgetFixture, UiTweensDieWithTheirWidget) {
    GameObject* object = world.CreateObject("Popup");
    auto* group = object->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    // The one second has to outlast the two frames run below; otherwise the tweens could finish by
    // themselves and the final count would prove nothing.
    TweenAlpha(*group, 1.0f, 1.0);
    auto* size = object->AddComponent<RectTransform>();
    TweenSize(*size, {110.0f, 110.0f}, 1.0);
    TweenAnchoredPosition(*size, {3.0f, 4.0f}, 1.0);
    // Confirms that a tween really started, so the zero at the end cannot come from tweens that
    // never ran.
    EXPECT_TRUE(IsTweening(*group));
    world.Destroy(object);
    test.RunFrames(2);  // would touch freed widgets if the tweens outlived them
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST_F(WidgetFixture, TemplateWidgetsGetNoTween) {
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("Gauge");
    auto* image = templ->AddComponent<Image>();
    // A template belongs to no world and so has no tween manager; the call must hand back an
    // inactive tween.
    EXPECT_FALSE(TweenFill(*image, 0.5f, 1.0).IsActive());
}

}  // namespace
}  // namespace platform
