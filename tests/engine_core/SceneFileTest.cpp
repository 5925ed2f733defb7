/*
 * Exercises the JSON format for scenes, prefabs and assets in both directions. SceneFile builds
 * objects from text and returns a list of problems, and SceneWriter turns live objects back into
 * text. Load puts a text in the build list and ticks until its asynchronous load is done; files
 * that the text names are written to a temporary content folder beforehand. FileProbe records in
 * Awake what was already set, which is how the tests show that values and references are in place
 * before a component wakes. The round-trip tests save, load and save again, and compare the two
 * texts.
 */
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneWriter.h"

#include "EngineTest.h"

using namespace engine;

namespace {

// The order has to match the list given to Names in FileProbe's field table, because the texts
// there carry no numbers.
enum class Mood { Calm, Angry, Asleep };

struct Tuning {
    float speed = 1;
    int count = 0;
};

class FileAsset : public SharedAsset {
public:
    float defaultValue = 0;
    float value = 0;
    std::shared_ptr<FileAsset> next;
};

/// Every kind of field, and what Awake saw of them.
class FileProbe : public Behaviour {
    ENGINE_TYPE(FileProbe)
public:
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset{0};
    Color tint = Color::white();
    AnimationCurve curve;
    Mood mood = Mood::Calm;
    std::vector<float> steps;
    std::vector<std::string> names;
    std::optional<float> maybe;
    Tuning tuning;
    // The type of a Ref decides what a file reference yields: the same "&2" gives the object
    // itself to other and that object's FileProbe to peers.
    Ref<SceneObject> other;
    Ref<Transform> pivot;
    Ref<FileProbe> peer;
    std::vector<Ref<FileProbe>> peers;
    std::shared_ptr<FileAsset> shared;
    ActionList onPoke;
    Event<float> poked;
    float limit() const { return limit_; }
    void limit(float v) { limit_ = v; }

    void Poke() { ++pokes; }
    void PokeBy(float amount) { pokedBy += amount; }

    int pokes = 0;
    float pokedBy = 0;
    // What Awake saw.
    float awakeSpeed = -1;
    std::string awakePeer;
    std::string awakePivot;
    bool awakeHadAsset = false;
    // Starts at -1 so that an Awake that never ran differs from one that saw an empty list, which
    // would give 0.
    int awakeActions = -1;
    // Copies the state at this moment; a value or reference filled in later would leave an empty
    // text, false or a default number here.
    void Awake() override {
        awakeSpeed = speed;
        awakePeer = peer ? peer->gameObject().name() : "";
        awakePivot = pivot ? pivot->gameObject().name() : "";
        awakeHadAsset = shared != nullptr;
        awakeActions = static_cast<int>(onPoke.size());
    }

private:
    float limit_ = 0;
};

ENGINE_FIELDS(Tuning) { f.Field("speed", &T::speed).Min(0).Field("count", &T::count); }
ENGINE_FIELDS(FileAsset) {
    f.Field("defaultValue", &T::defaultValue).Field("value", &T::value).Field("next", &T::next);
}
// Min, Max, Range, Unit and Names apply to the Field or Property just before them, so moving a
// line moves its limit to another value. On a list the limit holds for the elements: steps [1, -1]
// is refused at steps[1].
ENGINE_FIELDS(FileProbe) {
    f.Field("speed", &T::speed)
        .Unit("m/s")
        .Range(0, 10)
        .Field("count", &T::count)
        .Field("flag", &T::flag)
        .Field("label", &T::label)
        .Field("offset", &T::offset)
        .Field("tint", &T::tint)
        .Field("curve", &T::curve)
        .Field("mood", &T::mood)
        .Names({"Calm", "Angry", "Asleep"})
        .Field("steps", &T::steps)
        .Min(0)
        .Field("names", &T::names)
        .Field("maybe", &T::maybe)
        .Field("tuning", &T::tuning)
        .Field("other", &T::other)
        .Field("pivot", &T::pivot)
        .Field("peer", &T::peer)
        .Field("peers", &T::peers)
        .Field("shared", &T::shared)
        .Field("onPoke", &T::onPoke)
        .Field("poked", &T::poked)
        .Property("limit", &T::limit, &T::limit)
        .Max(100);
}
// An action in a file names its op by these texts. PokeBy takes a float, so its entry needs an
// "arg" in an ActionList but can leave it out in an Event<float>, whose own value is then passed.
ENGINE_MESSAGES(FileProbe) { m.Op("Poke", &FileProbe::Poke).Op("PokeBy", &FileProbe::PokeBy); }

// References start with &: by id ("&2"), by a path below an object ("&2/Pivot"), or by name with a
// component type ("&B:FileProbe"). A refers to B, which stands later in the text, and B refers
// back to A, so both directions are covered.
const char* kEveryField = R"({ "format": 1, "objects": [
  { "id": 1, "name": "A", "tag": "Player", "layer": 3,
    "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
    "components": [ { "$type": "FileProbe", "speed": 2.5, "count": 7, "flag": true, "label": "hello",
      "offset": [1, 0, -1], "tint": [1, 0, 0], "curve": [[0, 0], [1, 2, 0.5, 0.5]], "mood": "Angry",
      "steps": [0.5, 1.5], "names": ["x", "y"], "maybe": 4, "tuning": { "speed": 3, "count": 2 },
      "other": "&2", "pivot": "&2/Pivot", "peer": "&B:FileProbe", "peers": ["&2", "&1"],
      "shared": "assets/fear", "limit": 50,
      "onPoke": [ { "target": "&2", "op": "Poke" }, { "target": "&2:FileProbe", "op": "PokeBy", "arg": 1.5 } ],
      "poked": [ { "target": "&2", "op": "PokeBy" } ] } ] },
  { "id": 2, "name": "B", "active": true,
    "components": [ { "$type": "FileProbe", "peer": "&1" } ],
    "children": [ { "name": "Pivot" } ] } ] })";

