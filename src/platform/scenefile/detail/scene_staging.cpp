/*
 * Turns a parsed JSON scene description into dormant assets, templates and objects, checks them,
 * and afterwards moves them into a world. Stage builds the structure first, queues field values in
 * mPending, resolves references once everything exists, and runs the classes' requirement rules
 * last. Findings collect with their JSON paths instead of stopping at the first, so later steps
 * have to cope with half-built entries. Scopes decide where object paths start: 0 is the scene,
 * higher numbers are templates, and -1 marks an asset. Commit follows a successful Stage and hands
 * the results over.
 */
#include "platform/scenefile/detail/scene_staging.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "platform/core/text.h"
#include "platform/json/field_json.h"
#include "platform/scene/resources/asset_registry.h"
#include "platform/scene/world.h"

namespace platform::detail {

namespace {

constexpr int kFormatVersion = 1;
// Valid layers therefore run from 0 to 31; FillObject refuses 32 and above as well as negative
// numbers.
constexpr int kLayerCount = 32;

// CheckMembers refuses a key that is not in the list it is given, and takes its spelling
// suggestions from the same list. A member that one of the staging methods learns to read has to
// be added here as well, or files that use it are refused.
const std::vector<std::string_view> kTopMembers = {"version", "assets", "templates", "objects"};
const std::vector<std::string_view> kAssetMembers = {"path", "type", "name", "fields"};
const std::vector<std::string_view> kTemplateMembers = {"path", "object"};
const std::vector<std::string_view> kObjectMembers = {
    "name", "tag", "active", "layer", "position", "rotation", "scale", "components", "children"};
const std::vector<std::string_view> kComponentMembers = {"type", "enabled", "fields"};
// ReadReference goes through this list itself: its problems belong in the vector it is handed,
// while CheckMembers writes to mProblems.
const std::vector<std::string_view> kReferenceMembers = {"object", "template", "asset", "component", "index"};

std::string Expected(std::string_view what, const Json& got) {
    return fmt::format("expected {}, got {}", what, DescribeJson(got));
}

// Edit distance, for "did you mean" on misspelt member names.
size_t Distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough. Before any letter of a is taken, reaching the first j
    // letters of b costs j insertions, so the row starts as 0, 1, 2 and so on.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value from one column to the left, which row[j - 1] no longer
        // holds once this pass has overwritten it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The cheapest of dropping a[i - 1], inserting b[j - 1], or keeping or replacing the
            // letter. Two swapped letters cost two edits: 'nmae' against 'name' replaces both
            // middle letters and gives 2.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "Templates/Driller" gives "Driller", and a path without a slash gives the whole path. The result
// is a view into the argument, so StageAssets copies it into a string for the default asset name.
std::string_view LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "Templates/Driller": names separated by single slashes, none empty.
bool IsRegistryPath(std::string_view path) {
    // A slash at either end would mean an empty first or last name, and "//" an empty one in the
    // middle, so these tests together rule out every empty segment. "Driller" alone passes.
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    return path.find("//") == std::string_view::npos;
}

std::string ClassName(const TypeInfo& type) {
    // GameObject and Transform are recognised by the address of their TypeInfo, so messages name
    // them properly whatever their name member holds. Other classes without a name get a neutral
    // phrase.
    if (&type == &TypeOf<GameObject>())
        return "GameObject";
    if (&type == &TypeOf<Transform>())
        return "Transform";
    return type.name.empty() ? std::string("the field's class") : type.name;
}

// "a Constructor", "an Interactor": rule messages name classes as authors would say them.
std::string WithArticle(const TypeInfo& type) {
    const std::string_view className = type.name.empty() ? std::string_view("unregistered class") : type.name;
    const bool vowel = !className.empty() &&
                       std::string_view("AEIOUaeiou").find(className.front()) != std::string_view::npos;
    return fmt::format("{} {}", vowel ? "an" : "a", className);
}

// Whether the object carries a component of the class or of a subclass, enabled or not.
bool Carries(const GameObject& object, const TypeInfo& wanted) {
    return std::any_of(object.Components().begin(), object.Components().end(),
                       [&](const auto& component) { return component->GetType().IsA(wanted); });
}

// Collects candidates for a lookup by name, where finding one object twice must not make the name
// ambiguous. Two file entries can lead to the same registry object, and FindTemplate and FindAsset
// treat more than one result as an error. Null candidates are ignored.
template <class T>
void AddDistinct(std::vector<T*>& found, T* candidate) {
    if (candidate && std::find(found.begin(), found.end(), candidate) == found.end())
        found.push_back(candidate);
}

}  // namespace

// Scope 0 has to exist before anything is staged, because StageObjects adds the scene's roots to
// it and templates take the numbers after it. The registry may be null; names are then looked up
// in the file alone.
SceneStaging::SceneStaging(const AssetRegistry* known) : mKnown(known) {
    mScopes.push_back(Scope{"the scene", {}, {}, false});
}

SceneStaging::~SceneStaging() = default;

// Records an error, which makes Stage return false. The methods below use it directly for faults
// of structure and for rules that do not fit their class, since neither depends on a rule's
// severity.
void SceneStaging::Problem(std::string path, std::string message) {
    mProblems.push_back({std::move(path), std::move(message)});
}

// Files a broken requirement under the severity its rule declares. A warning goes to mWarnings, so
// it neither fails Stage nor counts for HasProblemAt, which looks only at mProblems.
void SceneStaging::Report(const RequirementInfo& rule, std::string path, std::string message) {
    auto& list = rule.severity == RuleSeverity::Warning ? mWarnings : mProblems;
    list.push_back({std::move(path), std::move(message)});
}

// Null means the member is absent. A member written as JSON null comes back as a pointer to that
// null value, so callers still check its type. The pointer refers into the JSON itself and stays
// good only as long as that does.
const Json* SceneStaging::Member(const Json& object, std::string_view name) const {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Reports unknown keys without stopping, so the known members of the same object are still read.
// Each unknown key gets its own problem, placed at the path of that key.
void SceneStaging::CheckMembers(const Json& object, const std::vector<std::string_view>& allowed,
                                const std::string& path, std::string_view what) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end())
            continue;
        std::string_view closest;
        size_t best = 3;  // more than two edits away is not a typo of it
        for (std::string_view name : allowed) {
            const size_t distance = Distance(key, name);
            // The strict comparison keeps the first of equally close names. 'nam' is one edit from
            // 'name', so that is suggested; 'x' is three edits from 'tag', so that is not.
            if (distance < best) {
                best = distance;
                closest = name;
            }
        }
        std::string message = fmt::format("unknown member '{}' of {}", key, what);
        if (!closest.empty()) {
            message += fmt::format(": did you mean '{}'?", closest);
        } else {
            message += fmt::format(" (expected {})", Join(allowed));
        }
        Problem(JsonPathMember(path, key), std::move(message));
    }
}

