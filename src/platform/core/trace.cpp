/*
 * Writes each event as one line of JSON, to a stream, to memory or to both. Emitting builds the
 * line from escaped strings and formatted values; searching later matches kept lines by the prefix
 * that emitting gave them. A failed write does not stop the caller: the first error is remembered
 * and reported on close.
 */
#include "platform/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace qv {

void Trace::appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  // Unsigned, so bytes of 0x80 and above pass through unchanged instead of comparing as negative
  // and being escaped as control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

void TraceValue::appendJson(std::string& out) const {
  if (auto* s = std::get_if<std::string>(&v_)) {
    Trace::appendJsonString(out, *s);
  } else if (auto* d = std::get_if<double>(&v_)) {
    char buf[32];
    // JSON has no NaN or infinity.
    if (!std::isfinite(*d)) {
      out += "null";
    } else if (*d == std::floor(*d) && std::fabs(*d) < 1e15) {
      // Keeps whole numbers exact: 1234567 stays 1234567, where the six-digit format below would
      // give 1.23457e+06.
      std::snprintf(buf, sizeof buf, "%.0f", *d);
      out += buf;
    } else {
      std::snprintf(buf, sizeof buf, "%.6g", *d);
      out += buf;
    }
  } else if (auto* b = std::get_if<bool>(&v_)) {
    out += *b ? "true" : "false";
  } else {
    out += std::get<Raw>(v_).json;
  }
}

Trace::~Trace() {
  if (out_)
    std::fflush(out_);
  if (ownsOut_)
    std::fclose(out_);
}

void Trace::noteWriteError() {
  // EIO stands in when errno is 0, so a failure is never stored as success.
  if (!writeError_)
    writeError_ = errno ? errno : EIO;
}

bool Trace::close(std::string& error) {
  if (out_) {
    if (std::fflush(out_) != 0)
      noteWriteError();
    if (ownsOut_ && std::fclose(out_) != 0)
      noteWriteError();
    // Cleared so that the destructor does not close the stream a second time.
    out_ = nullptr;
    ownsOut_ = false;
  }
  if (!writeError_)
    return true;
  error = std::strerror(writeError_);
  return false;
}

bool Trace::open(const std::string& path) {
  if (path == "-") {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  ownsOut_ = out_ != nullptr;
  return out_ != nullptr;
}

void Trace::emit(std::string_view event, std::initializer_list<TraceField> fields) {
  if (!out_ && !keep_)
    return;
  line_.clear();
  line_ += "{\"event\":";
  appendJsonString(line_, event);
  line_ += ",\"frame\":";
  TraceValue(frame_ ? *frame_ : 0).appendJson(line_);
  line_ += ",\"t\":";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", time_ ? *time_ : 0.0);
  line_ += buf;
  for (const auto& f : fields) {
    line_ += ',';
    appendJsonString(line_, f.key);
    line_ += ':';
    f.value.appendJson(line_);
  }
  line_ += '}';
  if (out_ && (std::fputs(line_.c_str(), out_) < 0 || std::fputc('\n', out_) < 0))
    noteWriteError();
  if (keep_)
    lines_.push_back(line_);
}

std::vector<std::string> Trace::events(std::string_view event) const {
  std::string needle = "{\"event\":";
  appendJsonString(needle, event);
  needle += ',';
  std::vector<std::string> out;
  for (const auto& l : lines_) {
    // Searching backwards from position 0 tests only the start of the line, so the same text
    // inside a field does not match.
    if (l.rfind(needle, 0) == 0)
      out.push_back(l);
  }
  return out;
}

}  // namespace qv
