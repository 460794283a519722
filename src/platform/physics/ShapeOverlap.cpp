#include "platform/physics/ShapeOverlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lc::physics_detail {

namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

D3 operator+(const D3& a, const D3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(const D3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
D3 Of(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A box's core: the box less Bullet's margin on every side.
struct Core {
    D3 centre;
    std::array<D3, 3> axis;
    D3 half;
    double margin = 0;
};

struct Segment {
    D3 from, to;
    double radius = 0;
};

bool BoxCore(const btCollisionShape& shape, const btTransform& t, Core& core) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    if (half.x() < 0 || half.y() < 0 || half.z() < 0) return false;
    core.centre = Of(t.getOrigin());
    for (int i = 0; i < 3; ++i) core.axis[static_cast<std::size_t>(i)] = Of(t.getBasis().getColumn(i));
    core.half = Of(half);
    core.margin = box.getMargin();
    return true;
}

bool CapsuleSegment(const btCollisionShape& shape, const btTransform& t, Segment& segment) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const int up = capsule.getUpAxis();
    const D3 along = Of(t.getBasis().getColumn(up)) * capsule.getHalfHeight();
    const D3 centre = Of(t.getOrigin());
    segment.from = centre - along;
    segment.to = centre + along;
    segment.radius = capsule.getRadius();
    return true;
}

// Squared distance from the point at `t` of a segment (a + b t, in the
// box's frame) to a box centred at the origin.
double BoxDistance2At(const D3& a, const D3& b, const D3& half, double t) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double out = std::fabs(a[i] + b[i] * t) - half[i];
        if (out > 0) sum += out * out;
    }
    return sum;
}