// Reads the registry path that identifies an asset or template. On false the problem is already
// recorded, out is untouched, and callers drop the whole entry, because without a path it could be
// neither found nor registered.
bool SceneStaging::ReadPathMember(const Json& entry, const std::string& path, std::string& out) {
    const Json* value = Member(entry, "path");
    if (!value) {
        Problem(path, "missing member 'path' (where the registry keeps it, such as \"Templates/Driller\")");
        return false;
    }
    if (!value->is_string() || !IsRegistryPath(value->get_ref<const std::string&>())) {
        Problem(JsonPathMember(path, "path"), Expected("a path such as \"Templates/Driller\"", *value));
        return false;
    }
    out = value->get<std::string>();
    return true;
}

// Runs the whole check and returns true only when no error was recorded; warnings do not count.
// After the first shape test nothing returns early, so one run lists problems from all sections.
// The JSON must stay alive and unchanged throughout, since queued fields are held as pointers into
// it.
bool SceneStaging::Stage(const Json& file) {
    if (!file.is_object()) {
        Problem({}, Expected("an object with members version, assets, templates and objects", file));
        return false;
    }
    CheckMembers(file, kTopMembers, {}, "the file");
    // A missing version is accepted. A wrong one is reported, but staging goes on and may add more
    // problems.
    if (const Json* version = Member(file, "version")) {
        if (!version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
            Problem("/version",
                    Expected(fmt::format("{} (the version this build reads)", kFormatVersion), *version));
        }
    }
    // Returns null both for a missing section, which is allowed, and for one of the wrong type,
    // which has been reported by then. Either way the caller just skips it.
    const auto section = [&](const char* name) -> const Json* {
        const Json* list = Member(file, name);
        if (list && !list->is_array()) {
            Problem(JsonPathMember({}, name), Expected("an array", *list));
            return nullptr;
        }
        return list;
    };
    // Definitions first and objects after, all dormant: references may point at anything in the file.
    if (const Json* assets = section("assets"))
        StageAssets(*assets, "/assets");
    if (const Json* templates = section("templates"))
        StageTemplates(*templates, "/templates");
    if (const Json* objects = section("objects"))
        StageObjects(*objects, "/objects");
    // Field values last, now that every object a reference can name exists.
    ReadPendingFields();
    // What classes ask of where they are put and of their fields, now that both are known.
    CheckRequirements();
    return mProblems.empty();
}

// Makes one StagedAsset per entry with a usable path. An entry with a bad type is still kept, with
// made left null: FindAsset then knows that the path was defined but failed, and references to it
// do not add a second complaint.
void SceneStaging::StageAssets(const Json& list, const std::string& listPath) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string path = JsonPathIndex(listPath, i);
        if (!entry.is_object()) {
            Problem(path, Expected("an asset: an object with members path, type and fields", entry));
            continue;
        }
        CheckMembers(entry, kAssetMembers, path, "an asset");
        StagedAsset staged;
        staged.jsonPath = path;
        if (!ReadPathMember(entry, path, staged.path))
            continue;
        // Duplicate paths are an error, but the later entry is staged all the same so that its own
        // contents are checked. Lookups by path go to the first entry.
        for (const StagedAsset& other : mAssets) {
            if (other.path == staged.path) {
                Problem(JsonPathMember(path, "path"), fmt::format("the asset at {} already has the path '{}'",
                                                                  other.jsonPath, staged.path));
            }
        }
        staged.name = std::string(LastSegment(staged.path));
        // The optional name replaces the default taken from the path. If it is malformed the
        // default stays, so the asset has a usable name for the rest of the check.
        if (const Json* name = Member(entry, "name")) {
            if (name->is_string() && !name->get_ref<const std::string&>().empty()) {
                staged.name = name->get<std::string>();
            } else {
                Problem(JsonPathMember(path, "name"), Expected("a non-empty string", *name));
            }
        }
        const Json* typeName = Member(entry, "type");
        if (!typeName) {
            Problem(path, "missing member 'type' (the registered class of the asset)");
        } else if (!typeName->is_string()) {
            Problem(JsonPathMember(path, "type"), Expected("a class name", *typeName));
        } else {
            const std::string& name = typeName->get_ref<const std::string&>();
            const TypeInfo* type = TypeRegistry::Instance().Find(name);
            if (!type) {
                Problem(JsonPathMember(path, "type"), fmt::format("no class named '{}' is registered", name));
            } else if (!type->isAsset) {
                // The tests run in this order so the message fits the case: unknown class, then a
                // class of another kind, then an asset class that has no factory. Only a type that
                // passes all three reaches staged.type, which is what allows createAsset to be
                // called below.
                Problem(JsonPathMember(path, "type"), fmt::format("'{}' is not a data asset class", name));
            } else if (!type->createAsset) {
                Problem(
                    JsonPathMember(path, "type"),
                    fmt::format("'{}' cannot be made from data: it is abstract or has no default constructor",
                                name));
            } else {
                staged.type = type;
            }
        }
        // If the registry already holds this path with exactly the same class, the existing asset
        // is remembered. References then resolve to it and Commit does not add the staged one. A
        // subclass does not count as the same class here.
        if (staged.type && mKnown) {
            if (Asset* existing = mKnown->Load<Asset>(staged.path)) {
                if (&existing->GetType() == staged.type) {
                    staged.existing = existing;
                } else {
                    Problem(JsonPathMember(path, "type"),
                            fmt::format("the game already has an asset of class {} at '{}'",
                                        existing->GetType().name, staged.path));
                }
            }
        }
        if (staged.type) {
            // Built and filled even when the registry already has it: the file is still checked in full.
            staged.made = staged.type->createAsset();
            staged.made->SetName(staged.name);
            if (const Json* fields = Member(entry, "fields")) {
                if (fields->is_object()) {
                    // Fields wait until templates and objects are staged too, since they may refer
                    // to them. The raw pointer survives the later move of staged, because moving a
                    // unique_ptr leaves the asset where it is. Scope -1 makes ReadReference refuse
                    // object paths.
                    mPending.push_back(
                        {staged.made.get(), staged.type, fields, JsonPathMember(path, "fields"), -1});
                } else {
                    Problem(JsonPathMember(path, "fields"), Expected("an object of field values", *fields));
                }
            }
        }
        mAssets.push_back(std::move(staged));
    }
}