class SceneFileTest : public testing_support::EngineTest {
protected:
    // Points the content folder at the test's temporary folder, so a name such as "assets/fear"
    // finds the file that Write put at assets/fear.json.
    RuntimeOptions Options() override {
        RuntimeOptions o = EngineTest::Options();
        o.contentDir = TempDir().string();
        return o;
    }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((TempDir() / name).parent_path());
        std::ofstream(TempDir() / name) << text;
    }
    void SetUp() override {
        EngineTest::SetUp();
        Write("assets/fear.json", R"({ "format": 1, "asset": { "$type": "FileAsset", "defaultValue": 0.25 } })");
    }
    /// Builds text as a scene of its own through the scene manager's asynchronous path.
    std::vector<SceneFileProblem> Load(const std::string& text) {
        std::vector<SceneFileProblem> problems;
        // The builder holds references to problems and text, so it must run before Load returns;
        // that is why the loop below waits for isDone. A further call to Load registers "Test"
        // anew with its own text.
        SceneManager::AddToBuild("Test", [&](Scene) { problems = SceneFile::BuildText(text, "test.json"); });
        auto op = SceneManager::LoadSceneAsync("Test");
        TickUntil([&] { return op->isDone(); }, 20);
        return problems;
    }
    // Looks for a part of the full text, so a test can leave out the file and object that come
    // before the message.
    static bool Mentions(const std::vector<SceneFileProblem>& problems, const std::string& text) {
        for (auto& p : problems)
            if (p.Text().find(text) != std::string::npos) return true;
        return false;
    }
    static std::string All(const std::vector<SceneFileProblem>& problems) {
        std::string s;
        for (auto& p : problems) s += p.Text() + "\n";
        return s;
    }
};

