#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Fields.h"

// The marker has no behaviour of its own; the builder reads it.

namespace engine {

ENGINE_FIELDS(NavMeshSource) { f.Field("area", &T::area).Range(0, NavMeshSource::kMaxArea); }

}  // namespace engine
