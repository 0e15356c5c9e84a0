#include "corpus.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace korvane::test {

std::string corpus_dir() { return std::string(KORVANE_SHARED_DIR) + "/corpus"; }

const std::vector<CorpusFile>& corpus_files() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> rows;
        std::ifstream in(corpus_dir() + "/SOURCES.md");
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
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace korvane::test