// Builds each template as a dormant object tree in a scope of its own, so object paths in its
// fields start at its own root and cannot reach the scene or another template. An entry whose
// object is missing or malformed is kept with a null root, which FindTemplate reports as broken.
void SceneStaging::StageTemplates(const Json& list, const std::string& listPath) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string path = JsonPathIndex(listPath, i);
        if (!entry.is_object()) {
            Problem(path, Expected("a template: an object with members path and object", entry));
            continue;
        }
        CheckMembers(entry, kTemplateMembers, path, "a template");
        StagedTemplate staged;
        staged.jsonPath = path;
        if (!ReadPathMember(entry, path, staged.path))
            continue;
        for (const StagedTemplate& other : mTemplates) {
            if (other.path == staged.path) {
                Problem(
                    JsonPathMember(path, "path"),
                    fmt::format("the template at {} already has the path '{}'", other.jsonPath, staged.path));
            }
        }
        // As with assets, a template the registry already has is what references by template will
        // use, while the copy from the file is still built and checked. No comparison of the two
        // is made.
        if (mKnown)
            staged.existing = mKnown->FindTemplate(staged.path);
        const Json* root = Member(entry, "object");
        const std::string rootPath = JsonPathMember(path, "object");
        if (!root) {
            Problem(path, "missing member 'object' (the template's root object)");
        } else if (!root->is_object()) {
            Problem(rootPath, Expected("an object", *root));
        } else {
            // The scope's number is its index in mScopes, so it has to be taken before the push.
            // The scene holds 0, which makes the first template 1. A scope is made only together
            // with a root, and FindPath relies on that when it names the root in a message.
            const int scope = static_cast<int>(mScopes.size());
            mScopes.push_back(Scope{fmt::format("template '{}'", staged.path), {}, {}, false});
            staged.root = GameObject::CreateTemplate(ReadName(*root, rootPath));
            // The root is entered in its scope now, though no path is looked up until
            // ReadPendingFields, when the scopes are complete.
            mScopes.back().roots.push_back(staged.root.get());
            FillObject(*staged.root, *root, rootPath, scope);
        }
        mTemplates.push_back(std::move(staged));
    }
}

// The scene's objects are built with CreateTemplate as well, so they stay dormant while the file
// is checked. Commit instantiates live copies of them. mRoots owns the trees, and scope 0 keeps
// plain pointers to the same roots for path lookups.
void SceneStaging::StageObjects(const Json& list, const std::string& listPath) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string path = JsonPathIndex(listPath, i);
        if (!entry.is_object()) {
            Problem(path, Expected("an object", entry));
            continue;
        }
        std::unique_ptr<GameObject> root = GameObject::CreateTemplate(ReadName(entry, path));
        mScopes[0].roots.push_back(root.get());
        FillObject(*root, entry, path, 0);
        mRoots.push_back(std::move(root));
    }
}

// Yields an empty string after a missing or malformed name, so the caller can still create the
// object and check what is in it. The recorded problem already makes Stage fail.
std::string SceneStaging::ReadName(const Json& object, const std::string& path) {
    const Json* name = Member(object, "name");
    if (!name) {
        Problem(path, "missing member 'name'");
        return {};
    }
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        Problem(JsonPathMember(path, "name"), Expected("a non-empty string", *name));
        return {};
    }
    const std::string& text = name->get_ref<const std::string&>();
    // FindPath splits at each '/', so an object called "A/B" could not be reached: the path would
    // be read as a child B of A. The name is still returned, to let staging continue.
    if (text.find('/') != std::string::npos) {
        Problem(JsonPathMember(path, "name"),
                fmt::format("'{}' cannot be an object name: '/' separates the names in object paths", text));
    }
    return text;
}

// Applies an object's JSON to an object that has just been created with its name, then does the
// same for its children, depth first. Members that are absent leave the object as created. Being
// listed in mObjects is what makes an object visible to CheckTags, so this happens for children
// and template objects too.
void SceneStaging::FillObject(GameObject& object, const Json& json, const std::string& path, int scope) {
    mObjects.push_back({&object, path, scope});
    CheckMembers(json, kObjectMembers, path, "an object");
    // Unknown members inside values are errors, and no reference reader is supplied, because the
    // values read here are plain ones: a string, a bool, a number and vectors.
    const FieldReadOptions strict{true, {}};
    // False covers both an absent member and one that did not read, so the setters below run only
    // for a value that was read. The reader itself adds problems to mProblems.
    const auto read = [&](const char* name, const FieldType& type, void* value) {
        const Json* member = Member(json, name);
        if (!member)
            return false;
        return ReadFieldJson(*member, type, value, strict, JsonPathMember(path, name), mProblems);
    };

    std::string tag;
    if (read("tag", FieldTypeOf<std::string>(), &tag))
        object.SetTag(std::move(tag));
    bool active = true;
    if (read("active", FieldTypeOf<bool>(), &active))
        object.SetActive(active);
    int32_t layer = 0;
    if (read("layer", FieldTypeOf<int32_t>(), &layer)) {
        // The number has been read successfully here, so the range needs its own test: 31 is set,
        // while 32 is reported and the object keeps its layer.
        if (layer < 0 || layer >= kLayerCount) {
            Problem(JsonPathMember(path, "layer"),
                    fmt::format("expected a layer from 0 to {}, got {}", kLayerCount - 1, layer));
        } else {
            object.SetLayer(layer);
        }
    }
    Transform& transform = object.GetTransform();
    glm::vec3 position{0.0f};
    if (read("position", FieldTypeOf<glm::vec3>(), &position))
        transform.SetLocalPosition(position);
    glm::vec3 rotation{0.0f};
    if (read("rotation", FieldTypeOf<glm::vec3>(), &rotation))
        transform.SetLocalEulerAngles(rotation);
    glm::vec3 scale{1.0f};
    if (read("scale", FieldTypeOf<glm::vec3>(), &scale))
        transform.SetLocalScale(scale);

    if (const Json* components = Member(json, "components")) {
        const std::string listPath = JsonPathMember(path, "components");
        if (!components->is_array()) {
            Problem(listPath, Expected("an array of components", *components));
        } else {
            // Components are added in file order. That order matters to references with an index,
            // which ReadReference counts along the holder's component list.
            for (size_t i = 0; i < components->size(); ++i) {
                StageComponent(object, (*components)[i], JsonPathIndex(listPath, i), scope);
            }
        }
    }
    if (const Json* children = Member(json, "children")) {
        const std::string listPath = JsonPathMember(path, "children");
        if (!children->is_array()) {
            Problem(listPath, Expected("an array of objects", *children));
        } else {
            for (size_t i = 0; i < children->size(); ++i) {
                const Json& child = (*children)[i];
                const std::string childPath = JsonPathIndex(listPath, i);
                if (!child.is_object()) {
                    Problem(childPath, Expected("an object", child));
                    // A malformed child is skipped, but its siblings are still staged, and their
                    // paths keep the index they have in the file.
                    continue;
                }
                // The parent owns the child that CreateChild returns. The child keeps its parent's
                // scope, so paths inside a deep template object still start at the template's
                // root.
                FillObject(*object.CreateChild(ReadName(child, childPath)), child, childPath, scope);
            }
        }
    }
}