// Distance from a segment to a box core. The squared distance is a convex
// piecewise quadratic in the segment's parameter, with its pieces meeting
// where a coordinate crosses a face plane: each piece is solved exactly.
double SegmentBoxDistance(const Segment& s, const Core& box) {
    const D3 rel0 = s.from - box.centre;
    const D3 rel1 = s.to - box.centre;
    D3 a, b;
    double* pa[3] = {&a.x, &a.y, &a.z};
    double* pb[3] = {&b.x, &b.y, &b.z};
    for (int i = 0; i < 3; ++i) {
        const D3& u = box.axis[static_cast<std::size_t>(i)];
        *pa[i] = Dot(rel0, u);
        *pb[i] = Dot(rel1, u) - *pa[i];
    }
    std::array<double, 8> cuts{};
    int n = 0;
    cuts[static_cast<std::size_t>(n++)] = 0;
    cuts[static_cast<std::size_t>(n++)] = 1;
    for (int i = 0; i < 3; ++i) {
        if (b[i] == 0) continue;
        for (const double face : {box.half[i], -box.half[i]}) {
            const double t = (face - a[i]) / b[i];
            if (t > 0 && t < 1) cuts[static_cast<std::size_t>(n++)] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: in place
        for (int j = i; j > 0 && cuts[static_cast<std::size_t>(j - 1)] > cuts[static_cast<std::size_t>(j)]; --j)
            std::swap(cuts[static_cast<std::size_t>(j - 1)], cuts[static_cast<std::size_t>(j)]);
    double best = std::min(BoxDistance2At(a, b, box.half, 0), BoxDistance2At(a, b, box.half, 1));
    for (int k = 0; k + 1 < n; ++k) {
        const double lo = cuts[static_cast<std::size_t>(k)], hi = cuts[static_cast<std::size_t>(k + 1)];
        if (hi <= lo) continue;
        const double mid = 0.5 * (lo + hi);
        // On this piece each coordinate is inside its slab or beyond one
        // face throughout: the quadratic of the faces it is beyond.
        double num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const double x = a[i] + b[i] * mid;
            if (std::fabs(x) <= box.half[i]) continue;
            const double face = x > 0 ? box.half[i] : -box.half[i];
            num -= b[i] * (a[i] - face);
            den += b[i] * b[i];
        }
        // With no coordinate moving outside its slab the piece is at one
        // distance throughout: the middle tells it.
        if (den > 0)
            best = std::min(best, BoxDistance2At(a, b, box.half, std::clamp(num / den, lo, hi)));
        else
            best = std::min(best, BoxDistance2At(a, b, box.half, mid));
    }
    return std::sqrt(best);
}

// Closest distance between two segments.
double SegmentSegmentDistance(const Segment& p, const Segment& q) {
    const D3 d1 = p.to - p.from, d2 = q.to - q.from, r = p.from - q.from;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0) return std::sqrt(Dot(r, r));
    if (a <= 0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Dot(d1, r);
        if (e <= 0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const D3 gap = (p.from + d1 * s) - (q.from + d2 * t);
    return std::sqrt(Dot(gap, gap));
}

// Whether two boxes are further apart than `threshold` (at least 0) along
// one of their separating axes: the widest such gap is a lower bound of the
// distance between them. The axes are tried in turn and the first that
// shows it answers: most boxes apart show it along a face's axis, before
// the nine crossed edges.
bool GapExceeds(const Core& p, const Core& q, double threshold) {
    const D3 between = q.centre - p.centre;
    auto exceeds = [&](D3 axis) {
        const double len = std::sqrt(Dot(axis, axis));
        if (len < 1e-9) return false;
        axis = axis * (1.0 / len);
        double reach = 0;
        for (int i = 0; i < 3; ++i) {
            reach += p.half[i] * std::fabs(Dot(p.axis[static_cast<std::size_t>(i)], axis));
            reach += q.half[i] * std::fabs(Dot(q.axis[static_cast<std::size_t>(i)], axis));
        }
        return std::fabs(Dot(between, axis)) - reach > threshold;
    };
    for (const D3& u : p.axis)
        if (exceeds(u)) return true;
    for (const D3& v : q.axis)
        if (exceeds(v)) return true;
    for (const D3& u : p.axis)
        for (const D3& v : q.axis)
            if (exceeds(Cross(u, v))) return true;
    return false;
}

Overlap Decide(double coreGap, double margins, double slop, double band) {
    if (coreGap <= 0) return margins > slop + band ? Overlap::Yes : Overlap::Unsure;
    const double depth = margins - coreGap;  // how far into each other, as Bullet measures it
    if (depth < slop - band) return Overlap::No;
    if (depth > slop + band) return Overlap::Yes;
    return Overlap::Unsure;
}

// Two boxes: Bullet may measure them with rounded edges or sharp ones; the
// answer holds for both. Cores that cross put the boxes at least both
// margins into each other; boxes apart along an axis do not touch at all.
Overlap DecideBoxes(const Core& p, const Core& q, double slop, double band) {
    if (!GapExceeds(p, q, 0)) return p.margin + q.margin > slop + band ? Overlap::Yes : Overlap::Unsure;
    Core fullP = p, fullQ = q;
    fullP.half = p.half + D3{p.margin, p.margin, p.margin};
    fullQ.half = q.half + D3{q.margin, q.margin, q.margin};
    return GapExceeds(fullP, fullQ, band) ? Overlap::No : Overlap::Unsure;
}

}  // namespace

Overlap ClassifyOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                        const btTransform& tb, double slop, double band) {
    Core boxA, boxB;
    Segment capA, capB;
    const bool aBox = BoxCore(a, ta, boxA), bBox = BoxCore(b, tb, boxB);
    const bool aCap = !aBox && CapsuleSegment(a, ta, capA), bCap = !bBox && CapsuleSegment(b, tb, capB);
    if (aBox && bCap) return Decide(SegmentBoxDistance(capB, boxA), boxA.margin + capB.radius, slop, band);
    if (aCap && bBox) return Decide(SegmentBoxDistance(capA, boxB), boxB.margin + capA.radius, slop, band);
    if (aCap && bCap) return Decide(SegmentSegmentDistance(capA, capB), capA.radius + capB.radius, slop, band);
    if (aBox && bBox) return DecideBoxes(boxA, boxB, slop, band);
    return Overlap::Unsure;
}

}  // namespace lc::physics_detail
