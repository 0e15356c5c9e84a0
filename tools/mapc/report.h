// What a command found: errors and warnings, each naming the file, the element and what is wrong.
#pragma once

#include <string>
#include <vector>

namespace korvane::mapc {

// Findings are kept as finished text lines in the order they came, with two counts beside them.
// The file name goes into a line when it is added, so set_file() changes only the lines that
// follow.
class Report {
   public:
    explicit Report(std::string file = {}) : file_(std::move(file)) {}

    void error(const std::string& element, const std::string& what) { add("error", element, what, errors_); }
    void warning(const std::string& element, const std::string& what) {
        add("warning", element, what, warnings_);
    }

    // Takes the lines of another report (a nested file) into this one.
    void merge(const Report& other) {
        // The text is taken as it stands, so merged lines keep the prefix of their own file, and
        // an error in the other report makes ok() false here too.
        lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
        errors_ += other.errors_;
        warnings_ += other.warnings_;
    }

    const std::string& file() const { return file_; }
    void set_file(std::string file) { file_ = std::move(file); }
    // Warnings do not count against a report.
    bool ok() const { return errors_ == 0; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& text) const {
        for (const auto& l : lines_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

   private:
    // File "a.json", element "door" and error "no width" give "a.json: door: error: no width"; an
    // empty file or element drops out with its colon.
    void add(const char* kind, const std::string& element, const std::string& what, int& counter) {
        std::string line = file_.empty() ? std::string() : file_ + ": ";
        if (!element.empty()) line += element + ": ";
        line += kind;
        line += ": ";
        line += what;
        lines_.push_back(std::move(line));
        counter += 1;
    }

    std::string file_;
    std::vector<std::string> lines_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace korvane::mapc