// Adds a component to the object, with its field values left for ReadPendingFields. A bad type
// does not end the check at once: the shapes of enabled and fields are tested first, so that those
// problems show up in the same run.
void SceneStaging::StageComponent(GameObject& object, const Json& json, const std::string& path, int scope) {
    if (!json.is_object()) {
        Problem(path, Expected("a component: an object with members type, enabled and fields", json));
        return;
    }
    CheckMembers(json, kComponentMembers, path, "a component");
    const TypeInfo* type = nullptr;
    const Json* typeName = Member(json, "type");
    if (!typeName) {
        Problem(path, "missing member 'type' (the registered class of the component)");
    } else if (!typeName->is_string()) {
        Problem(JsonPathMember(path, "type"), Expected("a class name", *typeName));
    } else {
        const std::string& name = typeName->get_ref<const std::string&>();
        type = TypeRegistry::Instance().Find(name);
        if (!type) {
            Problem(JsonPathMember(path, "type"),
                    fmt::format("no component class named '{}' is registered", name));
        } else if (!type->isComponent) {
            Problem(JsonPathMember(path, "type"), fmt::format("'{}' is not a component class", name));
            // Cleared because Find did return a class, only not a usable one. The test further
            // down looks at nothing but this pointer before AddComponent.
            type = nullptr;
        } else if (!type->create) {
            Problem(JsonPathMember(path, "type"),
                    fmt::format("'{}' cannot be made from data: it is abstract or has no default constructor",
                                name));
            type = nullptr;
        }
    }
    bool enabled = true;
    if (const Json* member = Member(json, "enabled")) {
        ReadFieldJson(*member, FieldTypeOf<bool>(), &enabled, FieldReadOptions{true, {}},
                      JsonPathMember(path, "enabled"), mProblems);
    }
    const Json* fields = Member(json, "fields");
    if (fields && !fields->is_object()) {
        Problem(JsonPathMember(path, "fields"), Expected("an object of field values", *fields));
        fields = nullptr;
    }
    // Without a class there is nothing to create. The component enters neither mPending nor
    // mComponents, so its fields are not read and no rule is run for it.
    if (!type)
        return;
    // On a template: attaching and switching off run no hook.
    Component* component = object.AddComponent(*type);
    if (!enabled)
        component->SetEnabled(false);
    if (fields)
        mPending.push_back({component, type, fields, JsonPathMember(path, "fields"), scope});
    // Listed even without a fields member: a component that leaves out a required field is just
    // what CheckRequirements has to find.
    mComponents.push_back({component, path, scope});
}

// Fills in the queued values of assets, template components and scene components alike. It must
// run after all three sections are staged, since an object early in the file may refer to one near
// the end, and before CheckRequirements, which looks at the values.
void SceneStaging::ReadPendingFields() {
    for (const PendingFields& pending : mPending) {
        FieldReadOptions options;
        options.unknownMembersAreErrors = true;
        const int scope = pending.scope;
        // The scope is captured by value, so each owner's references resolve from the place where
        // it stands: two templates can both use the path "Body" and mean different objects.
        options.readReference = [this, scope](const Json& value, const FieldType& type, RefBase& reference,
                                              const std::string& path, std::vector<JsonProblem>& problems) {
            ReadReference(value, type, reference, path, problems, scope);
        };
        ReadFieldsJson(*pending.fields, *pending.type, pending.type->fromObject(pending.owner), options,
                       pending.jsonPath, mProblems);
    }
}

// Tells whether an error lies at the path or anywhere under it. The rule checks use it to avoid a
// second message about a field that failed to read.
bool SceneStaging::HasProblemAt(std::string_view path) const {
    return std::any_of(mProblems.begin(), mProblems.end(), [&](const JsonProblem& problem) {
        const std::string_view at = problem.path;
        // The character after the prefix has to be '/' or the end. Otherwise a problem at
        // "/objects/10" would count for "/objects/1", while one at "/objects/1/tag" rightly does.
        return at.starts_with(path) && (at.size() == path.size() || at[path.size()] == '/');
    });
}

// Runs each staged component through the rules its class lists. Most kinds need only the component
// and its surroundings and are settled in the loop; unique names and tags compare across the whole
// file and follow in passes of their own. It runs even after earlier problems, so the checks skip
// fields that did not read.
void SceneStaging::CheckRequirements() {
    for (const StagedComponent& staged : mComponents) {
        const TypeInfo& type = staged.component->GetType();
        const GameObject& object = staged.component->GetGameObject();
        // Where a template's copies will stand is not known here, so its own tree is all it can count on.
        const std::string within =
            staged.scope == 0
                ? std::string()
                : fmt::format(" within {}", mScopes[static_cast<size_t>(staged.scope)].description);
        for (const RequirementInfo* requirement : type.AllRequirements()) {
            switch (requirement->kind) {
                case RequirementKind::OnObject:
                    if (!Carries(object, *requirement->required)) {
                        Report(*requirement, staged.jsonPath,
                               fmt::format("{} needs {} on the same object", type.name,
                                           WithArticle(*requirement->required)));
                    }
                    break;
                case RequirementKind::InParent: {
                    bool found = false;
                    // The search starts at the object itself, so a component on the same object
                    // satisfies the rule, and it ends at the root of the staged tree.
                    for (const GameObject* holder = &object; holder && !found; holder = holder->Parent())
                        found = Carries(*holder, *requirement->required);
                    if (!found) {
                        Report(*requirement, staged.jsonPath,
                               fmt::format("{} needs {} on its object or an ancestor{}", type.name,
                                           WithArticle(*requirement->required), within));
                    }
                    break;
                }
                case RequirementKind::Field:
                    CheckRequiredField(*staged.component, *requirement, staged.jsonPath);
                    break;
                case RequirementKind::Entries:
                    CheckRequiredEntries(*staged.component, *requirement, staged.jsonPath);
                    break;
                case RequirementKind::True:
                    CheckTrueField(*staged.component, *requirement, staged.jsonPath);
                    break;
                case RequirementKind::Below:
                    CheckBelow(*staged.component, *requirement, staged.jsonPath);
                    break;
                case RequirementKind::Check:
                    RunOwnCheck(staged, *requirement);
                    break;
                case RequirementKind::UniqueName:
                case RequirementKind::Tag:
                    break;  // over the whole file, below
            }
        }
    }
    CheckUniqueNames();
    CheckTags();
}

namespace {

// The class among `type` and its bases whose own rules hold `rule`.
const TypeInfo* StatingClass(const TypeInfo& type, const RequirementInfo& rule) {
    // Rules are compared by address, not by content, because two classes may state rules that look
    // alike. The result names the class that introduced an inherited rule; type itself is returned
    // when no holder matches.
    for (const TypeInfo* holder = &type; holder; holder = holder->base) {
        for (const RequirementInfo& own : holder->requirements) {
            if (&own == &rule)
                return holder;
        }
    }
    return &type;
}

// The field of `type` by name, with the value it has on `self`; null when the class has none.
void* FieldValue(const TypeInfo& type, void* self, const FieldInfo* wanted) {
    void* found = nullptr;
    ForEachField(type, self, [&](const FieldInfo& field, void* value) {
        // Matching on the FieldInfo's address, not its name, makes sure that the value belongs to
        // the very field FindField picked.
        if (&field == wanted)
            found = value;
    });
    return found;
}

// Reduces a reference's target to the object it sits on: a component gives its owner, an object
// gives itself. Null or anything else, such as an asset, gives null.
const GameObject* ObjectOf(const Object* target) {
    if (const auto* part = dynamic_cast<const Component*>(target))
        return &part->GetGameObject();
    return dynamic_cast<const GameObject*>(target);
}

}  // namespace

