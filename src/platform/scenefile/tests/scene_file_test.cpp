/*
 * Tests the loading and checking of scene files against a real test world. Small asset and
 * component classes are registered before each test, and one large valid scene, kGoodScene, uses
 * them to cover the field and reference kinds; the tests load it, check it, load it twice or read
 * it from disk. A table of broken scenes then pins the JSON path and message of each refusal, and
 * that nothing was left behind in the world or its registry. Hook order is read from the journal
 * that HookSpy components write to.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/testing/hook_spy.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::Journal;
using testing::TestWorld;

// An asset that itself holds a reference, so that an asset pointing at a template can be tested,
// as well as one that wrongly names a scene object.
class SceneProduct : public Asset {
public:
    int price = 0;
    Ref<GameObject> model;
};

// A second asset class unrelated to SceneProduct. It supplies the wrong class where a SceneProduct
// is required, and the clash when a file reuses a registered asset path for another class.
class SceneFuel : public Asset {
public:
    float litres = 0.0f;
};

// Neither a Component nor registered in RegisterSceneTypes: a field of type Ref<ISceneSeller> has
// to be filled by finding a component that implements it.
class ISceneSeller {
public:
    virtual ~ISceneSeller() = default;
    virtual int Stock() const = 0;
};

// The component most references in these tests aim at. `count` tells instances apart when one
// object carries several, as Yard does with 1 and 2.
class SceneCounter : public Component, public ISceneSeller {
public:
    int count = 0;
    int Stock() const override { return count; }
};

// Holds one object reference. Inside a template it shows whether a path into the template's own
// tree is redirected in each copy.
class SceneLink : public Component {
public:
    Ref<GameObject> target;
};

// A plain struct rather than a component, used as a list element; its own `weights` list makes a
// list nested in a list.
struct SceneSlot {
    std::string product;
    std::vector<float> weights;
};

// Holds a field that SceneShop inherits, to show that base class fields can be written next to a
// component's own.
class SceneShopBase : public Component {
public:
    int capacity = 1;
};

// Fields of every kind, and references to an object, a transform, a component, an interface, a template
// and an asset.
class SceneShop : public SceneShopBase {
public:
    float speed = 0.0f;
    bool open = false;
    std::string title;
    glm::vec2 offset{0.0f};
    glm::vec3 entrance{0.0f};
    glm::vec4 bounds{0.0f};
    Colour tint;
    Curve demand;
    std::vector<int> prices;
    std::vector<SceneSlot> slots;
    Ref<GameObject> exit;
    Ref<Transform> gate;
    Ref<SceneCounter> counter;
    Ref<ISceneSeller> seller;
    Ref<GameObject> spawn;
    Ref<SceneCounter> spawnCounter;
    Ref<SceneProduct> product;
    Ref<SceneShop> self;
    // Registered with PrivateField instead of Field; the good scene sets it to 99 to prove that
    // such a field can still be written in a file.
    int secret = 0;

    // What the creation hook saw: the references must already point at live, complete copies.
    int counterSeenAtCreate = -1;
    bool counterLiveAtCreate = false;
    // Copies what the reference showed at this moment, because looking after the load could not
    // tell whether it was already complete here. If `counter` did not resolve, the values stay -1
    // and false and the test that reads them fails.
    void OnCreate() override {
        if (SceneCounter* seen = counter.Get()) {
            counterSeenAtCreate = seen->count;
            counterLiveAtCreate = seen->GetWorld() != nullptr;
        }
    }
};

// Makes the test classes known under the names the JSON uses. SetUp calls it for each test, so it
// has to stand being run repeatedly in one process.
void RegisterSceneTypes() {
    testing::HookSpy::RegisterType();
    Register<SceneProduct>("SceneProduct")
        .Field("price", &SceneProduct::price)
        .Field("model", &SceneProduct::model);
    Register<SceneFuel>("SceneFuel").Field("litres", &SceneFuel::litres);
    // The class gets two names, and kGoodScene uses both: "SceneCounter" in component lists and
    // "Tests.SceneCounter" in the `spawnCounter` reference.
    Register<SceneCounter>("SceneCounter", "Tests.SceneCounter").Field("count", &SceneCounter::count);
    Register<SceneLink>("SceneLink").Field("target", &SceneLink::target);
    Register<SceneSlot>("SceneSlot")
        .Field("product", &SceneSlot::product)
        .Field("weights", &SceneSlot::weights);
    Register<SceneShopBase>("SceneShopBase").Field("capacity", &SceneShopBase::capacity);
    // Naming the base is what lets "capacity" appear among SceneShop's fields in a file.
    Register<SceneShop>("SceneShop")
        .Base<SceneShopBase>()
        .Field("speed", &SceneShop::speed)
        .Field("open", &SceneShop::open)
        .Field("title", &SceneShop::title)
        .Field("offset", &SceneShop::offset)
        .Field("entrance", &SceneShop::entrance)
        .Field("bounds", &SceneShop::bounds)
        .Field("tint", &SceneShop::tint)
        .Field("demand", &SceneShop::demand)
        .Field("prices", &SceneShop::prices)
        .Field("slots", &SceneShop::slots)
        .Field("exit", &SceneShop::exit)
        .Field("gate", &SceneShop::gate)
        .Field("counter", &SceneShop::counter)
        .Field("seller", &SceneShop::seller)
        .Field("spawn", &SceneShop::spawn)
        .Field("spawnCounter", &SceneShop::spawnCounter)
        .Field("product", &SceneShop::product)
        .Field("self", &SceneShop::self)
        .PrivateField("secret", &SceneShop::secret);
}

// A scene that needs nothing from outside, so it also passes a check without a registry. Shop is
// listed first yet refers to Yard, which forces references to be resolved after all objects are
// known. The template is named both by its full path "Templates/Driller" and as "Driller", and the
// asset at "Products/Barrel" as "Barrel". Yard has two SceneCounters, the second disabled, so that
// an index and a default choice give different answers. Some members are left out on purpose to
// exercise defaults, such as the tangents of the first curve key. Tests depend on these exact
// names and numbers.
constexpr const char* kGoodScene = R"({
  "version": 1,
  "assets": [
    {"path": "Products/Barrel", "type": "SceneProduct",
     "fields": {"price": 12, "model": {"template": "Driller"}}}
  ],
  "templates": [
    {"path": "Templates/Driller", "object": {
      "name": "Driller",
      "components": [
        {"type": "SceneCounter", "fields": {"count": 4}},
        {"type": "SceneLink", "fields": {"target": {"object": "Driller/Drill"}}}
      ],
      "children": [{"name": "Drill"}]
    }}
  ],
  "objects": [
    {
      "name": "Shop", "tag": "Shop", "layer": 5,
      "position": {"x": 1, "y": 2, "z": 3}, "rotation": {"y": 90}, "scale": {"x": 2, "y": 2, "z": 2},
      "components": [
        {"type": "SceneShop", "fields": {
          "capacity": 7, "speed": 4.63, "open": true, "title": "Fuel shop",
          "offset": {"x": 1, "y": -1}, "entrance": {"x": 0.5, "y": 0, "z": -2},
          "bounds": {"x": 1, "y": 2, "z": 3, "w": 4},
          "tint": {"r": 1, "g": 0.5, "b": 0, "a": 0.25},
          "demand": {"keys": [{"time": 0, "value": 1}, {"time": 10, "value": 3, "inTangent": 0.2}]},
          "prices": [5, 10, 20],
          "slots": [{"product": "barrel", "weights": [1.5, 2]}, {"product": "fuel"}],
          "exit": {"object": "Shop/Exit"},
          "gate": {"object": "Yard/Gate"},
          "counter": {"object": "Yard", "component": "SceneCounter", "index": 1},
          "seller": {"object": "Yard"},
          "spawn": {"template": "Templates/Driller"},
          "spawnCounter": {"template": "Driller", "component": "Tests.SceneCounter"},
          "product": {"asset": "Barrel"},
          "self": {"object": "Shop", "component": "SceneShop"},
          "secret": 99
        }},
        {"type": "HookSpy", "fields": {"label": "shop"}}
      ],
      "children": [{"name": "Exit", "active": false}]
    },
    {
      "name": "Yard",
      "components": [
        {"type": "SceneCounter", "fields": {"count": 1}},
        {"type": "SceneCounter", "enabled": false, "fields": {"count": 2}},
        {"type": "HookSpy", "fields": {"label": "yard"}}
      ],
      "children": [{"name": "Gate"}]
    }
  ]
})";

class SceneFile : public ::testing::Test {
protected:
    void SetUp() override { RegisterSceneTypes(); }

    // Must be declared before `world`: members are initialised in declaration order, and the
    // reference is taken from this object.
    TestWorld test;
    World& world = test.GetWorld();
};

// Follows each authored value from kGoodScene to the live component, then each reference to the
// exact object it should reach. References are compared by address, so an equal-looking duplicate
// or a leftover dormant object would fail.
TEST_F(SceneFile, ASceneIsBuiltWithEveryFieldKindAndItsReferencesPointAtTheLiveCopies) {
    const SceneFileResult result = LoadSceneText(kGoodScene, "good.json", world);
    ASSERT_TRUE(result.ok) << (result.problems.empty() ? ""
                                                       : FormatSceneFileProblem(result.problems.front()));
    // An ASSERT, because the lines below index `roots` and would read past its end if a root were
    // missing.
    ASSERT_EQ(result.roots.size(), 2u);
    ASSERT_EQ(world.Roots().size(), 2u) << "only the live copies are in the world";
    GameObject* shop = result.roots[0];
    GameObject* yard = result.roots[1];
    EXPECT_EQ(world.Find("Shop"), shop);
    EXPECT_EQ(shop->Tag(), "Shop");
    EXPECT_EQ(shop->Layer(), 5);
    EXPECT_EQ(shop->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // Read back as Euler angles, so it is compared with a small tolerance instead of exactly.
    EXPECT_NEAR(shop->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(shop->GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_FALSE(shop->FindChild("Exit")->ActiveSelf());

    auto* shopComponent = shop->GetComponent<SceneShop>();
    ASSERT_NE(shopComponent, nullptr);
    EXPECT_EQ(shopComponent->capacity, 7) << "inherited fields are authored too";
    // The decimal in the file must end as the same float the compiler makes of 4.63f, so no
    // tolerance is given.
    EXPECT_EQ(shopComponent->speed, 4.63f);
    EXPECT_TRUE(shopComponent->open);
    EXPECT_EQ(shopComponent->title, "Fuel shop");
    EXPECT_EQ(shopComponent->offset, glm::vec2(1, -1));
    EXPECT_EQ(shopComponent->entrance, glm::vec3(0.5f, 0, -2));
    EXPECT_EQ(shopComponent->bounds, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(shopComponent->tint, (Colour{1, 0.5f, 0, 0.25f}));
    // The first key names no tangents and gets 0 for both; the second gives only "inTangent", so
    // its values are time 10, value 3, 0.2 in and 0 out.
    EXPECT_EQ(shopComponent->demand, (Curve{{{0, 1, 0, 0}, {10, 3, 0.2f, 0}}}));
    EXPECT_EQ(shopComponent->prices, (std::vector<int>{5, 10, 20}));
    ASSERT_EQ(shopComponent->slots.size(), 2u);
    EXPECT_EQ(shopComponent->slots[0].weights, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(shopComponent->slots[1].product, "fuel");
    EXPECT_EQ(shopComponent->secret, 99) << "authored private fields are authored data";

    // The components come back in file order, which is what gives the index in a reference its
    // meaning: [0] has count 1 and [1] has count 2 and is disabled.
    const auto yardCounters = yard->GetComponents<SceneCounter>();
    ASSERT_EQ(yardCounters.size(), 2u);
    EXPECT_FALSE(yardCounters[1]->Enabled());
    // Exit is inactive, and a path must still find it.
    EXPECT_EQ(shopComponent->exit.Get(), shop->FindChild("Exit"));
    // The file names only the object "Yard/Gate"; since the field takes a Transform, the reference
    // must end at that object's transform.
    EXPECT_EQ(shopComponent->gate.Get(), &yard->FindChild("Gate")->GetTransform());
    // "index": 1 counts from zero among Yard's SceneCounters, so it picks the second one although
    // it is disabled.
    EXPECT_EQ(shopComponent->counter.Get(), yardCounters[1]);
    EXPECT_EQ(shopComponent->seller.Get(), yardCounters[0])
        << "interfaces take the first component that has it";
    EXPECT_EQ(shopComponent->self.Get(), shopComponent);

    GameObject* driller = world.Assets().FindTemplate("Templates/Driller");
    ASSERT_NE(driller, nullptr);
    // A template reference keeps pointing at the registered template itself, not at a copy placed
    // in the world.
    EXPECT_EQ(shopComponent->spawn.Get(), driller);
    // Reaches the same template by its short name and the component by its second registered name.
    EXPECT_EQ(shopComponent->spawnCounter.Get(), driller->GetComponent<SceneCounter>());
    auto* barrel = world.Assets().Load<SceneProduct>("Products/Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->price, 12);
    // The asset is listed before the templates in the file, so its reference to Driller also has
    // to wait until the templates are known.
    EXPECT_EQ(barrel->model.Get(), driller);
    EXPECT_EQ(shopComponent->product.Get(), barrel);

    // A template's references into its own tree follow each copy made of it.
    GameObject* drillerCopy = world.Instantiate(*driller);
    // "Driller/Drill" was written against the template, yet here it must give the copy's own
    // child. Had the reference stayed on the template, the addresses would differ.
    EXPECT_EQ(drillerCopy->GetComponent<SceneLink>()->target.Get(), drillerCopy->FindChild("Drill"));
    EXPECT_EQ(drillerCopy->GetComponent<SceneCounter>()->count, 4);
}

// Pins the order of hooks during a load, and that the first-enable step waits for a frame.
TEST_F(SceneFile, TheWholeSceneIsCreatedBeforeAnythingStartsAndStartsInTheNextFrame) {
    ASSERT_TRUE(LoadSceneText(kGoodScene, "good.json", world).ok);
    // The entire journal is compared, so an early "FirstEnable" entry would fail here too. Shop
    // comes before Yard because roots are created in file order, each one created and enabled
    // before the next.
    EXPECT_EQ(Journal().entries,
              (std::vector<std::string>{"shop.Create", "shop.Enable", "yard.Create", "yard.Enable"}));
    auto* shop = world.Find("Shop")->GetComponent<SceneShop>();
    // The value 2 is the count of Yard's second SceneCounter. Yard's own create hook runs after
    // Shop's, so its fields must have been filled in before any hook ran.
    EXPECT_EQ(shop->counterSeenAtCreate, 2) << "a later root was complete when the first one was created";
    EXPECT_TRUE(shop->counterLiveAtCreate);
    test.RunFrames(1);
    EXPECT_EQ(Journal().Of("FirstEnable"), (std::vector<std::string>{"shop", "yard"}));
}

// The document is valid and would build two roots, a template and an asset, so each empty result
// below shows that checking stopped before that.
TEST_F(SceneFile, CheckingAFileBuildsNothing) {
    const SceneFileResult result = ValidateSceneText(kGoodScene, "good.json");
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.roots.empty());
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(world.Assets().FindTemplate("Templates/Driller"), nullptr);
    EXPECT_TRUE(Journal().entries.empty());
}

// Loads the same file twice into one world. The paths of the second load are already taken, and
// that must count as reuse rather than as a conflict.
TEST_F(SceneFile, LoadingAgainReusesTheTemplatesAndAssetsAlreadyRegistered) {
    ASSERT_TRUE(LoadSceneText(kGoodScene, "good.json", world).ok);
    GameObject* driller = world.Assets().FindTemplate("Templates/Driller");
    SceneProduct* barrel = world.Assets().Load<SceneProduct>("Products/Barrel");
    // Unloading removes the scene's objects but not the registry's entries: the second load must
    // find the same template and asset addresses as the first.
    world.UnloadScene();
    const SceneFileResult again = LoadSceneText(kGoodScene, "good.json", world);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(world.Assets().FindTemplate("Templates/Driller"), driller);
    auto* shop = again.roots[0]->GetComponent<SceneShop>();
    EXPECT_EQ(shop->spawn.Get(), driller);
    EXPECT_EQ(shop->product.Get(), barrel);

    // Reuse has a limit: the path "Products/Barrel" already holds a SceneProduct, so defining it
    // as a SceneFuel is a problem. The object "Late" has nothing wrong with it and still must not
    // appear, because one problem refuses the whole file.
    const SceneFileResult clash = LoadSceneText(
        R"({"assets": [{"path": "Products/Barrel", "type": "SceneFuel"}], "objects": [{"name": "Late"}]})",
        "clash.json", world);
    ASSERT_FALSE(clash.ok);
    EXPECT_EQ(clash.problems[0].jsonPath, "/assets/0/type");
    EXPECT_EQ(world.Find("Late"), nullptr);
}

// Loading the good scene first fills the world's registry; the second text names a template and an
// asset that it does not define itself.
TEST_F(SceneFile, NamesOutsideTheFileAreLookedUpInTheRegistryGiven) {
    ASSERT_TRUE(LoadSceneText(kGoodScene, "good.json", world).ok);
    const char* user = R"({"objects": [{"name": "Depot", "components": [{"type": "SceneShop", "fields": {
        "spawn": {"template": "Driller"}, "product": {"asset": "Products/Barrel"}}}]}]})";
    EXPECT_TRUE(ValidateSceneText(user, "depot.json", &world.Assets()).ok);
    // The same text without a registry. Both lookups must be reported, which shows that the first
    // failed one does not end the check.
    const SceneFileResult alone = ValidateSceneText(user, "depot.json");
    ASSERT_EQ(alone.problems.size(), 2u);
    EXPECT_NE(alone.problems[0].message.find("no template has the path or name 'Driller' in this file"),
              std::string::npos);
    EXPECT_EQ(alone.problems[1].jsonPath, "/objects/0/components/0/fields/product");
}

// After the first load the short names "Driller" and "Barrel" each match a registry entry. The
// second file defines its own under "Mine/", so the names now have two candidates, and the file's
// own must win without being called ambiguous.
TEST_F(SceneFile, AFileNamesItsOwnDefinitionsBeforeTheRegistrysOfTheSameName) {
    ASSERT_TRUE(LoadSceneText(kGoodScene, "good.json", world).ok);
    const char* own = R"({
      "assets": [{"path": "Mine/Barrel", "type": "SceneProduct", "name": "Barrel", "fields": {"price": 3}}],
      "templates": [{"path": "Mine/Driller", "object": {"name": "Driller"}}],
      "objects": [{"name": "Depot", "components": [{"type": "SceneShop", "fields": {
        "spawn": {"template": "Driller"}, "product": {"asset": "Barrel"}}}]}]})";
    const SceneFileResult loaded = LoadSceneText(own, "own.json", world);
    ASSERT_TRUE(loaded.ok) << (loaded.problems.empty() ? "" : loaded.problems[0].message);
    auto* shop = loaded.roots[0]->GetComponent<SceneShop>();
    // Compared with the entry at the full path, since both templates are called "Driller" and a
    // name could not tell them apart.
    EXPECT_EQ(shop->spawn.Get(), world.Assets().FindTemplate("Mine/Driller"));
    EXPECT_EQ(shop->product.Get(), world.Assets().Load<SceneProduct>("Mine/Barrel"));
}

// One row of the table of refused scenes. `path` and `message` are matched as parts of the
// reported text, so a row can give just the piece that matters; `what` labels a failure in the
// test output.
struct BadScene {
    const char* what;
    std::string text;
    const char* path;     // a problem's JSON path must contain this
    const char* message;  // and its message this
};

// A scene of one object with a SceneShop whose fields are given.
std::string ShopFields(std::string_view fields) {
    // `fields` must be a complete JSON object with its braces. The result puts it at
    // "/objects/0/components/0/fields", the prefix the table's expected paths rely on.
    return std::string(R"({"objects": [{"name": "Shop", "components": [{"type": "SceneShop", "fields": )") +
           std::string(fields) + "}]}]}";
}

// Objects each the only child of the one before, `generations` deep.
std::string DeepScene(int generations) {
    // Each generation opens one object and one array, on top of two levels for the document and
    // its "objects" list, so the depth is 2 + 2 * generations. DeepScene(130) reaches 262 levels,
    // past kMaxSceneDepth (256), while 127 generations would come to exactly 256.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < generations; ++i)
        text += R"({"name": "Pipe", "children": [)";
    for (int i = 0; i < generations; ++i)
        text += "]}";
    return text + "]}";
}

// Each file also defines a template first, so that a half-built load would show in the registry.
std::string WithTemplate(const std::string& text) {
    // Inserts text without parsing, because some inputs are not valid JSON. The search depends on
    // the exact spelling and spacing of the "templates" member as the table writes it.
    std::string file(text);
    const std::string spare = R"({"path": "Templates/Spare", "object": {"name": "Spare"}})";
    const size_t list = file.find(R"("templates": [)");
    // The spare goes in front, which moves the file's own first template to index 1; that is why
    // the table expects paths such as "/templates/1/path". The comma added after it requires the
    // list to hold at least one entry already.
    if (list != std::string::npos) {
        const size_t open = file.find('[', list);
        return file.substr(0, open + 1) + spare + "," + file.substr(open + 1);
    }
    // Without a list of its own, the file gets one as its first member. Being at the front, it
    // comes before the place where the truncated input breaks off. The document must have another
    // member to follow the added comma.
    const size_t open = file.find('{');
    return file.substr(0, open + 1) + R"("templates": [)" + spare + "]," + file.substr(open + 1);
}

TEST_F(SceneFile, AMalformedFileIsRefusedWithTheJsonPathAndCreatesNothing) {
    // The rows go roughly from text and structure to components, fields, references, assets and
    // templates. Some come in pairs that fail at different stages: 1e999 does not fit a double and
    // fails as a number, while 1e39 fits a double but exceeds the largest float, about 3.4e38. The
    // row naming two things uses "Spare", which WithTemplate defines, so both names exist and the
    // fault is purely that there are two. Rows with "templates" of their own count from index 1.
    const std::vector<BadScene> cases = {
        {"truncated text", R"({"objects": [{"name": "Shop", "components": [)", "/objects/0/components/0",
         "not valid JSON"},
        {"a member given twice", R"({"objects": [{"name": "Shop", "name": "Depot"}]})", "/objects/0/name",
         "written twice"},
        {"unknown top-level member", R"({"object": []})", "/object", "did you mean 'objects'"},
        {"unknown object member", R"({"objects": [{"name": "Shop", "postion": {"x": 1}}]})",
         "/objects/0/postion", "did you mean 'position'"},
        {"objects not a list", R"({"objects": {"name": "Shop"}})", "/objects", "expected an array"},
        {"object without a name", R"({"objects": [{"tag": "Shop"}]})", "/objects/0", "missing member 'name'"},
        {"name with a slash", R"({"objects": [{"name": "Shop/Front"}]})", "/objects/0/name", "'/' separates"},
        {"children not a list", R"({"objects": [{"name": "Shop", "children": {"name": "Exit"}}]})",
         "/objects/0/children", "expected an array of objects"},
        {"layer out of range", R"({"objects": [{"name": "Shop", "layer": 40}]})", "/objects/0/layer",
         "expected a layer from 0 to 31, got 40"},
        {"rotation given as text", R"({"objects": [{"name": "Shop", "rotation": {"y": "90"}}]})",
         "/objects/0/rotation/y", "expected a number, got a string"},
        {"unsupported version", R"({"version": 2, "objects": []})", "/version", "got 2"},
        {"unknown component class",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneShpo"}]}]})",
         "/objects/0/components/0/type", "no component class named 'SceneShpo'"},
        {"asset class as a component",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneProduct"}]}]})",
         "/objects/0/components/0/type", "not a component class"},
        {"enabled as text",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneCounter", "enabled": "yes"}]}]})",
         "/objects/0/components/0/enabled", "expected true or false"},
        {"unknown field", ShopFields(R"({"capactiy": 3})"), "/objects/0/components/0/fields/capactiy",
         "SceneShop has no field named 'capactiy'"},
        {"field of the wrong kind", ShopFields(R"({"capacity": "3"})"),
         "/objects/0/components/0/fields/capacity", "expected an integer, got a string"},
        {"number too large for a double", ShopFields(R"({"speed": 1e999})"),
         "/objects/0/components/0/fields/speed", "number overflow"},
        {"number too large for a float", ShopFields(R"({"speed": 1e39})"),
         "/objects/0/components/0/fields/speed", "float range"},
        {"list element of the wrong kind",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneShop",
             "fields": {"slots": [{"product": "a"}, {"weights": [1, null]}]}}]}]})",
         "/objects/0/components/0/fields/slots/1/weights/1", "expected a number, got null"},
        {"path to a missing child",
         R"({"objects": [{"name": "Shop", "children": [{"name": "Exit"}],
             "components": [{"type": "SceneShop", "fields": {"exit": {"object": "Shop/Exti"}}}]}]})",
         "/objects/0/components/0/fields/exit", "'Shop' has no child named 'Exti'"},
        {"path through twins",
         R"({"objects": [{"name": "Shop", "children": [{"name": "Exit"}, {"name": "Exit"}],
             "components": [{"type": "SceneShop", "fields": {"exit": {"object": "Shop/Exit"}}}]}]})",
         "/objects/0/components/0/fields/exit", "ambiguous: 'Shop' has 2 children named 'Exit'"},
        {"missing root", ShopFields(R"({"exit": {"object": "Yard"}})"), "/objects/0/components/0/fields/exit",
         "no root object named 'Yard'"},
        {"object without the component", ShopFields(R"({"counter": {"object": "Shop"}})"),
         "/objects/0/components/0/fields/counter", "'Shop' has no component of class SceneCounter"},
        {"component index past the last",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneCounter"},
             {"type": "SceneShop", "fields": {"counter": {"object": "Shop", "index": 1}}}]}]})",
         "/objects/0/components/1/fields/counter", "has 1 component of class SceneCounter; index 1"},
        {"component of another class",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneLink"},
             {"type": "SceneShop", "fields": {"counter": {"object": "Shop", "component": "SceneLink"}}}]}]})",
         "/objects/0/components/1/fields/counter",
         "a SceneLink cannot go in this field: it takes a SceneCounter"},
        {"unknown template", ShopFields(R"({"spawn": {"template": "Rig"}})"),
         "/objects/0/components/0/fields/spawn", "no template has the path or name 'Rig'"},
        {"unknown asset", ShopFields(R"({"product": {"asset": "Oil"}})"),
         "/objects/0/components/0/fields/product", "no asset has the path or name 'Oil'"},
        {"asset of another class",
         R"({"assets": [{"path": "Fuel/Diesel", "type": "SceneFuel"}],
             "objects": [{"name": "Shop", "components": [{"type": "SceneShop",
               "fields": {"product": {"asset": "Diesel"}}}]}]})",
         "/objects/0/components/0/fields/product",
         "asset 'Diesel' is a SceneFuel, but this field takes a SceneProduct"},
        {"object where an asset belongs", ShopFields(R"({"product": {"object": "Shop"}})"),
         "/objects/0/components/0/fields/product", "takes an asset of class SceneProduct"},
        {"a reference naming two things",
         R"({"objects": [{"name": "Shop", "components": [{"type": "SceneShop",
             "fields": {"exit": {"object": "Shop", "template": "Spare"}}}]}]})",
         "/objects/0/components/0/fields/exit", "exactly one of object, template or asset"},
        {"a misspelt reference member", ShopFields(R"({"exit": {"objekt": "Shop"}})"),
         "/objects/0/components/0/fields/exit/objekt", "unknown member 'objekt' of a reference"},
        {"a misspelt curve member", ShopFields(R"({"demand": {"kyes": [{"time": 0, "value": 1}]}})"),
         "/objects/0/components/0/fields/demand/kyes", "unknown member 'kyes' (expected keys)"},
        {"a misspelt curve key member", ShopFields(R"({"demand": {"keys": [{"time": 0, "valeu": 1}]}})"),
         "/objects/0/components/0/fields/demand/keys/0/valeu", "unknown member 'valeu'"},
        {"a bare string as a reference", ShopFields(R"({"exit": "Shop"})"),
         "/objects/0/components/0/fields/exit", "expected a reference"},
        {"an asset naming an object",
         R"({"assets": [{"path": "Products/Barrel", "type": "SceneProduct",
               "fields": {"model": {"object": "Shop"}}}],
             "objects": [{"name": "Shop"}]})",
         "/assets/0/fields/model", "an asset cannot refer to objects by path"},
        {"a template naming a scene object",
         R"({"templates": [{"path": "Templates/Rig", "object": {"name": "Rig",
               "components": [{"type": "SceneLink", "fields": {"target": {"object": "Shop"}}}]}}],
             "objects": [{"name": "Shop"}]})",
         "/templates/1/object/components/0/fields/target",
         "paths in template 'Templates/Rig' start at its root 'Rig'"},
        {"two templates at one path",
         R"({"templates": [{"path": "Templates/Spare", "object": {"name": "Other"}}]})", "/templates/1/path",
         "already has the path 'Templates/Spare'"},
        {"a template path with an empty segment",
         R"({"templates": [{"path": "Templates//Rig", "object": {"name": "Rig"}}]})", "/templates/1/path",
         "expected a path such as"},
        {"nesting past the limit", DeepScene(130), "/objects/0/children/0/children/0",
         "nested deeper than 256 levels"},
        {"unknown asset class", R"({"assets": [{"path": "Products/Oil", "type": "SceneOil"}]})",
         "/assets/0/type", "no class named 'SceneOil'"},
    };
    // All rows share one world, so anything left behind by one row would also show up in the
    // checks of the rows after it.
    for (const BadScene& bad : cases) {
        SCOPED_TRACE(bad.what);
        const std::string text = WithTemplate(bad.text);
        const SceneFileResult result = LoadSceneText(text, "bad.json", world);
        EXPECT_FALSE(result.ok);
        // One matching problem is enough: a row may report others besides, but file, path and
        // message must agree within the same problem.
        const bool named =
            std::any_of(result.problems.begin(), result.problems.end(), [&](const SceneFileProblem& p) {
                return p.file == "bad.json" && p.jsonPath.find(bad.path) != std::string::npos &&
                       p.message.find(bad.message) != std::string::npos;
            });
        EXPECT_TRUE(named) << (result.problems.empty() ? "no problems"
                                                       : FormatSceneFileProblem(result.problems[0]))
                           << "\n"
                           << text;
        EXPECT_TRUE(world.Roots().empty());
        EXPECT_TRUE(world.AllComponents().empty());
        // The spare template is valid in itself, so finding it here would mean that definitions
        // were registered before the whole file had been accepted.
        EXPECT_EQ(world.Assets().FindTemplate("Templates/Spare"), nullptr);
    }
    EXPECT_TRUE(Journal().entries.empty());
}

// Puts mistakes in an asset, a template, an object and its components at once, to show that
// staging carries on past each one instead of stopping at the first.
TEST_F(SceneFile, EveryProblemOfAFileIsListed) {
    const char* text = R"({
      "assets": [{"path": "Products/Barrel", "type": "SceneProduct", "fields": {"price": "cheap"}}],
      "templates": [{"path": "Templates/Rig", "object": {"name": "Rig", "scale": {"x": 1, "q": 2}}}],
      "objects": [
        {"name": "Shop", "active": 1, "components": [
          {"type": "SceneShop",
           "fields": {"capacity": 2.5, "exit": {"object": "Nowhere"}, "tint": {"r": "red"}}},
          {"type": "Missing"}
        ]}
      ]
    })";
    // Exactly one path per mistake. The comparison is for equality, so a follow-on complaint
    // caused by an earlier problem would fail the test as much as a missing one.
    const std::vector<std::string> expected = {
        "/assets/0/fields/price",
        "/templates/0/object/scale/q",
        "/objects/0/active",
        "/objects/0/components/0/fields/capacity",
        "/objects/0/components/0/fields/exit",
        "/objects/0/components/0/fields/tint/r",
        "/objects/0/components/1/type",
    };
    // Both results are made before the loop body runs. The check has no registry and the load uses
    // the world's, which holds none of these names, so the two lists must agree.
    for (const SceneFileResult& result :
         {ValidateSceneText(text, "many.json"), LoadSceneText(text, "many.json", world)}) {
        std::vector<std::string> paths;
        for (const SceneFileProblem& problem : result.problems)
            paths.push_back(problem.jsonPath);
        // Both sides are sorted because the test promises which problems are reported, not the
        // order in which they are found.
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(paths, sorted);
        EXPECT_FALSE(result.ok);
    }
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(world.Assets().FindTemplate("Templates/Rig"), nullptr);
    // The load must leave no asset behind either, not even with the bad price at its default.
    EXPECT_EQ(world.Assets().Load<SceneProduct>("Products/Barrel"), nullptr);
}

// Covers registering a folder and then loading its scenes by name, including one that cannot be
// built.
TEST_F(SceneFile, AFolderOfFilesBecomesScenesByFileStem) {
    testing::TempDir folder;
    testing::WriteBytes(folder / "sandbox.json", kGoodScene);
    testing::WriteBytes(folder / "broken.json", R"({"objects": [{"name": "Shop", "layer": -1}]})");
    testing::WriteBytes(folder / "notes.txt", "not a scene");
    // "broken" is registered although its layer is invalid, since registering reads no file. It
    // comes first by sorting, though it was written second, and notes.txt is skipped for its
    // extension.
    EXPECT_EQ(RegisterSceneFolder(world.Scenes(), folder.Path()),
              (std::vector<std::string>{"broken", "sandbox"}));

    EXPECT_TRUE(world.Scenes().Load("sandbox"));
    EXPECT_NE(world.Find("Yard/Gate"), nullptr);
    // Loaded while sandbox is live, so this also shows what a failed load does to the scene before
    // it: the world ends up empty, not back at the old scene.
    EXPECT_FALSE(world.Scenes().Load("broken"));
    EXPECT_TRUE(world.Roots().empty()) << "the old scene is gone and nothing of the broken one was built";
    EXPECT_TRUE(test.LogContains("[SCENE]"));
    // The logged file name is the path the folder listing gave, so the text is matched from
    // "broken.json" onwards.
    EXPECT_TRUE(test.LogContains("broken.json: /objects/0/layer: expected a layer from 0 to 31, got -1"));
    EXPECT_TRUE(RegisterSceneFolder(world.Scenes(), folder.Path() / "absent").empty());
}

TEST_F(SceneFile, AMissingFileIsAProblemNotACrash) {
    testing::TempDir folder;
    const SceneFileResult result = LoadSceneFile(folder.Path() / "absent.json", world);
    ASSERT_EQ(result.problems.size(), 1u);
    // The problem holds the path as it was passed in, temporary folder included, so only its last
    // part is looked for.
    EXPECT_NE(result.problems[0].file.find("absent.json"), std::string::npos);
    EXPECT_EQ(result.problems[0].message, "no such file");
    // The path exists here but is a directory, which must come back as a failed result just like a
    // missing file.
    EXPECT_FALSE(ValidateSceneFile(folder.Path()).ok) << "a folder is not a scene file";
}

// The program checks the scene before it opens the store and builds it after; both use what was read.
TEST_F(SceneFile, ADocumentReadOnceIsCheckedAndBuiltFromWhatWasRead) {
    testing::TempDir folder;
    testing::WriteBytes(folder / "yard.json", kGoodScene);
    const SceneDocument document = SceneDocument::Read(folder / "yard.json");
    // Replaces the file with broken text after it was read. If checking or loading went back to
    // the disk, the expectations below would fail.
    testing::WriteBytes(folder / "yard.json", "{ not a scene");
    EXPECT_TRUE(ValidateSceneDocument(document).ok);
    EXPECT_TRUE(world.Roots().empty());
    ASSERT_TRUE(LoadSceneDocument(document, world).ok);
    EXPECT_NE(world.Find("Yard/Gate"), nullptr);

    // The two ways a document can hold a failure: yard.json is now readable but does not parse,
    // and absent.json cannot be read at all.
    for (const SceneDocument& bad :
         {SceneDocument::Read(folder / "yard.json"), SceneDocument::Read(folder / "absent.json")}) {
        SCOPED_TRACE(bad.FileName());
        const SceneFileResult checked = ValidateSceneDocument(bad);
        // Uses the same document a second time, to show that checking does not use up the stored
        // failure.
        const SceneFileResult loaded = LoadSceneDocument(bad, world);
        ASSERT_EQ(checked.problems.size(), 1u);
        ASSERT_EQ(loaded.problems.size(), 1u);
        // The formatted texts are compared, which covers file, JSON path and message at once.
        EXPECT_EQ(FormatSceneFileProblem(checked.problems[0]), FormatSceneFileProblem(loaded.problems[0]));
        EXPECT_FALSE(loaded.ok);
    }
}

}  // namespace
}  // namespace platform
