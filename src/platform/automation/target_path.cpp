/*
 * Resolves dotted paths such as `Lamp.Light.color` against the scene and turns script words into
 * typed values. FindRoot settles which leading part names an object; Evaluate then walks the
 * remaining steps, with ParseStep splitting off a list index and Advance moving from object to
 * component to field. EvaluateObject and ResolveMember build on Evaluate, and ParseValue calls
 * back into both evaluators for words that name objects or components. The object list, name index
 * and longest path length are built on first use and not refreshed, so a ScenePaths should not
 * outlive changes to the scene's objects, names or parents.
 */
#include "platform/automation/target_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/automation/shown_text.h"
#include "platform/picture/picture.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// One part of a path after the object: `items[2]` has the name "items" and index 2. An index of -1
// means that none was written.
struct Step {
  std::string name;
  long long index = -1;
};

template <class T>
Result<T> Fail(std::string message) {
  return Result<T>::Fail(std::move(message));
}

Result<Step> ParseStep(std::string_view text) {
  Step step;
  const std::size_t open = text.find('[');
  step.name = std::string(text.substr(0, open));
  if (step.name.empty()) return Fail<Step>("empty name in " + Quoted(text));
  if (open == std::string_view::npos) return Result<Step>::Ok(step);
  // This also rejects a lone trailing '[', so the length computed below cannot wrap around.
  if (text.back() != ']') return Fail<Step>("malformed index in " + Quoted(text));
  const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step.index);
  // The number must fill the brackets completely, which refuses `a[]`, `a[1x]` and `a[1][2]`. A
  // negative one is refused because it would later read as no index at all.
  if (error != std::errc() || end != digits.data() + digits.size() || step.index < 0) {
    return Fail<Step>("malformed index in " + Quoted(text));
  }
  return Result<Step>::Ok(step);
}

// Without an index the value passes through unchanged, so a list can be read whole.
Result<Value> Index(const Value& value, const Step& step) {
  if (step.index < 0) return Result<Value>::Ok(value);
  const ValueList* list = value.as<ValueList>();
  if (!list) return Fail<Value>(Quoted(step.name) + " is not a list");
  // The cast is sound only because negative indexes have returned above.
  if (static_cast<std::size_t>(step.index) >= list->size()) {
    return Fail<Value>(Quoted(step.name) + " has no entry " + std::to_string(step.index) +
                       " (it has " + std::to_string(list->size()) + ")");
  }
  return Result<Value>::Ok((*list)[static_cast<std::size_t>(step.index)]);
}

// One step further into the scene from `current`: an object leads to one of its components, a
// component to one of its fields.
Result<Value> Advance(const Value& current, const Step& step) {
  if (const ObjectRef* ref = current.as<ObjectRef>()) {
    SceneObject* object = ref->get();
    // A reference can be empty or outlive its object, so it is checked at every step and not only
    // at the root.
    if (!object) return Fail<Value>("object is gone before " + Quoted(step.name));
    // Refused rather than ignored, as in `Lamp.Light[0]`, where the index would have no meaning.
    if (step.index >= 0) return Fail<Value>("an object has no index: " + Quoted(step.name));
    Component* component = object->FindComponent(step.name);
    if (!component) {
      return Fail<Value>("unknown component " + Quoted(step.name) + " on object " +
                         Quoted(object->name()));
    }
    return Result<Value>::Ok(Value(ComponentRef<Component>(component)));
  }
  if (const ComponentRef<Component>* ref = current.as<ComponentRef<Component>>()) {
    Component* component = ref->get();
    if (!component) return Fail<Value>("component is gone before " + Quoted(step.name));
    const FieldInfo* field = component->Type().FindField(step.name);
    if (!field) {
      return Fail<Value>("unknown field " + Quoted(step.name) + " of " + component->Type().name());
    }
    // The field's value becomes the next `current`. If it holds an object or a component, the path
    // can go on through it into another part of the scene.
    return Index(field->get(*component), step);
  }
  return Fail<Value>("a " + std::string(ValueTypeName(current.type())) + " value has no member " +
                     Quoted(step.name));
}