// Requires a bool field to hold true after the file was read. It looks at the component's actual
// value, so a field the file leaves out is judged by the default its class gives it.
void SceneStaging::CheckTrueField(Component& component, const RequirementInfo& requirement,
                                  const std::string& componentPath) {
    const TypeInfo& type = component.GetType();
    const FieldInfo* wanted = type.FindField(requirement.field, true);
    // A rule naming a field that is missing or not a bool cannot be judged. That is recorded as an
    // error on the component, whatever severity the rule has.
    if (!wanted || wanted->type != &FieldTypeOf<bool>()) {
        Problem(componentPath, fmt::format("{} requires '{}' to be true, but has no bool field of that name",
                                           type.name, requirement.field));
        return;
    }
    const void* value = FieldValue(type, type.fromObject(&component), wanted);
    if (value && !*static_cast<const bool*>(value)) {
        Report(requirement, JsonPathMember(JsonPathMember(componentPath, "fields"), requirement.field),
               fmt::format("{} needs '{}' true", type.name, requirement.field));
    }
}

// Checks that a reference field points into the component's own part of the tree. Both objects are
// staged ones, so the test works before anything is live.
void SceneStaging::CheckBelow(Component& component, const RequirementInfo& requirement,
                              const std::string& componentPath) {
    const TypeInfo& type = component.GetType();
    const std::string path = JsonPathMember(JsonPathMember(componentPath, "fields"), requirement.field);
    const FieldInfo* wanted = type.FindField(requirement.field, true);
    if (!wanted || wanted->type->kind != FieldKind::Reference) {
        Problem(componentPath,
                fmt::format("{} requires '{}' to name an object below it, but has no reference field of that "
                            "name",
                            type.name, requirement.field));
        return;
    }
    if (HasProblemAt(path))
        return;
    const void* value = FieldValue(type, type.fromObject(&component), wanted);
    const GameObject* target = value ? ObjectOf(static_cast<const RefBase*>(value)->GetObject()) : nullptr;
    if (!target)
        return;  // whether it must be set is another rule's business
    const GameObject* own = &component.GetGameObject();
    // Climbs from the target towards its root. Meeting the component's object on the way, or right
    // at the start, proves that the target is that object or a descendant; running out of parents
    // means it lies elsewhere.
    for (const GameObject* above = target; above; above = above->Parent()) {
        if (above == own)
            return;
    }
    Report(requirement, path,
           fmt::format("{} needs '{}' to be its own object '{}' or one below it, not '{}'", type.name,
                       requirement.field, own->Name(), target->Name()));
}

// Hands a rule's own check function a view of the staged file and turns its findings into problems
// or warnings. For a component in a template, roots holds that template's root, while sceneRoots
// holds the scene's in either case.
void SceneStaging::RunOwnCheck(const StagedComponent& staged, const RequirementInfo& requirement) {
    RuleScope scope;
    scope.roots = mScopes[static_cast<size_t>(staged.scope)].roots;
    scope.sceneRoots = mScopes[0].roots;
    scope.inTemplate = staged.scope != 0;
    scope.findTemplate = [this](std::string_view path) -> const GameObject* {
        for (const StagedTemplate& entry : mTemplates) {
            // The order differs from FindTemplate: here the tree built from the file comes before
            // the registry's, so a check sees what the file says. An entry that has neither yields
            // null and does not fall through to the registry.
            if (entry.path == path)
                return entry.root ? entry.root.get() : entry.existing;
        }
        return mKnown ? mKnown->FindTemplate(path) : nullptr;
    };
    std::vector<RuleFinding> findings;
    (*requirement.check)(*staged.component, scope, findings);
    for (RuleFinding& finding : findings) {
        // A finding may give a place relative to the component. With the component at
        // "/objects/0/components/2" and "fields/target" as the place, the message lands at
        // "/objects/0/components/2/fields/target"; an empty place means the component itself.
        std::string path = finding.at.empty() ? staged.jsonPath : staged.jsonPath + "/" + finding.at;
        // A field that did not read has said why already.
        if (!finding.at.empty() && HasProblemAt(path))
            continue;
        Report(requirement, std::move(path), std::move(finding.message));
    }
}

// Looks for objects whose components would store values under the same key. Two clash when the
// same rule applies to both, their nearest bound is the same, and the objects' names are equal.
// The first of a group is remembered and later ones are reported against it, so three equal names
// give two reports, both pointing at the first.
void SceneStaging::CheckUniqueNames() {
    struct Seen {
        // Part of the match, by address: a class and its subclass that inherit one rule are
        // compared with each other, while separate rules do not mix.
        const RequirementInfo* rule;
        const GameObject* bound;
        std::string_view name;
        const GameObject* object;
        // Points into mComponents, which must not grow while this pass runs.
        const std::string* jsonPath;
    };
    std::vector<Seen> seen;
    for (const StagedComponent& staged : mComponents) {
        const TypeInfo& type = staged.component->GetType();
        const GameObject& object = staged.component->GetGameObject();
        for (const RequirementInfo* rule : type.AllRequirements()) {
            if (rule->kind != RequirementKind::UniqueName)
                continue;
            // A rule may name a bool field that switches it on. If the value is false, or there is
            // no such bool field, the component takes no part in the comparison.
            if (!rule->field.empty()) {
                const FieldInfo* flag = type.FindField(rule->field, true);
                const void* value = flag && flag->type == &FieldTypeOf<bool>()
                                        ? FieldValue(type, type.fromObject(staged.component), flag)
                                        : nullptr;
                if (!value || !*static_cast<const bool*>(value))
                    continue;
            }
            // The nearest bound, the object's own included, as the keys are made; none bounds the file.
            const GameObject* bound = nullptr;
            if (rule->bounds) {
                // Climbing stops at the first object with a component that the rule accepts as a
                // bound. Two objects named 'Door' under different bounds thus get different values
                // here and do not clash.
                for (const GameObject* holder = &object; holder && !bound; holder = holder->Parent()) {
                    const auto& parts = holder->Components();
                    if (std::any_of(parts.begin(), parts.end(),
                                    [&](const auto& part) { return rule->bounds(*part); }))
                        bound = holder;
                }
            }
            // A template's copies go under buildings this file cannot see: outside its own, its names are
            // not known to share a space with anything.
            if (rule->bounds && !bound && staged.scope != 0)
                continue;
            const auto same = [&](const Seen& other) {
                return other.rule == rule && other.bound == bound && other.name == object.Name();
            };
            const auto earlier = std::find_if(seen.begin(), seen.end(), same);
            if (earlier == seen.end()) {
                seen.push_back({rule, bound, object.Name(), &object, &staged.jsonPath});
                continue;
            }
            if (earlier->object == &object)
                continue;  // two such components on one object share its key anyway
            const TypeInfo& stating = *StatingClass(type, *rule);
            // Three cases: a rule without bounds compares the whole file, templates included; with
            // a bound found, both objects share it; otherwise both stand in the scene outside any
            // bound, since template objects without one were skipped above.
            const std::string where =
                !rule->bounds ? std::string("in this file")
                : bound       ? fmt::format("within the same {} '{}'", rule->boundName, bound->Name())
                              : fmt::format("outside any {}", rule->boundName);
            Report(*rule, staged.jsonPath,
                   fmt::format("{} on '{}' has the name of the {} at {} {}: both would keep their stored "
                               "values under one key; rename one",
                               type.name, object.Name(), stating.name, *earlier->jsonPath, where));
        }
    }
}

