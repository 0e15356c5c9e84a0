/*
 * Locates the shared corpus, parses the tables in its SOURCES.md into rows and reads the files
 * they name, with corpus_dir() as the base of each path.
 */
#include "corpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace korvane::test {

std::string corpus_dir() {
    const char* chosen = std::getenv("KORVANE_CORPUS_DIR");
    // A variable set to an empty string counts as unset.
    if (chosen != nullptr && chosen[0] != '\0') return chosen;
    return std::string(KORVANE_SHARED_DIR) + "/corpus";
}

bool corpus_present() {
    return std::filesystem::is_regular_file(corpus_dir() + "/SOURCES.md");
}

const std::vector<CorpusFile>& corpus_files() {
    // Parsed once, on the first call; later changes to the variable or the table are not seen.
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> rows;
        std::ifstream in(corpus_dir() + "/SOURCES.md");
        // A line starting "| `bmp/a.bmp` | 70 | load |" gives path bmp/a.bmp, folder bmp and
        // expect load; lines of another shape are skipped.
        const std::regex row(R"(^\| `(([a-z]+)/[^`]+)` \| [0-9]+ \| (load|fail|either|unsupported) \|)");
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, row)) rows.push_back({m[1].str(), m[2].str(), m[3].str()});
        }
        return rows;
    }();
    return files;
}

std::vector<uint8_t> read_corpus_file(const std::string& path) {
    std::ifstream in(corpus_dir() + "/" + path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace korvane::test
