// Building the nav mesh from marked geometry, and querying it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationService.h"
#include "engine/physics/BoxCollider.h"

#include "EngineTest.h"
#include "NavTestGeometry.h"

using namespace engine;
using navtest::Box;
using navtest::Level;

namespace {

// Adds nothing to its base: logging, the runtime and frame ticks come from EngineTest, and
// GoogleTest makes a new fixture object for each test.
class NavMeshTest : public testing_support::EngineTest {};

// How far the mesh edge lies in from a floor's side: the radius in whole cells, plus the rim cell.
float Inset(const NavMeshSettings& s) {
    // The 1e-4 taken off before rounding up keeps float error from adding a cell when the radius
    // is a whole number of cells: a ratio of 3.00001 still gives 3. With a radius of 0.5 and a
    // cell of 0.2, 2.5 rounds up to 3 cells, so the inset is 0.6 + 0.2 = 0.8.
    return std::ceil(s.agentRadius / s.cellSize - 1e-4f) * s.cellSize + s.cellSize;
}

// There is no Build call here: the first query after the geometry is made must already find a
// mesh.
TEST_F(NavMeshTest, SamplePositionFindsTheFloorWithinRangeAndMissesBeyond) {
    auto& room = Level();
    Box(room.transform(), "Floor", {0, -0.2f, 0}, {10, 0, 10});
    struct Case {
        Vector3 point;
        float maxDistance;
        bool hit;
    };
    // The cases pair the same points with ranges just long enough and just too short. In the last
    // row the first point is 40 m straight above the floor, and the second is about 56 m from the
    // floor's nearest corner, far beyond its 10 m.
    const Case cases[] = {
        {{5, 1, 5}, 2.0f, true},    // above the middle
        {{5, 1, 5}, 0.9f, false},   // the floor is 1 m down
        {{5, 0, 5}, 0.1f, true},    // on it
        {{-2, 0, 5}, 3.0f, true},   // off the edge, the edge in reach
        {{-2, 0, 5}, 1.5f, false},  // the edge is kept in by the agent radius: about 2.8 m away
        {{5, 40, 5}, 100.0f, true}, {{50, 0, 50}, 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y << "," << c.point.z << " max "
                                        << c.maxDistance);
        // A new hit for each case, so no value left by an earlier query can satisfy the checks.
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (c.hit) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(hit.distance, Distance(c.point, hit.position), 1e-4f);
            EXPECT_NEAR(hit.position.y, 0.0f, 0.06f);
            EXPECT_GT(hit.normal.y, 0.99f);
            EXPECT_EQ(hit.mask, NavMesh::GetAreaMask(0));
        } else {
            // A miss must report an infinite distance as well as a false result, so it never looks
            // like a near hit.
            EXPECT_TRUE(std::isinf(hit.distance));
        }
    }
    // The edge lies the agent radius in from the floor's side.
    NavMeshHit edge;
    // The nearest mesh point lies straight along x from here, so its x alone gives the inset.
    ASSERT_TRUE(NavMesh::SamplePosition({-2, 0, 5}, edge, 5, NavMesh::AllAreas));
    EXPECT_NEAR(edge.position.x, Inset(NavMesh::settings()), 0.05f);
}

