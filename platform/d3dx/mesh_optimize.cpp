// In-place mesh optimisation: compaction, attribute sort, vertex-cache triangle order.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/d3dx/mesh_geometry.h"

namespace d3dx {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr size_t kCacheSize = 32;

// Greedy triangle order for a small LRU cache (scores after T. Forsyth's linear-speed method),
// in time linear in the number of triangles whatever the mesh: each vertex keeps the corners
// of its triangles not yet emitted in a list with O(1) removal, scores are worked out when
// asked from the cache position and the remaining count, and the next triangle is the best
// among at most kCandidatesPerVertex live triangles of each cached vertex. That bound only
// matters where a vertex has more triangles than that (a face of 200,000 corners on three
// points); the input order picks up where the cache holds nothing left to draw.
// `indices` holds the triangles of one attribute run; run() returns their new order.
class CacheOrder {
public:
    explicit CacheOrder(const std::vector<uint32_t>& indices) : indices_(indices) {
        uint32_t maxVertex = 0;
        for (uint32_t v : indices) maxVertex = std::max(maxVertex, v);
        const size_t vertices = indices.empty() ? 0 : size_t{maxVertex} + 1;
        first_.assign(vertices + 1, 0);
        for (uint32_t v : indices) ++first_[v + 1];
        for (size_t v = 0; v < vertices; ++v) first_[v + 1] += first_[v];
        live_.assign(vertices, 0);
        corners_.resize(indices.size());
        slot_.resize(indices.size());
        for (uint32_t c = 0; c < indices.size(); ++c) {
            const uint32_t v = indices[c];
            const uint32_t at = first_[v] + live_[v]++;
            corners_[at] = c;
            slot_[c] = at;
        }
        cachePosition_.assign(vertices, -1);
        emitted_.assign(indices.size() / 3, false);
        for (size_t p = 0; p < kCacheSize; ++p) {
            positionScore_[p] = p < 3 ? 0.75f
                                      : std::pow(1.0f - static_cast<float>(p - 3) / static_cast<float>(kCacheSize - 3),
                                                 1.5f);
        }
    }

    std::vector<uint32_t> run() {
        std::vector<uint32_t> order;
        order.reserve(emitted_.size());
        size_t scanFrom = 0;
        for (;;) {
            uint32_t next = bestInCache();
            if (next == kNone) {
                while (scanFrom < emitted_.size() && emitted_[scanFrom]) ++scanFrom;
                if (scanFrom == emitted_.size()) break;
                next = static_cast<uint32_t>(scanFrom);
            }
            emit(next);
            order.push_back(next);
        }
        return order;
    }

private:
    static constexpr uint32_t kCandidatesPerVertex = 32;

    float score(uint32_t v) const {
        const uint32_t remaining = live_[v];
        if (remaining == 0) return -1.0f;
        const int position = cachePosition_[v];
        const float cached = position >= 0 ? positionScore_[position] : 0.0f;
        return cached + 2.0f / std::sqrt(static_cast<float>(remaining));
    }

    float triangleScore(uint32_t t) const {
        return score(indices_[3 * t]) + score(indices_[3 * t + 1]) + score(indices_[3 * t + 2]);
    }

    // Ties go to the earlier triangle, so that the order does not depend on list order.
    uint32_t bestInCache() const {
        uint32_t best = kNone;
        float bestScore = 0.0f;
        for (size_t i = 0; i < cacheCount_; ++i) {
            const uint32_t v = cache_[i];
            const uint32_t count = std::min(live_[v], kCandidatesPerVertex);
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t t = corners_[first_[v] + k] / 3;
                const float s = triangleScore(t);
                if (best == kNone || s > bestScore || (s == bestScore && t < best)) {
                    best = t;
                    bestScore = s;
                }
            }
        }
        return best;
    }

    // Takes corner c out of its vertex's live list by moving the list's last corner into its slot.
    void removeCorner(uint32_t c) {
        const uint32_t v = indices_[c];
        const uint32_t last = first_[v] + --live_[v];
        const uint32_t moved = corners_[last];
        corners_[slot_[c]] = moved;
        slot_[moved] = slot_[c];
    }

