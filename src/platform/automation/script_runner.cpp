#include "platform/automation/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/automation/target_path.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

using Outcome = Result<std::string>;

Outcome Done() {
  return Outcome::Ok("");
}
Outcome Fail(std::string message) {
  return Outcome::Fail(std::move(message));
}
Outcome Print(std::string value) {
  return Outcome::Ok(std::move(value));
}

float ToFloat(const std::string& text) {
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool IsQuery(const std::string& verb) {
  return verb == "get" || verb == "text" || verb == "active" || verb == "position" ||
         verb == "rotation" || verb == "count" || verb == "children" || verb == "scene" ||
         (verb == "store");
}

// The text of a label: the first component of the object with a string field "text".
Outcome LabelText(SceneObject& object) {
  for (Component* component : object.components()) {
    const FieldInfo* field = component->Type().FindField("text");
    if (!field || field->kind.type != ValueType::kString) continue;
    return Print(FormatValue(field->get(*component)));
  }
  return Fail("object \"" + object.name() + "\" has no text label");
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

Outcome SetMember(Scene& scene, const std::string& target, const std::string& text) {
  auto member = ResolveMember(scene, target);
  if (!member) return Fail(member.error());
  Component& owner = *member.value().owner;
  const FieldInfo* field = owner.Type().FindField(member.value().member);
  if (!field)
    return Fail("unknown field \"" + member.value().member + "\" of " + owner.Type().name());
  const long long index = member.value().index;
  if (index < 0) {
    auto value = ParseValue(scene, field->kind, text);
    if (!value) return Fail(value.error());
    if (!SetField(*field, owner, value.value()))
      return Fail("value \"" + text + "\" does not fit " + target);
    return Done();
  }
  if (field->kind.type != ValueType::kList) return Fail("\"" + field->name + "\" is not a list");
  Value list = field->get(owner);
  ValueList& entries = std::get<ValueList>(list.data);
  if (static_cast<std::size_t>(index) >= entries.size()) {
    return Fail("\"" + field->name + "\" has no entry " + std::to_string(index));
  }
  auto value = ParseValue(scene, ValueKind{field->kind.element}, text);
  if (!value) return Fail(value.error());
  entries[static_cast<std::size_t>(index)] = std::move(value.value());
  if (!field->set(owner, list)) return Fail("value \"" + text + "\" does not fit " + target);
  return Done();
}

Outcome CallOperation(Scene& scene, const ScriptCommand& command) {
  const std::string& target = command.tokens[1].text;
  auto member = ResolveMember(scene, target);
  if (!member) return Fail(member.error());
  Component& owner = *member.value().owner;
  const OperationInfo* operation = owner.Type().FindOperation(member.value().member);
  if (!operation) {
    return Fail("unknown operation \"" + member.value().member + "\" of " + owner.Type().name());
  }
  const std::size_t given = command.tokens.size() - 2;
  if (given != operation->parameters.size()) {
    return Fail(operation->name + " takes " + std::to_string(operation->parameters.size()) +
                " argument(s), " + std::to_string(given) + " given");
  }
  ValueList arguments;
  for (std::size_t i = 0; i < given; ++i) {
    auto value = ParseValue(scene, operation->parameters[i], command.tokens[i + 2].text);
    if (!value) return Fail(value.error());
    arguments.push_back(std::move(value.value()));
  }
  if (!operation->Accepts(arguments)) return Fail("arguments do not fit " + operation->name);
  operation->invoke(owner, arguments);
  return Done();
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, ScriptHooks hooks, std::ostream& out, std::ostream& err)
    : engine_(engine), hooks_(std::move(hooks)), out_(out), err_(err) {}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& command : commands) {
    Outcome outcome = Execute(command);
    if (!outcome) {
      err_ << "vork: script line " << command.line << ": " << outcome.error() << " in \""
           << command.written << "\"\n";
      err_.flush();
      return 2;
    }
    if (IsQuery(command.verb()) &&
        !(command.verb() == "store" && command.tokens[1].text == "set")) {
      out_ << command.written << " => " << outcome.value() << "\n";
    }
  }
  out_.flush();
  return 0;
}

void ScriptRunner::Frames(long long count) {
  for (long long i = 0; i < count; ++i) hooks_.step_frame();
}

Outcome ScriptRunner::Execute(const ScriptCommand& command) {
  if (!engine_.scenes().has_current()) return Fail("no scene is loaded");
  const bool is_store_write = command.verb() == "store" && command.tokens[1].text == "set";
  if (IsQuery(command.verb()) && !is_store_write) return Query(command);
  return Act(command);
}

