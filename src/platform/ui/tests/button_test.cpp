/*
 * Checks how clicks travel through buttons: when they are refused, in what order listeners run,
 * what happens when listeners change during a click, and how authored listeners find their
 * operations by name. Small popup components serve as targets and count the calls they get. The
 * last tests go through paths in the scene, first to click and then to look up objects. Each test
 * gets its own world from the fixture, and the types are registered before the test body runs.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_click.h"
#include "platform/ui/ui_types.h"

namespace platform {
namespace {

using testing::TestWorld;

// A popup's logic with operations a template button binds to by name.
class ShopPopup : public Component {
public:
    int bought = 0;
    // Stays -1 until BuyLevel runs, so a level that was passed on can be told from no call at all.
    int lastLevel = -1;

    void Buy() { ++bought; }
    void BuyLevel(int level) { lastLevel = level; }

    static void RegisterType() {
        Register<ShopPopup>("ShopPopup", "Oilport.ShopPopup")
            .Operation("Buy", &ShopPopup::Buy)
            .Operation("BuyLevel", &ShopPopup::BuyLevel);
    }
};

// Binds its answers to the button when first opened, from inside the click that opened it.
class QuizPopup : public Component {
public:
    Ref<Button> button;
    int opened = 0;
    int answered = 0;

    void Open() {
        ++opened;
        // This empties the very list that holds the listener being called. It works because
        // Button::Click walks a copy; the eight additions below may also move the list's storage.
        button->onClick.clear();
        for (int i = 0; i < 8; ++i)
            button->onClick.push_back({this, "Answer"});
    }
    void Answer() { ++answered; }

    static void RegisterType() {
        Register<QuizPopup>("QuizPopup", "Oilport.QuizPopup")
            .Field("button", &QuizPopup::button)
            .Operation("Open", &QuizPopup::Open)
            .Operation("Answer", &QuizPopup::Answer);
    }
};

// Operations declared on a base class are found from the derived one.
class GearPopup : public ShopPopup {
public:
    // No operation is registered here, so Buy and BuyLevel are reachable on a GearPopup only
    // through the Base link.
    static void RegisterType() { Register<GearPopup>("GearPopup", "Oilport.GearPopup").Base<ShopPopup>(); }
};

struct ButtonFixture : ::testing::Test {
    // Must stay above `world`, which is initialised from it.
    TestWorld test;
    World& world = test.GetWorld();

    void SetUp() override {
        RegisterUiTypes();
        ShopPopup::RegisterType();
        GearPopup::RegisterType();
        QuizPopup::RegisterType();
    }
};

// A popup with a canvas group and a buy button under it.
struct ClickScene {
    GameObject* popup;
    CanvasGroup* group;
    Button* button;
};

TEST_F(ButtonFixture, ClicksHonourInteractableEnabledAndActivity) {
    struct Case {
        const char* name;
        // Changes the scene between building it and clicking. Lambdas without captures convert to
        // this plain function pointer, so a case can touch only what ClickScene hands it.
        void (*arrange)(ClickScene&);
        bool delivered;
    };
    const Case cases[] = {
        {"interactable and active", [](ClickScene&) {}, true},
        {"not interactable", [](ClickScene& s) { s.button->interactable = false; }, false},
        {"disabled", [](ClickScene& s) { s.button->SetEnabled(false); }, false},
        {"object inactive", [](ClickScene& s) { s.button->GetGameObject().SetActive(false); }, false},
        {"parent inactive", [](ClickScene& s) { s.popup->SetActive(false); }, false},
        {"canvas group above forbids", [](ClickScene& s) { s.group->interactable = false; }, false},
        {"disabled canvas group does not count",
         [](ClickScene& s) {
             s.group->interactable = false;
             s.group->SetEnabled(false);
         },
         true},
        {"group ignoring its parents shields the button",
         [](ClickScene& s) {
             s.group->interactable = false;
             // The walk starts at the button's own object, so this group is met first and ends it
             // before the popup's forbidding group is reached.
             s.button->GetGameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"re-enabled after being disabled",
         [](ClickScene& s) {
             s.button->SetEnabled(false);
             s.button->SetEnabled(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* popup = world.CreateObject("Popup");
        auto* group = popup->AddComponent<CanvasGroup>();
        auto* shop = popup->AddComponent<ShopPopup>();
        auto* button = popup->CreateChild("Buy")->AddComponent<Button>();
        // One authored and one run-time listener are bound, so a case shows whether both kinds
        // agree with Click's answer.
        button->onClick.push_back({shop, "Buy"});
        int runtimeCalls = 0;
        button->AddListener([&runtimeCalls] { ++runtimeCalls; });

        ClickScene scene{popup, group, button};
        c.arrange(scene);
        // A refused click must leave no trace: it returns false, and both listeners and the click
        // count stay at 0. A delivered one moves each of them to exactly 1.
        EXPECT_EQ(button->Click(), c.delivered);
        EXPECT_EQ(shop->bought, c.delivered ? 1 : 0);
        EXPECT_EQ(runtimeCalls, c.delivered ? 1 : 0);
        EXPECT_EQ(button->ClickCount(), c.delivered ? 1 : 0);
        world.Destroy(popup);
        test.RunFrames(1);
    }
}

// The first of three listeners removes all of them, itself included, and adds a new one. The first
// click therefore records only "open", and the second only "answer".
TEST_F(ButtonFixture, AListenerMayReplaceTheListenersDuringAClick) {
    auto* button = world.CreateObject("Answer")->AddComponent<Button>();
    std::vector<std::string> calls;
    button->AddListener([&] {
        calls.push_back("open");
        // The popup attaches its answers once it is open: the new listener waits for the next tap.
        button->RemoveAllListeners();
        button->AddListener([&] { calls.push_back("answer"); });
    });
    // The connection is kept to show that RemoveAllListeners really disconnects it, beyond its
    // being passed over in this click.
    Connection later = button->AddListener([&] { calls.push_back("removed before its turn"); });
    button->AddListener([&] { calls.push_back("also removed"); });

    ASSERT_TRUE(button->Click());
    EXPECT_EQ(calls, std::vector<std::string>{"open"});
    EXPECT_FALSE(later.Connected());

    calls.clear();
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(calls, std::vector<std::string>{"answer"});
    // Only the answer listener is left; the three original ones no longer count.
    EXPECT_EQ(button->ListenerCount(), 1u);
}

// Two Open entries are in the list when the tap comes, and both run from the copy. Each Open
// clears the live list and adds eight answers, so it ends with 8 entries and not 16, and the next
// click gives 8 answers.
TEST_F(ButtonFixture, AnAuthoredListenerMayRebindTheAuthoredListDuringAClick) {
    GameObject* popup = world.CreateObject("Quiz");
    auto* quiz = popup->AddComponent<QuizPopup>();
    auto* button = popup->AddComponent<Button>();
    quiz->button = button;
    button->onClick.push_back({quiz, "Open"});
    button->onClick.push_back({quiz, "Open"});

    ASSERT_TRUE(button->Click());
    // The tap delivers the list it found, so the second Open still runs and no answer does yet.
    EXPECT_EQ(quiz->opened, 2);
    EXPECT_EQ(quiz->answered, 0);
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(quiz->answered, 8);
}

TEST_F(ButtonFixture, RemovingOneListenerLeavesTheOthers) {
    auto* button = world.CreateObject("Gear")->AddComponent<Button>();
    int first = 0;
    int second = 0;
    // Run-time listeners are told apart by connection, so removing this one cannot touch the
    // second.
    Connection connection = button->AddListener([&] { ++first; });
    button->AddListener([&] { ++second; });
    button->RemoveListener(connection);
    button->Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ButtonFixture, TemplateListenersCallTheCopysOwnComponent) {
    std::unique_ptr<GameObject> templ = GameObject::CreateTemplate("UpgradePopup");
    auto* templateShop = templ->AddComponent<GearPopup>();
    auto* templateButton = templ->CreateChild("Panel")->CreateChild("Buy")->AddComponent<Button>();
    templateButton->onClick.push_back({templateShop, "Buy"});
    // The 3 is the argument and the true asks for the operation that takes an integer; without it
    // the lookup would be for one without arguments.
    templateButton->onClick.push_back({templateShop, "BuyLevel", 3, true});

    // Two copies are made so that a listener bound to the wrong copy, or still to the template,
    // would show up in the counts below.
    GameObject* first = world.Instantiate(*templ);
    GameObject* second = world.Instantiate(*templ);
    // The path starts below the copy's root, so the popup's own name is not part of it.
    auto* firstButton = first->FindChild("Panel/Buy")->GetComponent<Button>();
    ASSERT_NE(firstButton, nullptr);
    EXPECT_FALSE(templateButton->Click());  // nobody taps a template
    EXPECT_TRUE(firstButton->Click());

    auto* firstShop = first->GetComponent<GearPopup>();
    auto* secondShop = second->GetComponent<GearPopup>();
    ASSERT_TRUE(firstShop && secondShop);
    EXPECT_EQ(firstShop->bought, 1);
    // The argument written in the template reached the copy's component unchanged.
    EXPECT_EQ(firstShop->lastLevel, 3);
    EXPECT_EQ(secondShop->bought, 0);
    EXPECT_EQ(templateShop->bought, 0);
}

// Three of the four listeners fail, each in its own way: an unknown operation, a lost target, and
// a known name with the wrong kind of argument. The fourth is sound and comes last, so it runs
// only if no failure ends the delivery.
TEST_F(ButtonFixture, BrokenTemplateListenersAreReportedAndTheOthersStillRun) {
    GameObject* popup = world.CreateObject("Popup");
    auto* shop = popup->AddComponent<ShopPopup>();
    GameObject* doomed = world.CreateObject("Doomed");
    auto* gone = doomed->AddComponent<ShopPopup>();
    auto* button = popup->CreateChild("Buy")->AddComponent<Button>();
    button->onClick.push_back({shop, "Sell"});
    button->onClick.push_back({gone, "Buy"});
    // Buy exists but takes nothing, while this entry asks to pass an integer, so name and argument
    // must both match.
    button->onClick.push_back({shop, "Buy", 0, true});
    button->onClick.push_back({shop, "Buy"});
    // The target is destroyed and a frame run before the click, so the reference in entry 1 no
    // longer resolves.
    world.Destroy(doomed);
    test.RunFrames(1);

    // The result says that the tap was accepted, not that every listener worked, so it is true
    // despite three failures.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(shop->bought, 1);
    // The number in the message is the listener's position in onClick, counted from 0.
    EXPECT_TRUE(test.LogContains("[UI] button 'Buy' listener 0: 'ShopPopup' has no operation 'Sell'"));
    EXPECT_TRUE(test.LogContains("[UI] button 'Buy' listener 1: its target is gone"));
    EXPECT_TRUE(
        test.LogContains("[UI] button 'Buy' listener 2: 'ShopPopup' has no operation 'Buy' taking an"));
}

TEST_F(ButtonFixture, RemoveAllListenersKeepsTheAuthoredOnes) {
    GameObject* popup = world.CreateObject("Popup");
    auto* shop = popup->AddComponent<ShopPopup>();
    auto* button = popup->AddComponent<Button>();
    button->onClick.push_back({shop, "Buy"});
    int runtime = 0;
    button->AddListener([&] { ++runtime; });
    // Only the signal is emptied, so the click below still reaches the authored Buy.
    button->RemoveAllListeners();
    button->Click();
    EXPECT_EQ(shop->bought, 1);
    EXPECT_EQ(runtime, 0);
}

// A path click can fail in three ways, each with its own log message: nothing active at the path,
// an object with nothing clickable on it, and a button that refuses.
TEST_F(ButtonFixture, ClickByPathFindsTheButtonOrSaysWhyNot) {
    GameObject* canvas = world.CreateObject("Canvas");
    auto* exit = canvas->CreateChild("Settings")->CreateChild("Exit")->AddComponent<Button>();
    int exits = 0;
    exit->AddListener([&] { ++exits; });
    canvas->CreateChild("Label");

    EXPECT_TRUE(ClickPath(world, "Canvas/Settings/Exit"));
    EXPECT_EQ(exits, 1);

    EXPECT_FALSE(ClickPath(world, "Canvas/Settings/Missing"));
    EXPECT_TRUE(test.LogContains("[UI] click 'Canvas/Settings/Missing': no active object at that path"));
    EXPECT_FALSE(ClickPath(world, "Canvas/Label"));
    EXPECT_TRUE(test.LogContains("[UI] click 'Canvas/Label': nothing clickable on 'Label'"));

    // The path still leads to the button, so the failure now comes from Click itself and exits
    // stays at 1.
    exit->interactable = false;
    EXPECT_FALSE(ClickPath(world, "Canvas/Settings/Exit"));
    EXPECT_TRUE(test.LogContains("[UI] click 'Canvas/Settings/Exit': refused"));
    EXPECT_EQ(exits, 1);
}

TEST_F(ButtonFixture, ATapMissesAWidgetScaledToNothingOnAnyAxisWhileCodeMayStillClickIt) {
    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* decline = canvas->CreateChild("Decline");
    auto* button = decline->AddComponent<Button>();
    int taps = 0;
    button->AddListener([&] { ++taps; });
    struct Case {
        glm::vec3 canvasScale;
        glm::vec3 buttonScale;
        bool taken;
    };
    // One zero axis is enough, even depth, and it may sit on a parent: the third case flattens
    // only the canvas's z while the button keeps scale 1. A scale of 0.01 is tiny but not zero, so
    // the tap lands.
    const Case cases[] = {
        {glm::vec3(1.0f), glm::vec3(0.0f), false},
        {glm::vec3(1.0f), glm::vec3(1.0f, 0.0f, 1.0f), false},
        {glm::vec3(1.0f, 1.0f, 0.0f), glm::vec3(1.0f), false},
        {glm::vec3(1.0f), glm::vec3(0.01f), true},
    };
    for (const Case& c : cases) {
        canvas->GetTransform().SetLocalScale(c.canvasScale);
        decline->GetTransform().SetLocalScale(c.buttonScale);
        // Taps add up over the cases, so each one is measured against the count before it.
        const int before = taps;
        EXPECT_EQ(ClickPath(world, "Canvas/Decline"), c.taken);
        EXPECT_EQ(taps, before + (c.taken ? 1 : 0));
    }
    decline->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Button::Click does not look at scale, so a direct call succeeds where a tap by path would
    // miss.
    EXPECT_TRUE(button->Click());
}

TEST_F(ButtonFixture, TapPathsPickTheKthActiveChildOfANameUnlessAChildIsNamedSoLiterally) {
    GameObject* list = world.CreateObject("Popup")->CreateChild("Rows");
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(list->CreateChild("Row"));
    // Inactive rows are skipped in counting, so index 0 now means rows[1] and index 1 means
    // rows[2].
    rows[0]->SetActive(false);
    // With two active rows the indexes end at 1, so the path ending in "Row[2]" leads to this
    // child by its name.
    GameObject* literal = list->CreateChild("Row[2]");
    struct Case {
        const char* path;
        GameObject* found;
    };
    // The null cases cover an index past the last active row, a bracket that holds no usable
    // index, an empty name between slashes and an empty path. An index also works in the middle of
    // a path, as "Rows[0]" shows.
    const Case cases[] = {
        {"Popup/Rows/Row", rows[1]},                                     // the first active one
        {"Popup/Rows/Row[0]", rows[1]},                                  // inactive rows do not count
        {"Popup/Rows/Row[1]", rows[2]}, {"Popup/Rows/Row[2]", literal},  // a literal name wins
        {"Popup/Rows/Row[3]", nullptr}, {"Popup/Rows/Row[x]", nullptr}, {"Popup/Rows/Row[-1]", nullptr},
        {"Popup/Rows[0]/Row", rows[1]}, {"Popup//Row", nullptr},        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.FindActivePath(c.path), c.found) << c.path;
}

}  // namespace
}  // namespace platform
