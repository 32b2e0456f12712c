/*
 * Keeps references to a scene's canvases, graphics and controls and drives them once a frame. A
 * step drops the dead references, lays the rectangles out, lets the event system work on the
 * result, and then updates controls and fades. Drawing is a separate pass: it lays out again and
 * finds the graphics by walking each screen canvas's object tree, not through the graphics list.
 * References can die between steps, so the readers test each entry.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"

namespace vork {
namespace {

template <class T>
void Prune(std::vector<ComponentRef<T>>& list) {
  std::erase_if(list, [](const ComponentRef<T>& entry) { return !entry; });
}

// The parent syncs before its children, because a child is placed in its parent's rectangle. An
// inactive object ends the walk for its whole subtree; one without a UiRect is passed through.
void SyncTree(SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  if (UiRect* rect = object.GetComponent<UiRect>()) rect->Sync();
  for (SceneObject* child : object.children()) SyncTree(*child);
}

void CollectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    // A disabled graphic is left out alone; the walk still goes on to the object's children.
    if (graphic->enabled()) out.push_back(graphic);
  }
  for (const SceneObject* child : object.children()) CollectGraphics(*child, out);
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene), events_(*this) {}

std::uint64_t UiSystem::Add(Canvas& canvas) {
  canvases_.push_back(&canvas);
  // The counter never goes back, so a destroyed canvas's number is not given out again.
  return next_sequence_++;
}

void UiSystem::Add(Graphic& graphic) {
  graphics_.push_back(&graphic);
}
void UiSystem::Add(Selectable& control) {
  selectables_.push_back(&control);
}

std::vector<Canvas*> UiSystem::ScreenCanvases() const {
  std::vector<Canvas*> found;
  for (const ComponentRef<Canvas>& entry : canvases_) {
    Canvas* canvas = entry.get();
    if (canvas && canvas->IsActiveAndEnabled() && canvas->IsScreenSpace() && canvas->IsRoot()) {
      found.push_back(canvas);
    }
  }
  std::sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // The sequence settles ties, which std::sort alone leaves in no fixed order: sorting orders 1,
    // 0, 0 with sequences 0, 1, 2 come out as sequences 1, 2, 0.
    return a->sequence() < b->sequence();
  });
  return found;
}

std::vector<Graphic*> UiSystem::GraphicsOf(const Canvas& canvas) const {
  std::vector<Graphic*> found;
  CollectGraphics(canvas.object(), found);
  return found;
}

std::vector<Selectable*> UiSystem::Selectables() const {
  std::vector<Selectable*> found;
  for (const ComponentRef<Selectable>& entry : selectables_) {
    if (Selectable* control = entry.get()) found.push_back(control);
  }
  return found;
}

void UiSystem::Layout() {
  for (const ComponentRef<Canvas>& entry : canvases_) {
    Canvas* canvas = entry.get();
    if (canvas && canvas->IsRoot()) SyncTree(canvas->object());
  }
}

void UiSystem::Step(float game_seconds, float real_seconds) {
  Prune(canvases_);
  Prune(graphics_);
  Prune(selectables_);
  Layout();
  events_.Process();
  // This walks a copy of the list, so a control added meanwhile gets its first UiStep in the next
  // frame.
  for (Selectable* control : Selectables()) control->UiStep();
  // By index: a fade's end may bring new graphics to life.
  for (std::size_t i = 0; i < graphics_.size(); ++i) {
    if (Graphic* graphic = graphics_[i].get()) graphic->AdvanceFade(game_seconds, real_seconds);
  }
}

void UiSystem::LateStep(float dt) {
  Step(dt, scene_.engine().time().unscaledDeltaTime());
}

EventSystem& EventSystemOf(Scene& scene) {
  return scene.Service<UiSystem>().events();
}

UiDrawList BuildUiDrawList(Scene& scene) {
  UiDrawList list;
  const Input& input = scene.engine().input();
  list.screen_width = input.screenWidth();
  list.screen_height = input.screenHeight();
  UiSystem* ui = scene.FindService<UiSystem>();
  if (!ui) return list;
  // Event handlers and fades run after the step's own layout; this one places whatever they moved
  // before the quads are made.
  ui->Layout();
  SharedGlyphAtlas().BeginFrame();
  for (Canvas* canvas : ui->ScreenCanvases()) {
    for (Graphic* graphic : ui->GraphicsOf(*canvas)) graphic->Draw(list.quads);
  }
  return list;
}

}  // namespace vork
