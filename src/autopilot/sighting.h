#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {
class GameObject;
class Process;
class Transform;
}  // namespace platform

/// Products of one kind a site still wants, as its price rows show them.
struct WantedProduct {
    std::string product;
    int32_t amount = 0;
};

/// A construction site the player can see and has not built yet.
struct SiteSighting {
    /// As SitePath writes it: "Sandbox/A".
    std::string name;
    /// Where the player stands to pay.
    glm::vec3 pad{0.0f};
    /// Money still to pay.
    int32_t money = 0;
    /// Products still to deliver; empty for a site paid in money alone.
    std::vector<WantedProduct> products;
    /// What the site cost in full when first seen: its money price and its product rows ("3 Barrel").
    int32_t fullMoney = 0;
    std::vector<std::string> fullProducts;
};

/// A place that hands products to a player standing at it.
struct SourceSighting {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<std::string> products;
};

/// A place that takes products from a player standing at it (an input hole, a stock), with room left.
struct DemandSighting {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<std::string> products;
    /// How many more it takes now.
    int room = 0;
};

/// A place offering a worker for hire, paid by standing on it.
struct HireSighting {
    std::string name;
    glm::vec3 position{0.0f};
    /// Which worker of the place's list is on offer, from 0.
    int32_t offer = 0;
    /// The offered worker's price, and what is still owed of it.
    int32_t price = 0;
    int32_t owed = 0;
    /// A worker waits at the place to be hired.
    bool offered = false;
    /// The waiting worker has been paid for.
    bool hired = false;
};

/// An upgrade pad: standing on it opens a popup of what can be bought.
struct UpgraderSighting {
    std::string name;
    glm::vec3 position{0.0f};
};

/// A row of an open upgrades popup whose buy button can be pressed.
struct OfferSighting {
    /// The row's title.
    std::string title;
    /// The price on its button.
    int32_t price = 0;
    /// Where a tap finds the button, as the `click` step writes it.
    std::string button;
};

/// A walkable floor of the navigation surface: a rectangle on the ground.
struct FloorSighting {
    std::string name;
    glm::vec3 centre{0.0f};
    /// Edge lengths along x and z.
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
};

/// A money stack the player collects by standing on it.
struct StackSighting {
    std::string name;
    glm::vec3 position{0.0f};
    int32_t money = 0;
    /// What pays onto it: "crane", "truck", "pumps", "wash", or "other".
    std::string source;
};

/// A stack of pallets the forklift loads from, with the pallets that hold something.
struct PalletSighting {
    std::string name;
    /// The centre of the stack's trigger, where the forks go.
    glm::vec3 position{0.0f};
    /// What its pallets hold.
    std::string product;
    /// Pallets holding products, and of them those whose load is complete.
    int pallets = 0;
    int fullPallets = 0;
};

/// A place the forklift unloads pallets at, and the products it takes.
struct ZoneSighting {
    std::string name;
    /// The centre of its trigger, where the forks go.
    glm::vec3 position{0.0f};
    std::vector<std::string> products;
    /// It takes another product now.
    bool room = false;
};

/// A fuel pump: a car waits at it while its gun rests, and where the player picks and plugs the gun.
struct PumpSighting {
    std::string name;
    glm::vec3 pick{0.0f};
    glm::vec3 plug{0.0f};
    /// A car waits for the gun, the gun rests and the station has fuel.
    bool available = false;
    /// The player holds this pump's gun.
    bool held = false;
};

/// A driller truck: undrilled, driven over the field, or a drilled rig whose oil the tank draws.
struct DrillerSighting {
    std::string name;
    glm::vec3 position{0.0f};
    /// The player sits in it.
    bool driven = false;
    /// It has drilled: it can no longer be entered.
    bool drilled = false;
    /// The oil its label shows.
    float oil = 0.0f;
    /// Where a tap finds its drill button, while it shows.
    std::string drillButton;
};

/// The garage that makes driller trucks, and the zone the player stands in to take one.
struct GarageSighting {
    glm::vec3 zone{0.0f};
    /// Unlocked, its countdown done and room for another truck: standing in the zone takes one.
    bool ready = false;
};

/// The forklift, parked or driven.
struct ForkliftSighting {
    glm::vec3 position{0.0f};
    /// The centre of the forks: what enters stacks and zones.
    glm::vec3 forks{0.0f};
    /// The player sits in it.
    bool driven = false;
    /// Where a tap finds the exit button, while it shows, and the gear button.
    std::string exitButton;
    std::string gearButton;
    /// The gear: true forward, false reverse.
    bool forward = true;
    /// Pallets on the forks, and how many they take.
    int pallets = 0;
    int capacity = 0;
    /// Products on the forks' pallets, by kind.
    std::map<std::string, int> load;
};

/// What a player sees at one moment: the HUD, the character and what it carries, the open sites, the
/// product sources and the money stacks. Taken from the world without changing it.
struct Sighting {
    /// None while the scene has no player character.
    std::optional<glm::vec3> player;
    /// The main camera's yaw, degrees: the joystick steers relative to it.
    float cameraYaw = 0.0f;
    /// The HUD's balance.
    int32_t money = 0;
    /// Products carried, by kind.
    std::map<std::string, int> carried;
    int carriedCount = 0;
    /// How many the player's stack holds at most.
    int capacity = 0;
    /// Open sites in scene order.
    std::vector<SiteSighting> sites;
    std::vector<SourceSighting> sources;
    /// Places taking products that have room for more.
    std::vector<DemandSighting> demands;
    std::vector<StackSighting> stacks;
    std::vector<HireSighting> hires;
    std::vector<UpgraderSighting> upgraders;
    std::vector<FloorSighting> floors;
    /// The holes in the walkable floors, each its four ground corners: yards the walkers' ways keep out
    /// of, such as the tank's, that the player may still walk into.
    std::vector<std::array<glm::vec2, 4>> yards;
    /// Pallet stacks with loaded pallets, and the zones taking pallets' products.
    std::vector<PalletSighting> pallets;
    std::vector<ZoneSighting> zones;
    std::optional<ForkliftSighting> forklift;
    std::vector<PumpSighting> pumps;
    std::vector<DrillerSighting> drillers;
    std::optional<GarageSighting> garage;
    /// The markers of the field's holes no rig has claimed.
    std::vector<glm::vec3> holes;
    /// The oil tank the rigs' hoses plug into, the oil its gauge shows, and whether the player holds a
    /// hose to plug into it.
    std::optional<glm::vec3> tank;
    float tankOil = 0.0f;
    bool holdsHose = false;
    /// An upgrades popup is open, and the rows on it that can be bought now.
    bool popupOpen = false;
    std::vector<OfferSighting> offers;
    /// Names of the sites built so far, in scene order.
    std::vector<std::string> built;
    /// The hangar has started its take-off.
    bool tookOff = false;
};

/// Where a tap on `object` lands: each object from the root by name, "Name[k]" for the k-th active one of
/// that name among its siblings when an earlier one shares it.
std::string TapPathOf(const platform::GameObject& object);

/// Looks at the running scene of `process`. `steered`, when given, is set to what the player steers while
/// at a wheel: the forks of the driven forklift, or the driven driller truck; none on foot.
Sighting Look(platform::Process& process, platform::Transform** steered = nullptr);
