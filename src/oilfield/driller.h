#pragma once

#include <string>
#include <vector>

#include "oilfield/driller_state.h"
#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class Hose;
class Image;
class ParticleEffect;
class Rigidbody;
class Transform;
class VirtualCamera;
}  // namespace platform

class DrillerGarage;
class OilShop;
class OilTank;
class PetrolHole;
class PlayerOil;
class ProductCapacityCanvas;

/// A driller truck the player drives over the field until it drills, then a rig whose hose the player
/// carries to the tank; it drives off when empty. Every phase is restored from its stored record.
class Driller : public platform::Component {
public:
    /// Reach of the rig and range of the detector, horizontal units.
    static constexpr float kMaxHoleDistance = 6.0f;
    /// Below this much oil the rig plays its second spill effect.
    static constexpr float kSmallSpillBelow = 600.0f;
    /// Share of the velocity difference the truck closes per physics step.
    static constexpr float kVelocityBlend = 0.03f;
    /// Camera distance after leaving the truck.
    static constexpr float kWalkingCameraDistance = 18.0f;
    static constexpr const char* kFirstInputConnectedKey = "is_first_input_connected";
    static constexpr const char* kProspectionUnlockedKey = "is_prospection_unlocked";

    platform::Ref<DrillerGarage> ownerGarage;
    /// Garage object name + "_" + id.
    std::string storageKey;
    /// The hose from `ropeStart` to `ropeEnd`.
    platform::Ref<platform::Hose> hp;
    /// Drops falling from the hose end.
    platform::Ref<platform::ParticleEffect> drip;
    /// The detector stage shown now.
    platform::Ref<platform::Image> detectorImage;
    /// The player while driving; none otherwise.
    platform::Ref<PlayerOil> player;
    /// Where the player is put when leaving the truck.
    platform::Ref<platform::Transform> exitPosition;
    /// Truck model: bool "Drill", triggers "Transformers" and "ReverseTransformers".
    platform::Ref<platform::Animator> truckAnimator;
    /// Rig model, shown while drilled.
    platform::Ref<platform::Animator> drillerAnimator;
    platform::Ref<platform::Transform> ropeStart;
    platform::Ref<platform::Transform> ropeEnd;
    std::vector<platform::Ref<platform::Transform>> frontWheelPivots;
    std::vector<platform::Ref<platform::Transform>> wheels;
    /// Begins life drilled and plugged into socket 0 at a fixed place.
    bool isInitializedAtStart = false;
    /// Follow-camera distance while driving.
    float camDistance = 30.0f;
    platform::Ref<platform::Rigidbody> rBdoy;
    /// Top speed at full stick, units per second.
    float speed = 10.0f;
    float currentSpeed = 0.0f;
    /// Speed smoothing rate, per second.
    float acceleration = 3.0f;
    float angularAcceleration = 0.1f;
    /// Target heading, degrees of world yaw.
    float angle = 0.0f;
    /// The camera that followed the player when the truck was entered.
    platform::Ref<platform::VirtualCamera> vCam;
    /// The canvas with the detector and the drill control.
    platform::Ref<platform::GameObject> drillerCanvas;
    /// Drilling has started: the truck can no longer be entered.
    bool isConstructed = false;
    DrillerState drillerState;
    platform::Ref<PetrolHole> petrolHole;
    platform::Ref<OilShop> shop;
    platform::RoutineHandle decectorRoutine;
    float maxHoleDistance = kMaxHoleDistance;
    /// Detector stages 0 (far) to 3 (near).
    std::vector<platform::Ref<platform::Image>> detectorImages;
    platform::Ref<ProductCapacityCanvas> _productCapacityCanvas;
    /// Spill effects played while the rig unfolds (the first two are used).
    std::vector<platform::Ref<platform::ParticleEffect>> oilSpillfxList;
    /// Width of one detector stage.
    float detectorDistanceOffset = 0.25f;
    platform::Ref<platform::Image> strokeCircle;
    platform::Ref<platform::Image> alphaCircle;
    std::string startSound;
    std::string drillSound;
    std::string plugSound;

    /// Called by the garage right after creating the driller under it; `id` -1 asks for a new one.
    void Init(DrillerGarage* owner, int id);
    /// The drill control: stops, unfolds into a rig and claims the nearest free hole in reach. Acts only
    /// while driven and not yet drilled.
    void Construct();
    /// The hose is plugged into tank socket `slotId` at `connectionSlot`.
    void Connect(int slotId, platform::Transform* connectionSlot);
    /// The tank draws `amount`; the first time the rig runs dry it starts finishing.
    void UseVolume(float amount);
    /// Claims the nearest free hole in reach (and reveals prospection when no hole exists at all).
    void FindClosestPetrolHole();
    /// The first drilling has happened (the tour is not repeated).
    int isFirstInputConnected() const;
    void setIsFirstInputConnected(int value) const;
    /// Prospection has been revealed.
    int isProspectionUnlocked() const;
    void setIsProspectionUnlocked(int value) const;
    /// The detector's closeness for a hole at horizontal distance `distance`: 1 on it, 0 at the reach.
    static float Closeness(float distance, float reach);
    /// The detector stage for closeness `c` with stage width `offset`; -1 keeps the shown one.
    static int DetectorStage(float c, float offset);
    /// The stage shown now, -1 before any.
    int ShownStage() const { return mShownStage; }
    /// True once the finishing sequence has started.
    bool IsFinishing() const { return mFinishing; }

    /// Driving.
    void OnPhysicsStep() override;
    /// A player touching an undrilled truck gets in.
    void OnCollisionEnter(platform::Collider& other) override;
    void OnTriggerEnter(platform::Collider& other) override;
    /// Hands the camera back when the truck goes while driven.
    void OnDestroy() override;

private:
    void Enter(PlayerOil* driver);
    void Exit();
    void TryEnter(platform::Collider& other);
    void ApplyDrillingLook();
    void BindDripCollusion();
    void ShowAmount();
    void OpenDetectorImages(int stage);
    void HoldHose(PlayerOil& carrier);
    OilTank* Tank() const;
    platform::Routine DetectorCR();
    platform::Routine ConstructCR();
    platform::Routine Finished();
    platform::Routine RollOutCR();

    /// The player that left the truck to take the hose.
    platform::Ref<PlayerOil> mCarrier;
    int mShownStage = -1;
    bool mFinishing = false;
    DrillerState::KeptRecordKey mRecordKey;
};
