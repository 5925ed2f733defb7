/*
 * Passes the static nav mesh calls on to the running engine's NavigationService and holds no mesh
 * itself. Without a service, queries, builds and changes log an error and come back as a miss, an
 * invalid path or false, while IsBuilt and the settings getter stay silent and answer false or the
 * defaults.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavigationService.h"

namespace engine {

namespace {

NavigationService* ServiceFor(const char* operation) {
    NavigationService* s = NavigationService::Current();
    if (!s) Log::Error(std::string("NavMesh.") + operation + " needs a running engine");
    return s;
}

}  // namespace

float NavMeshPath::Length() const {
    float length = 0;
    // Starts at the second corner, so a path of no corners or one has length 0; (0,0,0), (3,0,0),
    // (3,0,4) gives 3 + 4 = 7.
    for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavigationService* s = ServiceFor("SamplePosition");
    if (!s) {
        hit = NavMeshHit{};
        hit.position = sourcePosition;
        return false;
    }
    return s->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    NavigationService* s = ServiceFor("CalculatePath");
    if (!s) {
        path.ClearCorners();
        return false;
    }
    return s->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::Build() {
    NavigationService* s = ServiceFor("Build");
    return s && s->Build();
}

void NavMesh::Clear() {
    if (NavigationService* s = ServiceFor("Clear")) s->Clear();
}

bool NavMesh::IsBuilt() {
    NavigationService* s = NavigationService::Current();
    return s && s->hasMesh();
}

const NavMeshSettings& NavMesh::settings() {
    // Static because a reference to it is returned and must outlive the call.
    static const NavMeshSettings defaults;
    NavigationService* s = NavigationService::Current();
    return s ? s->settings() : defaults;
}

void NavMesh::settings(const NavMeshSettings& value) {
    if (NavigationService* s = ServiceFor("settings")) s->settings(value);
}

}  // namespace engine
