#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// A pad pays the site it stands on; a stack lays out through the arranger beside it; a spawner and a root
// are useless without what their fields name. Subclasses stand for the game's specialised kinds.
class RuleSite : public Component {};
class RuleBigSite : public RuleSite {};
class RulePad : public Component {};
class RuleGaugePad : public RulePad {};
class ItemLayout : public Component {};
class RowItemLayout : public ItemLayout {};
class RuleStack : public Component {};
class RuleSpawner : public Component {
public:
    Ref<GameObject> spawn;
};
class RuleTimedSpawner : public RuleSpawner {};
class RuleRoot : public Component {
public:
    std::vector<Ref<RuleSite>> sites;
};
class RuleGauge : public Component {
public:
    std::vector<Ref<GameObject>> stages;
    std::vector<int> widths;
};
class RuleDial : public Component {};
class RuleBoard : public Component {
public:
    std::vector<Ref<GameObject>> dials;
    std::vector<Ref<RuleSite>> sites;
};
class RuleSlip : public Component {
public:
    int count = 0;
};
class RuleLimit : public Component {
public:
    int count = 0;
};

void RegisterRuleTypes() {
    Register<RuleSite>("RuleSite");
    Register<RuleBigSite>("RuleBigSite").Base<RuleSite>();
    Register<RulePad>("RulePad").RequiresInParent<RuleSite>();
    Register<RuleGaugePad>("RuleGaugePad").Base<RulePad>();
    Register<ItemLayout>("ItemLayout");
    Register<RowItemLayout>("RowItemLayout").Base<ItemLayout>();
    Register<RuleStack>("RuleStack").RequiresOnObject<ItemLayout>();
    Register<RuleSpawner>("RuleSpawner").RequiresField("spawn").Field("spawn", &RuleSpawner::spawn);
    // Restating the base's rule must not report the same problem twice.
    Register<RuleTimedSpawner>("RuleTimedSpawner").Base<RuleSpawner>().RequiresField("spawn");
    Register<RuleRoot>("RuleRoot").Field("sites", &RuleRoot::sites).RequiresField("sites");
    Register<RuleGauge>("RuleGauge")
        .Field("stages", &RuleGauge::stages)
        .Field("widths", &RuleGauge::widths)
        .RequiresEntries("stages", 2)
        .RequiresEntries("widths", 2);
    Register<RuleDial>("RuleDial");
    Register<RuleBoard>("RuleBoard")
        .Field("dials", &RuleBoard::dials)
        .Field("sites", &RuleBoard::sites)
        .RequiresEntries<RuleDial>("dials", 2)
        .RequiresEntries<RuleDial>("sites", 1);
    Register<RuleLimit>("RuleLimit").Field("count", &RuleLimit::count).Requires([](const RuleLimit& limit) {
        return limit.count > 3 ? std::string("RuleLimit holds at most 3") : std::string();
    });
    Register<RuleSlip>("RuleSlip")
        .Field("count", &RuleSlip::count)
        .RequiresField("count")
        .RequiresField("missing");
}

TEST(ClassRules, AreInheritedRootFirstAndEachIsListedOnce) {
    RegisterRuleTypes();
    RegisterRuleTypes();  // registering again adds no rule
    const std::vector<const RequirementInfo*> timed = TypeOf<RuleTimedSpawner>().AllRequirements();
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_EQ(timed[0], &TypeOf<RuleSpawner>().requirements[0]) << "the base states it first";
    EXPECT_EQ(timed[0]->kind, RequirementKind::Field);
    EXPECT_EQ(timed[0]->field, "spawn");

    const std::vector<const RequirementInfo*> gauge = TypeOf<RuleGaugePad>().AllRequirements();
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0]->kind, RequirementKind::InParent);
    EXPECT_EQ(gauge[0]->required, &TypeOf<RuleSite>());
    EXPECT_TRUE(TypeOf<RuleGaugePad>().requirements.empty()) << "the subclass states nothing itself";
    EXPECT_TRUE(TypeOf<RuleBigSite>().AllRequirements().empty());
}

struct ExpectedProblem {
    std::string path;
    std::string message;
};

struct RuleCase {
    const char* what;
    std::string text;
    std::vector<ExpectedProblem> problems;  ///< in order; none when the file must load
};

// One root object "Thing" with the given components and children.
std::string Thing(const std::string& components, const std::string& children = "[]") {
    return R"({"objects": [{"name": "Thing", "components": )" + components + R"(, "children": )" + children +
           "}]}";
}

const char* kNoSite = "RulePad needs a RuleSite on its object or an ancestor";

