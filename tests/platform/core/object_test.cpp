#include "platform/core/object.h"

#include <gtest/gtest.h>

#include "platform/core/exception.h"

namespace {

class CShape : public CObject {
  DECLARE_SERIAL(CShape)
 public:
  int m_sides = 0;
};
IMPLEMENT_SERIAL(CShape, CObject, 1)

class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)
 protected:
  CSquare() { m_sides = 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CPlain : public CObject {
  DECLARE_DYNAMIC(CPlain)
};
IMPLEMENT_DYNAMIC(CPlain, CObject)

}  // namespace

TEST(CObjectRuntimeClass, KnowsItsAncestry) {
  CShape shape;
  CPlain plain;
  CObject* square = RUNTIME_CLASS(CSquare)->CreateObject();
  ASSERT_NE(square, nullptr);

  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(square->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_FALSE(shape.IsKindOf(nullptr));
  EXPECT_STREQ("CSquare", square->GetRuntimeClass()->m_lpszClassName);
  ASSERT_VALID(square);
  EXPECT_EQ(4, static_cast<CShape*>(square)->m_sides);
  delete square;
}

TEST(CObjectRuntimeClass, CreatesByNameOnlyWhatIsCreatable) {
  EXPECT_EQ(1u, RUNTIME_CLASS(CShape)->m_wSchema);
  CShape shape;
  CPlain plain;
  EXPECT_TRUE(shape.IsSerializable());
  EXPECT_FALSE(plain.IsSerializable());

  CObject* made = CRuntimeClass::CreateObject("CShape");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CShape)));
  delete made;
  EXPECT_EQ(nullptr, CRuntimeClass::FromName("CPlain"));  // not dynamically creatable
  EXPECT_EQ(nullptr, RUNTIME_CLASS(CPlain)->CreateObject());
  EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("NoSuchClass"));
  EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));
}

TEST(Exceptions, AreCaughtAsBasePointersAndDeleted) {
  int cause = -1;
  try {
    AfxThrowArchiveException(CArchiveException::endOfFile, "preset.zbdat");
  } catch (CException* e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
    cause = static_cast<CArchiveException*>(e)->m_cause;
    char text[64];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_STREQ("End of file: preset.zbdat", text);
    e->Delete();
  }
  EXPECT_EQ(CArchiveException::endOfFile, cause);

  try {
    AfxThrowFileException(CFileException::fileNotFound, 2, "x");
  } catch (CException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    char tiny[5];
    EXPECT_TRUE(e->GetErrorMessage(tiny, sizeof tiny));
    EXPECT_STREQ("File", tiny);  // cut, still terminated
    e->Delete();
  }

  // An exception on the stack survives Delete().
  CFileException onStack(CFileException::diskFull);
  onStack.m_bAutoDelete = FALSE;
  onStack.Delete();
  EXPECT_EQ(CFileException::diskFull, onStack.m_cause);
}
