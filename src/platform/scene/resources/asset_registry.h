#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"
#include "platform/scene/resources/asset.h"

namespace platform {

/// Templates and data assets by path ("Initializers/Ads", "Products/Barrel"). Paths are kept sorted, so
/// folder listings come in the same order on every run. A template never runs hooks and is invisible to
/// scene lookups; instantiate it to bring a copy to life.
class AssetRegistry {
public:
    AssetRegistry() = default;
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    /// Adds a template tree (replacing one at the same path); returns it.
    GameObject* AddTemplate(std::string path, std::unique_ptr<GameObject> root);
    /// Adds a data asset of class T named after the last path segment; returns it.
    template <class T>
    T* AddAsset(std::string path, std::unique_ptr<T> asset) {
        T* added = asset.get();
        Store(std::move(path), std::move(asset), TypeOf<T>());
        return added;
    }
    /// A data asset of a class known at run time (scene files); null when the class cannot be made.
    Asset* AddAsset(std::string path, const TypeInfo& type);
    /// Adopts a data asset made elsewhere whose class `type` is known at run time (a scene file builds and
    /// checks its assets before adding them); returns it.
    Asset* AddAsset(std::string path, std::unique_ptr<Asset> asset, const TypeInfo& type);

    /// The template at `path`, or null.
    GameObject* FindTemplate(std::string_view path) const;
    /// The asset at `path` when it is a T, or null.
    template <class T>
    T* Load(std::string_view path) const {
        auto found = mAssets.find(path);
        return found == mAssets.end() ? nullptr : dynamic_cast<T*>(found->second.get());
    }
    /// First asset of class T with this name (paths in order), or null.
    template <class T>
    T* FindByName(std::string_view name) const {
        for (const auto& [path, asset] : mAssets) {
            if (asset->Name() == name) {
                if (auto* match = dynamic_cast<T*>(asset.get()))
                    return match;
            }
        }
        return nullptr;
    }
    /// Every asset of class T directly or indirectly under `folder`, sorted by path.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) const {
        std::vector<T*> found;
        for (const auto& [path, asset] : mAssets) {
            if (!UnderFolder(path, folder))
                continue;
            if (auto* match = dynamic_cast<T*>(asset.get()))
                found.push_back(match);
        }
        return found;
    }
    /// Every template under `folder`, sorted by path.
    std::vector<GameObject*> TemplatesUnder(std::string_view folder) const;
    /// The paths of those templates, in the same order.
    std::vector<std::string> TemplatePathsUnder(std::string_view folder) const;
    /// Position of an asset in the path-sorted registry: a stable id for saved references; -1 if absent.
    int IndexOf(const Asset& asset) const;
    /// Position of a template in the path-sorted template list; -1 if absent.
    int IndexOf(const GameObject& templateRoot) const;

    void Clear();

private:
    static bool UnderFolder(std::string_view path, std::string_view folder);
    void Store(std::string path, std::unique_ptr<Asset> asset, const TypeInfo& type);

    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> mTemplates;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> mAssets;
};

}  // namespace platform
