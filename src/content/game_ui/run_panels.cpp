/*
 * Builds the panels that come up between levels and at the end of a run: the break countdown, the
 * change log, the shop, the advert offers and the game over screen. Texts that change during play
 * are created empty and stored in the game flow's fields, while buttons are bound to its
 * operations by name. The panels overlap on the canvas, so the order in which they are built
 * decides which one covers which. Each starts hidden, either itself or through the screen that
 * holds it.
 */
#include "content/game_ui/game_ui_parts.h"
#include "content/game_ui/widgets.h"
#include "game_flow/main_script.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr UiVector kCentre{0.5f, 0.5f};
constexpr UiVector kTop{0.5f, 1};

// Places a box by its centre, measured from the parent's centre: positive x goes right, positive y
// goes up.
Spot At(float x, float y, UiVector size) {
  return {kCentre, kCentre, {x, y}, size};
}

void BuildBreak(Scene& scene, SceneObject& canvas, MainScript& flow) {
  // Starts 280 units below the top edge, clear of the HUD's points feed, which ends at 94 + 5 * 34
  // = 264.
  SceneObject& panel = MakePanel(scene, "breakPanel", canvas, {kTop, kTop, {0, -280}, {360, 170}});
  flow.timeOutStuff = &panel;
  MakeLabel(scene, "breakCaption", panel, {kTop, kTop, {0, -8}, {340, 32}}, "Next level in",
            {.size = 22, .color = palette::kDim});
  flow.timeOutTimer = &MakeLabel(scene, "timeOutTimer", panel, {kTop, kTop, {0, -40}, {340, 56}},
                                 "", {.size = 44, .bold = true});
  SceneObject& shop =
      MakeButton(scene, "evolveButton", panel, {{0.5f, 0}, {0.5f, 0}, {0, 14}, {240, 56}}, "Shop");
  // The button has its own field besides the panel's, so the game flow can reach it while the
  // countdown stays up.
  flow.evolveButton = &shop;
  Wire(flow, shop, "OpenShop");
  panel.SetActive(false);
}

struct ShopItem {
  const char* name;
  const char* caption;
  const char* operation;
};

// Adds one entry to each of three lists (row, stat, price), so the same index means the same item
// in all of them. Keep the three appends together, and do not skip one for an item that lacks a
// value.
void BuildShopRow(Scene& scene, SceneObject& shop, const ShopItem& item, float y,
                  MainScript& flow) {
  // A std::string, because the object names below are joined with + and two plain character
  // pointers cannot be added.
  const std::string name = item.name;
  SceneObject& row = MakePanel(scene, "buy" + name, shop, At(0, y, {640, 72}), palette::kTrack);
  flow.buyStuff.push_back(&row);
  MakeLabel(scene, "name" + name, row, At(-210, 0, {200, 60}), item.caption,
            {.size = 24, .alignment = TextAnchor::kMiddleLeft, .bold = true});
  flow.buyStatCounter.push_back(
      &MakeLabel(scene, "stat" + name, row, At(-10, 0, {200, 60}), "", {.size = 22}));
  flow.buyPriceCounter.push_back(&MakeLabel(scene, "price" + name, row, At(150, 0, {120, 60}), "",
                                            {.size = 22, .color = palette::kDim}));
  // The columns fill the row's 640 units from left to right: name -310 to -110, stat -110 to 90,
  // price 90 to 210, button 216 to 308. Widening one means shifting the others.
  Wire(flow, MakeButton(scene, "buy" + name + "Button", row, At(262, 0, {92, 52}), "Buy"),
       item.operation);
}

void BuildShop(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& shop = MakePanel(scene, "shopPanel", canvas, At(0, -20, {700, 430}));
  flow.shopStuff = &shop;
  MakeLabel(scene, "shopTitle", shop, {kTop, kTop, {0, -12}, {660, 56}}, "Shop",
            {.size = 40, .bold = true});
  // The order here sets both the rows from top to bottom and the indices in the game flow's buy
  // lists: with lists that start empty, Hp is 0, Regen 1 and Speed 2. Reordering the items changes
  // which index each has.
  const ShopItem items[] = {{"Hp", "Max health", "BuyHp"},
                            {"Regen", "Regeneration", "BuyRegen"},
                            {"Speed", "Speed", "BuySpeed"}};
  // Rows are centred at 90, 4 and -82. Each is 72 high, so 14 units lie between them, and the last
  // ends at -118, above the Close button's top edge at -142. A fourth row would run into that
  // button.
  float y = 90;
  for (const ShopItem& item : items) {
    BuildShopRow(scene, shop, item, y, flow);
    y -= 86;
  }
  Wire(flow,
       MakeButton(scene, "closeShopButton", shop, At(0, -170, {240, 56}), "Close", palette::kQuiet),
       "CloseShop");
  shop.SetActive(false);
}

