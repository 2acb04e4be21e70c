// In-place mesh optimisation: compaction, attribute sort, vertex-cache triangle order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/d3dx/mesh_geometry.h"

namespace d3dx {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr size_t kCacheSize = 32;

// Post-transform cache misses of a triangle order on a FIFO cache of kCacheSize entries.
size_t cacheMisses(const uint32_t* indices, size_t triangleCount) {
    std::vector<uint32_t> fifo;
    size_t misses = 0;
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        if (std::find(fifo.begin(), fifo.end(), indices[i]) != fifo.end()) continue;
        ++misses;
        fifo.push_back(indices[i]);
        if (fifo.size() > kCacheSize) fifo.erase(fifo.begin());
    }
    return misses;
}

// Greedy triangle order for a small LRU cache (scores after T. Forsyth's linear-speed method).
// `tris` holds the triangles of one attribute run; returns their new order.
class CacheOrder {
public:
    explicit CacheOrder(const std::vector<uint32_t>& indices) : indices_(indices) {
        const size_t triangles = indices.size() / 3;
        uint32_t maxVertex = 0;
        for (uint32_t v : indices) maxVertex = std::max(maxVertex, v);
        vertexTriangles_.assign(indices.empty() ? 0 : maxVertex + 1, {});
        for (uint32_t t = 0; t < triangles; ++t)
            for (int k = 0; k < 3; ++k) vertexTriangles_[indices[3 * t + k]].push_back(t);
        cachePosition_.assign(vertexTriangles_.size(), -1);
        vertexScore_.resize(vertexTriangles_.size());
        for (uint32_t v = 0; v < vertexScore_.size(); ++v) vertexScore_[v] = score(v);
        triangleScore_.resize(triangles);
        for (uint32_t t = 0; t < triangles; ++t) triangleScore_[t] = sumScore(t);
        emitted_.assign(triangles, false);
    }

    std::vector<uint32_t> run() {
        const size_t triangles = triangleScore_.size();
        std::vector<uint32_t> order;
        order.reserve(triangles);
        size_t scanFrom = 0;
        uint32_t next = bestOverall(scanFrom);
        while (next != kNone) {
            emit(next);
            order.push_back(next);
            next = bestInCache();
            if (next == kNone) next = bestOverall(scanFrom);
        }
        return order;
    }

private:
    float score(uint32_t v) const {
        const size_t remaining = vertexTriangles_[v].size();
        if (remaining == 0) return -1.0f;
        float s = 0.0f;
        const int position = cachePosition_[v];
        if (position >= 0) {
            if (position < 3) {
                s = 0.75f;
            } else {
                const float scaled = 1.0f - static_cast<float>(position - 3) / static_cast<float>(kCacheSize - 3);
                s = std::pow(scaled, 1.5f);
            }
        }
        return s + 2.0f / std::sqrt(static_cast<float>(remaining));
    }

    float sumScore(uint32_t t) const {
        return vertexScore_[indices_[3 * t]] + vertexScore_[indices_[3 * t + 1]] + vertexScore_[indices_[3 * t + 2]];
    }

    uint32_t bestOverall(size_t& scanFrom) const {
        while (scanFrom < emitted_.size() && emitted_[scanFrom]) ++scanFrom;
        uint32_t best = kNone;
        for (size_t t = scanFrom; t < emitted_.size(); ++t)
            if (!emitted_[t] && (best == kNone || triangleScore_[t] > triangleScore_[best])) best = static_cast<uint32_t>(t);
        return best;
    }

    uint32_t bestInCache() const {
        uint32_t best = kNone;
        for (uint32_t v : cache_)
            for (uint32_t t : vertexTriangles_[v])
                if (best == kNone || triangleScore_[t] > triangleScore_[best] ||
                    (triangleScore_[t] == triangleScore_[best] && t < best))
                    best = t;
        return best;
    }

    void emit(uint32_t t) {
        emitted_[t] = true;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = indices_[3 * t + k];
            auto& list = vertexTriangles_[v];
            list.erase(std::find(list.begin(), list.end(), t));
            const auto at = std::find(cache_.begin(), cache_.end(), v);
            if (at != cache_.end()) cache_.erase(at);
            cache_.insert(cache_.begin(), v);
        }
        std::vector<uint32_t> touched(cache_.begin(), cache_.end());
        while (cache_.size() > kCacheSize) {
            cachePosition_[cache_.back()] = -1;
            touched.push_back(cache_.back());
            cache_.pop_back();
        }
        for (size_t i = 0; i < cache_.size(); ++i) cachePosition_[cache_[i]] = static_cast<int>(i);
        for (uint32_t v : touched) vertexScore_[v] = score(v);
        for (uint32_t v : touched)
            for (uint32_t tri : vertexTriangles_[v]) triangleScore_[tri] = sumScore(tri);
    }

    const std::vector<uint32_t>& indices_;
    std::vector<std::vector<uint32_t>> vertexTriangles_;  // triangles not yet emitted
    std::vector<int> cachePosition_;
    std::vector<float> vertexScore_;
    std::vector<float> triangleScore_;
    std::vector<bool> emitted_;
    std::vector<uint32_t> cache_;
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