TEST_F(SceneFileTest, EveryFieldTypeIsSetBeforeAwake) {
    auto problems = Load(kEveryField);
    ASSERT_TRUE(problems.empty()) << All(problems);
    SceneObject* a = FindSceneObject("A");
    SceneObject* b = FindSceneObject("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a->transform().localScale(), Vector3(2));
    auto* p = a->GetComponent<FileProbe>();
    auto* q = b->GetComponent<FileProbe>();
    EXPECT_EQ(p->awakeSpeed, 2.5f);
    // B stands after A in the file, yet A's Awake already sees it: later objects are made and
    // references bound before A wakes.
    EXPECT_EQ(p->awakePeer, "B");
    EXPECT_EQ(p->awakePivot, "Pivot");
    EXPECT_TRUE(p->awakeHadAsset);
    EXPECT_EQ(p->awakeActions, 2);
    EXPECT_EQ(q->awakePeer, "A");  // a reference back to an object made before it
    EXPECT_EQ(p->count, 7);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, Vector3(1, 0, -1));
    EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p->curve.Evaluate(1), 2);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->steps, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(p->maybe, 4.0f);
    EXPECT_EQ(p->tuning.speed, 3);
    EXPECT_EQ(p->tuning.count, 2);
    EXPECT_EQ(p->other.Get(), b);
    ASSERT_EQ(p->peers.size(), 2u);
    EXPECT_EQ(p->peers[0].Get(), q);
    EXPECT_EQ(p->peers[1].Get(), p);
    EXPECT_EQ(p->limit(), 50);
    EXPECT_FLOAT_EQ(p->shared->defaultValue, 0.25f);
    // Runs the two stored actions: Poke raises pokes to 1 and PokeBy adds its stored 1.5.
    p->onPoke.Invoke();
    EXPECT_EQ(q->pokes, 1);
    EXPECT_FLOAT_EQ(q->pokedBy, 1.5f);
    p->poked.Invoke(2);  // no stored argument: the event's own value goes on
    // 1.5 from the stored action plus the 2 just passed makes 3.5.
    EXPECT_FLOAT_EQ(q->pokedBy, 3.5f);
}

TEST_F(SceneFileTest, FilesAndBuildersShareOneBuildListAndTheSameFrames) {
    Write("scenes/Room.json", R"({ "format": 1, "objects": [ { "name": "FromFile",
        "components": [ { "$type": "FileProbe", "speed": 4 } ] } ] })");
    SceneManager::AddToBuild("Code",
                             [](Scene) { SceneObject::Create("FromCode").AddComponent<FileProbe>()->speed = 3; });
    // "Code" took index 0, so the file scene gets 1; the load by index below relies on that.
    int index = SceneFile::AddToBuild("Room", "scenes/Room");
    EXPECT_EQ(index, 1);
    SceneManager::loadFrames(3);
    std::vector<std::string> order;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { order.push_back(s.name()); });
    auto code = SceneManager::LoadSceneAsync("Code", LoadSceneMode::Additive);
    auto file = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    // With three frames per load and one load at a time, "Code" is done after frame 3 and "Room"
    // only after frame 6, although both were requested together.
    Ticks(3);
    EXPECT_TRUE(code->isDone());
    EXPECT_FALSE(file->isDone());
    Ticks(3);
    EXPECT_TRUE(file->isDone());
    EXPECT_EQ(order, (std::vector<std::string>{"Code", "Room"}));
    auto* probe = FindSceneObject("FromFile")->GetComponent<FileProbe>();
    EXPECT_EQ(probe->awakeSpeed, 4);
    EXPECT_EQ(FindSceneObject("FromFile")->sceneName(), "Room");
}

