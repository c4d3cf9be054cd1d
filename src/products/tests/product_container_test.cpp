/*
 * Checks how a container holds, reserves, hands out and stores its products. Products come in
 * through Pull and leave through UseProduct; a permanent container also keeps their names, bottom
 * first, in the store under its object's name. Loading happens in the container's first frame, so
 * definitions and stored text must be in place before it, and the tests run one frame before they
 * give or read anything. The later tests cover the containers for holes and for the player, the
 * need for a sequencer, and containers authored in scene files.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "frame/ad_service.h"
#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "platform/json/json_record.h"
#include "platform/media/audio_source.h"
#include "platform/scene/process.h"
#include "platform/scenefile/scene_file.h"
#include "platform/testing/audio_recorder.h"
#include "platform/testing/haptics_recorder.h"
#include "platform/testing/test_world.h"
#include "products/inhole_product_container.h"
#include "products/player_product_container.h"
#include "products/product_allocater_base.h"
#include "products/product_container_save_data.h"
#include "products_test_support.h"

namespace {

using platform::GameObject;
using platform::MemoryStore;
using platform::testing::TestWorld;
using products_test::AddContainer;
using products_test::AddDefinition;
using products_test::Give;
using products_test::Names;
using products_test::ProductsTest;
using Strings = std::vector<std::string>;

// Must equal the logged text, since the tests count log lines by it.
constexpr const char* kNotFound =
    "ProductDefinition not found: You need to put all productDefinitions into Resources folder root";

// Goes through the record writer itself, so comparisons hold whatever spacing or layout the writer
// produces.
std::string Stored(const Strings& names) {
    ProductContainerSaveData data;
    data.productItems = names;
    return platform::WriteRecord(data);
}

using ProductContainerTest = ProductsTest;

// Reserving searches from the bottom and skips promised products; using by kind takes from the top
// and does not skip them. With three barrels the workers get the bottom and middle ones, the first
// use takes the free top one, and the second takes the middle one despite its promise.
TEST_F(ProductContainerTest, ReservationsTakeTheLowestFreeProductAndUseTakesTheTopmostAnyway) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductContainer* shelf = AddContainer(world, "Shelf");
    ProductItem* bottom = Give(*shelf, *barrel);
    ProductItem* middle = Give(*shelf, *barrel);
    ProductItem* top = Give(*shelf, *barrel);
    GameObject* first = world.CreateObject("FirstWorker");
    GameObject* second = world.CreateObject("SecondWorker");

    EXPECT_EQ(shelf->ReserveProduct(barrel, first), bottom);
    EXPECT_TRUE(shelf->HasProduct(barrel));
    EXPECT_EQ(shelf->ReserveProduct(barrel, second), middle);
    EXPECT_EQ(middle->reservedFor.Get(), second);
    EXPECT_EQ(shelf->UseProduct(barrel, nullptr), top);
    // A mark set on a product that has left must not change what the shelf answers.
    top->reservedFor = first;
    // The top one is gone; the other two are promised.
    EXPECT_FALSE(shelf->HasProduct(barrel));
    EXPECT_EQ(shelf->ReserveProduct(barrel, first), nullptr);
    EXPECT_EQ(shelf->UseProduct(barrel, nullptr), middle) << "taking by kind ignores reservations";
    EXPECT_FALSE(middle->reservedFor) << "a promise does not leave the container with the product";
}

TEST_F(ProductContainerTest, AReservationOfAWorkerWhoIsGoneReadsFree) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductContainer* shelf = AddContainer(world, "Shelf");
    Give(*shelf, *barrel);
    GameObject* worker = world.CreateObject("Worker");
    ASSERT_NE(shelf->ReserveProduct(barrel, worker), nullptr);
    EXPECT_FALSE(shelf->HasProduct(barrel));
    world.Destroy(worker);
    // The reservation refers to the worker, so it reads empty once the destroy has taken effect,
    // and nobody has to release it.
    test.RunFrames(1);
    EXPECT_TRUE(shelf->HasProduct(barrel));
}

TEST_F(ProductContainerTest, IndexedCallsFindNothingOutsideTheStack) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductContainer* shelf = AddContainer(world, "Shelf");
    std::vector<ProductItem*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Give(*shelf, *barrel));
    GameObject* worker = world.CreateObject("Worker");
    struct Case {
        int index;
        ProductItem* found;
    };
    const Case cases[] = {{-1, nullptr}, {0, items[0]}, {2, items[2]}, {3, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(shelf->ReserveProduct(c.index, worker), c.found) << c.index;
    for (const Case& c : {cases[0], cases[3]})
        EXPECT_EQ(shelf->UseProduct(c.index, nullptr), nullptr) << c.index;
    EXPECT_EQ(shelf->ProductCount(), 3);
    // The topmost goes first, because taking index 0 would shift the rest down. Both products were
    // reserved in the first loop, and use by index ignores that too.
    EXPECT_EQ(shelf->UseProduct(2, nullptr), items[2]);
    EXPECT_EQ(shelf->UseProduct(0, nullptr), items[0]);
    EXPECT_EQ(shelf->ProductCount(), 1);
}

TEST_F(ProductContainerTest, UsingAProductOfAnotherContainerChangesNothing) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductContainer* a = AddContainer(world, "A");
    ProductContainer* b = AddContainer(world, "B");
    ProductItem* foreign = Give(*a, *barrel);
    Give(*b, *barrel);
    // B holds a product of the same kind, but not this one. The call must neither hand out the
    // other barrel nor detach this one from its parent.
    EXPECT_EQ(b->UseProduct(foreign, nullptr), nullptr);
    EXPECT_EQ(a->ProductCount(), 1);
    EXPECT_EQ(b->ProductCount(), 1);
    EXPECT_EQ(foreign->GetTransform().Parent(), &a->GetTransform());
}

TEST_F(ProductContainerTest, PullingAProductHeldElsewhereTakesItOutThereFirst) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductDefinition* pallet = AddDefinition(world, "Pallet");
    ProductContainer* a = AddContainer(world, "A", 5, true);
    ProductContainer* b = AddContainer(world, "B", 5, true);
    test.RunFrames(1);
    Give(*a, *barrel);
    ProductItem* moving = Give(*a, *pallet);
    // Pull takes the product out of its current holder first, otherwise both would list it. Both
    // stored lists are up to date when the call returns, with no frame run afterwards.
    b->Pull(moving, nullptr);
    EXPECT_EQ(Names(*a), Strings{"Barrel"});
    EXPECT_EQ(Names(*b), Strings{"Pallet"});
    EXPECT_EQ(test.Store().GetString("A"), Stored({"Barrel"}));
    EXPECT_EQ(test.Store().GetString("B"), Stored({"Pallet"}));
    EXPECT_EQ(moving->GetTransform().Parent(), &b->GetTransform());
}

// Uses no fixture, because it needs two worlds one after the other on the same store; it therefore
// registers the types itself.
TEST(ProductContainerRestart, APermanentContainerComesBackInOrderBottomFirst) {
    RegisterProductsTypes();
    MemoryStore store;
    {
        TestWorld first(store);
        platform::World& w = first.GetWorld();
        ProductDefinition* barrel = AddDefinition(w, "Barrel");
        ProductDefinition* pallet = AddDefinition(w, "Pallet");
        ProductContainer* shelf = AddContainer(w, "Shelf", 5, true);
        first.RunFrames(1);
        // Not the same read backwards, so a restore in reverse shows.
        Give(*shelf, *pallet);
        Give(*shelf, *barrel);
        Give(*shelf, *barrel);
        first.RunFrames(1);
    }
    TestWorld second(store);
    platform::World& w = second.GetWorld();
    // The store keeps names only, so the new world needs definitions of the same names before its
    // shelf loads.
    AddDefinition(w, "Barrel");
    AddDefinition(w, "Pallet");
    ProductContainer* shelf = AddContainer(w, "Shelf", 5, true);
    second.RunFrames(1);
    EXPECT_EQ(Names(*shelf), (Strings{"Pallet", "Barrel", "Barrel"}));
    EXPECT_EQ(shelf->GetTransform().ChildCount(), 3u);
}

TEST_F(ProductContainerTest, StoredNamesWithoutADefinitionAreDroppedWithAWarning) {
    AddDefinition(world, "Barrel");
    AddDefinition(world, "Pallet");
    struct Case {
        Strings stored;
        Strings restored;
        std::string storedAfter;
    };
    // One unknown name among three leaves two products, one warning and a rewritten list. With
    // both names unknown nothing is restored, two warnings follow and the stored text stays as it
    // was.
    const Case cases[] = {
        {{"Barrel", "Retired", "Pallet"}, {"Barrel", "Pallet"}, Stored({"Barrel", "Pallet"})},
        // Names are identities, never paths into the resources.
        {{"../../outside", "Products/Barrel"}, {}, Stored({"../../outside", "Products/Barrel"})},
    };
    int shelfNumber = 0;
    for (const Case& c : cases) {
        const std::string key = "Shelf" + std::to_string(++shelfNumber);
        test.Store().SetString(key, Stored(c.stored));
        const size_t warningsBefore = test.LogCount(kNotFound);
        ProductContainer* shelf = AddContainer(world, key, 5, true);
        test.RunFrames(1);
        EXPECT_EQ(Names(*shelf), c.restored) << key;
        EXPECT_EQ(test.LogCount(kNotFound) - warningsBefore, c.stored.size() - c.restored.size()) << key;
        // Nothing restored, nothing rewritten.
        EXPECT_EQ(test.Store().GetString(key), c.storedAfter) << key;
    }
}

/// Records what is stored under its key whenever a product comes in.
class SnoopingContainer : public ProductContainer {
public:
    std::vector<std::string> storedAtPull;
    // Reads the store before the base class handles the pull, so a save made there would not show
    // in this entry.
    void ProductPulled(ProductItem* product) override {
        storedAtPull.push_back(platform::Process::Current()->Prefs().GetString(StorageKey()));
        ProductContainer::ProductPulled(product);
    }
};

// Each of the three pulls must see all three names. If the list were saved after each pull, the
// second would find only A, and stopping there would lose B and C.
TEST_F(ProductContainerTest, LoadingWritesOnceAtTheEndSoAKillPartWayLosesNothing) {
    AddDefinition(world, "A");
    AddDefinition(world, "B");
    AddDefinition(world, "C");
    const std::string stored = Stored({"A", "B", "C"});
    test.Store().SetString("Shelf", stored);
    auto* shelf = AddContainer<SnoopingContainer>(world, "Shelf", 5, true);
    test.RunFrames(1);
    // A kill after any of the pulls would find the full list in the store.
    EXPECT_EQ(shelf->storedAtPull, (Strings{stored, stored, stored}));
    EXPECT_EQ(test.Store().GetString("Shelf"), stored);
}

TEST_F(ProductContainerTest, AnUnreadableStoredValueCountsAsEmptyAndStaysUntilTheNextSave) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    struct Case {
        std::string stored;
        Strings restored;
    };
    // Cut-off text, a list at the root, a number or null in place of the names and 100000 nested
    // brackets all count as an empty container. Each case must log one line that has the key in
    // quotes.
    const Case cases[] = {
        {R"({"productItems": ["Barr)", {}},
        {"[]", {}},
        {R"({"productItems": 5})", {}},
        {R"({"productItems": null})", {}},
        {std::string(100000, '[') + std::string(100000, ']'), {}},
        // An entry that is not text is skipped; the rest is restored.
        {R"({"productItems": ["Barrel", 7]})", {"Barrel"}},
    };
    int shelfNumber = 0;
    for (const Case& c : cases) {
        const std::string key = "Shelf" + std::to_string(++shelfNumber);
        test.Store().SetString(key, c.stored);
        const size_t warningsBefore = test.LogCount(key);
        ProductContainer* shelf = AddContainer(world, key, 5, true);
        test.RunFrames(1);
        EXPECT_EQ(Names(*shelf), c.restored) << key;
        EXPECT_EQ(test.LogCount("'" + key + "'") - warningsBefore, 1u) << key;
        // With nothing restored, the unreadable text stays until the product given here causes a
        // save. In the mixed case the load has already saved Barrel, so both ways end with the
        // same text.
        if (c.restored.empty()) {
            EXPECT_EQ(test.Store().GetString(key), c.stored) << key;
            Give(*shelf, *barrel);
        }
        EXPECT_EQ(test.Store().GetString(key), Stored({"Barrel"})) << key;
    }
}

// DestroyAllProducts saves the empty list in the base class but leaves the stored one alone in
// ProductContainer, so a facility emptied this way still has its two barrels on record.
TEST_F(ProductContainerTest, EmptyingAFacilityContainerLeavesItsStoredValueAlone) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    ProductContainer* facility = AddContainer(world, "Facility", 5, true);
    ProductContainerBase* plain = AddContainer<ProductContainerBase>(world, "Plain", 5, true);
    test.RunFrames(1);
    // A ref turns empty when its product is destroyed. Entry 0 comes from the facility and entry 1
    // from the plain container.
    std::vector<platform::Ref<ProductItem>> shrinking;
    for (ProductContainerBase* container : {static_cast<ProductContainerBase*>(facility), plain}) {
        shrinking.emplace_back(Give(*container, *barrel));
        Give(*container, *barrel);
    }
    facility->DestroyAllProducts();
    plain->DestroyAllProducts();
    EXPECT_EQ(facility->ProductCount(), 0);
    EXPECT_EQ(test.Store().GetString("Facility"), Stored({"Barrel", "Barrel"}));
    EXPECT_EQ(test.Store().GetString("Plain"), Stored({}));

    // The facility's products shrink away over 0.3 s; the plain container's go at the end of the frame.
    test.RunFrames(1);
    EXPECT_TRUE(shrinking[0]);
    EXPECT_FALSE(shrinking[1]);
    test.RunFor(0.35);
    EXPECT_FALSE(shrinking[0]);
    EXPECT_EQ(facility->GetTransform().ChildCount(), 0u);
}

/// Counts interstitial requests by placement.
class RecordingInterstitials : public AdService {
public:
    std::vector<InterstitialPlacement> requests;
    // Reports that no ad was shown and never runs the callback.
    bool showInterstitial(InterstitialPlacement placement, std::function<void()> /*callback*/ = {}) override {
        requests.push_back(placement);
        return false;
    }
};

