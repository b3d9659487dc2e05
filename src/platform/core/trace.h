#pragma once
// The trace: JSON lines of what a run did (scene changes, saves, hints,
// sounds, deaths...), one event a line with the frame and the scaled game
// time. Every subsystem emits through this one interface; with no output set
// it only counts.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

class TraceValue {
 public:
  TraceValue(std::string_view s) : v_(std::string(s)) {}
  TraceValue(const std::string& s) : v_(s) {}
  TraceValue(const char* s) : v_(std::string(s)) {}
  TraceValue(int i) : v_(double(i)) {}
  TraceValue(long long i) : v_(double(i)) {}
  TraceValue(float f) : v_(double(f)) {}
  TraceValue(double d) : v_(d) {}
  TraceValue(bool b) : v_(b) {}
  // A pre-formatted JSON value, such as a list.
  static TraceValue raw(std::string json) {
    TraceValue v(0);
    v.v_ = Raw{std::move(json)};
    return v;
  }

  void appendJson(std::string& out) const;

 private:
  struct Raw {
    std::string json;
  };
  std::variant<std::string, double, bool, Raw> v_;
};

struct TraceField {
  std::string_view key;
  TraceValue value;
};

class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();

  // "-" writes to standard output.
  bool open(const std::string& path);
  // Flushes and closes the output; false with the first write error in
  // `error` when any line did not reach it (a full disk, a closed pipe).
  bool close(std::string& error);
  void setClock(const long long* frame, const double* time) {
    frame_ = frame;
    time_ = time;
  }

  void emit(std::string_view event, std::initializer_list<TraceField> fields = {});

  // Every event line of this run, kept when `keep` is on (tests read it).
  void setKeep(bool keep) { keep_ = keep; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Events of a kind, in order, e.g. events("hint").
  std::vector<std::string> events(std::string_view event) const;

  static void appendJsonString(std::string& out, std::string_view s);

 private:
  void noteWriteError();

  std::FILE* out_ = nullptr;
  bool ownsOut_ = false;
  int writeError_ = 0;
  bool keep_ = true;
  const long long* frame_ = nullptr;
  const double* time_ = nullptr;
  std::vector<std::string> lines_;
  std::string line_;
};

}  // namespace qv
