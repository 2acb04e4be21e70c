// The one answer of a D3DX entry point we do not implement.
#include "platform/d3dx/unsupported.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace d3dx {

HRESULT unsupported(const char* name) noexcept {
    try {
        static std::mutex mutex;
        static std::set<std::string> logged;
        const std::lock_guard<std::mutex> lock(mutex);
        if (logged.insert(name).second) std::fprintf(stderr, "D3DX: %s is not implemented\n", name);
    } catch (...) {
    }
    return E_NOTIMPL;
}

}  // namespace d3dx
