#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "autopilot/planner.h"
#include "autopilot/sighting.h"
#include "autopilot/steering.h"
#include "platform/core/handle.h"
#include "platform/navigation/navigation_backend.h"
#include "platform/scene/transform.h"

namespace platform {
class Process;
}

/// A site the autopilot saw finished.
struct PilotConstruction {
    std::string name;
    /// The money price in full, and the products it wanted besides ("3 Barrel").
    int32_t price = 0;
    std::vector<std::string> products;
    /// Game seconds when it was first seen built.
    double seconds = 0;
};

/// A worker the autopilot saw paid for, or an upgrade it bought.
struct PilotHire {
    /// The hiring place (its shop and name), or the upgrade's title.
    std::string name;
    int32_t price = 0;
    double seconds = 0;
};

/// A point of the way the player went, with the number of constructions done by then.
struct TrailPoint {
    glm::vec3 position{0.0f};
    int stage = 0;
};

/// A place the autopilot saw, for the map.
struct Landmark {
    enum class Kind { Site, Source, Stack };
    Kind kind = Kind::Site;
    std::string name;
    glm::vec3 position{0.0f};
};

/// What the autopilot did and saw over a game.
struct PilotRecord {
    std::vector<PilotConstruction> constructions;
    std::vector<PilotHire> hires;
    /// Every upgrade bought, by its popup row's title.
    std::vector<PilotHire> upgrades;
    /// [game seconds, balance] every PilotTunables::kCurveSeconds, from 0.
    std::vector<std::pair<double, int32_t>> moneyCurve;
    std::vector<TrailPoint> trail;
    /// Every pad, source and stack seen, in the order first seen, where each was seen last.
    std::vector<Landmark> landmarks;
    /// The walkable floors seen, each once; none on open ground.
    std::vector<FloorSighting> floors;
    /// Game seconds of the take-off; none before it.
    std::optional<double> takeOffSeconds;
    /// The decision that could not progress, when the game stalled; its reason names the cause.
    std::optional<Decision> stall;
    /// Game seconds spent waiting with nothing to do.
    double idleSeconds = 0;
    /// Units the player's character moved on foot, and the units it drove.
    double walked = 0;
    double driven = 0;
    /// Money collected from the stacks, by what paid onto them ("crane", "truck", "pumps", "wash", "other").
    std::map<std::string, int64_t> income;
    /// Decisions taken, each a change of goal or target.
    uint64_t decisions = 0;
};

/// Plays the scene of a process as a person would: looks at what is on screen, decides with Plan, finds
/// the way with the navigation surface and holds the joystick along it. Changes nothing but the joystick.
class Autopilot {
public:
    /// Told of each new decision, with the game seconds it was taken at.
    using DecisionSink = std::function<void(double seconds, const Decision& decision)>;

    explicit Autopilot(DecisionSink onDecision);

    /// Before the frame that ends at `gameSeconds`: looks, plans and sets the joystick. False once the game
    /// took off or stalled; the record says which.
    bool BeforeFrame(platform::Process& process, double gameSeconds);
    /// After the frame that ended at `gameSeconds`: notes the balance it left.
    void AfterFrame(platform::Process& process, double gameSeconds);
    /// Once the play is over: closes the money curve with the last balance.
    void Finish();