// Works from tagged objects to classes, the reverse of the other checks: the rule is broken where
// the component is absent, so there may be no staged component to start from. Hence it asks every
// registered class for its tag rules and compares them with every staged object.
void SceneStaging::CheckTags() {
    for (const TypeInfo* owner : TypeRegistry::Instance().All()) {
        // Uses the class's own list, not AllRequirements, so a rule is applied for the class that
        // states it and not again for its subclasses. A subclass on the object still satisfies the
        // rule through Carries.
        for (const RequirementInfo& rule : owner->requirements) {
            if (rule.kind != RequirementKind::Tag)
                continue;
            for (const StagedObject& staged : mObjects) {
                if (staged.object->Tag() != rule.field)
                    continue;
                bool found = Carries(*staged.object, *owner);
                // With onObjectOnly the loop does not run and only the object itself counts.
                // Otherwise a component on any ancestor is enough.
                for (const GameObject* holder = staged.object->Parent();
                     holder && !found && !rule.onObjectOnly; holder = holder->Parent()) {
                    found = Carries(*holder, *owner);
                }
                if (found)
                    continue;
                Report(rule, JsonPathMember(staged.jsonPath, "tag"),
                       fmt::format("an object tagged '{}' needs {} {}", rule.field, WithArticle(*owner),
                                   rule.onObjectOnly ? "on the same object" : "on it or an ancestor"));
            }
        }
    }
}

// Requires a reference field to be set, or a list of references to hold at least one that is. An
// empty list and a list of nulls fail alike. Other kinds of field cannot be judged by this rule
// and are reported on the component.
void SceneStaging::CheckRequiredField(Component& component, const RequirementInfo& requirement,
                                      const std::string& componentPath) {
    const TypeInfo& type = component.GetType();
    const std::string& fieldName = requirement.field;
    const std::string path = JsonPathMember(JsonPathMember(componentPath, "fields"), fieldName);
    const FieldInfo* wanted = type.FindField(fieldName, true);
    const bool isList = wanted && wanted->type->kind == FieldKind::List;
    if (!wanted || !(wanted->type->kind == FieldKind::Reference ||
                     (isList && wanted->type->element->kind == FieldKind::Reference))) {
        // A registration slip rather than the file's fault, but every file that uses the class must hear it.
        Problem(componentPath,
                fmt::format("{} requires '{}' to be set, but has no reference field of that name", type.name,
                            fieldName));
        return;
    }
    // A reference that did not resolve has said why already; "not set" would only contradict the file.
    if (HasProblemAt(path))
        return;
    bool set = false;
    ForEachField(type, type.fromObject(&component), [&](const FieldInfo& field, void* value) {
        if (&field != wanted)
            return;
        if (!isList) {
            set = static_cast<bool>(static_cast<const RefBase*>(value)->handle);
            return;
        }
        const size_t size = field.type->listSize(value);
        // Stops at the first entry that is set, because one is enough here; CheckRequiredEntries
        // handles minimum counts.
        for (size_t i = 0; i < size && !set; ++i)
            set = static_cast<bool>(static_cast<const RefBase*>(field.type->listAt(value, i))->handle);
    });
    if (set)
        return;
    Report(requirement, path,
           isList ? fmt::format("{} needs at least one entry in '{}' that is not null", type.name, fieldName)
                  : fmt::format("{} needs '{}' set", type.name, fieldName));
}

// Checks the length of a list and, when the rule names a class, that the object of each non-null
// entry carries it. The two are reported separately, so one list can produce several messages.
void SceneStaging::CheckRequiredEntries(Component& component, const RequirementInfo& requirement,
                                        const std::string& componentPath) {
    const TypeInfo& type = component.GetType();
    const std::string& fieldName = requirement.field;
    const std::string path = JsonPathMember(JsonPathMember(componentPath, "fields"), fieldName);
    const FieldInfo* wanted = type.FindField(fieldName, true);
    if (!wanted || wanted->type->kind != FieldKind::List) {
        Problem(componentPath,
                fmt::format("{} requires {} entries in '{}', but has no list field of that name", type.name,
                            requirement.count, fieldName));
        return;
    }
    // An entry that failed to read would lower the count and bring a second, misleading message,
    // so the rule is left alone until the list reads cleanly.
    if (HasProblemAt(path))
        return;
    // In a list of references only entries that resolve to an object count. With a minimum of 2,
    // [a, null, b] passes with 2 and [a, null] is reported as having 1. In other lists every entry
    // counts, whatever its value.
    const bool references = wanted->type->element->kind == FieldKind::Reference;
    size_t set = 0;
    ForEachField(type, type.fromObject(&component), [&](const FieldInfo& field, void* value) {
        if (&field != wanted)
            return;
        const size_t size = field.type->listSize(value);
        for (size_t i = 0; i < size; ++i) {
            if (!references) {
                ++set;
                continue;
            }
            const Object* target = static_cast<const RefBase*>(field.type->listAt(value, i))->GetObject();
            if (!target)
                continue;
            // Counted before the class test: an entry without the required component is reported
            // at its own index but still counts towards the minimum.
            ++set;
            if (!requirement.required)
                continue;
            const auto* object = dynamic_cast<const GameObject*>(target);
            // A reference to a component is judged by the object it sits on, so the required
            // component may be a different one beside it. A target with no object, such as an
            // asset, fails the test.
            if (const auto* part = dynamic_cast<const Component*>(target))
                object = &part->GetGameObject();
            if (!object || !Carries(*object, *requirement.required)) {
                Report(requirement, JsonPathIndex(path, i),
                       fmt::format("{} needs {} on the object of each entry of '{}'", type.name,
                                   WithArticle(*requirement.required), fieldName));
            }
        }
    });
    if (set >= requirement.count)
        return;
    Report(requirement, path,
           fmt::format("{} needs at least {} {} in '{}', has {}", type.name, requirement.count,
                       references ? "entries that are not null" : "entries", fieldName, set));
}

