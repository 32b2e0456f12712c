// What the secret room holds: a green lamp, the body of a D-Class who hid there and never came
// out, and the sign that promised them safety.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/facility/secret_room.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"
#include "platform/ui/font.h"

namespace vork {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kSignWidth = 480;  // (pixels) of the sign's face, 3 by 1.25 world units
constexpr int kSignHeight = 200;
constexpr float kHalfCell = 1.5f;             // (world units)
constexpr float kWallHalfThickness = 0.15f;   // (world units)
constexpr float kPlateHalfThickness = 0.03f;  // (world units) of the sign, a little off the wall
const Color kSignPaper(0.05f, 0.32f, 0.16f);
const Color kSignInk(0.95f, 0.97f, 0.92f);

struct SignLine {
  std::string text;
  float size;    // (pixels) em size
  int baseline;  // (pixels) from the top of the face
};

float LineWidth(const Font& font, const std::string& text, float size) {
  float width = 0;
  int previous = -1;
  for (char c : text) {
    const int glyph = font.GlyphOf(static_cast<unsigned char>(c));
    if (previous >= 0) width += font.Kerning(previous, glyph, size);
    width += font.Advance(glyph, size);
    previous = glyph;
  }
  return width;
}

// Inks one line, centred, into the face (rows from the bottom, as images run).
void InkLine(Image& face, const Font& font, const SignLine& line) {
  float pen = (face.width - LineWidth(font, line.text, line.size)) / 2;
  int previous = -1;
  for (char c : line.text) {
    const int glyph = font.GlyphOf(static_cast<unsigned char>(c));
    if (previous >= 0) pen += font.Kerning(previous, glyph, line.size);
    const Font::GlyphBox box = font.BoxOf(glyph, line.size);
    const std::vector<unsigned char> cover =
        box.empty() ? std::vector<unsigned char>{} : font.Render(glyph, line.size, box);
    const int box_width = box.x1 - box.x0;
    for (std::size_t i = 0; i < cover.size(); ++i) {
      const int x = static_cast<int>(pen) + box.x0 + static_cast<int>(i) % box_width;
      const int from_top = line.baseline + box.y0 + static_cast<int>(i) / box_width;
      if (x < 0 || x >= face.width || from_top < 0 || from_top >= face.height) continue;
      const std::size_t at =
          4 * (static_cast<std::size_t>(face.height - 1 - from_top) * face.width + x);
      const float t = cover[i] / 255.0f;
      const Color ink = Color::Lerp(kSignPaper, kSignInk, t);
      face.rgba[at] = static_cast<std::uint8_t>(ink.r * 255);
      face.rgba[at + 1] = static_cast<std::uint8_t>(ink.g * 255);
      face.rgba[at + 2] = static_cast<std::uint8_t>(ink.b * 255);
    }
    pen += font.Advance(glyph, line.size);
    previous = glyph;
  }
}

ImageRef SignFace() {
  Image face;
  face.width = kSignWidth;
  face.height = kSignHeight;
  face.rgba.resize(static_cast<std::size_t>(kSignWidth) * kSignHeight * 4);
  for (std::size_t i = 0; i < face.rgba.size(); i += 4) {
    face.rgba[i] = static_cast<std::uint8_t>(kSignPaper.r * 255);
    face.rgba[i + 1] = static_cast<std::uint8_t>(kSignPaper.g * 255);
    face.rgba[i + 2] = static_cast<std::uint8_t>(kSignPaper.b * 255);
    face.rgba[i + 3] = 255;
  }
  // Without the fonts the sign stays blank.
  if (const Font* font = GameFonts().Get(FontStyle::kBold)) {
    InkLine(face, *font, {"SAFE ROOM", 64, 96});
    InkLine(face, *font, {"STAY HERE UNTIL RELIEVED", 24, 150});
  }
  return std::make_shared<const Image>(std::move(face));
}

SceneObject& Prop(SceneObject& parent, const char* name, Vector3 at, const Mesh& mesh,
                  const MaterialRef& material) {
  SceneObject& prop = parent.scene().CreateObject(name, &parent);
  prop.SetLocalPosition(at);
  prop.AddComponent<MeshRenderer>().SetMesh(mesh);
  prop.GetComponent<MeshRenderer>()->SetMaterial(material);
  return prop;
}

// Face down in a dried pool of blood, one arm reaching for the door.
void AddBody(SceneObject& room, Vector3 at, float yaw) {
  const MaterialRef suit = MakeMaterial({0.86f, 0.42f, 0.12f});
  const MaterialRef skin = MakeMaterial({0.72f, 0.55f, 0.45f});
  const MaterialRef blood = MakeMaterial({0.20f, 0.01f, 0.01f});
  SceneObject& body = room.scene().CreateObject("lyingBody", &room);
  body.SetLocalPosition(at);
  body.SetLocalEulerAngles({0, yaw, 0});
  // A ragged pool: a few overlapping, turned slabs.
  const struct {
    Vector3 at, size;
    float yaw;
  } pool[] = {{{0.1f, 0.004f, 0.3f}, {1.3f, 0.008f, 1.6f}, 10},
              {{-0.35f, 0.005f, 0.9f}, {0.9f, 0.01f, 0.8f}, 38},
              {{0.45f, 0.006f, -0.2f}, {0.7f, 0.012f, 0.9f}, -25},
              {{-0.2f, 0.007f, -0.6f}, {0.5f, 0.014f, 0.6f}, 60}};
  for (const auto& splash : pool) {
    Prop(body, "blood", splash.at, MakeBox(splash.size), blood)
        .SetLocalEulerAngles({0, splash.yaw, 0});
  }
  Prop(body, "torso", {0, 0.14f, 0.25f}, MakeBox({0.46f, 0.24f, 0.7f}), suit);
  Prop(body, "head", {0, 0.13f, 0.78f}, MakeSphere(0.13f), skin);
  Prop(body, "legL", {-0.12f, 0.09f, -0.55f}, MakeBox({0.17f, 0.17f, 0.9f}), suit);
  SceneObject& leg = Prop(body, "legR", {0.16f, 0.09f, -0.5f}, MakeBox({0.17f, 0.17f, 0.9f}), suit);
  leg.SetLocalEulerAngles({0, -12, 0});
  SceneObject& reach =
      Prop(body, "armL", {-0.42f, 0.07f, 0.75f}, MakeBox({0.12f, 0.12f, 0.7f}), suit);
  reach.SetLocalEulerAngles({0, 20, 0});
  SceneObject& arm = Prop(body, "armR", {0.33f, 0.07f, 0.15f}, MakeBox({0.12f, 0.12f, 0.6f}), suit);
  arm.SetLocalEulerAngles({0, -35, 0});
}

}  // namespace

