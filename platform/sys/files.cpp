/*
 * Gives the game's file access on a POSIX system. NativePath turns game paths with '\' and any
 * letter case into paths that exist here, and every opening, listing and removing function passes
 * its path through it. Atomic writes go to a temporary file named "<target>.tmp<pid>_<n>" beside
 * the target, are flushed and synced, then renamed over the target; a test hook may refuse any
 * step. The removal of stale temporary files parses the same name pattern and keeps every file
 * whose process still runs.
 */
#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

namespace plat {

namespace {

// stat follows links and accepts any kind of entry, folders included.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EqualNoCase(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

// Finds `name` in folder `dir` ignoring case; empty when nothing matches.
std::string FindNoCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (EqualNoCase(e->d_name, name.c_str())) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// '*' matches any run of characters, '?' any one character; case is ignored.
bool WildcardMatch(const char* mask, const char* name) {
    // star remembers the last '*' seen and resume the name position it stands at; on a mismatch
    // the star takes one more character and matching starts over after it. E.g. "*.lev" against
    // "a.b.lev": the first '.' matches, 'l' then fails on 'b', and the star grows until ".lev"
    // matches the end.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        unsigned char m = static_cast<unsigned char>(*mask);
        unsigned char n = static_cast<unsigned char>(*name);
        if (m == '*') {
            star = mask++;
            resume = name;
        } else if (m == '?' || (m && std::tolower(m) == std::tolower(n))) {
            ++mask;
            ++name;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*mask == '*') ++mask;
    return *mask == '\0';
}

} // namespace

std::string NativePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    // When the path exists once its slashes are turned, it is returned without scanning any
    // folder.
    if (p.empty() || Exists(p)) return p;

    // Walk the components, replacing each missing one by a case-insensitive match.
    std::string out;
    std::size_t pos = 0;
    if (p[0] == '/') {
        out = "/";
        pos = 1;
    }
    // Once a component exists under no case, nothing below it can be found either, so no more
    // folders are scanned.
    bool lost = false; // once a component matches nothing, keep the rest as written
    // Running up to pos == size handles the last component when there is no trailing slash; empty
    // components are skipped but their slashes kept, so "a//b" stays "a//b".
    while (pos <= p.size()) {
        std::size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        std::string comp = p.substr(pos, next - pos);
        if (!comp.empty()) {
            std::string candidate = out + comp;
            // "." and ".." are never searched for; they are kept as written.
            if (!lost && comp != "." && comp != ".." && !Exists(candidate)) {
                // E.g. "Data\Levels\One.lev" on a disk holding "data/levels/one.lev": "Data" is
                // missing and "data" is found in ".", then "levels" in "data/", then "one.lev" in
                // "data/levels/".
                std::string match = FindNoCase(out.empty() ? "." : out, comp);
                if (!match.empty())
                    candidate = out + match;
                else
                    lost = true;
            }
            out = candidate;
        }
        if (next < p.size()) out += '/';
        pos = next + 1;
    }
    return out;
}

FILE* OpenFile(std::string_view path, const char* mode) {
    std::string native = NativePath(path);
    // Refused so that a folder is never returned as an open file.
    if (IsDirectory(native)) return nullptr;
    return std::fopen(native.c_str(), mode);
}

// On any status but Ok, out stays empty.
ReadStatus ReadFile(std::string_view path, std::string& out, std::size_t maxBytes, bool textMode) {
    out.clear();
    FILE* f = OpenFile(path, "rb");
    if (!f) return ReadStatus::Missing;
    std::string data;
    char chunk[65536];
    ReadStatus status = ReadStatus::Ok;
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n > 0) {
            // Checked before appending: a file of exactly maxBytes is read, one byte more gives
            // TooLarge.
            if (data.size() + n > maxBytes) {
                status = ReadStatus::TooLarge;
                break;
            }
            data.append(chunk, n);
        }
        // A short read means the end of the file or an error; ferror tells them apart.
        if (n < sizeof chunk) {
            if (std::ferror(f)) status = ReadStatus::Error;
            break;
        }
    }
    std::fclose(f);
    if (status != ReadStatus::Ok) return status;
    if (!textMode) {
        out.swap(data);
        return ReadStatus::Ok;
    }
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (c == '\x1A') break;
        // Only a CR directly followed by LF is dropped; a lone CR is kept. E.g. "a\r\nb\x1Ac"
        // gives "a\nb".
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
        out += c;
    }
    return ReadStatus::Ok;
}

