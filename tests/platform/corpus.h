// The shared corpus of real-world files and what SOURCES.md expects of each.
#pragma once

#include <string>
#include <vector>

namespace korvane::test {

struct CorpusFile {
    std::string path;    // relative to the corpus folder: "bmp/g_pal8.bmp"
    std::string folder;  // "bmp", "dds", "x", "wav"
    std::string expect;  // "load", "fail", "either", "unsupported"
};

// The corpus folder: $KORVANE_CORPUS_DIR when set, else ../shared/corpus beside the clone.
std::string corpus_dir();
// False where the corpus is absent: its tests then skip (the CI script requires it).
bool corpus_present();
// Every row of the tables in SOURCES.md (empty when the corpus is missing).
const std::vector<CorpusFile>& corpus_files();
std::vector<uint8_t> read_corpus_file(const std::string& path);

}  // namespace korvane::test

// Skips the test where the corpus is absent, saying where it goes.
#define SKIP_WITHOUT_CORPUS()                                                                          \
    do {                                                                                               \
        if (!korvane::test::corpus_present())                                                          \
            GTEST_SKIP() << "no shared corpus at " << korvane::test::corpus_dir()                      \
                         << " (it belongs in ../shared/corpus beside the clone, with its SOURCES.md)"; \
    } while (0)