bool ParseFloat(std::string_view text, float& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up. from_chars also reads "inf" and "nan", which the last test
  // turns away.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "(1, 2, 3)" or "1 2 3" into from `min_count` to `max_count` floats; commas and spaces part
// them.
bool ParseTuple(std::string_view text, std::size_t min_count, std::size_t max_count,
                std::vector<float>& out) {
  // A lone "(" fails the test for the closing bracket, so the text has at least two characters
  // when both ends are cut off.
  if (!text.empty() && text.front() == '(' && text.back() == ')') {
    text = text.substr(1, text.size() - 2);
  }
  out.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(" ,", at), text.size());
    // Empty pieces between separators are skipped, so "1, 2, 3" and "1 2 3" read alike, and so
    // does "1,,2 3".
    if (end > at) {
      float value;
      // The count is tested before storing, so a fourth number fails a tuple that takes at most
      // three.
      if (out.size() == max_count || !ParseFloat(text.substr(at, end - at), value)) return false;
      out.push_back(value);
    }
    at = end + 1;
  }
  return out.size() >= min_count;
}

// Splits at commas outside brackets: "[(1, 2, 3), (4, 5, 6)]" gives the two entries "(1, 2, 3)"
// and "(4, 5, 6)". Quotes have no effect here, so a string entry with a comma in it is split.
std::vector<std::string> SplitList(const std::string& text) {
  std::string inner = text;
  if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']') {
    inner = inner.substr(1, inner.size() - 2);
  }
  std::vector<std::string> entries;
  int depth = 0;
  std::string current;
  for (char c : inner) {
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      entries.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  // Empty text gives no entries, but once a comma has been seen the last piece counts even when
  // empty: "a," gives "a" and "".
  if (!current.empty() || !entries.empty()) entries.push_back(current);
  for (std::string& entry : entries) {
    const std::size_t first = entry.find_first_not_of(' ');
    const std::size_t last = entry.find_last_not_of(' ');
    // An entry of nothing but spaces becomes empty; it is not dropped.
    entry = first == std::string::npos ? "" : entry.substr(first, last - first + 1);
  }
  return entries;
}

Result<Value> Malformed(const ValueKind& kind, const std::string& text) {
  return Fail<Value>("malformed " + std::string(ValueTypeName(kind.type)) + " value " +
                     Quoted(text));
}

}  // namespace

const std::vector<SceneObject*>& ScenePaths::Objects() {
  // The list is a snapshot taken on first use.
  if (!objects_) objects_ = scene_.Objects();
  return *objects_;
}

// Names need not be unique, so each maps to all its objects, in the order Objects() gives them.
const std::vector<SceneObject*>& ScenePaths::Named(std::string_view name) {
  if (!by_name_) {
    by_name_.emplace();
    for (SceneObject* object : Objects()) (*by_name_)[object->name()].push_back(object);
  }
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::vector<SceneObject*> kNone;
  const auto found = by_name_->find(std::string(name));
  return found == by_name_->end() ? kNone : found->second;
}

// Measures full paths from the topmost parent, with one byte for each slash: "Lamp" under "Room"
// is "Room/Lamp", 4 + 1 + 4 = 9. FindRoot uses the result as its search bound.
std::size_t ScenePaths::LongestPath() {
  if (longest_path_) return *longest_path_;
  std::size_t longest = 0;
  for (const SceneObject* object : Objects()) {
    std::size_t length = object->name().size();
    for (const SceneObject* up = object->parent(); up; up = up->parent()) {
      length += 1 + up->name().size();
    }
    longest = std::max(longest, length);
  }
  longest_path_ = longest;
  return longest;
}

