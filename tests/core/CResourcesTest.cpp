/*
 * Tests the cached resource loading and instantiating of CResources against an in-memory store
 * filled by the fixture. The store's load count is the main witness: it shows which calls went
 * through to the store and which were answered from the cache. The tests cover hits, misses, type
 * clashes, the placement rules of the instantiate overloads and JSON assets. They rely on the base
 * fixture clearing the cache, as exact counts would otherwise depend on test order.
 */
#include <functional>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "CoreFixture.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"

namespace {

// Remembers where its object stood when its onCreate ran.
class PlacementProbe : public engine::Component {
public:
    // The start value matches no placement used below, so an onCreate that never ran would fail
    // the comparison.
    glm::vec3 createdAt{-99.0f};

protected:
    void onCreate() override { createdAt = transform().position(); }
};

struct Settings {
    int size = 0;
    std::string name;
};
// Both steps throw on bad data: at() for a missing key, get_to() for a wrong type. The tests of
// broken JSON depend on that.
void from_json(const nlohmann::json& j, Settings& s) {
    j.at("size").get_to(s.size);
    j.at("name").get_to(s.name);
}

class CResourcesTest : public CoreTest {
protected:
    CResourcesTest() {
        // The template carries a position and rotation of its own, which lets the placement test
        // tell overloads that keep them from overloads that replace them.
        resources().addTemplate("Crop/Field", [](engine::Scene& scene) -> engine::Object& {
            engine::Object& field = scene.createObject("Field");
            field.transform().setLocalPosition({1, 2, 3});
            field.transform().setLocalEulerAngles({0, 30, 0});
            field.addComponent<PlacementProbe>();
            return field;
        });
        resources().add("Props/Colors/Red", std::make_shared<engine::Material>("Red"));
        resources().addText("Levels/one", R"({"size": 4, "name": "one"})");
        // This text is cut off and does not parse, while the next one parses but holds a string
        // where a number is needed, so the two fail at different stages.
        resources().addText("Levels/broken", R"({"size": )");
        resources().addText("Levels/wrong", R"({"size": "four"})");
    }
    engine::Resources& resources() { return engine.resources(); }
};

TEST_F(CResourcesTest, EachPathReachesTheStoreOnce) {
    const auto first = CResources::Load<engine::ObjectTemplate>("Crop/Field");
    const auto second = CResources::Load<engine::ObjectTemplate>("Crop/Field");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CResources::Load<engine::Material>("Props/Colors/Red")->name(), "Red");
    // Three loads but two paths: the second request for the template never reached the store.
    EXPECT_EQ(resources().loadCount(), 2);
}

TEST_F(CResourcesTest, MissesAreRememberedToo) {
    EXPECT_FALSE(CResources::Load<engine::Material>("Props/Colors/Mauve"));
    EXPECT_FALSE(CResources::Load<engine::Material>("Props/Colors/Mauve"));
    // The first miss is cached as an empty result, so the second is answered without asking the
    // store.
    EXPECT_EQ(resources().loadCount(), 1);
    // A path holding another kind of asset is a miss for this kind.
    EXPECT_FALSE(CResources::Load<engine::Material>("Crop/Field"));
}

TEST_F(CResourcesTest, AskingForACachedPathUnderAnotherTypeThrows) {
    // This load caches the path as a Material, which is what makes the next request a clash and
    // not a plain miss.
    CResources::Load<engine::Material>("Props/Colors/Red");
    try {
        CResources::Load<engine::ObjectTemplate>("Props/Colors/Red");
        FAIL() << "no type-mismatch error";
    } catch (const std::logic_error& error) {
        // The error is caught by hand because the message must name the path, which EXPECT_THROW
        // could not check.
        EXPECT_NE(std::string(error.what()).find("Props/Colors/Red"), std::string::npos);
    }
}

