// Named layers and an object's layer.

#include "platform/scene/layers.h"

#include <gtest/gtest.h>

#include "test_scene.h"

namespace vork::test {
namespace {

TEST(LayersTest, BuiltInNamesAndMasks) {
  EXPECT_EQ(LayerName(kDefaultLayer), "Default");
  EXPECT_EQ(LayerName(kIgnoreRaycastLayer), "Ignore Raycast");
  EXPECT_EQ(LayerFromName("Ignore Raycast"), 2);
  EXPECT_EQ(LayerFromName("Nope"), -1);
  EXPECT_EQ(LayerFromName(""), -1);  // unnamed layers are not found by the empty name
  EXPECT_EQ(LayerName(-1), "");
  EXPECT_EQ(LayerName(32), "");
  // An unknown name adds no bit. "Nope" looks up as -1, which must not reach the shift, so the
  // mask is 1 + 16 = 17.
  EXPECT_EQ(LayerMask({"Default", "Water", "Nope"}), (1u << 0) | (1u << 4));
  EXPECT_EQ(kDefaultRaycastLayers & (1u << kIgnoreRaycastLayer), 0u);
  // Together with the check before it, this fixes the mask exactly: bit 2 clear and the other 31
  // bits set, 0xFFFFFFFB.
  EXPECT_EQ(kDefaultRaycastLayers | (1u << kIgnoreRaycastLayer), ~0u);
}

TEST(LayersTest, NamingALayer) {
  SetLayerName(30, "CoreTestLayer");
  EXPECT_EQ(LayerFromName("CoreTestLayer"), 30);
  EXPECT_EQ(LayerMask({"CoreTestLayer"}), 1u << 30);
  // An empty name takes the old one away again, so the name does not linger for tests that run
  // later.
  SetLayerName(30, "");
  EXPECT_EQ(LayerFromName("CoreTestLayer"), -1);
  SetLayerName(40, "Ignored");  // out of range: nothing happens
  EXPECT_EQ(LayerFromName("Ignored"), -1);
}

class ObjectLayerTest : public SceneTest {};

TEST_F(ObjectLayerTest, LayersOutsideTheRangeAreRefusedWithALogLine) {
  SceneObject& object = scene().CreateObject("Crate");
  EXPECT_EQ(object.layer(), kDefaultLayer);
  object.SetLayer(31);
  EXPECT_EQ(object.layer(), 31);
  // -1 and 32 sit just outside the range 0 to 31. Each refused call keeps layer 31 and logs one
  // line.
  for (int bad : {-1, 32, 1000}) object.SetLayer(bad);
  EXPECT_EQ(object.layer(), 31);
  EXPECT_EQ(ErrorLogLines().size(), 3u);
  EXPECT_EQ(object.tag(), "Untagged");
  object.SetTag("Enemy");
  EXPECT_TRUE(object.CompareTag("Enemy"));
}

}  // namespace
}  // namespace vork::test
