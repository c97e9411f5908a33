#include "solver/evaluation.h"

#include <algorithm>
#include <bit>
#include <deque>

namespace zrk {

bool TEvaluation::Build(const TProblem& P) {
  Classes_.clear();
  const TMoveKindRule& rule = P.Rule();
  Applies_ = rule.Family != TMoveFamily::Gravity;
  if (!Applies_) return false;
  // Only the single-figure family moves one figure a move; cooperative moves are one-cell steps.
  Combine_ = rule.Family == TMoveFamily::Single ? TCombine::Sum : TCombine::Max;
  const int step = rule.Step < 0 ? OneCellMove : rule.Step;

  const uint8_t* instances = P.Instances();
  const uint16_t* starts = P.InstanceStarts();
  for (int number = 1; number <= P.ClassCount(); ++number) {
    const TFigClass& k = P.Class(number);
    std::vector<int> goals;
    for (int p = 0; p < k.PlacementCount; ++p) {
      if (P.Placement(k.FirstPlacement + p).GoalFlag) goals.push_back(k.FirstPlacement + p);
    }
    if (goals.empty()) continue;
    TClassGoals c;
    c.Class = number;
    c.FirstPlacement = k.FirstPlacement;
    c.PlacementCount = k.PlacementCount;
    c.Figures.assign(instances + starts[number], instances + starts[number + 1]);
    c.Goals = int(goals.size());
    c.Dist.assign(size_t(c.Goals) * size_t(c.PlacementCount), Far);
    for (int g = 0; g < c.Goals; ++g) Distances(P, step, goals[size_t(g)], c, c.Dist.data() + size_t(g) * c.PlacementCount);
    Classes_.push_back(std::move(c));
  }
  return true;
}

// A breadth-first search from the goal placement over the class's placements. Links come in pairs
// and a lone figure's slide can be run backwards, so the distances to the goal are those from it.
void TEvaluation::Distances(const TProblem& P, int step, int goal, TClassGoals& c, uint16_t* out) const {
  const TPlacement* placements = P.Placements();
  auto at = [&](int placement) -> uint16_t& { return out[placement - c.FirstPlacement]; };
  std::deque<int> queue{goal};
  at(goal) = 0;
  while (!queue.empty()) {
    const int p = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      for (int q = placements[p].Links[d]; q >= 0; q = placements[q].Links[d]) {
        if (at(q) == Far) {
          // Any path: one move reaches every placement of the component.
          at(q) = step == AnyPathMove ? 1 : uint16_t(at(p) + 1);
          queue.push_back(q);
        }
        // One direction: a slide may stop on any placement of the run.
        if (step != OneDirMove) break;
      }
    }
  }
}

int TEvaluation::FigureDistance(int classNumber, int goal, int from) const {
  for (const TClassGoals& c : Classes_) {
    if (c.Class != classNumber) continue;
    const uint16_t d = c.Dist[size_t(goal) * size_t(c.PlacementCount) + size_t(from - c.FirstPlacement)];
    return d == Far ? Unreachable : d;
  }
  return 0;
}

int TEvaluation::Of(const TPosition& position) const {
  const int32_t* placement = position.Placement.data();
  int total = 0;
  for (const TClassGoals& c : Classes_) {
    const int h = Combine_ == TCombine::Sum ? ClassSum(c, placement) : ClassMax(c, placement);
    if (h >= Unreachable) return Unreachable;
    total = Combine_ == TCombine::Sum ? total + h : std::max(total, h);
  }
  return total;
}

// Each goal placement needs a different figure of the class: the cheapest such assignment, or for a
// large class each goal's nearest figure (which never costs more).
int TEvaluation::ClassSum(const TClassGoals& c, const int32_t* placement) const {
  const int figs = int(c.Figures.size());
  if (c.Goals > figs) return Unreachable;
  auto dist = [&](int g, int f) -> int {
    const uint16_t d = c.Dist[size_t(g) * size_t(c.PlacementCount) + size_t(placement[c.Figures[size_t(f)]] - c.FirstPlacement)];
    return d == Far ? Unreachable : d;
  };
  if (figs == 1) return dist(0, 0);
  if (figs > AssignmentLimit) {
    int sum = 0;
    for (int g = 0; g < c.Goals; ++g) {
      int best = Unreachable;
      for (int f = 0; f < figs; ++f) best = std::min(best, dist(g, f));
      if (best >= Unreachable) return Unreachable;
      sum += best;
    }
    return sum;
  }
  // cost[mask]: the cheapest way to fill the first popcount(mask) goals with the figures in mask.
  int cost[1 << AssignmentLimit];
  std::fill(cost, cost + (1 << figs), Unreachable);
  cost[0] = 0;
  int best = Unreachable;
  for (unsigned mask = 0; mask < (1u << figs); ++mask) {
    if (cost[mask] >= Unreachable) continue;
    const int g = std::popcount(mask);
    if (g == c.Goals) {
      best = std::min(best, cost[mask]);
      continue;
    }
    for (int f = 0; f < figs; ++f) {
      if (mask >> f & 1) continue;
      const int d = dist(g, f);
      if (d >= Unreachable) continue;
      int& to = cost[mask | 1u << f];
      to = std::min(to, cost[mask] + d);
    }
  }
  return best;
}

int TEvaluation::ClassMax(const TClassGoals& c, const int32_t* placement) const {
  if (c.Goals > int(c.Figures.size())) return Unreachable;
  int worst = 0;
  for (int g = 0; g < c.Goals; ++g) {
    int nearest = Unreachable;
    for (uint8_t fig : c.Figures) {
      const uint16_t d = c.Dist[size_t(g) * size_t(c.PlacementCount) + size_t(placement[fig] - c.FirstPlacement)];
      if (d != Far) nearest = std::min(nearest, int(d));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

uint64_t TEvaluation::Bytes() const {
  uint64_t bytes = 0;
  for (const TClassGoals& c : Classes_) bytes += c.Dist.size() * sizeof(uint16_t) + c.Figures.size() + sizeof c;
  return bytes;
}

} // namespace zrk