void BuildChangeLog(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& panel = MakePanel(scene, "changeLogPanel", canvas, At(0, 40, {560, 320}));
  flow.changeLogStuff = &panel;
  flow.changeLogLevel =
      &MakeLabel(scene, "changeLogLevel", panel, {kTop, kTop, {0, -12}, {520, 56}}, "",
                 {.size = 36, .bold = true});
  flow.changeLog = &MakeLabel(scene, "changeLog", panel, {kTop, kTop, {0, -76}, {500, 230}}, "",
                              {.size = 22, .alignment = TextAnchor::kUpperCenter});
  panel.SetActive(false);
}

// Two answers side by side at the bottom of an offer.
void AddChoice(Scene& scene, SceneObject& offer, const std::string& prefix, const char* yes,
               const char* yes_operation, const char* no, const char* no_operation,
               MainScript& flow) {
  // Buttons 180 wide, centred 98 either side of the middle, leave 16 units between them and reach
  // out to 188. That fits the narrowest offer, 400 wide, with 12 to spare on each side.
  Wire(flow, MakeButton(scene, prefix + "YesButton", offer, At(-98, -55, {180, 60}), yes),
       yes_operation);
  Wire(flow,
       MakeButton(scene, prefix + "NoButton", offer, At(98, -55, {180, 60}), no, palette::kQuiet),
       no_operation);
}

void BuildGameOver(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& over = MakeBackdrop(scene, "gameOverPanel", canvas, {0.1f, 0, 0, 0.95f});
  flow.gameOverStuff = &over;
  MakeLabel(scene, "gameOverTitle", over, At(0, 250, {900, 90}), "Game over",
            {.size = 64, .bold = true});
  const LabelStyle stat{.size = 26};
  flow.timeTook = &MakeLabel(scene, "timeTook", over, At(0, 160, {800, 40}), "", stat);
  flow.reachedLevelEnd =
      &MakeLabel(scene, "reachedLevelEnd", over, At(0, 115, {800, 40}), "", stat);
  flow.casualtyEnd = &MakeLabel(scene, "casualtyEnd", over, At(0, 70, {800, 40}), "", stat);

  SceneObject& prompt =
      MakePanel(scene, "revivalOffer", over, At(0, -120, {600, 220}), palette::kSolidPanel);
  flow.gameOverPrompt = &prompt;
  MakeLabel(scene, "revivalText", prompt, At(0, 45, {560, 90}),
            "Watch an advert to come back to life?", {.size = 26});
  AddChoice(scene, prompt, "revival", "Watch", "WatchAdRespawn", "Give up", "NoWatchAd", flow);

  // Takes the same place and size as the revival offer and is built after it, so it covers the
  // offer if both are active. Only the whole screen is hidden at the end; which of the two shows
  // is up to the game flow, through their separate fields.
  SceneObject& final_panel =
      MakePanel(scene, "finalPanel", over, At(0, -120, {600, 220}), palette::kSolidPanel);
  flow.gameOverFinal = &final_panel;
  MakeLabel(scene, "finalText", final_panel, At(0, 45, {560, 90}),
            "The creature is back in containment.", {.size = 26});
  Wire(flow, MakeButton(scene, "returnButton", final_panel, At(0, -60, {300, 60}), "Play again"),
       "VorkReturnToContainment");
  over.SetActive(false);
}

void BuildAdvertOffers(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& watch =
      MakePanel(scene, "morePointsOffer", canvas, {{1, 0}, {1, 0}, {-24, 24}, {400, 200}});
  flow.morePointWatch = &watch;
  MakeLabel(scene, "morePointsOfferText", watch, At(0, 40, {380, 90}),
            "Watch an advert for 250 extra points?", {.size = 24});
  AddChoice(scene, watch, "morePoints", "Watch", "WatchAdMorePoints", "No thanks", "NoWatchAd2",
            flow);
  watch.SetActive(false);

  // Shares the bottom-right corner with the offer above, as the step that follows it. The 250 is
  // plain text in both panels, so the two captions have to be changed together.
  SceneObject& claim =
      MakePanel(scene, "morePointsClaim", canvas, {{1, 0}, {1, 0}, {-24, 24}, {400, 200}});
  flow.morePointsClaim = &claim;
  MakeLabel(scene, "morePointsClaimText", claim, At(0, 40, {380, 90}), "Thanks for watching!",
            {.size = 26});
  Wire(flow,
       MakeButton(scene, "claimPointsButton", claim, At(0, -60, {300, 60}), "Claim 250 points"),
       "ClaimedMorePoints");
  claim.SetActive(false);
}

}  // namespace

// The change log and the shop both overlap the break panel, and the shop comes last so that it
// lies over the other two.
void BuildBreakAndShop(Scene& scene, SceneObject& canvas, MainScript& flow) {
  BuildBreak(scene, canvas, flow);
  BuildChangeLog(scene, canvas, flow);
  BuildShop(scene, canvas, flow);
}

// Game over is built after the offers, so its full-screen backdrop covers an offer that is still
// open and takes the presses.
void BuildRunEnd(Scene& scene, SceneObject& canvas, MainScript& flow) {
  BuildAdvertOffers(scene, canvas, flow);
  BuildGameOver(scene, canvas, flow);
}

}  // namespace vork
