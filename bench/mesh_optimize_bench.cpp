// The vertex-cache ordering of ID3DXMesh::OptimizeInplace on the game's own meshes and on a
// hostile face of many corners on three points; counters give the cache misses per triangle.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/file_bytes.h"
#include "platform/d3dx/mesh_geometry.h"
#include "platform/d3dx/x_file.h"

namespace {

constexpr DWORD kGameFlags = D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE;

// Divides the cache misses of the index list by its triangles. With no sharing a triangle costs
// three misses, so 3.0 is the worst value, and a mesh without faces gives 0.0 instead of dividing
// by zero.
double missesPerTriangle(const d3dx::MeshGeometry& mesh) {
    const size_t triangles = mesh.faceCount();
    return triangles ? static_cast<double>(d3dx::cacheMisses(mesh.indices.data(), triangles)) / triangles : 0.0;
}

// Both steps return something that tests true on failure, hence the negations, and the && keeps
// geometry from being built out of a file that did not parse.
bool geometryOf(const std::vector<uint8_t>& bytes, d3dx::MeshGeometry& geometry) {
    d3dx::XFile file;
    return !d3dx::parseXFile(bytes.data(), bytes.size(), file) && !d3dx::buildGeometry(file, geometry);
}

void optimize(benchmark::State& state, const d3dx::MeshGeometry& loaded) {
    d3dx::MeshGeometry result;
    for (auto _ : state) {
        // The optimizer reorders in place, so each iteration starts from a fresh copy; otherwise
        // the second would time an already ordered mesh. The copy is part of the measured time.
        d3dx::MeshGeometry mesh = loaded;
        d3dx::optimizeGeometry(mesh, kGameFlags, nullptr, nullptr);
        benchmark::DoNotOptimize(mesh.indices.data());
        // Moving keeps the last ordered mesh for the counter after the loop without a second copy.
        result = std::move(mesh);
    }
    state.counters["triangles"] = loaded.faceCount();
    state.counters["misses_per_triangle_before"] = missesPerTriangle(loaded);
    state.counters["misses_per_triangle_after"] = missesPerTriangle(result);
}

void gameMesh(benchmark::State& state, const char* name) {
    std::vector<uint8_t> bytes;
    d3dx::MeshGeometry loaded;
    const std::string path = std::string(ZANDOR_RUN_DIR) + "/models/" + name;
    if (!d3dx::readFileBytes(path.c_str(), d3dx::kMaxXFileBytes, bytes) || !geometryOf(bytes, loaded)) {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    optimize(state, loaded);
}

// One face of state.range(0) corners "0,1,2,1,2,...": as many triangles, all on three points.
void hostileFace(benchmark::State& state) {
    const auto corners = static_cast<size_t>(state.range(0));
    std::string text = "xof 0302txt 0032\nMesh hostile {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n 1;\n ";
    text += std::to_string(corners) + ";0";
    // Odd positions name point 1 and even ones point 2, so five corners give "5;0,1,2,1,2" and
    // neighbouring corners differ.
    for (size_t c = 1; c < corners; ++c) text += c % 2 ? ",1" : ",2";
    text += ";;\n}\n";
    d3dx::MeshGeometry loaded;
    if (!geometryOf(std::vector<uint8_t>(text.begin(), text.end()), loaded)) {
        state.SkipWithError("the hostile face does not parse");
        return;
    }
    optimize(state, loaded);
}

}  // namespace

BENCHMARK_CAPTURE(gameMesh, block_low, "block_low.x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gameMesh, block_medium, "block_medium.x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gameMesh, block_high, "block_high.x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gameMesh, ball_low, "ball_low.x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gameMesh, ball_medium, "ball_medium.x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gameMesh, ball_high, "ball_high.x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gameMesh, arena, "Arena.x")->Unit(benchmark::kMillisecond);
// The sizes span a factor of ten, so a time that grows faster than the corner count shows up
// between the first and last rows.
BENCHMARK(hostileFace)->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
