// The Win32 file entry points on POSIX: a handle is a file descriptor.
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The reason for a failure is left in errno, where the C library leaves it; these entry points
// stand alone, below the layers that keep the last error, so that readers built without a
// desktop layer (the fuzz targets) can use them.
namespace {

int descriptorOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<LONG_PTR>(handle)); }
HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(descriptor)); }

int accessFlags(DWORD access) {
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    if (read && write) return O_RDWR;
    return write ? O_WRONLY : O_RDONLY;
}

}  // namespace

// Windows never blocks in opening a file, so neither do we: a FIFO opens at once (and then
// reads nothing). O_EXCL with O_CREAT refuses a link of that name rather than follow it.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD, HANDLE) noexcept {
    if (!lpFileName || !*lpFileName) {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    int flags = accessFlags(dwDesiredAccess) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (dwCreationDisposition == CREATE_NEW) {
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
    } else if (dwCreationDisposition != OPEN_EXISTING) {
        errno = ENOSYS;  // no caller asks for another disposition
        return INVALID_HANDLE_VALUE;
    }
    int descriptor;
    do {
        descriptor = open(lpFileName, flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor < 0 ? INVALID_HANDLE_VALUE : handleOf(descriptor);
}

DWORD WINAPI GetFileType(HANDLE hFile) noexcept {
    struct stat status {};
    if (fstat(descriptorOf(hFile), &status) != 0) return FILE_TYPE_UNKNOWN;
    if (S_ISREG(status.st_mode)) return FILE_TYPE_DISK;
    if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED) noexcept {
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    ssize_t got;
    do {
        got = read(descriptorOf(hFile), lpBuffer, nNumberOfBytesToRead);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return FALSE;
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = static_cast<DWORD>(got);
    return TRUE;
}

// All of the bytes or a failure, as WriteFile on a disk file.
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED) noexcept {
    const char* bytes = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        const ssize_t put = write(descriptorOf(hFile), bytes + done, nNumberOfBytesToWrite - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
            return FALSE;
        }
        done += static_cast<DWORD>(put);
    }
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) noexcept { return close(descriptorOf(hObject)) == 0 ? TRUE : FALSE; }

// A link is removed itself; what it points to stays.
BOOL WINAPI DeleteFileA(LPCSTR lpFileName) noexcept {
    return lpFileName && unlink(lpFileName) == 0 ? TRUE : FALSE;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) noexcept {
    if (!lpExistingFileName || !lpNewFileName || !(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
        errno = ENOSYS;  // rename() always replaces; no caller asks otherwise
        return FALSE;
    }
    return rename(lpExistingFileName, lpNewFileName) == 0 ? TRUE : FALSE;
}