void FurnishSecretRoom(Scene& scene, Vector3 low, Vector3 high, Vector3 door) {
  SceneObject& room = scene.CreateObject("SecretRoomProps");
  const Vector3 centre = (low + high) * 0.5f;
  room.SetPosition({centre.x, 0, centre.z});

  SceneObject& lamp = scene.CreateObject("SecretRoomLight", &room);
  lamp.SetLocalPosition({0, 4.2f, 0});
  Light& light = lamp.AddComponent<Light>(LightType::kPoint);
  light.color = {0.55f, 1.0f, 0.65f};
  light.intensity = 1.3f;
  light.range = 10;

  // The sign hangs on the wall facing the door; the body lies between, reaching for the way out.
  Vector3 to_wall = centre - Vector3(door.x, 0, door.z);
  to_wall.y = 0;
  const bool along_x = std::abs(to_wall.x) >= std::abs(to_wall.z);
  const Vector3 way = along_x ? Vector3(to_wall.x > 0 ? 1.0f : -1.0f, 0, 0)
                              : Vector3(0, 0, to_wall.z > 0 ? 1.0f : -1.0f);
  const float reach = along_x ? (high.x - low.x) / 2 : (high.z - low.z) / 2;
  const float toward_door = std::atan2(-way.x, -way.z) * kDegreesPerRadian;
  AddBody(room, way * -0.8f, toward_door + 15);

  // The face drawn is the plate's own -x side, turned to look back at the door.
  const MaterialRef face = MakeMaterial(Color::White(), {0.05f, 0.12f, 0.07f}, SignFace());
  // The room's floor ends at the middle of the wall cells round it, where the walls stand.
  const float wall_face = reach + kHalfCell - kWallHalfThickness - kPlateHalfThickness;
  SceneObject& sign = Prop(room, "sign", way * wall_face + Vector3(0, 3.1f, 0),
                           MakeBox({0.04f, 1.25f, 3.0f}), face);
  sign.SetLocalEulerAngles({0, std::atan2(-way.z, way.x) * kDegreesPerRadian, 0});
}

}  // namespace vork
