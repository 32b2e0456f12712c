/*
 * Starts loading scene 1 in the background and keeps the handle in load_.
 */
#include "content/stand_ins/loading_stand_in.h"

#include "platform/engine/engine.h"

namespace vork {

void LoadingStandIn::Start() {
  load_ = engine().scenes().LoadInBackground(1);
}

}  // namespace vork
