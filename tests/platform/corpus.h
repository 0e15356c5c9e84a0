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

std::string corpus_dir();
// Every row of the tables in SOURCES.md (empty when the corpus is missing).
const std::vector<CorpusFile>& corpus_files();
std::vector<uint8_t> read_corpus_file(const std::string& path);

}  // namespace korvane::test
