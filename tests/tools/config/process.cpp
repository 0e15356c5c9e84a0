/*
 * Starts programs for tests and collects what they print, in two ways that share exec_child and
 * kill_group. run_process blocks until the program ends or its time is up, draining both output
 * pipes together. Child leaves the program running: read_available moves bytes from the pipe into
 * pending_ and whole lines on into lines_, and the query methods call it before they look. Helpers
 * for temporary folders and files follow.
 */
#include "tests/tools/config/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace korvane::test {
namespace {

// The steady clock does not jump when the system time is set, so deadlines hold; only differences
// between two values mean anything.
double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// In the child: the environment, the folder, then exec. Never returns.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const ProcessOptions& options) {
    // Removal comes first, so a name in both lists ends up set.
    for (const std::string& name : options.env_unset) ::unsetenv(name.c_str());
    for (const std::string& pair : options.env_set) {
        // Split at the first equals sign, so a value may contain more of them: A=b=c sets A to
        // b=c. An entry without one is ignored.
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) ::setenv(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), 1);
    }
    // Failures after the fork can only show as exit codes: 126 for the folder, 127 below for a
    // program that could not be run.
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    // Its own process group, so a kill reaches whatever it starts; and it ends with the test,
    // should the test itself die.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // execvp wants an array of pointers ended by null; these point into the strings of argv, which
    // stay alive until the exec.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

void kill_group(pid_t pid) {
    // Zero or less would address the test's own group or many processes at once. The second kill
    // below reaches a child that has not yet moved into its own group.
    if (pid <= 0) return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
    // If a pipe or the fork fails, this untouched result goes back, with exit code -1 and
    // timed_out false.
    ProcessResult result;
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe(out_pipe) != 0) return result;
    if (::pipe(err_pipe) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With /dev/null as input, a program that reads gets an end of file instead of waiting for
        // a terminal.
        const int null_in = ::open("/dev/null", O_RDONLY);
        ::dup2(null_in, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        exec_child(argv, options);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (pid < 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return result;
    }
    const double deadline = now_seconds() + options.timeout_seconds;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    bool open_out = true;
    bool open_err = true;
    // Both pipes are read in one loop, because a child blocks once a pipe nobody reads is full.
    // The loop ends when both report their end, which needs the parent's write ends closed above.
    while (open_out || open_err) {
        const double left = deadline - now_seconds();
        if (left <= 0) {
            result.timed_out = true;
            kill_group(pid);
            break;
        }
        // poll skips negative descriptors; without this, a stream that has ended would wake the
        // loop again and again.
        fds[0].fd = open_out ? out_pipe[0] : -1;
        fds[1].fd = open_err ? err_pipe[0] : -1;
        // The cast drops fractions, so the added millisecond keeps the last 0.4 ms from becoming a
        // wait of zero and a busy loop.
        const int ready = ::poll(fds, 2, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno != EINTR) break;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            // A hang-up without data still has to be read, since the zero that read returns is
            // what marks the stream as closed.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                (i == 0 ? open_out : open_err) = false;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    // The pipes closed; the process ends at once (or was killed).
    const double exit_deadline = now_seconds() + 5;
    // A program may close its output and run on; it gets these 5 seconds, then is killed and
    // counted as timed out. The wait also collects a child killed above.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (now_seconds() > exit_deadline) {
            result.timed_out = true;
            kill_group(pid);
            ::waitpid(pid, &status, 0);
            break;
        }
        sleep_seconds(0.005);
    }
    // A program ended by a signal keeps the exit code -1.
    if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

Child::~Child() {
    kill_now();
}

// True means only that the fork worked; a program that cannot be run shows later as exit code 127.
// Call it once per object, since it overwrites the stored id, descriptor and path.
bool Child::start(const std::vector<std::string>& argv, const ProcessOptions& options) {
    int out_pipe[2];
    if (::pipe(out_pipe) != 0) return false;
    // Standard error goes to a file, so the child cannot block on it while the test reads only
    // standard output. mkstemp writes the final name into this array.
    char err_template[] = "/tmp/korvane_child_err_XXXXXX";
    const int err_fd = ::mkstemp(err_template);
    if (err_fd < 0) return false;
    err_path_ = err_template;
    pid_ = ::fork();
    if (pid_ == 0) {
        const int null_in = ::open("/dev/null", O_RDONLY);
        ::dup2(null_in, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_fd, 2);
        ::close(out_pipe[0]);
        exec_child(argv, options);
    }
    ::close(out_pipe[1]);
    ::close(err_fd);
    // Made non-blocking on the next line, because read_available reads until nothing is left and
    // would otherwise hang there.
    out_fd_ = out_pipe[0];
    ::fcntl(out_fd_, F_SETFL, O_NONBLOCK);
    return pid_ > 0;
}

void Child::read_available(double wait_seconds) {
    if (out_fd_ < 0) {
        // With the pipe closed there is nothing to wait on; sleeping keeps the loops that call
        // this from spinning.
        sleep_seconds(wait_seconds);
        return;
    }
    pollfd fd = {out_fd_, POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(wait_seconds * 1000));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out_fd_, buffer, sizeof buffer);
        if (n > 0) {
            pending_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            ::close(out_fd_);
            out_fd_ = -1;
        }
        break;
    }
    size_t newline;
    // Only complete lines move on: "ab\ncd" yields "ab" and leaves "cd" for the next read. Final
    // text without a newline stays in pending_.
    while ((newline = pending_.find('\n')) != std::string::npos) {
        lines_.push_back(pending_.substr(0, newline));
        pending_.erase(0, newline + 1);
    }
}