    void touch(uint32_t v) {
        size_t at = 0;
        while (at < cacheCount_ && cache_[at] != v) ++at;
        if (at == cacheCount_) {
            if (cacheCount_ == cache_.size()) cachePosition_[cache_[--cacheCount_]] = -1;
            ++cacheCount_;
        }
        for (size_t i = std::min(at, cacheCount_ - 1); i > 0; --i) cache_[i] = cache_[i - 1];
        cache_[0] = v;
    }

    void emit(uint32_t t) {
        emitted_[t] = true;
        for (uint32_t k = 0; k < 3; ++k) removeCorner(3 * t + k);
        for (uint32_t k = 0; k < 3; ++k) touch(indices_[3 * t + k]);
        for (size_t i = 0; i < cacheCount_; ++i) {
            cachePosition_[cache_[i]] = i < kCacheSize ? static_cast<int>(i) : -1;
        }
        // The cache holds kCacheSize vertices; the extra slots only carry one emit's overflow.
        while (cacheCount_ > kCacheSize) cachePosition_[cache_[--cacheCount_]] = -1;
    }

    const std::vector<uint32_t>& indices_;
    std::vector<uint32_t> first_;    // per vertex: where its corners start in corners_
    std::vector<uint32_t> live_;     // per vertex: how many of its corners are not yet emitted
    std::vector<uint32_t> corners_;  // corners by vertex, the live ones first
    std::vector<uint32_t> slot_;     // per corner: its place in corners_
    std::vector<int> cachePosition_;
    std::vector<bool> emitted_;
    std::array<uint32_t, kCacheSize + 3> cache_{};
    size_t cacheCount_ = 0;
    std::array<float, kCacheSize> positionScore_{};
};

void reorderFaces(MeshGeometry& mesh, const std::vector<uint32_t>& order, std::vector<uint32_t>& faceRemap) {
    std::vector<uint32_t> indices(order.size() * 3);
    std::vector<DWORD> attributes(order.size());
    std::vector<uint32_t> remap(order.size());
    for (size_t f = 0; f < order.size(); ++f) {
        std::copy_n(mesh.indices.begin() + 3 * order[f], 3, indices.begin() + 3 * f);
        attributes[f] = mesh.attributes[order[f]];
        remap[f] = faceRemap[order[f]];
    }
    mesh.indices.swap(indices);
    mesh.attributes.swap(attributes);
    faceRemap.swap(remap);
}

// Renumbers the vertices: newToOld lists, for each new vertex, the old one it copies.
void reorderVertices(MeshGeometry& mesh, const std::vector<uint32_t>& newToOld, std::vector<uint32_t>& vertexRemap) {
    std::vector<uint32_t> oldToNew(mesh.vertexCount(), kNone);
    std::vector<uint8_t> vertices(newToOld.size() * mesh.stride);
    std::vector<uint32_t> reps(newToOld.size());
    std::vector<uint32_t> remap(newToOld.size());
    for (uint32_t n = 0; n < newToOld.size(); ++n) oldToNew[newToOld[n]] = n;
    for (uint32_t n = 0; n < newToOld.size(); ++n) {
        const uint32_t old = newToOld[n];
        std::memcpy(vertices.data() + static_cast<size_t>(n) * mesh.stride,
                    mesh.vertices.data() + static_cast<size_t>(old) * mesh.stride, mesh.stride);
        remap[n] = vertexRemap[old];
    }
    // Each group of vertices at one file position is represented by its first vertex in the
    // new order.
    std::vector<uint32_t> groupRep(mesh.vertexCount(), kNone);
    for (uint32_t n = 0; n < newToOld.size(); ++n) {
        uint32_t& rep = groupRep[mesh.pointReps[newToOld[n]]];
        if (rep == kNone) rep = n;
        reps[n] = rep;
    }
    for (uint32_t& index : mesh.indices) index = oldToNew[index];
    mesh.vertices.swap(vertices);
    mesh.pointReps.swap(reps);
    vertexRemap.swap(remap);
}

}  // namespace

