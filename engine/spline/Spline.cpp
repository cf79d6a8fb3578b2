/*
 * Turns control points into a world-space polyline with a running length at each sample, and
 * answers queries from that polyline. The setters only mark the cache dirty; rebuild() does the
 * work the next time a query needs it, so the cached members are mutable and the queries stay
 * const. evaluate() searches by length and project() by distance, and both end with a piece index
 * and a fraction along it that sampleOnPiece() turns into a full sample.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only shape the tangents. Neighbouring
// segments therefore meet exactly at their shared control point.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Up tilted with the slope: perpendicular to forward, in the plane of forward and world up.
glm::vec3 upAlong(const glm::vec3& forward) {
    const glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    glm::vec3 right = glm::cross(worldUp, forward);
    const float length = glm::length(right);
    // The cross product vanishes here, and dividing by its length would give NaN. Climbing answers
    // -Z and diving +Z, the limits of an up vector tilting along +Z.
    if (length < 1e-6f) return {0.0f, 0.0f, forward.y > 0.0f ? -1.0f : 1.0f};  // running straight up or down
    right /= length;
    return glm::normalize(glm::cross(forward, right));
}

}  // namespace

void Spline::setPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    ++edits_;
    dirty_ = true;
}

void Spline::setResolution(int pieces) {
    // At least one piece, because rebuild() divides by this count.
    resolution_ = std::max(1, pieces);
    ++edits_;
    dirty_ = true;
}

// Mixes both sources of change into one number, so callers compare a single value: transform
// version 2 with 5 edits gives 2000011.
std::uint64_t Spline::version() const { return transform().version() * 1000003ull + edits_; }

void Spline::rebuild() const {
    const std::uint64_t now = transform().version();
    // Samples are stored in world space, so a moved object outdates them just as an edit does.
    if (!dirty_ && builtVersion_ == now) return;
    dirty_ = false;
    builtVersion_ = now;
    samples_.clear();
    distances_.clear();
    const Transform& t = transform();
    const std::size_t n = points_.size();
    if (n == 0) return;
    if (n == 1) {
        samples_.push_back(t.transformPoint(points_[0]));
        distances_.push_back(0.0f);
        return;
    }
    // Indices past either end repeat the end point, which gives the first and last segments the
    // four points they need and makes the curve reach both ends.
    auto at = [&](std::ptrdiff_t i) { return points_[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(n) - 1))]; };
    for (std::size_t segment = 0; segment + 1 < n; ++segment) {
        const auto i = std::ptrdiff_t(segment);
        // Later segments skip k = 0, since that point is already the last sample of the segment
        // before. Three points at resolution 12 give 13 + 12 = 25 samples.
        for (int k = segment == 0 ? 0 : 1; k <= resolution_; ++k) {
            const float u = float(k) / float(resolution_);
            samples_.push_back(t.transformPoint(catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), u)));
        }
    }
    distances_.resize(samples_.size(), 0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        distances_[i] = distances_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
    }
}

const std::vector<glm::vec3>& Spline::samples() const {
    rebuild();
    return samples_;
}

float Spline::length() const {
    rebuild();
    return distances_.empty() ? 0.0f : distances_.back();
}

// Needs an up-to-date cache and piece + 1 within samples_; both callers see to that first.
SplineSample Spline::sampleOnPiece(std::size_t piece, float t) const {
    SplineSample s;
    const glm::vec3& a = samples_[piece];
    const glm::vec3& b = samples_[piece + 1];
    s.position = a + (b - a) * t;
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    // A piece with no length has no direction, so the sample keeps its default +Z forward.
    if (length > 1e-6f) s.forward = d / length;
    s.up = upAlong(s.forward);
    const float total = distances_.back();
    const float along = distances_[piece] + (distances_[piece + 1] - distances_[piece]) * t;
    s.percent = total > 0.0f ? std::clamp(along / total, 0.0f, 1.0f) : 0.0f;
    return s;
}

SplineSample Spline::evaluate(float percent) const {
    rebuild();
    if (samples_.size() < 2) {
        SplineSample s;
        s.position = samples_.empty() ? transform().position() : samples_[0];
        return s;
    }
    // Clamping would let NaN through, so non-finite input becomes the start of the curve.
    const float p = std::isfinite(percent) ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
    const float along = p * distances_.back();
    // Finds the first sample beyond `along`; the piece starts one before it. With distances 0, 2,
    // 5, 9 and percent 0.5, `along` is 4.5, the piece is 1 and t is 2.5 / 3. At percent 1 the
    // search runs off the end, hence the limit to the last piece.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), along);
    std::size_t piece = std::size_t(std::max<std::ptrdiff_t>(0, (it - distances_.begin()) - 1));
    piece = std::min(piece, samples_.size() - 2);
    const float span = distances_[piece + 1] - distances_[piece];
    const float t = span > 0.0f ? std::clamp((along - distances_[piece]) / span, 0.0f, 1.0f) : 0.0f;
    return sampleOnPiece(piece, t);
}

SplineSample Spline::project(const glm::vec3& world) const {
    rebuild();
    if (samples_.size() < 2) return evaluate(0.0f);
    std::size_t best = 0;
    float bestT = 0.0f;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const glm::vec3 d = samples_[i + 1] - samples_[i];
        const float lengthSq = glm::dot(d, d);
        // Drops a perpendicular onto the piece and clamps it to the piece's ends; a piece of zero
        // length counts as its start point.
        const float t = lengthSq > 0.0f ? std::clamp(glm::dot(world - samples_[i], d) / lengthSq, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = samples_[i] + d * t;
        const float distance = glm::dot(world - q, world - q);
        // Squared distances order the same way without a root. The strict comparison keeps the
        // earliest piece on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            bestT = t;
        }
    }
    return sampleOnPiece(best, bestT);
}

}  // namespace engine