// The three floors lie at least 14 m apart, so a query with a range of 1 or 2 m can reach just one
// of them and its result depends on that floor's area alone.
TEST_F(NavMeshTest, AreaMasksSelectTheAreasSourcesGave) {
    auto& plain = Level("Plain", 0);
    Box(plain.transform(), "Floor", {0, -0.2f, 0}, {6, 0, 6});
    auto& mud = Level("Mud", 3);
    Box(mud.transform(), "Floor", {20, -0.2f, 0}, {26, 0, 6});
    auto& rock = Level("Rock", NavMeshSource::kNotWalkable);
    Box(rock.transform(), "Block", {40, 0, 0}, {46, 1, 6});

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({23, 0, 3}, hit, 1, NavMesh::AllAreas));
    // The hit reports the area of the floor it landed on, not the mask that was asked for.
    EXPECT_EQ(hit.mask, NavMesh::GetAreaMask(3));
    EXPECT_TRUE(NavMesh::SamplePosition({23, 0, 3}, hit, 1, NavMesh::GetAreaMask(3)));
    EXPECT_FALSE(NavMesh::SamplePosition({23, 0, 3}, hit, 1, NavMesh::GetAreaMask(0)));
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::GetAreaMask(0)));
    // An empty mask admits no area, so this misses even in the middle of the floor.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, 0));
    // Not-walkable geometry makes no mesh of its own, even on its flat top.
    EXPECT_FALSE(NavMesh::SamplePosition({43, 1, 3}, hit, 2, NavMesh::AllAreas));
}

// Four floors of equal size, 20 m apart, each differ in one condition, so a query over each middle
// tests that condition alone.
TEST_F(NavMeshTest, OnlyMarkedActiveGeometryIsBuilt) {
    auto& marked = Level("Marked");
    auto& child = Box(marked.transform(), "Floor", {0, -0.2f, 0}, {6, 0, 6});
    auto& unmarked = Make("Unmarked");
    Box(unmarked.transform(), "Floor", {20, -0.2f, 0}, {26, 0, 6});
    auto& off = Level("Off");
    Box(off.transform(), "Floor", {40, -0.2f, 0}, {46, 0, 6});
    off.SetActive(false);
    auto& disabled = Level("Disabled");
    Box(disabled.transform(), "Floor", {60, -0.2f, 0}, {66, 0, 6});
    // Only the marker component is disabled here; its object and the floor under it stay active,
    // unlike the root switched off above.
    disabled.GetComponent<NavMeshSource>()->enabled(false);

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({23, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({43, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({63, 0, 3}, hit, 1, NavMesh::AllAreas));

    // Changes wait for a build: then the removed floor is gone and the new one is in.
    child.SetActive(false);
    off.SetActive(true);
    // The floor's object is already inactive, yet the mesh built earlier still answers.
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({43, 0, 3}, hit, 1, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, SlopesSteeperThanTheMaximumAreNotWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    };
    // The settings are left as they are, so the cases need a slope limit between 40 and 50
    // degrees.
    for (auto [degrees, walkable] : {Case{20, true}, Case{40, true}, Case{50, false}, Case{70, false}}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        auto& level = Level("Ramp");
        auto& ramp = Box(level.transform(), "Ramp", {-3, -0.1f, -3}, {3, 0.1f, 3});
        // The box is centred on its object's origin, so turning it leaves the middle of its top
        // within 0.1 m of the origin and inside the query's 0.5 m range. At 70 degrees the 0.2 m
        // wide end face tilts to only 20 degrees from level, so the test also relies on so narrow
        // a strip giving no mesh.
        ramp.transform().rotation(Euler(degrees, 0, 0));
        // The ramp is the only marked geometry, so a ramp that is too steep leaves nothing to
        // build and Build returns false.
        ASSERT_EQ(NavMesh::Build(), walkable);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition({0, 0.1f, 0}, hit, 0.5f, NavMesh::AllAreas), walkable);
        // The ramps share one place, so this one must be gone before the next pass builds.
        DestroyImmediate(level);
    }
}

TEST_F(NavMeshTest, StepsUpToTheClimbHeightJoinTheFloor) {
    struct Case {
        float step;
        NavMeshPathStatus status;
    };
    // The climb height must lie between 0.2 and 0.8 for both cases to hold.
    for (auto [step, status] :
         {Case{0.2f, NavMeshPathStatus::PathComplete}, Case{0.8f, NavMeshPathStatus::PathPartial}}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        auto& level = Level();
        Box(level.transform(), "Low", {0, -0.2f, 0}, {8, 0, 6});
        // The two boxes touch at x = 8, so only the height of the step can part their meshes.
        Box(level.transform(), "High", {8, -0.2f, 0}, {16, step, 6});
        // Changed geometry takes effect at a build; without this the second pass would still query
        // the first pass's mesh.
        ASSERT_TRUE(NavMesh::Build());
        NavMeshPath path;
        // A path that stops short still returns true, so only the status tells a joined floor from
        // a separate one.
        ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 3}, {14, step, 3}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, status);
        DestroyImmediate(level);
    }
}

