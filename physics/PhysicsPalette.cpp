/*
 * Builds one set of named materials on first use and hands out shared pointers to them. Look goes
 * through Get, so each lookup of a name yields the same material object, and a change to that
 * material shows wherever it is used.
 */
#include "physics/PhysicsPalette.h"

#include <utility>

#include "engine/render/Material.h"

namespace {

PhysicsPalette::MaterialPtr Mat(const char* name, engine::Color color) {
    return std::make_shared<engine::Material>(name, color);
}

}  // namespace

PhysicsPalette::PhysicsPalette()
    : stone(Mat("Stone", {0.72f, 0.7f, 0.66f, 1})),
      stoneDark(Mat("StoneDark", {0.56f, 0.55f, 0.52f, 1})),
      grass(Mat("Grass", {0.49f, 0.76f, 0.35f, 1})),
      wood(Mat("Wood", {0.62f, 0.45f, 0.28f, 1})),
      gold(Mat("Gold", {0.96f, 0.78f, 0.22f, 1})),
      red(Mat("Red", {0.88f, 0.28f, 0.24f, 1})),
      blue(Mat("Blue", {0.23f, 0.48f, 0.84f, 1})),
      water(Mat("Water", {0.25f, 0.55f, 0.85f, 0.75f})),
      white(Mat("White", {0.97f, 0.97f, 0.95f, 1})),
      pink(Mat("Pink", {0.94f, 0.55f, 0.71f, 1})),
      green(Mat("Green", {0.35f, 0.72f, 0.36f, 1})),
      dark(Mat("Dark", {0.2f, 0.22f, 0.25f, 1})),
      cyan(Mat("Cyan", {0.24f, 0.76f, 0.8f, 1})) {}

const PhysicsPalette& PhysicsPalette::Get() {
    // Built once, at the first call, and kept until the program ends, so references into it stay
    // valid.
    static const PhysicsPalette palette;
    return palette;
}

const PhysicsPalette::MaterialPtr& PhysicsPalette::Look(const std::string& name) {
    const PhysicsPalette& c = Get();
    // The table holds addresses of palette members, so the reference returned outlives this local
    // array.
    const std::pair<const char*, const MaterialPtr*> looks[] = {
        {"stone", &c.stone}, {"stoneDark", &c.stoneDark}, {"grass", &c.grass}, {"wood", &c.wood},
        {"gold", &c.gold},   {"red", &c.red},             {"blue", &c.blue},   {"water", &c.water},
        {"white", &c.white}, {"pink", &c.pink},           {"green", &c.green}, {"dark", &c.dark},
        {"cyan", &c.cyan},
    };
    for (const auto& [look, material] : looks) {
        if (name == look) return *material;
    }
    // Matching is exact: "stoneDark" is found, while "StoneDark" ends up here and gives plain
    // stone.
    return c.stone;
}
