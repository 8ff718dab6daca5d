#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "files/atomic_write.h"
#include "files_fixture.h"

namespace qv4::testing {
namespace {

class AtomicWriteTest : public FilesTest {
protected:
  static WriteResult Write(const std::string& path, const std::string& text) {
    return WriteFileAtomically(path, [&text](std::ostream& out) { return static_cast<bool>(out << text); });
  }
  // Sets a file's modification time seconds into the past.
  static void Age(const std::string& path, int seconds) {
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
};

// Saving through a symbolic link replaces the file it names and keeps the link; a
// link to a file that does not exist yet creates that file.
TEST_F(AtomicWriteTest, SavingThroughALinkReplacesItsTarget) {
  std::filesystem::create_directories(folder_ / "real");
  WriteAll(Path("real/job.QV4size"), "old");
  std::filesystem::create_symlink("real/job.QV4size", folder_ / "link.QV4size");
  std::filesystem::create_symlink("link.QV4size", folder_ / "chain.QV4size");
  ASSERT_TRUE(Write(Path("chain.QV4size"), "new").ok);
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.QV4size"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "chain.QV4size"));
  EXPECT_EQ(ReadAll(Path("real/job.QV4size")), "new");

  std::filesystem::create_symlink(folder_ / "real" / "later.QV4size", folder_ / "dangling.QV4size");
  ASSERT_TRUE(Write(Path("dangling.QV4size"), "created").ok);
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "dangling.QV4size"));
  EXPECT_EQ(ReadAll(Path("real/later.QV4size")), "created");
}

// A killed save leaves its temporary; the next save of the same file removes those
// older than the running program, and leaves a running save's and other files alone.
TEST_F(AtomicWriteTest, TemporariesOfAKilledSaveAreRemovedByTheNextSave) {
  const std::string mark(kTemporaryMark);
  const std::string stale = Path(".job.QV4size" + mark + "Ab12Cd");
  const std::string running = Path(".job.QV4size" + mark + "Xy34Zw");
  const std::string other = Path(".notes.txt" + mark + "Ab12Cd");
  for (const std::string& path : {stale, running, other}) WriteAll(path, "half");
  Age(stale, 3600);
  Age(other, 3600);
  ASSERT_TRUE(Write(Path("job.QV4size"), "whole").ok);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(ReadAll(Path("job.QV4size")), "whole");
}

// A deferred write leaves the sweep to its caller, which sweeps the whole folder at once:
// every stale temporary goes, a running save's and files that merely look alike stay.
TEST_F(AtomicWriteTest, AFolderSweptOnceLosesEveryStaleTemporary) {
  const std::string mark(kTemporaryMark);
  const std::string stale[] = {Path(".job.QV4size" + mark + "Ab12Cd"), Path(".notes.txt" + mark + "Ef56Gh")};
  const std::string kept[] = {Path(".job.QV4size" + mark + "Xy34Zw"),  // a running save's
                              Path("job.QV4size" + mark + "Ab12Cd"),   // no leading dot
                              Path(".job.QV4size" + mark + "Ab12C"),   // too short a suffix
                              Path("." + mark + "Ab12Cd")};            // no file name
  for (const std::string& path : stale) WriteAll(path, "half");
  for (const std::string& path : kept) WriteAll(path, "half");
  for (const std::string& path : stale) Age(path, 3600);
  for (std::size_t i = 1; i < std::size(kept); ++i) Age(kept[i], 3600);
  ASSERT_TRUE(WriteFileAtomically(
                  Path("job.QV4size"), [](std::ostream& out) { return static_cast<bool>(out << "whole"); }, Durability::Later)
                  .ok);
  EXPECT_TRUE(std::filesystem::exists(stale[0]));  // not swept by the deferred write itself
  RemoveStaleTemporariesIn(folder_.string());
  for (const std::string& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// A replaced file keeps its mode, set-id bits included, and (where the process may give
// them) its owner and group: an administrator saving over a user's file leaves it theirs.
TEST_F(AtomicWriteTest, AReplacedFileKeepsItsOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file another user's";
  const std::string path = Path("theirs.QV4size");
  WriteAll(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
  ASSERT_TRUE(Write(path, "new").ok);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(ReadAll(path), "new");

  // A new file is the process's own.
  ASSERT_TRUE(Write(Path("mine.QV4size"), "new").ok);
  ASSERT_EQ(::stat(Path("mine.QV4size").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(AtomicWriteTest, FailuresSayWhyAndLeaveThePreviousFile) {
  WriteAll(Path("kept.txt"), "previous");
  const WriteResult intoFile = Write(Path("kept.txt/x.txt"), "new");
  EXPECT_FALSE(intoFile.ok);
  EXPECT_EQ(intoFile.reason, "Not a directory");
  std::filesystem::create_directories(folder_ / "folder");
  EXPECT_EQ(Write(Path("folder"), "new").reason, "is a folder, not a file");
  // A pipe (or device) named directly or through a link is never replaced by a file.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe", folder_ / "to-pipe");
  for (const char* name : {"pipe", "to-pipe"}) EXPECT_EQ(Write(Path(name), "new").reason, "is not a regular file") << name;
  EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "pipe"));
  EXPECT_EQ(Write("", "new").reason, "no file name was given");
  EXPECT_EQ(ReadAll(Path("kept.txt")), "previous");
  // Only the files this test made remain: no temporaries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 4);
}

// A write left to a later sync is whole at once, as any other; the sync of its folder's
// file system succeeds, and fails for a folder that does not exist.
TEST_F(AtomicWriteTest, AWriteSyncedLaterIsWholeAndTheSyncNamesAMissingFolder) {
  const WriteResult written = WriteFileAtomically(
      Path("later.QV4size"), [](std::ostream& out) { return static_cast<bool>(out << "later"); }, Durability::Later);
  ASSERT_TRUE(written.ok) << written.reason;
  EXPECT_EQ(ReadAll(Path("later.QV4size")), "later");
  EXPECT_TRUE(SyncFileSystem(folder_.string()).ok);
  const WriteResult missing = SyncFileSystem((folder_ / "missing").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.reason, "No such file or directory");
}

}  // namespace
}  // namespace qv4::testing