size_t cacheMisses(const uint32_t* indices, size_t triangleCount) {
    std::array<uint32_t, kCacheSize> fifo{};
    size_t filled = 0, oldest = 0, misses = 0;
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        if (std::find(fifo.begin(), fifo.begin() + filled, indices[i]) != fifo.begin() + filled) continue;
        ++misses;
        if (filled < kCacheSize) {
            fifo[filled++] = indices[i];
        } else {
            fifo[oldest] = indices[i];
            oldest = (oldest + 1) % kCacheSize;
        }
    }
    return misses;
}

void optimizeGeometry(MeshGeometry& mesh, DWORD flags, std::vector<uint32_t>* faceRemapOut,
                      std::vector<uint32_t>* vertexRemapOut) {
    std::vector<uint32_t> faceRemap(mesh.faceCount());
    std::iota(faceRemap.begin(), faceRemap.end(), 0u);
    std::vector<uint32_t> vertexRemap(mesh.vertexCount());
    std::iota(vertexRemap.begin(), vertexRemap.end(), 0u);
    const bool compact = (flags & D3DXMESHOPT_COMPACT) != 0;
    const bool cache = (flags & (D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER)) != 0;

    if (compact) {
        std::vector<uint32_t> kept;
        for (uint32_t f = 0; f < mesh.faceCount(); ++f) {
            const uint32_t* t = &mesh.indices[3 * f];
            if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) kept.push_back(f);
        }
        if (kept.size() != mesh.faceCount()) reorderFaces(mesh, kept, faceRemap);
    }
    if (cache || (flags & D3DXMESHOPT_ATTRSORT)) {
        std::vector<uint32_t> identity;
        sortByAttribute(mesh, &identity);
        std::vector<uint32_t> remap(identity.size());
        for (size_t f = 0; f < identity.size(); ++f) remap[f] = faceRemap[identity[f]];
        faceRemap.swap(remap);
    }
    if (cache) {
        std::vector<uint32_t> order;
        order.reserve(mesh.faceCount());
        for (const D3DXATTRIBUTERANGE& range : mesh.table) {
            std::vector<uint32_t> run(mesh.indices.begin() + 3 * range.FaceStart,
                                      mesh.indices.begin() + 3 * (range.FaceStart + range.FaceCount));
            std::vector<uint32_t> local = CacheOrder(run).run();
            std::vector<uint32_t> reordered(run.size());
            for (size_t f = 0; f < local.size(); ++f) std::copy_n(run.begin() + 3 * local[f], 3, reordered.begin() + 3 * f);
            // Keep the order we have unless the new one is strictly better, so that repeating
            // the optimisation leaves the mesh as it is.
            const bool better = cacheMisses(reordered.data(), local.size()) < cacheMisses(run.data(), local.size());
            for (size_t f = 0; f < local.size(); ++f) order.push_back(range.FaceStart + (better ? local[f] : static_cast<uint32_t>(f)));
        }
        reorderFaces(mesh, order, faceRemap);
    }
    if (compact || cache) {
        // Vertices in first-use order when ordering for the cache, else in their old order;
        // unused ones go (COMPACT) or follow at the end.
        std::vector<bool> used(mesh.vertexCount(), false);
        std::vector<uint32_t> newToOld;
        if (cache) {
            for (uint32_t v : mesh.indices)
                if (!used[v]) {
                    used[v] = true;
                    newToOld.push_back(v);
                }
        } else {
            for (uint32_t v : mesh.indices) used[v] = true;
            for (uint32_t v = 0; v < mesh.vertexCount(); ++v)
                if (used[v]) newToOld.push_back(v);
        }
        if (!compact)
            for (uint32_t v = 0; v < mesh.vertexCount(); ++v)
                if (!used[v]) newToOld.push_back(v);
        reorderVertices(mesh, newToOld, vertexRemap);
    }
    buildAttributeTable(mesh);
    if (faceRemapOut) faceRemapOut->swap(faceRemap);
    if (vertexRemapOut) vertexRemapOut->swap(vertexRemap);
}

}  // namespace d3dx