// The wall leaves a gap only from z = 16 to 20. The length bound comes from two straight legs
// between (5, 2) and (10, 16.5) and back down to (15, 2): each is about 15.3 m, so the path must
// exceed roughly 30.2 m.
TEST_F(NavMeshTest, CalculatePathGoesRoundWalls) {
    navtest::SplitRoom();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 2}, {15, 0, 2}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The start, at least one bend and the end: two corners would be a straight line through the
    // wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, 5, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 15, 0.01f);
    // Round the end of the wall at z = 16 plus the agent's radius: far longer than the 10 m straight line.
    EXPECT_GT(path.Length(), 2 * std::hypot(5.0f, 14.5f) - 0.5f);
    // Looks only at corners within 1 m of the wall's middle line; these must lie beyond its end.
    for (const auto& c : path.corners) {
        if (c.x > 9 && c.x < 11) {
            EXPECT_GT(c.z, 16.0f);
        }
    }

    EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 2}, {50, 0, 50}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // The same path object held corners from the query above, so this also shows that a failed
    // query clears them.
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, SettingsChangeTheBuild) {
    auto& room = Level();
    Box(room.transform(), "Floor", {0, -0.2f, 0}, {10, 0, 10});
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-3, 0, 5}, hit, 5, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, Inset(NavMesh::settings()), 0.05f);
    // A changed copy has no effect until it is handed back through the setter.
    NavMeshSettings wide = NavMesh::settings();
    wide.agentRadius = 1.5f;
    NavMesh::settings(wide);
    // No Build comes between the new settings and this query, so the settings alone must bring
    // about a rebuild.
    ASSERT_TRUE(NavMesh::SamplePosition({-3, 0, 5}, hit, 5, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, Inset(wide), 0.05f);
    // Too tall for the gap under a low ceiling: no mesh under it.
    auto& low = Level("Low");
    Box(low.transform(), "Ceiling", {20, 1.0f, 0}, {30, 1.2f, 10});
    Box(low.transform(), "Floor", {20, -0.2f, 0}, {30, 0, 10});
    // New geometry, unlike new settings, needs this explicit build before queries see it.
    NavMesh::Build();
    // The gap is 1 m high. The range of 0.5 m also keeps the query from reaching the ceiling's own
    // top at y = 1.2.
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 5}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, TheMeshFollowsSceneLoadsAndUnloads) {
    // Returns a scene builder that holds its own copy of x, as it runs at load time, long after
    // this call has returned.
    auto floorScene = [](float x) {
        return [x](Scene) {
            auto& level = Level();
            Box(level.transform(), "Floor", {x, -0.2f, 0}, {x + 6, 0, 6});
        };
    };
    SceneManager::AddToBuild("A", floorScene(0));
    SceneManager::AddToBuild("B", floorScene(20));
    auto& service = runtime().GetService<NavigationService>();
    NavMeshHit hit;
    // Registering a scene creates none of its objects, so there is no floor to find yet.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));

    SceneManager::LoadScene("A");
    // Additive loading keeps scene A, so both floors must be in the mesh.
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({23, 0, 3}, hit, 1, NavMesh::AllAreas));
    // The count is taken after the queries have seen both floors; the Tick would then expose a
    // build still pending from either load.
    const int builds = service.buildCount();
    Tick();
    EXPECT_EQ(service.buildCount(), builds);  // two loads, one build

    SceneManager::UnloadSceneAsync("A");
    // The unload is asynchronous, so a frame passes before the mesh is queried again.
    Tick();
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({23, 0, 3}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(NavMeshTest, BrokenSourcesAreSkippedWithAnError) {
    auto& level = Level();
    Box(level.transform(), "Floor", {0, -0.2f, 0}, {6, 0, 6});
    auto& bad = SceneObject::Create("Bad", &level.transform());
    auto* tris = bad.AddComponent<navtest::TestTriangles>();
    tris->vertices = {{20, 0, 0}, {20, 0, 6}, {26, 0, 0}};
    // Index 7 points past the three vertices.
    tris->indices = {0, 1, 7};
    auto& ragged = SceneObject::Create("Ragged", &level.transform());
    // Two indices do not make a triangle, and there are no vertices for them either.
    ragged.AddComponent<navtest::TestTriangles>()->indices = {0, 1};
    auto& nan = SceneObject::Create("NotANumber", &level.transform());
    auto* nanTris = nan.AddComponent<navtest::TestTriangles>();
    // The indices are valid here and only the coordinates are unusable. The test expects the build
    // to survive them but asks for no error naming this object.
    nanTris->vertices = {{NAN, 0, 0}, {1e30f, 0, 0}, {0, 0, 1}};
    nanTris->indices = {0, 1, 2};

    // One good floor is enough for the build to succeed despite its three broken siblings.
    EXPECT_TRUE(NavMesh::Build());
    EXPECT_TRUE(log().Contains("'Bad'", LogType::Error));
    EXPECT_TRUE(log().Contains("'Ragged'", LogType::Error));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));

    // A stray far-off triangle must not make the grid exhaust memory: the build refuses.
    nanTris->vertices = {{0, 0, 0}, {0, 0, 1e7f}, {1e7f, 0, 0}};
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_TRUE(log().Contains("too large", LogType::Error));
    // This point was found before the refused build, so a refusal must not leave the old mesh
    // answering.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 1, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, HugeOrBadQueryRangesAreSafe) {
    auto& room = Level();
    Box(room.transform(), "Floor", {0, -0.2f, 0}, {10, 0, 10});
    NavMeshHit hit;
    // An unlimited range must still find the floor 3 m below.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 3, 5}, hit, Mathf::Infinity, NavMesh::AllAreas));
    // A negative range, a NaN coordinate and a NaN range must each give a plain miss.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 3, 5}, hit, -1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({NAN, 3, 5}, hit, 10, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 3, 5}, hit, NAN, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, PhysicsCollidersUnderAMarkerAreNavMeshGeometry) {
    auto& level = Level();
    auto& floor = SceneObject::Create("Floor", &level.transform());
    // The centre lies half the thickness below zero, which puts the floor's top at y = 0.
    floor.transform().position({5, -0.1f, 5});
    floor.AddComponent<BoxCollider>()->size({10, 0.2f, 10});
    auto& pillar = SceneObject::Create("Pillar", &level.transform());
    pillar.transform().position({5, 1, 5});
    pillar.AddComponent<BoxCollider>()->size({2, 2, 2});
    auto& sensor = SceneObject::Create("Sensor", &level.transform());
    sensor.transform().position({2, 1, 2});
    auto* trigger = sensor.AddComponent<BoxCollider>();
    trigger->size({2, 2, 2});
    // The sensor is as big as the pillar and also rests on the floor, so this flag is what sets
    // their results apart.
    trigger->isTrigger(true);

    NavMeshHit hit;
    // The point is 2 m clear of both the pillar and the floor's sides, so the agent radius does
    // not cut it off.
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0, 8}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.06f);
    // The pillar stands on the floor: no mesh at its foot.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.5f, NavMesh::AllAreas));
    // Triggers are not solid: the floor under the sensor stays walkable.
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.5f, NavMesh::AllAreas));
}

}  // namespace
