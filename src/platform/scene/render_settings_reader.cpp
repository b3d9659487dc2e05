/*
 * Reads a scene's light and fog settings from a JSON object straight into the caller's
 * RenderSettings. Each member is matched by key and passed to a small reader for its type, which
 * either stores the value or records a fault. Settings that are absent or faulty keep what `out`
 * held before, while the good ones beside them still take effect. There is no return value, so a
 * caller learns of faults from the error list.
 */
#include "platform/scene/render_settings_reader.h"

#include <cmath>

namespace qv {

void readRenderSettings(const JsonValue& value, const std::string& file, RenderSettings& out,
                        ContentErrors& errors) {
  if (!value.isObject()) {
    errors.push_back({file, "", "settings", value.line,
                      std::string("expected an object, found ") + value.describe()});
    return;
  }
  auto fault = [&](const std::string& key, const JsonValue& v, const std::string& message) {
    errors.push_back({file, "", "settings." + key, v.line, message});
  };
  auto color = [&](const std::string& key, const JsonValue& v, Color& c) {
    bool ok = v.isArray() && (v.items.size() == 3 || v.items.size() == 4);
    // Alpha starts at 1, so [0.2, 0.3, 0.4] becomes an opaque colour. Filling a local array keeps
    // a list with one bad component from half-changing `c`.
    float rgba[4] = {1, 1, 1, 1};
    // Finite as a float: 1e300 is a finite double and an infinite float.
    for (std::size_t i = 0; ok && i < v.items.size(); ++i) {
      rgba[i] = float(v.items[i].number);
      ok = v.items[i].isNumber() && std::isfinite(rgba[i]);
    }
    if (!ok) {
      fault(key, v, std::string("expected [r, g, b] or [r, g, b, a], found ") + v.describe());
      return;
    }
    c = {rgba[0], rgba[1], rgba[2], rgba[3]};
  };
  auto number = [&](const std::string& key, const JsonValue& v, float& f) {
    if (v.isNumber() && std::isfinite(float(v.number)))
      f = float(v.number);
    else
      fault(key, v, std::string("expected a number, found ") + v.describe());
  };
  for (const JsonMember& m : value.members) {
    const JsonValue& v = m.value;
    if (m.key == "ambientColor")
      color(m.key, v, out.ambient);
    else if (m.key == "fogColor")
      color(m.key, v, out.fogColor);
    else if (m.key == "fog" && v.isBool())
      out.fog = v.boolean;
    else if (m.key == "fog")
      fault(m.key, v, std::string("expected true or false, found ") + v.describe());
    else if (m.key == "fogStart")
      number(m.key, v, out.fogStart);
    else if (m.key == "fogEnd")
      number(m.key, v, out.fogEnd);
    else if (m.key == "fogDensity")
      number(m.key, v, out.fogDensity);
    else
      fault(m.key, v, "unknown setting");
  }
}

}  // namespace qv