TEST_F(SceneFileTest, BadInputIsReportedWithItsPlaceAndTheRestLoads) {
    struct Case {
        const char* what;
        std::string objects;  // the "objects" list
        const char* problem;
    };
    const std::string good = R"({ "name": "Good", "components": [ { "$type": "FileProbe", "speed": 3 } ] })";
    // The names carry meaning: an object called Bad must not be built at all, while one called Odd
    // is built with the refused value left at its default. The checks in the loop depend on these
    // names.
    const std::vector<Case> cases = {
        {"unknown component type", R"({ "name": "Bad", "components": [ { "$type": "Nope" } ] })",
         "Bad: unknown component type \"Nope\"; the object is not built"},
        {"abstract component type", R"({ "name": "Bad", "components": [ { "$type": "Behaviour" } ] })",
         "Bad: component type \"Behaviour\" cannot be added (it is abstract); the object is not built"},
        {"unknown field", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "sped": 3 } ] })",
         "Odd: FileProbe: unknown field \"sped\""},
        {"wrong type", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "speed": "fast" } ] })",
         "Odd: FileProbe.speed: expected a number, found a string \"fast\""},
        {"out of range", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "speed": 11 } ] })",
         "Odd: FileProbe.speed: 11 is out of range [0, 10] (m/s)"},
        {"list element out of range",
         R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "steps": [1, -1] } ] })",
         "Odd: FileProbe.steps[1]: -1 is out of range [0, inf]"},
        {"bad enum", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "mood": "Happy" } ] })",
         "Odd: FileProbe.mood: expected one of Calm, Angry, Asleep"},
        {"missing object", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "other": "&9" } ] })",
         "Odd: FileProbe.other: \"&9\" names no object of this file (no id 9)"},
        {"missing child", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "pivot": "&Good/Nope" } ] })",
         "\"&Good/Nope\" names no child \"Nope\""},
        {"missing asset", R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "shared": "assets/none" } ] })",
         "Odd: FileProbe.shared: asset \"assets/none\" not found"},
        {"asset outside the content folder",
         R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "shared": "../x" } ] })",
         "is refused: it would leave the content folder"},
        {"unknown operation",
         R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "onPoke": [ { "target": "&Good", "op": "Fly" } ] } ] })",
         "Odd: FileProbe.onPoke[0]: \"&Good\" has no component with an operation \"Fly\""},
        {"missing argument",
         R"({ "name": "Odd", "components": [ { "$type": "FileProbe", "onPoke": [ { "target": "&Good", "op": "PokeBy" } ] } ] })",
         "takes a float argument; the entry has no \"arg\""},
        {"duplicate id", R"({ "id": 1, "name": "One" }, { "id": 1, "name": "Two" })", "Two: id 1 is used twice"},
        {"prefab not found", R"({ "name": "Inst", "prefab": "prefabs/none" })", "Inst: the object is not built"},
    };
    for (const Case& c : cases) {
        // Good is placed before the faulty entry, so "&Good" has a target and the loop can show
        // that a fault beside it does not spoil it.
        std::string text = R"({ "format": 1, "objects": [ )" + good + ", " + c.objects + " ] }";
        auto problems = Load(text);
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.what << "\n" << All(problems);
        EXPECT_TRUE(log().Contains(c.problem, LogType::Error)) << c.what;
        SceneObject* g = FindSceneObject("Good");
        ASSERT_TRUE(g) << c.what;
        EXPECT_EQ(g->GetComponent<FileProbe>()->awakeSpeed, 3) << c.what;
        EXPECT_EQ(FindSceneObject("Bad"), nullptr) << c.what;  // never half-built
        // Several cases have no Odd, such as the duplicate ids or the ones with Bad, so its
        // absence is not a failure.
        if (SceneObject* odd = FindSceneObject("Odd")) {
            auto* p = odd->GetComponent<FileProbe>();
            EXPECT_EQ(p->speed, 1) << c.what;  // a refused value keeps the default
            EXPECT_FALSE(p->other) << c.what;
            EXPECT_EQ(p->shared, nullptr) << c.what;
            EXPECT_TRUE(p->hasAwoken()) << c.what;
        }
        // Without this a message from one case could satisfy the log check of a later one.
        log().Clear();
    }
}

TEST_F(SceneFileTest, FileLevelFaultsLoadNothingAndSayWhere) {
    // One bracket more than the limit and none of them closed, so the depth limit has to stop the
    // reading before the missing end is met.
    std::string deep(SceneFileLimits::kMaxDepth + 1, '[');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ \"format\": 1,\n  \"objects\": [ { \"name\": \"X\", } ] }",
         "test.json: malformed JSON at line 2, column 31 (byte 45)"},
        {R"({ "objects": [] })", "no \"format\" version"},
        {R"({ "format": 2, "objects": [] })", "format 2 is newer than this build reads (format 1)"},
        {R"({ "format": 0, "objects": [] })", "format 0 is not a known version"},
        {R"([1, 2])", "the top level is a list, not an object"},
        {R"({ "format": 1, "objects": [], "asset": {} })", "exactly one of"},
        {R"({ "format": 1, "objects": )" + deep, "nested deeper than 64 levels at line 1"},
        {std::string(SceneFileLimits::kMaxBytes + 1, ' '), "the file is too large"},
    };
    for (auto& [text, want] : cases) {
        auto problems = Load(text);
        EXPECT_TRUE(Mentions(problems, want)) << want << "\n" << All(problems);
        // A fault in the file as a whole builds nothing, unlike a fault in one object, which
        // leaves its neighbours in place.
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0) << want;
    }
}

