/*
 * Reads a scene's look from JSON over the built-in defaults, one key at a time. Each reader
 * appends its complaint to the shared error string, joined by "; ", and leaves its field alone, so
 * one bad value does not stop the others.
 */
#include "platform/render/render_settings.h"

#include <nlohmann/json.hpp>

namespace qv {

namespace {

using Json = nlohmann::json;

void readColor(const Json& j, const char* key, Color& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end())
    return;
  if (!it->is_array() || (it->size() != 3 && it->size() != 4)) {
    error += std::string(error.empty() ? "" : "; ") + key + " is not [r, g, b]";
    return;
  }
  // Values gather here first, so a non-number halfway leaves the output untouched; with three
  // numbers alpha stays 1.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) {
      error += std::string(error.empty() ? "" : "; ") + key + " has a non-number";
      return;
    }
    c[i] = (*it)[i].get<float>();
  }
  out = {c[0], c[1], c[2], c[3]};
}

template <class T>
void readScalar(const Json& j, const char* key, T& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end())
    return;
  // A bool takes only true or false, so "fog": 1 is an error.
  bool ok = std::is_same_v<T, bool> ? it->is_boolean() : it->is_number();
  if (!ok) {
    error += std::string(error.empty() ? "" : "; ") + key + " has the wrong type";
    return;
  }
  out = it->get<T>();
}

}  // namespace

RenderSettings RenderSettings::parse(std::string_view text, std::string& error) {
  RenderSettings s;
  error.clear();
  if (text.empty())
    return s;
  // The false turns exceptions off; bad text comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "settings are not a JSON object";
    return s;
  }
  readColor(j, "ambientColor", s.ambient, error);
  readScalar(j, "fog", s.fog, error);
  readColor(j, "fogColor", s.fogColor, error);
  readScalar(j, "fogStart", s.fogStart, error);
  readScalar(j, "fogEnd", s.fogEnd, error);
  readScalar(j, "fogDensity", s.fogDensity, error);
  return s;
}

}  // namespace qv
