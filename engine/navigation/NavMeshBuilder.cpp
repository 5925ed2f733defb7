/*
 * Turns the triangles of the loaded scenes into one Detour mesh. Collect walks each scene's object
 * tree and gathers vertices, indices and one area per triangle; Build voxelises them with Recast,
 * filters and shrinks the walkable space, traces it into polygons and packs those for Detour. Each
 * Recast stage works on what earlier ones left, so their order matters, and owning pointers free
 * the intermediate results on an early return. A null mesh with an empty error text means that
 * nothing was walkable.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Dispatch.h"
#include "engine/core/GeometrySource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast reports its own failures through the context; they go to our log.
class RecastLog : public rcContext {
public:
    // The base constructor switches on both logging and timing; only the log is used here.
    RecastLog() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress messages are dropped. A later error replaces an earlier one, so
        // Fail reports the most recent.
        if (category != RC_LOG_ERROR) return;
        lastError.assign(msg, static_cast<std::size_t>(len));
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// marked and area are passed by value, so a source affects its own object and those below it but
// not its siblings. A source further down overrides the inherited area, and the last enabled one
// on an object wins. An inactive or dying object cuts off its whole subtree.
void CollectFrom(const SceneObject& object, bool marked, int area, NavMeshGeometry& out) {
    if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
    for (const auto& c : object.components()) {
        auto* source = dynamic_cast<NavMeshSource*>(c.get());
        if (source && source->enabled()) {
            marked = true;
            area = source->area;
        }
    }
    if (marked) {
        for (const auto& c : object.components()) {
            auto* geometry = dynamic_cast<GeometrySource*>(c.get());
            if (!geometry) continue;
            bool contributes = false;
            Guarded(c.get(), "ContributesGeometry", [&] { contributes = geometry->ContributesGeometry(); });
            if (!contributes) continue;
            // Filled locally first, so a source that fails halfway leaves nothing in out.
            std::vector<Vector3> vertices;
            std::vector<int> indices;
            if (!Guarded(c.get(), "AppendWorldTriangles", [&] { geometry->AppendWorldTriangles(vertices, indices); }))
                continue;
            if (indices.size() % 3 != 0) {
                Log::Error("NavMesh: " + std::string(c->TypeName()) + " on '" + object.name() +
                           "' gave an index count that is not a multiple of 3; its geometry is skipped");
                continue;
            }
            // kNotWalkable lies outside the range of real areas and clamping would turn it into
            // one, so it is tested first.
            unsigned char triArea = static_cast<unsigned char>(area == NavMeshSource::kNotWalkable
                                                                   ? NavMeshSource::kNotWalkable
                                                                   : Clamp(area, 0, NavMeshSource::kMaxArea));
            // A source numbers its vertices from 0, so its indices are shifted by what is already
            // stored: with 100 vertices in out, index 2 becomes 102. This must be read before the
            // new vertices are appended.
            const int base = static_cast<int>(out.vertices.size());
            const int count = static_cast<int>(vertices.size());
            bool badIndex = false;
            for (std::size_t i = 0; i < indices.size(); i += 3) {
                int a = indices[i], b = indices[i + 1], d = indices[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) {
                    badIndex = true;
                    continue;
                }
                // One NaN or infinite corner would spoil the bounds that Build computes, so such a
                // triangle is left out without a message.
                if (!Finite(vertices[a]) || !Finite(vertices[b]) || !Finite(vertices[d])) continue;
                out.indices.insert(out.indices.end(), {base + a, base + b, base + d});
                out.areas.push_back(triArea);
            }
            if (badIndex)
                Log::Error("NavMesh: " + std::string(c->TypeName()) + " on '" + object.name() +
                           "' gave triangle indices out of range; those triangles are skipped");
            // Unused vertices are appended too; leaving some out would shift the positions the
            // stored indices refer to.
            out.vertices.insert(out.vertices.end(), vertices.begin(), vertices.end());
        }
    }
    for (const auto& child : object.children()) CollectFrom(*child, marked, area, out);
}

bool Fail(std::string* error, RecastLog& ctx, const char* step) {
    if (error) *error = std::string(step) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
    return false;
}

}  // namespace

NavMeshGeometry NavMeshBuilder::Collect(const SceneManagerState& scenes) {
    NavMeshGeometry out;
    for (const auto& scene : scenes.loaded)
        for (const auto& root : scene->roots) CollectFrom(*root, false, NavMeshSource::kWalkable, out);
    return out;
}

NavMeshPtr NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshSettings& s, NavMeshBuildStats* stats,
                                 std::string* error) {
    if (error) error->clear();
    NavMeshBuildStats local;
    NavMeshBuildStats& st = stats ? *stats : local;
    // Reset before the first return, so a failed build never leaves figures from an earlier one.
    st = {};
    st.inputTriangles = geometry.triangleCount();
    // Also guards the access to vertices[0] below.
    if (geometry.triangleCount() == 0) return nullptr;
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused as well.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0)) {
        if (error) *error = "settings out of range (cell size, cell height and agent height must be > 0)";
        return nullptr;
    }

    const float* verts = &geometry.vertices[0].x;
    // Recast reads a flat array of x, y, z floats; padding in Vector3 would break the pointer
    // taken above.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = geometry.triangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = Clamp(s.agentMaxSlope, 0.0f, 89.9f);
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it does not fit. With the defaults, 2.0 / 0.1 gives 20 cells of height, 0.4 / 0.1
    // gives 4 of climb, and 0.5 / 0.2 = 2.5 becomes 3 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(std::max(0.0f, s.agentMaxClimb) / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(std::max(0.0f, s.maxEdgeLength) / cfg.cs);
    cfg.maxSimplificationError = std::max(0.0f, s.maxEdgeError);
    const float cellArea = cfg.cs * cfg.cs;
    // Square metres become a cell count, cut to a whole number: 2 square metres at a cell size of
    // 0.5 is 2 / 0.25 = 8 cells.
    cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / cellArea);
    cfg.mergeRegionArea = static_cast<int>(20.0f * 20.0f);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A spacing under 0.9 cells counts as 0, which turns height sampling off; 6 cells of 0.2 m
    // gives 1.2 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * std::max(0.0f, s.detailSampleMaxError);

    // Only the indexed vertices decide the bounds (sources may hand over spares).
    Vector3 bmin{Mathf::Infinity}, bmax{-Mathf::Infinity};
    for (int i : geometry.indices) {
        bmin = glm::min(bmin, geometry.vertices[i]);
        bmax = glm::max(bmax, geometry.vertices[i]);
    }
    // Headroom above the highest floor so the top surface gets its clearance.
    bmax.y += s.agentHeight;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    // Worked out in double and checked before rcCalcGridSize stores the size as int, which a huge
    // extent could overflow. At cell size 0.2 a 1000 m square needs 5000 x 5000 = 25 million cells
    // and passes; a 2000 m square needs 100 million and is refused.
    const double w = std::ceil((static_cast<double>(bmax.x) - bmin.x) / cfg.cs);
    const double d = std::ceil((static_cast<double>(bmax.z) - bmin.z) / cfg.cs);
    // A runaway source (a far-off stray triangle) must not exhaust memory.
    constexpr double kMaxCells = 64.0 * 1024 * 1024;
    if (w * d > kMaxCells || w > 32767 || d > 32767) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "level too large for cell size %.3f (grid %.0f x %.0f)", cfg.cs, w, d);
        if (error) *error = buf;
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    st.gridWidth = cfg.width;
    st.gridDepth = cfg.height;

    RecastLog ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(error, ctx, "heightfield");
        return nullptr;
    }
    // Walkable slope first; then the source's area replaces Recast's generic walkable id.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.indices.data(), ntris, areas.data());
    for (int i = 0; i < ntris; ++i) {
        if (areas[i] == RC_NULL_AREA) continue;
        unsigned char a = geometry.areas[i];
        // Shifted up by one because RC_NULL_AREA is 0 and area 0 is a real area: 0 is stored as 1,
        // 15 as 16. The shift is undone once the polygons exist.
        areas[i] = a == NavMeshSource::kNotWalkable ? RC_NULL_AREA : static_cast<unsigned char>(a + 1);
    }
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.indices.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        Fail(error, ctx, "rasterisation");
        return nullptr;
    }
    // This filter can make spans walkable again, so it runs before the two that take away ledges
    // and places with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Fail(error, ctx, "compact heightfield");
        return nullptr;
    }
    // The later stages read only the compact form, so the voxel field is freed before they
    // allocate more.
    solid.reset();
    // Pulls the walkable area back from walls by the agent's radius, so a path for its centre
    // leaves room for its body. Regions are built from what remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        Fail(error, ctx, "erosion");
        return nullptr;
    }
    // Regions grow from the distance field, so that comes first. The border size is 0 because a
    // single tile has no neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(error, ctx, "regions");
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        Fail(error, ctx, "contours");
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        Fail(error, ctx, "polygons");
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Fail(error, ctx, "detail mesh");
        return nullptr;
    }
    st.polygons = pmesh->npolys;
    if (pmesh->npolys == 0) return nullptr;  // geometry, but nothing an agent fits on
    // Polygons refer to vertices by 16-bit index, and Detour refuses a mesh this large; checking
    // here gives a message that says what to change.
    if (pmesh->nverts >= 0xffff) {
        if (error) *error = "too many vertices for one mesh; raise the cell size";
        return nullptr;
    }
    // Poly flags carry the area as a bit, so a query's area mask is Detour's include mask.
    for (int i = 0; i < pmesh->npolys; ++i) {
        unsigned char a = pmesh->areas[i];
        // Stored area 1 becomes flag 1 and area 0; stored area 3 becomes flag 4 and area 2. A
        // polygon with flag 0 matches no include mask.
        pmesh->flags[i] = a >= 1 && a <= 16 ? static_cast<unsigned short>(1u << (a - 1)) : 0;
        if (a >= 1 && a <= 16) pmesh->areas[i] = static_cast<unsigned char>(a - 1);
    }

    // Voxel tops sit up to one cell above the true surface; half a cell down
    // centres that error on the floor agents stand on.
    const float drop = cfg.ch * 0.5f;
    // Detail vertices hold world heights and are lowered one by one. Polygon vertices are cell
    // offsets from bmin, so lowering the bounds moves them all. With cells 0.1 m high the drop is
    // 0.05 m.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= drop;
    pmesh->bmin[1] -= drop;
    pmesh->bmax[1] -= drop;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in metres, so they come from the settings and not from the cell
    // counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        if (error) *error = "Detour could not pack the mesh";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds and frees it with itself. On
    // failure the buffer still belongs to this function and is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        if (error) *error = "Detour could not load the mesh";
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
