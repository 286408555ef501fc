/*
 * Carries out two lab commands on an aircraft file. discover loads it, runs one frame so that it
 * sets itself up, and prints the captured log and tables of the parts found. fly releases it in a
 * LabWorld and writes one CSV row per fixed step, with InputPlayer changing the controls before
 * each step. Data goes to the given stream or CSV file and errors to stderr. The return value is
 * the exit status: a crash is a valid result and gives 0, while a refused or halted aircraft gives
 * 1.
 */
#include "LabCommands.h"

#include "apps/lab/envelope/Envelope.h"
#include "InputsFile.h"
#include "LabWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/aircraft/WorldLayers.h"
#include "flight/pivots/GPivot.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/drives/GDrive.h"
#include "flight/trails/GTrail.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace wh::lab {

// The order is tied to the argument list of the row format in fly; a column added or moved here
// must be added or moved there as well.
const char* const kFlyColumns =
    "time,pos_x,pos_y,pos_z,euler_x,euler_y,euler_z,vel_x,vel_y,vel_z,speed,"
    "altimeter,vario,rpm,airspeed,heading,gs,hgs,stall,isCrashed,"
    "elevator,ailerons,rudder,throttle,gears,flaps,brakes,trails";

namespace {

/// Decimals of the time column: enough to tell one step from the next (2 at 0.02 s, 4 at 0.0025 s).
int timeDecimals(double step) {
  int n = 2;
  // Multiplies by ten until the step is a whole number of the last decimal: 0.0025 goes 0.25, 2.5,
  // 25 and ends at 4. The tolerance is relative, so float noise does not add digits, and a step
  // such as 1/60, which never comes out whole, stops at 6.
  for (double scaled = step * 100; n < 6 && std::fabs(scaled - std::round(scaled)) > 1e-4 * scaled; scaled *= 10) ++n;
  return n;
}

std::string vec(const Vec3& v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }

// `ch` is 0, 1 or 2 and is not checked. The settings keep each channel in separately named fields,
// so the arrays line them up for indexing. An `any` source also prints its source name, since the
// type alone would not tell which input drives the pivot.
std::string pivotChannel(const GPivotSettings& p, int ch) {
  const GPivotSettings::TAxisSource sources[] = {p.ch1Source, p.ch2Source, p.ch3Source};
  const std::string* names[] = {&p.ch1SourceName, &p.ch2SourceName, &p.ch3SourceName};
  const float mins[] = {p.ch1PivotAngleWhenMin, p.ch2PivotAngleWhenMin, p.ch3PivotAngleWhenMin};
  const float maxs[] = {p.ch1PivotAngleWhenMax, p.ch2PivotAngleWhenMax, p.ch3PivotAngleWhenMax};
  const float muls[] = {p.ch1PivotTurnsPerUnit, p.ch2PivotTurnsPerUnit, p.ch3PivotTurnsPerUnit};
  const auto s = sources[ch];
  if (s == GPivotSettings::TAxisSource::none) return "-";
  std::string name = GPivot::fromTAxisSource(s);
  if (s == GPivotSettings::TAxisSource::any) name += ":" + *names[ch];
  return fmt::format("{} {:g}..{:g} x{:g}", name, mins[ch], maxs[ch], muls[ch]);
}

const char* axisName(GPivotSettings::TAxisOrientation a) {
  switch (a) {
    case GPivotSettings::TAxisOrientation::forward:
      return "forward";
    case GPivotSettings::TAxisOrientation::up:
      return "up";
    default:
      return "right";
  }
}

const char* driveTypeName(GDriveSettings::TDriveType t) {
  // Looks the name up in the enum's own table, so a newly listed type prints correctly without a
  // change here; a value not in the table prints as "basic".
  for (auto& [e, n] : EnumNames<GDriveSettings::TDriveType>::names())
    if (e == t) return n;
  return "basic";
}

void printSurface(std::FILE* out, const char* kind, const std::string& name, const GSurfaceSettings& s) {
  fmt::print(out, "  {:<9} {:<40} {:<10} {:>6.3f} x {:>6.3f} x {:>6.3f}   {:>7.3f} {:>7.3f} {:>7.3f}\n", kind, name,
             s.id.empty() ? "-" : s.id, s.cachedXScale, s.cachedYScale, s.cachedZScale, s.cachedXSurface,
             s.cachedYSurface, s.cachedZSurface);
}

void printPivot(std::FILE* out, const char* kind, const std::string& name, const GPivotSettings& p) {
  fmt::print(out, "  {:<9} {:<40} {:<8} {:<28} {:<28} {:<28} [{:g}, {:g}]\n", kind, name, axisName(p.rotationPivotAxis),
             pivotChannel(p, 0), pivotChannel(p, 1), pivotChannel(p, 2), p.limitMin, p.limitMax);
}

// Reads the counts and arrays that the aircraft fills during set-up, so it must run after the
// first frame. Most parts come in two kinds: components, whose node is reached by a call, and
// labeled descriptions, which hold it as a field.
void printTable(std::FILE* out, const GAircraft& a, const Rigidbody& body) {
  fmt::print(out, "\nSurfaces: {}\n", a.surfaces_count + a.labeled_surfaces_count);
  if (a.surfaces_count + a.labeled_surfaces_count > 0)
    fmt::print(out, "  {:<9} {:<40} {:<10} {:<30} {}\n", "kind", "node", "id", "size x, y, z (m)",
               "areas X, Y, Z (m2)");
  for (int i = 0; i < a.surfaces_count; ++i)
    printSurface(out, "component", a.surfaces[i]->node()->name(), *a.surfaces[i]);
  for (int i = 0; i < a.labeled_surfaces_count; ++i)
    printSurface(out, "labeled", a.labeled_surfaces[i]->node->name(), *a.labeled_surfaces[i]);

  fmt::print(out, "\nPivots: {}\n", a.surfacepivots_count + a.labeled_surfacepivots_count);
  if (a.surfacepivots_count + a.labeled_surfacepivots_count > 0)
    fmt::print(out, "  {:<9} {:<40} {:<8} {:<28} {:<28} {:<28} {}\n", "kind", "node", "axis", "channel 1", "channel 2",
               "channel 3", "limits");
  for (int i = 0; i < a.surfacepivots_count; ++i)
    printPivot(out, "component", a.surfacepivots[i]->node()->name(), *a.surfacepivots[i]);
  for (int i = 0; i < a.labeled_surfacepivots_count; ++i)
    printPivot(out, "labeled", a.labeled_surfacepivots[i]->node->name(), *a.labeled_surfacepivots[i]);

  fmt::print(out, "\nDrives: {}\n", a.surfacedrives_count + a.labeled_surfacedrives_count);
  // The cast picks `type` from the GDriveSettings base by name, the same field the labeled drives
  // are read from below.
  for (int i = 0; i < a.surfacedrives_count; ++i)
    fmt::print(out, "  {:<9} {:<40} {:<14} shaft output \"{}\"\n", "component", a.surfacedrives[i]->node()->name(),
               driveTypeName(static_cast<const GDriveSettings&>(*a.surfacedrives[i]).type), a.surfacedrives[i]->shaftOutputPivotId);
  for (int i = 0; i < a.labeled_surfacedrives_count; ++i)
    fmt::print(out, "  {:<9} {:<40} {:<14} shaft output \"{}\"\n", "labeled", a.labeled_surfacedrives[i]->node->name(),
               driveTypeName(a.labeled_surfacedrives[i]->type), a.labeled_surfacedrives[i]->shaftOutputPivotId);

  fmt::print(out, "\nMarkers: {}\n", a.labeled_surfacemisc_count);
  for (int i = 0; i < a.labeled_surfacemisc_count; ++i) {
    const LabeledSurfaceMiscDesc& m = *a.labeled_surfacemisc[i];
    // The first flag that is set decides: a marker with both speed flags is listed as lospeed, and
    // one with neither falls through to the two camera kinds.
    const char* kind = m.lospeed ? "lospeed" : m.hispeed ? "hispeed" : m.cameraCanRotate ? "camera" : "fixedcamera";
    fmt::print(out, "  {:<11} {:<40} pivotId \"{}\" rpmThreshold {:g}\n", kind, m.node->name(), m.pivotId,
               m.rpmThreshold);
  }
  fmt::print(out, "\nCameras, in viewpoint order:\n");
  for (int i = 0; i < a.labeled_surfacemisc_count; ++i) {
    const LabeledSurfaceMiscDesc& m = *a.labeled_surfacemisc[i];
    // Filters the same marker array without sorting it, so the viewpoint order is the array order.
    // Positions are converted to the aircraft's own frame and so do not depend on where it stands
    // in the world.
    if (m.cameraPosition)
      fmt::print(out, "  {:<40} at {} {}\n", m.node->name(), vec(a.node()->inverseTransformPoint(m.node->position())),
                 m.cameraCanRotate ? "rotatable" : "fixed");
  }

  fmt::print(out, "\nTrails: {}\n", a.surfacetrails_count + a.labeled_surfacetrails_count);
  for (int i = 0; i < a.surfacetrails_count; ++i)
    fmt::print(out, "  {:<9} {:<40} widths {:g}..{:g}\n", "component", a.surfacetrails[i]->node()->name(),
               a.surfacetrails[i]->startWidth, a.surfacetrails[i]->endWidth);
  for (int i = 0; i < a.labeled_surfacetrails_count; ++i)
    fmt::print(out, "  {:<9} {:<40} widths {:g}..{:g}\n", "labeled", a.labeled_surfacetrails[i]->node->name(),
               a.labeled_surfacetrails[i]->startWidth, a.labeled_surfacetrails[i]->endWidth);

  fmt::print(out, "\nCentre of mass (root frame): {} m\n", vec(a.center));
  fmt::print(out, "Bounding box (root frame): x {:.3f}..{:.3f}, y {:.3f}..{:.3f}, z {:.3f}..{:.3f}; centre {}, radius {:.3f}\n",
             a.body_min_x, a.body_max_x, a.body_min_y, a.body_max_y, a.body_min_z, a.body_max_z, vec(a.body_center),
             a.body_radius);
  fmt::print(out, "Mass: {:g} kg\n", body.mass);
  fmt::print(out, "Inertia (principal moments): {} kg m2\n", vec(body.inertiaTensor()));
}

}  // namespace