Outcome ScriptRunner::Query(const ScriptCommand& command) {
  Scene& scene = engine_.scene();
  const std::string& verb = command.verb();
  const std::vector<ScriptToken>& t = command.tokens;
  if (verb == "scene") return Print(scene.name());
  if (verb == "store") {
    if (t[1].text == "int") return Print(std::to_string(engine_.store().GetInt(t[2].text)));
    return Print(FormatFloat(engine_.store().GetFloat(t[2].text)));
  }
  if (verb == "count") {
    long long count = 0;
    for (SceneObject* object : scene.Objects()) {
      if (object->name().starts_with(t[1].text)) ++count;
    }
    return Print(std::to_string(count));
  }
  if (verb == "get") {
    auto value = Evaluate(scene, t[1].text);
    if (!value) return Fail(value.error());
    return Print(FormatValue(value.value()));
  }
  auto object = EvaluateObject(scene, t[1].text);
  if (!object) return Fail(object.error());
  SceneObject& found = *object.value();
  if (verb == "text") return LabelText(found);
  if (verb == "active") return Print(found.ActiveInHierarchy() ? "true" : "false");
  if (verb == "position") return Print(FormatValue(Value(found.position())));
  if (verb == "rotation") return Print(FormatValue(Value(found.eulerAngles())));
  // children
  ValueList names;
  for (SceneObject* child : found.children()) names.push_back(Value(child->name()));
  return Print(FormatValue(Value(std::move(names))));
}

Outcome ScriptRunner::Act(const ScriptCommand& command) {
  const std::string& verb = command.verb();
  const std::vector<ScriptToken>& t = command.tokens;
  Input& input = engine_.input();
  if (verb == "frames") {
    Frames(std::stoll(t[1].text));
    return Done();
  }
  if (verb == "seconds") {
    // Whole frames of the fixed frame time until at least S seconds of real time have passed.
    const double frames = std::ceil(std::stod(t[1].text) / hooks_.frame_time - 1e-9);
    Frames(static_cast<long long>(std::max(0.0, frames)));
    return Done();
  }
  if (verb == "key") {
    input.FeedKey(t[2].text, t[1].text == "down");
    return Done();
  }
  if (verb == "press") {
    input.FeedPress(t[1].text);
    return Done();
  }
  if (verb == "axis") {
    if (t[1].text != "Horizontal" && t[1].text != "Vertical") {
      return Fail("unknown axis \"" + t[1].text + "\"");
    }
    input.SetAxis(t[1].text, ToFloat(t[2].text));
    return Done();
  }
  if (verb == "touch") {
    const TouchPhase phase = t[1].text == "down"   ? TouchPhase::kBegan
                             : t[1].text == "move" ? TouchPhase::kMoved
                                                   : TouchPhase::kEnded;
    input.FeedTouch(std::stoi(t[2].text), ToFloat(t[3].text), ToFloat(t[4].text), phase);
    return Done();
  }
  Scene& scene = engine_.scene();
  if (verb == "call") return CallOperation(scene, command);
  if (verb == "set") {
    std::string value = t[2].text;
    for (std::size_t i = 3; i < t.size(); ++i) value += " " + t[i].text;
    return SetMember(scene, t[1].text, value);
  }
  if (verb == "store") {
    if (t[2].text == "int") {
      std::int32_t value;
      auto [end, error] =
          std::from_chars(t[4].text.data(), t[4].text.data() + t[4].text.size(), value);
      if (error != std::errc()) return Fail("int value out of range \"" + t[4].text + "\"");
      engine_.store().SetInt(t[3].text, value);
    } else {
      engine_.store().SetFloat(t[3].text, ToFloat(t[4].text));
    }
    return Done();
  }
  if (verb == "screenshot") {
    if (!hooks_.screenshot) return Fail("screenshot needs a window (run without --headless)");
    std::string problem = hooks_.screenshot(t[1].text);
    return problem.empty() ? Done() : Fail(problem);
  }
  auto object = EvaluateObject(scene, t[1].text);
  if (!object) return Fail(object.error());
  if (verb == "click") {
    if (!hooks_.click) return Fail("click needs the user interface, which this build lacks");
    std::string problem = hooks_.click(*object.value());
    return problem.empty() ? Done() : Fail(problem);
  }
  if (verb == "slide") {
    if (!hooks_.slide) return Fail("slide needs the user interface, which this build lacks");
    std::string problem = hooks_.slide(*object.value(), ToFloat(t[2].text));
    return problem.empty() ? Done() : Fail(problem);
  }
  return Fail("unknown command \"" + verb + "\"");
}

}  // namespace vork
