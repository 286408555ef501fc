#pragma once
// Command-line checks shared by windhop and windhop-lab (CLI11 validators).
// Their messages name the accepted range as an author writes it ("from 0 to
// 1", "above 0 up to 86400 s"), never a type's limits.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>

namespace wh::cli {

/// Accepts a finite number in [lo, hi], or (lo, hi] when `aboveLo`.
inline CLI::Validator inRange(double lo, double hi, const char* unit, bool aboveLo = false) {
  const std::string range =
      fmt::format("{} {:g} {} {:g}{}{}", aboveLo ? "above" : "from", lo, aboveLo ? "up to" : "to", hi, *unit ? " " : "", unit);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || p != end || !std::isfinite(v) || v < lo || v > hi || (aboveLo && v == lo))
          return "expected a number " + range + ", not \"" + text + "\"";
        return {};
      },
      "NUMBER " + range);
}

/// Accepts any text but the empty one; `what` names what is expected ("a scene name").
inline CLI::Validator notEmpty(const char* what) {
  const std::string expected = what;
  return CLI::Validator(
      [=](std::string& text) -> std::string { return text.empty() ? "expected " + expected + ", not \"\"" : ""; },
      "TEXT");
}

/// Parses the command line; a usage error is one line "<program>: <option>: <message>" on stderr and status 2.
/// Answers -1 when the program goes on, else its exit status (0 after --help).
inline int parse(CLI::App& app, int argc, char** argv, const char* program) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 2;
  }
  return -1;
}

}  // namespace wh::cli
