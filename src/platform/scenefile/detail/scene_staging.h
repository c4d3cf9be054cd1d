#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/json_text.h"

namespace platform {

class Asset;
class AssetRegistry;
class Component;
class GameObject;
class Object;
class RefBase;
struct FieldType;
struct RequirementInfo;
struct TypeInfo;
class World;

namespace detail {

/// A scene file built dormant and checked: its objects as template trees, its templates and assets made but
/// not yet registered, every reference wired. Nothing of it is visible to a world until Commit.
class SceneStaging {
public:
    /// `known`: where templates and assets that the file names but does not define are looked up, and
    /// where the file's own definitions may already be (then those are used). May be null.
    explicit SceneStaging(const AssetRegistry* known);
    ~SceneStaging();
    SceneStaging(const SceneStaging&) = delete;
    SceneStaging& operator=(const SceneStaging&) = delete;

    /// Checks a scene file's top-level value and builds it dormant, collecting every problem; true when
    /// there is none. The value must outlive the call only.
    bool Stage(const Json& file);
    const std::vector<JsonProblem>& Problems() const { return mProblems; }
    /// Rules broken that do not stop the file (see RuleSeverity).
    const std::vector<JsonProblem>& Warnings() const { return mWarnings; }

    /// Adds the file's new assets and templates to the world's registry, then brings its objects to life
    /// together (creation and enabled hooks run inside); returns the live roots. Only after Stage succeeded.
    std::vector<GameObject*> Commit(World& world);

private:
    // Where "object" paths of a reference are looked up: the scene's roots, or one template's root.
    struct Scope {
        std::string description;
        std::vector<GameObject*> roots;
        std::unordered_map<std::string_view, std::vector<GameObject*>> rootsByName;
        bool indexed = false;
    };
    struct StagedAsset {
        std::string path;
        std::string name;
        const TypeInfo* type = nullptr;
        std::unique_ptr<Asset> made;
        Asset* existing = nullptr;
        std::string jsonPath;
    };
    struct StagedTemplate {
        std::string path;
        std::unique_ptr<GameObject> root;
        GameObject* existing = nullptr;
        std::string jsonPath;
    };
    // Every component made from the file, for the rules its class states once all fields are read.
    struct StagedComponent {
        Component* component = nullptr;
        std::string jsonPath;
        int scope = 0;
    };
    // Every object made from the file, for the rules that look across a whole tree.
    struct StagedObject {
        GameObject* object = nullptr;
        std::string jsonPath;
        int scope = 0;
    };
    // Field values are read once every object, template and asset exists, so that references can resolve.
    struct PendingFields {
        Object* owner = nullptr;
        const TypeInfo* type = nullptr;
        const Json* fields = nullptr;
        std::string jsonPath;
        int scope = -1;  ///< -1 for assets, which cannot name objects by path
    };

    void Problem(std::string path, std::string message);
    void Report(const RequirementInfo& rule, std::string path, std::string message);
    void CheckMembers(const Json& object, const std::vector<std::string_view>& allowed,
                      const std::string& path, std::string_view what);
    bool ReadPathMember(const Json& entry, const std::string& path, std::string& out);
    const Json* Member(const Json& object, std::string_view name) const;

    void StageAssets(const Json& list, const std::string& path);
    void StageTemplates(const Json& list, const std::string& path);
    void StageObjects(const Json& list, const std::string& path);
    std::string ReadName(const Json& object, const std::string& path);
    void FillObject(GameObject& object, const Json& json, const std::string& path, int scope);
    void StageComponent(GameObject& object, const Json& json, const std::string& path, int scope);
    void ReadPendingFields();
    void CheckRequirements();
    /// Reports a list field with fewer than `count` set entries.
    void CheckRequiredEntries(Component& component, const RequirementInfo& requirement,
                              const std::string& componentPath);
    void CheckRequiredField(Component& component, const RequirementInfo& requirement,
                            const std::string& componentPath);
    void CheckTrueField(Component& component, const RequirementInfo& requirement,
                        const std::string& componentPath);
    void CheckBelow(Component& component, const RequirementInfo& requirement,
                    const std::string& componentPath);
    void RunOwnCheck(const StagedComponent& staged, const RequirementInfo& requirement);
    /// Rules over the whole file: names that would share a stored key, tags away from their owner.
    void CheckUniqueNames();
    void CheckTags();
    bool HasProblemAt(std::string_view path) const;

    void ReadReference(const Json& value, const FieldType& type, RefBase& reference, const std::string& path,
                       std::vector<JsonProblem>& problems, int scope);
    GameObject* FindPath(int scope, std::string_view objectPath, std::string& why);
    GameObject* FindTemplate(std::string_view name, bool& broken, std::string& why) const;
    Asset* FindAsset(std::string_view name, bool& broken, std::string& why) const;

    const AssetRegistry* mKnown;
    std::vector<JsonProblem> mProblems;
    std::vector<JsonProblem> mWarnings;
    std::vector<Scope> mScopes;
    std::vector<StagedAsset> mAssets;
    std::vector<StagedTemplate> mTemplates;
    std::vector<std::unique_ptr<GameObject>> mRoots;
    std::vector<PendingFields> mPending;
    std::vector<StagedComponent> mComponents;
    std::vector<StagedObject> mObjects;
};

}  // namespace detail
}  // namespace platform
