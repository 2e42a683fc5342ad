// Off-screen painting: a memory DC that stands in for a target DC and copies the finished
// picture to it in one blit when it goes out of scope, so a control never flickers. There are no
// printer DCs here, so it always paints off-screen.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"

class CMemDC : public CDC {
 public:
  // pRect null: the target's clip box. bCopyFirst: start from what the target shows instead of a
  // fill in its background colour.
  CMemDC(CDC* pDC, const CRect* pRect = nullptr, BOOL bCopyFirst = FALSE);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  CMemDC* operator->() { return this; }
  operator CMemDC*() { return this; }

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CDC* m_pDC = nullptr;
  CRect m_rect;
};