// Turns the JSON form of a reference into a handle. It checks the shape first, then finds the
// asset, or the object or template holding the target, then picks a component if the field needs
// one. Each failure adds a problem and leaves the handle as it was; only a JSON null clears it.
// Scope is that of the component being filled, or -1 for an asset.
void SceneStaging::ReadReference(const Json& value, const FieldType& type, RefBase& reference,
                                 const std::string& path, std::vector<JsonProblem>& problems, int scope) {
    const auto problem = [&](std::string message) { problems.push_back({path, std::move(message)}); };
    if (value.is_null()) {
        reference.handle = {};
        return;
    }
    if (!value.is_object()) {
        problem(Expected("a reference: null, {\"object\": path}, {\"template\": name} or {\"asset\": name}",
                         value));
        return;
    }
    // Problems of shape are gathered before giving up, so several bad members are reported
    // together. Nothing is looked up unless this is still true afterwards.
    bool wellFormed = true;
    for (const auto& [key, member] : value.items()) {
        if (std::find(kReferenceMembers.begin(), kReferenceMembers.end(), key) == kReferenceMembers.end()) {
            problems.push_back(
                {JsonPathMember(path, key), fmt::format("unknown member '{}' of a reference (expected {})",
                                                        key, Join(kReferenceMembers))});
            wellFormed = false;
        }
    }
    // Null means either absent or malformed; the latter also clears wellFormed. That is why the
    // count further down asks Member again and does not rely on these pointers.
    const auto text = [&](const char* name) -> const std::string* {
        const Json* member = Member(value, name);
        if (!member)
            return nullptr;
        if (member->is_string() && !member->get_ref<const std::string&>().empty()) {
            return &member->get_ref<const std::string&>();
        }
        problems.push_back({JsonPathMember(path, name), Expected("a non-empty string", *member)});
        wellFormed = false;
        return nullptr;
    };
    const std::string* objectPath = text("object");
    const std::string* templateName = text("template");
    const std::string* assetName = text("asset");
    const std::string* componentName = text("component");
    size_t index = 0;
    const Json* indexMember = Member(value, "index");
    if (indexMember) {
        // Zero and up, below INT32_MAX, and only a JSON integer: 1.0 is refused. Whether the index
        // fits the object's components is tested once those are known.
        if (indexMember->is_number_integer() && indexMember->get<int64_t>() >= 0 &&
            indexMember->get<int64_t>() < INT32_MAX) {
            index = static_cast<size_t>(indexMember->get<int64_t>());
        } else {
            problems.push_back(
                {JsonPathMember(path, "index"), Expected("a whole number from 0 up", *indexMember)});
            wellFormed = false;
        }
    }
    // Counts members that are present, even malformed ones. {"object": 5} therefore counts as one
    // and gets just the message about the string, without being told that it names nothing.
    const int named = (Member(value, "object") ? 1 : 0) + (Member(value, "template") ? 1 : 0) +
                      (Member(value, "asset") ? 1 : 0);
    if (named != 1) {
        problem("a reference names exactly one of object, template or asset");
        return;
    }
    // From here exactly one of objectPath, templateName and assetName is non-null, so testing two
    // of them is enough to dereference the third.
    if (!wellFormed)
        return;

    const TypeInfo& target = *type.target;
    std::string why;
    bool broken = false;
    if (assetName) {
        if (componentName || indexMember) {
            problem("an asset reference takes no component or index");
            return;
        }
        Asset* asset = FindAsset(*assetName, broken, why);
        if (!asset) {
            // A broken entry has its own problem where it is defined, so the references to it stay
            // quiet and the list keeps to causes.
            if (!broken)
                problem(why);
            return;
        }
        if (!type.accepts(asset)) {
            // The message names the class the file gave for an asset staged here, and falls back
            // to the asset's own type for one from the registry.
            const TypeInfo* assetType = nullptr;
            for (const StagedAsset& staged : mAssets) {
                if (staged.made.get() == asset)
                    assetType = staged.type;
            }
            if (!assetType)
                assetType = &asset->GetType();
            problem(fmt::format("asset '{}' is a {}, but this field takes a {}", *assetName, assetType->name,
                                ClassName(target)));
            return;
        }
        reference.handle = asset->GetHandle();
        return;
    }

    // Reached when the file names an object or template for a field that takes an asset. Stopping
    // here gives a hint on what to write instead of a failed search for a component.
    if (target.isAsset) {
        problem(fmt::format("this field takes an asset of class {}: write {{\"asset\": name}}",
                            ClassName(target)));
        return;
    }
    GameObject* holder = nullptr;
    std::string where;
    if (objectPath) {
        // Assets belong to no scene or template, so there is no root from which a path could
        // start.
        if (scope < 0) {
            problem(
                "an asset cannot refer to objects by path; use {\"template\": name} or {\"asset\": name}");
            return;
        }
        holder = FindPath(scope, *objectPath, why);
        where = fmt::format("'{}'", *objectPath);
    } else {
        holder = FindTemplate(*templateName, broken, why);
        where = fmt::format("template '{}'", *templateName);
    }
    if (!holder) {
        if (!broken)
            problem(why);
        return;
    }

    // An object and its transform are reached directly from the holder, with no choice to make, so
    // a component or index would have no meaning and is refused.
    if (&target == &TypeOf<GameObject>() || &target == &TypeOf<Transform>()) {
        if (componentName || indexMember) {
            problem(fmt::format("this field takes a {}; it names no component", ClassName(target)));
            return;
        }
        reference.handle =
            &target == &TypeOf<GameObject>() ? holder->GetHandle() : holder->GetTransform().GetHandle();
        return;
    }

    // The component member is optional. Without it, every component the field accepts is a
    // candidate, and the first is used unless an index says otherwise.
    const TypeInfo* componentClass = nullptr;
    if (componentName) {
        componentClass = TypeRegistry::Instance().Find(*componentName);
        if (!componentClass || !componentClass->isComponent) {
            problems.push_back({JsonPathMember(path, "component"),
                                fmt::format("no component class named '{}' is registered", *componentName)});
            return;
        }
    }
    std::vector<Component*> matching;
    // Counts components of the named class whether or not the field accepts them. If some exist
    // but none is accepted, the message can say that the class is wrong for the field, not that it
    // is missing.
    size_t ofClass = 0;
    for (const auto& component : holder->Components()) {
        if (componentClass && !component->GetType().IsA(*componentClass))
            continue;
        ++ofClass;
        if (type.accepts(component.get()))
            matching.push_back(component.get());
    }
    const std::string wanted = componentClass ? componentClass->name : ClassName(target);
    if (matching.empty()) {
        if (componentClass && ofClass > 0) {
            problem(fmt::format("a {} cannot go in this field: it takes a {}", wanted, ClassName(target)));
        } else {
            problem(fmt::format("{} has no component of class {}", where, wanted));
        }
        return;
    }
    // The index counts matching components only. On an object with Light, Door and Light, the
    // class Light with index 1 means the third component, and index 2 is past the last.
    if (index >= matching.size()) {
        problem(fmt::format("{} has {} component{} of class {}; index {} is past the last", where,
                            matching.size(), matching.size() == 1 ? "" : "s", wanted, index));
        return;
    }
    reference.handle = matching[index]->GetHandle();
}

