#pragma once
// The bot's choice of line: the course ahead cut into slices along it and columns across it, every
// cell closed where a thing of another colour than the ball will have there stands (the colour
// gates ahead counted in), and the cheapest open line through them picked by dynamic programming:
// little sideways travel, room from what is closed, coins on the way.
#include <array>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "tools/autoplay/CourseView.h"

namespace zen::autoplay {

struct Plan {
    bool found = false;    ///< an open line reaches the end of the view
    float targetX = 0.0f;  ///< where across to steer now
    int safeLanes = 0;     ///< of the seven 2-wide lanes, those open where the ball is
};

class LanePlanner {
public:
    static constexpr int kSlices = 60;
    static constexpr float kSliceDepth = 0.5f;  ///< the view reaches kSlices * kSliceDepth ahead
    static constexpr int kColumns = 27;
    static constexpr float kColumnWidth = 0.5f;
    static constexpr float kFirstColumn = -6.5f;
    static constexpr int kLanes = 7;

    /// `ball` is the ball's centre, `radius` its size; `colour` what it passes through now;
    /// `forwardSpeed` how fast it goes down the course, to time what moves along it.
    [[nodiscard]] Plan Choose(const CourseView& view, engine::Vector3 ball, float radius,
                              const std::shared_ptr<render::Material>& colour, float forwardSpeed);

    [[nodiscard]] static float ColumnX(int column) { return kFirstColumn + kColumnWidth * float(column); }

private:
    void Close(const CourseView& view, engine::Vector3 ball, float radius,
               const std::shared_ptr<render::Material>& colour, float forwardSpeed);
    void Price(const CourseView& view, float ballZ);

    std::array<std::array<bool, kColumns>, kSlices> closed_{};
    std::array<std::array<float, kColumns>, kSlices> cost_{};
    std::array<std::array<float, kColumns>, kSlices> best_{};
    std::array<std::array<signed char, kColumns>, kSlices> step_{};
    std::array<std::shared_ptr<render::Material>, kSlices> colourAt_{};
};

}  // namespace zen::autoplay