// The hole receives two products and the shelf one. The hole keeps the 30 degree tilt and asks for
// an ad on both drops, while the shelf turns its product upright and asks for none.
TEST_F(ProductContainerTest, DroppingIntoAHoleKeepsTheRotationAndAsksForAnInterstitialEveryTime) {
    RecordingInterstitials ads;
    AdService::Install(platform::testing::RunningProcess(), &ads);
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    auto* hole = AddContainer<InholeProductContainer>(world, "Hole");
    ProductContainer* shelf = AddContainer(world, "Shelf");
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    for (ProductContainerBase* target :
         {static_cast<ProductContainerBase*>(hole), static_cast<ProductContainerBase*>(hole),
          static_cast<ProductContainerBase*>(shelf)}) {
        ProductItem* item = barrel->Generate(world.CreateObject("Loose")->GetTransform());
        item->GetTransform().SetRotation(tilted);
        target->Pull(item, nullptr);
        // Read right after Pull with no frame run, so the shelf has to set the rotation at once
        // and cannot tween it.
        const float angle = glm::degrees(glm::angle(item->GetTransform().Rotation()));
        EXPECT_NEAR(angle, target == hole ? 30.0f : 0.0f, 1e-3f);
    }
    EXPECT_EQ(ads.requests, (std::vector<InterstitialPlacement>(2, InterstitialPlacement::ResourceGive)));
    // The recorder is a local, so the process must let go of it before the test returns.
    AdService::Install(platform::testing::RunningProcess(), nullptr);
}

