// The module handle and the stock icon, cursor and brushes on the desktop layer: the system's own
// exist, the programs' resources do not, and what the layer leaves out says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

constexpr int kGrayBrush = 2;  // GRAY_BRUSH on Windows

// A null name asks for the program's own module. The failing rows below pass this handle where the
// first test passes a null instance, so only the instance differs for the same id.
HINSTANCE module() { return GetModuleHandleA(nullptr); }

TEST(SdlSystem, TheSystemsOwnHandlesExistAndAreTheSameEachTime) {
    // The casts to void* let module, icon, cursor and brush handles share one array and one set.
    const std::function<void*()> calls[] = {
        [] { return static_cast<void*>(GetModuleHandleA(nullptr)); },
        [] { return static_cast<void*>(LoadIconA(nullptr, IDI_APPLICATION)); },
        [] { return static_cast<void*>(LoadCursorA(nullptr, IDC_ARROW)); },
        [] { return static_cast<void*>(GetStockObject(BLACK_BRUSH)); },
        [] { return static_cast<void*>(GetStockObject(WHITE_BRUSH)); },
    };
    std::set<void*> handles;
    for (const auto& call : calls) {
        void* first = call();
        EXPECT_NE(first, nullptr);
        // A call that made a new object each time would pass the null check but fail here.
        EXPECT_EQ(call(), first);
        handles.insert(first);
    }
    // The set drops duplicates: if both brushes came back as one handle, it would hold 4 entries
    // against 5 calls.
    EXPECT_EQ(handles.size(), std::size(calls)) << "two different things share a handle";
}

TEST(SdlSystem, WhatIsNotThereFailsWithItsLastError) {
    struct Row {
        const char* name;
        // Held as a callable so that it runs inside the loop, after the last error is cleared, and
        // not while the table is built.
        std::function<void*()> call;
        DWORD error;
    };
    const Row rows[] = {
        {"the program's own icon", [] { return static_cast<void*>(LoadIconA(module(), "D3D_Zandor.ico")); },
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"an icon by name without an instance",
         [] { return static_cast<void*>(LoadIconA(nullptr, "D3D_Zandor.ico")); }, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"the system's icon id in the program's module",
         [] { return static_cast<void*>(LoadIconA(module(), IDI_APPLICATION)); }, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"another system icon", [] { return static_cast<void*>(LoadIconA(nullptr, MAKEINTRESOURCEA(32515))); },
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"another system cursor", [] { return static_cast<void*>(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514))); },
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"the arrow in the program's module",
         [] { return static_cast<void*>(LoadCursorA(module(), IDC_ARROW)); }, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a named module", [] { return static_cast<void*>(GetModuleHandleA("user32.dll")); },
         ERROR_CALL_NOT_IMPLEMENTED},
        {"a stock object other than the two brushes", [] { return static_cast<void*>(GetStockObject(kGrayBrush)); },
         ERROR_CALL_NOT_IMPLEMENTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first six rows expect the same code, so without this reset a call that set no error
        // could pass on the code its predecessor left.
        SetLastError(0);
        EXPECT_EQ(row.call(), nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
}

TEST(SdlSystem, ALeftOutCaseIsReportedOnceOnStderr) {
    testing::internal::CaptureStderr();
    GetStockObject(3);
    GetStockObject(3);
    // A different function still gets its own line, so the repeat above is silenced without
    // silencing everything after the first report.
    GetModuleHandleA("kernel32.dll");
    const std::string said = testing::internal::GetCapturedStderr();
    // Comparing the whole text checks the order too, and a second line for the repeated call would
    // fail it.
    EXPECT_EQ(said,
              "GetStockObject for an object other than the black and white brushes is not implemented\n"
              "GetModuleHandleA for a named module is not implemented\n");
}

}  // namespace
