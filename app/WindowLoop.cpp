#include "app/MainLoop.h"

namespace zen::app {

bool RunWindowed(engine::Engine& /*engine*/, const Options& /*options*/, std::ostream& err) {
    err << "zentrova: this build has no window yet; run with --headless\n";
    return false;
}

}  // namespace zen::app
