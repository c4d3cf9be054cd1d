/*
 * Owns the scene's object trees, copies and destroys them, calls component hooks and steps each
 * frame through fixed phases. A component on an active object gets its creation and enable hooks
 * at once, then waits in the start queue; the start pass gives it its first-enable hook and enters
 * it in the lists that Tick walks. Destroy queues a handle, and Flush, called between phases,
 * deletes the target after Forget has cleared pointers to it. Hooks can change the scene during a
 * walk, so the walks hold handles or indices and check state again before each call.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/tweens/tween_manager.h"

namespace platform {

namespace {

// Pre-order list of a subtree as handles: hooks run while walking may create, move or destroy objects.
void CollectPreOrder(GameObject& root, std::vector<Ref<GameObject>>& out) {
    // A parent goes in before its children, which activation relies on: ParentActive for a child
    // reads the flag the walk has just set on its parent.
    out.emplace_back(&root);
    for (const auto& child : root.Children())
        CollectPreOrder(*child, out);
}

// Children come before their parent here, the order in which destroy hooks run. The pointers are
// raw, so a list is good only until something in the subtree is deleted.
void CollectPostOrder(GameObject& root, std::vector<GameObject*>& out) {
    for (const auto& child : root.Children())
        CollectPostOrder(*child, out);
    out.push_back(&root);
}

// A root counts as having an active parent, so for it the outcome rests on its own mActiveSelf.
bool ParentActive(const GameObject& object) {
    return !object.Parent() || object.Parent()->ActiveInHierarchy();
}

}  // namespace

// Members are built in declaration order, so mClock already exists when the routine scheduler and
// the tween manager are handed it.
World::World(Process& process, Log& log)
    : mProcess(process),
      mLog(log),
      mRoutines(mClock, log),
      mTweens(std::make_unique<TweenManager>(mClock, &log)) {}

World::~World() {
    // Routines and tweens end first: their frames and callbacks may still look at live components.
    mRoutines.EndAll();
    mTweens.reset();
    // Components may talk to their modules while they go; the modules go last.
    mRoots.clear();
    // The raw list is emptied before the owning one, so it never points at deleted modules.
    mModules.clear();
    mOwnedModules.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // The object becomes a root first, so the world owns it before SetParent moves it. Moving the
    // unique_ptr does not move the object, which keeps `created` valid throughout.
    auto object = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* created = object.get();
    AdoptRoot(std::move(object));
    if (parent)
        created->SetParent(parent, false);
    created->RefreshActiveInHierarchy();
    return created;
}

void World::AdoptRoot(std::unique_ptr<GameObject> object) {
    mRoots.push_back(std::move(object));
}

// Hands ownership of a root to the caller, or returns null when the object is not a root. A caller
// that drops the result deletes the object, which is how DestroyNow removes roots.
std::unique_ptr<GameObject> World::ReleaseRoot(GameObject& object) {
    // Newest roots are the likeliest to move (fresh copies being placed): search from the back.
    auto found =
        std::find_if(mRoots.rbegin(), mRoots.rend(), [&](const auto& root) { return root.get() == &object; });
    if (found == mRoots.rend())
        return nullptr;
    std::unique_ptr<GameObject> released = std::move(*found);
    // A reverse iterator's base() lies one place after its element, hence the extra step. With
    // roots A, B, C and C found, found.base() is end() and next(found).base() is C.
    mRoots.erase(std::next(found).base());
    return released;
}

// Copies one object and, by recursion, its children, without hooks and without registering
// anything in the world's lists. Each object, transform and component adds an (original, copy)
// pair to `remap`, and BuildCopies later uses the pairs to redirect references. The result has no
// parent or owner yet; the caller supplies both.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original,
                                             std::vector<std::pair<Handle, Handle>>& remap,
                                             std::vector<Component*>& created) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(this, original.Name()));
    copy->mTag = original.mTag;
    copy->mLayer = original.mLayer;
    copy->mActiveSelf = original.mActiveSelf;
    // The copy wakes up through one activation walk once it is complete and placed.
    copy->mActiveInHierarchy = false;
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    remap.emplace_back(original.GetHandle(), copy->GetHandle());
    remap.emplace_back(from.GetHandle(), to.GetHandle());
    // Sized once: a copy is made whole, and grown lists would reallocate on the way there.
    copy->mComponents.reserve(copy->mComponents.size() + original.Components().size());
    copy->mChildren.reserve(original.Children().size());

    for (const auto& component : original.Components()) {
        const TypeInfo& type = component->GetType();
        // A skipped component gets no remap entry, so references to it in the copy keep pointing
        // at the original, and InstantiateComponent finds no match for it.
        if (!type.create) {
            mLog.Error(fmt::format("[ENGINE] cannot copy component '{}' of '{}': its class has no factory",
                                   type.name, original.Name()));
            continue;
        }
        std::unique_ptr<Component> clone = type.create();
        // Reference fields may still name the originals after this; they can be redirected only
        // when every copy exists. The enabled switch is carried over separately, while mCreated
        // and mStarted are not set here, so the copy goes through its own creation and start.
        CopyFields(type, type.fromObject(clone.get()), type.fromObject(component.get()));
        clone->mEnabled = component->mEnabled;
        clone->mObject = copy.get();
        clone->mType = &type;
        remap.emplace_back(component->GetHandle(), clone->GetHandle());
        created.push_back(clone.get());
        // Added straight to the list instead of through OnAttached, which could run creation hooks
        // on a half-built copy.
        copy->mComponents.push_back(std::move(clone));
    }
    for (const auto& child : original.Children()) {
        std::unique_ptr<GameObject> childCopy = CloneTree(*child, remap, created);
        childCopy->mParent = copy.get();
        copy->mChildren.push_back(std::move(childCopy));
    }
    return copy;
}

// Works in two passes over all originals together: clone every tree, then redirect references. One
// shared remap lets a reference from one root to another land in the copies too.
void World::BuildCopies(std::span<const GameObject* const> originals, std::vector<GameObject*>& copies,
                        Handle* wanted) {
    // Build everything first and wire the inner references; no hook runs until the copies are complete.
    auto remapLoan = mScratch.remaps.Borrow();
    auto createdLoan = mScratch.components.Borrow();
    std::vector<std::pair<Handle, Handle>>& remap = *remapLoan;
    std::vector<Component*>& created = *createdLoan;
    for (const GameObject* original : originals) {
        std::unique_ptr<GameObject> owned = CloneTree(*original, remap, created);
        copies.push_back(owned.get());
        AdoptRoot(std::move(owned));
    }
    // Orders by index, then by generation, so {3, 1} comes before {3, 2} and both before {5, 0}.
    // The sort and both binary searches must use this same order, or lookups would miss entries.
    const auto byHandle = [](const std::pair<Handle, Handle>& entry, Handle handle) {
        return entry.first.index != handle.index ? entry.first.index < handle.index
                                                 : entry.first.generation < handle.generation;
    };
    std::sort(remap.begin(), remap.end(), [&](const auto& a, const auto& b) { return byHandle(a, b.first); });
    for (Component* component : created) {
        ForEachReferenceOf(*component, [&](RefBase& reference) {
            auto found = std::lower_bound(remap.begin(), remap.end(), reference.handle, byHandle);
            // lower_bound returns the first entry not below the handle, which may be a different
            // one, so equality is checked. A handle outside the copied trees has no entry and is
            // left as it was.
            if (found != remap.end() && found->first == reference.handle)
                reference.handle = found->second;
        });
        mAllComponents.push_back(component);
    }
    // An original that was not copied gives an empty handle, so the caller cannot mistake the
    // original for its copy.
    if (wanted) {
        auto found = std::lower_bound(remap.begin(), remap.end(), *wanted, byHandle);
        *wanted = found != remap.end() && found->first == *wanted ? found->second : Handle{};
    }
}

// Makes one copy, still asleep, and places it under `parent` or leaves it at the root. Callers set
// the pose and then decide whether to activate it.
GameObject* World::BuildCopy(const GameObject& original, Transform* parent, Handle* wanted) {
    const GameObject* const originals[] = {&original};
    auto copies = mScratch.objects.Borrow();
    BuildCopies(originals, *copies, wanted);
    GameObject* copy = copies->front();
    if (parent) {
        // Attached by hand: SetParent would wake the copy before it is placed.
        std::unique_ptr<GameObject> placed = ReleaseRoot(*copy);
        copy->mParent = &parent->GetGameObject();
        copy->mParent->mChildren.push_back(std::move(placed));
        // The local pose is unchanged, but the world pose now depends on the new parent, so
        // anything worked out while the copy was a root no longer holds.
        copy->GetTransform().MarkDirty();
        NoteStructureChange();
    }
    return copy;
}

std::vector<GameObject*> World::InstantiateAll(const std::vector<const GameObject*>& originals) {
    std::vector<GameObject*> copies;
    BuildCopies(originals, copies);
    // Handles are taken before the first hook runs, because the hooks of one copy can remove
    // another; UnloadScene, for instance, deletes at once.
    std::vector<Ref<GameObject>> handles(copies.begin(), copies.end());
    for (const Ref<GameObject>& copy : handles) {
        // The copies were built as roots, so their own switch decides here. ActivateSubtree checks
        // the parent again in case an earlier hook moved one.
        if (GameObject* object = copy.Get(); object && object->mActiveSelf)
            ActivateSubtree(*object);
    }
    return copies;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = BuildCopy(original, parent);
    // Under an inactive parent the copy stays asleep with no hooks run. It wakes when an
    // ancestor's activation walk reaches it.
    if (copy->mActiveSelf && ParentActive(*copy))
        ActivateSubtree(*copy);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
    GameObject* copy = BuildCopy(original, parent);
    // Placed before any hook runs, so creation hooks see the final pose.
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    if (copy->mActiveSelf && ParentActive(*copy))
        ActivateSubtree(*copy);
    return copy;
}

Component* World::InstantiateComponent(const Component& original, Transform* parent, const Pose* pose) {
    // Matched through the copy's remap, not by position: a component the copy could not make shifts
    // the ones after it.
    Handle wanted = original.GetHandle();
    GameObject* copy = BuildCopy(original.GetGameObject(), parent, &wanted);
    // Without a pose the copy keeps the original's local pose, now relative to the new parent.
    if (pose)
        copy->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
    if (copy->mActiveSelf && ParentActive(*copy))
        ActivateSubtree(*copy);
    // Looked up after the activation hooks have run, through a handle, since those hooks may have
    // removed the component.
    return dynamic_cast<Component*>(HandleTable::Resolve(wanted));
}

void World::OnAttached(Component& component) {
    NoteStructureChange();
    // Registered before creation, so a lookup made inside the component's own OnCreate can already
    // find it. On an inactive object, creation waits for ActivateSubtree.
    mAllComponents.push_back(&component);
    if (component.mObject->ActiveInHierarchy())
        CreateComponent(component);
}

// Serves both first wake-up and later reactivation. The first time it calls OnCreate, then
// OnEnable, then queues the start; after a deactivation and reactivation only OnEnable runs again.
// A component that is switched off still gets OnCreate, but no OnEnable.
void World::CreateComponent(Component& component) {
    const Ref<Component> alive(&component);
    if (!component.mCreated) {
        // Set before the hook, so that if OnCreate turns its own object off and on again, the
        // nested call does not create the component twice.
        component.mCreated = true;
        component.OnCreate();
    }
    // The creation hook may have switched it off or destroyed its object.
    if (alive && component.mEnabled && component.mObject->ActiveInHierarchy()) {
        component.OnEnable();
        if (alive)
            QueueStart(component);
    }
}

void World::QueueStart(Component& component) {
    // mStarted limits the first-enable hook to once in a component's life; mStartQueued keeps a
    // component that is toggled several times before the start pass from being queued twice.
    if (component.mStarted || component.mStartQueued)
        return;
    component.mStartQueued = true;
    mStartQueue.push_back(component.GetHandle());
}

void World::OnSetActive(GameObject& object) {
    // Called once mActiveSelf holds its new value. Switching on a child of an inactive parent
    // gives false here, equal to the current state, so nothing runs until the parent wakes.
    const bool should = object.mActiveSelf && ParentActive(object);
    if (should == object.mActiveInHierarchy)
        return;
    if (should) {
        ActivateSubtree(object);
    } else {
        DeactivateSubtree(object);
    }
}

// Wakes the objects whose own switch and whole chain of parents are on. With the root on, a child
// off and a grandchild on, only the root wakes: the child fails on mActiveSelf and the grandchild
// on ParentActive.
void World::ActivateSubtree(GameObject& root) {
    // Hooks called below can enter this method again through SetActive or Instantiate, so each
    // call borrows a list of its own from the pool.
    auto order = mScratch.objectRefs.Borrow();
    CollectPreOrder(root, *order);
    for (const Ref<GameObject>& reference : *order) {
        GameObject* object = reference.Get();
        // An object that is already active was woken by a nested call from an earlier hook;
        // running it again would repeat its enable hooks.
        if (!object || object->mActiveInHierarchy)
            continue;
        if (!object->mActiveSelf || !ParentActive(*object))
            continue;
        // Set before the component hooks, because CreateComponent calls OnEnable only on an active
        // object.
        object->mActiveInHierarchy = true;
        auto components = mScratch.componentRefs.Borrow();
        for (const auto& component : object->mComponents)
            components->emplace_back(component.get());
        for (const Ref<Component>& item : *components) {
            Component* component = item.Get();
            if (!component || component->mObject != object)
                continue;
            // An earlier component's hook may have switched the object off; the remaining ones
            // then wait for the next activation.
            if (!object->mActiveInHierarchy)
                break;
            CreateComponent(*component);
        }
    }
}

// Mirrors ActivateSubtree, also with parents first. Objects that were already inactive are passed
// over, so their components do not receive a second OnDisable.
void World::DeactivateSubtree(GameObject& root) {
    auto order = mScratch.objectRefs.Borrow();
    CollectPreOrder(root, *order);
    for (const Ref<GameObject>& reference : *order) {
        GameObject* object = reference.Get();
        if (!object || !object->mActiveInHierarchy)
            continue;
        // A hook earlier in the walk may have switched this object back on; it then keeps its
        // state.
        if (object->mActiveSelf && ParentActive(*object))
            continue;
        object->mActiveInHierarchy = false;
        auto components = mScratch.componentRefs.Borrow();
        for (const auto& component : object->mComponents)
            components->emplace_back(component.get());
        for (const Ref<Component>& item : *components) {
            Component* component = item.Get();
            if (component && component->mCreated && component->mEnabled)
                component->OnDisable();
        }
    }
    // Done after the walk, when the active flags of the whole subtree have settled.
    mRoutines.StopInactiveRunners();
}

void World::OnSetEnabled(Component& component) {
    // Before creation or on an inactive object the switch is just stored; CreateComponent reads it
    // when the object wakes.
    if (!component.mCreated || !component.mObject->ActiveInHierarchy())
        return;
    if (component.mEnabled) {
        const Ref<Component> alive(&component);
        component.OnEnable();
        if (alive && component.mEnabled)
            QueueStart(component);
    } else {
        component.OnDisable();
    }
}

// Only the object's activity is tested, so a disabled component on an active object can still
// start a routine. On refusal the caller gets an empty handle and the routine is dropped.
RoutineHandle World::StartRoutine(Component& runner, Routine routine) {
    if (!runner.mObject->ActiveInHierarchy()) {
        mLog.Error(fmt::format("[ENGINE] cannot start a routine on '{}': the object is inactive",
                               runner.mObject->Name()));
        return {};
    }
    return mRoutines.Start(runner, std::move(routine));
}

// Walks by index and reads the size each time, since hooks can append to the queue and reallocate
// it. Entries are handles, so a component deleted while waiting resolves to null and is skipped.
void World::RunStartPass() {
    // Drained until empty: a first-enable hook may build objects whose own hooks must run in this pass.
    for (size_t i = 0; i < mStartQueue.size(); ++i) {
        Component* component = static_cast<Component*>(HandleTable::Resolve(mStartQueue[i]));
        if (!component)
            continue;
        // Cleared even when the component turns out to be off: the next enable can then queue it
        // again, whereas a flag left set would block its start for good.
        component->mStartQueued = false;
        if (component->mStarted || component->IsDestroyPending())
            continue;
        // A component that is off stays pending until it is switched on again.
        if (!component->IsActiveAndEnabled())
            continue;
        // Set before OnFirstEnable, so toggling the component inside that hook does not queue it
        // again. As each component passes here once, it enters each hook list once at most, and
        // joins before this frame's physics and update phases.
        component->mStarted = true;
        const uint32_t hooks = component->GetType().hooks;
        if (hooks & kHookUpdate)
            mUpdateHooks.push_back(component);
        if (hooks & kHookPhysicsStep)
            mPhysicsHooks.push_back(component);
        if (hooks & kHookLateUpdate)
            mLateHooks.push_back(component);
        component->OnFirstEnable();
    }
    mStartQueue.clear();
}

// Destroy only marks and queues, so a component destroyed earlier in the same pass still gets its
// call. Switching it or its object off takes effect at once.
void World::RunHooks(const std::vector<Component*>& list, void (Component::*hook)()) {
    // The lists only grow in the start pass and shrink in the flush, so indices stay valid here.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        // IsActiveAndEnabled, read in place: this runs once per hooked component per frame.
        if (component->mEnabled && component->mObject->mActiveInHierarchy)
            (component->*hook)();
    }
}

// Turns the frame's scaled time into fixed steps and carries the remainder to the next frame. Each
// step runs the hooks, then the modules, then the waiting routines, then a flush, so objects
// destroyed in one step are gone before the next.
void World::RunPhysicsSteps() {
    mPhysicsAccumulator += mClock.DeltaTime();
    int steps = 0;
    while (TimeReached(mPhysicsAccumulator, Clock::kFixedDeltaTime)) {
        mPhysicsAccumulator -= Clock::kFixedDeltaTime;
        // Steps over the cap are still subtracted but not run. A frame worth 11 steps simulates 8
        // and drops 3, so the backlog does not pass to the next frame.
        if (steps++ >= kMaxPhysicsStepsPerFrame)
            continue;
        mClock.SetInPhysicsStep(true);
        RunHooks(mPhysicsHooks, &Component::OnPhysicsStep);
        for (WorldModule* module : mModules)
            module->PhysicsStep(Clock::kFixedDeltaTime);
        mRoutines.RunAfterPhysicsStep();
        mClock.SetInPhysicsStep(false);
        Flush();
    }
    // A step accepted slightly before its full time would leave a small negative remainder;
    // clamping stops it from delaying the next frame's steps.
    if (mPhysicsAccumulator < 0)
        mPhysicsAccumulator = 0;
}

// Keeps the world and the routine scheduler on the same phase; setting mPhase alone would leave
// the scheduler on the old one.
void World::EnterPhase(FramePhase phase) {
    mPhase = phase;
    mRoutines.SetPhase(phase);
}

// The order is a contract for game code: starts precede physics, movement precedes late updates
// and cameras, and timed destruction comes last. The flush after each working phase means the next
// one does not see objects destroyed in it.
void World::Tick(double unscaledSeconds) {
    EnterPhase(FramePhase::MainThreadQueue);
    mMainThread.Drain();
    Flush();

    // Posted calls have already run by now, so they belong to the time before this frame's clock
    // begins.
    EnterPhase(FramePhase::Clock);
    mClock.BeginFrame(unscaledSeconds);
    mKeyboard.BeginFrame();

    EnterPhase(FramePhase::StartPass);
    RunStartPass();
    Flush();
    // The extra flush removes whatever the handler destroyed before physics can touch it.
    if (mStartPassEnd) {
        mStartPassEnd();
        Flush();
    }

    EnterPhase(FramePhase::Physics);
    RunPhysicsSteps();

    EnterPhase(FramePhase::Update);
    RunHooks(mUpdateHooks, &Component::OnUpdate);
    Flush();

    EnterPhase(FramePhase::Navigation);
    for (WorldModule* module : mModules)
        module->Navigate(mClock.DeltaTime());
    Flush();

    EnterPhase(FramePhase::Tweens);
    mTweens->Update();
    Flush();

    EnterPhase(FramePhase::Routines);
    mRoutines.RunRoutinePhase();
    Flush();

    EnterPhase(FramePhase::LateUpdate);
    RunHooks(mLateHooks, &Component::OnLateUpdate);
    Flush();

    EnterPhase(FramePhase::Cameras);
    for (WorldModule* module : mModules)
        module->UpdateCameras();
    Flush();

    EnterPhase(FramePhase::EndOfFrame);
    mRoutines.RunEndOfFrame();
    Flush();

    EnterPhase(FramePhase::Deferred);
    const double now = mClock.Time();
    std::vector<Handle> due;
    // Entries leave the list as they fall due, so each fires once. An object deleted earlier by
    // other means no longer resolves and is skipped below.
    std::erase_if(mTimedDestroys, [&](const TimedDestroy& timed) {
        if (!TimeReached(now, timed.due))
            return false;
        due.push_back(timed.object);
        return true;
    });
    for (Handle handle : due) {
        if (auto* object = static_cast<GameObject*>(HandleTable::Resolve(handle)))
            Destroy(object);
    }
    Flush();
    // Scene work runs after the timed destroys are flushed and gets a flush of its own, so the
    // batch-end handler sees the finished frame.
    mScenes.RunDeferred();
    Flush();

    EnterPhase(FramePhase::Idle);
    if (mBatchEnd)
        mBatchEnd();
}

// Collects the receivers first, because a hook can attach or remove components and so change
// mAllComponents during the walk. Activity is tested again at delivery, as an earlier receiver may
// have switched an object off. Disabled components on active objects are called too.
void World::Broadcast(uint32_t hook, const std::function<void(Component&)>& call) {
    std::vector<Ref<Component>> receivers;
    for (Component* component : mAllComponents) {
        if ((component->GetType().hooks & hook) && component->mCreated &&
            component->mObject->ActiveInHierarchy()) {
            receivers.emplace_back(component);
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        if (Component* component = receiver.Get(); component && component->mObject->ActiveInHierarchy()) {
            call(*component);
        }
    }
    // Flushed before the handler, so that what destroy hooks change is included in the batch.
    Flush();
    if (mBatchEnd)
        mBatchEnd();
}

void World::NotifyFocus(bool hasFocus) {
    Broadcast(kHookAppFocus, [hasFocus](Component& component) { component.OnAppFocus(hasFocus); });
}

void World::NotifyPause(bool paused) {
    Broadcast(kHookAppPause, [paused](Component& component) { component.OnAppPause(paused); });
}

void World::NotifyQuit() {
    Broadcast(kHookAppQuit, [](Component& component) { component.OnAppQuit(); });
}

// Null and repeated calls do nothing. The pending mark keeps an object from being queued twice,
// and the deletion itself waits for the next Flush.
void World::Destroy(GameObject* object) {
    if (!object || object->mDestroyPending)
        return;
    if (object->IsTemplate()) {
        mLog.Warning(fmt::format("[ENGINE] '{}' is a template; templates are not destroyed", object->Name()));
        return;
    }
    object->mDestroyPending = true;
    mDestroyQueue.push_back(object->GetHandle());
}

// A component on a template is refused as well, here without a log entry.
void World::Destroy(Component* component) {
    if (!component || component->mDestroyPending || component->mObject->IsTemplate())
        return;
    component->mDestroyPending = true;
    mDestroyQueue.push_back(component->GetHandle());
}

void World::Destroy(GameObject* object, double delaySeconds) {
    if (!object)
        return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // The due time is fixed now on the scaled clock: at time 10 a delay of 2.5 gives 12.5. The
    // object is not marked pending meanwhile, so an immediate Destroy still works.
    mTimedDestroys.push_back({object->GetHandle(), mClock.Time() + delaySeconds});
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Only a root can outlive its scene: move the object to the root first, as it is in the scene.
    if (object->Parent())
        object->SetParent(nullptr, true);
    // UnloadScene reads this flag on roots alone, so the subtree is kept through its root.
    object->mPersistent = true;
}

void World::UnloadScene() {
    std::vector<GameObject*> doomed;
    for (const auto& root : mRoots) {
        if (!root->mPersistent)
            doomed.push_back(root.get());
    }
    for (GameObject* root : doomed)
        Destroy(root);
    // Flushed here instead of at the end of the phase, so the old scene is gone when the call
    // returns.
    Flush();
}

// Destroy hooks may destroy more objects. Those land in the emptied queue while the batch is
// worked through, and the outer loop goes on until nothing is added.
void World::Flush() {
    while (!mDestroyQueue.empty()) {
        auto batch = mScratch.handles.Borrow();
        batch->swap(mDestroyQueue);
        for (Handle handle : *batch) {
            // A child queued along with its parent may already have gone with it; its handle then
            // resolves to null.
            if (Object* object = HandleTable::Resolve(handle))
                DestroyNow(*object);
        }
    }
}

// Works in three stages: run the hooks, let the services forget the target, then take it from its
// owner and delete it. Hooks come first because they may still use routines, tweens and siblings.
void World::DestroyNow(Object& target) {
    auto* object = dynamic_cast<GameObject*>(&target);
    auto* single = object ? nullptr : dynamic_cast<Component*>(&target);
    if (!object && !single)
        return;

    // Disabled hooks, then destroy hooks, children before parents.
    if (object) {
        const Ref<GameObject> alive(object);
        auto order = mScratch.objects.Borrow();
        CollectPostOrder(*object, *order);
        auto componentsLoan = mScratch.componentRefs.Borrow();
        std::vector<Ref<Component>>& components = *componentsLoan;
        for (GameObject* node : *order) {
            for (const auto& component : node->mComponents)
                components.emplace_back(component.get());
        }
        // The whole subtree is disabled before the first OnDestroy, so destroy hooks do not meet
        // siblings that are still enabled. Components on inactive objects had their OnDisable when
        // the object was switched off.
        for (const Ref<Component>& item : components) {
            Component* component = item.Get();
            if (component && component->mCreated && component->mEnabled &&
                component->mObject->ActiveInHierarchy()) {
                component->OnDisable();
            }
        }
        for (const Ref<Component>& item : components) {
            // A component that never woke had no OnCreate, so it gets no OnDestroy either.
            if (Component* component = item.Get(); component && component->mCreated)
                component->OnDestroy();
        }
        // A hook can already have deleted the target, for example by unloading the scene; the
        // pointer must not be used after that.
        if (!alive)
            return;
    } else {
        const Ref<Component> alive(single);
        if (single->mCreated && single->mEnabled && single->mObject->ActiveInHierarchy())
            single->OnDisable();
        if (alive && single->mCreated)
            single->OnDestroy();
        if (!alive)
            return;
    }

    // Whatever the hooks added is going too: collect the final set, then let every service forget it.
    auto objectsLoan = mScratch.objects.Borrow();
    auto componentsLoan = mScratch.components.Borrow();
    std::vector<GameObject*>& objects = *objectsLoan;
    std::vector<Component*>& components = *componentsLoan;
    if (object) {
        CollectPostOrder(*object, objects);
        for (GameObject* node : objects) {
            for (const auto& component : node->mComponents)
                components.push_back(component.get());
        }
    } else {
        components.push_back(single);
    }
    // Must come before the removal below, since the services compare addresses and may still read
    // the objects.
    Forget(objects, components);

    if (object) {
        if (GameObject* parent = object->Parent()) {
            auto& siblings = parent->mChildren;
            auto found = std::find_if(siblings.begin(), siblings.end(),
                                      [&](const auto& child) { return child.get() == object; });
            // Ownership moves out before the erase, so the destructor runs at the end of the
            // scope, when the sibling list is consistent again.
            std::unique_ptr<GameObject> owned = std::move(*found);
            siblings.erase(found);
        } else {
            ReleaseRoot(*object);
        }
    } else {
        auto& owned = single->mObject->mComponents;
        auto found =
            std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == single; });
        std::unique_ptr<Component> doomed = std::move(*found);
        owned.erase(found);
    }
    // Counted again once the objects are gone: an answer cached by a lookup made between the count above
    // and the deletion (a module's farewell) must not outlive what it points at.
    NoteStructureChange();
}

// Removes the doomed pointers from routines, tweens, modules and the world's own lists. The start
// queue and the timed destroys hold handles, which stop resolving by themselves, so they are not
// touched.
void World::Forget(const std::vector<GameObject*>& objects, const std::vector<Component*>& components) {
    NoteStructureChange();
    auto runnersLoan = mScratch.runners.Borrow();
    std::vector<const Component*>& runners = *runnersLoan;
    runners.assign(components.begin(), components.end());
    // Sorted by address for the binary searches below, which let each world list be filtered in
    // one pass however many components go.
    std::sort(runners.begin(), runners.end());
    mRoutines.StopDestroyedRunners(runners);

    auto everythingLoan = mScratch.doomed.Borrow();
    std::vector<const Object*>& everything = *everythingLoan;
    // Each object adds two entries, itself and its transform: 3 objects with 5 components make 11.
    everything.reserve(objects.size() * 2 + components.size());
    for (GameObject* node : objects) {
        everything.push_back(node);
        everything.push_back(&node->GetTransform());
    }
    everything.insert(everything.end(), components.begin(), components.end());
    std::sort(everything.begin(), everything.end());
    mTweens->KillTargets(everything);
    for (WorldModule* module : mModules)
        module->OnDestroying(everything);

    const auto doomed = [&](Component* component) {
        return std::binary_search(runners.begin(), runners.end(), component);
    };
    std::erase_if(mAllComponents, doomed);
    std::erase_if(mUpdateHooks, doomed);
    std::erase_if(mPhysicsHooks, doomed);
    std::erase_if(mLateHooks, doomed);
}

namespace {

// First active object in pre-order over the roots that matches; inactive subtrees are skipped whole.
template <class Match>
GameObject* FindActive(const GameObjectList& roots, const Match& match) {
    // A lambda cannot name itself, so it receives itself as `self` in order to recurse.
    const auto search = [&](const auto& self, GameObject& object) -> GameObject* {
        if (!object.ActiveInHierarchy())
            return nullptr;
        if (match(object))
            return &object;
        for (const auto& child : object.Children()) {
            if (GameObject* found = self(self, *child))
                return found;
        }
        return nullptr;
    };
    for (const auto& root : roots) {
        if (GameObject* found = search(search, *root))
            return found;
    }
    return nullptr;
}

}  // namespace

// A plain name searches the whole active tree; a name with a slash must start at a root. For
// "A/B/C" the root is "A" and FindChild gets "B/C".
GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        return FindActive(mRoots, [&](const GameObject& object) { return object.Name() == nameOrPath; });
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& root : mRoots) {
        if (!root->ActiveInHierarchy() || root->Name() != rootName)
            continue;
        GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
        // When the match is inactive the search goes on, as another root of the same name may hold
        // an active one.
        if (found && found->ActiveInHierarchy())
            return found;
    }
    return nullptr;
}

namespace {

/// The name and index of one "Name" or "Name[k]" path segment; false for a malformed index.
bool ParseSegment(std::string_view segment, std::string_view& name, size_t& index) {
    index = 0;
    name = segment;
    // Without a closing bracket the whole segment is the name and the index stays 0; an empty
    // segment is refused.
    if (segment.empty() || segment.back() != ']')
        return !segment.empty();
    const size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0)
        return false;
    // For "Row[12]" the size is 7 and the bracket is at 3, so two characters from position 4 give
    // "12" and the name is "Row". "Row[]" and "[3]" are refused.
    const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    // Six digits cap the index at 999999, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 6)
        return false;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return false;
        index = index * 10 + static_cast<size_t>(digit - '0');
    }
    name = segment.substr(0, open);
    return true;
}

/// The index-th active object named `name` among `siblings`, in order.
GameObject* NthActive(const GameObjectList& siblings, std::string_view name, size_t index) {
    for (const auto& sibling : siblings) {
        // Objects awaiting destruction are not counted, so the index covers only those that will
        // remain. FindActive makes no such check.
        if (!sibling->ActiveInHierarchy() || sibling->IsDestroyPending() || sibling->Name() != name)
            continue;
        if (index == 0)
            return sibling.get();
        --index;
    }
    return nullptr;
}

}  // namespace

// Resolves one segment per turn, going down a level each time. An empty segment, as in "A//B" or
// after a trailing slash, ends the search with null.
GameObject* World::FindActivePath(std::string_view path) const {
    const GameObjectList* level = &mRoots;
    GameObject* found = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        std::string_view name;
        size_t index = 0;
        // On the last segment `slash` is npos, and substr then takes the rest of the path.
        const std::string_view segment = path.substr(0, slash);
        // A child literally named "Row[1]" wins over the index, so paths written before indices keep working.
        found = segment.ends_with(']') ? NthActive(*level, segment, 0) : nullptr;
        if (!found) {
            if (!ParseSegment(segment, name, index))
                return nullptr;
            found = NthActive(*level, name, index);
        }
        if (!found || slash == std::string_view::npos)
            return found;
        level = &found->Children();
        path = path.substr(slash + 1);
    }
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindActive(mRoots, [&](const GameObject& object) { return object.Tag() == tag; });
}

}  // namespace platform
