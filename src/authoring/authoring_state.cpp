/*
 * Creates the session's authoring state on first use and returns that same object afterwards.
 */
#include "authoring/authoring_state.h"

#include <memory>

#include "workspace/session.h"

namespace nemra {

AuthoringState& AuthoringStateOf(Session& session) {
  if (!session.authoringState) session.authoringState = std::make_shared<AuthoringState>();
  return *session.authoringState;
}

}  // namespace nemra
