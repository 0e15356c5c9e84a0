// Running programs from tests: with a time limit that kills, capturing what they print.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace korvane::test {

struct ProcessOptions {
    std::vector<std::string> env_set;    // NAME=VALUE added to the environment
    std::vector<std::string> env_unset;  // names removed from it
    std::string cwd;                     // working folder ("" = this one)
    double timeout_seconds = 20;
};

struct ProcessResult {
    int exit_code = -1;  // -1 when it did not exit by itself
    bool timed_out = false;
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up in PATH) to its end or its time limit.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A program left running, its standard output read line by line.
class Child {
   public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    bool start(const std::vector<std::string>& argv, const ProcessOptions& options);
    // Waits up to `seconds` for a line equal to `line` after the last one matched; true when seen.
    bool wait_for_line(const std::string& line, double seconds);
    // Whether any line printed so far equals `line`.
    bool has_line(const std::string& line);
    // Every line printed so far.
    const std::vector<std::string>& lines();
    // The last line that starts with `prefix`, or "".
    std::string last_line_starting(const std::string& prefix);
    // Waits up to `seconds` for the end; returns the exit code, or -1 if it had to be killed.
    int wait_exit(double seconds);
    bool running();
    void kill_now();
    pid_t pid() const { return pid_; }
    std::string stderr_text();

   private:
    void read_available(double wait_seconds);
    pid_t pid_ = -1;
    int out_fd_ = -1;
    std::string err_path_;
    std::string pending_;
    std::vector<std::string> lines_;
    size_t matched_ = 0;
    int exit_code_ = -1;
    bool exited_ = false;
};

bool program_in_path(const std::string& name);
std::string make_temp_dir(const std::string& stem);
void remove_tree(const std::string& path);
std::vector<unsigned char> read_file(const std::string& path);
bool file_exists(const std::string& path);
// Names in a folder, without "." and "..".
std::vector<std::string> folder_entries(const std::string& path);
void sleep_seconds(double seconds);

}  // namespace korvane::test