TEST_F(SceneFileTest, PrefabsInstantiateWithOverridesAndRefuseToIncludeThemselves) {
    // "&Lamp/Bulb" is resolved inside each copy by the prefab's own names, although the scene
    // calls its copies Plain and Tuned.
    Write("prefabs/Lamp.json", R"({ "format": 1, "prefab": { "name": "Lamp",
        "components": [ { "$type": "FileProbe", "speed": 2, "pivot": "&Lamp/Bulb" } ],
        "children": [ { "name": "Bulb", "components": [ { "$type": "FileProbe", "label": "bulb" } ] } ] } })");
    // Loop and Loop2 include each other, so the ring has to be noticed across two files; the
    // report gives the whole chain.
    Write("prefabs/Loop.json",
          R"({ "format": 1, "prefab": { "name": "Loop", "children": [ { "prefab": "prefabs/Loop2" } ] } })");
    Write("prefabs/Loop2.json",
          R"({ "format": 1, "prefab": { "name": "Loop2", "children": [ { "prefab": "prefabs/Loop" } ] } })");
    // An override key is a component type for the root, or a child's name and a type, as in
    // "Bulb:FileProbe". The "&1" among the overrides is an id of this scene, not of the prefab.
    auto problems = Load(R"({ "format": 1, "objects": [
        { "id": 1, "name": "Plain", "prefab": "prefabs/Lamp" },
        { "id": 2, "name": "Tuned", "prefab": "prefabs/Lamp", "transform": { "position": [0, 3, 0] },
          "overrides": { "FileProbe": { "speed": 5, "other": "&1" }, "Bulb:FileProbe": { "label": "bright" } } },
        { "name": "Looped", "prefab": "prefabs/Loop" } ] })");
    EXPECT_TRUE(
        Mentions(problems, "prefab \"prefabs/Loop\" includes itself (prefabs/Loop -> prefabs/Loop2 -> prefabs/Loop)"))
        << All(problems);
    SceneObject* plain = FindSceneObject("Plain");
    SceneObject* tuned = FindSceneObject("Tuned");
    ASSERT_TRUE(plain && tuned);
    auto* p = plain->GetComponent<FileProbe>();
    auto* t = tuned->GetComponent<FileProbe>();
    EXPECT_EQ(p->awakeSpeed, 2);
    EXPECT_EQ(t->awakeSpeed, 5);
    EXPECT_EQ(t->other.Get(), plain);
    EXPECT_EQ(t->awakePivot, "Bulb");  // the prefab's own reference, inside this copy
    EXPECT_EQ(t->pivot.Get(), &tuned->transform().Find("Bulb")->transform());
    EXPECT_EQ(tuned->transform().Find("Bulb")->GetComponent<FileProbe>()->label, "bright");
    EXPECT_EQ(plain->transform().Find("Bulb")->GetComponent<FileProbe>()->label, "bulb");
    EXPECT_EQ(tuned->transform().position(), Vector3(0, 3, 0));
    // The looped prefab's outer levels are built, the repeating one is not.
    EXPECT_NE(FindSceneObject("Looped"), nullptr);

    // Code instantiates a file prefab like any other, with the fields set before Awake.
    auto prefab = std::dynamic_pointer_cast<Prefab>(SceneFile::LoadAsset("prefabs/Lamp"));
    ASSERT_TRUE(prefab);
    SceneObject* copy = Instantiate(prefab);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Lamp(Clone)");
    EXPECT_EQ(copy->GetComponent<FileProbe>()->awakeSpeed, 2);
    EXPECT_EQ(copy->GetComponent<FileProbe>()->awakePivot, "Bulb");
}

TEST_F(SceneFileTest, AssetsAreSharedAcrossScenesAndKeepTheirValues) {
    const char* scene =
        R"({ "format": 1, "objects": [ { "name": "User", "components": [ { "$type": "FileProbe", "shared": "assets/fear" } ] } ] })";
    Load(scene);
    // Holding first keeps the asset alive across the reload, so equal pointers below mean the same
    // object and not a new one at a reused address.
    auto first = FindSceneObject("User")->GetComponent<FileProbe>()->shared;
    ASSERT_TRUE(first);
    first->value = 0.75f;  // a run-time change, as a component would make it
    Load(scene);           // a new scene refers to the same asset
    auto second = FindSceneObject("User")->GetComponent<FileProbe>()->shared;
    EXPECT_EQ(first, second);
    // A freshly made asset would have 0 here, since the file sets no value.
    EXPECT_EQ(second->value, 0.75f);
    EXPECT_EQ(Resources::Load<FileAsset>("assets/fear"), first);
}

