/*
 * Turns the text of a project file into ProjectSettings, or into a list of content errors.
 * parseProjectSettings parses the JSON, then lets a ProjectReader go through the root's members
 * and hand each known key to the code that validates it. A fault is recorded and reading goes on,
 * so one pass can report several. The values gather in a fresh ProjectSettings that starts from
 * the defaults, and it replaces the caller's only if no error was added.
 */
#include "platform/scene/project_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/json_value.h"

namespace qv {

// These names hold only while the file has no "layers" key; a list given there replaces them all.
ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  layers[LayerMask::kIgnoreRaycast] = "IgnoreRaycast";
}

// Unnamed slots hold empty strings, so an empty name would match the first of them; it is turned
// away before the search.
int ProjectSettings::layerIndex(std::string_view name) const {
  if (name.empty())
    return -1;
  for (int i = 0; i < int(layers.size()); ++i) {
    if (layers[i] == name)
      return i;
  }
  return -1;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

namespace {

// Keeps references to the file name and the error list, so both must outlive it. Its methods
// return no overall verdict: success is judged by whether the error list grew.
class ProjectReader {
 public:
  ProjectReader(const std::string& file, ContentErrors& errors) : file_(file), errors_(errors) {}

  void fail(const JsonValue& at, std::string field, std::string message) {
    errors_.push_back({file_, "", std::move(field), at.line, std::move(message)});
  }

  // Finite as a float: 1e300 is a finite double and an infinite float.
  bool number(const JsonValue& v, const std::string& field, float& out) {
    // The conversion comes before the type check, but its result reaches `out` only once both
    // tests pass; on a fault `out` is unchanged.
    float f = float(v.number);
    if (!v.isNumber() || !std::isfinite(f)) {
      fail(v, field, std::string("expected a number, found ") + v.describe());
      return false;
    }
    out = f;
    return true;
  }

  void layers(const JsonValue& v, ProjectSettings& out) {
    if (!v.isArray() || v.items.size() > out.layers.size()) {
      fail(v, "layers", "expected a list of at most 32 layer names");
      return;
    }
    // Position is the layer number, so an empty string leaves a layer unnamed: ["Default", "",
    // "IgnoreRaycast"] names layers 0 and 2. Clearing first also keeps the default names from
    // counting as duplicates.
    out.layers = {};
    for (std::size_t i = 0; i < v.items.size(); ++i) {
      const JsonValue& name = v.items[i];
      if (!name.isString()) {
        fail(name, "layers", std::string("expected a layer name, found ") + name.describe());
        continue;
      }
      if (!name.string.empty() && out.layerIndex(name.string) >= 0)
        fail(name, "layers", "the layer \"" + name.string + "\" appears twice");
      out.layers[i] = name.string;
    }
    if (out.layers[LayerMask::kIgnoreRaycast] != "IgnoreRaycast")
      fail(v, "layers", "layer 2 must be \"IgnoreRaycast\": ray casts skip it by default");
  }

  void tags(const JsonValue& v, ProjectSettings& out) {
    if (!v.isArray()) {
      fail(v, "tags", std::string("expected a list of tags, found ") + v.describe());
      return;
    }
    // The defaults are dropped too, so a file that lists tags has to include the required ones
    // itself; otherwise the loop at the end reports them.
    out.tags.clear();
    for (const JsonValue& t : v.items) {
      if (!t.isString() || t.string.empty()) {
        fail(t, "tags", "expected a tag name");
      } else if (out.hasTag(t.string)) {
        fail(t, "tags", "the tag \"" + t.string + "\" appears twice");
      } else {
        out.tags.push_back(t.string);
      }
    }
    for (const char* required : {"Untagged", "MainCamera"}) {
      if (!out.hasTag(required))
        fail(v, "tags", std::string("the tag \"") + required + "\" is missing");
    }
  }

  void navAgent(const JsonValue& v, NavAgentSettings& out) {
    if (!v.isObject()) {
      fail(v, "navAgent", std::string("expected an object, found ") + v.describe());
      return;
    }
    // The line to blame when step and height disagree: that of the height if the file gives one,
    // else that of the whole object.
    const JsonValue* heightAt = &v;
    for (const auto& [key, value] : v.members) {
      std::string field = "navAgent." + key;
      if (key == "radius")
        ranged(value, field, out.radius, kNavAgentMinRadius, kNavAgentMaxRadius, "m");
      else if (key == "height")
        ranged(value, field, out.height, kNavAgentMinHeight, kNavAgentMaxHeight, "m"),
            heightAt = &value;
      else if (key == "stepHeight")
        ranged(value, field, out.stepHeight, 0, kNavAgentMaxHeight, "m");
      else if (key == "maxSlope")
        ranged(value, field, out.maxSlope, 0, 90, "degrees");
      else if (key == "crowdCapacity")
        count(value, field, out.crowdCapacity, 1, kNavMaxCrowdCapacity);
      else if (key == "nearRadius")
        ranged(value, field, out.nearRadius, 0, 100000, "m");
      else if (key == "farInterval")
        count(value, field, out.farInterval, 1, 60);
      else
        fail(value, field, "unknown setting");
    }
    // Compared after the loop because the keys may come in any order and either may be left at its
    // default. A file with only a height of 0.3 fails here, as the default step of 0.4 is higher.
    if (out.stepHeight > out.height) {
      fail(*heightAt, "navAgent.stepHeight", "an agent cannot step higher than it is tall");
      out.stepHeight = std::min(out.stepHeight, out.height);
    }
  }

  // A number in [lo, hi]; out of it is a fault and the default stays.
  void ranged(const JsonValue& v, const std::string& field, float& out, float lo, float hi,
              const char* unit) {
    // Read into a local first, so a finite number outside the limits does not touch `out`. A
    // radius of 7 gives "7 m is outside 0.05 to 5 m".
    float f = 0;
    if (!number(v, field, f))
      return;
    if (f >= lo && f <= hi) {
      out = f;
      return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%g %s is outside %g to %g %s", double(f), unit, double(lo),
                  double(hi), unit);
    fail(v, field, text);
  }

  void count(const JsonValue& v, const std::string& field, int& out, int lo, int hi) {
    // The range is tested on the double, before the conversion to int, so a huge value is refused
    // rather than overflowing. The negated form also refuses NaN, and 2.5 fails because its floor
    // is 2.
    if (!v.isNumber() || !(v.number >= lo && v.number <= hi) || v.number != std::floor(v.number)) {
      fail(v, field,
           "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", found " + v.describe());
      return;
    }
    out = int(v.number);
  }

  void read(const JsonValue& root, ProjectSettings& out) {
    if (!root.isObject()) {
      fail(root, "", "expected an object");
      return;
    }
    for (const auto& [key, value] : root.members) {
      if (key == "layers") {
        layers(value, out);
      } else if (key == "tags") {
        tags(value, out);
      } else if (key == "fixedTimestep") {
        float step = 0;
        if (number(value, key, step)) {
          // A frame runs up to its time's worth of steps: a tiny step would never end it.
          if (step >= kMinFixedTimestep && step <= kMaxFixedTimestep)
            out.fixedDeltaTime = step;
          else
            fail(value, key,
                 "the physics step must lie between " + std::to_string(kMinFixedTimestep) +
                     " and " + std::to_string(kMaxFixedTimestep) + " seconds");
        }
      } else if (key == "gravity") {
        float g[3];
        bool ok = value.isArray() && value.items.size() == 3;
        // Stops at the first bad element; `g` is used only when all three were filled.
        for (std::size_t i = 0; ok && i < 3; ++i) {
          g[i] = float(value.items[i].number);
          ok = value.items[i].isNumber() && std::isfinite(g[i]);
        }
        if (ok) {
          out.gravity = {g[0], g[1], g[2]};
        } else {
          fail(value, key, "expected [x, y, z]");
        }
      } else if (key == "navAgent") {
        navAgent(value, out.navAgent);
      } else if (key == "queriesHitTriggers") {
        if (value.isBool())
          out.queriesHitTriggers = value.boolean;
        else
          fail(value, key, std::string("expected a bool, found ") + value.describe());
      } else {
        // A misspelt key is an error, so it cannot silently leave a default in force.
        fail(value, key, "unknown setting");
      }
    }
  }

 private:
  const std::string& file_;
  ContentErrors& errors_;
};

}  // namespace

bool parseProjectSettings(std::string_view text, const std::string& file, ProjectSettings& out,
                          ContentErrors& errors) {
  JsonValue root;
  if (!parseJson(text, file, root, errors))
    return false;
  // The list may already hold errors from elsewhere, so only growth from here on counts as
  // failure.
  std::size_t before = errors.size();
  ProjectSettings read;
  ProjectReader(file, errors).read(root, read);
  if (errors.size() != before)
    return false;
  // Reached only without faults; on either failure the caller's settings stay exactly as they
  // were.
  out = std::move(read);
  return true;
}

}  // namespace qv
