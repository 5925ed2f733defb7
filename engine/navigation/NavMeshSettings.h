#pragma once

#include "engine/math/Math.h"

namespace engine {

/// What the nav mesh is built for: the agent that must fit it and the voxel
/// grid it is rasterised on. Every loaded scene is built with one set.
struct NavMeshSettings {
    float agentRadius = 0.5f;     ///< Walls are kept this far from the walkable surface, metres. [> 0]
    float agentHeight = 2.0f;     ///< Clear height an agent needs above the floor, metres. [> 0]
    float agentMaxClimb = 0.4f;   ///< Highest step an agent walks up, metres. [>= 0]
    float agentMaxSlope = 45.0f;  ///< Steepest walkable slope, degrees. [0, 90)
    float cellSize = 0.2f;    ///< Horizontal voxel size, metres; smaller is finer and slower (cost ~ 1/size^2). [> 0]
    float cellHeight = 0.1f;  ///< Vertical voxel size, metres. [> 0]
    float minRegionArea = 2.0f;         ///< Islands smaller than this are dropped, square metres. [>= 0]
    float maxEdgeLength = 12.0f;        ///< Longest polygon edge along walls, metres (0: unlimited). [>= 0]
    float maxEdgeError = 1.3f;          ///< How far simplified wall outlines may stray, in cells. [>= 0]
    float detailSampleDistance = 6.0f;  ///< Spacing of height samples on polygons, in cells (0: none). [0 or >= 1]
    float detailSampleMaxError = 1.0f;  ///< Height error the detail mesh allows, in cell heights. [>= 0]
    /// Half size of the box searched for the mesh when an agent is placed or
    /// given a destination, metres. [> 0 each]
    Vector3 queryExtents{2.0f, 4.0f, 2.0f};
    int maxAgents = 128;        ///< Agents the crowd holds before it grows (it doubles when full). [>= 1]
    int maxSearchNodes = 2048;  ///< A* node budget of one path query. [1, 65535]
};

}  // namespace engine
