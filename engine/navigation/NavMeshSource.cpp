#include "engine/navigation/NavMeshSource.h"

// The marker has no behaviour of its own; the builder reads it.
