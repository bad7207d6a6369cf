/*
 * Finds the folders the game works in and reads, replaces and tidies files there. Writing goes
 * through a temporary file whose name carries the process id, and the clean-up reads that id back
 * to tell whether the writer still runs. Reading opens first and inspects the open descriptor, so
 * the checks and the reads concern the same file. Failures come back as values with a message and
 * not as exceptions of this code.
 */
#include "engine/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace archipel::engine {

namespace fs = std::filesystem;

fs::path ResolveDataFolder(const std::optional<fs::path>& explicitFolder) {
    if (explicitFolder && !explicitFolder->empty()) return *explicitFolder;
    // A variable that is set but empty counts as unset, here and in the steps below.
    if (const char* env = std::getenv("ARCHIPEL_DATA_DIR"); env && *env) return fs::path(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "archipel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/archipel";
    return fs::current_path() / "archipel-data";
}

fs::path DefaultContentFolder() {
    if (const char* env = std::getenv("ARCHIPEL_CONTENT_DIR"); env && *env) return fs::path(env);
#ifdef ARCHIPEL_CONTENT_DIR
    return fs::path(ARCHIPEL_CONTENT_DIR);
#else
    return fs::current_path() / "content";
#endif
}

namespace {
// Reads errno, so it has to run before close or unlink, which may overwrite it.
std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}
}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // A bare name such as "prefs.json" has no parent, so the current folder stands in.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder '" + folder.string() + "': " + ec.message();

    fs::path temp = path;
    // The process id keeps two running games from writing to the same temporary file.
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("cannot create", temp);

    const char* data = text.data();
    size_t left = text.size();
    // One write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            std::string error = ErrnoText("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // The contents must reach the disk before the rename. Otherwise a crash could leave the new
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        std::string error = ErrnoText("cannot sync", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    // Some file systems report a delayed write error only on close, so its result counts too.
    if (::close(fd) != 0) {
        std::string error = ErrnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return error;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = ErrnoText("cannot replace", path);
        ::unlink(temp.c_str());
        return error;
    }
    // Makes the rename itself durable. A failure is not reported, since the new file is already in
    // place.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

FileRead ReadWholeFile(const fs::path& path, size_t maxBytes) {
    FileRead result;
    auto fail = [&](FileRead::Status status, std::string error) {
        result.status = status;
        result.text.clear();
        result.error = std::move(error);
        return result;
    };
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return fail(FileRead::Status::Missing, ErrnoText("no file", path));
        return fail(FileRead::Status::Failed, ErrnoText("cannot open", path));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(FileRead::Status::Failed, ErrnoText("cannot inspect", path));
    if (!S_ISREG(info.st_mode))
        return fail(FileRead::Status::NotRegular, "'" + path.string() + "' is not a regular file");
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return fail(FileRead::Status::TooLarge, "'" + path.string() + "' holds " +
                                                    std::to_string(info.st_size) + " bytes, more than the " +
                                                    std::to_string(maxBytes) + " a file may hold");
    // The reported size is only a first guess. For 100 bytes the first read fills the buffer, the
    // buffer then grows, and the next read returns 0 and ends the loop.
    result.text.resize(static_cast<size_t>(info.st_size));
    size_t used = 0;
    while (true) {
        // A file that grows while it is read is still held to the limit.
        if (used == result.text.size()) {
            if (used > maxBytes)
                return fail(FileRead::Status::TooLarge, "'" + path.string() + "' grew past the " +
                                                            std::to_string(maxBytes) +
                                                            " bytes a file may hold");
            // Room for one byte beyond the limit is what lets an oversized file be noticed.
            result.text.resize(std::min(maxBytes + 1, used + 65536));
            if (used == result.text.size()) break;
        }
        const ssize_t got = ::read(fd, result.text.data() + used, result.text.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(FileRead::Status::Failed, ErrnoText("cannot read", path));
        }
        if (got == 0) break;
        used += static_cast<size_t>(got);
    }
    if (used > maxBytes)
        return fail(FileRead::Status::TooLarge, "'" + path.string() + "' grew past the " +
                                                    std::to_string(maxBytes) + " bytes a file may hold");
    result.text.resize(used);
    result.status = FileRead::Status::Ok;
    return result;
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
    auto read = ReadWholeFile(path, maxBytes);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.text);
}

int RemoveStaleTempFiles(const fs::path& folder, const std::string& name) {
    // A write takes milliseconds; a temporary file this old belongs to nobody, whatever its number.
    constexpr auto kAbandoned = std::chrono::minutes(10);
    const std::string prefix = name + ".tmp-";
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = file.data() + prefix.size();
        const char* last = file.data() + file.size();
        auto [end, error] = std::from_chars(first, last, pid);
        // The rest of the name must be one positive number: "save.json.tmp-12" passes,
        // "save.json.tmp-12x" is left alone.
        if (error != std::errc() || end != last || pid <= 0) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        const bool old = !timeError && fs::file_time_type::clock::now() - written > kAbandoned;
        // Our own number cannot be a write in flight: nothing is written while the game starts.
        const bool writerGone =
            pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        // Signal 0 delivers nothing and just asks whether the process exists. ESRCH means it is
        // gone, while a refusal for lack of permission means it lives and its file stays.
        if (!old && !writerGone) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace archipel::engine
