/*
 * Builds and animates one corner piece of a broken block. The constructor counts the piece in
 * file-wide counters, gives it a small box body at its octant's centre and throws it outward with
 * the broken block's motion. Each Update reads the body back and recovers the whole block's frame
 * from it. It then shrinks the piece towards its corner over its life, emits its faces and shadow
 * edges, and resizes the body to match. Share turns the live count into the fraction of a block's
 * pieces worth making.
 */
#include "world/blocks/splinter.h"

#include <cmath>

#include "core/random.h"
#include "render/camera.h"
#include "render/scene/shadow_volume.h"
#include "render/shader.h"
#include "world/blocks/block_faces.h"
#include "world/blocks/block_material.h"

namespace {

// Raised in the constructor and lowered in the destructor; mostLive and thinned hold the peak and
// the tally since ResetCounts.
int liveSplinters = 0;
int mostLive = 0;
int thinned = 0;

YVector Mul(const YVector& a, const YVector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Applies only the 3x3 part of m (columns m[0..2], m[4..6], m[8..10]) and ignores the translation
// m[12..14], so it turns directions and offsets, not points.
YVector Rotate(const YMatrix& m, const YVector& v) {
    return {v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
            v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]};
}

// Whether face f lies on the block's surface for the piece of corner `octant`: its normal points
// the way of the octant's corner sign.
bool OuterFace(int f, int octant) {
    const YVector& n = BOX_FACE_NORMALS[f];
    const YVector& c = BOX_CORNER_SIGNS[octant];
    // Example: corner signs (1,-1,1) make a face normal (0,-1,0) outer (dot 1) and (0,1,0) inner
    // (dot -1).
    return n.Dot(c) > 0.0f;
}

} // namespace

YSplinter::YSplinter(const YBlockType* type_, const YMatrix& blockMatrix, int octant_, const float splits_[8],
                     float life_, YRigidBody* blockBody)
    : type(type_), octant(octant_), life(life_), initialLife(life_) {
    if (++liveSplinters > mostLive) mostLive = liveSplinters;
    for (int j = 0; j < 8; ++j) splits[j] = splits_[j];
    // The piece's own corner is the fixed end of every span, so its value never moves a vertex or
    // a uv.
    splits[octant] = 1.0f;
    const YVector h = type->halfExtents;
    // The piece's box starts at half the block's half extents, one octant of the block.
    const YVector q = h * 0.5f;
    body.CreateBox(&q, false, true);
    const float m = type->mass * 0.0125f;
    // Diagonal box inertia from the piece's half extents q, scaled by m / 12.
    const YVector inertia = YVector(q.y * q.y + q.z * q.z, q.x * q.x + q.z * q.z, q.x * q.x + q.y * q.y) * (m / 12.0f);
    body.SetMassDiagonal(m, &inertia, true);
    // Centre of the octant: half extents (1,1,1) with corner signs (1,-1,1) give (0.5,-0.5,0.5).
    offset = Mul(BOX_CORNER_SIGNS[octant], h * 0.5f);
    Place(blockMatrix);
    if (blockBody) {
        // Uniform in 4..10 units per second.
        const float speed = 7.0f + 6.0f * Rand01() - 3.0f;
        YMatrix placed;
        body.GetMatrix(&placed);
        const YVector at(placed.m[12], placed.m[13], placed.m[14]);
        YVector out = at - YVector(blockMatrix.m[12], blockMatrix.m[13], blockMatrix.m[14]);
        const float len = std::sqrt(out.Dot(out));
        // Direction from the block centre to the piece; (0,0,1) when they coincide, so the
        // normalisation never divides by zero.
        out = len > 1e-6f ? out * (1.0f / len) : YVector(0, 0, 1);
        YVector pointVel(0, 0, 0), angular(0, 0, 0);
        blockBody->GetPointVel(&at, &pointVel);
        blockBody->GetAngularVel(&angular);
        // The piece takes the broken block's velocity at its own position and the block's spin,
        // plus the outward throw.
        const YVector vel = out * speed + pointVel;
        body.SetLinearVel(&vel);
        body.SetAngularVel(&angular);
    }
    YVector dir = offset;
    const float len = std::sqrt(dir.Dot(dir));
    dir = len < 1e-6f ? YVector(0, 0, 0) : dir * (1.0f / len);
    // Each axis varies by up to ±0.125, so pieces of one block don't leave on exactly mirrored
    // paths.
    const YVector jitter(0.25f * Rand01() - 0.125f, 0.25f * Rand01() - 0.125f, 0.25f * Rand01() - 0.125f);
    // A one-off push along the offset, proportional to the piece's mass.
    const YVector force = (dir + jitter) * (m * 50.0f);
    body.AddForce(&force);
}

YSplinter::~YSplinter() { --liveSplinters; }

int YSplinter::LiveCount() { return liveSplinters; }

int YSplinter::MostLive() { return mostLive; }

int YSplinter::ThinnedCount() { return thinned; }

void YSplinter::CountThinned(int pieces) { thinned += pieces; }

void YSplinter::ResetCounts() {
    // The peak restarts from the current count, not zero, because those splinters are still alive.
    mostLive = liveSplinters;
    thinned = 0;
}

