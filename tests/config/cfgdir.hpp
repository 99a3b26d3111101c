// Test fixture: a fresh temporary directory per test with "work" as the
// working directory and "bin/tarvelgx" as the recorded program name, so that
// all four configuration candidates lie inside it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/lookup.hpp"
#include "tests/support/tempdir.hpp"

class Cfgdir : public ::testing::Test {
protected:
    Temp_dir tmp;   // removed after TearDown
    std::filesystem::path root, work, bin, before;

    void SetUp() override {
        before = std::filesystem::current_path();
        ASSERT_FALSE(tmp.path().empty());
        root = std::filesystem::canonical(tmp.path());
        work = root / "work";
        bin = root / "bin";
        std::filesystem::create_directory(work);
        std::filesystem::create_directory(bin);
        std::filesystem::current_path(work);
        Lookup_set_program_name((bin / "tarvelgx").c_str());
    }
    void TearDown() override {
        std::filesystem::current_path(before);
        Lookup_set_program_name("");
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Candidate 1: tarvel.cfg in the working directory.
    void Cfg(const std::string& text) { Write(work / "tarvel.cfg", text); }
};
