// How a sounding note's counter grows in the modes where every note ages
// 1 + 1/m per step (m notes sounding), one step at a time or many at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace tonkari {

// A counter after one step with `sounding` notes active:
// old + 1 + 1/sounding, rounded to 15 significant digits.
double AgeCounter(double counter, int sounding);

// The counter after `steps` such steps with the same number sounding:
// exactly what as many AgeCounter calls give, without one call a step
// wherever the steps provably all add the same amount.
double AgeCounterSteps(double counter, int sounding, int64_t steps);

// The counters of groups of sounding notes (the notes that entered at one
// step share one), followed without ageing each group at every step. All
// the ageings are kept as stretches of one number sounding, with their sum
// of 1 + 1/m (or of 1 a step in the modes that age notes by 1) and a bound
// on its rounding. A group's counter is then its counter at some earlier
// stretch plus the sum since, within a bound of the roundings of its own
// ageings; its exact value is worked out (from those stretches) only where
// that bound cannot tell whether a note ends, or when it is asked for.
// Each group is looked at only once its estimate comes near its soonest
// end, or its bound grows too wide.
class GroupAges {
 public:
  // `onePerStep`: every ageing adds exactly 1. `steps`: the most ageings of
  // the walk, which bounds every counter.
  GroupAges(bool onePerStep, int64_t steps);

  // A group entering now, at step t, with the counter 0 and this soonest
  // end (the least length floor of its notes; a NaN or an infinite one
  // never ends): its number.
  size_t enter(double soonestEnd, int t);
  // The step the group entered at.
  int enteredAt(size_t group) const { return groups_[group].entered; }
  // `steps` ageings with `sounding` notes.
  void age(int64_t steps, int sounding) {
    if (open_.sounding != sounding) restart(sounding);
    open_.steps += steps;
  }
  // How many more ageings with `sounding` notes surely make no group due.
  int64_t quietAgeings(int sounding) const;
  // Whether some group is due: a note of it may end now.
  bool due() const { return !visits_.empty() && visits_.top().first <= sum(); }
  // Takes the due groups off the schedule into `due`; each must then be
  // updated or left.
  void takeDue(std::vector<size_t>& due);
  // The counter of the group surely lies in [low, high].
  struct Bounds {
    double low, high;
  };
  Bounds bounds(size_t group) const;
  // The exact counter of the group now.
  double counter(size_t group);
  // Puts a due group back on the schedule with the soonest end of the notes it keeps.
  void update(size_t group, double soonestEnd);
  // A group whose notes all ended, due or never scheduled: its number may be given again.
  void leave(size_t group);

 private:
  struct Group {
    double counter;  // exact, at the start of stretch `from`
    size_t from;
    double soonestEnd;
    int entered;
    bool live;
  };
  struct Stretch {
    int sounding;
    int64_t steps;
    double increment;  // one ageing's, as a double
  };
  // Before each stretch (and after the last): the sum of the ageings, its
  // rounding bound, and the ageings.
  struct Boundary {
    double sum;
    double error;
    int64_t ageings;
  };

  double increment(int sounding) const;  // one ageing's, as a double
  // Of the ageings so far, as a double.
  double sum() const { return boundaries_.back().sum + static_cast<double>(open_.steps) * open_.increment; }
  double sumError() const;   // a bound on its rounding, from the start
  void close();              // ends the open stretch
  void restart(int sounding);  // closes the open stretch and opens one with `sounding` notes
  void trim();               // drops the stretches before every live group's
  double spread(const Group& group) const;  // a bound on the group's estimate's distance to its counter
  double deadline(const Group& group) const;  // the sum at which the spread may pass kWidest
  void schedule(size_t group);

  bool onePerStep_;
  double mostCounter_;  // no counter grows beyond it
  // The closed stretches that a live group started from or since, with
  // their boundaries.
  std::vector<Stretch> stretches_;
  std::vector<Boundary> boundaries_{{0, 0, 0}};
  size_t trimAt_ = 64;  // how many stretches make close() drop those no group needs
  Stretch open_{0, 0, 0};  // the ageings since the last closed stretch
  std::vector<Group> groups_;
  std::vector<size_t> free_;  // numbers of groups that left
  // The groups by the sum at which each must be looked at, soonest on top.
  std::priority_queue<std::pair<double, size_t>, std::vector<std::pair<double, size_t>>, std::greater<>> visits_;
};

}  // namespace tonkari
