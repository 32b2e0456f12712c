// Every field that the game scene's components register, read and written back by name, and
// the references that the scene owes the game's controllers: a reference the scene forgets to
// fill is a null the code trips over only when it first reaches for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/template.h"
#include "platform/scenes/scene_manager.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// Reference fields that the game scene does not fill yet, because what they hold is still
// being built. Take an entry out when its field is authored: the test fails on an entry the
// scene now fills, and on one that names no reference field of a controller in the scene.
const std::set<std::string, std::less<>> kNotYetAuthored = {
};

// The game's controllers, whose every reference field the scene must fill.
constexpr std::array<std::string_view, 4> kControllers = {"MainScript", "ThirdPersonMovement",
                                                          "VorkScript", "GenMap"};

// References that only some of a controller's copies need: those where the flag is true.
// D-Class and Scientists carry no gun, so they have no muzzle and fire no bullet.
struct NeededWhen {
  std::string_view field;  // "Type.field"
  std::string_view flag;   // a bool field of the same component
};
constexpr NeededWhen kNeededWhen[] = {
    {"VorkScript.ShootPoint", "isGunner"},
    {"VorkScript.bullet", "isGunner"},
};

bool IsReference(ValueType type) {
  return type == ValueType::kObject || type == ValueType::kComponent ||
         type == ValueType::kTemplate || type == ValueType::kPicture;
}

bool HoldsReference(const ValueKind& kind) {
  return IsReference(kind.type) || (kind.type == ValueType::kList && IsReference(kind.element));
}

bool IsNull(const Value& value) {
  if (const ObjectRef* object = value.as<ObjectRef>()) return !object->get();
  if (const ComponentRef<Component>* component = value.as<ComponentRef<Component>>()) {
    return !component->get();
  }
  if (const TemplateRef* spawned = value.as<TemplateRef>()) return !*spawned;
  if (const PictureRef* picture = value.as<PictureRef>()) return !*picture;
  return value.type() == ValueType::kNone;
}

/// The templates a value names, itself or as entries of a list.
void CollectTemplates(const Value& value, std::vector<TemplateRef>& out) {
  if (const TemplateRef* spawned = value.as<TemplateRef>(); spawned && *spawned) {
    out.push_back(*spawned);
  }
  if (const ValueList* entries = value.as<ValueList>()) {
    for (const Value& entry : *entries) CollectTemplates(entry, out);
  }
}

bool Needed(std::string_view field, const Component& owner) {
  for (const NeededWhen& rule : kNeededWhen) {
    if (rule.field != field) continue;
    const FieldInfo* flag = owner.Type().FindField(rule.flag);
    EXPECT_NE(flag, nullptr) << rule.flag << ", which " << field << " depends on";
    const Value set = flag ? flag->get(owner) : Value();
    return set.as<bool>() && *set.as<bool>();
  }
  return true;
}

std::string PathOf(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  return parent ? PathOf(*parent) + "/" + object.name() : object.name();
}

/// One registered field of one component in the scene.
struct FieldSite {
  std::string where;  // "#index path/Type.field", unique within the scene
  Component* owner;
  const FieldInfo* field;
};

