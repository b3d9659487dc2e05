/*
 * Converts the save's map of values to sealed text and back. On the way out ValueToJson puts each
 * value under a tag naming its type; on the way in valueFromJson picks the branch by that tag and
 * checks the shape strictly. A single bad element rejects the whole value instead of giving a
 * shortened list. Transforms share one record form, whether alone or in a list.
 */
#include "platform/storage/save_format.h"

#include "platform/storage/detail/sealed_json.h"

namespace qv {

namespace {

// Tags of the value types in the file.
constexpr const char* kInt = "int";
constexpr const char* kInts = "ints";
constexpr const char* kBools = "bools";
constexpr const char* kTransform = "transform";
constexpr const char* kTransforms = "transforms";

Json vec3ToJson(Vec3 v) {
  return Json::array({floatToJson(v.x), floatToJson(v.y), floatToJson(v.z)});
}

// The arrays carry no component names: position and scale are x, y, z and rotation is x, y, z, w.
// recordFromJson relies on the same order.
Json recordToJson(const TransformRecord& r) {
  const Quat& q = r.localRotation;
  Json j = Json::object();
  j["position"] = vec3ToJson(r.localPosition);
  j["rotation"] =
      Json::array({floatToJson(q.x), floatToJson(q.y), floatToJson(q.z), floatToJson(q.w)});
  j["scale"] = vec3ToJson(r.localScale);
  return j;
}

// One overload for each alternative of SaveValue. A new alternative needs an overload here and a
// branch in valueFromJson.
struct ValueToJson {
  Json operator()(std::int32_t i) const { return tagged(kInt, i); }
  Json operator()(const std::vector<std::int32_t>& list) const {
    Json a = Json::array();
    for (std::int32_t i : list)
      a.push_back(i);
    return tagged(kInts, std::move(a));
  }
  Json operator()(const std::vector<bool>& list) const {
    Json a = Json::array();
    // Elements of vector<bool> are proxies; naming the type bool gives a plain boolean to store.
    for (bool b : list)
      a.push_back(b);
    return tagged(kBools, std::move(a));
  }
  Json operator()(const TransformRecord& r) const { return tagged(kTransform, recordToJson(r)); }
  Json operator()(const std::vector<TransformRecord>& list) const {
    Json a = Json::array();
    for (const auto& r : list)
      a.push_back(recordToJson(r));
    return tagged(kTransforms, std::move(a));
  }
};

// The count must match exactly. On failure `out` may be partly filled, so the caller must drop it.
bool readFloats(const Json& j, float* out, std::size_t count) {
  if (!j.is_array() || j.size() != count)
    return false;
  for (std::size_t i = 0; i < count; ++i) {
    auto f = floatFromJson(j[i]);
    if (!f)
      return false;
    out[i] = *f;
  }
  return true;
}

std::optional<TransformRecord> recordFromJson(const Json& j) {
  // Three members, with the three names found below, leaves no room for an extra or missing one.
  if (!j.is_object() || j.size() != 3)
    return std::nullopt;
  auto p = j.find("position"), r = j.find("rotation"), s = j.find("scale");
  if (p == j.end() || r == j.end() || s == j.end())
    return std::nullopt;
  TransformRecord rec;
  float pos[3], rot[4], scl[3];
  if (!readFloats(*p, pos, 3) || !readFloats(*r, rot, 4) || !readFloats(*s, scl, 3))
    return std::nullopt;
  rec.localPosition = {pos[0], pos[1], pos[2]};
  rec.localRotation = {rot[0], rot[1], rot[2], rot[3]};
  rec.localScale = {scl[0], scl[1], scl[2]};
  return rec;
}

std::optional<SaveValue> valueFromJson(const Json& j) {
  // The single member's key is the tag; an unknown tag falls through to nullopt.
  if (!j.is_object() || j.size() != 1)
    return std::nullopt;
  const std::string& tag = j.begin().key();
  const Json& v = j.begin().value();
  if (tag == kInt)
    return int32FromJson(v);
  if (tag == kInts) {
    if (!v.is_array())
      return std::nullopt;
    std::vector<std::int32_t> list;
    list.reserve(v.size());
    // An empty array gives an empty list, which is a valid value and not a failure.
    for (const auto& e : v) {
      auto i = int32FromJson(e);
      if (!i)
        return std::nullopt;
      list.push_back(*i);
    }
    return list;
  }
  if (tag == kBools) {
    if (!v.is_array())
      return std::nullopt;
    std::vector<bool> list;
    list.reserve(v.size());
    for (const auto& e : v) {
      // Numbers are not accepted as booleans: a 1 here rejects the list.
      if (!e.is_boolean())
        return std::nullopt;
      list.push_back(e.get<bool>());
    }
    return list;
  }
  if (tag == kTransform) {
    auto r = recordFromJson(v);
    if (!r)
      return std::nullopt;
    return *r;
  }
  if (tag == kTransforms) {
    if (!v.is_array())
      return std::nullopt;
    std::vector<TransformRecord> list;
    list.reserve(v.size());
    for (const auto& e : v) {
      auto r = recordFromJson(e);
      if (!r)
        return std::nullopt;
      list.push_back(*r);
    }
    return list;
  }
  return std::nullopt;
}

}  // namespace

std::string encodeSave(const SaveValues& values) {
  return sealValues(kSaveFormat, values, ValueToJson{});
}

DecodedSave decodeSave(std::string_view text) {
  DecodedSave decoded;
  // unsealValues fills the error while giving back the values, so one call sets both fields.
  decoded.values = unsealValues<SaveValues>(kSaveFormat, text, valueFromJson, decoded.error);
  return decoded;
}

}  // namespace qv