// matched_ is the index after the last match, and lines passed over are not looked at again: after
// a match on the second line, waiting for the first one needs it to be printed anew.
bool Child::wait_for_line(const std::string& line, double seconds) {
    const double deadline = now_seconds() + seconds;
    read_available(0);
    for (;;) {
        for (size_t i = matched_; i < lines_.size(); ++i) {
            if (lines_[i] == line) {
                matched_ = i + 1;
                return true;
            }
        }
        // Checked after the search, so even a wait of zero seconds looks at what has already
        // arrived.
        if (now_seconds() > deadline) return false;
        read_available(0.02);
    }
}

// Searches from the start, whatever wait_for_line has matched, and does not move its position.
bool Child::has_line(const std::string& line) {
    read_available(0);
    for (const std::string& l : lines_) {
        if (l == line) return true;
    }
    return false;
}

// The reference is to the live list, which later calls can extend; copy it to keep a snapshot.
const std::vector<std::string>& Child::lines() {
    read_available(0);
    return lines_;
}

std::string Child::last_line_starting(const std::string& prefix) {
    read_available(0);
    // Tests before it decrements, so the unsigned index counts down to 0 without wrapping.
    for (size_t i = lines_.size(); i-- > 0;) {
        if (lines_[i].rfind(prefix, 0) == 0) return lines_[i];
    }
    return "";
}

bool Child::running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    // A successful waitpid frees the id and gives the status only once, so both are remembered;
    // kill_now relies on exited_ to avoid signalling an id that may have been reused.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int Child::wait_exit(double seconds) {
    const double deadline = now_seconds() + seconds;
    while (running()) {
        if (now_seconds() > deadline) {
            kill_now();
            return -1;
        }
        // Reading while waiting keeps a child with much output from blocking on a full pipe and
        // never ending.
        read_available(0.01);
    }
    // Picks up what was printed between the last read and the exit.
    read_available(0);
    return exit_code_;
}

// May be called repeatedly, as the destructor does after wait_exit: each part clears its own mark.
// It also deletes the error file, so stderr_text is empty afterwards.
void Child::kill_now() {
    if (pid_ > 0 && !exited_) {
        kill_group(pid_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        exit_code_ = -1;
    }
    if (out_fd_ >= 0) {
        ::close(out_fd_);
        out_fd_ = -1;
    }
    if (!err_path_.empty()) {
        ::unlink(err_path_.c_str());
        err_path_.clear();
    }
}

std::string Child::stderr_text() {
    const std::vector<unsigned char> bytes = read_file(err_path_);
    return std::string(bytes.begin(), bytes.end());
}

bool program_in_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string all = path;
    size_t start = 0;
    // The <= lets an empty last entry count: "/bin:" yields "/bin" and then "", which stands for
    // the current folder.
    while (start <= all.size()) {
        const size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Returns "" on failure, so callers have to check. mkdtemp replaces the X's in place and therefore
// needs a writable, zero-terminated copy.
std::string make_temp_dir(const std::string& stem) {
    std::string pattern = "/tmp/korvane_" + stem + "_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return "";
    return buffer.data();
}

void remove_tree(const std::string& path) {
    if (path.empty()) return;
    struct stat st;
    // lstat does not follow links, so a link to a folder is itself unlinked and its target left
    // alone.
    if (::lstat(path.c_str(), &st) != 0) return;
    // The mode is opened up first, because a read-only folder left by a test could not be emptied.
    if (S_ISDIR(st.st_mode)) {
        ::chmod(path.c_str(), 0700);
        for (const std::string& name : folder_entries(path)) remove_tree(path + "/" + name);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

// A file that cannot be opened gives the same empty result as an empty file.
std::vector<unsigned char> read_file(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    unsigned char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

bool file_exists(const std::string& path) {
    struct stat st;
    // A link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// The order is whatever readdir gives, so sort before comparing more than one name; a folder that
// cannot be opened looks empty.
std::vector<std::string> folder_entries(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void sleep_seconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace korvane::test
