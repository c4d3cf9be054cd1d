/*
 * Tests the rules that component classes declare at registration about how a scene file may use
 * them. Component classes with no behaviour of their own are registered with such rules, and
 * tables of small JSON scenes list the problems and warnings each scene must give. Each case is
 * both validated and loaded into a fresh world, and the two results must agree on text, order and
 * outcome. Registration comes first in each test, because type lookups and the type names in the
 * JSON depend on it; the tests share the registered types, so repeating it must change nothing.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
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
// Registered with RuleSite as its base, so a pad below one of these meets a rule that asks for a
// RuleSite.
class RuleBigSite : public RuleSite {};
class RulePad : public Component {};
// States no rule itself. It takes the pad's rule through its base, and the message then names
// RuleGaugePad, not RulePad.
class RuleGaugePad : public RulePad {};
class ItemLayout : public Component {};
class RowItemLayout : public ItemLayout {};
class RuleStack : public Component {};
class RuleSpawner : public Component {
public:
    // Counts as unset both when the file leaves it out and when it gives null. A reference to a
    // template or to a scene object satisfies the rule.
    Ref<GameObject> spawn;
};
// States the same rule on the inherited field as its base does, to show that a duplicate is
// dropped and not reported twice.
class RuleTimedSpawner : public RuleSpawner {};
class RuleRoot : public Component {
public:
    // For a list, being set means that at least one entry is not null: [null, Thing] passes, while
    // [null, null] and [] are refused.
    std::vector<Ref<RuleSite>> sites;
};
class RuleGauge : public Component {
public:
    // Null entries do not count towards the minimum length: [Thing, null, Thing] counts as 2 and
    // passes, [null, Thing] counts as 1 and is refused.
    std::vector<Ref<GameObject>> stages;
    // Plain numbers have no null, so here the minimum applies to the length of the list.
    std::vector<int> widths;
};
class RuleDial : public Component {};
class RuleBoard : public Component {
public:
    // References to objects, so the required RuleDial is looked for on the object that each entry
    // names.
    std::vector<Ref<GameObject>> dials;
    // References to components, so the required RuleDial is looked for on the object that carries
    // the referenced RuleSite.
    std::vector<Ref<RuleSite>> sites;
};
class RuleSlip : public Component {
public:
    // A number and not a reference, so a rule that asks for it to be set cannot apply, even when
    // the file gives it a value such as 2.
    int count = 0;
};
// Rules a file may break on purpose, and rules over the whole file.
class RuleToggle : public Component {
public:
    // Starts true, so a file that leaves the field out meets the rule and only an explicit false
    // gives the warning.
    bool kept = true;
};
class RuleHolder : public Component {
public:
    // May name the holder's own object or one at any depth below it. Thing/A/B is accepted for a
    // holder on Thing; a separate root named Part is not.
    Ref<GameObject> part;
};
// Marks the limit within which RuleKeyed names must differ. A room nested in another starts a
// limit of its own.
class RuleRoom : public Component {};
class RuleKeyed : public Component {
public:
    // Decides whether the component takes part in the name comparison. It starts true, so a
    // component is compared unless its file says false.
    bool stored = true;
};
class RuleNamed : public Component {};
class RuleDepot : public Component {};
class RuleMill : public Component {};
// Its rule is a free function that reports what it was given, which makes the arguments of a
// custom check visible in the expected warnings.
class RuleProbe : public Component {};

// Says what it saw, so that the test knows the trees it was handed.
void ProbeCheck(const Component& component, const RuleScope& scope, std::vector<RuleFinding>& findings) {
    size_t objects = 0;
    // Counts the scene's objects even when the component sits in a template, so the template probe
    // and the scene probe both report 3: Quiet, A and Loud.
    ForEachObjectIn(scope.sceneRoots, [&](const GameObject&) { ++objects; });
    // A check that adds no finding counts as passed. The Quiet object covers this: it has a probe
    // but no expected warning.
    if (component.GetGameObject().Name() == "Quiet")
        return;
    // The lookup is tested before it is called, so a scope without one reads as finding nothing.
    // Calling an empty std::function would throw.
    const auto finds = [&scope](std::string_view path) {
        return scope.findTemplate && scope.findTemplate(path);
    };
    // An empty path puts the finding on the component itself. The text records the root count of
    // the component's own tree, 1 for the template and 2 for the scene. T/Missing is asked for as
    // well, so that a lookup that finds everything would change the text and fail the test.
    findings.push_back(
        {"",
         fmt::format("RuleProbe sees {} root(s) of its tree, {} scene object(s){}{}{}", scope.roots.size(),
                     objects, scope.inTemplate ? " from a template" : "",
                     finds("T/Probe") ? ", finds T/Probe" : "", finds("T/Missing") ? " and T/Missing" : "")});
    // A path that is not empty is appended to the component's path, giving for example
    // /objects/1/components/0/fields/nothing. The field need not exist.
    findings.push_back({"fields/nothing", "RuleProbe points below itself"});
}
class RuleLimit : public Component {
public:
    int count = 0;
};

// Gives each class its fields and rules. A rule stated without a severity refuses the file when it
// is broken, as the expected problems show; the others name theirs. A change here must be matched
// in the expected messages below, which quote class and field names and minimum counts.
void RegisterRuleTypes() {
    Register<RuleSite>("RuleSite");
    Register<RuleBigSite>("RuleBigSite").Base<RuleSite>();
    Register<RulePad>("RulePad").RequiresInParent<RuleSite>();
    Register<RuleGaugePad>("RuleGaugePad").Base<RulePad>();
    Register<ItemLayout>("ItemLayout");
    Register<RowItemLayout>("RowItemLayout").Base<ItemLayout>();
    Register<RuleStack>("RuleStack").RequiresOnObject<ItemLayout>();
    // The rule names the field before the field is registered. It still has to work, so a rule's
    // field name is not settled at the moment the rule is stated.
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
    // With a type given, a rule on a list asks for that component on the object of each entry as
    // well as for a minimum number of entries. An entry that fails is reported by its index, such
    // as fields/dials/1.
    Register<RuleBoard>("RuleBoard")
        .Field("dials", &RuleBoard::dials)
        .Field("sites", &RuleBoard::sites)
        .RequiresEntries<RuleDial>("dials", 2)
        .RequiresEntries<RuleDial>("sites", 1);
    Register<RuleToggle>("RuleToggle")
        .Field("kept", &RuleToggle::kept)
        .RequiresTrue("kept", RuleSeverity::Warning);
    Register<RuleHolder>("RuleHolder")
        .Field("part", &RuleHolder::part)
        .RequiresBelow("part", RuleSeverity::Warning);
    Register<RuleRoom>("RuleRoom");
    // The first argument is the word the message uses for the enclosing RuleRoom, and the last
    // names the flag that can take a component out of the comparison. The nearest room above
    // counts.
    Register<RuleKeyed>("RuleKeyed")
        .Field("stored", &RuleKeyed::stored)
        .RequiresUniqueNameWithin<RuleRoom>("room", RuleSeverity::Refusal, "stored");
    // Compares names over the whole file, templates included, without regard to rooms.
    Register<RuleNamed>("RuleNamed").RequiresUniqueName(RuleSeverity::Refusal);
    // The flag says how close the owner must be: with false a RuleDepot on the tagged object or on
    // an ancestor will do, with true the owner must be on the tagged object itself. The rule is
    // checked at the tag, so it also applies to objects that carry no component.
    Register<RuleDepot>("RuleDepot").OwnsTag("Dock", false, RuleSeverity::Warning);
    Register<RuleMill>("RuleMill").OwnsTag("Mill", true, RuleSeverity::Refusal);
    Register<RuleProbe>("RuleProbe").RequiresCheck("what it is handed", ProbeCheck, RuleSeverity::Warning);
    // The function returns the problem as text, and an empty string means the rule is kept: a
    // count of 3 passes, a count of 4 gives the message. It reads the component after the file's
    // values are in place.
    Register<RuleLimit>("RuleLimit").Field("count", &RuleLimit::count).Requires([](const RuleLimit& limit) {
        return limit.count > 3 ? std::string("RuleLimit holds at most 3") : std::string();
    });
    // Both rules are wrong on purpose: count is no reference and missing is no field. Registration
    // accepts them, and the problem appears at the component once a file uses the class.
    Register<RuleSlip>("RuleSlip")
        .Field("count", &RuleSlip::count)
        .RequiresField("count")
        .RequiresField("missing");
}

TEST(ClassRules, AreInheritedRootFirstAndEachIsListedOnce) {
    RegisterRuleTypes();
    RegisterRuleTypes();  // registering again adds no rule
    const std::vector<const RequirementInfo*> timed = TypeOf<RuleTimedSpawner>().AllRequirements();
    // Stops the test on a wrong size, since the lines below index the first entry.
    ASSERT_EQ(timed.size(), 1u);
    // Compares addresses, not contents: the entry must be the base's own rule, which proves that
    // the subclass's restatement was the one left out.
    EXPECT_EQ(timed[0], &TypeOf<RuleSpawner>().requirements[0]) << "the base states it first";
    EXPECT_EQ(timed[0]->kind, RequirementKind::Field);
    EXPECT_EQ(timed[0]->field, "spawn");

    const std::vector<const RequirementInfo*> gauge = TypeOf<RuleGaugePad>().AllRequirements();
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0]->kind, RequirementKind::InParent);
    EXPECT_EQ(gauge[0]->required, &TypeOf<RuleSite>());
    // Separates a class's own rules from the full list: the pad's rule is found through the base
    // and is not copied into the subclass.
    EXPECT_TRUE(TypeOf<RuleGaugePad>().requirements.empty()) << "the subclass states nothing itself";
    EXPECT_TRUE(TypeOf<RuleBigSite>().AllRequirements().empty());
}

// One expected finding. The path walks the JSON from the top, with list positions counted from 0,
// so /objects/1/components/0 is the first component of the second root.
struct ExpectedProblem {
    std::string path;
    std::string message;
};

// One row of a table. The scene must be refused exactly when problems is not empty; warnings are
// compared too but have no say in that.
struct RuleCase {
    const char* what;
    std::string text;
    std::vector<ExpectedProblem> problems;       ///< in order; none when the file must load
    std::vector<ExpectedProblem> warnings = {};  ///< in order; they never keep the file from loading
};

// Turns findings into plain lines, so that a failed comparison prints readable text and covers
// path and message together.
std::vector<std::string> Formatted(const std::vector<SceneFileProblem>& found) {
    std::vector<std::string> lines;
    for (const SceneFileProblem& problem : found)
        lines.push_back(FormatSceneFileProblem(problem));
    return lines;
}

std::vector<std::string> Formatted(const std::vector<ExpectedProblem>& wanted) {
    std::vector<std::string> lines;
    // Builds the line that FormatSceneFileProblem gives for a real finding. The prefix must stay
    // the same as the file name that ExpectFindings passes in.
    for (const ExpectedProblem& problem : wanted)
        lines.push_back("rules.json: " + problem.path + ": " + problem.message);
    return lines;
}

// Checking and loading find the same; warnings never keep a file from loading, and a refused file builds
// nothing.
void ExpectFindings(const std::vector<RuleCase>& cases) {
    for (const RuleCase& rule : cases) {
        // Adds the row's description to a failure, because the checks below are on the same lines
        // for each row.
        SCOPED_TRACE(rule.what);
        // A new world for each row, so that the check for an empty world below cannot see objects
        // or templates from an earlier row.
        TestWorld test;
        World& world = test.GetWorld();
        const SceneFileResult checked = ValidateSceneText(rule.text, "rules.json");
        const SceneFileResult loaded = LoadSceneText(rule.text, "rules.json", world);
        // The same expectations apply to both results, so a rule enforced by only one of the two
        // paths fails here.
        for (const SceneFileResult* result : {&checked, &loaded}) {
            EXPECT_EQ(Formatted(result->problems), Formatted(rule.problems));
            EXPECT_EQ(Formatted(result->warnings), Formatted(rule.warnings));
            EXPECT_EQ(result->ok, rule.problems.empty());
        }
        // Only refused files are checked for what they built; for an accepted file the findings
        // and the outcome are all that is compared.
        if (!rule.problems.empty()) {
            EXPECT_TRUE(world.Roots().empty()) << "a refused file builds nothing";
            EXPECT_TRUE(world.Assets().TemplatesUnder({}).empty());
        }
    }
}

// One root object "Thing" with the given components and children.
std::string Thing(const std::string& components, const std::string& children = "[]") {
    // Both arguments are pasted in as they are and must be complete JSON arrays. Components end up
    // at /objects/0/components/N and children at /objects/0/children/N, which is what the expected
    // paths rely on.
    return R"({"objects": [{"name": "Thing", "components": )" + components + R"(, "children": )" + children +
           "}]}";
}

// Fits a plain RulePad in the scene. A subclass puts its own name first, and a pad in a template
// gets the template's path added at the end, so those rows spell out their text.
const char* kNoSite = "RulePad needs a RuleSite on its object or an ancestor";

// Places rows that meet a rule next to rows that just miss it. Rules about other components are
// reported at the component, and rules about a field at the field's path even when the file leaves
// the field out. A reference that cannot be resolved gives its own problem and must not also be
// reported as unset.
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
    ExpectFindings(cases);
}

// The clash is reported at the later component and names the earlier one. Here the Crate directly
// in the room comes first, and the Crate under Shelf, at
// /objects/0/children/1/children/0/components/0, carries the message.
const char* kRoomClash =
    "RuleKeyed on 'Crate' has the name of the RuleKeyed at /objects/0/children/0/components/0 within the "
    "same "
    "room 'Room': both would keep their stored values under one key; rename one";

// Rows here fill both lists, so each finding must also arrive at its own severity. For name
// clashes templates come before scene objects: the RuleNamed in T/A is the first holder of the
// name and the scene's Crate is the one refused. Two RuleKeyed on one object do not clash with
// each other, and neither do those outside any room.
TEST(SceneRequirements, WarningsNeverStopALoadAndFileWideRulesLookAcrossTrees) {
    RegisterRuleTypes();
    const std::vector<RuleCase> cases = {
        {"a flag left true", Thing(R"([{"type": "RuleToggle"}])"), {}, {}},
        {"a flag turned off is a warning and the file loads",
         Thing(R"([{"type": "RuleToggle", "fields": {"kept": false}}])"),
         {},
         {{"/objects/0/components/0/fields/kept", "RuleToggle needs 'kept' true"}}},
        {"a part below its holder",
         Thing(R"([{"type": "RuleHolder", "fields": {"part": {"object": "Thing/A/B"}}}])",
               R"([{"name": "A", "children": [{"name": "B"}]}])"),
         {},
         {}},
        {"a part beside its holder",
         R"({"objects": [{"name": "Thing", "components": [{"type": "RuleHolder", "fields": {"part": {"object": "Part"}}}]},
                         {"name": "Part"}]})",
         {},
         {{"/objects/0/components/0/fields/part",
           "RuleHolder needs 'part' to be its own object 'Thing' or one below it, not 'Part'"}}},
        {"one name twice in one room",
         R"({"objects": [{"name": "Room", "components": [{"type": "RuleRoom"}], "children": [
               {"name": "Crate", "components": [{"type": "RuleKeyed"}]},
               {"name": "Shelf", "children": [{"name": "Crate", "components": [{"type": "RuleKeyed"}]}]}]}]})",
         {{"/objects/0/children/1/children/0/components/0", kRoomClash}},
         {}},
        {"one name in two rooms, twice on one object, and once not stored",
         R"({"objects": [{"name": "Room", "components": [{"type": "RuleRoom"}], "children": [
               {"name": "Crate", "components": [{"type": "RuleKeyed"}, {"type": "RuleKeyed"}]},
               {"name": "Crate", "components": [{"type": "RuleKeyed", "fields": {"stored": false}}]},
               {"name": "Annex", "components": [{"type": "RuleRoom"}], "children": [
                 {"name": "Crate", "components": [{"type": "RuleKeyed"}]}]}]}]})",
         {},
         {}},
        {"templates outside any room are not compared, the whole file's names are",
         R"({"templates": [{"path": "T/A", "object": {"name": "Crate", "components": [{"type": "RuleKeyed"},
                             {"type": "RuleNamed"}]}},
                           {"path": "T/B", "object": {"name": "Crate", "components": [{"type": "RuleKeyed"}]}}],
             "objects": [{"name": "Yard", "children": [{"name": "Crate", "components": [{"type": "RuleNamed"}]}]}]})",
         {{"/objects/0/children/0/components/0",
           "RuleNamed on 'Crate' has the name of the RuleNamed at /templates/0/object/components/1 in this "
           "file: "
           "both would keep their stored values under one key; rename one"}},
         {}},
        {"tags with their owner above and on the object",
         R"({"objects": [{"name": "Depot", "components": [{"type": "RuleDepot"}], "children": [
               {"name": "Zone", "children": [{"name": "Pad", "tag": "Dock"}]}]},
             {"name": "Mill", "tag": "Mill", "components": [{"type": "RuleMill"}]}]})",
         {},
         {}},
        {"tags away from their owner, each at its own severity",
         R"({"templates": [{"path": "T/Dock", "object": {"name": "Dock", "tag": "Dock"}}],
             "objects": [{"name": "Mill", "components": [{"type": "RuleMill"}], "children": [
               {"name": "Wheel", "tag": "Mill"}]}]})",
         {{"/objects/0/children/0/tag", "an object tagged 'Mill' needs a RuleMill on the same object"}},
         {{"/templates/0/object/tag", "an object tagged 'Dock' needs a RuleDepot on it or an ancestor"}}},
        {"a class's own check sees its tree and the scene",
         R"({"templates": [{"path": "T/Probe", "object": {"name": "Probe", "components": [{"type": "RuleProbe"}]}}],
             "objects": [{"name": "Quiet", "components": [{"type": "RuleProbe"}], "children": [{"name": "A"}]},
                         {"name": "Loud", "components": [{"type": "RuleProbe"}]}]})",
         {},
         {{"/templates/0/object/components/0",
           "RuleProbe sees 1 root(s) of its tree, 3 scene object(s) from a template, finds T/Probe"},
          {"/templates/0/object/components/0/fields/nothing", "RuleProbe points below itself"},
          {"/objects/1/components/0",
           "RuleProbe sees 2 root(s) of its tree, 3 scene object(s), finds T/Probe"},
          {"/objects/1/components/0/fields/nothing", "RuleProbe points below itself"}}},
    };
    ExpectFindings(cases);
}

}  // namespace
}  // namespace platform