Result<ObjectRef> ScenePaths::ResolveObject(std::string_view name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) {
    SceneObject* object = scene_.FindAny(name);
    if (!object) return Fail<ObjectRef>("unknown object " + Quoted(name));
    return Result<ObjectRef>::Ok(ObjectRef(object));
  }
  const std::string_view top = name.substr(0, slash);
  const std::string_view rest = name.substr(slash + 1);
  // Asking the scene first means that an unknown top name is refused without building the name
  // index.
  if (!scene_.FindAny(top)) return Fail<ObjectRef>("unknown object " + Quoted(name));
  // Several objects may share the top name, and the first may lack the wanted child, so each is
  // tried until one has it.
  for (SceneObject* object : Named(top)) {
    if (SceneObject* found = object->FindChild(rest))
      return Result<ObjectRef>::Ok(ObjectRef(found));
  }
  return Fail<ObjectRef>("unknown object " + Quoted(name));
}

// The shortest dotted prefix that names an object is the object; the steps follow it. Past the
// first try, a prefix longer than any path in the scene ends the search.
Result<ScenePaths::Root> ScenePaths::FindRoot(std::string_view expression) {
  // `end` is the position of the dot after the prefix being tried, or npos once the prefix is the
  // whole expression. Object names may contain dots: for "Crate.2.Body", "Crate" is tried first
  // and, if no such object exists, "Crate.2".
  std::size_t end = 0;
  for (bool first = true;; first = false) {
    end = expression.find('.', first ? 0 : end + 1);
    const std::string_view name = expression.substr(0, end);
    // Prefixes only grow, so none after this one could match either. The first try skips the test
    // because LongestPath walks the whole scene, which the usual path doesn't need. Without the
    // bound, a long word full of dots would cost a lookup for each dot.
    if (!first && name.size() > LongestPath()) break;
    if (auto object = ResolveObject(name)) return Result<Root>::Ok({object.value(), end});
    if (end == std::string_view::npos) break;
  }
  return Fail<Root>("unknown object " + Quoted(expression.substr(0, expression.find('.'))));
}

// Step by step from the root, each read as it is taken, so a bad one ends the work there.
Result<Value> ScenePaths::Evaluate(std::string_view expression) {
  auto root = FindRoot(expression);
  if (!root) return Fail<Value>(root.error());
  Value current(root.value().object);
  // For "Lamp.Light.color" the root ends at 4, so the first step is "Light" between the dots at 4
  // and 10, and the second is "color". A path that is only an object has no dot left and skips the
  // loop.
  for (std::size_t dot = root.value().end; dot != std::string_view::npos;) {
    const std::size_t next = expression.find('.', dot + 1);
    // On the last step `next` is npos; the length is then far too large and substr clips it to the
    // end. A trailing dot yields an empty step, which ParseStep refuses.
    auto step = ParseStep(expression.substr(dot + 1, next - (dot + 1)));
    if (!step) return Fail<Value>(step.error());
    auto advanced = Advance(current, step.value());
    if (!advanced) return advanced;
    current = std::move(advanced.value());
    dot = next;
  }
  return Result<Value>::Ok(std::move(current));
}

// Accepts a path to an object or to a component, whose object is then the answer. A successful
// result refers to a live object, so callers may dereference it.
Result<ObjectRef> ScenePaths::EvaluateObject(std::string_view expression) {
  auto value = Evaluate(expression);
  if (!value) return Fail<ObjectRef>(value.error());
  if (const ObjectRef* object = value.value().as<ObjectRef>()) {
    if (!object->get()) return Fail<ObjectRef>(Quoted(expression) + " holds no object");
    return Result<ObjectRef>::Ok(*object);
  }
  if (const ComponentRef<Component>* component = value.value().as<ComponentRef<Component>>()) {
    if (!component->get()) return Fail<ObjectRef>(Quoted(expression) + " holds no component");
    return Result<ObjectRef>::Ok(ObjectRef(&component->get()->object()));
  }
  // A value of type kNone is treated as an empty reference, which gives a clearer message than "is
  // not an object".
  if (value.value().type() == ValueType::kNone) {
    return Fail<ObjectRef>(Quoted(expression) + " holds no object");
  }
  return Fail<ObjectRef>(Quoted(expression) + " is not an object");
}