    const PilotRecord& Record() const { return mRecord; }
    /// Constructions done so far.
    int Stage() const { return static_cast<int>(mRecord.constructions.size()); }
    /// The balance after the last frame.
    int32_t Money() const { return mMoney; }
    /// What the autopilot is doing now.
    const Decision& Current() const { return mDecision; }

private:
    void Observe(platform::Process& process, double gameSeconds);
    /// A way from `from` to the decision's destination; on foot, around the forklift parked at `parked`;
    /// `straightOn`: where the walkable surface's way ends short, on in a straight line.
    void Route(platform::Process& process, glm::vec3 from, std::optional<glm::vec3> parked, bool straightOn);
    /// Backs the forklift out in reverse gear when it is wedged, or when its forks stood in a stack too
    /// long without a pallet coming (they must meet the stack anew). True while backing out: the route
    /// is then the straight way back.
    bool Unstick(platform::Process& process, const Sighting& sighting, double gameSeconds);
    /// True when the character at `now` faces too far from the near corner it steers for to turn to it at
    /// its pace: the stick is let go.
    bool MustBrake(platform::Process& process, glm::vec3 now) const;
    /// Turns a decision to leave the forklift into driving it onto open floor first, when it stands off the
    /// walkable floor or the player bumped into it on the way elsewhere.
    void ParkFirst(platform::Process& process, const ForkliftSighting& forklift, Decision& decision);
    /// True while the player on foot, stuck next to the parked forklift, goes to move it out of the way.
    bool BlockedByForklift(const Sighting& sighting, double gameSeconds);
    /// Steps off a point that acts on entering when standing on it did nothing; true while stepping off.
    bool StepOff(const Sighting& sighting, double gameSeconds);
    void NoteHires(const Sighting& sighting, double gameSeconds);
    PlanMemory Remember(const Sighting& sighting, double gameSeconds);
    void Note(Landmark::Kind kind, const std::string& name, glm::vec3 position);

    DecisionSink mOnDecision;
    Eyes mEyes;
    PilotRecord mRecord;
    Decision mDecision;
    std::vector<std::string> mSeenOpen;
    std::vector<SiteSighting> mOpenSites;
    /// Each hiring place as the last look saw it, and whether its offer then was already counted as hired.
    struct HireState {
        HireSighting seen;
        bool counted = false;
    };
    std::vector<HireState> mHireStates;
    /// What each money stack held at the last look, by its place in the list of stacks.
    std::vector<int32_t> mStackMoney;
    /// [game seconds, money collected so far] now and then over the last income window.
    std::deque<std::pair<double, int64_t>> mIncomePoints;
    /// Game seconds each upgrade pad's popup was last seen open.
    std::vector<std::pair<std::string, double>> mBrowsed;
    PathFollower mFollower;
    platform::NavPath mPath;
    std::optional<glm::vec3> mLastPosition;
    /// The forks while the player drives, looked up at each look.
    platform::Ref<platform::Transform> mSteered;
    bool mLastDriving = false;
    /// The player sat in the forklift at the last look; it got in without walking to it, so the forklift
    /// stands where the player lands badly.
    bool mInSeat = false;
    bool mBumpedIn = false;
    /// How far the player on foot was from where it went at the last check of its progress, when the next
    /// check is, and until when it goes to move the forklift out of its way.
    std::optional<float> mWalkCheckedAt;
    double mNextWalkCheck = 0;
    std::optional<double> mMoveForkliftUntil;
    /// The player drives a driller truck, which goes beyond the walkable surface.
    bool mDrivingTruck = false;
    /// While loading or unloading: since when the forks stand at the place with nothing moving on or off
    /// them, and how much they held then (pallets and products).
    std::optional<double> mIdleAtPlaceSince;
    int mForksAtArrival = 0;
    /// Where the vehicle stood at the last check of its progress, and when.
    std::optional<glm::vec3> mCheckedAt;
    double mNextProgressCheck = 0;
    /// On foot, a point that acts on entering (a pump's gun, the forklift's seat) reached without effect:
    /// since when, and until when the player steps off it to enter it anew.
    std::optional<double> mArrivedSince;
    std::optional<double> mStepOffUntil;
    /// Backing out in reverse gear: until when, and toward where.
    std::optional<double> mReverseUntil;
    glm::vec3 mReverseTo{0.0f};
    float mCameraYaw = 0.0f;
    int32_t mMoney = 0;
    double mLastSeconds = 0;
    double mEndSeconds = 0;
    double mNextLook = 0;
    double mNextRoute = 0;
    double mNextCurve = 0;
    double mNextTrail = 0;
    /// The last change of money, constructions or carried products.
    double mLastChange = 0;
    std::optional<std::tuple<int32_t, size_t, int>> mProgress;
    /// Why the last route fell short of its destination; empty when it reached it.
    std::string mRouteProblem;
};
