// Fields and operations by name, and how values print.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "test_scene.h"

namespace vork::test {
namespace {

// Every kind of field the automation may read or write.
class Gadget : public Component {
  VORK_COMPONENT(Gadget)

 public:
  bool flag = false;
  std::int32_t count = 3;
  float speed = 1.5f;
  std::string title = "gadget";
  Vector3 offset{1, 2.5f, -3};
  Color tint{1, 0.5f, 0, 1};
  ObjectRef target;
  ComponentRef<Recorder> probe;
  TemplateRef spawn;
  std::vector<std::int32_t> steps{1, 2};
  std::array<float, 2> pair{0.5f, 2};
  std::vector<ObjectRef> visited;
  // A list held through a shared pointer is read and written by name like a plain list. It starts
  // as an empty list rather than a null pointer, so it prints as "[]".
  std::shared_ptr<std::vector<Vector3>> shared = std::make_shared<std::vector<Vector3>>();

  // These members are left out of Describe and cannot be reached by name. The operations write
  // them so that a test can see which arguments arrived.
  int last_sum = 0;
  std::string last_text;
  SceneObject* last_object = nullptr;

  // The text given here is the lookup key and need not match the C++ name: the operation
  // "Describe" runs Text, while this static function only fills in the type's table.
  static void Describe(TypeBuilder<Gadget>& t) {
    t.Field("flag", &Gadget::flag)
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("title", &Gadget::title)
        .Field("offset", &Gadget::offset)
        .Field("tint", &Gadget::tint)
        .Field("target", &Gadget::target)
        .Field("probe", &Gadget::probe)
        .Field("spawn", &Gadget::spawn)
        .Field("steps", &Gadget::steps)
        .Field("pair", &Gadget::pair)
        .Field("visited", &Gadget::visited)
        .Field("shared", &Gadget::shared)
        .Operation("Add", &Gadget::Add)
        .Operation("Scale", &Gadget::Scale)
        .Operation("Describe", &Gadget::Text)
        .Operation("Aim", &Gadget::Aim)
        .Operation("Pulse", &Gadget::Pulse);
  }
  void Add(std::int32_t a, std::int32_t b) { last_sum = a + b; }
  float Scale(float by) { return speed * by; }
  std::string Text(const std::string& prefix) { return last_text = prefix + title; }
  // Callers by name pass an ObjectRef or an empty value; the empty one arrives here as a null
  // pointer.
  void Aim(SceneObject* object) { last_object = object; }
  // The part before the wait runs as soon as the routine is started, so pulses is 1 at once and
  // becomes 2 one frame later.
  Routine Pulse() {
    pulses = 1;
    co_await NextFrame();
    pulses = 2;
  }
  int pulses = 0;
};

class ReflectionTest : public SceneTest {
 protected:
  // This initializer runs while the fixture is being constructed, before SetUp, so the base class
  // must have a scene ready by the end of its constructor.
  Gadget& gadget_ = scene().CreateObject("Box").AddComponent<Gadget>();

