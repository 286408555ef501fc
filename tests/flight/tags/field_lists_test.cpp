// The field lists of the drive, surface and pivot settings: every listed field
// is a field of its component's scene-file type, and every tagged entry is
// read from a node name under each of its keys.
#include "flight/aircraft_rig.h"

#include "flight/drives/GDrive.h"
#include "flight/pivots/GPivot.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/surfaces/GSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

template <typename F>
constexpr bool kTaggable = std::is_same_v<F, float> || std::is_same_v<F, int> || std::is_same_v<F, bool> ||
                           std::is_same_v<F, std::string> || std::is_same_v<F, Vec3>;

/// A value of the field's type other than `current`.
template <typename F>
F otherThan(const F& current) {
  if constexpr (std::is_same_v<F, bool>) return !current;
  else if constexpr (std::is_same_v<F, std::string>) return current + "x";
  else if constexpr (std::is_same_v<F, Vec3>) return current + Vec3(1.5f, 2.5f, 3.5f);
  else if constexpr (std::is_enum_v<F>) return static_cast<F>(static_cast<int>(current) + 1);
  else return current + static_cast<F>(2);
}

/// Every listed field through its scene-file field: written from JSON, read back
/// as the same JSON, and the type has no field the list does not hold.
template <typename Settings, typename C>
void expectEveryListedFieldIsASceneField(const char* typeName, C& component) {
  SCOPED_TRACE(typeName);
  const ComponentType* type = TypeRegistry::instance().find(typeName);
  ASSERT_NE(type, nullptr);
  std::size_t listed = 0;
  Settings::fields([&](std::string_view name, auto member, const TagKey&) {
    ++listed;
    using F = std::remove_cvref_t<decltype(component.*member)>;
    const FieldInfo* field = type->findField(name);
    ASSERT_NE(field, nullptr) << name;
    const F value = otherThan(component.*member);
    FieldContext context;
    context.node = component.node();
    EXPECT_EQ(field->set(component, FieldCodec<F>::toJson(value), context), "") << name;
    EXPECT_TRUE(component.*member == value) << name;
    EXPECT_EQ(field->get(component), FieldCodec<F>::toJson(value)) << name;
  });
  EXPECT_EQ(type->allFields().size(), listed);
}

TEST(FieldLists, EveryListedFieldIsASceneFileFieldOfItsComponent) {
  Engine engine;
  Node* n = engine.createNode("Parts");
  expectEveryListedFieldIsASceneField<GDriveSettings>("GDrive", *n->addComponent<GDrive>());
  expectEveryListedFieldIsASceneField<GSurfaceSettings>("GSurface", *n->addComponent<GSurface>());
  expectEveryListedFieldIsASceneField<GPivotSettings>("GPivot", *n->addComponent<GPivot>());
}

/// One key of one tagged entry: the tags that set it alone, and the value they give.
template <typename Settings>
struct KeyCase {
  std::string what;
  std::string tags;  ///< "key:value_" …, to follow a flag
  std::function<bool(const Settings&)> holds;
};

/// For each tagged entry, one case per key (its shortcuts and its own key).
template <typename Settings>
std::vector<KeyCase<Settings>> keyCases() {
  std::vector<KeyCase<Settings>> cases;
  const Settings defaults{};
  Settings::fields([&](std::string_view name, auto member, const TagKey& tag) {
    using F = std::remove_cvref_t<decltype(defaults.*member)>;
    if constexpr (!kTaggable<F>) {
      EXPECT_EQ(tag.read, TagKey::Read::none) << name << ": no tag reads a field of this type";
    } else {
      if (tag.read == TagKey::Read::none) return;
      std::vector<std::string> keys;
      for (std::string_view s : tag.shortcuts)
        if (!s.empty()) keys.emplace_back(s);
      keys.emplace_back(tag.key.empty() ? name : tag.key);
      for (const std::string& key : keys) {
        KeyCase<Settings> c;
        c.what = std::string(name) + " by " + key;
        F expected{};
        if constexpr (std::is_same_v<F, float>) {
          c.tags = key + ":7.25_";
          expected = 7.25f;
        } else if constexpr (std::is_same_v<F, int>) {
          c.tags = key + ":6.6_";
          expected = tag.read == TagKey::Read::floored ? 6 : 7;
        } else if constexpr (std::is_same_v<F, bool>) {
          expected = !(defaults.*member);
          c.tags = key + (expected ? ":true_" : ":false_");
        } else if constexpr (std::is_same_v<F, std::string>) {
          c.tags = key + ":cube_";
          expected = "cube";
        } else {
          c.tags = key + ".x:1.5_" + key + "Y:2.5_" + key + ".z:3.5_";
          expected = Vec3(1.5f, 2.5f, 3.5f);
        }
        EXPECT_FALSE(defaults.*member == expected) << c.what << ": the sample is the default";
        c.holds = [member, expected](const Settings& s) { return s.*member == expected; };
        cases.push_back(std::move(c));
      }
    }
  });
  return cases;
}

TEST(FieldLists, EveryDriveKeyIsReadFromANodeName) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  const auto cases = keyCases<GDriveSettings>();
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    LabeledSurfaceDriveDesc d;
    rig.aircraft->ReadLabeledDriveTags(d, "Prop_engine_" + c.tags);
    EXPECT_TRUE(c.holds(d)) << c.what;
  }
}

/// Surfaces and pivots are read by discovery: one node per case, in order.
TEST(FieldLists, EverySurfaceAndPivotKeyIsReadByDiscovery) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  const auto surfaceCases = keyCases<GSurfaceSettings>();
  const auto pivotCases = keyCases<GPivotSettings>();
  ASSERT_FALSE(surfaceCases.empty());
  ASSERT_FALSE(pivotCases.empty());
  for (std::size_t i = 0; i < surfaceCases.size(); ++i)
    child(rig.root, "s" + std::to_string(i) + "_surface_" + surfaceCases[i].tags);
  for (std::size_t i = 0; i < pivotCases.size(); ++i)
    child(rig.root, "p" + std::to_string(i) + "_pivot_" + pivotCases[i].tags);
  rig.setUp();
  const GAircraft& a = *rig.aircraft;
  ASSERT_EQ(a.labeled_surfaces_count, static_cast<int>(surfaceCases.size()));
  ASSERT_EQ(a.labeled_surfacepivots_count, static_cast<int>(pivotCases.size()));
  for (std::size_t i = 0; i < surfaceCases.size(); ++i)
    EXPECT_TRUE(surfaceCases[i].holds(*a.labeled_surfaces[i])) << surfaceCases[i].what;
  for (std::size_t i = 0; i < pivotCases.size(); ++i)
    EXPECT_TRUE(pivotCases[i].holds(*a.labeled_surfacepivots[i])) << pivotCases[i].what;
}

}  // namespace
}  // namespace wh