TEST_F(SceneFileTest, AssetFilesReportTheirOwnProblems) {
    Write("assets/bad.json",
          R"({ "format": 1, "asset": { "$type": "FileAsset", "value": "x", "next": "assets/fear" } })");
    Write("assets/stranger.json", R"({ "format": 1, "asset": { "$type": "Nope" } })");
    std::vector<SceneFileProblem> problems;
    // A wrong value costs only that field: the asset is still made, and next, which comes after
    // it, is still bound.
    auto bad = std::dynamic_pointer_cast<FileAsset>(SceneFile::LoadAsset("assets/bad", &problems));
    ASSERT_TRUE(bad);
    EXPECT_TRUE(Mentions(problems, "assets/bad.json: FileAsset.value: expected a number")) << All(problems);
    EXPECT_EQ(bad->next, Resources::Load<FileAsset>("assets/fear"));
    // Without a known type there is nothing to make, so the result is null and the reason is in
    // the list.
    EXPECT_EQ(SceneFile::LoadAsset("assets/stranger", &problems), nullptr);
    EXPECT_TRUE(Mentions(problems, "unknown asset type \"Nope\""));
}

TEST_F(SceneFileTest, ASceneBuiltInCodeRoundTripsThroughItsFile) {
    auto asset = std::make_shared<FileAsset>();
    asset->defaultValue = 0.5f;
    // A file refers to a shared asset by name, so the asset needs a registered one; saving an
    // unregistered asset reports a problem.
    Resources::Register("assets/code", asset);
    std::vector<SceneObject*> roots;
    {
        BuildScope scope;
        auto& a = SceneObject::Create("A");
        a.tag("Player");
        a.transform().localPosition({1.5f, 0, -2});
        a.transform().localEulerAngles({0, 45, 10});
        auto& child = SceneObject::Create("Child", &a.transform());
        child.SetActive(false);
        auto& b = SceneObject::Create("B");
        auto* pa = a.AddComponent<FileProbe>();
        auto* pb = b.AddComponent<FileProbe>();
        pb->enabled(false);
        // 0.8 has no exact binary form, so the equality after reloading shows that the written
        // digits lead back to the same float.
        pa->speed = 0.8f;
        pa->mood = Mood::Asleep;
        pa->curve = AnimationCurve::Linear(0, 0, 2, 1);
        pa->peer = pb;
        pa->pivot = Ref<Transform>(child.transform());
        pa->peers = {pb, pa};
        pa->shared = asset;
        pa->maybe = 2;
        pa->tuning.count = 9;
        pa->onPoke.Add(*pb, "PokeBy", 2.0f);
        pa->poked.Add(*pb, "PokeBy");  // the event's own value
        // A second handler on the same target, this one with a stored argument, so the pair must
        // come back as two separate entries.
        pa->poked.Add(*pb, "PokeBy", 0.5f);
        pa->limit(12);
        roots = {&a, &b};
    }
    std::vector<SceneFileProblem> problems;
    std::string saved = SceneWriter::Scene(roots, &problems);
    EXPECT_TRUE(problems.empty()) << All(problems);
    EXPECT_EQ(saved.find("\"flag\""), std::string::npos) << "defaults are left out\n" << saved;

    // The originals have to go at once, or the lookups by name below could find them instead of
    // the loaded copies.
    for (SceneObject* r : roots) DestroyImmediate(r);
    problems = Load(saved);
    EXPECT_TRUE(problems.empty()) << All(problems);
    std::vector<SceneObject*> loaded = SceneManager::GetActiveScene().GetRootGameObjects();
    // Saving the loaded scene must give the same text, character for character; that also covers
    // written fields with no check of their own below.
    EXPECT_EQ(SceneWriter::Scene(loaded), saved);

    auto* pa = FindSceneObject("A")->GetComponent<FileProbe>();
    SceneObject* b = nullptr;
    for (SceneObject* r : loaded)
        if (r->name() == "B") b = r;
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->GetComponent<FileProbe>()->enabled());
    EXPECT_EQ(pa->peer.Get(), b->GetComponent<FileProbe>());
    EXPECT_EQ(pa->shared, asset);
    EXPECT_FALSE(pa->pivot->gameObject().activeSelf());
    EXPECT_EQ(pa->speed, 0.8f);
    EXPECT_EQ(pa->tuning.count, 9);
    EXPECT_NE(saved.find("\"speed\": 0.8"), std::string::npos) << saved;
    // One handler passes on the 2 and the other adds its stored 0.5, together 2.5. The stored 2.0
    // of onPoke plays no part, as that list is not invoked.
    pa->poked.Invoke(2);
    EXPECT_EQ(b->GetComponent<FileProbe>()->pokedBy, 2.5f);
}

