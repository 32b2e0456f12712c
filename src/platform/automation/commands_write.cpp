// The command table's handlers that change the scene or the store. Each checks everything it
// can before it changes anything, so a failing line leaves the game as it was.

#include "platform/automation/command_handlers.h"
#include "platform/automation/shown_text.h"
#include "platform/automation/target_path.h"
#include "platform/engine/engine.h"
#include "platform/core/format.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/character_mover.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

const std::string& Word(const ScriptCommand& command, std::size_t i) {
  return command.tokens[i].text;
}

// A component-typed field takes the component written, or the first fitting one of an object.
bool SetField(const FieldInfo& field, Component& owner, const Value& value) {
  const ObjectRef* object = value.as<ObjectRef>();
  if (field.kind.type != ValueType::kComponent || !object || !object->get()) {
    return field.set(owner, value);
  }
  for (Component* candidate : object->get()->components()) {
    if (field.set(owner, Value(ComponentRef<Component>(candidate)))) return true;
  }
  return false;
}

// Entry `index` of a list field written with the rest of the list kept.
CommandOutcome SetEntry(ScenePaths& paths, const FieldInfo& field, Component& owner,
                        std::size_t index, const std::string& text) {
  if (field.kind.type != ValueType::kList) return Refuse(Quoted(field.name) + " is not a list");
  Value list = field.get(owner);
  ValueList* entries = std::get_if<ValueList>(&list.data);
  if (!entries || index >= entries->size()) {
    return Refuse(Quoted(field.name) + " has no entry " + std::to_string(index));
  }
  auto value = paths.ParseValue(ValueKind{field.kind.element}, text);
  if (!value) return Refuse(value.error());
  (*entries)[index] = std::move(value.value());
  if (!field.set(owner, list)) return Refuse("value " + Quoted(text) + " does not fit");
  return Done();
}

}  // namespace

CommandOutcome Set(ScriptContext& context, const ScriptCommand& command) {
  ScenePaths paths(context.engine.scene());
  const std::string& target = Word(command, 1);
  const std::string& text = Word(command, 2);
  auto member = paths.ResolveMember(target);
  if (!member) return Refuse(member.error());
  Component& owner = *member.value().owner;
  const FieldInfo* field = owner.Type().FindField(member.value().member);
  if (!field) {
    return Refuse("unknown field " + Quoted(member.value().member) + " of " + owner.Type().name());
  }
  if (member.value().index >= 0) {
    return SetEntry(paths, *field, owner, static_cast<std::size_t>(member.value().index), text);
  }
  auto value = paths.ParseValue(field->kind, text);
  if (!value) return Refuse(value.error());
  if (!SetField(*field, owner, value.value())) {
    return Refuse("value " + Quoted(text) + " does not fit " + Quoted(target));
  }
  return Done();
}

CommandOutcome Call(ScriptContext& context, const ScriptCommand& command) {
  ScenePaths paths(context.engine.scene());
  auto member = paths.ResolveMember(Word(command, 1));
  if (!member) return Refuse(member.error());
  Component& owner = *member.value().owner;
  const OperationInfo* operation = owner.Type().FindOperation(member.value().member);
  if (!operation) {
    return Refuse("unknown operation " + Quoted(member.value().member) + " of " +
                  owner.Type().name());
  }
  const std::size_t given = command.tokens.size() - 2;
  if (given != operation->parameters.size()) {
    return Refuse(operation->name + " takes " + std::to_string(operation->parameters.size()) +
                  " argument(s), " + std::to_string(given) + " given");
  }
  ValueList arguments;
  for (std::size_t i = 0; i < given; ++i) {
    auto value = paths.ParseValue(operation->parameters[i], Word(command, i + 2));
    if (!value) return Refuse(value.error());
    arguments.push_back(std::move(value.value()));
  }
  if (!operation->Accepts(arguments)) return Refuse("arguments do not fit " + operation->name);
  operation->invoke(owner, arguments);
  return Done();
}

// An agent on the navigation mesh is seated on the floor at the point, and a character mover
// jumps there without sweeping the way between; either way the object stands where they do.
CommandOutcome Place(ScriptContext& context, const ScriptCommand& command) {
  auto found = ScenePaths(context.engine.scene()).EvaluateObject(Word(command, 1));
  if (!found) return Refuse(found.error());
  SceneObject& object = *found.value();
  const Vector3 position(FloatArgument(command, 2), FloatArgument(command, 3),
                         FloatArgument(command, 4));
  PathAgent* agent = object.GetComponent<PathAgent>();
  if (agent && agent->IsActiveAndEnabled() && object.scene().Service<NavWorld>().built()) {
    // First, as it alone can refuse: then nothing has moved.
    if (!agent->Warp(position)) {
      return Refuse("no floor near " + FormatValue(Value(position)) +
                    " for the path-finding agent of " + Quoted(object.name()));
    }
  } else {
    object.SetPosition(position);  // an agent off the mesh joins it here when it can
  }
  if (CharacterMover* mover = object.GetComponent<CharacterMover>()) mover->Warp(object.position());
  return Done();
}

CommandOutcome StoreWriteInt(ScriptContext& context, const ScriptCommand& command) {
  context.engine.store().SetInt(Word(command, 3), IntArgument(command, 4));
  return Done();
}

CommandOutcome StoreWriteFloat(ScriptContext& context, const ScriptCommand& command) {
  context.engine.store().SetFloat(Word(command, 3), FloatArgument(command, 4));
  return Done();
}

}  // namespace vork