TEST_F(ProductContainerTest, ThePlayersStackTapsAndSoundsAtEveryPull) {
    GameObject* speaker = world.CreateObject("Sfx");
    speaker->AddComponent<platform::AudioSource>();
    Lazy::Of(platform::testing::RunningProcess()).tarnAudioSource = speaker->AddComponent<TarnAudioSource>();
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    auto* carried = AddContainer<PlayerProductContainer>(world, "Carried");
    carried->pullSound = "pop";
    // The recorders have to exist before the first pull, or its tap and sound would go uncounted.
    platform::testing::HapticsRecorder haptics;
    platform::testing::AudioRecorder audio;
    Give(*carried, *barrel);
    Give(*carried, *barrel);
    EXPECT_EQ(haptics.Count(platform::HapticKind::Light), 2u);
    EXPECT_EQ(audio.OneShots("pop"), 2u);
}

// Room comes from the sequencer, so without one Available is false. Giving still adds the product,
// so the limit is not enforced there, and one check plus two gives log a single line in total.
TEST_F(ProductContainerTest, AContainerWithoutASequencerHasNoRoomAndSaysSoOnce) {
    ProductDefinition* barrel = AddDefinition(world, "Barrel");
    auto* loose = world.CreateObject("Loose")->AddComponent<ProductContainer>();
    EXPECT_FALSE(loose->Available());
    Give(*loose, *barrel);
    Give(*loose, *barrel);
    EXPECT_EQ(loose->ProductCount(), 2);
    EXPECT_EQ(test.LogCount("'Loose' has no sequencer"), 1u);
}