TEST_F(SceneFileTest, APrefabsCopyIsWrittenAsThePrefabAndItsOverrides) {
    Write("prefabs/Lamp.json", R"({ "format": 1, "prefab": { "name": "Lamp", "transform": { "rotation": [0, 90, 0] },
        "components": [ { "$type": "FileProbe", "speed": 2, "pivot": "&Lamp/Bulb" } ],
        "children": [ { "name": "Bulb", "components": [ { "$type": "FileProbe", "label": "bulb" } ] } ] } })");
    // Tuned adds a second FileProbe beside the prefab's own, so the writer has to tell an added
    // component from an overridden one. The zero rotation differs from the prefab's 90 and must
    // therefore be kept.
    auto problems = Load(R"({ "format": 1, "objects": [
        { "id": 1, "name": "Tuned", "prefab": "prefabs/Lamp", "transform": { "position": [0, 3, 0], "rotation": [0, 0, 0] },
          "components": [ { "$type": "FileProbe", "label": "added" } ],
          "overrides": { "FileProbe": { "speed": 5 }, "Bulb:FileProbe": { "label": "bright" } } },
        { "id": 2, "name": "User", "components": [ { "$type": "FileProbe", "peer": "&1/Bulb:FileProbe" } ] } ] })");
    ASSERT_TRUE(problems.empty()) << All(problems);
    std::vector<SceneObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    std::string saved = SceneWriter::Scene(roots, &problems);
    EXPECT_TRUE(problems.empty()) << All(problems);
    // Only what differs from a fresh copy; the prefab's own values and its reference to its bulb stay in the prefab.
    auto doc = nlohmann::json::parse(saved);
    const auto& tuned = doc["objects"][0];
    EXPECT_EQ(tuned["prefab"], "prefabs/Lamp");
    EXPECT_FALSE(tuned.contains("children")) << saved;
    // The comparison is exact: a scale key would fail it, because the copy's scale does not differ
    // from the prefab's.
    EXPECT_EQ(tuned["transform"], nlohmann::json::parse(R"({ "position": [0, 3, 0], "rotation": [0, 0, 0] })"));
    EXPECT_EQ(tuned["overrides"], nlohmann::json::parse(R"({ "FileProbe": { "speed": 5 },
        "Bulb:FileProbe": { "label": "bright" } })"))
        << saved;
    EXPECT_EQ(tuned["components"].size(), 1u);
    // User points at something the prefab made, so the path goes through the copy's id and then
    // the child's name.
    EXPECT_EQ(doc["objects"][1]["components"][0]["peer"], "&1/Bulb:FileProbe");

    for (SceneObject* r : roots) DestroyImmediate(r);
    problems = Load(saved);
    EXPECT_TRUE(problems.empty()) << All(problems);
    EXPECT_EQ(SceneWriter::Scene(SceneManager::GetActiveScene().GetRootGameObjects()), saved);

    // A copy changed below its root beyond what overrides say is written whole, and says so.
    SceneObject* copy = FindSceneObject("Tuned");
    ASSERT_TRUE(copy);
    // The overrides above only set fields of components the prefab already has; an extra child
    // changes the shape itself.
    SceneObject::Create("Extra", &copy->transform());
    std::vector<SceneFileProblem> whole;
    std::string expanded = SceneWriter::Scene({copy}, &whole);
    EXPECT_TRUE(Mentions(whole, "no longer has the shape of its prefab \"prefabs/Lamp\"")) << All(whole);
    // The report is a notice and not a refusal: the new child is in the written text.
    EXPECT_NE(expanded.find("\"Extra\""), std::string::npos);
}

