#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/clock.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/vector_pool.h"
#include "platform/scene/frame_phase.h"
#include "platform/scene/game_object.h"
#include "platform/scene/input.h"
#include "platform/scene/resources/asset_registry.h"
#include "platform/scene/resources/scene_manager.h"
#include "platform/scene/routines/routine.h"

namespace platform {

class Log;
class Process;
class TweenManager;

/// Engine services that hook into the frame (physics, navigation, cameras). They are told about
/// destroyed objects before those are deleted, so they can drop contacts and agents.
class WorldModule {
public:
    virtual ~WorldModule() = default;
    /// One fixed physics step, after the step hooks: integrate, detect contacts, deliver them.
    virtual void PhysicsStep(double /*stepSeconds*/) {}
    /// Moves navigation agents by this frame's scaled seconds.
    virtual void Navigate(double /*scaledSeconds*/) {}
    /// Blends the cameras after all movement.
    virtual void UpdateCameras() {}
    /// Objects, transforms and components about to be deleted, sorted by address.
    virtual void OnDestroying(const std::vector<const Object*>& /*sortedObjects*/) {}
};

/// The running scene and its frame pipeline. One frame is one Tick; the order of its phases is
/// documented in docs/frame-order.md and every game rule leans on it.
class World {
public:
    /// Physics steps per frame are capped so that a long frame cannot snowball.
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    /// `process` owns the world and outlives it.
    World(Process& process, Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& GetClock() { return mClock; }
    const Clock& GetClock() const { return mClock; }
    Keyboard& GetKeyboard() { return mKeyboard; }
    JoystickInput& GetJoystick() { return mJoystick; }
    Screen& GetScreen() { return mScreen; }
    Log& GetLog() { return mLog; }
    /// The process that owns this world: its store, generators, services and statics.
    Process& GetProcess() const { return mProcess; }
    RoutineScheduler& Routines() { return mRoutines; }
    TweenManager& Tweens() { return *mTweens; }
    MainThreadQueue& MainThread() { return mMainThread; }
    /// True on the thread that made the world, the one that runs its frames; outside services may call
    /// back from others, and then post to MainThread().
    bool OnMainThread() const { return std::this_thread::get_id() == mMainThreadId; }
    AssetRegistry& Assets() { return mAssets; }
    SceneManager& Scenes() { return mScenes; }
    FramePhase Phase() const { return mPhase; }
    /// Changes whenever a component is attached or removed or an object changes parent: what caches of
    /// "the nearest X above me" compare against to know they still hold.
    uint64_t StructureVersion() const { return mStructureVersion; }
    /// Called by GameObject when it changes parent.
    void NoteStructureChange() { ++mStructureVersion; }

    // Objects.
    /// A new active object at the scene root (or under `parent`), with no components.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// A deep copy of a template or live object under `parent` with the original's local pose.
    /// References inside the copied hierarchy point into the copy; references outside stay.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// A deep copy placed at a world pose, optionally under `parent`.
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    /// Copies several roots as one hierarchy (a scene): references between them point into the copies,
    /// and no hook runs before every copy is complete. Returns the copies in order.
    std::vector<GameObject*> InstantiateAll(const std::vector<const GameObject*>& originals);
    /// Copies the component's object; returns the matching component of the copy (none if the copy lost it).
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        return dynamic_cast<T*>(InstantiateComponent(component, parent, nullptr));
    }
    template <class T>
    T* Instantiate(const T& component, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr) {
        const Pose pose{position, rotation};
        return dynamic_cast<T*>(InstantiateComponent(component, parent, &pose));
    }

    /// Destroys at the end of the current phase; until then the object stays usable and findable.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys after `delaySeconds` of scaled time, in the deferred phase of the frame it falls due.
    void Destroy(GameObject* object, double delaySeconds);
    /// Keeps a root object (and its subtree) alive when the scene is unloaded.
    void DontDestroyOnLoad(GameObject* object);
    /// Destroys every root object that is not kept alive, at once (disabled and destroy hooks run).
    void UnloadScene();
    const GameObjectList& Roots() const { return mRoots; }