int discover(const std::string& file, std::FILE* out) {
  Engine engine;
  // Created before the load so that lines logged during loading are captured too.
  LogCapture capture;
  QuietLog quiet;
  LoadedAircraft a;
  if (std::string error = loadAircraft(engine, file, a); !error.empty()) {
    std::fprintf(stderr, "windhop-lab: %s\n", error.c_str());
    return 1;
  }
  // The log is what this command shows, so it is on whatever the file says.
  a.aircraft->globalDebugNodes = true;
  // A frame of zero length starts the components without advancing time. The debug flag has to be
  // set before it, because the set-up that it makes visible runs here.
  engine.frame(0.0f);  // the set-up, when the component starts
  for (const LogLine& l : capture.lines())
    fmt::print(out, "{}{}\n", l.level == LogLevel::Info ? "" : (l.level == LogLevel::Error ? "error: " : "warning: "),
               l.text);
  // Printed before the refusal is looked at, so a refused aircraft still shows what was found in
  // it; the exit status is 1 all the same.
  printTable(out, *a.aircraft, *a.body);
  if (!a.aircraft->refusal().empty()) {
    std::fprintf(stderr, "windhop-lab: %s: %s\n", file.c_str(), a.aircraft->refusal().c_str());
    return 1;
  }
  return 0;
}

