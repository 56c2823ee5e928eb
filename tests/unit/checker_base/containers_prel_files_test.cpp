// Prepared library files: the local "prel/" copy wins over the library's, and each local file
// is recorded once; FileDescrCollection in and out of its file; the name lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "checker/base/command_line.h"
#include "checker/base/library_environment.h"
#include "checker/base/prel_files.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using namespace checker::base;
namespace fs = std::filesystem;

namespace {

class ContainersPrelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp = std::make_unique<tests::support::TempDir>("containers_prel");
        ASSERT_FALSE(m_tmp->Dir().empty());
        dir_ = m_tmp->Dir();
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
        oldLibDir_ = LibDir;
        LibDir = (dir_ / "lib").string() + "/";
        InitPrelFiles();
    }

    void TearDown() override {
        DonePrelFiles();
        LibDir = oldLibDir_;
        fs::current_path(oldCwd_);
        m_tmp.reset();
    }

    static void Touch(const fs::path& p, const std::string& text = "x\n") {
        fs::create_directories(p.parent_path());
        tests::support::WriteFile(p.string(), text);
    }

    std::unique_ptr<tests::support::TempDir> m_tmp;
    fs::path dir_, oldCwd_;
    std::string oldLibDir_;
};

TEST_F(ContainersPrelFiles, LocalCopyWinsOverLibraryCopy) {
    Touch(dir_ / "lib/prel/a/abc.xyz");
    EXPECT_EQ(PrelFileName("abc", ".xyz"), LibDir + "prel/a/abc.xyz");
    EXPECT_EQ(PrelFiles->count, 0) << "library copies are not recorded";
    Touch(dir_ / "prel/abc.xyz");
    EXPECT_EQ(PrelFileName("abc", ".xyz"), "prel/abc.xyz");
    // Found again: recorded once, the second description is disposed of (ASan sees a leak).
    EXPECT_EQ(PrelFileName("abc", ".xyz"), "prel/abc.xyz");
    ASSERT_EQ(PrelFiles->count, 1);
    auto* d = static_cast<FileDescr*>(PrelFiles->At(0));
    EXPECT_EQ(d->name, "prel/abc.xyz");
    EXPECT_EQ(d->age, 0);
    EXPECT_EQ(PrelFileName("abd", ".xyz"), "");
    EXPECT_EQ(PrelFileName("", ".xyz"), "");
}

TEST_F(ContainersPrelFiles, FileDescrCopyOwnsItsName) {
    FileDescr a("prel/one.dfs", 5);
    auto b = CopyOf(a);
    a.name = "changed";
    EXPECT_EQ(b->name, "prel/one.dfs");
    EXPECT_EQ(b->age, 5);
    b.reset();
    FileDescrCollection c(0, 4);
    c.Insert(std::make_unique<FileDescr>("b", 1));
    c.Insert(std::make_unique<FileDescr>("a", 2));
    auto copy = CopyOf(c);
    ASSERT_EQ(copy->count, 2);
    EXPECT_EQ(static_cast<FileDescr*>(copy->At(0))->name, "a");
    EXPECT_NE(copy->At(0), c.At(0));
    copy.reset();
}

TEST_F(ContainersPrelFiles, StoreAndReadBack) {
    Touch(dir_ / "f1");
    FileDescrCollection c(0, 4);
    c.Insert(std::make_unique<FileDescr>("zz_missing", 7));
    c.Insert(std::make_unique<FileDescr>("f1", 0));
    ASSERT_TRUE(c.StoreToFile("list.txt"));
    FileDescrCollection back = FileDescrCollection::InitFromFile("list.txt");
    ASSERT_EQ(back.count, 2);
    auto* first = static_cast<FileDescr*>(back.At(0));
    auto* second = static_cast<FileDescr*>(back.At(1));
    EXPECT_EQ(first->name, "f1");
    EXPECT_GT(first->age, 0) << "ages refreshed before writing";
    EXPECT_EQ(second->name, "zz_missing");
    EXPECT_EQ(second->age, -1);
    EXPECT_EQ(FileDescrCollection::InitFromFile("absent.txt").count, 0);
}

TEST_F(ContainersPrelFiles, ReadNameList) {
    Touch(dir_ / "names.lst", "  beta \nalpha\n\nbeta\n");
    MStringCollection sorted(0, 4);
    ReadNameList(std::string("@names.lst"), sorted);
    ASSERT_EQ(sorted.count, 3) << "untrimmed lines in the argument variant";
    StringColl inOrder(0, 4);
    ReadNameList(std::string("single"), inOrder);
    ASSERT_EQ(inOrder.count, 1);
    EXPECT_EQ(StrCopyText(inOrder.StrAt(0)), "single");

    SetCommandLine({"verifier", "x", "@names.lst", "gamma"});
    MStringCollection fromParams(0, 4);
    ReadNameList(2, fromParams);
    ASSERT_EQ(fromParams.count, 3);
    EXPECT_EQ(StrCopyText(fromParams.StrAt(0)), "alpha");
    EXPECT_EQ(StrCopyText(fromParams.StrAt(1)), "beta");
    EXPECT_EQ(StrCopyText(fromParams.StrAt(2)), "gamma");
    StringColl ordered(0, 4);
    ReadNameList(2, ordered);
    ASSERT_EQ(ordered.count, 4);
    EXPECT_EQ(StrCopyText(ordered.StrAt(0)), "beta");
    SetCommandLine({"verifier"});
}

}  // namespace