TEST(SceneRequirements, EachRuleIsMetOrRefusedAtTheComponentThatStatesIt) {
    RegisterRuleTypes();
    const std::vector<RuleCase> cases = {
        // A class's own rule reads the values the file gave.
        {"a rule kept", Thing(R"([{"type": "RuleLimit", "fields": {"count": 3}}])"), {}},
        {"a rule broken",
         Thing(R"([{"type": "RuleLimit", "fields": {"count": 4}}])"),
         {{"/objects/0/components/0", "RuleLimit holds at most 3"}}},
        // Somewhere above.
        {"a pad below its site's child",
         Thing(R"([{"type": "RuleSite"}])",
               R"([{"name": "Zone", "children": [{"name": "Pad", "components": [{"type": "RulePad"}]}]}])"),
         {}},
        {"a pad on its site's own object, listed first",
         Thing(R"([{"type": "RulePad"}, {"type": "RuleSite"}])"),
         {}},
        {"a pad below a subclass of the site",
         Thing(R"([{"type": "RuleBigSite"}])", R"([{"name": "Pad", "components": [{"type": "RulePad"}]}])"),
         {}},
        {"a pad below a site that is switched off",
         Thing(R"([{"type": "RuleSite", "enabled": false}])",
               R"([{"name": "Pad", "active": false, "components": [{"type": "RulePad"}]}])"),
         {}},
        {"a pad with no site", Thing(R"([{"type": "RulePad"}])"), {{"/objects/0/components/0", kNoSite}}},
        {"a pad whose site is only on a child",
         Thing(R"([{"type": "RulePad"}])", R"([{"name": "Site", "components": [{"type": "RuleSite"}]}])"),
         {{"/objects/0/components/0", kNoSite}}},
        {"a pad whose site is on another root",
         R"({"objects": [{"name": "Site", "components": [{"type": "RuleSite"}]},
                         {"name": "Pad", "components": [{"type": "RulePad"}]}]})",
         {{"/objects/1/components/0", kNoSite}}},
        {"a subclass of the pad by its site and below it",
         Thing(R"([{"type": "RuleSite"}, {"type": "RuleGaugePad"}])",
               R"([{"name": "Gauge", "components": [{"type": "RuleGaugePad"}]}])"),
         {}},
        {"a subclass of the pad with no site",
         Thing("[]", R"([{"name": "Lost", "components": [{"type": "RuleGaugePad"}]}])"),
         {{"/objects/0/children/0/components/0",
           "RuleGaugePad needs a RuleSite on its object or an ancestor"}}},

        // On the same object.
        {"a stack beside its layout", Thing(R"([{"type": "RuleStack"}, {"type": "ItemLayout"}])"), {}},
        {"a stack beside a subclass of the layout",
         Thing(R"([{"type": "RowItemLayout"}, {"type": "RuleStack"}])"),
         {}},
        {"a stack whose layout is on the parent",
         Thing(R"([{"type": "ItemLayout"}])",
               R"([{"name": "Stack", "components": [{"type": "RuleStack"}]}])"),
         {{"/objects/0/children/0/components/0", "RuleStack needs an ItemLayout on the same object"}}},
        {"every rule broken on one object is listed",
         Thing(R"([{"type": "RuleSpawner"}, {"type": "RuleStack"}, {"type": "RulePad"}])"),
         {{"/objects/0/components/0/fields/spawn", "RuleSpawner needs 'spawn' set"},
          {"/objects/0/components/1", "RuleStack needs an ItemLayout on the same object"},
          {"/objects/0/components/2", kNoSite}}},

        // Fields.
        {"a spawner naming a template",
         R"({"templates": [{"path": "Templates/Rig", "object": {"name": "Rig"}}],
             "objects": [{"name": "Thing", "components": [
               {"type": "RuleSpawner", "fields": {"spawn": {"template": "Rig"}}}]}]})",
         {}},
        {"a spawner naming an object",
         Thing(R"([{"type": "RuleSpawner", "fields": {"spawn": {"object": "Thing"}}}])"),
         {}},
        {"a spawner that leaves the field out",
         Thing(R"([{"type": "RuleSpawner", "fields": {}}])"),
         {{"/objects/0/components/0/fields/spawn", "RuleSpawner needs 'spawn' set"}}},
        {"a spawner that sets it to null",
         Thing(R"([{"type": "RuleSpawner", "fields": {"spawn": null}}])"),
         {{"/objects/0/components/0/fields/spawn", "RuleSpawner needs 'spawn' set"}}},
        {"a subclass restating the rule hears it once",
         Thing(R"([{"type": "RuleTimedSpawner"}])"),
         {{"/objects/0/components/0/fields/spawn", "RuleTimedSpawner needs 'spawn' set"}}},
        {"a reference that leads nowhere says only that",
         Thing(R"([{"type": "RuleSpawner", "fields": {"spawn": {"object": "Nowhere"}}}])"),
         {{"/objects/0/components/0/fields/spawn",
           "no object at 'Nowhere': the scene has no root object named 'Nowhere'"}}},
        {"a root with one site among nulls",
         Thing(
             R"([{"type": "RuleSite"}, {"type": "RuleRoot", "fields": {"sites": [null, {"object": "Thing"}]}}])"),
         {}},
        {"a root with only nulls",
         Thing(R"([{"type": "RuleRoot", "fields": {"sites": [null, null]}}])"),
         {{"/objects/0/components/0/fields/sites",
           "RuleRoot needs at least one entry in 'sites' that is not null"}}},
        {"a root with an empty list",
         Thing(R"([{"type": "RuleRoot", "fields": {"sites": []}}])"),
         {{"/objects/0/components/0/fields/sites",
           "RuleRoot needs at least one entry in 'sites' that is not null"}}},
        {"a rule naming no reference field",
         Thing(R"([{"type": "RuleSlip", "fields": {"count": 2}}])"),
         {{"/objects/0/components/0",
           "RuleSlip requires 'count' to be set, but has no reference field of that name"},
          {"/objects/0/components/0",
           "RuleSlip requires 'missing' to be set, but has no reference field of that name"}}},

        // Lists of a fixed length.
        {"a gauge with two stages and two widths",
         Thing(
             R"([{"type": "RuleGauge", "fields": {"stages": [{"object": "Thing"}, null, {"object": "Thing"}],
                   "widths": [1, 2]}}])"),
         {}},
        {"a gauge with one stage set and one width",
         Thing(
             R"([{"type": "RuleGauge", "fields": {"stages": [null, {"object": "Thing"}], "widths": [1]}}])"),
         {{"/objects/0/components/0/fields/stages",
           "RuleGauge needs at least 2 entries that are not null in 'stages', has 1"},
          {"/objects/0/components/0/fields/widths",
           "RuleGauge needs at least 2 entries in 'widths', has 1"}}},

        {"a board whose entries each carry a dial",
         Thing(R"([{"type": "RuleBoard", "fields": {"dials": [{"object": "Thing/A"}, {"object": "Thing/B"}],
                   "sites": [{"object": "Thing/A", "component": "RuleSite"}]}}])",
               R"([{"name": "A", "components": [{"type": "RuleDial"}, {"type": "RuleSite"}]},
                   {"name": "B", "components": [{"type": "RuleDial"}]}])"),
         {}},
        {"a board with an entry that carries no dial",
         Thing(R"([{"type": "RuleBoard", "fields": {"dials": [{"object": "Thing/A"}, {"object": "Thing/B"}],
                   "sites": [{"object": "Thing/B", "component": "RuleSite"}]}}])",
               R"([{"name": "A", "components": [{"type": "RuleDial"}]},
                   {"name": "B", "components": [{"type": "RuleSite"}]}])"),
         {{"/objects/0/components/0/fields/dials/1",
           "RuleBoard needs a RuleDial on the object of each entry of 'dials'"},
          {"/objects/0/components/0/fields/sites/0",
           "RuleBoard needs a RuleDial on the object of each entry of 'sites'"}}},

        // Templates stand alone: where their copies will go is not known when the file loads.
        {"a template pad below its own site",
         R"({"templates": [{"path": "Templates/Site", "object": {"name": "Site",
               "components": [{"type": "RuleSite"}],
               "children": [{"name": "Pad", "components": [{"type": "RulePad"}]}]}}]})",
         {}},
        {"a template pad meant to be spawned under a scene site",
         R"({"templates": [{"path": "Templates/Pad", "object": {"name": "Pad",
               "children": [{"name": "Plate", "components": [{"type": "RulePad"}]}]}}],
             "objects": [{"name": "Site", "components": [
               {"type": "RuleSite"}, {"type": "RuleSpawner", "fields": {"spawn": {"template": "Pad"}}}]}]})",
         {{"/templates/0/object/children/0/components/0",
           "RulePad needs a RuleSite on its object or an ancestor within template 'Templates/Pad'"}}},
        {"a template spawner without its field",
         R"({"templates": [{"path": "Templates/Rig", "object": {"name": "Rig",
               "components": [{"type": "RuleSpawner"}]}}]})",
         {{"/templates/0/object/components/0/fields/spawn", "RuleSpawner needs 'spawn' set"}}},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.what);
        TestWorld test;
        World& world = test.GetWorld();
        const SceneFileResult checked = ValidateSceneText(rule.text, "rules.json");
        const SceneFileResult loaded = LoadSceneText(rule.text, "rules.json", world);
        for (const SceneFileResult* result : {&checked, &loaded}) {
            std::vector<std::string> got;
            for (const SceneFileProblem& problem : result->problems)
                got.push_back(FormatSceneFileProblem(problem));
            std::vector<std::string> wanted;
            for (const ExpectedProblem& problem : rule.problems)
                wanted.push_back("rules.json: " + problem.path + ": " + problem.message);
            EXPECT_EQ(got, wanted);
            EXPECT_EQ(result->ok, rule.problems.empty());
        }
        if (!rule.problems.empty()) {
            EXPECT_TRUE(world.Roots().empty()) << "a refused file builds nothing";
            EXPECT_TRUE(world.Assets().TemplatesUnder({}).empty());
        }
    }
}

}  // namespace
}  // namespace platform
