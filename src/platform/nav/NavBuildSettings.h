#pragma once
// How finely the walkable floor is sampled and which body it is carved for.
// One navigation mesh serves every agent: it is carved for the cafe's people
// (2 units tall, of radius 0.4), so a wider agent brushes walls and a narrower
// one keeps a little more distance than it needs.
namespace lc {

struct NavBuildSettings {
    // Horizontal sample spacing. Walls are carved a whole number of cells
    // deep: a third of the agent radius carves exactly the radius.
    float cellSize = 0.4f / 3.0f;
    float cellHeight = 0.02f;   // vertical sample spacing: how far above the floor agents may stand
    float agentHeight = 2.0f;   // clearance needed under anything overhead
    float agentRadius = 0.4f;   // distance kept from walls and obstacles
    float agentMaxClimb = 0.3f; // highest step walked up or down
    float agentMaxSlope = 45.0f; // degrees
    // A floor wider than this many cells is sampled more coarsely instead,
    // so that a stray huge ground plane cannot exhaust memory.
    int maxCellsPerSide = 1024;
    // Cells along a side of one tile of the mesh (36: 4.8 m, a computer's
    // place and the way round it). A change builds again only the tiles it
    // reaches, one a frame, so a tile is what a frame may spend at a
    // purchase (about a millisecond); smaller tiles cost less each, but each
    // also samples a border of its own and cuts the floor and the ways over
    // it into more polygons.
    int tileCells = 36;
};

}  // namespace lc
