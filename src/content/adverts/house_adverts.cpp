/*
 * Lays out one of the game's own adverts on a canvas given by the caller. The advert's number
 * picks an entry from a fixed table, and its picture and texts fill a card over a dark backdrop.
 * The countdown label and the close button are handed back for the caller to drive; nothing here
 * counts time or handles a press.
 */
#include "content/adverts/house_adverts.h"

#include <array>

#include "content/adverts/advert_pictures.h"
#include "content/game_ui/widgets.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_image.h"

namespace vork {
namespace {

struct Creative {
  const char* headline;
  const char* caption;
  // A function rather than a picture, so the table can be constexpr and a picture is asked for
  // only when its advert is laid out.
  PictureRef (*picture)();
};

constexpr std::array<Creative, 4> kCreatives{{
    {"Break out", "Smash through walls and doors. The facility cannot hold you.", WallBreakPicture},
    {"Bite the staff", "Every bite earns points, but the Site Guards shoot back.",
     StaffChasePicture},
    {"Grow stronger", "Buy health, regeneration and speed between levels.", ShopPicture},
    {"Set a record", "Every level brings more staff. How far can you get on Hard?", RecordPicture},
}};

// The game shows faintly through, standing still behind the advert.
constexpr Color kAdvertBackdrop{0.01f, 0.01f, 0.02f, 0.88f};
constexpr float kPictureScale = 2;  // canvas units per picture pixel
constexpr UiVector kTop{0.5f, 1};

void AddPicture(Scene& scene, SceneObject& card, const Creative& creative) {
  // This makes 940 × 400 units: hung 58 below the card's top, the picture ends at 458, just above
  // the headline at 466. A larger scale would run into the headline and past the 960-wide card.
  const UiVector size{kAdvertPictureWidth * kPictureScale, kAdvertPictureHeight * kPictureScale};
  SceneObject& frame = MakeGroup(scene, "advertPicture", card, {kTop, kTop, {0, -58}, size});
  UiImage& image = frame.AddComponent<UiImage>();
  image.picture = creative.picture();
  image.raycastTarget = false;
}

}  // namespace

AdvertFace HouseAdvertLook(Scene& scene, SceneObject& canvas, const AdvertCard& advert) {
  // Numbers count from 1 and wrap round the table: 1 gives the first entry, 4 the last and 5 the
  // first again.
  const Creative& creative = kCreatives[(advert.number - 1) % kCreatives.size()];
  MakeBackdrop(scene, "advertBackdrop", canvas, kAdvertBackdrop);
  SceneObject& card =
      MakePanel(scene, "advertCard", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {960, 640}},
                palette::kSolidPanel);
  AdvertFace face;
  face.countdown = MakeLabel(scene, "advertCountdown", card, {kTop, kTop, {0, -10}, {920, 44}}, "",
                             {.size = 24, .color = palette::kDim})
                       .GetComponent<Label>();
  AddPicture(scene, card, creative);
  MakeLabel(scene, "advertHeadline", card, {kTop, kTop, {0, -466}, {920, 56}}, creative.headline,
            {.size = 40, .bold = true});
  MakeLabel(scene, "advertCaption", card, {kTop, kTop, {0, -522}, {900, 40}}, creative.caption,
            {.size = 24});
  if (advert.format == AdFormat::kRewarded) {
    MakeLabel(scene, "advertRewardNote", card, {kTop, kTop, {0, -566}, {900, 36}},
              "Watch to the end for your reward. Closing it early gives nothing.",
              {.size = 20, .color = palette::kDim});
  }
  SceneObject& close =
      MakeButton(scene, "advertCloseButton", canvas, {{1, 1}, {1, 1}, {-16, -16}, {130, 52}},
                 "Close", palette::kQuiet);
  face.close = close.GetComponent<Button>();
  return face;
}

}  // namespace vork