// The Shelf object is valid, yet one refused object keeps the whole file from creating anything.
// The rule names the sequencer base class, so a sequencer of a derived type on the same object
// meets it.
TEST_F(ProductContainerTest, ASceneFileWithAContainerBesideNoSequencerIsRefused) {
    // The sequencer on a child does not count: the container lays out through its own object's.
    const char* scene = R"({"objects": [
      {"name": "Dock", "components": [{"type": "PlayerProductContainer"}],
       "children": [{"name": "Rows", "components": [{"type": "CarryProductSequencer"}]}]},
      {"name": "Shelf", "components": [{"type": "SimpleProductContainerSequencer"}, {"type": "ProductContainer"}]}
    ]})";
    const platform::SceneFileResult loaded = platform::LoadSceneText(scene, "dock.json", world);
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(
        platform::FormatSceneFileProblem(loaded.problems[0]),
        "dock.json: /objects/0/components/0: PlayerProductContainer needs a ProductContainerSequencerBase "
        "on the same object");
    EXPECT_TRUE(world.Roots().empty());
}

}  // namespace

namespace {

// The template and the asset are referred to by the last part of their paths. Scene fields go by
// the member names, so capactiy has to be spelled here as it is in the class.
TEST_F(ProductContainerTest, DefinitionsAndContainersCanBeAuthoredInAScene) {
    const char* scene = R"({
      "version": 1,
      "templates": [{"path": "Templates/Crate", "object": {"name": "Crate"}}],
      "assets": [
        {"path": "Products/Crate", "type": "PricedProductDefinition", "fields": {
          "productItemTemplate": {"template": "Crate"}, "title": "Crate", "icon": "crate", "price": 250,
          "useCustomBounds": true, "customBounds": {"centre": {"y": 0.25}, "size": {"x": 1, "y": 0.5, "z": 1}}}}
      ],
      "objects": [
        {"name": "Dock", "components": [
          {"type": "CarryProductSequencer", "fields": {"capactiy": 3, "offset": {"y": 1}}},
          {"type": "ProductContainer", "fields": {"isPermanent": true}},
          {"type": "ProductAllocater", "fields": {"definitions": [{"asset": "Crate"}], "supplyDuration": 0.5}}
        ]}
      ]
    })";
    const platform::SceneFileResult loaded = platform::LoadSceneText(scene, "dock.json", world);
    ASSERT_TRUE(loaded.ok) << (loaded.problems.empty()
                                   ? ""
                                   : platform::FormatSceneFileProblem(loaded.problems[0]));
    auto* crate = world.Assets().FindByName<PricedProductDefinition>("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->price, 250);
    auto* dock = loaded.roots[0]->GetComponent<ProductContainer>();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->Capacity(), 3);
    EXPECT_FLOAT_EQ(dock->GetComponent<ProductAllocater>()->supplyDuration, 0.5f);
    test.RunFrames(1);
    Give(*dock, *crate);
    Give(*dock, *crate);
    // Lets the move tween finish. The stack starts at offset 1 and the first crate is 0.5 high by
    // its custom bounds, so the second one stands at 1 + 0.5 = 1.5.
    test.RunFor(0.35);
    EXPECT_NEAR(dock->products[1]->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    EXPECT_EQ(test.Store().GetString("Dock"), Stored({"Crate", "Crate"}));
}

}  // namespace