  // A missing field fails the test but yields an empty Value instead of following a null pointer,
  // so the rest of the test can still report.
  Value Get(const char* field) {
    const FieldInfo* info = gadget_.Type().FindField(field);
    EXPECT_NE(info, nullptr) << field;
    return info ? info->get(gadget_) : Value();
  }
  // False means that the field refused the value. A missing field gives false too, but then the
  // expectation above has already failed.
  bool Set(const char* field, const Value& value) {
    const FieldInfo* info = gadget_.Type().FindField(field);
    EXPECT_NE(info, nullptr) << field;
    return info && info->set(gadget_, value);
  }
};

TEST_F(ReflectionTest, TypeNameAndCommonEnabledField) {
  EXPECT_EQ(gadget_.Type().name(), "Gadget");
  EXPECT_EQ(&gadget_.Type(), &Gadget::StaticType());
  // Gadget's Describe does not list "enabled"; it comes with each component type and stands before
  // the type's own fields.
  EXPECT_EQ(gadget_.Type().fields().front().name, "enabled");
  EXPECT_EQ(Recorder::StaticType().FindField("enabled")->kind.type, ValueType::kBool);
  EXPECT_EQ(FormatValue(Get("enabled")), "true");
  EXPECT_TRUE(Set("enabled", false));
  EXPECT_FALSE(gadget_.enabled());
  EXPECT_FALSE(Set("enabled", 1));  // an int is not a bool
  EXPECT_FALSE(gadget_.enabled());
  EXPECT_EQ(gadget_.Type().FindField("nope"), nullptr);
  EXPECT_EQ(gadget_.Type().FindOperation("nope"), nullptr);
}

TEST_F(ReflectionTest, FieldsReadAndWriteByName) {
  SceneObject& other = scene().CreateObject("Other");
  Recorder& probe = other.AddComponent<Recorder>("P");
  // A template may have a null builder; its name is what the printed value shows.
  TemplateRef crate = Template::Make("Crate", nullptr);
  struct Case {
    const char* field;
    ValueType kind;
    Value value;
    std::string printed_before, printed_after;
  };
  // The rows share one gadget and printed_before is the member's initial value, so a field can
  // have just one row here. In the "pair" row the int 1 is stored as a float, and the "probe" row
  // passes a reference to the base type that fits because it points to a Recorder.
  const Case cases[] = {
      {"flag", ValueType::kBool, true, "false", "true"},
      {"count", ValueType::kInt, 42, "3", "42"},
      {"speed", ValueType::kFloat, 0.25f, "1.5", "0.25"},
      {"title", ValueType::kString, std::string("lamp"), "gadget", "lamp"},
      {"offset", ValueType::kPosition, Vector3{0, -1, 0.5f}, "(1, 2.5, -3)", "(0, -1, 0.5)"},
      {"tint", ValueType::kColor, Color{0, 0, 1, 0.5f}, "(1, 0.5, 0, 1)", "(0, 0, 1, 0.5)"},
      {"target", ValueType::kObject, ObjectRef(&other), "null", "Other"},
      {"probe", ValueType::kComponent, ComponentRef<Component>(&probe), "null", "Other"},
      {"spawn", ValueType::kTemplate, crate, "null", "Crate"},
      {"steps", ValueType::kList, ValueList{7, 8, 9}, "[1, 2]", "[7, 8, 9]"},
      {"pair", ValueType::kList, ValueList{1, 2.5f}, "[0.5, 2]", "[1, 2.5]"},
      {"visited", ValueType::kList, ValueList{ObjectRef(&other), ObjectRef()}, "[]",
       "[Other, null]"},
      {"shared", ValueType::kList, ValueList{Vector3{1, 1, 1}}, "[]", "[(1, 1, 1)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(gadget_.Type().FindField(c.field)->kind.type, c.kind);
    EXPECT_EQ(FormatValue(Get(c.field)), c.printed_before);
    EXPECT_TRUE(Set(c.field, c.value));
    EXPECT_EQ(FormatValue(Get(c.field)), c.printed_after);
  }
  // A component prints as the name of its object, so "Other" alone does not prove that the right
  // component was stored. The pointers do.
  EXPECT_EQ(gadget_.probe.get(), &probe);
  EXPECT_EQ(gadget_.target.get(), &other);
  EXPECT_EQ(gadget_.Type().FindField("steps")->kind.element, ValueType::kInt);
  // The array reports its length of 2, which is the reason a list of three values is refused for
  // it in the next test.
  EXPECT_EQ(gadget_.Type().FindField("pair")->kind.fixed_size, 2);
}

TEST_F(ReflectionTest, WrongKindsAreRefusedWithoutChangingTheField) {
  SceneObject& other = scene().CreateObject("Other");
  other.AddComponent<Recorder>("P");
  struct Case {
    const char* field;
    Value value;
  };
  // Conversion goes one way: an int may stand for a float, but 2.5 is not cut down to fit "count".
  // Color and Vector3 do not replace each other, and one wrong element or a wrong length refuses
  // the whole list.
  const Case cases[] = {
      {"flag", 1},
      {"count", 2.5f},
      {"speed", std::string("fast")},
      {"title", 5},
      {"offset", Color{1, 1, 1, 1}},
      {"tint", Vector3{1, 1, 1}},
      {"target", 3},
      {"probe", ComponentRef<Component>(&gadget_)},  // a Gadget is not a Recorder
      {"spawn", ObjectRef(&other)},
      {"steps", ValueList{1, std::string("x")}},
      {"steps", 4},
      {"pair", ValueList{1, 2, 3}},
      {"visited", ValueList{3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The printed text is taken afresh for each row, so a row does not depend on what the rows
    // before it did.
    const std::string before = FormatValue(Get(c.field));
    EXPECT_FALSE(Set(c.field, c.value));
    EXPECT_EQ(FormatValue(Get(c.field)), before);
  }
  // An int stands for a float.
  EXPECT_TRUE(Set("speed", 4));
  EXPECT_EQ(gadget_.speed, 4.0f);
  // An empty value clears a reference.
  gadget_.probe = other.GetComponent<Recorder>();
  // The reference has to be set beforehand, or finding it null after the write would prove
  // nothing.
  ASSERT_NE(gadget_.probe.get(), nullptr);
  EXPECT_TRUE(Set("probe", Value()));
  EXPECT_EQ(gadget_.probe.get(), nullptr);
}

TEST_F(ReflectionTest, OperationsByName) {
  SceneObject& other = scene().CreateObject("Other");
  const OperationInfo* add = gadget_.Type().FindOperation("Add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->parameters.size(), 2u);
  const Value two_ints[] = {Value(2), Value(5)};
  // Accepts checks the number and kinds of arguments before invoke is given them; the assertion
  // ends the test if it says no.
  ASSERT_TRUE(add->Accepts(two_ints));
  // A function without a result gives an empty value, whose type is kNone.
  EXPECT_EQ(add->invoke(gadget_, two_ints).type(), ValueType::kNone);
  EXPECT_EQ(gadget_.last_sum, 7);

  struct Refused {
    const char* operation;
    std::vector<Value> arguments;
  };
  // The rows cover too few arguments, too many, and the right number with a wrong kind. As with
  // fields, a float does not pass for an int.
  for (const Refused& r : std::vector<Refused>{{"Add", {Value(1)}},
                                               {"Add", {Value(1), Value(2.5f)}},
                                               {"Add", {Value(1), Value(2), Value(3)}},
                                               {"Scale", {Value(std::string("x"))}},
                                               {"Aim", {Value(4)}},
                                               {"Describe", {}}}) {
    SCOPED_TRACE(r.operation);
    EXPECT_FALSE(gadget_.Type().FindOperation(r.operation)->Accepts(r.arguments));
  }

  const OperationInfo* scale = gadget_.Type().FindOperation("Scale");
  const Value int_for_float[] = {Value(2)};
  ASSERT_TRUE(scale->Accepts(int_for_float));
  // speed is 1.5, so scaling by 2 gives 3.0, and a whole float prints without a decimal point.
  EXPECT_EQ(FormatValue(scale->invoke(gadget_, int_for_float)), "3");

  const OperationInfo* text = gadget_.Type().FindOperation("Describe");
  const Value prefix[] = {Value(std::string("a "))};
  EXPECT_EQ(FormatValue(text->invoke(gadget_, prefix)), "a gadget");

  const OperationInfo* aim = gadget_.Type().FindOperation("Aim");
  const Value object[] = {Value(ObjectRef(&other))};
  aim->invoke(gadget_, object);
  EXPECT_EQ(gadget_.last_object, &other);
  // An empty value is accepted for an object parameter. last_object still points to Other from the
  // call before, so finding null shows that this call arrived.
  const Value none[] = {Value()};
  ASSERT_TRUE(aim->Accepts(none));
  aim->invoke(gadget_, none);
  EXPECT_EQ(gadget_.last_object, nullptr);

  // An operation that returns a routine starts it on the component.
  const OperationInfo* pulse = gadget_.Type().FindOperation("Pulse");
  pulse->invoke(gadget_, {});
  // No frame has run yet: invoke itself carried the routine up to its first wait and left it live
  // in the scheduler.
  EXPECT_EQ(gadget_.pulses, 1);
  EXPECT_EQ(scene().scheduler().live_routines(), 1u);
  Step(1);
  EXPECT_EQ(gadget_.pulses, 2);

  // Operations work on a disabled component.
  gadget_.SetEnabled(false);
  add->invoke(gadget_, two_ints);
  EXPECT_EQ(gadget_.last_sum, 7);
}

// A component whose state sits behind accessors: a checked setter, queries, calls with
// defaults and names taken as views.
class Dial : public Component {
  VORK_COMPONENT(Dial)

 public:
  // A property pairs a getter with a setter, and its kind follows from what the getter returns.
  // Turn is wrapped in a lambda because a pointer to a member function does not carry default
  // arguments; the lambda calls it with one argument and so takes times = 2.
  static void Describe(TypeBuilder<Dial>& t) {
    t.Property("level", &Dial::level, &Dial::SetLevel)
        .Property("mark", &Dial::mark, &Dial::SetMark)
        .Operation("IsAbove", &Dial::IsAbove)
        .Operation("Turn", [](Dial& dial, std::int32_t by) { dial.Turn(by); })
        .Operation("Label", &Dial::Label)
        .Operation("Named", &Dial::Named);
  }
  std::int32_t level() const { return level_; }
  /// [Limit: >= 0]; anything else is logged and refused.
  void SetLevel(std::int32_t level) {
    // Counted before the range check, so a refused value counts as well. A test can thus tell a
    // setter that refused from one that was never called.
    ++level_writes;
    if (level < 0) {
      LogError("Dial: level must be >= 0");
      return;
    }
    level_ = level;
  }
  const Vector3& mark() const { return mark_; }
  bool SetMark(const Vector3& mark) {
    mark_ = mark;
    return true;
  }
  bool IsAbove(std::int32_t threshold) const { return level_ > threshold; }
  // With the default, Turn(2) on level 3 gives 3 + 2 * 2 = 7.
  void Turn(std::int32_t by, std::int32_t times = 2) { level_ += by * times; }
  // The view may be returned because both texts are string literals, which live as long as the
  // program.
  std::string_view Label() const { return level_ > 5 ? "high" : "low"; }
  bool Named(std::string_view name) const { return name == object().name(); }

  int level_writes = 0;

 private:
  std::int32_t level_ = 3;
  Vector3 mark_;
};

class PropertyTest : public SceneTest {
 protected:
  Dial& dial_ = scene().CreateObject("Knob").AddComponent<Dial>();

  // The result of the lookup is dereferenced at once, so the name has to be one that Describe
  // registers.
  const FieldInfo& Field(const char* name) { return *dial_.Type().FindField(name); }
  // Looks up the operation, checks the arguments and runs it on dial_. An unknown name fails the
  // test and gives an empty Value.
  Value Call(const char* operation, ValueList arguments = {}) {
    const OperationInfo* info = dial_.Type().FindOperation(operation);
    EXPECT_NE(info, nullptr) << operation;
    EXPECT_TRUE(info && info->Accepts(arguments)) << operation;
    return info ? info->invoke(dial_, arguments) : Value();
  }
};

TEST_F(PropertyTest, WritesByNameGoThroughTheSetter) {
  const FieldInfo& level = Field("level");
  EXPECT_EQ(level.kind.type, ValueType::kInt);
  EXPECT_EQ(FormatValue(level.get(dial_)), "3");

  // The result of set tells whether the kind matched, not whether the setter took the value:
  // SetLevel returns nothing, so writing -1 below also gives true while the level stays 7.
  EXPECT_TRUE(level.set(dial_, 7));
  EXPECT_EQ(dial_.level(), 7);
  EXPECT_EQ(dial_.level_writes, 1);

  // Of the right kind but refused by the setter: logged there, and the value stays.
  EXPECT_TRUE(level.set(dial_, -1));
  EXPECT_EQ(dial_.level_writes, 2);
  EXPECT_EQ(FormatValue(level.get(dial_)), "7");
  EXPECT_EQ(ErrorLogLines().size(), 1u);

  // The wrong kind never reaches the setter; the value it holds reaches it neither.
  EXPECT_FALSE(level.set(dial_, std::string("loud")));
  EXPECT_FALSE(level.set(dial_, 7.5f));
  EXPECT_TRUE(level.set(dial_, 7));
  // Still 2. The text and the float stop at the kind check, and writing 7 over 7 is skipped; had
  // it gone through, the count would be 3.
  EXPECT_EQ(dial_.level_writes, 2);
  EXPECT_EQ(dial_.level(), 7);

  // A getter returning a reference and a setter with a result are a property too.
  const FieldInfo& mark = Field("mark");
  EXPECT_EQ(mark.kind.type, ValueType::kPosition);
  EXPECT_TRUE(mark.set(dial_, Vector3{1, 2, 3}));
  EXPECT_EQ(FormatValue(mark.get(dial_)), "(1, 2, 3)");
}

TEST_F(PropertyTest, QueriesDefaultsAndViewsOfTextAreOperations) {
  // The level is 3 and the comparison is strict, so it is above 2 but not above 3.
  EXPECT_EQ(FormatValue(Call("IsAbove", {2})), "true");
  EXPECT_EQ(FormatValue(Call("IsAbove", {3})), "false");
  EXPECT_EQ(FormatValue(Call("Label")), "low");

  // The by-name form leaves `times` at its default.
  EXPECT_EQ(dial_.Type().FindOperation("Turn")->parameters.size(), 1u);
  EXPECT_EQ(Call("Turn", {2}).type(), ValueType::kNone);
  // 3 + 2 * 2 = 7 lies above the limit of 5 in Label, so the text changes to "high". A factor of 1
  // would give 5 and leave it at "low".
  EXPECT_EQ(dial_.level(), 7);
  EXPECT_EQ(FormatValue(Call("Label")), "high");

  const OperationInfo& named = *dial_.Type().FindOperation("Named");
  ASSERT_EQ(named.parameters.size(), 1u);
  // A parameter taken as a view has the same kind as one taken as a string, so callers pass an
  // ordinary string value.
  EXPECT_EQ(named.parameters[0].type, ValueType::kString);
  EXPECT_EQ(FormatValue(Call("Named", {std::string("Knob")})), "true");
  EXPECT_EQ(FormatValue(Call("Named", {std::string("Knot")})), "false");
  EXPECT_FALSE(named.Accepts(ValueList{3}));
}

TEST(FormatValueTest, EveryKind) {
  Engine engine;
  // This test does without the fixture, so it registers scene 0 itself before loading it; the
  // objects below are made in that scene.
  engine.scenes().Register(0, "Test", [](Scene&) {});
  engine.scenes().LoadNow(0);
  SceneObject& door = engine.scene().CreateObject("Door");
  Recorder& probe = door.AddComponent<Recorder>();
  // The reference is taken while the object lives and the object is destroyed afterwards. It must
  // then print as "null", just like a reference that was never set.
  ObjectRef gone = &engine.scene().CreateObject("Gone");
  engine.scene().DestroyNow(*gone);

  struct Case {
    Value value;
    const char* printed;
  };
  // Floats print without an exponent and with just enough digits to read back as the same float:
  // 0.1f gives "0.1" although the stored value is slightly larger. A list prints its elements by
  // the same rules, including lists inside it.
  const Case cases[] = {
      {Value(), "null"},
      {true, "true"},
      {false, "false"},
      {-12, "-12"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {3.0f, "3"},
      {3.5f, "3.5"},
      {0.1f, "0.1"},
      {-0.25f, "-0.25"},
      {1e-7f, "0.0000001"},
      {1e20f, "100000002004087734272"},  // as std::to_chars: exact beats rounded at equal length
      {16777216.0f, "16777216"},
      {std::string("hello, world"), "hello, world"},
      {Vector3{1, 2.5f, -3}, "(1, 2.5, -3)"},
      {Color{1, 0.5f, 0, 0.25f}, "(1, 0.5, 0, 0.25)"},
      {ObjectRef(&door), "Door"},
      {ObjectRef(), "null"},
      {gone, "null"},
      {ComponentRef<Component>(&probe), "Door"},
      {ComponentRef<Component>(), "null"},
      {TemplateRef(Template::Make("Crate", nullptr)), "Crate"},
      {TemplateRef(), "null"},
      {PictureRef(), "null"},
      {ValueList{}, "[]"},
      {ValueList{std::string("a"), std::string("b")}, "[a, b]"},
      {ValueList{1, 0.5f, ValueList{true}, ObjectRef()}, "[1, 0.5, [true], null]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatValue(c.value), c.printed);
  }
}

}  // namespace
}  // namespace vork::test