TEST_F(SceneFileTest, AnObjectBuiltOnceIsNotBuiltAgainAndReferencesReachTheRunningOne) {
    const char* scene = R"({ "format": 1, "objects": [
        { "id": 1, "name": "Systems", "once": "FileAsset", "children": [ { "id": 2, "name": "Panel" } ] } ] })";
    auto problems = Load(scene);
    EXPECT_TRUE(Mentions(problems, "\"once\" \"FileAsset\" is not a component type")) << All(problems);

    const char* first = R"({ "format": 1, "objects": [
        { "id": 1, "name": "Systems", "once": "FileProbe", "components": [ { "$type": "FileProbe", "label": "first" } ],
          "children": [ { "id": 2, "name": "Panel" } ] } ] })";
    problems = Load(first);
    ASSERT_TRUE(problems.empty()) << All(problems);
    SceneObject* systems = FindSceneObject("Systems");
    ASSERT_TRUE(systems);
    // Written again, it stays built once, and what lies under it is named by its path.
    std::string saved = SceneWriter::Scene(SceneManager::GetActiveScene().GetRootGameObjects());
    EXPECT_NE(saved.find("\"once\": \"FileProbe\""), std::string::npos) << saved;

    std::vector<SceneFileProblem> second;
    SceneManager::AddToBuild("Second", [&](Scene) {
        second = SceneFile::BuildText(R"({ "format": 1, "objects": [
            { "id": 1, "name": "Systems", "once": "FileProbe", "components": [ { "$type": "FileProbe", "label": "second" } ],
              "children": [ { "id": 2, "name": "Panel" } ] },
            { "name": "User", "components": [ { "$type": "FileProbe", "other": "&1/Panel", "peer": "&1" } ] } ] })",
                                      "second.json");
    });
    // Additive, so that the first scene's Systems is still running when the second file is built.
    auto op = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    TickUntil([&] { return op->isDone(); }, 20);
    EXPECT_TRUE(second.empty()) << All(second);
    auto* user = FindSceneObject("User")->GetComponent<FileProbe>();
    // "&1" names the entry that was skipped, and it is led to the object already running.
    EXPECT_EQ(user->peer.Get(), systems->GetComponent<FileProbe>());
    EXPECT_EQ(user->other.Get(), &systems->transform().Find("Panel")->gameObject());
    // Building Systems again would make three.
    EXPECT_EQ(FindObjectsOfType<FileProbe>().size(), 2u);  // the running systems and the user
}

TEST_F(SceneFileTest, SavingSaysWhatAFileCannotHold) {
    auto unnamed = std::make_shared<FileAsset>();
    unnamed->name = "made in code";
    std::vector<SceneObject*> roots;
    {
        BuildScope scope;
        auto& a = SceneObject::Create("A");
        // Left out of roots, so a reference to it leads out of what is saved.
        auto& outside = SceneObject::Create("Outside");
        auto* p = a.AddComponent<FileProbe>();
        p->shared = unnamed;
        p->other = outside;
        // The text is the label by which the report names this action.
        p->onPoke.Add([] {}, "a lambda");
        p->poked.Add(*p, [](float) {});
        roots = {&a};
    }
    std::vector<SceneFileProblem> problems;
    SceneWriter::Scene(roots, &problems);
    EXPECT_TRUE(Mentions(problems, "A: FileProbe.shared: asset \"made in code\" is not registered")) << All(problems);
    EXPECT_TRUE(Mentions(problems, "A: FileProbe.other: refers to \"Outside\", which is not part of what is saved"));
    EXPECT_TRUE(Mentions(problems, "A: FileProbe.onPoke: an action (a lambda) is C++ code and cannot be saved"));
    EXPECT_TRUE(Mentions(problems, "A: FileProbe.poked: 1 handler is C++ code and cannot be saved"));
}

TEST_F(SceneFileTest, CheckReportsWithoutWakingAnything) {
    std::string text =
        R"({ "format": 1, "objects": [ { "name": "A", "components": [ { "$type": "FileProbe", "speed": -1 } ] } ] })";
    // The second argument only labels the problems; the test writes no such file, and the text
    // itself is what gets checked.
    auto problems = SceneFile::Check(text, "scenes/x.json");
    ASSERT_EQ(problems.size(), 1u) << All(problems);
    EXPECT_EQ(problems[0].Text(), "scenes/x.json: A: FileProbe.speed: -1 is out of range [0, 10] (m/s)");
    // A frame is run so that anything waiting to wake would have done so before the search.
    Tick();
    EXPECT_EQ(FindObjectOfType<FileProbe>(true), nullptr);
    // An asset file goes through the same check as a scene, and a correct one gives an empty list.
    EXPECT_TRUE(
        SceneFile::Check(R"({ "format": 1, "asset": { "$type": "FileAsset", "value": 1 } })", "assets/a.json").empty());
}

}  // namespace
