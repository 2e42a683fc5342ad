/*
 * Checks that exceptions thrown by pointer are caught through the CException base, cast back to
 * their own type with their fields kept, and freed with Delete(). An exception built on the stack
 * first has m_bAutoDelete cleared, so Delete() leaves it in place and its m_cause can still be
 * read.
 */
#include "platform/core/object.h"

#include <gtest/gtest.h>

#include "platform/core/exception.h"

TEST(Exceptions, AreCaughtAsBasePointersAndDeleted) {
  int cause = -1;
  try {
    AfxThrowArchiveException(CArchiveException::endOfFile, "preset.zbdat");
  } catch (CException* e) {
    auto* archive = dynamic_cast<CArchiveException*>(e);
    ASSERT_NE(archive, nullptr);
    cause = archive->m_cause;
    EXPECT_EQ(archive->m_strFileName, "preset.zbdat");
    e->Delete();
  }
  EXPECT_EQ(CArchiveException::endOfFile, cause);

  try {
    AfxThrowFileException(CFileException::fileNotFound, 2, "x");
  } catch (CException* e) {
    EXPECT_NE(dynamic_cast<CFileException*>(e), nullptr);
    e->Delete();
  }

  // An exception on the stack survives Delete().
  CFileException onStack(CFileException::diskFull);
  onStack.m_bAutoDelete = FALSE;
  onStack.Delete();
  EXPECT_EQ(CFileException::diskFull, onStack.m_cause);
}
