/*
 * Compares what the system says a name leads to, volume and file number, instead of the spelling.
 * A failed lookup gives false, so two missing names do not match.
 */
#include "model/file_identity.h"

#ifdef _WIN32
#include <windows.h>

static bool file_identity(const char* name, BY_HANDLE_FILE_INFORMATION& info)
{
    // Access 0 asks for attributes only, and the backup flag lets a folder be opened as well.
    HANDLE h = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}

bool same_existing_file(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return file_identity(a, ia) && file_identity(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

#else
#include <sys/stat.h>

bool same_existing_file(const char* a, const char* b)
{
    // stat follows links, so a link matches its target.
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

#endif