TEST_F(CResourcesTest, MissingTemplatesCreateNothing) {
    // Comparing object counts shows that a failed call leaves no half-made object behind in the
    // scene.
    const std::size_t before = engine.scene().objects().size();
    const glm::quat identity{1, 0, 0, 0};
    EXPECT_EQ(CResources::Instantiate("FX/Nope", glm::vec3(1.0f)), nullptr);
    EXPECT_EQ(CResources::Instantiate("FX/Nope", glm::vec3(1.0f), identity, nullptr), nullptr);
    EXPECT_EQ(CResources::InstantiateLocal("FX/Nope"), nullptr);
    EXPECT_EQ(engine.scene().objects().size(), before);
    // The three overloads share one remembered miss for the path.
    EXPECT_EQ(resources().loadCount(), 1);
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

void expectNear(const glm::quat& actual, const glm::quat& expected) {
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

TEST_F(CResourcesTest, EachOverloadPlacesTheCopyAsDocumented) {
    // The parent is moved, turned and scaled, so world and local placement differ clearly and a
    // mix-up of the two cannot pass.
    engine::Object& board = engine.scene().createObject("Board");
    board.transform().setPosition({10, 0, -4});
    board.transform().setEulerAngles({0, 90, 0});
    board.transform().setLocalScale(glm::vec3(2.0f));
    engine::Transform* parent = &board.transform();

    const glm::vec3 p{1, 2, 3};
    const glm::quat r = engine::quatFromEuler({0, 45, 0});
    const glm::quat identity{1, 0, 0, 0};
    const glm::quat ownRotation = engine::quatFromEuler({0, 30, 0});
    // Tells which pair of transform values a case compares: world position and rotation, or the
    // ones relative to the parent.
    enum Check { World, Local };
    struct Case {
        const char* name;
        std::function<engine::Object*()> make;
        Check check;
        glm::vec3 position;
        glm::quat rotation;
        engine::Transform* parent;
    };
    const std::string path = "Crop/Field";
    // The parent-only cases expect the world origin, not the board's (10, 0, -4), even for
    // InstantiateLocal. "local bare" expects zero where the plain call keeps the template's (1, 2,
    // 3). Without a parent, local and world values are equal, so "local position" can be checked
    // in world space.
    const Case cases[] = {
        {"full", [&] { return CResources::Instantiate(path, p, r, parent); }, World, p, r, parent},
        {"position", [&] { return CResources::Instantiate(path, p); }, World, p, identity, nullptr},
        {"parent", [&] { return CResources::Instantiate(path, parent); }, World, glm::vec3(0), identity, parent},
        {"template's own", [&] { return CResources::Instantiate(path); }, World, {1, 2, 3}, ownRotation, nullptr},
        {"local full", [&] { return CResources::InstantiateLocal(path, p, r, parent); }, Local, p, r, parent},
        {"local position", [&] { return CResources::InstantiateLocal(path, p); }, World, p, identity, nullptr},
        {"local parent", [&] { return CResources::InstantiateLocal(path, parent); }, World, glm::vec3(0), identity,
         parent},
        {"local bare", [&] { return CResources::InstantiateLocal(path); }, Local, glm::vec3(0), identity, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* copy = c.make();
        ASSERT_NE(copy, nullptr);
        const engine::Transform& t = copy->transform();
        EXPECT_EQ(t.parent(), c.parent);
        if (c.check == World) {
            expectNear(t.position(), c.position);
            expectNear(t.rotation(), c.rotation);
        } else {
            expectNear(t.localPosition(), c.position);
            expectNear(t.localRotation(), c.rotation);
        }
        // Its components were created with the placement already set.
        expectNear(copy->getComponent<PlacementProbe>()->createdAt, t.position());
    }
    // All eight cases instantiate from a single load of the template.
    EXPECT_EQ(resources().loadCount(), 1);
}

TEST_F(CResourcesTest, JsonResourcesGiveTheFirstCallerItsOwnCopy) {
    const auto first = CResources::LoadFromJson<Settings>("Levels/one");
    const auto second = CResources::LoadFromJson<Settings>("Levels/one");
    const auto third = CResources::LoadFromJson<Settings>("Levels/one");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size, 4);
    EXPECT_EQ(second->name, "one");
    // The second call returns a different object from the first, and the third shares the
    // second's. All of this costs one store load, so a change made through the first pointer
    // cannot show in the later ones.
    EXPECT_NE(first, second);
    EXPECT_EQ(second, third);
    EXPECT_EQ(resources().loadCount(), 1);
}

TEST_F(CResourcesTest, MissingOrBrokenJsonResourcesGiveNothingAndCacheNothing) {
    for (const char* path : {"Levels/none", "Levels/broken", "Levels/wrong"}) {
        SCOPED_TRACE(path);
        const int before = resources().loadCount();
        EXPECT_FALSE(CResources::LoadFromJson<Settings>(path));
        EXPECT_FALSE(CResources::LoadFromJson<Settings>(path));
        // Two calls cost two loads, so a JSON failure is retried each time, unlike the remembered
        // misses of Load above.
        EXPECT_EQ(resources().loadCount() - before, 2);
    }
    EXPECT_EQ(CResources::CacheSize(), 0u);
    // The second half is the JSON library's own message, so this check is tied to its wording. The
    // bad "size" is reported before the absent "name" because from_json reads it first.
    EXPECT_TRUE(engine::Log::instance().memory().contains(
        "resource \"Levels/wrong\" is not the expected JSON: "
        "[json.exception.type_error.302] type must be number, but is string"));
}

}  // namespace
