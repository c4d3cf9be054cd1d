#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AssetRegistry;
class GameObject;
class SceneManager;
class World;

/// One thing wrong with a scene file: the file, where in it (a JSON pointer such as
/// "/objects/3/components/0/fields/capacity"; empty for the whole file) and what was expected.
struct SceneFileProblem {
    std::string file;
    std::string jsonPath;
    std::string message;
};

/// "file: /objects/3/name: expected a string, got 5", as the log and the command line show a problem.
std::string FormatSceneFileProblem(const SceneFileProblem& problem);

/// The outcome of loading or checking a scene file. `ok` exactly when there are no problems; when it is
/// false nothing was added to any world or registry.
struct SceneFileResult {
    bool ok = false;
    std::vector<SceneFileProblem> problems;
    /// Rules a file may break on purpose (a pad that is not permanent in a small demo): they never stop a
    /// load; `oilport check` lists them and `check --strict` refuses them. Found also when `ok` is false.
    std::vector<SceneFileProblem> warnings;
    /// The live root objects made from the file's "objects", in file order (empty when checking).
    /// Observers for the calling code only: hold Ref<GameObject> past the call.
    std::vector<GameObject*> roots;
};

/// Reads, checks and builds a scene file into `world` next to what is already there: its data assets and
/// templates go to world.Assets() (entries already there under the same paths are kept and used), its
/// objects come to life together through World::InstantiateAll. A file with any problem changes nothing.
SceneFileResult LoadSceneFile(const std::filesystem::path& path, World& world);

/// LoadSceneFile for text already in memory; `fileName` only labels the problems.
SceneFileResult LoadSceneText(std::string_view text, std::string_view fileName, World& world);

// Scene trees nest two JSON levels per generation ("children", then the object); this leaves room for
// hierarchies far deeper than any authored one while keeping every walk over the tree shallow.
/// How deep a scene file's arrays and objects may nest: the one limit of every reader of scene files.
inline constexpr int kMaxSceneDepth = 256;

/// Checks a scene file completely, listing every problem found, without touching any world. Templates and
/// assets the file names but does not define are looked up in `known`; with none given they are problems.
SceneFileResult ValidateSceneFile(const std::filesystem::path& path, const AssetRegistry* known = nullptr);

/// ValidateSceneFile for text already in memory.
SceneFileResult ValidateSceneText(std::string_view text, std::string_view fileName,
                                  const AssetRegistry* known = nullptr);

/// A scene file read and parsed once, so that checking it and then building it share one document (the
/// program checks every input before it opens the store, and builds the scene after). A file that cannot
/// be read or parsed holds that problem instead, and both uses report it. Copies share the document.
class SceneDocument {
public:
    static SceneDocument Read(const std::filesystem::path& path);
    /// For text already in memory; `fileName` only labels the problems.
    static SceneDocument FromText(std::string_view text, std::string_view fileName);
    const std::string& FileName() const { return mFileName; }

private:
    friend SceneFileResult ValidateSceneDocument(const SceneDocument&, const AssetRegistry*);
    friend SceneFileResult LoadSceneDocument(const SceneDocument&, World&);
    struct Parsed;

    std::string mFileName;
    std::shared_ptr<const Parsed> mParsed;
};

/// ValidateSceneFile for a document read before.
SceneFileResult ValidateSceneDocument(const SceneDocument& document, const AssetRegistry* known = nullptr);
/// LoadSceneFile for a document read before: builds what it held when it was read.
SceneFileResult LoadSceneDocument(const SceneDocument& document, World& world);

/// Registers the file as scene `name`: loading the scene reads the file then, and logs each problem with
/// the [SCENE] tag when it cannot be built.
void RegisterSceneFile(SceneManager& scenes, std::string name, std::filesystem::path path);

/// Every *.json file directly inside `folder`, sorted by path so that every machine lists them alike; none
/// when the folder is missing or unreadable.
std::vector<std::filesystem::path> SceneFilesIn(const std::filesystem::path& folder);

/// Registers every *.json directly inside `folder` as a scene named after the file's stem ("sandbox.json"
/// is "sandbox"); returns the names in order. A missing folder registers nothing.
std::vector<std::string> RegisterSceneFolder(SceneManager& scenes, const std::filesystem::path& folder);

}  // namespace platform
