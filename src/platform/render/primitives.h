#pragma once

#include "platform/math/vector3.h"
#include "platform/mesh/mesh.h"
#include "platform/render/shared_mesh.h"

namespace vork {

// Simple shapes for content, centred on the origin of their object, with outward normals,
// texture coordinates and one submesh. Front faces wind clockwise as seen from outside, which
// is what the renderer draws; back faces are not drawn.

/// A box of full size `size` (world units along x, y, z), its faces split so that each keeps
/// its own normal.
Mesh MakeBox(Vector3 size);
/// A ball of `radius` (world units) made of `segments` (>= 3) around and `rings` (>= 2) from
/// pole to pole.
Mesh MakeSphere(float radius, int segments = 24, int rings = 16);
/// A capsule standing along y: total `height` from tip to tip (at least 2 × radius).
Mesh MakeCapsule(float radius, float height, int segments = 16, int rings = 8);
/// A closed cylinder standing along y.
Mesh MakeCylinder(float radius, float height, int segments = 24);
/// A flat rectangle facing +y: `width` along x, `depth` along z.
Mesh MakePlane(float width, float depth);

/// One shared box mesh per size, so that every piece of that size is drawn in one batch. Safe
/// to call from a scene being built off the main thread.
MeshRef SharedBoxMesh(Vector3 size);

}  // namespace vork