Result<MemberPath> ScenePaths::ResolveMember(std::string_view expression) {
  // The last dot splits off the member, and everything before it must lead to a component. The
  // member is not looked up here, since Set wants a field and Call an operation; each searches for
  // its own kind.
  const std::size_t dot = expression.rfind('.');
  if (dot == std::string_view::npos) {
    return Fail<MemberPath>(Quoted(expression) +
                            " names no member (write Object.Component.member)");
  }
  auto owner = Evaluate(expression.substr(0, dot));
  if (!owner) return Fail<MemberPath>(owner.error());
  const ComponentRef<Component>* component = owner.value().as<ComponentRef<Component>>();
  if (!component || !component->get()) {
    return Fail<MemberPath>(Quoted(expression.substr(0, dot)) + " is not a component");
  }
  auto step = ParseStep(expression.substr(dot + 1));
  if (!step) return Fail<MemberPath>(step.error());
  // The index stays -1 when none was written, which Set takes to mean the whole field.
  return Result<MemberPath>::Ok({*component, step.value().name, step.value().index});
}

Result<Value> ScenePaths::ParseValue(const ValueKind& kind, const std::string& text) {
  switch (kind.type) {
    case ValueType::kBool:
      if (text == "true") return Result<Value>::Ok(Value(true));
      if (text == "false") return Result<Value>::Ok(Value(false));
      return Malformed(kind, text);
    case ValueType::kInt: {
      std::int32_t value;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // Stricter than the float case: spaces and a leading plus sign are refused. So is a number
      // outside 32 bits, such as 2147483648.
      if (error != std::errc() || end != text.data() + text.size()) return Malformed(kind, text);
      return Result<Value>::Ok(Value(value));
    }
    case ValueType::kFloat: {
      float value;
      if (!ParseFloat(text, value)) return Malformed(kind, text);
      return Result<Value>::Ok(Value(value));
    }
    case ValueType::kString:
      return Result<Value>::Ok(Value(text));
    case ValueType::kPosition: {
      std::vector<float> v;
      if (!ParseTuple(text, 3, 3, v)) return Malformed(kind, text);
      return Result<Value>::Ok(Value(Vector3(v[0], v[1], v[2])));
    }
    case ValueType::kColor: {
      std::vector<float> v;
      if (!ParseTuple(text, 3, 4, v)) return Malformed(kind, text);
      // Three numbers are enough; the fourth component then defaults to 1.
      return Result<Value>::Ok(Value(Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f)));
    }
    case ValueType::kObject: {
      // The word is tested before any lookup, so an object named "null" cannot be reached this
      // way.
      if (text == "null") return Result<Value>::Ok(Value(ObjectRef()));
      auto object = EvaluateObject(text);
      if (!object) return Fail<Value>(object.error());
      return Result<Value>::Ok(Value(object.value()));
    }
    case ValueType::kComponent: {
      if (text == "null") return Result<Value>::Ok(Value());
      // The result is not checked to be a component. It may be an object, from which SetField
      // picks the first component that the field accepts.
      return Evaluate(text);
    }
    case ValueType::kPicture: {
      if (text == "null") return Result<Value>::Ok(Value(PictureRef()));
      auto picture = LoadPicture(text);
      if (!picture) return Fail<Value>(picture.error());
      return Result<Value>::Ok(Value(PictureRef(picture.value())));
    }
    case ValueType::kList:
      return ParseList(kind, text);
    // These kinds have no written form, so they fall through to the refusal below.
    case ValueType::kTemplate:
    case ValueType::kNone:
      break;
  }
  return Fail<Value>("a " + std::string(ValueTypeName(kind.type)) +
                     " cannot be written from a script");
}

Result<Value> ScenePaths::ParseList(const ValueKind& kind, const std::string& text) {
  ValueList list;
  const ValueKind element{kind.element};
  for (const std::string& entry : SplitList(text)) {
    auto value = ParseValue(element, entry);
    // One bad entry fails the whole list with that entry's own error, so a partial list is never
    // returned.
    if (!value) return value;
    list.push_back(std::move(value.value()));
  }
  return Result<Value>::Ok(Value(std::move(list)));
}

}  // namespace vork