long long FileSize(std::string_view path) {
    struct stat st;
    std::string native = NativePath(path);
    // Folders and other non-regular entries also give -1.
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

namespace {

// The pid of a name of the form "<anything>.tmp<pid>_<digits>", or 0.
long TempFilePid(const std::string& name) {
    const std::size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos) return 0;
    const std::size_t underscore = name.find('_', tmp + 4);
    if (underscore == std::string::npos || underscore == tmp + 4 || underscore + 1 >= name.size()) return 0;
    long pid = 0;
    for (std::size_t i = tmp + 4; i < underscore; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (std::size_t i = underscore + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    return pid;
}

// Whether `name` is the temporary file of an atomic write whose process no longer runs.
bool IsStaleTempName(const std::string& name) {
    const long pid = TempFilePid(name);
    if (pid <= 0) return false;
    // A process that still runs may be writing it right now.
    return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Subfolders are collected and visited after closedir, so at most one folder handle is open at a
// time; with depthLeft 0 none is entered. Only regular files are removed, and only successful
// unlinks are counted.
int RemoveStaleIn(const std::string& dir, int depthLeft) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    std::vector<std::string> folders;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        // lstat: a link is never followed, neither into another folder nor to another file.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depthLeft > 0) folders.push_back(path);
        } else if (S_ISREG(st.st_mode) && IsStaleTempName(name) && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(d);
    for (const std::string& folder : folders) removed += RemoveStaleIn(folder, depthLeft - 1);
    return removed;
}

std::string NativeFolder(std::string_view folder) {
    // An empty folder means the current one.
    return NativePath(folder.empty() ? std::string_view(".") : folder);
}

} // namespace

int RemoveStaleTempFiles(std::string_view folder) { return RemoveStaleIn(NativeFolder(folder), 0); }

int RemoveStaleTempFilesBelow(std::string_view folder, int maxDepth) {
    // A negative depth is treated as 0.
    return RemoveStaleIn(NativeFolder(folder), maxDepth < 0 ? 0 : maxDepth);
}

namespace {

// The hook is read with a relaxed load: only the pointer itself is needed.
std::atomic<WriteStepHook> g_writeStepHook{nullptr};

// Whether the step may run: always, unless a test's hook says no.
bool StepRuns(WriteStep step) {
    const WriteStepHook hook = g_writeStepHook.load(std::memory_order_relaxed);
    return !hook || hook(step);
}

} // namespace

void SetWriteStepHook(WriteStepHook hook) { g_writeStepHook.store(hook); }

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Open(std::string_view path) {
    // Removes the temporary file of any earlier write that was never committed.
    Abort();
    target_ = NativePath(path);
    // One generator per thread: saves may run on several threads at once.
    thread_local std::mt19937 seq{std::random_device{}()};
    failed_ = false;
    if (!StepRuns(WriteStep::MakeTemp)) return false;
    for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
        // Beside the target so the rename stays within one file system, and named in the form
        // TempFilePid parses, so a kill mid-write leaves a file that RemoveStaleTempFiles can
        // recognise.
        temp_ = target_ + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(seq() % 1000000);
        // O_EXCL never reuses an existing file: a name clash tries a new number, up to 8 times,
        // and any other error stops at once.
        int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        file_ = ::fdopen(fd, "wb");
        if (!file_) ::close(fd);
    }
    if (!file_) temp_.clear();
    return file_ != nullptr;
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (!file_) return false;
    // Failure is sticky: once failed_ is set, later writes return false and Commit discards the
    // file. A zero size still consults the hook.
    if (!StepRuns(WriteStep::Write) || (size && std::fwrite(data, 1, size, file_) != size)) failed_ = true;
    return !failed_;
}

bool AtomicFile::Commit() {
    if (!file_) return false;
    bool ok = !failed_ && StepRuns(WriteStep::Sync);
    // Flush, then fsync, so the data is on disk before the rename makes it the target.
    if (ok && std::fflush(file_) != 0) ok = false;
    if (ok && ::fsync(::fileno(file_)) != 0) ok = false;
    // Closed even after a failure; file_ is cleared so Abort and the destructor do not close it
    // again.
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    // The rename happens only when every earlier step succeeded; otherwise the temporary file is
    // removed and the target keeps its old contents.
    if (ok && (!StepRuns(WriteStep::Rename) || ::rename(temp_.c_str(), target_.c_str()) != 0)) ok = false;
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    return ok;
}

// Both members are cleared, so a second call, or the destructor after Commit, does nothing.
void AtomicFile::Abort() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool WriteFileAtomic(std::string_view path, std::string_view data) {
    AtomicFile file;
    // On an early return the AtomicFile destructor removes the temporary file.
    if (!file.Open(path)) return false;
    if (!file.Write(data.data(), data.size())) return false;
    return file.Commit();
}

std::vector<DirEntry> ListDirectory(std::string_view pattern) {
    std::string p(pattern);
    for (char& c : p)
        if (c == '\\') c = '/';
    std::size_t slash = p.rfind('/');
    // "/x" keeps "/" as the folder; a pattern without a slash lists the current folder with the
    // whole pattern as mask.
    std::string dir = slash == std::string::npos ? std::string() : p.substr(0, slash == 0 ? 1 : slash);
    // A pattern ending in '/' leaves an empty mask, which matches no name, so nothing is listed.
    std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
    std::string nativeDir = dir.empty() ? std::string(".") : NativePath(dir);

    std::vector<DirEntry> out;
    DIR* d = ::opendir(nativeDir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (!WildcardMatch(mask.c_str(), e->d_name)) continue;
        DirEntry entry;
        entry.name = e->d_name;
        // stat follows links, so a link to a folder is listed as a folder.
        entry.isDir = IsDirectory(nativeDir + "/" + entry.name);
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

bool MakeDirectory(std::string_view path) {
    std::string native = NativePath(path);
    // A folder that already exists counts as success; a file of that name does not.
    return ::mkdir(native.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(native));
}

bool RemoveFile(std::string_view path) {
    std::string native = NativePath(path);
    return ::unlink(native.c_str()) == 0;
}

std::string ModulePath() {
    char buffer[4096];
    // readlink does not terminate the string, so the length n builds the result; it is empty on
    // failure.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace plat
