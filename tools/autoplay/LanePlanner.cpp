#include "tools/autoplay/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zen::autoplay {

namespace {

constexpr float kUnreachable = std::numeric_limits<float>::infinity();
// Room kept from anything closed, beyond the ball's own size: the ball follows its line with a lag.
constexpr float kSideRoom = 0.3f;
constexpr float kDepthRoom = 0.2f;
// Columns a line may shift from one slice to the next: sideways twice as fast as forwards.
constexpr int kMaxShift = 2;
constexpr float kShiftCost = 0.6f;
// A move costs a little more the later it is made, so that the line turns early: the ball lags.
constexpr float kLateShift = 0.01f;
constexpr float kNearClosedCost = 1.5f;
constexpr float kCoinBonus = 2.0f;
constexpr float kCentreCost = 0.002f;  // only to break ties
// A gate recolours the ball as it reaches it, a little before its middle.
constexpr float kGateReach = 0.9f;
// Where the line is read to steer: the ball lags its target, so it aims a little ahead.
constexpr int kAimSlice = 2;

[[nodiscard]] int ColumnAt(float x) {
    const int column = int(std::lround((x - LanePlanner::kFirstColumn) / LanePlanner::kColumnWidth));
    return std::clamp(column, 0, LanePlanner::kColumns - 1);
}

}  // namespace

void LanePlanner::Close(const CourseView& view, engine::Vector3 ball, float radius,
                        const std::shared_ptr<render::Material>& colour, float forwardSpeed) {
    for (auto& slice : closed_) slice.fill(false);
    std::shared_ptr<render::Material> current = colour;
    auto gate = view.gates().begin();
    while (gate != view.gates().end() && gate->z - kGateReach <= ball.z) ++gate;
    for (int k = 0; k < kSlices; ++k) {
        const float z = ball.z + kSliceDepth * float(k);
        for (; gate != view.gates().end() && gate->z - kGateReach <= z; ++gate) current = gate->colour;
        colourAt_[std::size_t(k)] = current;
    }

    const float viewEnd = ball.z + kSliceDepth * float(kSlices);
    const float side = radius + kSideRoom, depth = radius + kDepthRoom;
    for (const Thing& thing : view.hazards()) {
        if (!thing.live()) continue;
        Span along = thing.swept.z;
        // What comes down the course meets the ball sooner than where it stands says.
        if (thing.zSpeed < -0.5f && forwardSpeed > 0.0f) {
            const float meet = (thing.now.z.lo - ball.z) / (forwardSpeed - thing.zSpeed);
            along.lo = std::min(along.lo, thing.now.z.lo + thing.zSpeed * std::max(meet, 0.0f) - 1.0f);
        }
        if (!along.Overlaps(ball.z - depth, viewEnd + depth)) continue;
        const int first = std::max(0, int(std::ceil((along.lo - depth - ball.z) / kSliceDepth)));
        const int last = std::min(kSlices - 1, int(std::floor((along.hi + depth - ball.z) / kSliceDepth)));
        const int left = ColumnAt(thing.swept.x.lo - side + kColumnWidth * 0.49f);
        const int right = ColumnAt(thing.swept.x.hi + side - kColumnWidth * 0.49f);
        const auto& look = thing.renderer->sharedMaterial();
        for (int k = first; k <= last; ++k) {
            if (look == colourAt_[std::size_t(k)]) continue;
            for (int c = left; c <= right; ++c) closed_[std::size_t(k)][std::size_t(c)] = true;
        }
    }
}

void LanePlanner::Price(const CourseView& view, float ballZ) {
    std::array<float, kColumns> open{};
    for (int c = 0; c < kColumns; ++c) open[std::size_t(c)] = kCentreCost * std::abs(ColumnX(c));
    for (int k = 0; k < kSlices; ++k) {
        const auto& closed = closed_[std::size_t(k)];
        auto& cost = cost_[std::size_t(k)];
        cost = open;
        for (int c = 0; c < kColumns; ++c) {
            if (!closed[std::size_t(c)]) continue;
            for (int d : {-2, -1, 1, 2}) {
                const int n = c + d;
                if (n >= 0 && n < kColumns) cost[std::size_t(n)] += kNearClosedCost / float(std::abs(d));
            }
        }
    }
    for (const Thing& coin : view.coins()) {
        if (!coin.live()) continue;
        const float z = (coin.now.z.lo + coin.now.z.hi) * 0.5f - ballZ;
        const int k = int(std::lround(z / kSliceDepth));
        if (k < 0 || k >= kSlices) continue;
        const int from = ColumnAt(coin.now.x.lo), to = ColumnAt(coin.now.x.hi);
        for (int c = from; c <= to; ++c) cost_[std::size_t(k)][std::size_t(c)] -= kCoinBonus;
    }
}

Plan LanePlanner::Choose(const CourseView& view, engine::Vector3 ball, float radius,
                         const std::shared_ptr<render::Material>& colour, float forwardSpeed) {
    Close(view, ball, radius, colour, forwardSpeed);
    Price(view, ball.z);

    // From the far end back to the ball: the cheapest open line from every cell.
    for (int k = kSlices - 1; k >= 0; --k) {
        for (int c = 0; c < kColumns; ++c) {
            float& best = best_[std::size_t(k)][std::size_t(c)];
            if (closed_[std::size_t(k)][std::size_t(c)]) {
                best = kUnreachable;
                continue;
            }
            if (k == kSlices - 1) {
                best = cost_[std::size_t(k)][std::size_t(c)];
                continue;
            }
            best = kUnreachable;
            const float shiftCost = kShiftCost * (1.0f + kLateShift * float(k));
            for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
                const int next = c + shift;
                if (next < 0 || next >= kColumns) continue;
                const float through = best_[std::size_t(k + 1)][std::size_t(next)] + shiftCost * float(std::abs(shift));
                if (through < best) {
                    best = through;
                    step_[std::size_t(k)][std::size_t(c)] = static_cast<signed char>(shift);
                }
            }
            best += cost_[std::size_t(k)][std::size_t(c)];
        }
    }

    Plan plan;
    const auto& here = closed_[0];
    for (int lane = 0; lane < kLanes; ++lane)
        if (!here[std::size_t(ColumnAt(-6.0f + 2.0f * float(lane)))]) ++plan.safeLanes;

    // Start from the open cell nearest the ball, the cheaper one when two are as near.
    const int at = ColumnAt(ball.x);
    int start = -1;
    for (int reach = 0; reach < kColumns && start < 0; ++reach) {
        for (int c : {at - reach, at + reach}) {
            if (c < 0 || c >= kColumns || best_[0][std::size_t(c)] == kUnreachable) continue;
            if (start < 0 || best_[0][std::size_t(c)] < best_[0][std::size_t(start)]) start = c;
        }
    }
    if (start < 0) {
        plan.targetX = ball.x;
        return plan;
    }
    int column = start;
    for (int k = 0; k < kAimSlice; ++k) column += step_[std::size_t(k)][std::size_t(column)];
    plan.found = true;
    plan.targetX = ColumnX(column);
    return plan;
}

}  // namespace zen::autoplay