class RegisteredFieldsTest : public ::testing::Test {
 protected:
  RegisteredFieldsTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    ClearErrorLog();
    RegisterScenes(engine_.scenes());
    engine_.scenes().LoadNow(engine_.scenes().IndexOf("GameScene"));
    SpawnEveryTemplate();
  }

  Scene& scene() { return engine_.scene(); }

  /// Every field of every component of every live object, in creation order.
  std::vector<FieldSite> Sites() {
    std::vector<FieldSite> sites;
    const std::vector<SceneObject*> objects = scene().Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const std::string prefix = "#" + std::to_string(i) + " " + PathOf(*objects[i]) + "/";
      for (Component* component : objects[i]->components()) {
        const ComponentType& type = component->Type();
        for (const FieldInfo& field : type.fields()) {
          sites.push_back({prefix + type.name() + "." + field.name, component, &field});
        }
      }
    }
    return sites;
  }

  std::map<std::string, std::string> Printed() {
    std::map<std::string, std::string> printed;
    for (const FieldSite& site : Sites()) {
      printed[site.where] = FormatValue(site.field->get(*site.owner));
    }
    return printed;
  }

  Engine engine_;

 private:
  // The staff, bullets and whatever else the scene spawns later are built from templates held
  // in its fields: one copy of each (and of the templates those copies hold) joins the scene.
  void SpawnEveryTemplate() {
    std::set<const Template*> spawned;
    for (bool more = true; more;) {
      more = false;
      std::vector<TemplateRef> held;
      for (const FieldSite& site : Sites()) CollectTemplates(site.field->get(*site.owner), held);
      for (const TemplateRef& source : held) {
        if (!spawned.insert(source.get()).second) continue;
        scene().Spawn(*source);
        more = true;
      }
    }
  }
};

TEST_F(RegisteredFieldsTest, EveryFieldTakesBackWhatItReadsAndNothingChanges) {
  const std::map<std::string, std::string> before = Printed();
  ASSERT_GT(before.size(), 1000u) << "the game scene was not built";
  std::vector<std::string> refused;
  for (const FieldSite& site : Sites()) {
    if (!site.field->set(*site.owner, site.field->get(*site.owner))) refused.push_back(site.where);
  }
  EXPECT_EQ(refused, std::vector<std::string>{}) << "fields that refuse their own value";

  std::vector<std::string> changed;
  const std::map<std::string, std::string> after = Printed();
  for (const auto& [where, printed] : before) {
    auto found = after.find(where);
    if (found == after.end()) {
      changed.push_back(where + ": gone");
    } else if (found->second != printed) {
      changed.push_back(where + ": " + printed + " -> " + found->second);
    }
  }
  if (after.size() != before.size()) changed.push_back("the number of fields changed");
  EXPECT_EQ(changed, std::vector<std::string>{}) << "writing back changed these";
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

TEST_F(RegisteredFieldsTest, TheControllersHoldEveryReferenceTheirSceneOwesThem) {
  std::set<std::string, std::less<>> seen_controllers, registered, left_null;
  std::vector<std::string> missing;
  for (const FieldSite& site : Sites()) {
    const std::string& type = site.owner->Type().name();
    if (std::find(kControllers.begin(), kControllers.end(), type) == kControllers.end()) continue;
    seen_controllers.insert(type);
    if (!HoldsReference(site.field->kind)) continue;
    const std::string name = type + "." + site.field->name;
    registered.insert(name);
    if (!Needed(name, *site.owner)) continue;
    const Value value = site.field->get(*site.owner);
    std::vector<std::string> nulls;
    if (const ValueList* entries = value.as<ValueList>()) {
      for (std::size_t i = 0; i < entries->size(); ++i) {
        if (IsNull((*entries)[i])) nulls.push_back(site.where + "[" + std::to_string(i) + "]");
      }
    } else if (IsNull(value)) {
      nulls.push_back(site.where);
    }
    if (nulls.empty()) continue;
    left_null.insert(name);
    if (!kNotYetAuthored.contains(name)) missing.insert(missing.end(), nulls.begin(), nulls.end());
  }
  for (std::string_view controller : kControllers) {
    EXPECT_TRUE(seen_controllers.contains(controller)) << controller << " is not in the scene";
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "references the scene leaves null";

  std::vector<std::string> stale;
  for (const std::string& name : kNotYetAuthored) {
    if (!registered.contains(name)) {
      stale.push_back(name + ": no such reference field in the scene");
    } else if (!left_null.contains(name)) {
      stale.push_back(name + ": filled everywhere now");
    }
  }
  EXPECT_EQ(stale, std::vector<std::string>{}) << "entries to take out of kNotYetAuthored";
}

}  // namespace
}  // namespace vork
