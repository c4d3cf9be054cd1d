/*
 * Owns template trees and data assets in two maps sorted by path. Every added asset goes through
 * Store, which names and types it before it enters the map. Lookups hand out raw pointers that
 * last only until the entry is replaced or cleared, and listings and indexes follow path order.
 */
#include "platform/scene/resources/asset_registry.h"

#include "platform/scene/component.h"

namespace platform {

// Adding at a path already in use destroys the previous tree, which ends all pointers to it.
GameObject* AssetRegistry::AddTemplate(std::string path, std::unique_ptr<GameObject> root) {
    GameObject* added = root.get();
    mTemplates[std::move(path)] = std::move(root);
    return added;
}

Asset* AssetRegistry::AddAsset(std::string path, const TypeInfo& type) {
    if (!type.createAsset)
        return nullptr;
    std::unique_ptr<Asset> asset = type.createAsset();
    Asset* added = asset.get();
    Store(std::move(path), std::move(asset), type);
    return added;
}

Asset* AssetRegistry::AddAsset(std::string path, std::unique_ptr<Asset> asset, const TypeInfo& type) {
    Asset* added = asset.get();
    if (added)
        Store(std::move(path), std::move(asset), type);
    return added;
}

void AssetRegistry::Store(std::string path, std::unique_ptr<Asset> asset, const TypeInfo& type) {
    const size_t slash = path.rfind('/');
    // A name already set is kept. For "Products/Barrel" the slash is at 8, so the name becomes
    // "Barrel"; a path without a slash is used whole. This has to happen before the path is moved
    // into the map.
    if (asset->Name().empty())
        asset->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    asset->mType = &type;
    mAssets[std::move(path)] = std::move(asset);
}

GameObject* AssetRegistry::FindTemplate(std::string_view path) const {
    auto found = mTemplates.find(path);
    return found == mTemplates.end() ? nullptr : found->second.get();
}

std::vector<GameObject*> AssetRegistry::TemplatesUnder(std::string_view folder) const {
    std::vector<GameObject*> found;
    for (const auto& [path, root] : mTemplates) {
        if (UnderFolder(path, folder))
            found.push_back(root.get());
    }
    return found;
}

std::vector<std::string> AssetRegistry::TemplatePathsUnder(std::string_view folder) const {
    std::vector<std::string> found;
    for (const auto& [path, root] : mTemplates) {
        if (UnderFolder(path, folder))
            found.push_back(path);
    }
    return found;
}

// Matches by address, not by name. Adding a path that sorts earlier moves the result up by one.
int AssetRegistry::IndexOf(const Asset& asset) const {
    int index = 0;
    for (const auto& [path, stored] : mAssets) {
        if (stored.get() == &asset)
            return index;
        ++index;
    }
    return -1;
}

int AssetRegistry::IndexOf(const GameObject& templateRoot) const {
    int index = 0;
    for (const auto& [path, stored] : mTemplates) {
        if (stored.get() == &templateRoot)
            return index;
        ++index;
    }
    return -1;
}

// The folder is given without a trailing slash, and an empty one matches every path. With
// "Products", "Products/Barrel" matches because its character 8 is a slash; "ProductsOld/Barrel"
// and "Products" itself do not.
bool AssetRegistry::UnderFolder(std::string_view path, std::string_view folder) {
    if (folder.empty())
        return true;
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

void AssetRegistry::Clear() {
    mTemplates.clear();
    mAssets.clear();
}

}  // namespace platform
