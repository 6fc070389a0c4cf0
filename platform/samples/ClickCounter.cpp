/*
 * Adds the step to the count, then rewrites the label if set.
 */
#include "platform/samples/ClickCounter.h"

#include <string>

namespace zen::samples {

void ClickCounter::Increment(std::int32_t step) {
    count += step;
    if (label) label->text = "Clicks: " + std::to_string(count);
}

}  // namespace zen::samples