// Inputs and aircraft are loaded before the CSV is opened, since opening for writing empties an
// existing file. A bad inputs file or aircraft therefore leaves an earlier result untouched.
int fly(const FlyOptions& o, std::FILE* stdoutFile) {
  std::vector<InputRow> rows;
  if (!o.inputs.empty())
    if (std::string error = loadInputs(o.inputs, rows); !error.empty()) {
      std::fprintf(stderr, "windhop-lab: %s\n", error.c_str());
      return 1;
    }
  // A step of zero or less stands for "not given" and selects the game's own step.
  LabWorld w(o.file, o.fixedStep > 0 ? o.fixedStep : kGameFixedStep);
  if (!w.error().empty()) {
    std::fprintf(stderr, "windhop-lab: %s\n", w.error().c_str());
    return 1;
  }
  // Closes the CSV on every early return. It stays null when rows go to the caller's stream, which
  // is therefore never closed here.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
  std::FILE* out = stdoutFile;
  const std::string where = o.csv.empty() ? std::string("standard output") : "--csv " + o.csv;
  if (!o.csv.empty()) {
    // fopen makes no folders: a path into a missing one is refused, never created.
    file.reset(std::fopen(o.csv.c_str(), "w"));
    if (!file) {
      std::fprintf(stderr, "windhop-lab: %s: cannot be written: %s\n", where.c_str(), std::strerror(errno));
      return 1;
    }
    out = file.get();
  }
  // Rows go through one buffer and a checked write: a full disk ends the flight with an error, not an abort.
  fmt::memory_buffer row;
  // Sends the whole of `row` and reports a failure itself, so callers only have to return. Both
  // the short count and the stream's error flag are checked.
  auto written = [&]() {
    if (std::fwrite(row.data(), 1, row.size(), out) == row.size() && !std::ferror(out)) return true;
    std::fprintf(stderr, "windhop-lab: %s: write failed: %s\n", where.c_str(), std::strerror(errno));
    return false;
  };

  GAircraft& ac = w.aircraft();
  w.release(o.altitude, o.speed, o.throttle, o.pitchGiven, o.pitch);
  // These are starting values only: the player runs before the first step, so a row at time 0
  // already replaces them.
  ac.inputElevator_output = o.elevator;
  ac.inputAilerons_output = o.ailerons;
  ac.inputRudder_output = o.rudder;
  ac.inputFlaps_output = o.flaps;
  InputPlayer player(std::move(rows));

  const double dt = w.fixedStep();
  // Rounded because the quotient can fall just short of a whole number: 0.3 / 0.1 is
  // 2.9999999999999996 in doubles, and cutting it off would lose a step.
  const long steps = std::lround(o.seconds / dt);
  // World units per metre, used only for the closing messages: with a scale of 10, a y of 500 is
  // reported as 50.0 m. The CSV rows hold positions and velocities unscaled.
  const double k = ac.globalSimulationScale;
  fmt::format_to(std::back_inserter(row), "{}\n", kFlyColumns);
  if (!written()) return 1;
  long flown = 0;
  // The conditions are tested before a step, so the step in which the aircraft crashes or halts
  // still gets its row, as the last one.
  while (flown < steps && !ac.isCrashed && !ac.halted()) {
    // The time is computed from the step count instead of being summed, so rounding errors do not
    // pile up. It is the start of the step, whereas the row below is written after the step with
    // the world's time.
    player.apply(ac, static_cast<double>(flown) * dt, dt);
    w.step();
    ++flown;
    const Vec3 p = w.root().position();
    const Vec3 e = w.root().eulerAngles();
    const Vec3 v = w.body().velocity();
    // written() sends everything in the buffer, so without this the header and earlier rows would
    // be repeated.
    row.clear();
    // timeDecimals fills the nested precision of the first field. The control outputs are read
    // after the step, so they show what the channels hold then.
    fmt::format_to(std::back_inserter(row),
                   "{:.{}f},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n",
                   w.time(), timeDecimals(dt), p.x, p.y, p.z, e.x, e.y, e.z, v.x, v.y, v.z, ac.speed,
                   ac.gaugesAltimeter_output, ac.gaugesVario_output, ac.gaugesRpm_output, ac.gaugesAirspeed_output,
                   ac.gaugesHeading_output, ac.gaugesGs_output, ac.gaugesHGs_output, ac.stall, ac.isCrashed ? 1 : 0,
                   ac.inputElevator_output, ac.inputAilerons_output, ac.inputRudder_output, ac.inputThrottle_output,
                   ac.inputGears_output, ac.inputFlaps_output, ac.inputBrakes_output, ac.inputTrails_output);
    if (!written()) return 1;
  }
  // The stream is buffered, so a full disk may show up only when the last rows are pushed out;
  // without this check a cut-off file could pass as complete.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(stderr, "windhop-lab: %s: write failed: %s\n", where.c_str(), std::strerror(errno));
    return 1;
  }
  // release() gives up ownership first, so the pointer cannot close the file a second time.
  // Closing is checked as well because it can still report a failed write.
  if (file && std::fclose(file.release()) != 0) {
    std::fprintf(stderr, "windhop-lab: %s: write failed: %s\n", where.c_str(), std::strerror(errno));
    return 1;
  }
  printProblems(w.log());
  // Tested before the crash, so a halted flight exits with 1 even if the aircraft is marked as
  // crashed too.
  if (ac.halted()) return 1;  // the guard's line, printed above, says when and why
  const Vec3 p = w.root().position();
  // The distance is horizontal and measured from the world's origin, so it equals the distance
  // from the release point only while the release starts at x = z = 0.
  if (ac.isCrashed) {
    std::fprintf(stderr, "windhop-lab: crashed at t = %.2f s: height %.1f m, %.1f m from the release point\n",
                 w.time(), static_cast<double>(p.y) / k, static_cast<double>(std::hypot(p.x, p.z)) / k);
    return 0;
  }
  std::fprintf(stderr, "windhop-lab: flew %.2f s: height %.1f m, %.1f m from the release point, speed %.1f m/s\n",
               static_cast<double>(flown) * dt, static_cast<double>(p.y) / k,
               static_cast<double>(std::hypot(p.x, p.z)) / k, static_cast<double>(ac.speed) / k);
  return 0;
}

}  // namespace wh::lab