float YSplinter::Share() {
    // Example: with 2304 live, (2560 - 2304) / (2560 - 2048) = 0.5.
    if (liveSplinters <= SPLINTER_SHARE_FROM) return 1.0f;
    if (liveSplinters >= SPLINTER_LIMIT) return 0.0f;
    return static_cast<float>(SPLINTER_LIMIT - liveSplinters) /
           static_cast<float>(SPLINTER_LIMIT - SPLINTER_SHARE_FROM);
}

// m is kept as the block frame; only the body is shifted by the rotated offset.
void YSplinter::Place(const YMatrix& m) {
    matrix = m;
    YMatrix at = m;
    const YVector o = Rotate(m, offset);
    at.m[12] += o.x;
    at.m[13] += o.y;
    at.m[14] += o.z;
    body.SetMatrix(&at);
}

void YSplinter::Update(float dt) {
    if (Dying()) return;
    life -= dt;
    const float f = life / initialLife;
    // Written as !(f >= 0.1) so a NaN fraction also ends the piece; otherwise it goes once a tenth
    // of its life is left.
    if (!(f >= 0.1f)) {
        ScheduleDeath();
        return;
    }
    // The body tracks the piece's centre; subtracting the rotated offset gives back the
    // block-centre frame the corners are built in.
    body.GetMatrix(&matrix);
    const YVector o = Rotate(matrix, offset);
    matrix.m[12] -= o.x;
    matrix.m[13] -= o.y;
    matrix.m[14] -= o.z;
    // The piece is removed at once rather than drawn from a non-finite frame.
    if (!std::isfinite(matrix.m[12]) || !std::isfinite(matrix.m[13]) || !std::isfinite(matrix.m[14])) {
        Schedule(0.0f);
        return;
    }

    const YVector h = type->halfExtents;
    const YVector& ci = BOX_CORNER_SIGNS[octant];
    YVector local[8], world[8];
    for (int j = 0; j < 8; ++j) {
        const YVector& cj = BOX_CORNER_SIGNS[j];
        // Each corner slides from the piece's corner towards corner j by splits[j] * f. Example:
        // h.x = 1, ci.x = 1, cj.x = -1, split 0.5 and f = 1 give x = 1 - 2 * 0.5 = 0; at f = 0.5
        // it is 0.5, so the piece shrinks into its corner.
        local[j] = Mul(h, ci + (cj - ci) * (splits[j] * f));
        world[j] = matrix.TransformPoint(local[j]);
    }
    const YBlockMaterial* mat = type->material;
    const float shade = mat->health <= 0.0f ? -1.0f : 0.0f;
    const YMatrix inverse = matrix.InverseAffine();
    // The camera in the block's own frame, so the facing test can use the untransformed face
    // normals.
    const YVector camera = inverse.TransformPoint(g_Camera.Position());
    const YVector pieceCentre = Mul(h, ci) * 0.5f;
    bool lit[6];
    for (int fc = 0; fc < 6; ++fc) {
        const YVector n = Rotate(matrix, BOX_FACE_NORMALS[fc]);
        // Per-face light side, read below to find shadow silhouette edges.
        lit[fc] = g_Camera.lightDir.Dot(n) > 0.0f;
        const bool outer = OuterFace(fc, octant);
        YShader* shader = outer ? mat->shader : mat->inShader;
        const bool blended = shader && shader->IsBlended();
        const bool towards = FaceTowardsCamera(BOX_FACE_NORMALS[fc], pieceCentre, camera);
        // A face turned away from the camera is skipped unless its shader blends.
        if (!blended && !towards) continue;
        const int* k = BOX_FACE_CORNERS[fc];
        YVector2 uv[4];
        if (outer) {
            int ki = 0;
            for (int c = 0; c < 4; ++c) {
                // ki is the quad slot that holds the piece's own corner; the uvs spread out from
                // that slot's uv.
                if (k[c] == octant) ki = c;
            }
            for (int c = 0; c < 4; ++c) {
                const YVector2& a = BOX_QUAD_UV[ki];
                const YVector2& b = BOX_QUAD_UV[c];
                // Example: split 0.5 at f = 1 gives s = 0.25 of the way from the corner's uv
                // towards slot c's uv, and the patch shrinks with f.
                const float s = splits[k[c]] * f * 0.5f;
                uv[c] = YVector2(a.u + (b.u - a.u) * s, a.v + (b.v - a.v) * s);
            }
        } else {
            // Fracture faces use the quad's uvs at a fixed half scale, unchanged as the piece
            // shrinks.
            for (int c = 0; c < 4; ++c) uv[c] = YVector2(BOX_QUAD_UV[c].u * 0.5f, BOX_QUAD_UV[c].v * 0.5f);
        }
        // Blended faces drawn while turned away get their normal flipped and halved.
        BuildSplinterFace(AddBlockFace(), world[k[0]], world[k[1]], world[k[2]], world[k[3]], towards ? n : n * -0.5f,
                          uv, shader, shade);
    }
    if (ShadowsEnabled()) {
        for (const auto& e : BOX_EDGES) {
            // e[0] and e[1] are corners and e[2] and e[3] the two faces meeting there; only edges
            // between a lit and an unlit face become shadow edges.
            if (lit[e[2]] != lit[e[3]]) AddShadowEdge(&world[e[0]], &world[e[1]], lit[e[2]]);
        }
    }
    const YVector half = h * (f * 0.5f);
    body.SetHalfSize(&half);
    // The box stays flush with the block corner: centre ci * h * (1 - f / 2) plus half size h * f
    // / 2 reaches ci * h for every f.
    offset = Mul(ci, h * (1.0f - f * 0.5f));
}