// Walks a path such as "Base/Tower/Gun" from a root of the scope down through the children. Every
// step has to match exactly one object by name; an ambiguous name is an error and not a choice of
// the first. On failure it returns null and puts the reason in why.
GameObject* SceneStaging::FindPath(int scope, std::string_view objectPath, std::string& why) {
    Scope& within = mScopes[static_cast<size_t>(scope)];
    std::vector<std::string_view> names;
    for (size_t start = 0;;) {
        const size_t slash = objectPath.find('/', start);
        // Empty pieces are kept, so "A//B" splits into "A", "" and "B" and the test below can
        // refuse it. A path without a slash yields one name.
        names.push_back(objectPath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (std::any_of(names.begin(), names.end(), [](std::string_view name) { return name.empty(); })) {
        why = fmt::format("'{}' is not an object path: names separated by single '/'", objectPath);
        return nullptr;
    }
    // The index is built on first use and not renewed afterwards, so every root must be in the
    // scope by then. Stage sees to that by reading fields after all objects are staged.
    if (!within.indexed) {
        // Scenes have many roots and many references to them: look them up by name once.
        for (GameObject* root : within.roots)
            within.rootsByName[root->Name()].push_back(root);
        within.indexed = true;
    }
    auto rootEntry = within.rootsByName.find(names.front());
    if (rootEntry == within.rootsByName.end()) {
        why = scope == 0 ? fmt::format("no object at '{}': the scene has no root object named '{}'",
                                       objectPath, names.front())
                         : fmt::format("no object at '{}': paths in {} start at its root '{}'", objectPath,
                                       within.description, within.roots.front()->Name());
        return nullptr;
    }
    // Equal root names are no error in themselves; only a reference that starts with such a name
    // is refused.
    if (rootEntry->second.size() > 1) {
        why = fmt::format("'{}' is ambiguous: {} root objects are named '{}'", objectPath,
                          rootEntry->second.size(), names.front());
        return nullptr;
    }
    GameObject* current = rootEntry->second.front();
    // Tracks the part of the path already resolved, so a message can say where it broke off: for
    // "Base/Tower/Gun" without a Gun, that 'Base/Tower' has no such child.
    std::string reached(names.front());
    for (size_t i = 1; i < names.size(); ++i) {
        GameObject* next = nullptr;
        size_t count = 0;
        for (const auto& child : current->Children()) {
            if (child->Name() != names[i])
                continue;
            if (!next)
                next = child.get();
            // Counting goes on after the first match, because a second child of the same name
            // makes the path ambiguous.
            ++count;
        }
        if (count == 0) {
            why =
                fmt::format("no object at '{}': '{}' has no child named '{}'", objectPath, reached, names[i]);
            return nullptr;
        }
        if (count > 1) {
            why = fmt::format("'{}' is ambiguous: '{}' has {} children named '{}'", objectPath, reached,
                              count, names[i]);
            return nullptr;
        }
        current = next;
        reached += '/';
        reached += names[i];
    }
    return current;
}

// Tries exact paths before names: the file's paths, the registry's paths, then root object names
// in the file, and last those in the registry. An exact path therefore wins over an equal name
// elsewhere. On failure either broken is set or why is filled in; broken must be false on entry,
// as other exits leave it alone.
GameObject* SceneStaging::FindTemplate(std::string_view name, bool& broken, std::string& why) const {
    for (const StagedTemplate& staged : mTemplates) {
        if (staged.path != name)
            continue;
        // The registry's template is preferred because Commit will not add the staged copy, and a
        // reference to that copy would have nothing lasting to point at.
        if (staged.existing)
            return staged.existing;
        // The file defines this path but its root could not be built, which has been reported. The
        // search ends here, so no template of the same name is taken in its place.
        broken = !staged.root;
        return staged.root.get();
    }
    if (mKnown) {
        if (GameObject* known = mKnown->FindTemplate(name))
            return known;
    }
    std::vector<GameObject*> found;
    for (const StagedTemplate& staged : mTemplates) {
        // The name compared is that of the root object, not the last part of the path. The two may
        // differ.
        GameObject* candidate = staged.existing ? staged.existing : staged.root.get();
        if (candidate && candidate->Name() == name)
            AddDistinct(found, candidate);
    }
    // A file's own names win over the libraries': a scene that defines a "Barrel" of its own means that one,
    // whatever a shared library also calls "Barrel".
    if (mKnown && found.empty()) {
        for (GameObject* known : mKnown->TemplatesUnder({})) {
            if (known->Name() == name)
                AddDistinct(found, known);
        }
    }
    if (found.size() == 1)
        return found.front();
    why = found.empty()
              ? fmt::format("no template has the path or name '{}'{}", name, mKnown ? "" : " in this file")
              : fmt::format("{} templates are named '{}'; name one by its path", found.size(), name);
    return nullptr;
}

// The counterpart of FindTemplate, with the same order of lookups and the same meaning for broken
// and why. It differs in that an asset's name comes from the file or from the last part of its
// path.
Asset* SceneStaging::FindAsset(std::string_view name, bool& broken, std::string& why) const {
    for (const StagedAsset& staged : mAssets) {
        if (staged.path != name)
            continue;
        if (staged.existing)
            return staged.existing;
        broken = !staged.made;
        return staged.made.get();
    }
    if (mKnown) {
        if (Asset* known = mKnown->Load<Asset>(name))
            return known;
    }
    std::vector<Asset*> found;
    for (const StagedAsset& staged : mAssets) {
        // If the registry's asset stands in for the entry, its own name counts and not the one
        // written in the file, since it is the asset a reference will get.
        if (staged.existing && staged.existing->Name() == name)
            AddDistinct(found, staged.existing);
        if (!staged.existing && staged.made && staged.name == name)
            AddDistinct(found, staged.made.get());
    }
    if (mKnown && found.empty()) {
        for (Asset* known : mKnown->LoadAll<Asset>({})) {
            if (known->Name() == name)
                AddDistinct(found, known);
        }
    }
    if (found.size() == 1)
        return found.front();
    why = found.empty()
              ? fmt::format("no asset has the path or name '{}'{}", name, mKnown ? "" : " in this file")
              : fmt::format("{} assets are named '{}'; name one by its path", found.size(), name);
    return nullptr;
}

// Moves the staged content into the world and returns the live roots. It does not look at
// mProblems itself, so Stage's result has to be checked first. Assets and templates already in the
// registry are left as they are. Scope 0 is gone afterwards, so an instance serves one Stage and
// one Commit.
std::vector<GameObject*> SceneStaging::Commit(World& world) {
    AssetRegistry& registry = world.Assets();
    for (StagedAsset& staged : mAssets) {
        // Ownership passes to the registry, but the objects stay at their addresses. This happens
        // before instantiation, so the assets and templates that scene objects refer to are
        // registered by the time the copies are made.
        if (!staged.existing && staged.made)
            registry.AddAsset(staged.path, std::move(staged.made), *staged.type);
    }
    for (StagedTemplate& staged : mTemplates) {
        if (!staged.existing && staged.root)
            registry.AddTemplate(staged.path, std::move(staged.root));
    }
    // One hierarchy: references between the roots move onto the live copies, and no hook runs until every
    // copy exists. The dormant originals are dropped after; nothing points at them any more.
    std::vector<const GameObject*> originals;
    originals.reserve(mRoots.size());
    for (const auto& root : mRoots)
        originals.push_back(root.get());
    std::vector<GameObject*> live = world.InstantiateAll(originals);
    // The scopes and the lists of components and objects hold plain pointers into the trees
    // released here, so they are emptied along with them.
    mRoots.clear();
    mScopes.clear();
    mComponents.clear();
    mObjects.clear();
    return live;
}

}  // namespace platform::detail