    // Lookups. Scene-wide results come in creation order; "active" means active in the hierarchy.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : mAllComponents) {
            if (!includeInactive && !component->GetGameObject().ActiveInHierarchy())
                continue;
            if (auto* match = ComponentCast<T>(component))
                return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : mAllComponents) {
            if (!includeInactive && !component->GetGameObject().ActiveInHierarchy())
                continue;
            if (auto* match = ComponentCast<T>(component))
                found.push_back(match);
        }
        return found;
    }
    /// Every component, creation order, inactive ones included.
    const std::vector<Component*>& AllComponents() const { return mAllComponents; }
    /// First active object with that name (pre-order), or by "root/child/grandchild" path.
    GameObject* Find(std::string_view nameOrPath) const;
    /// First active object with that tag, pre-order.
    GameObject* FindWithTag(std::string_view tag) const;
    /// The object a tap by path means: each segment of "root/child/grandchild" is the first active child of
    /// that name in sibling order, "Name[k]" the k-th active one (from 0), so copies sharing a name are told
    /// apart by which are active. Null when a segment matches nothing or is malformed.
    GameObject* FindActivePath(std::string_view path) const;

    // The frame.
    /// One frame of `unscaledSeconds` through every phase.
    void Tick(double unscaledSeconds);
    /// One frame of the target frame rate's length (1/60 s by default).
    void Tick() { Tick(mClock.DefaultDeltaTime()); }

    // Application notifications, delivered to components on active objects, then committed.
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    void NotifyQuit();

    /// Called at the end of every frame and after each application notification (the store commits).
    void SetBatchEndHandler(std::function<void()> handler) { mBatchEnd = std::move(handler); }
    /// Called in every frame once its start pass is done, before physics: a harness's input then lands after
    /// the objects that begin this frame have started, and before anything reads it.
    void SetStartPassEndHandler(std::function<void()> handler) { mStartPassEnd = std::move(handler); }
    /// The world's engine module of class M (physics, navigation, cameras), made on first use with
    /// `M(World&)`. Modules live until the world ends, after every object is gone.
    template <class M>
    M& GetModule() {
        for (const auto& owned : mOwnedModules) {
            if (auto* module = dynamic_cast<M*>(owned.get()))
                return *module;
        }
        auto made = std::make_unique<M>(*this);
        M& module = *made;
        mModules.push_back(made.get());
        mOwnedModules.push_back(std::move(made));
        return module;
    }
    /// The module of class M if one was made, else null.
    template <class M>
    M* FindModule() const {
        for (const auto& owned : mOwnedModules) {
            if (auto* module = dynamic_cast<M*>(owned.get()))
                return module;
        }
        return nullptr;
    }

    // Used by GameObject and Component.
    void OnAttached(Component& component);
    void OnSetActive(GameObject& object);
    void OnSetEnabled(Component& component);
    RoutineHandle StartRoutine(Component& runner, Routine routine);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    Component* InstantiateComponent(const Component& original, Transform* parent, const Pose* pose);

    std::unique_ptr<GameObject> CloneTree(const GameObject& original,
                                          std::vector<std::pair<Handle, Handle>>& remap,
                                          std::vector<Component*>& created);
    /// Copies without running hooks, appending the copies to `copies`; `wanted`, when given, is replaced by
    /// the handle of its copy.
    void BuildCopies(std::span<const GameObject* const> originals, std::vector<GameObject*>& copies,
                     Handle* wanted = nullptr);
    GameObject* BuildCopy(const GameObject& original, Transform* parent, Handle* wanted = nullptr);
    void CreateComponent(Component& component);
    void QueueStart(Component& component);
    void ActivateSubtree(GameObject& root);
    void DeactivateSubtree(GameObject& root);
    void RunStartPass();
    void RunHooks(const std::vector<Component*>& list, void (Component::*hook)());
    void RunPhysicsSteps();
    void Broadcast(uint32_t hook, const std::function<void(Component&)>& call);
    void Flush();
    void DestroyNow(Object& object);
    void Forget(const std::vector<GameObject*>& objects, const std::vector<Component*>& components);
    void EnterPhase(FramePhase phase);

    Process& mProcess;
    Log& mLog;
    Clock mClock;
    Keyboard mKeyboard;
    JoystickInput mJoystick;
    Screen mScreen;
    MainThreadQueue mMainThread;
    std::thread::id mMainThreadId = std::this_thread::get_id();
    // Working lists of instantiation, destruction and activation, reused from one to the next; declared
    // early so that they outlive whatever tears the world down.
    struct Scratch {
        VectorPool<GameObject*> objects;
        VectorPool<Ref<GameObject>> objectRefs;
        VectorPool<Component*> components;
        VectorPool<Ref<Component>> componentRefs;
        VectorPool<std::pair<Handle, Handle>> remaps;
        VectorPool<Handle> handles;
        VectorPool<const Component*> runners;
        VectorPool<const Object*> doomed;
    };
    Scratch mScratch;
    AssetRegistry mAssets;
    SceneManager mScenes{*this};
    RoutineScheduler mRoutines;
    std::unique_ptr<TweenManager> mTweens;
    std::vector<std::unique_ptr<WorldModule>> mOwnedModules;
    std::vector<WorldModule*> mModules;
    FramePhase mPhase = FramePhase::Idle;
    uint64_t mStructureVersion = 0;
    double mPhysicsAccumulator = 0;

    GameObjectList mRoots;
    std::vector<Component*> mAllComponents;
    std::vector<Handle> mStartQueue;
    std::vector<Component*> mUpdateHooks;
    std::vector<Component*> mPhysicsHooks;
    std::vector<Component*> mLateHooks;
    std::vector<Handle> mDestroyQueue;
    struct TimedDestroy {
        Handle object;
        double due;
    };
    std::vector<TimedDestroy> mTimedDestroys;
    std::function<void()> mBatchEnd;
    std::function<void()> mStartPassEnd;
};

}  // namespace platform
