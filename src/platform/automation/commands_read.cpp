// The command table's handlers for the queries: what the scene and the store hold now.

#include "platform/automation/command_handlers.h"
#include "platform/automation/shown_text.h"
#include "platform/automation/target_path.h"
#include "platform/engine/engine.h"
#include "platform/core/format.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// Tokens are indexed without a bounds check, with the verb at 0, so the caller must know that the
// line has more than `i` words. The reference points into `command`.
const std::string& Word(const ScriptCommand& command, std::size_t i) {
  return command.tokens[i].text;
}

// Runs `read` on the object the line's first word names.
template <class Read>
CommandOutcome OnObject(ScriptContext& context, const ScriptCommand& command, Read read) {
  // The path may also end at a component, which stands for the object that carries it. The
  // ScenePaths is a temporary, so what it caches about the scene serves this one command, while
  // the object it finds belongs to the scene and outlives it.
  auto object = ScenePaths(context.engine.scene()).EvaluateObject(Word(command, 1));
  if (!object) return Refuse(object.error());
  return read(*object.value());
}

}  // namespace

CommandOutcome Get(ScriptContext& context, const ScriptCommand& command) {
  // The path may stop at an object, a component, a field or a list entry; whichever it reaches is
  // what gets printed.
  auto value = ScenePaths(context.engine.scene()).Evaluate(Word(command, 1));
  if (!value) return Refuse(value.error());
  return Print(FormatValue(value.value()));
}

// The text of a label: the first component of the object with a string field "text".
CommandOutcome LabelText(ScriptContext& context, const ScriptCommand& command) {
  return OnObject(context, command, [](SceneObject& object) {
    for (Component* component : object.components()) {
      const FieldInfo* field = component->Type().FindField("text");
      // A field called "text" of another type doesn't end the search; the next component still
      // gets its turn.
      if (!field || field->kind.type != ValueType::kString) continue;
      return Print(FormatValue(field->get(*component)));
    }
    return Refuse("object " + Quoted(object.name()) + " has no text label");
  });
}

CommandOutcome ActiveInHierarchy(ScriptContext& context, const ScriptCommand& command) {
  return OnObject(context, command, [](SceneObject& object) {
    return Print(object.ActiveInHierarchy() ? "true" : "false");
  });
}

CommandOutcome WorldPosition(ScriptContext& context, const ScriptCommand& command) {
  return OnObject(context, command,
                  [](SceneObject& object) { return Print(FormatValue(Value(object.position()))); });
}

CommandOutcome WorldRotation(ScriptContext& context, const ScriptCommand& command) {
  return OnObject(context, command, [](SceneObject& object) {
    // The rotation is printed as Euler angles.
    return Print(FormatValue(Value(object.eulerAngles())));
  });
}

CommandOutcome ChildNames(ScriptContext& context, const ScriptCommand& command) {
  return OnObject(context, command, [](SceneObject& object) {
    ValueList names;
    // An object without children prints an empty list and is not an error.
    for (SceneObject* child : object.children()) names.push_back(Value(child->name()));
    return Print(FormatValue(Value(std::move(names))));
  });
}

CommandOutcome CountObjects(ScriptContext& context, const ScriptCommand& command) {
  long long count = 0;
  for (SceneObject* object : context.engine.scene().Objects()) {
    // This is a case-sensitive prefix match, not an exact one: "Coin" counts "Coin", "Coin (1)"
    // and "CoinBox". An empty word would match every object.
    if (object->name().starts_with(Word(command, 1))) ++count;
  }
  return Print(std::to_string(count));
}

CommandOutcome SceneName(ScriptContext& context, const ScriptCommand&) {
  return Print(context.engine.scene().name());
}

CommandOutcome StoreReadInt(ScriptContext& context, const ScriptCommand& command) {
  // The key is the word at index 2, not 1 as in the scene queries above.
  return Print(std::to_string(context.engine.store().GetInt(Word(command, 2))));
}

CommandOutcome StoreReadFloat(ScriptContext& context, const ScriptCommand& command) {
  return Print(FormatFloat(context.engine.store().GetFloat(Word(command, 2))));
}

}  // namespace vork
